#pragma once

// A paragraph broken into lines as a whole (total fit): the paragraph is a list of boxes, glue
// and penalties, and the breaks chosen are those whose lines have the least demerits summed over
// the paragraph, found with the active-node method of Knuth and Plass (1981) as TeX breaks its
// paragraphs. Lengths in any one unit.
//
// Where no line can end within the tolerance, because a box is wider than the measure, the last
// candidate left is broken all the same, as TeX's final pass does: the line is overfull and
// flagged so. The active candidates are bounded (maxActiveNodes); past the bound the oldest, the
// ones whose next line would be the longest, are given up, so glue that stretches without limit
// in the middle of a long paragraph costs time in proportion to the bound, not to the paragraph.

#include <cstddef>
#include <vector>

namespace Geometry {

inline constexpr long double kInfinitePenalty = 10000; // never a break here
inline constexpr long double kForcedBreak = -10000;    // always a break here

struct BreakItem
{
    enum class Kind { Box, Glue, Penalty };

    Kind kind = Kind::Box;
    long double width = 0;
    long double stretch = 0, shrink = 0;
    // Infinite stretch (TeX's fil), in units of its own: a line with any takes all its shortfall
    // there and its finite glue stays natural.
    long double fill = 0;
    long double penalty = 0;
    bool flagged = false; // a penalty that sets a hyphen where the line breaks

    static BreakItem box(long double width) { return {Kind::Box, width}; }
    static BreakItem glue(long double width, long double stretch, long double shrink)
    {
        return {Kind::Glue, width, stretch, shrink};
    }
    static BreakItem fillGlue() { return {Kind::Glue, 0, 0, 0, 1}; }
    static BreakItem penaltyOf(long double width, long double value, bool flagged = false)
    {
        return {Kind::Penalty, width, 0, 0, 0, value, flagged};
    }
};

// What ends a paragraph, as TeX's \par: no break before glue that fills the last line, then a
// forced break.
void appendParagraphEnd(std::vector<BreakItem> &items);

struct BreakParameters
{
    // The k-th line's measure is the k-th width, every line past the last the last one's; at
    // least one.
    std::vector<long double> lineWidths;
    long double tolerance = 200; // the greatest badness of a line (100 at a ratio of 1)
    // Where not negative, a first pass adds no hyphen (breaks at no flagged penalty with a
    // positive width) and takes its setting if no line's badness is above this.
    long double pretolerance = -1;
    long double linePenalty = 10;             // added to every line's badness before squaring
    long double doubleHyphenDemerits = 10000; // two flagged breaks in a row
    long double finalHyphenDemerits = 5000;   // a flagged break ends the next to last line
    long double adjDemerits = 10000; // a line two fitness classes or more from the one before
    // Added for a line whose spaces stretch further than their stretch (badness above 99), so
    // that fewer lines are that loose where the cost is spread over others.
    long double veryLooseDemerits = 0;
    // Lines more (or fewer, when negative) than the best setting has, as near as can be.
    int looseness = 0;
    // Stretch every line is judged to have on top of its own in a last pass, tried only when no
    // setting keeps to the tolerance without it; the lines are set with their own stretch.
    long double emergencyStretch = 0;
    // The most flagged breaks in a row, 0 for no limit; a longer run is taken only where the
    // paragraph cannot be broken otherwise.
    int maxConsecutiveFlagged = 0;
    // Where pages end: every pageLines lines (0 where that is not known), the paragraph starting
    // below linesBeforeOnPage lines of its page. A flagged break at a page's end adds
    // pageEndHyphenDemerits.
    int pageLines = 0;
    int linesBeforeOnPage = 0;
    long double pageEndHyphenDemerits = 5000;
    std::size_t maxActiveNodes = 1000;
};

struct BrokenLine
{
    std::size_t start = 0; // the first item on the line
    std::size_t end = 0;   // the break: its item, or the items' count at their end
    // The glue's adjustment: its stretch times this is added where positive, its shrink times
    // this where negative, never below -1.
    long double ratio = 0;
    bool flagged = false; // ends at a flagged penalty
    bool overfull = false;
    // As the tolerance has it; above 10000 for an overfull line.
    long double badness = 0;
};

struct BrokenParagraph
{
    std::vector<BrokenLine> lines;
    long double demerits = 0;
};

// The end of the items is a forced break whether or not they end in one; no items, no lines.
BrokenParagraph breakParagraph(const std::vector<BreakItem> &items,
                               const BreakParameters &parameters);

} // namespace Geometry
