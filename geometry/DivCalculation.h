#pragma once

// The DIV that KOMA-Script's typearea chooses with DIV=calc, by its own rule and in its own
// arithmetic. A good line is (66 lowercase + 3 uppercase alphabets) / 26 of the body font; the
// width's DIV makes the text as wide as that line: three stripes take the rest of the paper
// width. Where the top margin that DIV leaves holds the running head with less than 5 mm to
// spare, the height chooses instead: three stripes hold 15 mm and the head and foot of 6.25
// leadings. The binding allowance does not enter: typearea chooses from the whole paper width
// and takes the binding off afterwards. Lengths are millimetres.

namespace Geometry {

struct DivCalculationInput
{
    long double paperWidth = 0.0L;
    long double paperHeight = 0.0L;
    long double lowercaseAlphabet = 0.0L; // "abcdefghijklmnopqrstuvwxyz" at the body size
    long double uppercaseAlphabet = 0.0L; // "ABCDEFGHIJKLMNOPQRSTUVWXYZ" at the body size
    long double leading = 0.0L;           // baseline to baseline
};

// Within kSmallestDiv..kLargestDiv: typearea stops at 4 by itself, Paginor constructs no more
// stripes than its largest DIV.
int calculateDiv(const DivCalculationInput &input);

} // namespace Geometry
