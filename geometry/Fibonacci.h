#pragma once

#include <QString>

namespace Geometry {

// "Fibonaccireihe: ... " then the terms, two blanks apart: the sum of both sides, the
// height and width texts exactly as typed, then each difference of the two terms before
// it while the terms keep shrinking. Throws ConversionError for a side that does not
// parse (width first) and ArithmeticFailure if a term leaves the extended range.
QString BuildFibonacciLine(const QString &widthText, const QString &heightText,
                           QChar decimalSeparator);
QString BuildFibonacciLine(const QString &widthText, const QString &heightText);

} // namespace Geometry
