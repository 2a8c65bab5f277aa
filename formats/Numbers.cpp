/*
 * Turns millimetre lengths into the text that writers put in their output. Plain lengths go
 * through number(), while grid lengths go through DTP points or whole scaled points to keep more
 * digits.
 */
#include "Numbers.h"

#include "MillimetreText.h"
#include "Units.h"

#include <cmath>

namespace Formats {

QString number(long double millimetres)
{
    return Geometry::millimetreText(millimetres, u'.');
}

long double written(long double millimetres)
{
    return Geometry::parseMillimetre(number(millimetres), u'.');
}

QString millimetres(long double value)
{
    return number(value) + QStringLiteral("mm");
}

// Needs at least one decimal, because the point is what stops the loop: 12.000000 shrinks to "12."
// and then to "12".
QString withoutTrailingZeros(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString points(long double millimetres)
{
    return withoutTrailingZeros(double(Geometry::pointsFromMillimetres(millimetres)), 6) +
           QStringLiteral("pt");
}

namespace {
constexpr qint64 unity = 65536; // scaled points in a point
}

// One millimetre is about 186467.98 scaled points and gives 186467.
qint64 texScaledPoints(long double millimetres)
{
    return qint64(std::floor(Geometry::texPointsFromMillimetres(millimetres) * unity));
}

QString texPoints(long double millimetres)
{
    return texPointsFromScaled(texScaledPoints(millimetres));
}

QString texPointsFromScaled(qint64 sp)
{
    QString text;
    if (sp < 0) {
        text += u'-';
        sp = -sp;
    }
    // TeX's own way of writing a dimension: the fewest decimals that read back the same.
    text += QString::number(sp / unity) + u'.';
    // For 98304 the whole part is 1 and s starts at 327685; the first digit is 5, the remainder 50
    // is below delta 100, and the result is "1.5pt".
    qint64 s = 10 * (sp % unity) + 5, delta = 10;
    do {
        // Reached only at the fifth decimal, which is also the last.
        if (delta > unity)
            s += 0x8000 - 50000; // round the last digit
        text += QChar(u'0' + char16_t(s / unity));
        s = 10 * (s % unity);
        delta *= 10;
    } while (s > delta);
    return text + QStringLiteral("pt");
}

} // namespace Formats
