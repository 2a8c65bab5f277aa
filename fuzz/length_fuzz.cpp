// Any text typed as a leading or font size: the length parser answers with a finite value or
// a LengthError, and a positive value fits an A4 type area to whole lines or fails with a
// LineGridError or an ArithmeticFailure, with a type area that holds every line it counts.

#include <QString>

#include "Failure.h"
#include "Length.h"
#include "LineGrid.h"
#include "TypeArea.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace Geometry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    long double leading;
    try {
        leading = parseLength(text);
    } catch (const LengthError &) {
        return 0;
    }
    if (!std::isfinite(leading))
        std::abort();
    try {
        const FittedTypeArea f = fitToLineGrid(computeTypeArea(210, 297, Construction::Paginor),
                                               {leading, defaultFontSize(leading)});
        const WrittenMargins m = writtenMargins(f);
        if (f.lines < 1 || !(297 - m.top - m.bottom >= f.typeArea.satzspiegelhoehe - 1e-9L))
            std::abort();
    } catch (const LineGridError &) {
    } catch (const ArithmeticFailure &) {
    }
    return 0;
}
