/*
 * Derives the baselines of running head and page number from the type area's first and last
 * baseline; the check uses the same functions, so the limits in its messages match the positions.
 */
#include "RunningLines.h"

#include "MillimetreText.h"
#include "Terms.h"

using namespace Qt::StringLiterals;

namespace Geometry {

long double firstBaseline(const PageCalculation &c)
{
    const long double top = c.shown.oben;
    // With a grid, the first line stands one font size below the top edge.
    return c.request.grid ? top + c.request.grid->fontSize : top;
}

long double lastBaseline(const PageCalculation &c)
{
    if (!c.request.grid || !c.lines)
        return c.shown.oben + c.shown.satzspiegelhoehe;
    // n lines span n - 1 leadings: 30 lines at 5 mm end 145 mm below the first baseline.
    return firstBaseline(c) + (*c.lines - 1) * c.request.grid->leading;
}

long double headBaseline(const PageCalculation &c, long double head)
{
    return firstBaseline(c) - head;
}

long double footBaseline(const PageCalculation &c, long double foot)
{
    return lastBaseline(c) + foot;
}

void requireOnPage(const PageCalculation &c, const RunningLines &lines)
{
    if (lines.head) {
        const long double baseline = headBaseline(c, *lines.head);
        // Positions grow downwards, so with a 4 mm font a head of 4 mm lands exactly on the top
        // edge and is refused.
        if (baseline >= c.shown.oben)
            throw RunningLineError(
                u"Der Kolumnentitel stünde im Satzspiegel: --head muss größer "
                u"sein als %1 mm"_s.arg(millimetreText(firstBaseline(c) - c.shown.oben)));
        if (baseline <= 0)
            throw RunningLineError(u"Der Kolumnentitel stünde über der Seite: --head muss kleiner "
                                   u"sein als %1 mm"_s.arg(millimetreText(firstBaseline(c))));
    }
    if (lines.foot) {
        // At 0 the page number would share the last baseline.
        if (*lines.foot <= 0)
            throw RunningLineError(u"--foot muss größer als 0 sein"_s);
        if (footBaseline(c, *lines.foot) >= c.shown.seitenhoehe)
            throw RunningLineError(
                u"Die %1 stünde unter der Seite: --foot muss kleiner sein als %2 mm"_s.arg(
                    Terms::term(Terms::kFoot),
                    millimetreText(c.shown.seitenhoehe - lastBaseline(c))));
    }
}

} // namespace Geometry
