// Typst's page set rule; inside and outside follow the page's side. With a line grid, each
// line's frame reaches from its baseline up by the font size, and the leading fills the rest
// of the line distance, so the first baseline lies one font size below the type area's top
// and each further one a line distance lower, across paragraphs too. The header's frame ends
// at its baseline and the footer's begins at its own, so the header's ascent and the footer's
// descent place the two baselines.
// A book's other blocks keep the grid by taking whole line distances: Typst lets the larger of
// two adjacent spacings stand, so a heading's or a quote's spacing is the leading's gap plus
// whole lines, and a chapter title's frame reaches a line further up, so that each of its lines
// takes two. Typst places footnotes at the foot of the type area, the entries' gap above the
// first: with their lines on the grid and any clearance short of a line, the separator takes one
// empty line and the last footnote line stands on the last baseline.

#include "Writers.h"

#include "CheckedReal.h"
#include "MillimetreText.h"
#include "Numbers.h"

using namespace Qt::StringLiterals;

namespace Formats {

namespace {

using R = Geometry::CheckedReal;

// A Typst string literal.
QString typstString(const QString &text)
{
    QString quoted = u"\""_s;
    for (const QChar ch : text) {
        if (ch == u'"' || ch == u'\\')
            quoted += u'\\';
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            quoted += u"\\u{%1}"_s.arg(ch.unicode(), 0, 16);
        else
            quoted += ch;
    }
    return quoted + u'"';
}

// A word for a POSIX shell in a comment: single-quoted, without the characters that would end
// the comment's line.
QString shellWord(const QString &text)
{
    QString word = text;
    word.removeIf([](QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7f; });
    return u'\'' + word.replace(u'\'', u"'\\''"_s) + u'\'';
}

// Chapter and section titles in font sizes, and the lines a chapter title leaves below it.
constexpr long double kChapterSize = 1.6L;
constexpr long double kSectionSize = 1.2L;
constexpr int kLinesAfterChapter = 2;
constexpr long double kFootnoteSize = 0.8L;

QString bookOnTheGrid(const Geometry::LineGrid &grid)
{
    const R leading(grid.leading), size(grid.fontSize), gap = leading - size;
    const auto lines = [&](int n) { return points((gap + R(n) * leading).value()); };
    return u"// Überschriften, Zitate und Fußnoten belegen ganze Zeilen, so bleibt jede Textzeile "
           u"auf dem Raster:\n"
           u"// ein Kapitel (=) beginnt eine Seite, jede Zeile seines Titels belegt zwei, danach "
           u"%1 Leerzeilen;\n"
           u"// vor einem Abschnitt (==) und um ein Zitat (#quote(block: true)) eine Leerzeile; "
           u"eine Fußnotenzeile\n"
           u"// belegt eine Zeile, über den Fußnoten eine leere mit dem Strich. Typst 0.10 hält "
           u"an einem Seitenumbruch\n"
           u"// zwei Zeilen eines Absatzes zusammen und nimmt eine Zeile, deren Fußnote nicht "
           u"mehr passt, mit der\n"
           u"// davor auf die nächste Seite: eine Seite kann dann einige Zeilen früher enden.\n"
           u"#show heading: set text(size: %2)\n"
           u"#show heading: set block(above: %3, below: %4)\n"
           u"#show heading.where(level: 1): set text(size: %5, top-edge: %6)\n"
           u"#show heading.where(level: 1): set block(below: %7)\n"
           u"#show quote.where(block: true): set block(above: %3, below: %3)\n"
           u"#set footnote.entry(clearance: %9, gap: %4)\n"
           u"#show footnote.entry: set text(size: %8)\n"_s.arg(kLinesAfterChapter)
               .arg(points((R(kSectionSize) * size).value()), lines(1), lines(0),
                    points((R(kChapterSize) * size).value()), points((leading + size).value()),
                    lines(kLinesAfterChapter), points((R(kFootnoteSize) * size).value()),
                    points((leading / R(2)).value()));
}

} // namespace

QByteArray writeTypst(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    const Geometry::TypeArea &t = c.shown;
    const double bleed = double(options.bleed);
    const R border(Geometry::sheetBorder(bleed, options.marks));
    QString text;
    if (!options.font.isEmpty())
        text += u"// Typst sucht Schriften in seinen und den Ordnern des Systems, nicht unter "
                u"/usr/share/texmf;\n"
                u"// findet es %1 nicht, setzt es stillschweigend Linux Libertine. Den Ordner "
                u"der Familie nennt --font-path:\n"
                u"//   typst compile --font-path \"$(dirname \"$(fc-match -f '%{file}' %2)\")\" "
                u"buch.typ\n"_s.arg(typstString(options.font), shellWord(options.font));
    if (border.value() > 0)
        text += u"// Druckbogen: die Seite mit %1. Typst 0.10 schreibt keine TrimBox und keine "
                u"BleedBox:\n"
                u"// das Endformat %2 × %3 liegt mittig auf dem Bogen.\n"_s.arg(
                    bleed == 0 ? u"Schnittmarken"_s
                    : options.marks
                        ? u"%1 Beschnitt und Schnittmarken außerhalb davon"_s.arg(
                              Geometry::millimetreTextWithUnit(bleed, u','))
                        : u"%1 Beschnitt"_s.arg(Geometry::millimetreTextWithUnit(bleed, u',')),
                    Geometry::millimetreText(t.seitenbreite, u','),
                    Geometry::millimetreTextWithUnit(t.seitenhoehe, u','));
    text += QStringLiteral("#set page(width: %1, height: %2, margin: (top: %3, bottom: %4, "
                           "inside: %5, outside: %6))\n")
                .arg(millimetres((R(t.seitenbreite) + R(2) * border).value()),
                     millimetres((R(t.seitenhoehe) + R(2) * border).value()),
                     millimetres((R(t.oben) + border).value()),
                     millimetres((R(t.unten) + border).value()),
                     millimetres((R(t.innen) + border).value()),
                     millimetres((R(t.aussen) + border).value()));
    if (options.marks) {
        text += u"#set page(background: {\n  set line(stroke: 0.25pt)\n"_s;
        const QRectF trim(double(border.value()), double(border.value()), double(t.seitenbreite),
                          double(t.seitenhoehe));
        for (const QLineF &mark : Geometry::cropMarks(trim, Geometry::cropMarkGap(bleed), false))
            text += u"  place(line(start: (%1, %2), end: (%3, %4)))\n"_s.arg(
                millimetres(mark.x1()), millimetres(mark.y1()), millimetres(mark.x2()),
                millimetres(mark.y2()));
        text += u"})\n"_s;
    }
    if (c.lines) {
        const Geometry::LineGrid &grid = *c.request.grid;
        const QString size = points(grid.fontSize);
        const QString gap = points((R(grid.leading) - R(grid.fontSize)).value());
        text += QStringLiteral("#set text(size: %1, top-edge: %1, bottom-edge: \"baseline\")\n"
                               "#set par(leading: %2)\n"
                               "#show par: set block(spacing: %2)\n")
                    .arg(size, gap);
        text += bookOnTheGrid(grid);
    }
    const Geometry::RunningLines &running = options.runningLines;
    // The running head tells a chapter's first page by the chapter's title on it.
    if (c.lines || running.head)
        text += u"#show heading.where(level: 1): it => { pagebreak(weak: true); it }\n"_s;
    if (running.head)
        text += u"// Kolumnentitel: der Titel des laufenden Kapitels, auf dessen erster Seite "
                u"keiner, vor dem ersten\n// Kapitel das Wort Kolumnentitel.\n"
                u"#set page(header-ascent: %1, header: locate(here => {\n"
                u"  let chapters = query(heading.where(level: 1), here)\n"
                u"    .filter(chapter => chapter.location().page() <= here.page())\n"
                u"  set text(bottom-edge: \"baseline\")\n"
                u"  if chapters.len() == 0 { align(center)[Kolumnentitel] }\n"
                u"  else if chapters.last().location().page() < here.page() "
                u"{ align(center, chapters.last().body) }\n"
                u"}))\n"_s.arg(
                    points((R(t.oben) - R(Geometry::headBaseline(c, *running.head))).value()));
    if (running.foot)
        text += u"#set page(footer-descent: %1, footer: { set text(top-edge: \"baseline\"); "
                u"align(center, counter(page).display()) })\n"_s.arg(points(
                    (R(Geometry::footBaseline(c, *running.foot)) - R(t.seitenhoehe) + R(t.unten))
                        .value()));
    if (!options.font.isEmpty())
        text += u"#set text(font: %1)\n"_s.arg(typstString(options.font));
    return text.toUtf8();
}

} // namespace Formats
