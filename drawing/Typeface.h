#pragma once

// A family's body face as typesetting programs set it: fontconfig picks the upright regular
// face (of the design size nearest the font size, where the family is cut for several sizes),
// HarfBuzz shapes text with the font's own advances and kerning, unhinted, at the face's
// design units. The alphabet's measure and the proof's setter both read their widths here.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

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

struct ShapedText
{
    QByteArray utf8;
    QList<ShapedGlyph> glyphs;
    long double width = 0; // in ems
};

class Typeface
{
public:
    // Throws Geometry::Failure where no face of the family can be opened, std::bad_alloc when
    // memory runs out.
    Typeface(const QString &family, long double fontSize);
    ~Typeface();
    Typeface(const Typeface &) = delete;
    Typeface &operator=(const Typeface &) = delete;

    const FaceFile &file() const { return m_file; }
    ShapedText shape(QStringView text) const;
    bool hasGlyph(char32_t character) const;

private:
    FaceFile m_file;
    std::unique_ptr<hb_blob_t, void (*)(hb_blob_t *)> m_blob;
    std::unique_ptr<hb_face_t, void (*)(hb_face_t *)> m_face;
    std::unique_ptr<hb_font_t, void (*)(hb_font_t *)> m_font;
    unsigned m_unitsPerEm = 0;
};

} // namespace Drawing
