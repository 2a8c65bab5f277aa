#pragma once

// Numbers as machine formats write them: the window's two-decimal rounding, always with a
// decimal point.

#include <QString>

namespace Formats {

QString number(long double millimetres);
QString millimetres(long double value); // "12.34mm"
// The value as number() writes it, read back: what a format sets when it converts a length.
long double written(long double millimetres);

// Fixed point with at most `decimals` decimals: trailing zeros and a bare point left off.
QString withoutTrailingZeros(double value, int decimals);

// A grid length in DTP points (1/72 in, as CSS and Typst have them), to a millionth: "12pt",
// "13.549191pt". Lines add up with no drift a page could show.
QString points(long double millimetres);
// A length in TeX points as TeX writes one ("12.045pt"), rounded down to TeX's scaled point,
// so that TeX reads back no more than the length.
QString texPoints(long double millimetres);
// The same length in TeX's scaled points (65536 to the point), rounded down, and a count of
// them written as TeX writes it: sums of lengths TeX adds stay exact to the scaled point.
qint64 texScaledPoints(long double millimetres);
QString texPointsFromScaled(qint64 scaledPoints);

} // namespace Formats
