/*
 * Paints a page's layers onto a cairo context. paintDrawing() selects the label font once, then
 * takes the layers in order, sets colour and line width for each and sends its shapes through
 * ShapeDrawer to the function for their type. Those functions rely on the colour, width and font
 * in the context's state and draw in its user units. setUnhinted() stands apart: a caller applies
 * it to the context before drawing text.
 */
#include "PagePainter.h"

#include <QByteArray>

#include "Terms.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Drawing {

namespace {

using namespace Geometry;

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// Takes 0xRRGGBB and scales each byte to cairo's 0 to 1: 0xc8 becomes 200 / 255, about 0.784.
void setColour(cairo_t *cairo, std::uint32_t rgb)
{
    cairo_set_source_rgb(cairo, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                         (rgb & 0xff) / 255.0);
}

void drawLine(cairo_t *cairo, const QLineF &line)
{
    cairo_move_to(cairo, line.x1(), line.y1());
    cairo_line_to(cairo, line.x2(), line.y2());
    cairo_stroke(cairo);
}

void drawRect(cairo_t *cairo, const QRectF &rect)
{
    cairo_rectangle(cairo, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_stroke(cairo);
}

// The drawing's angles turn counter-clockwise on the sheet, cairo's clockwise: y runs down.
void drawArc(cairo_t *cairo, const Arc &arc)
{
    const double from = -arc.startAngle * kRadiansPerDegree;
    const double to = -(arc.startAngle + arc.spanAngle) * kRadiansPerDegree;
    cairo_new_sub_path(cairo);
    // cairo_arc() raises an end angle below the start by full turns, so a positive span needs the
    // negative variant. Start 0 and span 90 run from 0 to -π/2, the point above the centre;
    // cairo_arc() would draw the other 270 degrees.
    if (arc.spanAngle > 0)
        cairo_arc_negative(cairo, arc.centre.x(), arc.centre.y(), arc.radius, from, to);
    else
        cairo_arc(cairo, arc.centre.x(), arc.centre.y(), arc.radius, from, to);
    cairo_stroke(cairo);
}

void drawDot(cairo_t *cairo, const Dot &dot)
{
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, dot.centre.x(), dot.centre.y(), dot.radius, 0, 2 * std::numbers::pi);
    cairo_fill(cairo);
}

// Pairs of glyphs closer or further apart as the font's kerning table has them, as Qt and the
// SVG renderers set the labels.
void kern(cairo_scaled_font_t *font, double size, cairo_glyph_t *glyphs, int count)
{
    const FT_Face face = cairo_ft_scaled_font_lock_face(font);
    if (face && FT_HAS_KERNING(face)) {
        // Unscaled kerning comes in font units: -50 at 1000 units per em and size 3 is a shift of
        // -0.15.
        const double perUnit = size / face->units_per_EM;
        double shift = 0;
        for (int i = 1; i < count; ++i) {
            FT_Vector pair;
            if (FT_Get_Kerning(face, FT_UInt(glyphs[i - 1].index), FT_UInt(glyphs[i].index),
                               FT_KERNING_UNSCALED, &pair) == 0)
                shift += pair.x * perUnit;
            // Glyph positions are absolute, so each glyph moves by the sum of the pairs up to its
            // own.
            glyphs[i].x += shift;
        }
    }
    cairo_ft_scaled_font_unlock_face(font);
}

// Real text, so that a reader finds the margins' values in the file.
void drawLabel(cairo_t *cairo, const Label &label)
{
    const QByteArray text = label.text.toUtf8();
    cairo_save(cairo);
    // Filled before the context is moved and turned, so the ground lies upright in the sheet's
    // coordinates. The inner save brings the layer's colour back for the text.
    if (!label.ground.isEmpty()) {
        cairo_save(cairo);
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_rectangle(cairo, label.ground.x(), label.ground.y(), label.ground.width(),
                        label.ground.height());
        cairo_fill(cairo);
        cairo_restore(cairo);
    }
    cairo_translate(cairo, label.anchor.x(), label.anchor.y());
    cairo_rotate(cairo, -label.rotation * kRadiansPerDegree);
    cairo_set_font_size(cairo, label.size);
    // Fetched after rotation and size are set, since a scaled font is bound to both. The context
    // owns it, so it is not destroyed here.
    cairo_scaled_font_t *font = cairo_get_scaled_font(cairo);
    cairo_glyph_t *glyphs = nullptr;
    cairo_text_cluster_t *clusters = nullptr;
    int glyphCount = 0, clusterCount = 0;
    cairo_text_cluster_flags_t flags{};
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text.constData(), int(text.size()), &glyphs,
                                         &glyphCount, &clusters, &clusterCount,
                                         &flags) == CAIRO_STATUS_SUCCESS) {
        // Kerning comes before measuring, because the advance runs from the first glyph's origin
        // to the end of the last. Moving each glyph left by half of it centres the text on the
        // anchor: an advance of 12 moves them by 6.
        kern(font, label.size, glyphs, glyphCount);
        cairo_text_extents_t extents;
        cairo_glyph_extents(cairo, glyphs, glyphCount, &extents);
        for (int i = 0; i < glyphCount; ++i)
            glyphs[i].x -= extents.x_advance / 2;
        cairo_show_text_glyphs(cairo, text.constData(), int(text.size()), glyphs, glyphCount,
                               clusters, clusterCount, flags);
    }
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
    cairo_restore(cairo);
}

// The labels' family as fontconfig finds it for Qt's drawing too. Matched here: cairo 1.16 never
// frees the copy it keeps of a pattern it is to match itself.
void selectFont(cairo_t *cairo)
{
    const QByteArray family = Geometry::Terms::term(Geometry::Terms::kLabelFontFamily).toUtf8();
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(family.constData()));
    if (!pattern)
        return;
    // Both substitutions must precede the match, which expects aliases and defaults filled in. The
    // early returns leave the context's font as it was.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultMatch;
    FcPattern *font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font)
        return;
    cairo_font_face_t *face = cairo_ft_font_face_create_for_pattern(font);
    FcPatternDestroy(font);
    cairo_set_font_face(cairo, face);
    cairo_font_face_destroy(face);
}

// Visitor for std::visit: a kind of shape that fits no overload stops the build.
struct ShapeDrawer
{
    cairo_t *cairo;

    void operator()(const QLineF &line) const { drawLine(cairo, line); }
    void operator()(const QRectF &rect) const { drawRect(cairo, rect); }
    void operator()(const Arc &arc) const { drawArc(cairo, arc); }
    void operator()(const Dot &dot) const { drawDot(cairo, dot); }
    void operator()(const Label &label) const { drawLabel(cairo, label); }
};

} // namespace

void setUnhinted(cairo_t *cairo)
{
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cairo, options);
    cairo_font_options_destroy(options);
}

void paintDrawing(cairo_t *cairo, const PageDrawing &drawing)
{
    cairo_save(cairo);
    selectFont(cairo);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_MITER);
    // In pixels a hairline stays a pixel wide, as a PDF viewer shows it; a PDF keeps its widths.
    double thinnest = 0;
    if (cairo_surface_get_type(cairo_get_target(cairo)) == CAIRO_SURFACE_TYPE_IMAGE) {
        double x = 1, y = 0;
        // One device pixel in user units: at 4 pixels per millimetre it is 0.25, so a 0.1 mm
        // stroke is widened to 0.25. On other surfaces the minimum stays 0 and the stroke keeps
        // its width.
        cairo_device_to_user_distance(cairo, &x, &y);
        thinnest = std::hypot(x, y);
    }
    for (const Layer &layer : drawing.layers) {
        setColour(cairo, layer.colour);
        cairo_set_line_width(cairo, std::max(layer.strokeWidth, thinnest));
        for (const Shape &shape : layer.shapes)
            std::visit(ShapeDrawer{cairo}, shape);
    }
    cairo_restore(cairo);
}

} // namespace Drawing
