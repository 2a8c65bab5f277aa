#pragma once

// The C library's decimal expansion, the oracle the standard library's must agree with:
// printf under the C locale, whatever locale the process runs under.

#include "DecimalExpansion.h"

#include <cstdio>
#include <locale.h>

namespace Testing {

inline Geometry::DecimalExpansion expandDecimalWithPrintf(long double magnitude)
{
    using Geometry::DecimalExpansion;
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t previous = uselocale(c);
    char text[48];
    std::snprintf(text, sizeof text, "%.*Le", DecimalExpansion::kDigits - 1, magnitude);
    uselocale(previous);

    DecimalExpansion e;
    e.digits[0] = text[0];
    for (int i = 1; i < DecimalExpansion::kDigits; ++i)
        e.digits[i] = text[i + 1]; // text[1] is the point
    const char *p = text + DecimalExpansion::kDigits + 1;
    const bool negativeExponent = (p[1] == '-');
    int exponent = 0;
    for (p += 2; *p; ++p)
        exponent = exponent * 10 + (*p - '0');
    e.exponent = negativeExponent ? -exponent : exponent;
    return e;
}

} // namespace Testing
