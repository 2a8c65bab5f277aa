#pragma once

// The widths a font's alphabets take when set, the measure of its body text that chooses a
// DIV: fontconfig picks the family's upright regular face (of the design size nearest the font
// size, where the family is cut for several sizes), HarfBuzz shapes each alphabet with the
// font's own advances and kerning, unhinted, as typesetting programs set it.

#include <QString>

namespace Drawing {

// The alphabets the widths are measured on.
inline constexpr char kLowercaseAlphabet[] = "abcdefghijklmnopqrstuvwxyz";
inline constexpr char kUppercaseAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct AlphabetWidths
{
    long double lowercase = 0;
    long double uppercase = 0;
};

// Both alphabets' widths in millimetres at the font size in millimetres. Throws
// Geometry::Failure where no face of the family can be opened, std::bad_alloc when memory runs
// out.
AlphabetWidths alphabetWidths(const QString &family, long double fontSize);

} // namespace Drawing
