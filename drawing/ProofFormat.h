#pragma once

// The proof: the double-page spread at true size in a slug with crop marks, the page's drawing
// faint under it, both type areas set with text on the line grid. The reference text, or the
// user's, is set by the TextSetter; the lines fill the left page, then the right, and stop when
// both are full; a line whose word is cut by force has a bar in the outer margin beside it, as
// TeX marks an overfull line. A caption under the spread names the page, its construction, the
// grid, the font and the characters per line. Written as the pdf format writes its file: same
// boxes, no time.

#include <QByteArray>

#include "Format.h"

namespace Drawing {

// The proof's body font and grid where the run names none: 10 pt on 12 pt.
inline constexpr char16_t kProofFamily[] = u"Liberation Serif";
inline constexpr int kProofFontSizePoints = 10;
inline constexpr int kProofLeadingPoints = 12;

// Empty when cairo or qpdf cannot write the file; throws Geometry::Failure where the font or
// the hyphenation patterns cannot be read, Geometry::UndrawablePage for a proof larger than a
// drawing holds, Geometry::Failure for the user's text where it runs from right to left or has
// characters the font lacks, std::bad_alloc when memory runs out.
QByteArray writeProof(const Geometry::PageCalculation &calculation,
                      const Formats::FormatOptions &options);

// The same spread drawn by the same code in pixels, `pixelsPerMillimetre` across the sheet;
// empty pixels where cairo cannot draw them, throwing as writeProof().
Geometry::RenderedDrawing renderProof(const Geometry::PageCalculation &calculation,
                                      const Formats::FormatOptions &options,
                                      double pixelsPerMillimetre);

} // namespace Drawing
