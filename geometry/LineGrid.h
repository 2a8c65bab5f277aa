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

// The smallest leading or font size a grid is given: the results write lengths to the
// hundredth of a millimetre.
constexpr long double kSmallestGridLength = 0.01L;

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
// The same for a font size without a grid.
void requirePositiveFontSize(long double fontSize);

// Throws LineGridError, or ArithmeticFailure where the count of lines overflows.
FittedTypeArea fitToLineGrid(const TypeArea &typeArea, const LineGrid &grid);

// The fitted top and bottom margins to the hundredth, as the result fields write them, but
// chosen together: the type area between the written margins holds every line, as a
// typesetting program that fits them to the last point needs, and each margin lies less
// than 0.01 mm from its exact value. The top is the nearest hundredth unless that would push
// the bottom further off.
struct WrittenMargins
{
    long double top = 0, bottom = 0;
};
WrittenMargins writtenMargins(const FittedTypeArea &fitted);

} // namespace Geometry
