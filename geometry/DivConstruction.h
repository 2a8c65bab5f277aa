#pragma once

// The DIV family: the page (without binding allowance) is cut into div stripes across
// and div stripes down; the inner and top margins take one stripe, the outer and bottom
// margins two. Like computeTypeArea it takes the sides as they are and fails with an
// ArithmeticFailure at the first failing operation.

#include "TypeArea.h"

namespace Geometry {

inline constexpr int kSmallestDiv = 4;
inline constexpr int kLargestDiv = 50;
// Nine stripes are the nine-part construction, whose printed numbers the default shows.
inline constexpr int kNinePartDiv = 9;

TypeArea computeDivTypeArea(long double seitenbreite, long double seitenhoehe, int div);

} // namespace Geometry
