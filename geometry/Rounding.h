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

} // namespace Geometry
