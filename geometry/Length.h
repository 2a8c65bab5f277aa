#pragma once

// Lengths typed with a unit, read into millimetres. The number follows the millimetre
// fields' grammar (see MillimetreText.h) with a decimal point or a decimal comma alike,
// then, after optional blanks, one unit: mm, cm, in, pt (the DTP point, 1/72 in, as CSS
// and Typst have it) or texpt (TeX's point, 1/72.27 in); upper or lower case.

#include <QString>
#include <QStringList>
#include <QStringView>

#include "Failure.h"

namespace Geometry {

// A text that is no length; the message quotes it as typed.
class LengthError : public Failure
{
public:
    using Failure::Failure;
};

// A number as a command line gives it, with a decimal point or a decimal comma alike and a
// digit before any exponent: a lone separator, which a field reads as the zero it passes
// through while typed, is no number here. Throws ConversionError.
long double parseNumber(QStringView text);

// The unit names in the order the help lists them.
QStringList lengthUnitNames();

// Throws LengthError. The sign is kept: whether a length may be zero or negative is
// for its user to say.
long double parseLength(QStringView text);

// Whether the text is a number followed by letters: a length with a unit, known or not,
// rather than a bare number or no number at all.
bool hasUnit(QStringView text);

// The length as millimetre text with this separator, for a field that reads it back: exact
// where the decimal ends ("5in" gives "127", "722,7texpt" gives "254"), otherwise to 21
// significant digits, more than the extended value it reads back as holds ("13pt" gives
// "4,58611111111111111111"). Throws LengthError.
QString lengthAsMillimetreText(QStringView text, QChar decimalSeparator);

} // namespace Geometry
