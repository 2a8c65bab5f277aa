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
// A book's headings, quotes and footnotes keep the grid by taking whole line heights. WeasyPrint
// sets footnotes at the foot of the page area, outside the body's move, and defers one that is
// moved itself: a footnote line's baseline lies as far into its line box as the footnote size
// puts it, so the page area reaches lower by the rest of the line, which sets the last footnote
// line on the last baseline, and the body's room and the page number's box take it back.

#include "Writers.h"

#include "CheckedReal.h"
#include "Numbers.h"
#include "Units.h"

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

// Chapter and section titles and footnotes in font sizes, the lines a chapter title's line
// takes and leaves below it, and the footnotes' rule.
constexpr long double kChapterSize = 1.6L;
constexpr long double kSectionSize = 1.2L;
constexpr long double kFootnoteSize = 0.8L;
constexpr int kLinesAfterChapter = 2;
constexpr long double kRulePoints = 0.5L;

using R = Geometry::CheckedReal;

QString bookOnTheGrid(const Geometry::LineGrid &grid)
{
    const R leading(grid.leading), size(grid.fontSize);
    const R rule(Geometry::millimetresOfPoints(kRulePoints));
    return QStringLiteral(
               R"(/* Überschriften, Zitate und Fußnoten belegen ganze Zeilen, so bleibt jede Textzeile auf dem
   Raster: ein Kapitel (h1) beginnt eine Seite, jede Zeile seines Titels belegt zwei, danach %1
   Leerzeilen; vor einem Abschnitt (h2 bis h6) und um ein Zitat (blockquote) eine Leerzeile; eine
   Fußnote (<span class="footnote">) belegt je Zeile eine, über den Fußnoten eine leere mit dem
   Strich. Keine Zeile wird für Witwen und Waisen zurückgehalten: jede volle Seite endet auf der
   letzten Grundlinie. */
html {
  orphans: 1;
  widows: 1;
}
p {
  margin: 0;
}
h1 {
  font-size: %2;
  line-height: %3;
  margin: 0 0 %4;
}
h2, h3, h4, h5, h6 {
  font-size: %5;
  line-height: %6;
  margin: %6 0 0;
}
blockquote {
  margin: %6 2em;
}
.footnote {
  float: footnote;
  font-size: %7;
  line-height: %6;
}
::footnote-call {
  line-height: 0;
}
@footnote {
  border-top: %8pt solid;
  padding-top: %9;
}
)")
        .arg(kLinesAfterChapter)
        .arg(points((R(kChapterSize) * size).value()), points((R(2) * leading).value()),
             points((R(kLinesAfterChapter) * leading).value()),
             points((R(kSectionSize) * size).value()), points(grid.leading),
             points((R(kFootnoteSize) * size).value()))
        .arg(double(kRulePoints))
        .arg(points((leading - rule).value()));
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
        if (options.marks)
            text += u"/* WeasyPrint zeichnet die Schnittmarken in den Beschnitt, nicht außerhalb "
                    u"davon: sein Bogen endet mit\n   dem Beschnitt (MediaBox = BleedBox). */\n"_s;
        text += QStringLiteral("@page {\n");
        if (options.bleed > 0)
            text += QStringLiteral("  bleed: %1;\n").arg(millimetres(options.bleed));
        if (options.marks)
            text += QStringLiteral("  marks: crop;\n");
        text += QStringLiteral("}\n");
    }
    // How far the font's extents leave the first baseline short of a font size below the top,
    // and how far the page area reaches below the type area for the footnotes.
    R hang(0), drop(0);
    if (c.lines) {
        const Geometry::LineGrid &grid = *c.request.grid;
        if (const auto &extents = options.fontExtents) {
            const auto &[ascent, descent] = *extents;
            hang = R(grid.fontSize) - (R(grid.leading) + R(ascent) - R(descent)) / R(2);
            drop = R(grid.leading) / R(2) - (R(ascent) - R(descent)) * R(kFootnoteSize) / R(2);
        }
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
                    .arg(points((R(grid.fontSize) - R(1.5L) * R(grid.leading) + drop).value()),
                         points(grid.fontSize), points(grid.leading));
        if (options.fontExtents)
            text += u"body {\n  position: relative;\n  top: %1;\n}\n"_s.arg(points(hang.value()));
        text += bookOnTheGrid(grid);
        if (options.fontExtents)
            text +=
                u"/* Der Seitenbereich reicht für die Fußnoten unter den Satzspiegel. */\n"
                u"@page {\n  margin-bottom: %1;\n}\n"_s.arg(points((R(t.unten) - drop).value()));
    }
    const Geometry::RunningLines &running = options.runningLines;
    // The running head tells a chapter's first page by the chapter's title on it.
    if (c.lines || running.head)
        text += u"h1 {\n  break-before: page;\n}\n"_s;
    const QString lineBox =
        c.lines ? u"    font-size: %1;\n    line-height: %2;\n"_s.arg(
                      points(c.request.grid->fontSize), points(c.request.grid->leading))
                : QString();
    const long double firstBaseline = Geometry::firstBaseline(c) - t.oben;
    if (running.head)
        text += u"/* Kolumnentitel: der Titel des laufenden Kapitels, auf dessen erster Seite "
                u"keiner, vor dem ersten\n   Kapitel das Wort Kolumnentitel. */\n"
                u"body > :first-child:not(h1) {\n  string-set: before-chapters "
                u"\"Kolumnentitel\";\n}\n"
                u"h1 {\n  string-set: chapter content(), before-chapters \"\";\n}\n"
                u"@page {\n  @top-center {\n    content: string(before-chapters, last) "
                u"string(chapter, first-except);\n"
                u"    vertical-align: top;\n    margin-top: %1;\n%2  }\n}\n"_s.arg(
                    points((R(t.oben) - R(*running.head) + hang).value()), lineBox);
    if (running.foot)
        text += u"@page {\n  @bottom-center {\n    content: counter(page);\n"
                u"    vertical-align: top;\n    margin-top: %1;\n%2  }\n}\n"_s.arg(
                    points((R(*running.foot) - R(firstBaseline) + hang - drop).value()), lineBox);
    if (!options.font.isEmpty())
        text += u"html {\n  font-family: %1;\n}\n"_s.arg(cssString(options.font));
    return text.toUtf8();
}

} // namespace Formats
