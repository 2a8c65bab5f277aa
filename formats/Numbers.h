#pragma once

// Numbers as machine formats write them: the window's two-decimal rounding, always with a
// decimal point.

#include <QString>

namespace Formats {

QString number(long double millimetres);
QString millimetres(long double value); // "12.34mm"

} // namespace Formats
