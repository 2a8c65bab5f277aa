#include "PageCalculation.h"

#include "CheckedReal.h"
#include "MillimetreText.h"
#include "PageProportion.h"

namespace Geometry {

namespace {

QString withUnit(long double millimetres)
{
    return millimetreText(millimetres) + QStringLiteral(" mm");
}

} // namespace

QString sidesMissingMessage()
{
    return QStringLiteral("Sie müssen in Seitenbreite und in Seitenhöhe einen Wert eingeben");
}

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
    if (request.binding > 0 && !(request.binding < width))
        throw BindingTooWide(
            QStringLiteral("Die Bindekorrektur von %1 mm lässt von der Seitenbreite (%2 mm) nichts "
                           "übrig.")
                .arg(millimetreText(request.binding), request.width));
    const long double visibleWidth =
        request.binding > 0 ? (R(width) - R(request.binding)).value() : width;

    PageCalculation c{request, {}, computeTypeArea(visibleWidth, height, request.construction),
                      {}};
    c.constructed.seitenbreite = width;
    c.constructed.innen = (R(c.constructed.innen) + R(request.binding)).value();
    c.fields = {request.width,
                request.height,
                withUnit(c.constructed.oben),
                withUnit(c.constructed.innen),
                withUnit(c.constructed.unten),
                withUnit(c.constructed.aussen),
                LabelOf(request.proportionRow),
                QString::fromUtf16(NameOf(request.construction).label)};
    c.shown = ReadResultFields(c.fields);
    return c;
}

} // namespace Geometry
