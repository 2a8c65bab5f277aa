#pragma once

// Millimetre values as the user reads and types them. Formatting: fixed point with two
// decimals and at most eight significant digits, the locale's decimal separator, no
// grouping; beyond eight integer digits the general form "1,2345679E9". Parsing: the
// strict grammar [blanks][sign]digits[sep digits][(E|e)[sign]digits][blanks], where a
// lone separator reads as 0. Both directions take the separator explicitly; the
// one-argument overloads read it from the default QLocale.

#include <QChar>
#include <QString>
#include <QStringView>

namespace Geometry {

QChar localeDecimalSeparator();

QString millimetreText(long double value, QChar decimalSeparator);
QString millimetreText(long double value);

// Followed by the unit, as the window and the drawing write a length: "12,34 mm".
inline constexpr QStringView kMillimetreUnit = u" mm";
QString millimetreTextWithUnit(long double value, QChar decimalSeparator);
QString millimetreTextWithUnit(long double value);

// Throws ConversionError carrying the text exactly as given.
long double parseMillimetre(QStringView text, QChar decimalSeparator);
long double parseMillimetre(QStringView text);

} // namespace Geometry
