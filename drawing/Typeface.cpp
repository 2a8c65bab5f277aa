#include "Typeface.h"

#include <QFile>

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include "Failure.h"
#include "Units.h"

#include <cmath>
#include <new>
#include <optional>

namespace Drawing {

namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using ObjectSet = std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)>;
using FontSet = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;
using Buffer = std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)>;

[[noreturn]] void noFaceOf(const QString &family)
{
    throw Geometry::Failure(
        QStringLiteral("Die Schriftfamilie %1 hat keinen Schnitt, der sich lesen lässt")
            .arg(Geometry::quotedValue(family)));
}

[[noreturn]] void faceUnusable(const QByteArray &path, const char16_t *why)
{
    throw Geometry::Failure(
        QStringLiteral("Die Schriftdatei %1 %2")
            .arg(Geometry::quotedValue(QFile::decodeName(path)), QString::fromUtf16(why)));
}

// Nullopt where fontconfig names no file for the face.
std::optional<FaceFile> faceFile(FcPattern *face)
{
    FcChar8 *file = nullptr;
    if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    FaceFile f{QByteArray(reinterpret_cast<const char *>(file)), 0};
    FcPatternGetInteger(face, FC_INDEX, 0, &f.index);
    return f;
}

// A family cut for several sizes, as Latin Modern Roman is, names each face's design size in
// TeX points at the head of its style: "12 Regular".
std::optional<double> designSize(FcPattern *face)
{
    FcChar8 *style = nullptr;
    if (FcPatternGetString(face, FC_STYLE, 0, &style) != FcResultMatch)
        return std::nullopt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(style));
    bool isNumber = false;
    const double size = text.section(u' ', 0, 0).toDouble(&isNumber);
    return isNumber && size > 0 ? std::optional(size) : std::nullopt;
}

// Of a family cut for several sizes, the regular face whose design size lies nearest the font
// size, a tie going to the larger: LaTeX's font definitions for Latin Modern switch at the same
// midpoints (10 pt up to 11 pt, 12 pt from there), all but the one from 12 to 17 pt, which
// they put at 15 pt. Nullopt for a family with one design for every size.
std::optional<FaceFile> faceForSize(FcPattern *regular, long double fontSize)
{
    ObjectSet properties(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_STYLE, nullptr),
                         FcObjectSetDestroy);
    if (!properties)
        throw std::bad_alloc();
    FontSet faces(FcFontList(nullptr, regular, properties.get()), FcFontSetDestroy);
    if (!faces)
        throw std::bad_alloc();
    const long double texPoints = Geometry::texPointsFromMillimetres(fontSize);
    FcPattern *best = nullptr;
    long double bestDistance = 0, bestSize = 0;
    for (int i = 0; i < faces->nfont; ++i) {
        const std::optional<double> size = designSize(faces->fonts[i]);
        if (!size)
            continue;
        const long double distance = std::fabs(*size - texPoints);
        // A size halfway reaches here through millimetres, a few digits off in the last place.
        const bool tie = std::fabs(distance - bestDistance) < 1e-9L;
        if (!best || (!tie && distance < bestDistance) || (tie && *size > bestSize)) {
            best = faces->fonts[i];
            bestDistance = distance;
            bestSize = *size;
        }
    }
    return best ? faceFile(best) : std::nullopt;
}

// The body text's face: upright and of regular weight, of the design for the font size where
// the family has several, otherwise as fontconfig matches it.
FaceFile regularFace(const QString &family, long double fontSize)
{
    const QByteArray name = family.toUtf8();
    Pattern pattern(FcPatternCreate(), FcPatternDestroy);
    if (!pattern)
        throw std::bad_alloc();
    // Adding fails only where memory runs out.
    if (!FcPatternAddString(pattern.get(), FC_FAMILY,
                            reinterpret_cast<const FcChar8 *>(name.data())) ||
        !FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) ||
        !FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN) ||
        !FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL))
        throw std::bad_alloc();
    if (const std::optional<FaceFile> sized = faceForSize(pattern.get(), fontSize))
        return *sized;
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result), FcPatternDestroy);
    const std::optional<FaceFile> matched = match ? faceFile(match.get()) : std::nullopt;
    if (!matched)
        noFaceOf(family);
    return *matched;
}

} // namespace

Typeface::Typeface(const QString &family, long double fontSize)
    : m_file(regularFace(family, fontSize)),
      m_blob(hb_blob_create_from_file_or_fail(m_file.path.constData()), hb_blob_destroy),
      m_face(nullptr, hb_face_destroy), m_font(nullptr, hb_font_destroy)
{
    if (!m_blob)
        faceUnusable(m_file.path, u"lässt sich nicht lesen");
    m_face.reset(hb_face_create(m_blob.get(), static_cast<unsigned>(m_file.index)));
    m_unitsPerEm = hb_face_get_upem(m_face.get());
    if (hb_face_get_glyph_count(m_face.get()) == 0 || m_unitsPerEm == 0)
        faceUnusable(m_file.path, u"enthält keine Zeichen");
    // At the face's own units, so the advances are the design's, unrounded by any size.
    m_font.reset(hb_font_create(m_face.get()));
}

Typeface::~Typeface() = default;

ShapedText Typeface::shape(QStringView text) const
{
    ShapedText shaped{text.toUtf8(), {}, 0};
    Buffer buffer(hb_buffer_create(), hb_buffer_destroy);
    if (!hb_buffer_allocation_successful(buffer.get()))
        throw std::bad_alloc();
    hb_buffer_add_utf8(buffer.get(), shaped.utf8.constData(), int(shaped.utf8.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(m_font.get(), buffer.get(), nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    const double perUnit = 1.0 / m_unitsPerEm;
    long long advance = 0;
    shaped.glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        advance += positions[i].x_advance;
        shaped.glyphs.append({infos[i].codepoint, infos[i].cluster,
                              positions[i].x_advance * perUnit, positions[i].x_offset * perUnit,
                              positions[i].y_offset * perUnit});
    }
    shaped.width = static_cast<long double>(advance) / m_unitsPerEm;
    return shaped;
}

bool Typeface::hasGlyph(char32_t character) const
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(m_font.get(), character, &glyph);
}

} // namespace Drawing
