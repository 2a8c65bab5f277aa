#pragma once

#include <cmath>

namespace Geometry {

// Whole pixels and whole millimetres: nearest integer, halves to the even neighbour
// (185.5 -> 186, 262.5 -> 262). Relies on the default round-to-nearest mode, which
// nothing in the program changes.
inline long double roundHalfEven(long double x)
{
    return std::nearbyint(x);
}

// Whole-number multiply-then-divide, rounded to the nearest integer, halves away from zero.
inline int mulDiv(int number, int numerator, int denominator)
{
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace Geometry
