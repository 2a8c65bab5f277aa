#include "DivCalculation.h"

#include "CheckedReal.h"
#include "DivConstruction.h"
#include "Units.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Geometry {

namespace {

using R = CheckedReal;

// typearea computes in TeX's whole scaled points; so does the rule, or a DIV on the edge tips
// the other way.
constexpr long double kScaledPerTexPoint = 65536.0L;

// A length as TeX reads "210mm": down to the scaled point below.
long double scaledAsRead(long double millimetres)
{
    const R scaled = R(texPointsFromMillimetres(millimetres)) * R(kScaledPerTexPoint);
    // Guards the floor against a last-digit error just under a whole scaled point.
    return std::floor((scaled + scaled * R(1e-15L)).value());
}

// A measured width or the leading, to the nearest scaled point, as TeX holds "13.6pt".
long double scaledNearest(long double millimetres)
{
    return std::round((R(texPointsFromMillimetres(millimetres)) * R(kScaledPerTexPoint)).value());
}

// TeX's \divide: truncated toward zero.
long double divided(long double length, long double by)
{
    return std::trunc((R(length) / R(by)).value());
}

// TeX's "2.25\baselineskip": the whole times the length, plus the decimals, rounded to 65536ths
// as TeX rounds them, times the length, truncated.
long double times(int whole, const char *decimals, long double length)
{
    long double fraction = 0;
    for (std::size_t k = std::strlen(decimals); k > 0; --k)
        fraction = std::trunc((fraction + (decimals[k - 1] - '0') * 2 * kScaledPerTexPoint) / 10);
    fraction = std::trunc((fraction + 1) / 2);
    return (R(whole) * R(length)).value() +
           divided((R(length) * R(fraction)).value(), kScaledPerTexPoint);
}

// typearea's \ta@modiv: the stripes of the length, at least 4. Its rounding to the nearer count
// compares the count, taken as scaled points, with a length, and so always keeps the quotient.
long double stripesOf(long double length, long double stripe)
{
    return std::max(divided(length, stripe), 4.0L);
}

} // namespace

int calculateDiv(const DivCalculationInput &input)
{
    const long double paperWidth = scaledAsRead(input.paperWidth);
    const long double paperHeight = scaledAsRead(input.paperHeight);
    const long double lowercase = scaledNearest(input.lowercaseAlphabet);
    const long double uppercase = scaledNearest(input.uppercaseAlphabet);
    const long double leading = scaledNearest(input.leading);
    const long double fiveMillimetres = scaledAsRead(5);

    // A body font so large that 66 alphabets would overflow TeX's lengths takes the same share in
    // decimals.
    const long double goodWidth =
        lowercase > 200 * kScaledPerTexPoint
            ? times(2, "53846", lowercase) + times(0, "11538", uppercase)
            : divided((R(66) * R(lowercase) + R(3) * R(uppercase)).value(), 26);

    // Three stripes are the paper's width less the good line; a line wider than the paper leaves
    // stripes of 5 mm. (At exactly the paper's width TeX would divide by zero.)
    long double stripe = divided(paperWidth - goodWidth, 3);
    if (stripe <= 0)
        stripe = fiveMillimetres;
    long double div = stripesOf(paperWidth, stripe);

    // The running head: \headheight 1.25 leadings, \headsep 1.5.
    const long double head = times(1, "25", leading) + times(1, "5", leading);
    if (divided(paperHeight, div) - head < fiveMillimetres) {
        // The foot: \footskip, \footheight of 1.25 leadings and 2.25 more.
        const long double foot = times(1, "25", leading) + times(2, "25", leading);
        div = stripesOf(paperHeight, divided(scaledAsRead(15) + head + foot, 3));
    }
    return int(std::clamp<long double>(div, kSmallestDiv, kLargestDiv));
}

} // namespace Geometry
