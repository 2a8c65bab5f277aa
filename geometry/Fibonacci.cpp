/*
 * Extends a width and a height into a Fibonacci-like line, one sum upwards and repeated
 * differences downwards; the shorter overload supplies the locale's separator.
 */
#include "Fibonacci.h"

#include "CheckedReal.h"
#include "MillimetreText.h"

namespace Geometry {

QString BuildFibonacciLine(const QString &widthText, const QString &heightText,
                           QChar decimalSeparator)
{
    CheckedReal a = parseMillimetre(widthText, decimalSeparator);
    CheckedReal b = parseMillimetre(heightText, decimalSeparator);
    const QString separator = QStringLiteral("  ");

    QString line = QStringLiteral("Fibonaccireihe: ... ");
    line += millimetreText((b + a).value(), decimalSeparator);
    line += separator + heightText + separator + widthText;
    // Width 5 and height 8 give 13, 8, 5, 3, 2, 1, 1, ending once both terms are equal; a width
    // not below the height adds no difference.
    while (a < b) {
        const CheckedReal d = b - a;
        line += separator + millimetreText(d.value(), decimalSeparator);
        b = a;
        a = d;
    }
    return line;
}

QString BuildFibonacciLine(const QString &widthText, const QString &heightText)
{
    return BuildFibonacciLine(widthText, heightText, localeDecimalSeparator());
}

} // namespace Geometry
