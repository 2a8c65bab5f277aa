// The page set-up of LaTeX's geometry package, for a two-sided book. With a line grid the
// text height is the lines' own, and the body text is set on the grid, and with it the
// chapters and sections of the book and article classes.

#include "Writers.h"

#include "Numbers.h"
#include "TexLayout.h"

using namespace Qt::StringLiterals;

namespace Formats {

namespace {

// The classes' headings in their own sizes, on the grid: a chapter sunk three lines into the
// type area with three lines after it, a section or subsection with a line before it. A
// heading's space after is 1sp, as LaTeX reads none as a heading run into its paragraph, and
// \raster@heading takes that sp back.
constexpr char16_t kHeadings[] =
    uR"(% Kapitel und Abschnitte von book und article auf dem Raster: ein Kapitel drei Zeilen
% tief mit drei freien Zeilen danach, vor einem Abschnitt eine freie Zeile.
\makeatletter
\def\@makechapterhead#1{\raster@opening{3\raster@leading}%
  \raster@heading{3\raster@leading}{\parindent\z@\raggedright\normalfont
    \ifnum\c@secnumdepth>\m@ne\if@mainmatter
      \large\bfseries\@chapapp\space\thechapter\par\nobreak\vskip\raster@leading\fi\fi
    \interlinepenalty\@M\LARGE\bfseries#1\par}}
\def\@makeschapterhead#1{\raster@opening{3\raster@leading}%
  \raster@heading{3\raster@leading}{\parindent\z@\raggedright\normalfont
    \interlinepenalty\@M\LARGE\bfseries#1\par}}
\renewcommand\section{\@startsection{section}{1}{\z@}{-\raster@leading}{1sp}%
  {\normalfont\Large\bfseries\raster@heading{-1sp}}}
\renewcommand\subsection{\@startsection{subsection}{2}{\z@}{-\raster@leading}{1sp}%
  {\normalfont\large\bfseries\raster@heading{-1sp}}}
\makeatother
)";

} // namespace

QByteArray writeLatex(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    const Geometry::TypeArea &t = c.shown;
    QStringList keys{u"paperwidth="_s + millimetres(t.seitenbreite),
                     u"paperheight="_s + millimetres(t.seitenhoehe),
                     u"top="_s + millimetres(t.oben)};
    // The bottom margin is what the lines leave.
    keys.append(c.lines ? u"textheight="_s + texPointsFromScaled(Tex::textHeight(c))
                        : u"bottom="_s + millimetres(t.unten));
    keys.append({u"inner="_s + millimetres(t.innen), u"outer="_s + millimetres(t.aussen)});
    for (const auto &[name, value] : Tex::runningLengths(c, options.runningLines))
        keys.append(name + u'=' + texPointsFromScaled(value));
    keys.append(u"twoside"_s);
    QString text = u"\\usepackage["_s + keys.join(u',') + u"]{geometry}\n"_s +
                   Tex::fontLines(options.font) + Tex::gridLines(c);
    if (c.lines)
        text += QString::fromUtf16(kHeadings);
    return (text + Tex::headerPackageLines(options.runningLines) +
            Tex::printersSheetLines(c, options))
        .toUtf8();
}

} // namespace Formats
