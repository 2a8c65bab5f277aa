// The page set-up of LaTeX's geometry package, for a two-sided book; with a line grid, a
// comment naming the lines and the \baselineskip and \topskip the class must set for them.

#include "Writers.h"

#include "Numbers.h"

namespace Formats {

QByteArray writeLatex(const Geometry::PageCalculation &c, const FormatOptions &)
{
    const Geometry::TypeArea &t = c.shown;
    QString text =
        QStringLiteral("\\usepackage[paperwidth=%1,paperheight=%2,top=%3,bottom=%4,inner=%5,"
                       "outer=%6,twoside]{geometry}\n")
            .arg(millimetres(t.seitenbreite), millimetres(t.seitenhoehe), millimetres(t.oben),
                 millimetres(t.unten), millimetres(t.innen), millimetres(t.aussen));
    if (c.lines)
        text += QStringLiteral("% %1 Zeilen mit \\baselineskip=%2 und \\topskip=%3\n")
                    .arg(*c.lines)
                    .arg(texPoints(c.request.grid->leading), texPoints(c.request.grid->fontSize));
    return text.toUtf8();
}

} // namespace Formats
