#include "DecimalExpansion.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace Geometry {

namespace {

// The fast path reads the whole significand of an x87 extended value into 64 bits.
static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");

using u128 = unsigned __int128;

constexpr std::uint64_t kLowest18Digit = 100000000000000000ULL; // 10^17

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> p{};
    std::uint64_t v = 1;
    for (auto &x : p) {
        x = v;
        v *= 10;
    }
    return p;
}();

// value * 10^k rounded to an integer, ties to even; value = significand / 2^shift.
std::uint64_t scaledAndRounded(std::uint64_t significand, int shift, int k)
{
    const u128 product = u128(significand) * kPowersOfTen[k];
    const u128 quotient = product >> shift;
    const u128 remainder = product - (quotient << shift);
    const u128 half = u128(1) << (shift - 1);
    const bool up = remainder > half || (remainder == half && (quotient & 1));
    return std::uint64_t(quotient) + (up ? 1 : 0);
}

} // namespace

// std::to_chars writes "d.ddddddddddddddddde-dd" with a point and ASCII digits whatever
// the locale; printf would write the locale's separator, which may take several bytes.
DecimalExpansion expandDecimalWithToChars(long double magnitude)
{
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, std::end(text), magnitude, std::chars_format::scientific,
                      DecimalExpansion::kDigits - 1);
    DecimalExpansion e;
    e.digits[0] = text[0];
    for (int i = 1; i < DecimalExpansion::kDigits; ++i)
        e.digits[i] = text[i + 1];                           // text[1] is the point
    const char *sign = text + DecimalExpansion::kDigits + 2; // after the 'e'
    std::from_chars(sign + 1, written.ptr, e.exponent);
    if (*sign == '-')
        e.exponent = -e.exponent;
    return e;
}

DecimalExpansion expandDecimal(long double magnitude)
{
    int binaryExponent = 0;
    const long double fraction = std::frexp(magnitude, &binaryExponent); // [0.5, 1)
    // Within 2^-4 <= value < 2^56, value * 10^(17 - exponent) needs at most 19 powers of
    // ten and fits 128 bits exactly; the common page sizes all lie there.
    if (fraction == 0 || binaryExponent < -3 || binaryExponent > 56)
        return expandDecimalWithToChars(magnitude);

    const auto significand = std::uint64_t(std::ldexp(fraction, 64));
    const int shift = 64 - binaryExponent;
    // floor(log10) from the binary exponent: exact or one too small.
    int exponent = int(std::floor((binaryExponent - 1) * 0.30102999566398119521L));
    std::uint64_t scaled = scaledAndRounded(significand, shift, 17 - exponent);
    if (scaled >= 10 * kLowest18Digit) {
        ++exponent;
        scaled = scaledAndRounded(significand, shift, 17 - exponent);
    }

    DecimalExpansion e;
    e.exponent = exponent;
    for (int i = DecimalExpansion::kDigits - 1; i >= 0; --i) {
        e.digits[i] = char('0' + scaled % 10);
        scaled /= 10;
    }
    return e;
}

} // namespace Geometry
