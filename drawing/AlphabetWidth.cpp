#include "AlphabetWidth.h"

#include <QByteArray>

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <memory>
#include <new>
#include <stdexcept>

namespace Drawing {

namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using Blob = std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)>;
using Face = std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)>;
using Font = std::unique_ptr<hb_font_t, decltype(&hb_font_destroy)>;
using Buffer = std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)>;

struct FaceFile
{
    QByteArray path;
    int index = 0;
};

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

long double alphabetWidth(const QString &family, long double fontSize)
{
    const FaceFile file = regularFace(family);
    Blob blob(hb_blob_create_from_file_or_fail(file.path.constData()), hb_blob_destroy);
    if (!blob)
        throw std::runtime_error("the face cannot be read");
    Face face(hb_face_create(blob.get(), static_cast<unsigned>(file.index)), hb_face_destroy);
    const unsigned unitsPerEm = hb_face_get_upem(face.get());
    if (hb_face_get_glyph_count(face.get()) == 0 || unitsPerEm == 0)
        throw std::runtime_error("the face holds no glyphs");
    // At the face's own units, so the advances are the design's, unrounded by any size.
    Font font(hb_font_create(face.get()), hb_font_destroy);
    Buffer buffer(hb_buffer_create(), hb_buffer_destroy);
    if (!hb_buffer_allocation_successful(buffer.get()))
        throw std::bad_alloc();
    hb_buffer_add_utf8(buffer.get(), kLowercaseAlphabet, -1, 0, -1);
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(font.get(), buffer.get(), nullptr, 0);
    unsigned count = 0;
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    long long advance = 0;
    for (unsigned i = 0; i < count; ++i)
        advance += positions[i].x_advance;
    return static_cast<long double>(advance) / unitsPerEm * fontSize;
}

} // namespace Drawing
