#pragma once

// One writer per format, each in a file of its own.

#include "Format.h"

namespace Formats {

QByteArray writeText(const Geometry::PageCalculation &, const FormatOptions &);
QByteArray writeJson(const Geometry::PageCalculation &, const FormatOptions &);
QByteArray writeLatex(const Geometry::PageCalculation &, const FormatOptions &);
QByteArray writeTypst(const Geometry::PageCalculation &, const FormatOptions &);
QByteArray writeCss(const Geometry::PageCalculation &, const FormatOptions &);
QByteArray writeSvg(const Geometry::PageCalculation &, const FormatOptions &);

QByteArray writeTextSideBySide(const std::vector<Geometry::ConstructionResult> &,
                               const FormatOptions &);
QByteArray writeJsonSideBySide(const std::vector<Geometry::ConstructionResult> &,
                               const FormatOptions &);

} // namespace Formats
