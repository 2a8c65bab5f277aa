// Typst's page set rule; inside and outside follow the page's side.

#include "Writers.h"

#include "Numbers.h"

namespace Formats {

QByteArray writeTypst(const Geometry::PageCalculation &c, const FormatOptions &)
{
    const Geometry::TypeArea &t = c.shown;
    return QStringLiteral("#set page(width: %1, height: %2, margin: (top: %3, bottom: %4, "
                          "inside: %5, outside: %6))\n")
        .arg(millimetres(t.seitenbreite), millimetres(t.seitenhoehe), millimetres(t.oben),
             millimetres(t.unten), millimetres(t.innen), millimetres(t.aussen))
        .toUtf8();
}

} // namespace Formats
