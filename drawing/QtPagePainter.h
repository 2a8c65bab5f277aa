#pragma once

// A page's drawing on any QPainter whose transform maps the sheet's millimetres to the
// device's logical pixels: each layer in its colour, lines at its stroke width but never
// thinner than a device pixel, labels in Liberation Sans at their size unless too small to
// read at this scale. Looks like the SVG and the PDF of the same drawing.

#include "PageDrawing.h"

class QPainter;

namespace Drawing {

// Labels smaller than this many logical pixels are left out, their white ground with them.
inline constexpr double kSmallestReadableLabel = 5;

void paintDrawing(QPainter &painter, const Geometry::PageDrawing &drawing);

} // namespace Drawing
