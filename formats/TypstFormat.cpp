// Typst's page set rule; inside and outside follow the page's side. With a line grid, each
// line's frame reaches from its baseline up by the font size, and the leading fills the rest
// of the line distance, so the first baseline lies one font size below the type area's top
// and each further one a line distance lower, across paragraphs too.

#include "Writers.h"

#include "CheckedReal.h"
#include "Numbers.h"

namespace Formats {

QByteArray writeTypst(const Geometry::PageCalculation &c, const FormatOptions &)
{
    const Geometry::TypeArea &t = c.shown;
    QString text =
        QStringLiteral("#set page(width: %1, height: %2, margin: (top: %3, bottom: %4, "
                       "inside: %5, outside: %6))\n")
            .arg(millimetres(t.seitenbreite), millimetres(t.seitenhoehe), millimetres(t.oben),
                 millimetres(t.unten), millimetres(t.innen), millimetres(t.aussen));
    if (c.lines) {
        using R = Geometry::CheckedReal;
        const Geometry::LineGrid &grid = *c.request.grid;
        const QString size = points(grid.fontSize);
        const QString gap = points((R(grid.leading) - R(grid.fontSize)).value());
        text += QStringLiteral("#set text(size: %1, top-edge: %1, bottom-edge: \"baseline\")\n"
                               "#set par(leading: %2)\n"
                               "#show par: set block(spacing: %2)\n")
                    .arg(size, gap);
    }
    return text.toUtf8();
}

} // namespace Formats
