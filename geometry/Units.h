#pragma once

// Lengths are millimetres wherever the program computes; these convert them for the systems
// that count in other units: DTP points (1/72 in, as PDF, CSS, Typst, Scribus and Writer have
// them), TeX points (1/72.27 in), Writer's twips (1/1440 in) and a device's pixels. Each
// conversion multiplies first and divides last, and throws ArithmeticFailure for a result
// beyond the extended range.

namespace Geometry {

// The decimal constants as whole numbers too, for arithmetic that writes decimals exactly.
inline constexpr int kTenthMillimetresPerInch = 254;
inline constexpr long double kMillimetresPerInch = kTenthMillimetresPerInch / 10.0L;
inline constexpr int kPointsPerInch = 72;
inline constexpr int kHundredthTexPointsPerInch = 7227;
inline constexpr long double kTexPointsPerInch = kHundredthTexPointsPerInch / 100.0L;
inline constexpr int kTwipsPerInch = 1440;

long double millimetresFromInches(long double inches);

long double pointsFromMillimetres(long double millimetres);
// For a constant: unchecked, so a finite size only.
constexpr long double millimetresOfPoints(long double points)
{
    return points * kMillimetresPerInch / kPointsPerInch;
}
long double millimetresFromPoints(long double points);

long double texPointsFromMillimetres(long double millimetres);
long double millimetresFromTexPoints(long double texPoints);

long double twipsFromMillimetres(long double millimetres);
long double millimetresFromTwips(long double twips);

// A device's pixels per millimetre at its resolution in pixels per inch.
constexpr double pixelsPerMillimetre(double dotsPerInch)
{
    return dotsPerInch / double(kMillimetresPerInch);
}

// The size in points of what spans this many pixels at the resolution.
constexpr double pointsFromPixels(double pixels, double dotsPerInch)
{
    return pixels * kPointsPerInch / dotsPerInch;
}

} // namespace Geometry
