#pragma once

// The DIV that KOMA-Script's typearea chooses with DIV=calc, from what can be measured of the
// body font: the width of its lowercase alphabet and its leading. The line may grow until it
// holds a little over 70 characters (kLineInAlphabets alphabets); the margins above and below
// must still hold the running head and foot with some air. The largest DIV that keeps both is
// chosen, within kSmallestDiv..kLargestDiv. Lengths are millimetres; the binding allowance does
// not enter: typearea chooses from the whole paper width and takes the binding off afterwards.
// Where both limits lie within two stripes of each other typearea sometimes settles one DIV
// off; the rule does not follow it there.

namespace Geometry {

// Measured against typearea: the line may run to this many lowercase alphabets of the body
// font, about 70 characters.
inline constexpr long double kLineInAlphabets = 2.7062L;

struct DivCalculationInput
{
    long double paperWidth = 0.0L;
    long double paperHeight = 0.0L;
    long double alphabetWidth = 0.0L; // "abcdefghijklmnopqrstuvwxyz" at the body size
    long double leading = 0.0L;       // baseline to baseline
};

int calculateDiv(const DivCalculationInput &input);

} // namespace Geometry
