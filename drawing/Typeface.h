#pragma once

// A family's body face as typesetting programs set it: fontconfig picks the upright regular
// face (of the design size nearest the font size, where the family is cut for several sizes),
// HarfBuzz shapes text with the font's own advances and kerning, unhinted, at the face's
// design units. The alphabet's measure and the proof's setter both read their widths here.
// A character the face lacks is set from the face fontconfig chooses for it, as far as one is
// installed.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

#include "Format.h"

struct _FcFontSet;

namespace Drawing {

// The file of a face as fontconfig names it.
struct FaceFile
{
    QByteArray path;
    int index = 0;
};

// One glyph of shaped text, its lengths in ems.
struct ShapedGlyph
{
    unsigned index = 0;
    unsigned cluster = 0; // the byte in the text's UTF-8 where the glyph's characters start
    double advance = 0, xOffset = 0, yOffset = 0; // y running up
};

// How far a face reaches above and below its baseline, in ems, both positive: HarfBuzz's
// horizontal extents, the typographic values of OS/2 where the font asks for them, else hhea's,
// by which a browser hangs a line's baseline in its line box.
struct VerticalExtents
{
    long double ascent = 0, descent = 0;
};

// Glyphs in one face, from `glyph` up to the next run's, for the text from `byte`.
struct ShapedRun
{
    FaceFile face;
    qsizetype glyph = 0, byte = 0;
};

struct ShapedText
{
    QByteArray utf8;
    QList<ShapedGlyph> glyphs;
    QList<ShapedRun> runs;
    long double width = 0; // in ems
};

// Spaces, joiners, variation selectors and other characters that set no glyph of their own.
bool needsNoGlyph(char32_t character);

class Typeface
{
public:
    // Throws Geometry::Failure where no face of the family can be opened, std::bad_alloc when
    // memory runs out.
    Typeface(const QString &family, long double fontSize);
    ~Typeface();
    Typeface(const Typeface &) = delete;
    Typeface &operator=(const Typeface &) = delete;

    const FaceFile &file() const;
    ShapedText shape(QStringView text) const;
    // In the family's face or in a fallback.
    bool hasGlyph(char32_t character) const;
    // The family's face's.
    VerticalExtents verticalExtents() const;

private:
    class Face;
    // The face that sets the character: the family's where it has a glyph, else its fallback's,
    // null where no installed face has one.
    const Face *faceFor(char32_t character) const;

    // The family's first; fallbacks as characters need them, once for each file.
    mutable std::vector<std::unique_ptr<Face>> m_faces;
    mutable QHash<char32_t, const Face *> m_fallbacks;
    mutable std::unique_ptr<_FcFontSet, void (*)(_FcFontSet *)> m_sorted; // made when first needed
    QString m_family;
};

// The family's upright faces of regular weight and width, each named as fontconfig names it,
// family and style ("Latin Modern Roman 10 Regular"), with the size in TeX points it is drawn
// for, 0 for a face drawn for every size; none where the family is not installed. Throws
// std::bad_alloc when memory runs out.
Formats::Faces regularFaces(const QString &family);

} // namespace Drawing
