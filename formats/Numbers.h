#pragma once

// Numbers as machine formats write them: the window's two-decimal rounding, always with a
// decimal point.

#include <QString>

namespace Formats {

QString number(long double millimetres);
QString millimetres(long double value); // "12.34mm"

// A grid length in DTP points (1/72 in, as CSS and Typst have them), to a millionth: "12pt",
// "13.549191pt". Lines add up with no drift a page could show.
QString points(long double millimetres);
// A length in TeX points as TeX writes one ("12.045pt"), rounded down to TeX's scaled point,
// so that TeX reads back no more than the length.
QString texPoints(long double millimetres);

} // namespace Formats
