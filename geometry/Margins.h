#pragma once

// The four margins by name, in the order every text lists them: top, inner, bottom, outer.
// Their captions, the words a sentence or a screen reader uses for them and the keys scripts
// read stand here once; the result text, the drawing, the formats and the window read them
// from this table, and reach a margin's value through it.

#include "ResultFields.h"
#include "TypeArea.h"

#include <span>

namespace Geometry {

enum class Margin { Top, Inner, Bottom, Outer };

struct MarginName
{
    Margin margin;
    const char16_t *label;          // "Oben": the result field's caption, the result text's word
    const char16_t *accessibleName; // "Oberer Rand"
    const char16_t *inSentence;     // "der obere Rand"
    const char16_t *key;            // "top", for scripts
    long double TypeArea::*value;
    QString ResultFields::*field; // the margin as the result field shows it

    // "Oben: 33,00 mm", as the result text and the drawing write a margin.
    QString labelled(const QString &valueText) const;
};

std::span<const MarginName, 4> marginNames();
const MarginName &marginName(Margin margin);

} // namespace Geometry
