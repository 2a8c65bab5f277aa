/*
 * Copies the family names of the installed fonts into a list once, at construction, and answers
 * both queries from that copy. The list keeps fontconfig's order and any duplicates; a lookup
 * searches it as it is, while the full listing tidies a copy. Fonts installed later are seen only
 * by a new catalogue.
 */
#include "FontCatalogue.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <new>

namespace Drawing {

namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using ObjectSet = std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)>;
using FontSet = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

} // namespace

FontCatalogue::FontCatalogue()
{
    // FcFontMatch would always answer with some font; the list holds only what is installed.
    Pattern all(FcPatternCreate(), FcPatternDestroy);
    ObjectSet family(FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    if (!all || !family)
        throw std::bad_alloc();
    FontSet fonts(FcFontList(nullptr, all.get(), family.get()), FcFontSetDestroy);
    if (!fonts)
        throw std::bad_alloc();
    for (int i = 0; i < fonts->nfont; ++i) {
        // A font may carry its family's name in several languages.
        FcChar8 *name = nullptr;
        // An index past the last name ends the loop. The name belongs to the pattern, so it is
        // copied before the set is freed.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch;
             ++n)
            m_families.append(QString::fromUtf8(reinterpret_cast<const char *>(name)));
    }
}

QString FontCatalogue::family(const QString &name) const
{
    for (const QString &family : m_families)
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return family;
    return {};
}

QStringList FontCatalogue::families() const
{
    QStringList families = m_families;
    // This compares case-sensitively, so spellings that differ only in case both stay.
    families.removeDuplicates();
    std::sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return families;
}

} // namespace Drawing
