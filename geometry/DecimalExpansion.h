#pragma once

#include <array>

namespace Geometry {

// A positive finite extended value's decimal expansion rounded to 18 significant digits
// (to nearest, ties to even): value ~ d0.d1d2...d17 x 10^exponent. Millimetre text judges
// its ties on this expansion.
struct DecimalExpansion
{
    static constexpr int kDigits = 18;
    std::array<char, kDigits> digits; // '0'..'9'
    int exponent = 0;

    friend bool operator==(const DecimalExpansion &, const DecimalExpansion &) = default;
};

// Exact integer arithmetic where the value allows it, the standard library's conversion
// elsewhere. Neither reads the process's locale.
DecimalExpansion expandDecimal(long double magnitude);
// The standard library's conversion (std::to_chars) alone; the reference the fast path
// must agree with.
DecimalExpansion expandDecimalWithToChars(long double magnitude);

} // namespace Geometry
