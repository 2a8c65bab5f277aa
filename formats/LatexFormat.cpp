// The page set-up of LaTeX's geometry package, for a two-sided book. With a line grid the
// text height is the lines' own, and the body text is set on the grid.

#include "Writers.h"

#include "Numbers.h"
#include "TexLayout.h"

using namespace Qt::StringLiterals;

namespace Formats {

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
    return (u"\\usepackage["_s + keys.join(u',') + u"]{geometry}\n"_s + Tex::gridLines(c)).toUtf8();
}

} // namespace Formats
