#pragma once

// The page's drawing as a one-page vector PDF whose media box is the sheet at its exact size,
// its trim box the page or spread and its bleed box the bleed around it: drawn by cairo, the
// boxes set by qpdf. The file carries no time, so two runs write the same bytes.

#include <QByteArray>

#include <cairo.h>

#include "Format.h"
#include "PageDrawing.h"

#include <functional>

namespace Drawing {

// Empty when cairo or qpdf cannot write the file; throws std::bad_alloc when memory runs out.
QByteArray writePdf(const Geometry::PageCalculation &calculation,
                    const Formats::FormatOptions &options);

// A drawing's sheet and boxes as such a PDF, its content painted by `paint` on a context whose
// user space is the sheet's millimetres; empty and throwing as writePdf().
QByteArray writeDrawingPdf(const Geometry::PageDrawing &drawing,
                           const std::function<void(cairo_t *)> &paint);

// The same painting on white paper in pixels, `pixelsPerMillimetre` across the sheet; empty
// pixels where cairo cannot draw them, std::bad_alloc when memory runs out.
Geometry::RenderedDrawing renderDrawing(const Geometry::PageDrawing &drawing,
                                        const std::function<void(cairo_t *)> &paint,
                                        double pixelsPerMillimetre);

// The page's drawing as writePdf() draws it, in pixels.
Geometry::RenderedDrawing renderPdf(const Geometry::PageCalculation &calculation,
                                    const Formats::FormatOptions &options,
                                    double pixelsPerMillimetre);

} // namespace Drawing
