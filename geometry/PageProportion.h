#pragma once

// The fixed list of 25 page proportions, in the order of the proportion list: a row's
// index is its identity everywhere. Ratio rows derive one page side from the other in
// extended precision (unrounded; callers round when they write millimetre text), fixed
// formats hand out their sides as whole-number texts, and the free row has no rule. Each
// row holds all of this itself.

#include <QString>
#include <QStringList>
#include <QStringView>

#include "CheckedReal.h"

#include <optional>
#include <span>

namespace Geometry {

enum class ProportionKind { Free, Ratio, FixedFormat };

// A ratio row's rule in both directions, each in the order its brackets give; only constants
// are divisors.
struct ProportionRule
{
    CheckedReal (*heightFromWidth)(CheckedReal width) = nullptr;
    CheckedReal (*widthFromHeight)(CheckedReal height) = nullptr;
};

struct PageProportion
{
    int index;
    const char16_t *label;
    ProportionKind kind;
    const char16_t *name; // on the command line; empty for the free row
    ProportionRule rule = {};
    // A fixed format's sides in whole millimetres.
    const char16_t *fixedHeight = nullptr, *fixedWidth = nullptr;
};

struct FixedFormatSides
{
    QString height;
    QString width;
};

inline constexpr int kProportionCount = 25;
inline constexpr int kFreeProportionRow = 0;
inline constexpr int kGoldenSectionRow = 1;
inline constexpr int kTwoToThreeRow = 2;
inline constexpr int kEightToNineRow = 12; // the proportion the window starts with

std::span<const PageProportion, kProportionCount> PageProportionList();

// Throw ArithmeticFailure (overflow) for a result beyond the extended range.
std::optional<long double> HeightFromWidth(int index, long double width);
std::optional<long double> WidthFromHeight(int index, long double height);

std::optional<FixedFormatSides> FixedFormatOf(int index);
QString LabelOf(int index);
QString proportionNameOf(int index);
// Case-insensitive among the rows of one kind.
std::optional<int> proportionNamed(QStringView name, ProportionKind kind);
// An index outside the list (no current row) counts as free.
ProportionKind KindOf(int index);

// A page the command line names: an A format is a row of the list, a B format of ISO 216 only
// the command line knows, with its sides as text and the free row.
struct NamedPage
{
    QString name; // as the table spells it: "B5"
    int proportionRow = kFreeProportionRow;
    FixedFormatSides sides;
};
// Case-insensitive.
std::optional<NamedPage> pageNamed(QStringView name);
// The A formats in the list's order, then B0 to B10.
QStringList pageNames();

} // namespace Geometry
