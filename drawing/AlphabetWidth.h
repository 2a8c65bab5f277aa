#pragma once

// The width a font's lowercase alphabet takes when set, as the measure of its body text that
// chooses a DIV: fontconfig picks the family's upright regular face (of the design size
// nearest the font size, where the family is cut for several sizes), HarfBuzz shapes the
// alphabet with the font's own advances and kerning, unhinted, as typesetting programs set it.

#include <QString>

namespace Drawing {

// The alphabet the width is measured on.
inline constexpr char kLowercaseAlphabet[] = "abcdefghijklmnopqrstuvwxyz";

// The alphabet's width in millimetres at the font size in millimetres. Throws
// std::runtime_error where no face of the family can be opened, std::bad_alloc when memory runs
// out.
long double alphabetWidth(const QString &family, long double fontSize);

} // namespace Drawing
