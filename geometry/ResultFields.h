#pragma once

// The results as the main window shows them, read back into numbers, and the six-line
// result text. Nothing keeps a copy of a calculation: the margins come from their rounded
// two-decimal texts, and the type-area size is recomputed from those. The window's output
// commands and the command line's text both go through here.

#include <QString>

#include "TypeArea.h"

namespace Geometry {

struct ResultFields
{
    QString seitenbreite, seitenhoehe;  // as typed, not reformatted
    QString oben, innen, unten, aussen; // Edit1..Edit4, each "<number> mm"
    QString proportion, construction;   // as the two lists show them
};

// Parses Edit2, Edit1, Edit4, Edit3, then width and height; the first text that does not
// parse ends it with the parser's ConversionError.
Geometry::TypeArea ReadResultFields(const ResultFields &fields);

// "<width> mm (Breite) × <height> mm (Höhe)"
QString sizeSentence(const QString &width, const QString &height);

// "Satzspiegel: <width> mm (Breite) × <height> mm (Höhe)", the result text's second line.
QString typeAreaLine(const Geometry::TypeArea &typeArea);

QString BuildResultText(const ResultFields &fields, const Geometry::TypeArea &typeArea);

} // namespace Geometry
