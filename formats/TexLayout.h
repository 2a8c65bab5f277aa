#pragma once

// What the LaTeX and KOMA-Script set-ups share. With a line grid the body text's size and
// leading become the class's \normalsize, \topskip the font size and \textheight the lines'
// height as TeX adds it up, to the scaled point, so the page breaks after the last line the
// type area holds. The running head's and page number's baselines become \headsep and
// \footskip: LaTeX puts the head's baseline \headsep above the text block and the foot's
// baseline \footskip below the block's last baseline.

#include <QList>
#include <QString>

#include "Format.h"
#include "PageCalculation.h"
#include "RunningLines.h"

#include <utility>

namespace Formats::Tex {

// Scaled points: with a grid the first line's \topskip and each further line's leading, and
// without one the type area's height.
qint64 textHeight(const Geometry::PageCalculation &calculation);

// The preamble lines that set the body text on the grid, displayed quotes and footnotes with
// it, and \raster@heading{space after}{material} and \raster@opening{sink} that a class's
// headings use to keep to it; empty without a grid.
QString gridLines(const Geometry::PageCalculation &calculation);

// The lines that keep the running head and the page number of fancyhdr and scrlayer-scrpage
// where the class's own page styles put them; empty without either.
QString headerPackageLines(const Geometry::RunningLines &lines);

// The lines that set the page on a printer's sheet: bleed and slug around it, crop marks and
// the PDF's trim and bleed boxes; empty without a bleed or marks.
QString printersSheetLines(const Geometry::PageCalculation &calculation,
                           const FormatOptions &options);

// The body font's lines: a package pdfLaTeX loads, or else fontspec for LuaLaTeX; empty
// without a family.
QString fontLines(const QString &family);

// The lengths, by their TeX names without the backslash ("headsep"), in scaled points, that
// place the running head and page number; a length the lines leave alone is left out.
QList<std::pair<QString, qint64>> runningLengths(const Geometry::PageCalculation &calculation,
                                                 const Geometry::RunningLines &lines);

} // namespace Formats::Tex
