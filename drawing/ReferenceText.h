#pragma once

// The German text the proof sets when the user gives none, and on which the characters per
// line are measured: a few pages of plain running prose, paragraphs separated by blank lines.

#include <QString>

namespace Drawing {

QString referenceText();

} // namespace Drawing
