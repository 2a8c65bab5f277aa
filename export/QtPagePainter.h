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

// How many device pixels a unit of the painter's user space spans: the device pixel ratio
// where nothing is scaled yet. Asked of the painter, not of its device: a widget rendered into
// an image of another ratio paints with the widget as its device.
double devicePixelsPerUnit(const QPainter &painter);

} // namespace Drawing
