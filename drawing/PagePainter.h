#pragma once

// A page's drawing on a cairo context whose user space is the sheet's millimetres: each layer
// in its colour, lines at its stroke width, labels as kerned text in Liberation Sans at their
// size. Resolution is the surface's business, but for hairlines in pixels, at least one wide.

#include <cairo.h>

#include "PageDrawing.h"

namespace Drawing {

void paintDrawing(cairo_t *cairo, const Geometry::PageDrawing &drawing);

// Glyphs neither hinted nor their advances rounded to whole device units: where the text
// stands does not depend on the resolution it is drawn at.
void setUnhinted(cairo_t *cairo);

} // namespace Drawing
