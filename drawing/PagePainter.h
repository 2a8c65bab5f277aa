#pragma once

// A page's drawing on a QPainter whose coordinates are the sheet's millimetres: lines with
// the layer's pen, labels as text at their size on the device, whatever its resolution.

#include "PageDrawing.h"

class QPainter;

namespace Drawing {

void paintDrawing(QPainter &painter, const Geometry::PageDrawing &drawing);

} // namespace Drawing
