/*
 * Keeps one constant table that ties each margin to its wordings and to its members in TypeArea
 * and ResultFields, and hands it out whole or by row.
 */
#include "Margins.h"

#include <array>

namespace Geometry {

namespace {

// The rows must stand in the enumerators' order, because marginName() indexes by the enumerator's
// value: Margin::Bottom is 2 and takes the third row.
constexpr std::array<MarginName, 4> kMargins{{
    {Margin::Top, u"Oben", u"Oberer Rand", u"der obere Rand", u"top", &TypeArea::oben,
     &ResultFields::oben},
    {Margin::Inner, u"Innen", u"Innerer Rand", u"der innere Rand", u"inner", &TypeArea::innen,
     &ResultFields::innen},
    {Margin::Bottom, u"Unten", u"Unterer Rand", u"der untere Rand", u"bottom", &TypeArea::unten,
     &ResultFields::unten},
    {Margin::Outer, u"Außen", u"Äußerer Rand", u"der äußere Rand", u"outer", &TypeArea::aussen,
     &ResultFields::aussen},
}};

} // namespace

QString MarginName::labelled(const QString &valueText) const
{
    return QString::fromUtf16(label) + QStringLiteral(": ") + valueText;
}

std::span<const MarginName, 4> marginNames()
{
    return kMargins;
}

const MarginName &marginName(Margin margin)
{
    return kMargins[std::size_t(margin)];
}

} // namespace Geometry
