// The page set-up of LaTeX's geometry package, for a two-sided book.

#include "Writers.h"

#include "Numbers.h"

namespace Formats {

QByteArray writeLatex(const Geometry::PageCalculation &c, const FormatOptions &)
{
    const Geometry::TypeArea &t = c.shown;
    return QStringLiteral("\\usepackage[paperwidth=%1,paperheight=%2,top=%3,bottom=%4,inner=%5,"
                          "outer=%6,twoside]{geometry}\n")
        .arg(millimetres(t.seitenbreite), millimetres(t.seitenhoehe), millimetres(t.oben),
             millimetres(t.unten), millimetres(t.innen), millimetres(t.aussen))
        .toUtf8();
}

} // namespace Formats
