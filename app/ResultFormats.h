#pragma once

// A calculation written for its reader: the window's result text, JSON for scripts, and
// the page set-up of LaTeX (geometry), Typst and CSS paged media. All of them carry the
// numbers the window shows, rounded to two decimals by its rule; the machine formats
// write them with a decimal point, the text with the locale's separator as the window does.

#include <QString>

#include "Calculation.h"

namespace CommandLine {

// Throws Refusal where the numbers make no page a typesetting system could set
// (a side, margin or type-area side not positive, or too large to write).
QString formatCalculation(const Calculation &calculation);

} // namespace CommandLine
