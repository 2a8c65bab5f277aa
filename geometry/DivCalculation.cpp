#include "DivCalculation.h"

#include "CheckedReal.h"
#include "DivConstruction.h"

#include <algorithm>
#include <cmath>

namespace Geometry {

namespace {

// typearea's running head (1.25 lines high, 1.5 lines above the text) and foot (3.5 lines
// from the last baseline), which the top and bottom margins, three stripes, must hold ...
constexpr long double kHeadAndFootInLines = 6.25L;
// ... with this much to spare in every stripe.
constexpr long double kSpareInStripe = 5.0L;

} // namespace

int calculateDiv(const DivCalculationInput &input)
{
    using R = CheckedReal;
    const R width(input.paperWidth), height(input.paperHeight);
    const R leastStripe = R(input.leading) * R(kHeadAndFootInLines) / R(3) + R(kSpareInStripe);
    long double div = std::floor((height / leastStripe).value());

    // The text width w (D - 3) / D stays within the line while D (w - line) <= 3 w.
    const R line = R(kLineInAlphabets) * R(input.alphabetWidth);
    if (line < width)
        div = std::min(div, std::floor((R(3) * width / (width - line)).value()));

    return int(std::clamp<long double>(div, kSmallestDiv, kLargestDiv));
}

} // namespace Geometry
