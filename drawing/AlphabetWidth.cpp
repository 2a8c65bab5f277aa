/*
 * Shapes both alphabets with one face and scales the results.
 */
#include "AlphabetWidth.h"

#include "Typeface.h"

namespace Drawing {

AlphabetWidths alphabetWidths(const QString &family, long double fontSize)
{
    const Typeface face(family, fontSize);
    const auto width = [&](const char *alphabet) {
        // A shaped width of 12 at 4 mm gives 48 mm.
        return face.shape(QString::fromLatin1(alphabet)).width * fontSize;
    };
    return {width(kLowercaseAlphabet), width(kUppercaseAlphabet)};
}

} // namespace Drawing
