#include "Typeface.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <new>
#include <stdexcept>

namespace Drawing {

namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using Buffer = std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)>;

// The body text's face: upright and of regular weight, as fontconfig matches it.
FaceFile regularFace(const QString &family)
{
    const QByteArray name = family.toUtf8();
    Pattern pattern(FcPatternCreate(), FcPatternDestroy);
    if (!pattern)
        throw std::bad_alloc();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.data()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result), FcPatternDestroy);
    FcChar8 *file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        throw std::runtime_error("no face of the family");
    FaceFile face{QByteArray(reinterpret_cast<const char *>(file)), 0};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &face.index);
    return face;
}

} // namespace

Typeface::Typeface(const QString &family)
    : m_file(regularFace(family)),
      m_blob(hb_blob_create_from_file_or_fail(m_file.path.constData()), hb_blob_destroy),
      m_face(nullptr, hb_face_destroy), m_font(nullptr, hb_font_destroy)
{
    if (!m_blob)
        throw std::runtime_error("the face cannot be read");
    m_face.reset(hb_face_create(m_blob.get(), static_cast<unsigned>(m_file.index)));
    m_unitsPerEm = hb_face_get_upem(m_face.get());
    if (hb_face_get_glyph_count(m_face.get()) == 0 || m_unitsPerEm == 0)
        throw std::runtime_error("the face holds no glyphs");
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

} // namespace Drawing
