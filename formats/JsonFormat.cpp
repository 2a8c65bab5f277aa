// The inputs and the results for scripts, in millimetres.

#include "Writers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Margins.h"
#include "MillimetreText.h"
#include "Numbers.h"
#include "PageProportion.h"
#include "RunningLines.h"

#include <cmath>

namespace Formats {

namespace {

// JSON's readers take a number as a double, and Qt would write one beyond its range as null.
QJsonValue finite(double value, long double millimetres)
{
    if (!std::isfinite(value))
        throw UnsettablePage(
            QStringLiteral("Aus diesen Maßen lässt sich kein JSON schreiben: %1 ist für eine "
                           "JSON-Zahl zu groß.")
                .arg(Geometry::millimetreText(millimetres)));
    return value;
}

// The number as every other format writes it, so all of them agree to the last digit.
QJsonValue rounded(long double millimetres)
{
    return finite(number(millimetres).toDouble(), millimetres);
}

// A length of the line grid, in all a double's digits (Qt writes the shortest that reads back),
// so that the first baseline and the leadings add up to the last baseline.
QJsonValue unrounded(long double millimetres)
{
    return finite(double(millimetres), millimetres);
}

QJsonValue unroundedOrNull(const std::optional<long double> &millimetres)
{
    return millimetres ? unrounded(*millimetres) : QJsonValue(QJsonValue::Null);
}

QJsonValue nameOrNull(int proportionRow, Geometry::ProportionKind kind)
{
    if (Geometry::KindOf(proportionRow) != kind)
        return QJsonValue::Null;
    return Geometry::proportionNameOf(proportionRow);
}

// The page as given; the sides as the fields hold them once read, and each length as typed.
QJsonObject input(const Geometry::PageRequest &r, const Geometry::TypeArea &page,
                  const QString &construction, const FormatOptions &options)
{
    using namespace Geometry;
    const auto grid = [&r](long double LineGrid::*length) {
        return r.grid ? unrounded((*r.grid).*length) : QJsonValue(QJsonValue::Null);
    };
    QJsonObject typed;
    for (auto it = options.typedLengths.begin(); it != options.typedLengths.end(); ++it)
        typed.insert(it.key(), it.value());
    return {
        {QStringLiteral("width"), rounded(page.seitenbreite)},
        {QStringLiteral("height"), rounded(page.seitenhoehe)},
        {QStringLiteral("ratio"), nameOrNull(r.proportionRow, ProportionKind::Ratio)},
        {QStringLiteral("page"), options.page.isEmpty()
                                     ? nameOrNull(r.proportionRow, ProportionKind::FixedFormat)
                                     : QJsonValue(options.page)},
        {QStringLiteral("landscape"), options.landscape},
        {QStringLiteral("construction"), construction},
        {QStringLiteral("binding"), rounded(r.binding)},
        {QStringLiteral("div"), options.divFromFont ? QJsonValue(QStringLiteral("calc"))
                                : r.div             ? QJsonValue(*r.div)
                                                    : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("leading"), grid(&LineGrid::leading)},
        {QStringLiteral("fontSize"), grid(&LineGrid::fontSize)},
        {QStringLiteral("head"), unroundedOrNull(options.runningLines.head)},
        {QStringLiteral("foot"), unroundedOrNull(options.runningLines.foot)},
        {QStringLiteral("typed"), typed},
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

// The margins, the lines and, on a line grid, the baselines from the page's top edge.
QJsonObject results(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    using namespace Geometry;
    QJsonObject result = margins(c.shown);
    result.insert(QStringLiteral("lines"), linesOrNull(c));
    const bool onGrid = c.request.grid && c.lines;
    const RunningLines &running = options.runningLines;
    const auto baseline = [&c](const std::optional<long double> &distance,
                               long double (*place)(const PageCalculation &, long double)) {
        return distance ? unrounded(place(c, *distance)) : QJsonValue(QJsonValue::Null);
    };
    result.insert(QStringLiteral("firstBaseline"),
                  onGrid ? unrounded(firstBaseline(c)) : QJsonValue(QJsonValue::Null));
    result.insert(QStringLiteral("lastBaseline"),
                  onGrid ? unrounded(lastBaseline(c)) : QJsonValue(QJsonValue::Null));
    result.insert(QStringLiteral("headBaseline"), baseline(running.head, headBaseline));
    result.insert(QStringLiteral("footBaseline"), baseline(running.foot, footBaseline));
    // Only where it was chosen: elsewhere the input says it, or no DIV made the page. Side by
    // side, this marks the row of the chosen DIV.
    if (options.divFromFont && c.request.div == options.divFromFont)
        result.insert(QStringLiteral("div"), *c.request.div);
    if (options.charactersPerLine)
        result.insert(QStringLiteral("charactersPerLine"), unrounded(*options.charactersPerLine));
    return result;
}

QByteArray document(const QString &key, const QJsonObject &in, const QJsonValue &results)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("unit"), QStringLiteral("mm")},
                                     {QStringLiteral("input"), in},
                                     {key, results}})
        .toJson(QJsonDocument::Indented);
}

} // namespace

QByteArray writeJson(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    return document(QStringLiteral("result"),
                    input(c.request, c.shown, Geometry::constructionName(c.request), options),
                    results(c, options));
}

QByteArray writeJsonSideBySide(const std::vector<Geometry::ConstructionResult> &results,
                               const FormatOptions &options)
{
    QJsonArray rows;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Geometry::ConstructionResult &r = results[i];
        QJsonObject row{{QStringLiteral("construction"), Geometry::constructionName(r.request)}};
        if (r.calculation) {
            FormatOptions own = options;
            if (!options.charactersPerLineOfEach.empty())
                own.charactersPerLine = options.charactersPerLineOfEach.at(i);
            const QJsonObject m = Formats::results(*r.calculation, own);
            for (auto it = m.begin(); it != m.end(); ++it)
                row.insert(it.key(), it.value());
            row.insert(QStringLiteral("share"), rounded(r.share));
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
    return document(QStringLiteral("results"), input(request, page, QStringLiteral("all"), options),
                    rows);
}

} // namespace Formats
