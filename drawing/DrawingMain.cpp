/*
 * Exports the drawing code under C names that can be looked up in the loaded module, and turns
 * exceptions into results at that boundary. The writers and the renderer go through writtenOrWhy,
 * which returns an empty result and gives a reason where one is known. The measuring and listing
 * calls go through measured, which reduces the outcome to a bool and leaves the values in
 * reference parameters. The family check catches for itself because it has three answers to give.
 * Each call builds what it needs afresh, so no state is kept here between calls.
 */
#include <new>
#include <type_traits>

#include "AlphabetWidth.h"
#include "DrawingModule.h"
#include "Failure.h"
#include "FontCatalogue.h"
#include "PdfFormat.h"
#include "ProofFormat.h"
#include "TextSetter.h"
#include "Typeface.h"

// Nothing leaves the module: no bytes say that the drawing failed, and the failure's own
// message, where it has one, why.
template <typename Write> auto writtenOrWhy(Write write, QString &why) -> decltype(write())
{
    try {
        return write();
    } catch (const Geometry::Failure &failure) {
        why = failure.message();
        // The deduced return type makes {} fit either kind of call: an empty QByteArray for a
        // writer, a default Geometry::RenderedDrawing for the renderer.
        return {};
    } catch (const std::bad_alloc &) {
        why = Geometry::outOfMemoryMessage();
        return {};
    } catch (...) {
        // Here why stays as the caller passed it, so an empty result can come without a reason.
        return {};
    }
}

// Whether a measure could be taken; what failed has no one to tell but the caller's refusal.
template <typename Measure> bool measured(Measure measure)
{
    try {
        // Whatever a measure assigned before throwing would keep its new value, so the measures
        // below compute first and assign last: on false their output parameters are unchanged.
        measure();
        return true;
    } catch (...) {
        return false;
    }
}

extern "C" Q_DECL_EXPORT QByteArray paginorWritePdf(const Geometry::PageCalculation &c,
                                                    const Formats::FormatOptions &options,
                                                    QString &why)
{
    return writtenOrWhy([&] { return Drawing::writePdf(c, options); }, why);
}

extern "C" Q_DECL_EXPORT QByteArray paginorWriteProof(const Geometry::PageCalculation &c,
                                                      const Formats::FormatOptions &options,
                                                      QString &why)
{
    return writtenOrWhy([&] { return Drawing::writeProof(c, options); }, why);
}

extern "C" Q_DECL_EXPORT Geometry::RenderedDrawing
paginorRenderPage(const Geometry::PageCalculation &c, const Formats::FormatOptions &options,
                  bool proof, double pixelsPerMillimetre, QString &why)
{
    return writtenOrWhy(
        [&] {
            return proof ? Drawing::renderProof(c, options, pixelsPerMillimetre)
                         : Drawing::renderPdf(c, options, pixelsPerMillimetre);
        },
        why);
}

extern "C" Q_DECL_EXPORT FontFamilyCheck paginorCheckFontFamily(const QString &family,
                                                                QString &installed)
{
    try {
        // A catalogue that cannot be built throws before the assignment, so Failed leaves
        // installed untouched, while Missing empties it.
        installed = Drawing::FontCatalogue().family(family);
        return installed.isEmpty() ? FontFamilyCheck::Missing : FontFamilyCheck::Installed;
    } catch (...) {
        return FontFamilyCheck::Failed;
    }
}

extern "C" Q_DECL_EXPORT bool paginorFontFamilies(QStringList &families)
{
    return measured([&] { families = Drawing::FontCatalogue().families(); });
}

extern "C" Q_DECL_EXPORT bool paginorMeasureAlphabets(const QString &family, long double fontSize,
                                                      long double &lowercase,
                                                      long double &uppercase)
{
    return measured([&] {
        const Drawing::AlphabetWidths widths = Drawing::alphabetWidths(family, fontSize);
        lowercase = widths.lowercase;
        uppercase = widths.uppercase;
    });
}

extern "C" Q_DECL_EXPORT bool paginorCharactersPerLine(const QString &family, long double fontSize,
                                                       long double measure, long double &characters)
{
    return measured([&] {
        // Without a family, the proof's own.
        characters = Drawing::charactersPerLine(
            family.isEmpty() ? QString::fromUtf16(Drawing::kProofFamily) : family, fontSize,
            measure);
    });
}

extern "C" Q_DECL_EXPORT bool paginorMeasureFontExtents(const QString &family, long double fontSize,
                                                        long double &ascent, long double &descent)
{
    return measured([&] {
        const Drawing::VerticalExtents extents =
            Drawing::Typeface(family, fontSize).verticalExtents();
        // The extents are fractions of the font size: an ascent of 0.9 at 4 mm gives 3.6 mm.
        ascent = extents.ascent * fontSize;
        descent = extents.descent * fontSize;
    });
}

extern "C" Q_DECL_EXPORT bool paginorRegularFaces(const QString &family, Formats::Faces &faces)
{
    return measured([&] { faces = Drawing::regularFaces(family); });
}

// C names carry no parameter types, so a function that drifted from the type it is called through
// would still be found by its name and then called wrongly. Comparing the types here stops the
// build instead.
static_assert(std::is_same_v<decltype(paginorWritePdf), WriteWithGui>);
static_assert(std::is_same_v<decltype(paginorWriteProof), WriteWithGui>);
static_assert(std::is_same_v<decltype(paginorRenderPage), RenderPage>);
static_assert(std::is_same_v<decltype(paginorCheckFontFamily), CheckFontFamily>);
static_assert(std::is_same_v<decltype(paginorFontFamilies), ListFontFamilies>);
static_assert(std::is_same_v<decltype(paginorMeasureAlphabets), MeasureAlphabets>);
static_assert(std::is_same_v<decltype(paginorCharactersPerLine), MeasureCharactersPerLine>);
static_assert(std::is_same_v<decltype(paginorMeasureFontExtents), MeasureFontExtents>);
static_assert(std::is_same_v<decltype(paginorRegularFaces), ListRegularFaces>);
