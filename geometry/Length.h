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

// The unit names in the order the help lists them.
QStringList lengthUnitNames();

// Throws LengthError. The sign is kept: whether a length may be zero or negative is
// for its user to say.
long double parseLength(QStringView text);

} // namespace Geometry
