#include <type_traits>

#include "DrawingModule.h"
#include "PdfFormat.h"

extern "C" Q_DECL_EXPORT QByteArray paginorWriteWithGui(const QString &format,
                                                        const Geometry::PageCalculation &c,
                                                        const Formats::FormatOptions &options)
{
    if (format == u"pdf")
        return Drawing::writePdf(c, options);
    return {};
}

static_assert(std::is_same_v<decltype(paginorWriteWithGui), WriteWithGui>);
