// The inputs and the results for scripts, in millimetres.

#include "Writers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Margins.h"
#include "MillimetreText.h"
#include "Numbers.h"
#include "PageProportion.h"

#include <cmath>

namespace Formats {

namespace {

// The number as every other format writes it, so all of them agree to the last digit. JSON's
// readers take a number as a double, and Qt would write one beyond its range as null.
QJsonValue rounded(long double millimetres)
{
    const double value = number(millimetres).toDouble();
    if (!std::isfinite(value))
        throw UnsettablePage(
            QStringLiteral("Aus diesen Maßen lässt sich kein JSON schreiben: %1 ist für eine "
                           "JSON-Zahl zu groß.")
                .arg(Geometry::millimetreText(millimetres)));
    return value;
}

QJsonValue nameOrNull(int proportionRow, Geometry::ProportionKind kind)
{
    if (Geometry::KindOf(proportionRow) != kind)
        return QJsonValue::Null;
    return Geometry::proportionNameOf(proportionRow);
}

// The page as given; the sides as the fields hold them once read.
QJsonObject input(const Geometry::PageRequest &r, const Geometry::TypeArea &page,
                  const QString &construction)
{
    using namespace Geometry;
    const auto orNull = [](bool given, long double millimetres) {
        return given ? rounded(millimetres) : QJsonValue(QJsonValue::Null);
    };
    return {
        {QStringLiteral("width"), rounded(page.seitenbreite)},
        {QStringLiteral("height"), rounded(page.seitenhoehe)},
        {QStringLiteral("ratio"), nameOrNull(r.proportionRow, ProportionKind::Ratio)},
        {QStringLiteral("page"), nameOrNull(r.proportionRow, ProportionKind::FixedFormat)},
        {QStringLiteral("construction"), construction},
        {QStringLiteral("binding"), rounded(r.binding)},
        {QStringLiteral("div"), r.div ? QJsonValue(*r.div) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("leading"), orNull(r.grid.has_value(), r.grid ? r.grid->leading : 0)},
        {QStringLiteral("fontSize"), orNull(r.grid.has_value(), r.grid ? r.grid->fontSize : 0)},
    };
}

QJsonValue linesOrNull(const Geometry::PageCalculation &c)
{
    return c.lines ? QJsonValue(double(*c.lines)) : QJsonValue(QJsonValue::Null);
}

QJsonObject margins(const Geometry::TypeArea &t)
{
    QJsonObject margins{
        {QStringLiteral("typeArea"),
         QJsonObject{{QStringLiteral("width"), rounded(t.satzspiegelbreite)},
                     {QStringLiteral("height"), rounded(t.satzspiegelhoehe)}}},
    };
    for (const Geometry::MarginName &m : Geometry::marginNames())
        margins.insert(QString::fromUtf16(m.key), rounded(t.*m.value));
    return margins;
}

QByteArray document(const QString &key, const QJsonObject &in, const QJsonValue &results)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("unit"), QStringLiteral("mm")},
                                     {QStringLiteral("input"), in},
                                     {key, results}})
        .toJson(QJsonDocument::Indented);
}

} // namespace

QByteArray writeJson(const Geometry::PageCalculation &c, const FormatOptions &)
{
    QJsonObject result = margins(c.shown);
    result.insert(QStringLiteral("lines"), linesOrNull(c));
    return document(QStringLiteral("result"),
                    input(c.request, c.shown, Geometry::constructionName(c.request)), result);
}

QByteArray writeJsonSideBySide(const std::vector<Geometry::ConstructionResult> &results,
                               const FormatOptions &)
{
    QJsonArray rows;
    for (const Geometry::ConstructionResult &r : results) {
        QJsonObject row{{QStringLiteral("construction"), Geometry::constructionName(r.request)}};
        if (r.calculation) {
            const QJsonObject m = margins(r.calculation->shown);
            for (auto it = m.begin(); it != m.end(); ++it)
                row.insert(it.key(), it.value());
            row.insert(QStringLiteral("share"), rounded(r.share));
            row.insert(QStringLiteral("lines"), linesOrNull(*r.calculation));
        } else {
            row.insert(QStringLiteral("error"), r.error);
        }
        rows.append(row);
    }
    // The sides as the fields hold them, the same for every construction.
    const Geometry::PageRequest &request = results.front().request;
    Geometry::TypeArea page;
    page.seitenbreite = Geometry::parseMillimetre(request.width);
    page.seitenhoehe = Geometry::parseMillimetre(request.height);
    return document(QStringLiteral("results"), input(request, page, QStringLiteral("all")), rows);
}

} // namespace Formats
