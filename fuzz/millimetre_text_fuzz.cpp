// Any text a user can type: the parser answers with a value or a ConversionError and
// never crashes or hangs; a value it accepts formats, and that two-decimal text parses
// back to a value with the same text. Raw extended bit patterns exercise the formatter
// and its decimal expansion: the exact path against the standard library's, and that
// against the C library's.

#include <QString>

#include "DecimalExpansion.h"
#include "Failure.h"
#include "MillimetreText.h"
#include "PrintfExpansion.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Geometry;

// Values from here up to the largest extended value round to eight digits beyond the
// extended range ("1,1897315E4932"), a text the parser rightly rejects.
constexpr long double kLargestRoundTrip = 1.1897314499e4932L;

static void checkRoundTrip(long double value, QChar separator)
{
    if (std::fabs(value) >= kLargestRoundTrip)
        return;
    const QString text = millimetreText(value, separator);
    if (millimetreText(parseMillimetre(text, separator), separator) != text)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size >= sizeof(long double)) {
        long double raw;
        std::memcpy(&raw, data, sizeof raw);
        if (std::isfinite(raw)) {
            const long double magnitude = std::fabs(raw);
            if (magnitude > 0) {
                const DecimalExpansion reference = expandDecimalWithToChars(magnitude);
                if (expandDecimal(magnitude) != reference ||
                    reference != Testing::expandDecimalWithPrintf(magnitude))
                    std::abort();
            }
            checkRoundTrip(raw, u',');
        }
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QChar separator : {QChar(u','), QChar(u'.')}) {
        long double value;
        try {
            value = parseMillimetre(text, separator);
        } catch (const ConversionError &) {
            continue;
        }
        if (!std::isfinite(value))
            std::abort();
        checkRoundTrip(value, separator);
    }
    return 0;
}
