#include "TexLayout.h"

#include "Numbers.h"
#include "PageDrawing.h"
#include "Units.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Formats::Tex {

namespace {

// Footnotes are set this much smaller than the body, on its leading.
constexpr long double kFootnoteSize = 0.8L;

// A family pdfLaTeX loads by a package of TeX Live; the document's default family follows it
// where it is not a serif.
struct PdfTexFamily
{
    const char16_t *family; // as fontconfig names it
    const char16_t *package;
    const char16_t *defaultFamily = nullptr; // "sfdefault", "ttdefault"; nullptr for the serif
};

constexpr PdfTexFamily kPdfTexFamilies[] = {
    {u"TeX Gyre Pagella", u"tgpagella"},
    {u"TeX Gyre Termes", u"tgtermes"},
    {u"TeX Gyre Schola", u"tgschola"},
    {u"TeX Gyre Bonum", u"tgbonum"},
    {u"TeX Gyre Heros", u"tgheros", u"sfdefault"},
    {u"TeX Gyre Adventor", u"tgadventor", u"sfdefault"},
    {u"TeX Gyre Cursor", u"tgcursor", u"ttdefault"},
    {u"Latin Modern Roman", u"lmodern"},
    {u"Latin Modern Sans", u"lmodern", u"sfdefault"},
    {u"Latin Modern Mono", u"lmodern", u"ttdefault"},
};

// The PDF's boxes are in big points from the sheet's bottom left.
QString bigPoints(long double millimetres)
{
    return withoutTrailingZeros(double(Geometry::pointsFromMillimetres(millimetres)), 3);
}

} // namespace

qint64 textHeight(const Geometry::PageCalculation &c)
{
    if (!c.lines)
        return texScaledPoints(c.shown.satzspiegelhoehe);
    const Geometry::LineGrid &grid = *c.request.grid;
    return texScaledPoints(grid.fontSize) + (*c.lines - 1) * texScaledPoints(grid.leading);
}

// \parskip without stretch and \flushbottom: a page is only ever broken full, so no
// penalty against a widow or a club line can shorten it by a line. fancyhdr sets its lines
// in \@normalsize, which must be the grid's too.
//
// A heading is set in a box as tall as the first line's \topskip and whole leadings, whose
// last baseline is its bottom: at the top of a page \topskip puts it on a grid line, and below
// a line the glue before it does, as the leading less \topskip and the line's depth. Its depth
// is dropped so the next line follows a leading below. A heading may reach half a leading above
// its box, so an accent does not cost it a line.
//
// The footnotes hang from the last baseline: the space above them stretches by the strut's
// depth their sizes count and the last text line does not have.
QString gridLines(const Geometry::PageCalculation &c)
{
    if (!c.lines)
        return {};
    const Geometry::LineGrid &grid = *c.request.grid;
    const QString size = texPoints(grid.fontSize), leading = texPoints(grid.leading);
    return uR"(% %1 Zeilen: Grundschrift %2 auf %3 Zeilenabstand
\makeatletter
\renewcommand\normalsize{\@setfontsize\normalsize{%2}{%3}%
  \abovedisplayskip\baselineskip \belowdisplayskip\baselineskip
  \abovedisplayshortskip\z@ \belowdisplayshortskip\baselineskip}
\let\@normalsize\normalsize
\makeatother
\normalsize
\setlength{\topskip}{%2}
\setlength{\parskip}{0pt}
\flushbottom
% Überschriften, Zitate und Fußnoten auf dem Raster: eine Überschrift steht in einem Kasten
% ganzer Zeilen, ihre letzte Grundlinie auf einer Rasterzeile; Abstände um Überschriften und
% Zitate sind ganze Zeilen ohne Dehnung; Fußnoten stehen in %4 auf dem Zeilenabstand,
% ihre letzte Zeile auf der letzten Grundlinie des Satzspiegels.
\makeatletter
\newdimen\raster@leading \raster@leading=%3
\long\def\raster@heading#1#2{%
  \setbox\z@\vbox{#2}%
  \@tempdima\topskip
  \@whiledim\dimexpr\@tempdima+.5\raster@leading\relax<\ht\z@\do
    {\advance\@tempdima\raster@leading}%
  \vskip\dimexpr\raster@leading-\topskip
    -\ifdim\prevdepth>\z@\prevdepth\else\z@\fi\relax
  \nointerlineskip
  \setbox\tw@\vbox to\@tempdima{\vss\unvbox\z@}\dp\tw@\z@\box\tw@
  \nobreak\vskip#1\relax\prevdepth\z@}
\def\raster@opening#1{\hrule\@height\z@\nobreak\vskip#1\relax\prevdepth\z@}
\def\@listi{\leftmargin\leftmargini
  \topsep\raster@leading\partopsep\z@\parsep\z@\itemsep\z@}
\let\@listI\@listi
\def\@listii{\leftmargin\leftmarginii\labelwidth\leftmarginii\advance\labelwidth-\labelsep
  \topsep\z@\partopsep\z@\parsep\z@\itemsep\z@}
\renewcommand\footnotesize{\@setfontsize\footnotesize{%4}{\raster@leading}}
\setlength{\footnotesep}{.7\raster@leading}
\setlength{\skip\footins}{\raster@leading plus .3\raster@leading minus .3\raster@leading}
\makeatother
)"_s.arg(QString::number(*c.lines), size, leading, texPoints(kFootnoteSize * grid.fontSize));
}

// Both packages set a running line on a strut, the head's baseline the strut's depth above its
// box's bottom, so the box moves down by as much; scrlayer-scrpage puts the foot's baseline a
// strut's height below its box's top, which \footheight places. The check runs once the packages
// are loaded, wherever the designer loads them.
QString headerPackageLines(const Geometry::RunningLines &lines)
{
    if (!lines.head && !lines.foot)
        return {};
    QString strutted;
    if (lines.head)
        strutted += u"  \\addtolength{\\headheight}{\\dp\\strutbox}%\n"
                    u"  \\addtolength{\\headsep}{-\\dp\\strutbox}%\n"_s;
    if (lines.foot)
        strutted += u"  \\ifdefined\\footheight\\setlength{\\footheight}"
                    u"{\\dimexpr\\ht\\strutbox+\\dp\\strutbox}\\fi\n"_s;
    return uR"(% fancyhdr und scrlayer-scrpage setzen Kolumnentitel und Pagina auf eine Strebe:
% ihre Kästen rücken um deren Tiefe, damit die Grundlinien bleiben, wo sie stehen sollen.
\makeatletter
\def\raster@strutted{%
%1  \global\let\raster@strutted\relax}
\AddToHook{begindocument/end}{%
  \ifcsname ver@fancyhdr.sty\endcsname\raster@strutted\fi
  \ifcsname ver@scrlayer-scrpage.sty\endcsname\raster@strutted\fi}
\makeatother
)"_s.arg(strutted);
}

// \hoffset and \voffset move the page onto the sheet once the class and geometry have set the
// sheet to the page; the shipout picture's origin stays the sheet's top left corner.
QString printersSheetLines(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    const long double bleed = options.bleed;
    if (!(bleed > 0) && !options.marks)
        return {};
    const long double border =
        options.marks ? Geometry::markGap(double(bleed)) + Geometry::kMarkLength : bleed;
    const long double width = c.shown.seitenbreite, height = c.shown.seitenhoehe;
    const auto box = [](long double left, long double bottom, long double right, long double top) {
        return u"[%1 %2 %3 %4]"_s.arg(bigPoints(left), bigPoints(bottom), bigPoints(right),
                                      bigPoints(top));
    };
    QString text = uR"(% Druckbogen: die Seite mit %1 Beschnitt%2.
% TrimBox ist die Seite, BleedBox die Seite mit Beschnitt; LuaLaTeX kennt die Namen von pdfTeX
% nicht, daher die ersten Zeilen.
\ifdefined\pdfpageattr\else
  \protected\def\pdfpageattr{\pdfvariable pageattr}
  \let\pdfpagewidth\pagewidth \let\pdfpageheight\pageheight
\fi
\AddToHook{begindocument/end}{%
  \setlength{\pdfpagewidth}{%3}\setlength{\pdfpageheight}{%4}%
  \setlength{\hoffset}{%5}\setlength{\voffset}{%5}}
\pdfpageattr{/TrimBox %6 /BleedBox %7}
)"_s.arg(millimetres(bleed), options.marks ? u" und Schnittmarken außerhalb davon"_s : QString(),
         millimetres(width + 2 * border), millimetres(height + 2 * border), millimetres(border),
         box(border, border, border + width, border + height),
         box(border - bleed, border - bleed, border + width + bleed, border + height + bleed));
    if (options.marks) {
        // Each corner's two marks run from the gap outwards to the sheet's edge.
        const long double gap = Geometry::markGap(double(bleed)), length = Geometry::kMarkLength;
        const QString thin = u".25pt"_s;
        text += u"\\AddToHook{shipout/background}{%\n"_s;
        for (const long double x : {border, border + width})
            for (const long double y : {border, border + height}) {
                const long double outwardsX = x > border ? x + gap : x - gap - length;
                const long double outwardsY = y > border ? y + gap : y - gap - length;
                text += u"  \\put(%1,-%2){\\rule{%3}{%4}}%\n"_s.arg(
                    millimetres(outwardsX), millimetres(y), millimetres(length), thin);
                text += u"  \\put(%1,-%2){\\rule{%3}{%4}}%\n"_s.arg(
                    millimetres(x), millimetres(outwardsY + length), thin, millimetres(length));
            }
        text += u"}\n"_s;
    }
    return text;
}

QString fontLines(const QString &family)
{
    if (family.isEmpty())
        return {};
    for (const PdfTexFamily &f : kPdfTexFamilies)
        if (family.compare(QString::fromUtf16(f.family), Qt::CaseInsensitive) == 0) {
            QString text = u"% Grundschrift %1, von pdfLaTeX geladen\n"
                           u"\\usepackage[T1]{fontenc}\n\\usepackage{%2}\n"_s.arg(
                               family, QString::fromUtf16(f.package));
            if (f.defaultFamily)
                text += u"\\renewcommand{\\familydefault}{\\%1}\n"_s.arg(
                    QString::fromUtf16(f.defaultFamily));
            return text;
        }
    // A name TeX would read as commands is left for the designer to write out.
    static const QRegularExpression special(u"[\\\\{}%#$&^_~\\x00-\\x1f\\x7f]"_s);
    const QString shown = QString(family).replace(special, u"?"_s);
    const QString text =
        u"% Grundschrift %1: pdfLaTeX lädt sie nicht, daher mit LuaLaTeX übersetzen\n"
        u"% (fontspec braucht luaotfload, in Debian texlive-luatex)\n"
        u"\\usepackage{fontspec}\n"_s.arg(shown);
    if (shown != family)
        return text +
               u"% Der Name enthält Zeichen, die TeX als Befehle liest; bitte ausschreiben:\n"
               u"% \\setmainfont{%1}\n"_s.arg(shown);
    return text + u"\\setmainfont{%1}\n"_s.arg(family);
}

QList<std::pair<QString, qint64>> runningLengths(const Geometry::PageCalculation &c,
                                                 const Geometry::RunningLines &lines)
{
    QList<std::pair<QString, qint64>> lengths;
    if (lines.head) {
        const qint64 topSkip = texScaledPoints(Geometry::firstBaseline(c) - c.shown.oben);
        // A line of the body's size needs a leading's height in a header package's box.
        if (c.lines)
            lengths.append({u"headheight"_s, texScaledPoints(c.request.grid->leading)});
        lengths.append({u"headsep"_s, texScaledPoints(*lines.head) - topSkip});
    }
    if (lines.foot)
        lengths.append({u"footskip"_s, texScaledPoints(*lines.foot)});
    return lengths;
}

} // namespace Formats::Tex
