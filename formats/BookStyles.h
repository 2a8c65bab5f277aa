#pragma once

// The paragraphs a book sets beside its running text, as the outputs with paragraph styles set
// them: each in the body font, its text at a size against the body's, and the space it keeps
// above and below in whole lines of the line grid, so that the running text after it goes on
// on the grid.

namespace Formats {

enum class BookParagraph { Chapter, Section, Quote, Footnote };

struct BookStyle
{
    BookParagraph paragraph;
    long double size; // against the body's font size
    int linesAbove, linesBelow;
    long double indent; // on both sides, in the body's font sizes
    bool newPage;
};

inline constexpr BookStyle kBookStyles[] = {
    {BookParagraph::Chapter, 1.44L, 2, 2, 0, true},
    {BookParagraph::Section, 1.2L, 1, 0, 0, false},
    {BookParagraph::Quote, 1, 1, 1, 2, false},
    {BookParagraph::Footnote, 0.8L, 0, 0, 0, false},
};

} // namespace Formats
