#pragma once

// One calculation of a page, made the same way for the window and the command line: the
// page sides as their fields hold them (typed, or derived and written as millimetre text),
// the construction run on the visible width, the margins written as the result fields
// write them, and the type area read back from those texts. Every output takes this value.

#include <QString>
#include <QStringView>

#include "Construction.h"
#include "Failure.h"
#include "LineGrid.h"
#include "ResultFields.h"
#include "TypeArea.h"

#include <optional>
#include <vector>

namespace Geometry {

// Without a full stop, as the window's information box shows it.
QString sidesMissingMessage();

// The side a ratio row derives from the given one, as the window writes it into its field;
// nullopt where the row derives nothing. Throws ConversionError for an unreadable given side
// and ArithmeticFailure for a result beyond the extended range.
std::optional<QString> derivedHeight(int proportionRow, QStringView widthText);
std::optional<QString> derivedWidth(int proportionRow, QStringView heightText);

struct PageRequest
{
    QString width, height; // as the page-size fields hold them
    int proportionRow = 0;
    Construction construction = Construction::Paginor;
    long double binding = 0;               // taken off the width before the construction
    std::optional<int> div = std::nullopt; // the DIV family in place of the construction
    std::optional<LineGrid> grid = std::nullopt;
};

// The construction by its command-line word ("paginor", "a", "b", "div12") and as a list
// would show it ("Konstruktion A", "DIV 12").
QString constructionName(const PageRequest &request);
QString constructionLabel(const PageRequest &request);

struct PageCalculation
{
    PageRequest request;
    ResultFields fields;         // as the window shows them
    TypeArea constructed;        // the construction's own values, binding added to the inner margin
    TypeArea shown;              // read back from the fields: what every output prints
    std::optional<qint64> lines; // with a grid, the lines the type area holds
};

// A binding correction that leaves nothing of the page's width.
class BindingTooWide : public Failure
{
public:
    using Failure::Failure;
};

// Parses the width, then the height (ConversionError carries the text that fails), then
// constructs (ArithmeticFailure at the first failing operation), then fits the type area to
// the line grid (LineGridError). With a grid the bottom margin is written rounded down, so
// the type area every output prints holds all its lines.
PageCalculation calculatePage(const PageRequest &request);

// The type area's share of the page's area, in percent.
long double typeAreaShare(const TypeArea &typeArea);

// One row of a side-by-side run: the calculation and its type area's share, or the message
// of its failure.
struct ConstructionResult
{
    PageRequest request;
    std::optional<PageCalculation> calculation;
    long double share = 0; // typeAreaShare() of the calculation
    QString error;         // as a sentence
};

// The DIVs every construction stands beside.
inline constexpr int kSideBySideDivs[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The three constructions, then DIV 6 to 15 with the request's own DIV among them, for one page. A
// construction that fails for this page (ArithmeticFailure, LineGridError, also in its share) is a
// row with its message; what fails for every construction (an unreadable side, the binding) is
// thrown as by calculatePage, and so is the first construction's ArithmeticFailure when every one
// ends in one, as on a page of no area: the page then fails as it does with one construction.
std::vector<ConstructionResult> calculateEveryConstruction(const PageRequest &request);

} // namespace Geometry
