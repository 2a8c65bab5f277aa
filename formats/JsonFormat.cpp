// The inputs and the results for scripts, in millimetres.

#include "Writers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "Numbers.h"
#include "PageProportion.h"

namespace Formats {

namespace {

// The number as every other format writes it, so all of them agree to the last digit.
QJsonValue rounded(long double millimetres)
{
    return number(millimetres).toDouble();
}

QJsonValue nameOrNull(int proportionRow, Geometry::ProportionKind kind)
{
    if (Geometry::KindOf(proportionRow) != kind)
        return QJsonValue::Null;
    return Geometry::ProportionNameOf(proportionRow);
}

} // namespace

QByteArray writeJson(const Geometry::PageCalculation &c, const FormatOptions &)
{
    using namespace Geometry;
    const TypeArea &t = c.shown;
    const PageRequest &r = c.request;
    const QJsonObject input{
        {QStringLiteral("width"), rounded(t.seitenbreite)},
        {QStringLiteral("height"), rounded(t.seitenhoehe)},
        {QStringLiteral("ratio"), nameOrNull(r.proportionRow, ProportionKind::Ratio)},
        {QStringLiteral("page"), nameOrNull(r.proportionRow, ProportionKind::FixedFormat)},
        {QStringLiteral("construction"), QString::fromUtf16(NameOf(r.construction).name)},
        {QStringLiteral("binding"), rounded(r.binding)},
    };
    const QJsonObject result{
        {QStringLiteral("top"), rounded(t.oben)},
        {QStringLiteral("inner"), rounded(t.innen)},
        {QStringLiteral("bottom"), rounded(t.unten)},
        {QStringLiteral("outer"), rounded(t.aussen)},
        {QStringLiteral("typeArea"),
         QJsonObject{{QStringLiteral("width"), rounded(t.satzspiegelbreite)},
                     {QStringLiteral("height"), rounded(t.satzspiegelhoehe)}}},
    };
    return QJsonDocument(QJsonObject{{QStringLiteral("unit"), QStringLiteral("mm")},
                                     {QStringLiteral("input"), input},
                                     {QStringLiteral("result"), result}})
        .toJson(QJsonDocument::Indented);
}

} // namespace Formats
