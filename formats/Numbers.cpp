#include "Numbers.h"

#include "MillimetreText.h"

namespace Formats {

QString number(long double millimetres)
{
    return Geometry::millimetreText(millimetres, u'.');
}

QString millimetres(long double value)
{
    return number(value) + QStringLiteral("mm");
}

} // namespace Formats
