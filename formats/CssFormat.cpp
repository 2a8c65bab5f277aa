// CSS paged media. A right-hand page has its inner margin on the left, a left-hand page on
// the right. With a line grid the body sets the line distance; a page holds its lines when
// the last one may reach below the type area by the line distance less the font size, the
// part of its line box under the grid's baseline (as TeX lets a last line's depth hang), and
// by half a line more, since WeasyPrint's sums of line heights stray by hundredths of a point
// while a further line would still need a whole one.
// The running head and the page number are margin boxes, centred over the page area, in the
// body's size and line height: a line box's baseline lies as far below its top as a body
// line's, so each box is moved down by how far its line box lies from the nearest body line.
// A line's baseline lies half the leading less the font's height below the line box's top, and
// the font's ascent below that; with the body font known, the body and the boxes move by as
// much as puts the first baseline a font size below the type area's top. Relative positioning
// moves every page's part of the body alike, and leaves the lines where they break.

#include "Writers.h"

#include "CheckedReal.h"
#include "Numbers.h"

using namespace Qt::StringLiterals;

namespace Formats {

namespace {

// A CSS string; a character a style sheet cannot hold as it is, as a hexadecimal escape.
QString cssString(const QString &text)
{
    QString quoted = u"\""_s;
    for (const QChar ch : text) {
        if (ch == u'"' || ch == u'\\' || ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            quoted += u"\\%1 "_s.arg(ch.unicode(), 0, 16);
        else
            quoted += ch;
    }
    return quoted + u'"';
}

} // namespace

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
    using R = Geometry::CheckedReal;
    // How far the font's extents leave the first baseline short of a font size below the top.
    R hang(0);
    if (c.lines) {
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
                    .arg(points((R(grid.fontSize) - R(1.5L) * R(grid.leading)).value()),
                         points(grid.fontSize), points(grid.leading));
        if (const auto &extents = options.fontExtents) {
            const auto &[ascent, descent] = *extents;
            hang = R(grid.fontSize) - (R(grid.leading) + R(ascent) - R(descent)) / R(2);
            text += u"body {\n  position: relative;\n  top: %1;\n}\n"_s.arg(points(hang.value()));
        }
    }
    const Geometry::RunningLines &running = options.runningLines;
    const QString lineBox =
        c.lines ? u"    font-size: %1;\n    line-height: %2;\n"_s.arg(
                      points(c.request.grid->fontSize), points(c.request.grid->leading))
                : QString();
    const long double firstBaseline = Geometry::firstBaseline(c) - t.oben;
    if (running.head)
        text += u"@page {\n  @top-center {\n    content: \"Kolumnentitel\";\n"
                u"    vertical-align: top;\n    margin-top: %1;\n%2  }\n}\n"_s.arg(
                    points((R(t.oben) - R(*running.head) + hang).value()), lineBox);
    if (running.foot)
        text += u"@page {\n  @bottom-center {\n    content: counter(page);\n"
                u"    vertical-align: top;\n    margin-top: %1;\n%2  }\n}\n"_s.arg(
                    points((R(*running.foot) - R(firstBaseline) + hang).value()), lineBox);
    if (!options.font.isEmpty())
        text += u"html {\n  font-family: %1;\n}\n"_s.arg(cssString(options.font));
    return text.toUtf8();
}

} // namespace Formats
