// CSS paged media. A right-hand page has its inner margin on the left, a left-hand page on
// the right.

#include "Writers.h"

#include "Numbers.h"

namespace Formats {

QByteArray writeCss(const Geometry::PageCalculation &c, const FormatOptions &)
{
    const Geometry::TypeArea &t = c.shown;
    return QStringLiteral(R"(@page {
  size: %1 %2;
  margin-top: %3;
  margin-bottom: %4;
}
@page :left {
  margin-left: %5;
  margin-right: %6;
}
@page :right {
  margin-left: %6;
  margin-right: %5;
}
)")
        .arg(millimetres(t.seitenbreite), millimetres(t.seitenhoehe), millimetres(t.oben),
             millimetres(t.unten), millimetres(t.aussen), millimetres(t.innen))
        .toUtf8();
}

} // namespace Formats
