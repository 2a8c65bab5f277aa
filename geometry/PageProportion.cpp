/*
 * Looks up page proportions and named paper sizes in constant tables, and derives one page side
 * from the other. Lookups by index go through rowOf(), so an index outside the list ends in an
 * empty optional, an empty text or Free instead of a read past the array. Names go the other way:
 * proportionNamed() scans the rows for an index, and pageNamed() builds on it before it tries the
 * B series. The tables are constant, so calls may come in any order.
 */
#include "PageProportion.h"

#include <array>

namespace Geometry {

namespace {

using R = CheckedReal;
using K = ProportionKind;

// Width : height in whole numbers.
template <int width, int height>
constexpr ProportionRule kWholeRatio{
    [](R w) { return (w * R(height)) / R(width); },
    [](R h) { return (h * R(width)) / R(height); },
};

// Height is width × (√5 + 1) / 2, so a width of 100 gives about 161.80. The second rule multiplies
// by the reciprocal and leads back to 100, up to rounding.
constexpr ProportionRule kGoldenSection{
    [](R w) { return ((sqrt(R(5)) + R(1)) * w) / R(2); },
    [](R h) { return h * (R(2) / (sqrt(R(5)) + R(1))); },
};

// Deliberately not the golden ratio.
constexpr long double kZbrFactor = 1.6182937554969L;

// A row's position must equal its first number: rowOf() goes by position, while proportionNamed()
// returns the stored number. Fixed formats leave the rule empty and give the height before the
// width. In a whole ratio such as 2:3, a width of 100 becomes 100 × 3 / 2 = 150.
constexpr std::array<PageProportion, kProportionCount> kRows{{
    {0, u"freies Verhältnis", K::Free, u""},
    {1, u"Goldener Schnitt", K::Ratio, u"golden", kGoldenSection},
    {2, u"2 (Breite) zu 3 (Höhe)", K::Ratio, u"2:3", kWholeRatio<2, 3>},
    {3, u"3 (Breite) zu 4 (Höhe)", K::Ratio, u"3:4", kWholeRatio<3, 4>},
    {4, u"3 (Breite) zu 5 (Höhe)", K::Ratio, u"3:5", kWholeRatio<3, 5>},
    {5,
     u"1 (Breite) zu 2 (Höhe)",
     K::Ratio,
     u"1:2",
     {[](R w) { return w * R(2); }, [](R h) { return h / R(2); }}},
    {6, u"8 (Breite) zu 15 (Höhe)", K::Ratio, u"8:15", kWholeRatio<8, 15>},
    {7, u"9 (Breite) zu 16 (Höhe)", K::Ratio, u"9:16", kWholeRatio<9, 16>},
    {8, u"5 (Breite) zu 8 (Höhe)", K::Ratio, u"5:8", kWholeRatio<5, 8>},
    {9,
     u"1 (Breite) zu QWurzel 2 (Höhe)",
     K::Ratio,
     u"1:sqrt2",
     {[](R w) { return w * sqrt(R(2)); }, [](R h) { return h / sqrt(R(2)); }}},
    {10, u"4 (Breite) zu 5 (Höhe)", K::Ratio, u"4:5", kWholeRatio<4, 5>},
    {11, u"5 (Breite) zu 6 (Höhe)", K::Ratio, u"5:6", kWholeRatio<5, 6>},
    {12, u"8 (Breite) zu 9 (Höhe)", K::Ratio, u"8:9", kWholeRatio<8, 9>},
    {13, u"15 (Breite) zu 16 (Höhe)", K::Ratio, u"15:16", kWholeRatio<15, 16>},
    {14,
     u"ZBR (FOLA)",
     K::Ratio,
     u"zbr",
     {[](R w) { return w * R(kZbrFactor); }, [](R h) { return h / R(kZbrFactor); }}},
    {15, u"A0", K::FixedFormat, u"A0", {}, u"1189", u"841"},
    {16, u"A1", K::FixedFormat, u"A1", {}, u"841", u"594"},
    {17, u"A2", K::FixedFormat, u"A2", {}, u"594", u"420"},
    {18, u"A3", K::FixedFormat, u"A3", {}, u"420", u"297"},
    {19, u"A4", K::FixedFormat, u"A4", {}, u"297", u"210"},
    {20, u"A5", K::FixedFormat, u"A5", {}, u"210", u"148"},
    {21, u"A6", K::FixedFormat, u"A6", {}, u"148", u"105"},
    {22, u"A7", K::FixedFormat, u"A7", {}, u"105", u"74"},
    {23,
     u"Dorisch",
     K::Ratio,
     u"dorisch",
     {[](R w) { return (w * R(12)) / R(5.5L); }, [](R h) { return (h / R(12)) * R(5.5L); }}},
    {24,
     u"Ionisch",
     K::Ratio,
     u"ionisch",
     {[](R w) { return w * R(2.5L); }, [](R h) { return h / R(2.5L); }}},
}};

// ISO 216's B series, in whole millimetres. Not rows of the list: the window offers only the
// A formats.
struct CommandLinePage
{
    // Height stands before width, the order in which pageNamed() fills FixedFormatSides; swapping
    // them would turn the page on its side.
    const char16_t *name, *height, *width;
};
// From B1 on, a page's height is the width of the page before it: B4 is 250 wide, B5 is 250 high.
constexpr CommandLinePage kBSeries[] = {
    {u"B0", u"1414", u"1000"}, {u"B1", u"1000", u"707"}, {u"B2", u"707", u"500"},
    {u"B3", u"500", u"353"},   {u"B4", u"353", u"250"},  {u"B5", u"250", u"176"},
    {u"B6", u"176", u"125"},   {u"B7", u"125", u"88"},   {u"B8", u"88", u"62"},
    {u"B9", u"62", u"44"},     {u"B10", u"44", u"31"},
};

// No row where the index lies outside the list (no current row).
const PageProportion *rowOf(int index)
{
    return index < 0 || index >= kProportionCount ? nullptr : &kRows[std::size_t(index)];
}

std::optional<long double> derived(CheckedReal (*rule)(CheckedReal), long double side)
{
    // Free and fixed-format rows carry null rules, which must not be called; they yield no value.
    if (!rule)
        return std::nullopt;
    return rule(side).value();
}

} // namespace

std::span<const PageProportion, kProportionCount> PageProportionList()
{
    // The span views the static table itself, so it stays valid for the whole run.
    return kRows;
}

std::optional<long double> HeightFromWidth(int index, long double width)
{
    const PageProportion *row = rowOf(index);
    return row ? derived(row->rule.heightFromWidth, width) : std::nullopt;
}

std::optional<long double> WidthFromHeight(int index, long double height)
{
    const PageProportion *row = rowOf(index);
    return row ? derived(row->rule.widthFromHeight, height) : std::nullopt;
}

std::optional<FixedFormatSides> FixedFormatOf(int index)
{
    const PageProportion *row = rowOf(index);
    // Only fixed formats have side texts; in the other rows both pointers are null.
    if (!row || row->kind != ProportionKind::FixedFormat)
        return std::nullopt;
    return FixedFormatSides{QString::fromUtf16(row->fixedHeight),
                            QString::fromUtf16(row->fixedWidth)};
}

QString proportionNameOf(int index)
{
    const PageProportion *row = rowOf(index);
    return row ? QString::fromUtf16(row->name) : QString();
}

std::optional<int> proportionNamed(QStringView name, ProportionKind kind)
{
    // The kind must match as well as the name: "a5" gives 20 among the fixed formats and nothing
    // among the ratios.
    for (const PageProportion &row : kRows)
        if (row.kind == kind && name.compare(QStringView(row.name), Qt::CaseInsensitive) == 0)
            return row.index;
    return std::nullopt;
}

QString LabelOf(int index)
{
    const PageProportion *row = rowOf(index);
    return row ? QString::fromUtf16(row->label) : QString();
}

std::optional<NamedPage> pageNamed(QStringView name)
{
    // The match was limited to fixed formats, so FixedFormatOf() has a value here and can be
    // dereferenced without a test.
    if (const auto row = proportionNamed(name, ProportionKind::FixedFormat))
        return NamedPage{proportionNameOf(*row), *row, *FixedFormatOf(*row)};
    // A B page has no row of its own and reports the free one: "b5" gives "B5", row 0, 250 high
    // and 176 wide.
    for (const CommandLinePage &page : kBSeries)
        if (name.compare(QStringView(page.name), Qt::CaseInsensitive) == 0)
            return NamedPage{QString::fromUtf16(page.name),
                             kFreeProportionRow,
                             {QString::fromUtf16(page.height), QString::fromUtf16(page.width)}};
    return std::nullopt;
}

QStringList pageNames()
{
    QStringList names;
    for (const PageProportion &row : kRows)
        if (row.kind == ProportionKind::FixedFormat)
            names.append(QString::fromUtf16(row.name));
    for (const CommandLinePage &page : kBSeries)
        names.append(QString::fromUtf16(page.name));
    return names;
}

ProportionKind KindOf(int index)
{
    const PageProportion *row = rowOf(index);
    return row ? row->kind : ProportionKind::Free;
}

} // namespace Geometry
