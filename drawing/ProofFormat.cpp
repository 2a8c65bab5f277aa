#include "ProofFormat.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include "Failure.h"
#include "PagePainter.h"
#include "PdfFormat.h"
#include "TextSetter.h"
#include "Units.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Drawing {

namespace {

using FontFace = std::unique_ptr<cairo_font_face_t, decltype(&cairo_font_face_destroy)>;

// A spread: a left page and a right.
constexpr qint64 kPages = 2;

// The mark beside a line cut by force: TeX's overfull rule, 5 pt wide, an em high from the
// descenders, half an em out from the type area.
constexpr double kForcedMarkPoints = 5;
constexpr double kForcedMarkDepth = 0.25, kForcedMarkGap = 0.5; // ems

// Where the proof cannot set the user's text.
constexpr char16_t kRightToLeft[] =
    u"Die Satzprobe setzt nur Text von links nach rechts; der Text enthält %1.";
constexpr char16_t kArabicScript[] = u"arabische Schrift";
constexpr char16_t kHebrewScript[] = u"hebräische Schrift";
constexpr char16_t kOtherRightToLeft[] = u"Schrift, die von rechts nach links läuft";
constexpr char16_t kMissingGlyphs[] = u"Die Schrift %1 hat keine Zeichen für %2.";
// Named at most, of the characters no face has.
constexpr qsizetype kMissingNamed = 5;

// Refused: text that runs from right to left, and characters no installed face has a glyph
// for, which would be set as empty boxes.
void requireSettable(const QStringList &paragraphs, const QString &family, const Typeface &face)
{
    QList<char32_t> missing;
    for (const QString &paragraph : paragraphs)
        for (const char32_t c : paragraph.toUcs4()) {
            const QChar::Direction direction = QChar::direction(c);
            if (direction == QChar::DirR || direction == QChar::DirAL) {
                const QChar::Script script = QChar::script(c);
                throw Geometry::Failure(
                    QString::fromUtf16(kRightToLeft)
                        .arg(QString::fromUtf16(script == QChar::Script_Arabic ? kArabicScript
                                                : script == QChar::Script_Hebrew
                                                    ? kHebrewScript
                                                    : kOtherRightToLeft)));
            }
            if (!needsNoGlyph(c) && !missing.contains(c) && !face.hasGlyph(c))
                missing.append(c);
        }
    if (missing.isEmpty())
        return;
    QStringList named;
    for (qsizetype i = 0; i < std::min(missing.size(), kMissingNamed); ++i)
        named.append(u"„"_s + QString::fromUcs4(&missing[i], 1) + u"“"_s);
    if (missing.size() > kMissingNamed)
        named.append(u"…"_s);
    throw Geometry::Failure(QString::fromUtf16(kMissingGlyphs).arg(family, named.join(u", "_s)));
}

// The calculation as the proof sets it: without a grid of its own, on the default one, as many
// lines as the type area holds below its top.
Geometry::PageCalculation onGrid(Geometry::PageCalculation c)
{
    if (c.request.grid && c.lines)
        return c;
    const Geometry::LineGrid grid{Geometry::millimetresFromPoints(kProofLeadingPoints),
                                  Geometry::millimetresFromPoints(kProofFontSizePoints)};
    const long double below = c.shown.satzspiegelhoehe - grid.fontSize;
    // A hair's tolerance, so that a type area of exactly n lines holds them all.
    c.lines = below < 0 ? 0 : qint64(std::floor(below / grid.leading + 1e-9L)) + 1;
    c.request.grid = grid;
    return c;
}

// "10 pt", "10,5 pt": the font size as a typesetter names it, to the tenth of a point.
QString pointsText(long double millimetres, QChar separator)
{
    QString text = QString::number(double(Geometry::pointsFromMillimetres(millimetres)), 'f', 1);
    if (text.endsWith(u".0"_s))
        text.chop(2);
    return text.replace(u'.', separator) + u" pt"_s;
}

// The drawing under the text, in light grey but for the page's edge and the crop marks, and
// the caption naming the setting.
void fadeDrawing(Geometry::PageDrawing &drawing, const QString &caption)
{
    constexpr std::uint32_t kFaint = 0xc8c8c8;
    for (Geometry::Layer &layer : drawing.layers) {
        if (layer.id == u"caption"_s) {
            for (Geometry::Shape &shape : layer.shapes)
                if (auto *label = std::get_if<Geometry::Label>(&shape)) {
                    label->text = caption;
                    label->ground = QRectF();
                }
        } else if (layer.id != u"page"_s && layer.id != u"marks"_s) {
            layer.colour = kFaint;
        }
    }
    drawing.caption = caption;
}

// A face for cairo, from the same file HarfBuzz shaped with. A pattern that names the file is
// opened at once; cairo keeps no copy of it.
FontFace cairoFace(const FaceFile &file)
{
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        throw std::bad_alloc();
    if (!FcPatternAddString(pattern, FC_FILE,
                            reinterpret_cast<const FcChar8 *>(file.path.constData())) ||
        !FcPatternAddInteger(pattern, FC_INDEX, file.index)) {
        FcPatternDestroy(pattern);
        throw std::bad_alloc();
    }
    FontFace face(cairo_ft_font_face_create_for_pattern(pattern), cairo_font_face_destroy);
    FcPatternDestroy(pattern);
    return face;
}

// The faces for cairo, opened as a word first needs one.
class CairoFaces
{
public:
    cairo_font_face_t *operator[](const FaceFile &file)
    {
        for (const auto &[known, face] : m_faces)
            if (known.path == file.path && known.index == file.index)
                return face.get();
        m_faces.emplace_back(file, cairoFace(file));
        return m_faces.back().second.get();
    }

private:
    std::vector<std::pair<FaceFile, FontFace>> m_faces;
};

// The word's glyphs where HarfBuzz placed them, each run in its face, with the clusters that tie
// them to its text, so that a reader copies the words out of the file.
void showWord(cairo_t *cairo, CairoFaces &faces, const SetWord &word, double x, double y,
              double size)
{
    const ShapedText &shaped = word.shaped;
    double pen = x;
    for (qsizetype r = 0; r < shaped.runs.size(); ++r) {
        const ShapedRun &run = shaped.runs[r];
        const bool last = r + 1 == shaped.runs.size();
        const qsizetype glyphEnd = last ? shaped.glyphs.size() : shaped.runs[r + 1].glyph;
        const qsizetype byteEnd = last ? shaped.utf8.size() : shaped.runs[r + 1].byte;
        if (glyphEnd == run.glyph)
            continue;
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
        std::vector<unsigned> starts;
        for (qsizetype i = run.glyph; i < glyphEnd; ++i) {
            const ShapedGlyph &g = shaped.glyphs[i];
            glyphs.push_back({g.index, pen + g.xOffset * size, y - g.yOffset * size});
            pen += g.advance * size;
            if (starts.empty() || starts.back() != g.cluster) {
                starts.push_back(g.cluster);
                clusters.push_back({0, 0});
            }
            ++clusters.back().num_glyphs;
        }
        for (std::size_t i = 0; i < clusters.size(); ++i) {
            const unsigned end = i + 1 < starts.size() ? starts[i + 1] : unsigned(byteEnd);
            clusters[i].num_bytes = int(end - starts[i]);
        }
        cairo_font_face_t *face = faces[run.face];
        if (cairo_get_font_face(cairo) != face)
            cairo_set_font_face(cairo, face);
        cairo_show_text_glyphs(cairo, shaped.utf8.constData() + run.byte, int(byteEnd - run.byte),
                               glyphs.data(), int(glyphs.size()), clusters.data(),
                               int(clusters.size()), cairo_text_cluster_flags_t(0));
    }
}

// The lines of the proof, the characters per line of its caption and the family's face.
struct SetText
{
    QList<SetLine> lines;
    long double charactersPerLine = 0;
    FaceFile face;
};

// The reference text set whole, as the characters per line are measured on it, and begun
// again, its first paragraph indented too, where it runs out before the pages are full.
SetText referenceLines(const QString &family, long double fontSize, long double measure,
                       qint64 pageLines, qint64 pages)
{
    const TextSetter setter = referenceTextSetter(family, fontSize, measure);
    QList<SetParagraph> paragraphs;
    for (const QString &text : referenceParagraphs())
        paragraphs.append(
            {text, !paragraphs.isEmpty(), setter.setParagraph(text, !paragraphs.isEmpty())});
    SetText set{linesOf(paragraphs), 0, setter.face()};
    set.charactersPerLine = meanCharactersPerFullLine(set.lines);
    const QList<SetParagraph> whole = paragraphs;
    for (qsizetype lines = set.lines.size(); lines < pageLines * pages && lines > 0;) {
        for (SetParagraph again : whole) {
            if (!again.indented) {
                again.indented = true;
                again.lines = setter.setParagraph(again.text, true);
            }
            lines += again.lines.size();
            paragraphs.append(std::move(again));
        }
    }
    keepLinesTogether(setter, paragraphs, pageLines, pages);
    set.lines = linesOf(paragraphs);
    return set;
}

// The user's text as far as the pages take it, with the reference text's characters per line
// for the caption. Hyphenation is prepared for the text up to a
// budget of characters, the last paragraph cut after a word: enough for the pages unless the
// text sets far looser than a line of quarter-em characters, when it is all set again for twice
// the budget. A cut paragraph must not end within the pages, or its last line would be set as
// the paragraph's.
SetText ownLines(const QString &family, long double fontSize, long double measure,
                 const QString &text, qint64 pageLines, qint64 pages)
{
    const qint64 wanted = pageLines * pages;
    const QStringList paragraphs = paragraphsOf(text);
    const long double perLine = std::max(measure / (fontSize / 4), 1.0L);
    for (long double budget = wanted * perLine;; budget *= 2) {
        QStringList batch;
        bool cut = false;
        for (qsizetype characters = 0; characters < budget && batch.size() < paragraphs.size();) {
            const QString &paragraph = paragraphs[batch.size()];
            const qsizetype end = paragraph.indexOf(u' ', qsizetype(budget) - characters);
            cut = end > 0;
            batch.append(cut ? paragraph.first(end) : paragraph);
            characters += batch.back().size();
        }
        const TextSetter setter(family, fontSize, measure, batch);
        requireSettable(batch, family, setter.typeface());
        QList<SetParagraph> set;
        qsizetype lines = 0;
        bool cutEnds = false;
        for (qsizetype k = 0; k < batch.size() && lines < wanted; ++k) {
            set.append({batch[k], k > 0, setter.setParagraph(batch[k], k > 0, wanted - lines)});
            lines += set.back().lines.size();
            cutEnds = cut && k + 1 == batch.size() && !set.back().lines.isEmpty() &&
                      set.back().lines.back().lastOfParagraph;
        }
        if ((!cut && batch.size() == paragraphs.size()) || (lines >= wanted && !cutEnds)) {
            keepLinesTogether(setter, set, pageLines, pages);
            return {linesOf(set), charactersPerLine(family, fontSize, measure), setter.face()};
        }
    }
}

// The proof's sheet and its painting, handed to `draw` to make a file or pixels of them.
template <typename Draw>
auto drawProof(const Geometry::PageCalculation &calculation, const Formats::FormatOptions &options,
               Draw draw)
{
    const Geometry::PageCalculation c = onGrid(calculation);
    const Geometry::DrawingRequest request = Formats::proofDrawingRequest(options);
    Geometry::requireDrawable(c, request);
    const QString family = options.font.isEmpty() ? QString::fromUtf16(kProofFamily) : options.font;
    const Geometry::LineGrid grid = *c.request.grid;
    const Geometry::TypeArea &t = c.shown;
    const SetText set =
        options.text.isEmpty()
            ? referenceLines(family, grid.fontSize, t.satzspiegelbreite, *c.lines, kPages)
            : ownLines(family, grid.fontSize, t.satzspiegelbreite, options.text, *c.lines, kPages);
    const QList<SetLine> &lines = set.lines;

    Geometry::PageDrawing drawing = Geometry::describePage(c, request);
    fadeDrawing(drawing,
                drawing.caption + u" · "_s + family + u' ' +
                    pointsText(grid.fontSize, options.decimalSeparator) +
                    u" · ≈ %1 Zeichen je Zeile"_s.arg(qRound64(double(set.charactersPerLine))));

    const double width = double(t.seitenbreite);
    const double left[] = {drawing.trim.left() + width - double(t.innen + t.satzspiegelbreite),
                           drawing.trim.left() + width + double(t.innen)};
    const double firstBaseline = drawing.trim.top() + double(t.oben + grid.fontSize);
    const double size = double(grid.fontSize);
    CairoFaces faces;
    return draw(drawing, [&](cairo_t *cairo) {
        paintDrawing(cairo, drawing);
        cairo_set_source_rgb(cairo, 0, 0, 0);
        cairo_set_font_face(cairo, faces[set.face]);
        cairo_set_font_size(cairo, size);
        setUnhinted(cairo);
        const double mark = double(Geometry::millimetresFromPoints(kForcedMarkPoints));
        const double markLeft[] = {left[0] - kForcedMarkGap * size - mark,
                                   left[1] + double(t.satzspiegelbreite) + kForcedMarkGap * size};
        for (qsizetype i = 0; i < lines.size() && i < kPages * *c.lines; ++i) {
            const SetLine &line = lines[i];
            const double y = firstBaseline + double(i % *c.lines * grid.leading);
            if (line.forced) {
                cairo_rectangle(cairo, markLeft[i / *c.lines], y + (kForcedMarkDepth - 1) * size,
                                mark, size);
                cairo_fill(cairo);
            }
            double x = left[i / *c.lines] + double(line.indent - line.hangsAtStart);
            for (const SetWord &word : line.words) {
                showWord(cairo, faces, word, x, y, size);
                x += double(word.width + line.space);
            }
        }
    });
}

} // namespace

QByteArray writeProof(const Geometry::PageCalculation &calculation,
                      const Formats::FormatOptions &options)
{
    return drawProof(calculation, options, writeDrawingPdf);
}

Geometry::RenderedDrawing renderProof(const Geometry::PageCalculation &calculation,
                                      const Formats::FormatOptions &options,
                                      double pixelsPerMillimetre)
{
    return drawProof(calculation, options,
                     [pixelsPerMillimetre](const Geometry::PageDrawing &drawing,
                                           const std::function<void(cairo_t *)> &paint) {
                         return renderDrawing(drawing, paint, pixelsPerMillimetre);
                     });
}

} // namespace Drawing
