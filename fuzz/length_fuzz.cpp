// Any text typed as a length: the length parser answers with a finite value or a LengthError,
// its millimetre text for a page side reads back as that value, and a positive value fits an
// A4 type area to whole lines or fails with a LineGridError or an ArithmeticFailure, with a
// type area that holds every line it counts.

#include <QString>

#include "Failure.h"
#include "Length.h"
#include "LineGrid.h"
#include "MillimetreText.h"
#include "TypeArea.h"

#include <cfloat>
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
    // The text a page side is given reads back as the length, but for the last digits the
    // exact decimal gets right and the extended arithmetic rounds.
    try {
        const long double side = parseMillimetre(lengthAsMillimetreText(text, u'.'), u'.');
        if (!(std::fabs(side - leading) <= 8 * LDBL_EPSILON * std::fabs(leading) + LDBL_MIN))
            std::abort();
    } catch (const LengthError &) {
    }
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
