#pragma once

// The three margin constructions on a double-page spread. computeTypeArea takes the two
// page sides as they are (no range check) and runs the construction operation by
// operation in extended precision; the first failing operation ends it with an
// ArithmeticFailure, so a TypeArea is either complete and finite or not returned.

#include "Construction.h"

namespace Geometry {

struct TypeArea
{
    long double seitenbreite = 0;
    long double seitenhoehe = 0;
    long double oben = 0;
    long double innen = 0;
    long double unten = 0;
    long double aussen = 0;
    long double satzspiegelbreite = 0;
    long double satzspiegelhoehe = 0;
};

TypeArea computeTypeArea(long double seitenbreite, long double seitenhoehe,
                         Construction construction);

} // namespace Geometry
