// CSS paged media. A right-hand page has its inner margin on the left, a left-hand page on
// the right. With a line grid the body sets the line distance; a page holds its lines when
// the last one may reach below the type area by the line distance less the font size, the
// part of its line box under the grid's baseline (as TeX lets a last line's depth hang).

#include "Writers.h"

#include "CheckedReal.h"
#include "Numbers.h"

namespace Formats {

QByteArray writeCss(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    const Geometry::TypeArea &t = c.shown;
    QString text =
        QStringLiteral(R"(@page {
  size: %1 %2;
  margin-top: %3;
  margin-bottom: %4;
}
@page :left {
  margin-left: %5;
  margin-right: %6;
}
@page :right {
  margin-left: %6;
  margin-right: %5;
}
)")
            .arg(millimetres(t.seitenbreite), millimetres(t.seitenhoehe), millimetres(t.oben),
                 millimetres(t.unten), millimetres(t.aussen), millimetres(t.innen));
    // Crop marks without a bleed are drawn in the engine's default one, 6pt wide.
    if (options.bleed > 0 || options.marks) {
        text += QStringLiteral("@page {\n");
        if (options.bleed > 0)
            text += QStringLiteral("  bleed: %1;\n").arg(millimetres(options.bleed));
        if (options.marks)
            text += QStringLiteral("  marks: crop;\n");
        text += QStringLiteral("}\n");
    }
    if (c.lines) {
        using R = Geometry::CheckedReal;
        const Geometry::LineGrid &grid = *c.request.grid;
        text += QStringLiteral(R"(html {
  margin-bottom: %1;
  box-decoration-break: clone;
}
body {
  margin: 0;
  font-size: %2;
  line-height: %3;
}
)")
                    .arg(points((R(grid.fontSize) - R(grid.leading)).value()),
                         points(grid.fontSize), points(grid.leading));
    }
    return text.toUtf8();
}

} // namespace Formats
