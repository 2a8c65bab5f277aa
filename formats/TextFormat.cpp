// The window's six-line result text, with line feeds and the locale's decimal separator.

#include "Writers.h"

namespace Formats {

QByteArray writeText(const Geometry::PageCalculation &c, const FormatOptions &)
{
    return (Geometry::BuildResultText(c.fields, c.shown).replace(u'\r', u'\n') + u'\n').toUtf8();
}

} // namespace Formats
