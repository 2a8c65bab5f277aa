#pragma once

// Where a running head and a page number stand, outside the type area: the head's baseline a
// distance above the type area's first baseline, the page number's a distance below its last,
// so with a line grid both can sit on the grid's continuation. Without a grid the type area's
// top and bottom edges stand in for its first and last baseline.

#include "PageCalculation.h"

#include <optional>

namespace Geometry {

// Millimetres; nullopt where the page has no running head or no page number.
struct RunningLines
{
    std::optional<long double> head; // above the first baseline
    std::optional<long double> foot; // below the last baseline
};

// From the page's top edge.
long double firstBaseline(const PageCalculation &calculation);
long double lastBaseline(const PageCalculation &calculation);
long double headBaseline(const PageCalculation &calculation, long double head);
long double footBaseline(const PageCalculation &calculation, long double foot);

// A running head or page number that would not stand on the page, or would stand in the type
// area; the message names what.
class RunningLineError : public Failure
{
public:
    using Failure::Failure;
};

// Throws RunningLineError.
void requireOnPage(const PageCalculation &calculation, const RunningLines &lines);

} // namespace Geometry
