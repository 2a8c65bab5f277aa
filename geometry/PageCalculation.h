#pragma once

// One calculation of a page, made the same way for the window and the command line: the
// page sides as their fields hold them (typed, or derived and written as millimetre text),
// the construction run on the visible width, the margins written as the result fields
// write them, and the type area read back from those texts. Every output takes this value.

#include <QString>
#include <QStringView>

#include "Construction.h"
#include "Failure.h"
#include "ResultFields.h"
#include "TypeArea.h"

#include <optional>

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
    long double binding = 0; // taken off the width before the construction
};

struct PageCalculation
{
    PageRequest request;
    ResultFields fields;  // as the window shows them
    TypeArea constructed; // the construction's own values, binding added to the inner margin
    TypeArea shown;       // read back from the fields: what every output prints
};

// A binding correction that leaves nothing of the page's width.
class BindingTooWide : public Failure
{
public:
    using Failure::Failure;
};

// Parses the width, then the height (ConversionError carries the text that fails), then
// constructs (ArithmeticFailure at the first failing operation).
PageCalculation calculatePage(const PageRequest &request);

} // namespace Geometry
