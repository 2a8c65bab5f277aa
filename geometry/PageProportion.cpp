#include "PageProportion.h"

#include "CheckedReal.h"

#include <array>

namespace Geometry {

namespace {

using R = CheckedReal;
using K = ProportionKind;

constexpr std::array<PageProportion, kProportionCount> kRows{{
    {0, u"freies Verhältnis", K::Free, u""},
    {1, u"Goldener Schnitt", K::Ratio, u"golden"},
    {2, u"2 (Breite) zu 3 (Höhe)", K::Ratio, u"2:3"},
    {3, u"3 (Breite) zu 4 (Höhe)", K::Ratio, u"3:4"},
    {4, u"3 (Breite) zu 5 (Höhe)", K::Ratio, u"3:5"},
    {5, u"1 (Breite) zu 2 (Höhe)", K::Ratio, u"1:2"},
    {6, u"8 (Breite) zu 15 (Höhe)", K::Ratio, u"8:15"},
    {7, u"9 (Breite) zu 16 (Höhe)", K::Ratio, u"9:16"},
    {8, u"5 (Breite) zu 8 (Höhe)", K::Ratio, u"5:8"},
    {9, u"1 (Breite) zu QWurzel 2 (Höhe)", K::Ratio, u"1:sqrt2"},
    {10, u"4 (Breite) zu 5 (Höhe)", K::Ratio, u"4:5"},
    {11, u"5 (Breite) zu 6 (Höhe)", K::Ratio, u"5:6"},
    {12, u"8 (Breite) zu 9 (Höhe)", K::Ratio, u"8:9"},
    {13, u"15 (Breite) zu 16 (Höhe)", K::Ratio, u"15:16"},
    {14, u"ZBR (FOLA)", K::Ratio, u"zbr"},
    {15, u"A0", K::FixedFormat, u"A0"},
    {16, u"A1", K::FixedFormat, u"A1"},
    {17, u"A2", K::FixedFormat, u"A2"},
    {18, u"A3", K::FixedFormat, u"A3"},
    {19, u"A4", K::FixedFormat, u"A4"},
    {20, u"A5", K::FixedFormat, u"A5"},
    {21, u"A6", K::FixedFormat, u"A6"},
    {22, u"A7", K::FixedFormat, u"A7"},
    {23, u"Dorisch", K::Ratio, u"dorisch"},
    {24, u"Ionisch", K::Ratio, u"ionisch"},
}};

// Width : height of the whole-number ratio rows 2 to 13 (row 9 is the square root).
struct WholeRatio
{
    int index;
    int width;
    int height;
};
constexpr std::array<WholeRatio, 10> kWholeRatios{{
    {2, 2, 3},
    {3, 3, 4},
    {4, 3, 5},
    {6, 8, 15},
    {7, 9, 16},
    {8, 5, 8},
    {10, 4, 5},
    {11, 5, 6},
    {12, 8, 9},
    {13, 15, 16},
}};

// Row 14's own constant; deliberately not the golden ratio.
constexpr long double kZbrFactor = 1.6182937554969L;

// A0 to A7, height then width in whole millimetres.
constexpr std::array<std::array<const char16_t *, 2>, 8> kFixedFormats{{
    {u"1189", u"841"},
    {u"841", u"594"},
    {u"594", u"420"},
    {u"420", u"297"},
    {u"297", u"210"},
    {u"210", u"148"},
    {u"148", u"105"},
    {u"105", u"74"},
}};
constexpr int kFirstFixedFormat = 15;

const WholeRatio *wholeRatioOf(int index)
{
    for (const WholeRatio &r : kWholeRatios)
        if (r.index == index)
            return &r;
    return nullptr;
}

// Each rule in the order its brackets give; only constants are divisors.
std::optional<R> derive(int index, R side, bool heightFromWidth)
{
    if (const WholeRatio *r = wholeRatioOf(index)) {
        const R multiplier = heightFromWidth ? R(r->height) : R(r->width);
        const R divisor = heightFromWidth ? R(r->width) : R(r->height);
        return (side * multiplier) / divisor;
    }
    switch (index) {
    case 1: {
        const R sum = sqrt(R(5)) + R(1);
        return heightFromWidth ? (sum * side) / R(2) : side * (R(2) / sum);
    }
    case 5:
        return heightFromWidth ? side * R(2) : side / R(2);
    case 9:
        return heightFromWidth ? side * sqrt(R(2)) : side / sqrt(R(2));
    case 14:
        return heightFromWidth ? side * R(kZbrFactor) : side / R(kZbrFactor);
    case 23:
        return heightFromWidth ? (side * R(12)) / R(5.5L) : (side / R(12)) * R(5.5L);
    case 24:
        return heightFromWidth ? side * R(2.5L) : side / R(2.5L);
    default:
        return std::nullopt;
    }
}

std::optional<long double> valueOf(std::optional<R> r)
{
    if (!r)
        return std::nullopt;
    return r->value();
}

} // namespace

std::span<const PageProportion, kProportionCount> PageProportionList()
{
    return kRows;
}

std::optional<long double> HeightFromWidth(int index, long double width)
{
    return valueOf(derive(index, width, true));
}

std::optional<long double> WidthFromHeight(int index, long double height)
{
    return valueOf(derive(index, height, false));
}

std::optional<FixedFormatSides> FixedFormatOf(int index)
{
    if (KindOf(index) != ProportionKind::FixedFormat)
        return std::nullopt;
    const auto &sides = kFixedFormats[index - kFirstFixedFormat];
    return FixedFormatSides{QString::fromUtf16(sides[0]), QString::fromUtf16(sides[1])};
}

QString ProportionNameOf(int index)
{
    if (index < 0 || index >= kProportionCount)
        return {};
    return QString::fromUtf16(kRows[index].name);
}

std::optional<int> ProportionNamed(QStringView name, ProportionKind kind)
{
    for (const PageProportion &row : kRows)
        if (row.kind == kind && name.compare(QStringView(row.name), Qt::CaseInsensitive) == 0)
            return row.index;
    return std::nullopt;
}

QString LabelOf(int index)
{
    if (index < 0 || index >= kProportionCount)
        return {};
    return QString::fromUtf16(kRows[index].label);
}

ProportionKind KindOf(int index)
{
    if (index < 0 || index >= kProportionCount)
        return ProportionKind::Free;
    return kRows[index].kind;
}

} // namespace Geometry
