#include "Typeface.h"

#include <QFile>

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include "Failure.h"
#include "Format.h"
#include "Units.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <utility>
#include <vector>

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

// Of a family cut for several sizes, the regular face drawn for the size nearest the font size.
// Nullopt for a family with one design for every size.
std::optional<FaceFile> faceForSize(FcPattern *regular, long double fontSize)
{
    ObjectSet properties(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_STYLE, nullptr),
                         FcObjectSetDestroy);
    if (!properties)
        throw std::bad_alloc();
    FontSet faces(FcFontList(nullptr, regular, properties.get()), FcFontSetDestroy);
    if (!faces)
        throw std::bad_alloc();
    Formats::Faces sized;
    std::vector<FcPattern *> patterns;
    for (int i = 0; i < faces->nfont; ++i)
        if (const std::optional<double> size = designSize(faces->fonts[i])) {
            sized.emplace_back(*size, QString());
            patterns.push_back(faces->fonts[i]);
        }
    const Formats::Faces::value_type *best = Formats::faceForSize(sized, fontSize);
    return best ? faceFile(patterns[std::size_t(best - sized.data())]) : std::nullopt;
}

// The pattern of a family's upright face of regular weight and width.
Pattern regularPattern(const QString &family)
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
    return pattern;
}

// The first of the names a font gives for a property, as applications show it.
QString firstName(FcPattern *font, const char *property)
{
    FcChar8 *name = nullptr;
    return FcPatternGetString(font, property, 0, &name) == FcResultMatch
               ? QString::fromUtf8(reinterpret_cast<const char *>(name))
               : QString();
}

// The body text's face: upright and of regular weight, of the design for the font size where
// the family has several, otherwise as fontconfig matches it.
FaceFile regularFace(const QString &family, long double fontSize)
{
    const Pattern pattern = regularPattern(family);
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

// The installed faces in the order fontconfig prefers them for the family's regular face.
FontSet facesInOrder(const QString &family)
{
    const QByteArray name = family.toUtf8();
    Pattern pattern(FcPatternCreate(), FcPatternDestroy);
    if (!pattern ||
        !FcPatternAddString(pattern.get(), FC_FAMILY,
                            reinterpret_cast<const FcChar8 *>(name.data())) ||
        !FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) ||
        !FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN))
        throw std::bad_alloc();
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FontSet sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result), FcFontSetDestroy);
    if (!sorted)
        throw std::bad_alloc();
    return sorted;
}

// The face fontconfig chooses for a character the family lacks, as matching the family with
// the character among its wants would: the first in the order that has it. Nullopt where none
// has it.
std::optional<FaceFile> fallbackFace(const FcFontSet &sorted, char32_t character)
{
    for (int i = 0; i < sorted.nfont; ++i) {
        FcCharSet *has = nullptr;
        if (FcPatternGetCharSet(sorted.fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
            FcCharSetHasChar(has, character))
            return faceFile(sorted.fonts[i]);
    }
    return std::nullopt;
}

} // namespace

bool needsNoGlyph(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return QChar::isSpace(c) || category == QChar::Other_Format ||
           category == QChar::Other_Control || (c >= 0xfe00 && c <= 0xfe0f) ||
           (c >= 0xe0100 && c <= 0xe01ef);
}

class Typeface::Face
{
public:
    explicit Face(FaceFile f)
        : file(std::move(f)),
          blob(hb_blob_create_from_file_or_fail(file.path.constData()), hb_blob_destroy),
          face(nullptr, hb_face_destroy), font(nullptr, hb_font_destroy)
    {
        if (!blob)
            faceUnusable(file.path, u"lässt sich nicht lesen");
        face.reset(hb_face_create(blob.get(), static_cast<unsigned>(file.index)));
        unitsPerEm = hb_face_get_upem(face.get());
        if (hb_face_get_glyph_count(face.get()) == 0 || unitsPerEm == 0)
            faceUnusable(file.path, u"enthält keine Zeichen");
        // At the face's own units, so the advances are the design's, unrounded by any size.
        font.reset(hb_font_create(face.get()));
    }

    bool has(char32_t character) const
    {
        hb_codepoint_t glyph = 0;
        return hb_font_get_nominal_glyph(font.get(), character, &glyph);
    }

    FaceFile file;
    std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> blob;
    std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)> face;
    std::unique_ptr<hb_font_t, decltype(&hb_font_destroy)> font;
    unsigned unitsPerEm = 0;
};

Typeface::Typeface(const QString &family, long double fontSize)
    : m_sorted(nullptr, FcFontSetDestroy), m_family(family)
{
    m_faces.push_back(std::make_unique<Face>(regularFace(family, fontSize)));
}

Typeface::~Typeface() = default;

const FaceFile &Typeface::file() const
{
    return m_faces.front()->file;
}

const Typeface::Face *Typeface::faceFor(char32_t character) const
{
    const Face *own = m_faces.front().get();
    if (own->has(character))
        return own;
    if (const auto found = m_fallbacks.constFind(character); found != m_fallbacks.cend())
        return *found;
    const Face *fallback = nullptr;
    if (!m_sorted)
        m_sorted = facesInOrder(m_family);
    if (const std::optional<FaceFile> file = fallbackFace(*m_sorted, character)) {
        const auto same = std::find_if(m_faces.cbegin(), m_faces.cend(), [&](const auto &f) {
            return f->file.path == file->path && f->file.index == file->index;
        });
        if (same != m_faces.cend()) {
            fallback = same->get();
        } else {
            try {
                m_faces.push_back(std::make_unique<Face>(*file));
                fallback = m_faces.back().get();
            } catch (const Geometry::Failure &) {
                // A face that cannot be read sets nothing.
            }
        }
        if (fallback && !fallback->has(character))
            fallback = nullptr;
    }
    m_fallbacks.insert(character, fallback);
    return fallback;
}

// Each run of characters one face sets is shaped in it, within the whole text, so that the
// clusters count its bytes and the shaper sees the neighbours. Text is first shaped in the
// family's face alone, and split only where that sets a missing glyph.
ShapedText Typeface::shape(QStringView text) const
{
    ShapedText shaped{text.toUtf8(), {}, {}, 0};
    const Face *own = m_faces.front().get();
    Buffer buffer(hb_buffer_create(), hb_buffer_destroy);
    if (!hb_buffer_allocation_successful(buffer.get()))
        throw std::bad_alloc();
    const auto shapeRun = [&](const Face *face, qsizetype from, qsizetype to) {
        hb_buffer_clear_contents(buffer.get());
        hb_buffer_add_utf8(buffer.get(), shaped.utf8.constData(), int(shaped.utf8.size()),
                           unsigned(from), int(to - from));
        hb_buffer_guess_segment_properties(buffer.get());
        hb_shape(face->font.get(), buffer.get(), nullptr, 0);
        if (!hb_buffer_allocation_successful(buffer.get()))
            throw std::bad_alloc();
        unsigned count = 0;
        const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
        const double perUnit = 1.0 / face->unitsPerEm;
        long long advance = 0;
        shaped.runs.append({face->file, shaped.glyphs.size(), from});
        shaped.glyphs.reserve(shaped.glyphs.size() + count);
        for (unsigned i = 0; i < count; ++i) {
            advance += positions[i].x_advance;
            shaped.glyphs.append({infos[i].codepoint, infos[i].cluster,
                                  positions[i].x_advance * perUnit, positions[i].x_offset * perUnit,
                                  positions[i].y_offset * perUnit});
        }
        shaped.width += static_cast<long double>(advance) / face->unitsPerEm;
    };
    shapeRun(own, 0, shaped.utf8.size());
    if (std::none_of(shaped.glyphs.cbegin(), shaped.glyphs.cend(),
                     [](const ShapedGlyph &g) { return g.index == 0; }))
        return shaped;

    std::vector<std::pair<const Face *, qsizetype>> pieces;
    qsizetype byte = 0;
    for (qsizetype at = 0; at < text.size();) {
        char32_t c = text[at].unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[at], text[at + 1]);
            units = 2;
        } else if (QChar::isSurrogate(c)) {
            c = QChar::ReplacementCharacter;
        }
        // Marks and invisible characters stay in the face of the character they follow.
        const Face *face = nullptr;
        if (!pieces.empty() && (QChar::isMark(c) || needsNoGlyph(c)))
            face = pieces.back().first;
        else if (!(face = faceFor(c)))
            face = own;
        if (pieces.empty() || pieces.back().first != face)
            pieces.emplace_back(face, byte);
        byte += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        at += units;
    }
    shaped.glyphs.clear();
    shaped.runs.clear();
    shaped.width = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k)
        shapeRun(pieces[k].first, pieces[k].second,
                 k + 1 < pieces.size() ? pieces[k + 1].second : shaped.utf8.size());
    return shaped;
}

bool Typeface::hasGlyph(char32_t character) const
{
    return faceFor(character) != nullptr;
}

VerticalExtents Typeface::verticalExtents() const
{
    hb_font_extents_t extents{};
    const Face &own = *m_faces.front();
    hb_font_get_h_extents(own.font.get(), &extents);
    return {static_cast<long double>(extents.ascender) / own.unitsPerEm,
            static_cast<long double>(-extents.descender) / own.unitsPerEm};
}

Formats::Faces regularFaces(const QString &family)
{
    const Pattern pattern = regularPattern(family);
    ObjectSet properties(FcObjectSetBuild(FC_FAMILY, FC_STYLE, nullptr), FcObjectSetDestroy);
    if (!properties)
        throw std::bad_alloc();
    FontSet fonts(FcFontList(nullptr, pattern.get(), properties.get()), FcFontSetDestroy);
    if (!fonts)
        throw std::bad_alloc();
    Formats::Faces faces;
    for (int i = 0; i < fonts->nfont; ++i)
        faces.emplace_back(designSize(fonts->fonts[i]).value_or(0),
                           firstName(fonts->fonts[i], FC_FAMILY) + u' ' +
                               firstName(fonts->fonts[i], FC_STYLE));
    std::sort(faces.begin(), faces.end());
    return faces;
}

} // namespace Drawing
