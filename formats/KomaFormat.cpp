// The page set-up in KOMA-Script's typearea. A DIV page is typearea's own: its stripes and
// binding correction, with a grid the font size and leading it fits the text height to,
// which are the lines and margins of this program's DIV construction. typearea cannot
// construct the other type areas; \areaset sets their size and binding correction, which
// gives their inner and outer margins, but puts two thirds of the height that is left
// below the text, so the top margin is set after it.

#include "Writers.h"

#include "Numbers.h"
#include "TexLayout.h"

using namespace Qt::StringLiterals;

namespace Formats {

namespace {

// The classes' headings through KOMA-Script's own interface: the spaces in whole lines, a
// chapter's sink kept at the top of its page by \raster@opening, and the lines of every
// heading set by \raster@heading. A section's space after is 1sp, as KOMA-Script reads none
// as a heading run into its paragraph, and \raster@heading takes that sp back.
constexpr char16_t kHeadings[] =
    uR"(% Kapitel und Abschnitte von KOMA-Script auf dem Raster: ein Kapitel drei Zeilen tief
% mit drei freien Zeilen danach, vor einem Abschnitt eine freie Zeile.
\makeatletter
\ifdefined\chapter
  \RedeclareSectionCommand[beforeskip=3\baselineskip,afterskip=3\baselineskip,
    font=\LARGE]{chapter}
  \renewcommand*{\chapterheadstartvskip}{\raster@opening\@tempskipa}
  \renewcommand*{\chapterheadendvskip}{\vskip\@tempskipa}
  \renewcommand{\chapterlinesformat}[3]{\raster@heading\z@{\@hangfrom{#2}{#3}}}
  \renewcommand{\chapterlineswithprefixformat}[3]{\raster@heading\z@{#2#3}}
\fi
\RedeclareSectionCommands[beforeskip=-\baselineskip,afterskip=1sp]{section,subsection}
\renewcommand{\sectionlinesformat}[4]{%
  \raster@heading{-1sp}{\@hangfrom{\hskip #2#3}{#4}\par}}
\makeatother
)";

} // namespace

QByteArray writeKoma(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    const Geometry::TypeArea &t = c.shown;
    QStringList keys{u"paper="_s + millimetres(t.seitenbreite) + u':' + millimetres(t.seitenhoehe),
                     u"pagesize"_s, u"twoside"_s};
    if (c.request.div)
        keys.append({u"BCOR="_s + millimetres(c.request.binding),
                     u"DIV="_s + QString::number(*c.request.div)});
    if (c.lines)
        keys.append(u"fontsize="_s + texPoints(c.request.grid->fontSize));
    QString text = u"\\KOMAoptions{"_s + keys.join(u',') + u"}\n"_s + Tex::fontLines(options.font);
    // KOMA-Script sets headings in its sans serif, which the family leaves to Computer Modern.
    if (!options.font.isEmpty())
        text += u"\\setkomafont{disposition}{\\normalfont\\bfseries}\n"_s;
    text += Tex::gridLines(c);
    if (c.request.div)
        text += u"\\recalctypearea\n"_s;
    else
        text += u"\\areaset[%1]{%2}{%3}\n"_s.arg(millimetres(c.request.binding),
                                                 millimetres(t.satzspiegelbreite),
                                                 texPointsFromScaled(Tex::textHeight(c)));

    for (const auto &[name, value] : Tex::runningLengths(c, options.runningLines))
        text += u"\\setlength{\\%1}{%2}\n"_s.arg(name, texPointsFromScaled(value));
    // typearea's top margin counts the head's height and separation, which the head changes.
    if (!c.request.div || options.runningLines.head)
        text += u"\\setlength{\\topmargin}{\\dimexpr %1-1in-\\headheight-\\headsep\\relax}\n"_s.arg(
            millimetres(t.oben));
    if (c.lines)
        text += QString::fromUtf16(kHeadings);
    return (text + Tex::headerPackageLines(options.runningLines) +
            Tex::printersSheetLines(c, options))
        .toUtf8();
}

} // namespace Formats
