/*
 * Two entry points with C names lead into the drawing code: one returns a calculation as PDF
 * bytes, the other looks up a font family. Both stop every exception, so callers learn of trouble
 * only from the returned value.
 */
#include <type_traits>

#include "DrawingModule.h"
#include "FontCatalogue.h"
#include "PdfFormat.h"

extern "C" Q_DECL_EXPORT QByteArray paginorWritePdf(const Geometry::PageCalculation &c,
                                                    const Formats::FormatOptions &options)
{
    try {
        return Drawing::writePdf(c, options);
    } catch (...) {
        // Nothing leaves the module: no bytes say that the drawing failed.
        return {};
    }
}

extern "C" Q_DECL_EXPORT FontFamilyCheck paginorCheckFontFamily(const QString &family,
                                                                QString &installed)
{
    try {
        // If the lookup throws, the caller's string keeps its old value.
        installed = Drawing::FontCatalogue().family(family);
        return installed.isEmpty() ? FontFamilyCheck::Missing : FontFamilyCheck::Installed;
    } catch (...) {
        return FontFamilyCheck::Failed;
    }
}

static_assert(std::is_same_v<decltype(paginorWritePdf), WriteWithGui>);
static_assert(std::is_same_v<decltype(paginorCheckFontFamily), CheckFontFamily>);
