/*
 * Converts lengths between millimetres and other units by way of the inch, each operation checked,
 * so an overflow throws instead of returning infinity.
 */
#include "Units.h"

#include "CheckedReal.h"

namespace Geometry {

namespace {

using R = CheckedReal;

// value * numerator / denominator, in that order.
long double scaled(long double value, long double numerator, long double denominator)
{
    // The product is checked before the division, so a huge value can throw even where the
    // quotient would fit. 254 mm in points: 254 * 72 / 25.4 = 720.
    return ((R(value) * R(numerator)) / R(denominator)).value();
}

} // namespace

long double millimetresFromInches(long double inches)
{
    return (R(inches) * R(kMillimetresPerInch)).value();
}

long double pointsFromMillimetres(long double millimetres)
{
    return scaled(millimetres, kPointsPerInch, kMillimetresPerInch);
}

long double millimetresFromPoints(long double points)
{
    return scaled(points, kMillimetresPerInch, kPointsPerInch);
}

long double texPointsFromMillimetres(long double millimetres)
{
    return scaled(millimetres, kTexPointsPerInch, kMillimetresPerInch);
}

long double millimetresFromTexPoints(long double texPoints)
{
    return scaled(texPoints, kMillimetresPerInch, kTexPointsPerInch);
}

long double twipsFromMillimetres(long double millimetres)
{
    return scaled(millimetres, kTwipsPerInch, kMillimetresPerInch);
}

long double millimetresFromTwips(long double twips)
{
    // Half an inch: 720 * 25.4 / 1440 = 12.7 mm.
    return scaled(twips, kMillimetresPerInch, kTwipsPerInch);
}

} // namespace Geometry
