#pragma once

// The line grid of a type area: the first baseline lies one font size below its top (as
// LaTeX's \topskip), each further baseline one leading lower. Fitting a type area to the
// grid does what KOMA-Script's typearea does with \textheight: the height becomes that of
// the fewest lines that reach the construction's height, fontSize + (lines - 1) * leading,
// the top margin stays and the bottom margin takes the rest.

#include <QtGlobal>

#include "Failure.h"
#include "TypeArea.h"

namespace Geometry {

// Millimetres.
struct LineGrid
{
    long double leading = 0;
    long double fontSize = 0;
};

// The font size when only the leading is given: the leading is 120 % of it.
long double defaultFontSize(long double leading);

struct FittedTypeArea
{
    TypeArea typeArea;
    qint64 lines = 0;
};

// A grid that does not fit the type area or the page; the message says which.
class LineGridError : public Failure
{
public:
    using Failure::Failure;
};

// Throws LineGridError for a leading or font size not above zero.
void requirePositive(const LineGrid &grid);

// Throws LineGridError, or ArithmeticFailure where the count of lines overflows.
FittedTypeArea fitToLineGrid(const TypeArea &typeArea, const LineGrid &grid);

// The fitted bottom margin as the result fields write it, two decimals, but rounded down
// under a top margin written the same way: the type area read back from the written margins
// then holds every line, as a typesetting program that fits them to the last point needs.
// Throws LineGridError where that leaves no bottom margin.
long double writtenBottomMargin(const FittedTypeArea &fitted);

} // namespace Geometry
