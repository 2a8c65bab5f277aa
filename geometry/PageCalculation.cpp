/*
 * Turns a page request into margins and type area, for one construction or for a side-by-side run
 * of them. calculatePage() parses the sides, constructs on the width the binding leaves, fits a
 * line grid if one is given, writes the fields and reads them back. calculateEveryConstruction()
 * repeats that on copies of the request that differ only in construction or DIV, and turns
 * failures of single constructions into rows.
 */
#include "PageCalculation.h"

#include "CheckedReal.h"
#include "DivConstruction.h"
#include "MillimetreText.h"
#include "Terms.h"
#include "PageProportion.h"

#include <algorithm>

namespace Geometry {

namespace {

// The DIV values a side-by-side run shows: the common range of typearea's tables.

} // namespace

// A DIV takes precedence over the construction, here as in calculatePage().
QString constructionName(const PageRequest &request)
{
    if (request.div)
        return QStringLiteral("div%1").arg(*request.div);
    return QString::fromUtf16(nameOf(request.construction).name);
}

QString constructionLabel(const PageRequest &request)
{
    if (request.div)
        return QStringLiteral("DIV %1").arg(*request.div);
    return QString::fromUtf16(nameOf(request.construction).label);
}

QString sidesMissingMessage()
{
    return QStringLiteral("Sie müssen in Seitenbreite und in Seitenhöhe einen Wert eingeben");
}

// The width is parsed before the row is looked at, so unreadable text throws even where the row
// derives nothing. The height comes back rounded to its written form, and a calculation given this
// text works with the rounded value.
std::optional<QString> derivedHeight(int proportionRow, QStringView widthText)
{
    if (const auto height = HeightFromWidth(proportionRow, parseMillimetre(widthText)))
        return millimetreText(*height);
    return std::nullopt;
}

std::optional<QString> derivedWidth(int proportionRow, QStringView heightText)
{
    if (const auto width = WidthFromHeight(proportionRow, parseMillimetre(heightText)))
        return millimetreText(*width);
    return std::nullopt;
}

PageCalculation calculatePage(const PageRequest &request)
{
    using R = CheckedReal;
    const long double width = parseMillimetre(request.width);
    const long double height = parseMillimetre(request.height);
    // A binding as wide as the page is refused too: 148 mm on a 148 mm page leaves no width to
    // construct on.
    if (request.binding > 0 && !(request.binding < width))
        throw BindingTooWide(
            QStringLiteral("Die %1 von %2 mm lässt von der Seitenbreite (%3 mm) nichts übrig.")
                .arg(Terms::term(Terms::kBinding), millimetreText(request.binding),
                     quotedValue(request.width)));
    const long double visibleWidth =
        request.binding > 0 ? (R(width) - R(request.binding)).value() : width;

    PageCalculation c{request,
                      {},
                      request.div ? computeDivTypeArea(visibleWidth, height, *request.div)
                                  : computeTypeArea(visibleWidth, height, request.construction),
                      {},
                      {}};
    // The construction saw only the visible width, so the full width and the binding go back in
    // before the grid is fitted: with 148 mm and a binding of 8 mm it ran on 140 mm, and the inner
    // margin grows by 8.
    c.constructed.seitenbreite = width;
    c.constructed.innen = (R(c.constructed.innen) + R(request.binding)).value();
    // Without a grid the exact margins stand and are rounded only as text; a grid needs top and
    // bottom rounded together.
    WrittenMargins written{c.constructed.oben, c.constructed.unten};
    if (request.grid) {
        const FittedTypeArea fitted = fitToLineGrid(c.constructed, *request.grid);
        c.constructed = fitted.typeArea;
        c.lines = fitted.lines;
        written = writtenMargins(fitted);
    }
    c.fields = {request.width,
                request.height,
                millimetreTextWithUnit(written.top),
                millimetreTextWithUnit(c.constructed.innen),
                millimetreTextWithUnit(written.bottom),
                millimetreTextWithUnit(c.constructed.aussen),
                LabelOf(request.proportionRow),
                constructionLabel(request)};
    c.shown = ReadResultFields(c.fields);
    return c;
}

// Two thirds of the page's width and of its height give about 44.4.
long double typeAreaShare(const TypeArea &t)
{
    using R = CheckedReal;
    // Side by side, so that a page whose area lies beyond the range still has a share.
    return (((R(t.satzspiegelbreite) / R(t.seitenbreite)) *
             (R(t.satzspiegelhoehe) / R(t.seitenhoehe))) *
            R(100))
        .value();
}

std::vector<ConstructionResult> calculateEveryConstruction(const PageRequest &request)
{
    std::vector<PageRequest> requests;
    for (const ConstructionName &c : constructionNames()) {
        PageRequest r = request;
        r.construction = c.construction;
        // A DIV left in the copy would override the construction just set.
        r.div.reset();
        requests.push_back(r);
    }
    std::vector<int> divs(std::begin(kSideBySideDivs), std::end(kSideBySideDivs));
    // The list ascends, as upper_bound needs, and stays so: DIV 5 goes first, DIV 20 last, and DIV
    // 12 is already there.
    if (request.div && std::find(divs.begin(), divs.end(), *request.div) == divs.end())
        divs.insert(std::upper_bound(divs.begin(), divs.end(), *request.div), *request.div);
    for (int div : divs) {
        PageRequest r = request;
        r.div = div;
        requests.push_back(r);
    }
    std::vector<ConstructionResult> results;
    std::optional<ArithmeticFailure> firstArithmeticFailure;
    std::size_t arithmeticFailures = 0;
    for (const PageRequest &r : requests) {
        try {
            PageCalculation c = calculatePage(r);
            // Inside the try, so that a failing share also becomes a row, and taken before c is
            // moved from.
            const long double share = typeAreaShare(c.shown);
            results.push_back({r, std::move(c), share, {}});
        } catch (const ArithmeticFailure &failure) {
            results.push_back({r, std::nullopt, 0, withFullStop(failure.message())});
            if (!firstArithmeticFailure)
                firstArithmeticFailure = failure;
            ++arithmeticFailures;
        } catch (const LineGridError &failure) {
            results.push_back({r, std::nullopt, 0, withFullStop(failure.message())});
        }
    }
    // The DIV list keeps results from being empty, so equal counts mean a first failure is stored.
    // A single row with a LineGridError is enough to return the rows instead.
    if (arithmeticFailures == results.size())
        throw *firstArithmeticFailure;
    return results;
}

} // namespace Geometry
