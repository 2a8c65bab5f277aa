#include "AlphabetWidth.h"

#include "Typeface.h"

namespace Drawing {

long double alphabetWidth(const QString &family, long double fontSize)
{
    return Typeface(family, fontSize).shape(QString::fromLatin1(kLowercaseAlphabet)).width *
           fontSize;
}

} // namespace Drawing
