#pragma once

// The one German word for each setting and result, as a book designer says it: the help, the
// messages, the window, the export dialog and the drawings' captions all use it.

#include <QString>

namespace Geometry::Terms {

inline constexpr char16_t kBinding[] = u"Bundzugabe";
inline constexpr char16_t kBleed[] = u"Beschnitt";
inline constexpr char16_t kFontSize[] = u"Schriftgrad";
inline constexpr char16_t kLeading[] = u"Zeilenabstand";
inline constexpr char16_t kHead[] = u"Kolumnentitel";
inline constexpr char16_t kFoot[] = u"Pagina";
inline constexpr char16_t kFont[] = u"Schrift";
inline constexpr char16_t kPages[] = u"Seiten";
inline constexpr char16_t kTypeArea[] = u"Satzspiegel";

// The family the drawings' labels are set in.
inline constexpr char16_t kLabelFontFamily[] = u"Liberation Sans";

inline QString term(const char16_t *word)
{
    return QString::fromUtf16(word);
}

// "Satzspiegel: ", the lead of a line that gives the type area's size.
inline QString typeAreaLead()
{
    return term(kTypeArea) + QStringLiteral(": ");
}

} // namespace Geometry::Terms
