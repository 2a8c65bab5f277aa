#include "TexLayout.h"

#include "Numbers.h"

using namespace Qt::StringLiterals;

namespace Formats::Tex {

qint64 textHeight(const Geometry::PageCalculation &c)
{
    if (!c.lines)
        return texScaledPoints(c.shown.satzspiegelhoehe);
    const Geometry::LineGrid &grid = *c.request.grid;
    return texScaledPoints(grid.fontSize) + (*c.lines - 1) * texScaledPoints(grid.leading);
}

// \parskip without stretch and \flushbottom: a page is only ever broken full, so no
// penalty against a widow or a club line can shorten it by a line.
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
\makeatother
\normalsize
\setlength{\topskip}{%2}
\setlength{\parskip}{0pt}
\flushbottom
)"_s.arg(QString::number(*c.lines), size, leading);
}

QList<std::pair<QString, qint64>> runningLengths(const Geometry::PageCalculation &c,
                                                 const Geometry::RunningLines &lines)
{
    QList<std::pair<QString, qint64>> lengths;
    if (lines.head) {
        const qint64 topSkip = texScaledPoints(Geometry::firstBaseline(c) - c.shown.oben);
        if (c.lines)
            lengths.append({u"headheight"_s, topSkip});
        lengths.append({u"headsep"_s, texScaledPoints(*lines.head) - topSkip});
    }
    if (lines.foot)
        lengths.append({u"footskip"_s, texScaledPoints(*lines.foot)});
    return lengths;
}

} // namespace Formats::Tex
