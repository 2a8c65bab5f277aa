#pragma once

// One writer per format, each in a file of its own.

#include "Format.h"

namespace Formats {

QByteArray writeText(const Geometry::PageCalculation &, const FormatOptions &);
QByteArray writeJson(const Geometry::PageCalculation &, const FormatOptions &);
QByteArray writeLatex(const Geometry::PageCalculation &, const FormatOptions &);
// TeX's largest dimension, 16383.99999 pt, in millimetres.
inline constexpr long double kLargestTexLength = 5758.49L;
// KOMA-Script's typearea.
QByteArray writeKoma(const Geometry::PageCalculation &, const FormatOptions &);
QByteArray writeTypst(const Geometry::PageCalculation &, const FormatOptions &);
QByteArray writeCss(const Geometry::PageCalculation &, const FormatOptions &);
QByteArray writeSvg(const Geometry::PageCalculation &, const FormatOptions &);
QByteArray writeScribus(const Geometry::PageCalculation &, const FormatOptions &);
QByteArray writeOdt(const Geometry::PageCalculation &, const FormatOptions &);
// Throws UnsettablePage where Writer's line boxes leave a line grid's lines no room.
void requireRoomForLineBoxes(const Geometry::PageCalculation &, const FormatOptions &);

QByteArray writeTextSideBySide(const std::vector<Geometry::ConstructionResult> &,
                               const FormatOptions &);
QByteArray writeJsonSideBySide(const std::vector<Geometry::ConstructionResult> &,
                               const FormatOptions &);

} // namespace Formats
