#pragma once

// Paragraphs set justified across a measure, the way the proof prints them: each word shaped in
// the family's regular face (Typeface), the lines of a paragraph broken as a whole
// (Geometry::breakParagraph) with TeX's parameters for German text, and where those leave lines
// looser than their spaces' stretch, another setting tried with fewer such lines, the first line of
// every paragraph but the first indented by one em, the last line of a paragraph left aligned. A
// line may end at a space, at a German hyphenation point (through quotes and punctuation around the
// word, or at a soft hyphen), after a hyphen, dash or slash, within a URL after its separators,
// and wherever else Unicode's line breaking rules allow. A run with no break narrow enough is
// cut by force where the line is full, and the line marked, as TeX marks an overfull box. Each
// word is shaped once and its parts measured from its glyphs; a long paragraph is read only as
// far as the lines asked for reach. A full line's last character, a hyphen, dash, comma, full
// stop or quote, hangs partly into the right margin, and a quote beginning it into the left, as a
// light mark would leave the edge looking ragged. No line is wider than the measure and what hangs
// but one of a single cluster wider. All lengths in millimetres.

#include <QList>
#include <QString>
#include <QStringList>

#include <future>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "Hyphenation.h"
#include "Typeface.h"

namespace Drawing {

// A word, or the part of one before or after a break; a hyphen added at a break is part of it.
struct SetWord
{
    QString text;
    ShapedText shaped;
    long double width = 0;
};

struct SetLine
{
    QList<SetWord> words;
    long double indent = 0;
    long double space = 0; // between two words: stretched or shrunk to justify the line
    // How far the last character hangs into the right margin, and the first into the left (the
    // line begins that far before its indent): the line is justified to the measure and these.
    long double protrusion = 0;
    long double hangsAtStart = 0;
    bool hyphenated = false;
    bool lastOfParagraph = false;
    bool forced = false; // its last word cut where it has no break, or wider than the measure

    long double width() const;
    // Code points, spaces and an added hyphen included, the indent not.
    qsizetype characters() const;
};

// A space stretches by this share of its natural width at a ratio of 1, and shrinks by this
// share at most, as a roman face's font dimensions have it.
inline constexpr long double kSpaceStretch = 0.5L;
inline constexpr long double kSpaceShrink = 1.0L / 3;

// The share of its width by which a character beginning or ending a full line hangs into the
// margin, so that the edge looks straight beside the light marks; 0 for one that does not hang.
enum class LineEdge { Start, End };
long double hangingShare(QChar c, LineEdge edge);

enum class BreakKind {
    Hyphenation, // a hyphen is added
    OwnHyphen,   // after the word's own
    Plain,       // after a dash or slash, within a URL after a separator, or as Unicode allows
    Cut,         // by force
};

// Where a word may be broken within it, ascending: a word with soft hyphens (their positions in
// the word without them) at those only, a URL only after its separators, otherwise as Unicode's
// rules allow, after dashes and slashes, and at the German hyphenation points of the letters
// between, whatever punctuation stands around them.
std::vector<std::pair<qsizetype, BreakKind>>
wordBreaks(QStringView word, const QList<qsizetype> &softHyphens, const Hyphenator &hyphenator);

class TextSetter
{
public:
    // For the paragraphs given: a word of another is never broken at a hyphenation point.
    // Throws as Typeface does, and as Hyphenator does when a word is first set. The hyphenator
    // is made on a thread of its own while the face loads.
    TextSetter(const QString &family, long double fontSize, long double measure,
               const QStringList &paragraphs);
    // With a hyphenator made, or being made, for the paragraphs to be set.
    TextSetter(const QString &family, long double fontSize, long double measure,
               std::shared_future<std::shared_ptr<const Hyphenator>> hyphenator);

    // No more than `most` lines: the rest of the paragraph is not read. None for a paragraph of
    // soft hyphens alone. A looseness other than 0 asks for that many lines more (or fewer) than
    // the best setting has, as TeX's \looseness, where no space stretches much beyond its
    // stretch; the nearest count there is otherwise.
    QList<SetLine> setParagraph(const QString &paragraph, bool indented,
                                qsizetype most = std::numeric_limits<qsizetype>::max(),
                                int looseness = 0) const;
    // Every paragraph but the first indented.
    QList<SetLine> setText(const QStringList &paragraphs) const;

    // The natural space between words.
    long double space() const { return m_space; }

    long double fontSize() const { return m_fontSize; }
    // Not while another thread sets with a reference text setter of the family and size: the
    // family's face file is, whatever it sets.
    const Typeface &typeface() const;
    const FaceFile &face() const;

private:
    struct Items;
    struct Shaping;
    friend TextSetter referenceTextSetter(const QString &, long double, long double);
    TextSetter(std::shared_ptr<Shaping> shaping, long double measure,
               std::shared_future<std::shared_ptr<const Hyphenator>> hyphenator);
    SetWord word(const QString &text) const;
    long double hanging(QChar c, LineEdge edge) const;
    void addWord(Items &items, QStringView text, qsizetype offset, const QList<qsizetype> &soft,
                 long double room) const;
    void addWordPieces(Items &items, QStringView text, qsizetype offset,
                       const QList<qsizetype> &soft, long double room) const;
    QList<SetLine> setChunk(const QString &text, bool indented, bool whole, int looseness) const;

    const Hyphenator &hyphenator() const { return *m_hyphenator.get(); }

    std::shared_future<std::shared_ptr<const Hyphenator>> m_hyphenator;
    std::shared_ptr<Shaping> m_shaping;
    long double m_fontSize, m_measure, m_space;
};

// A paragraph as set, and how to set it again.
struct SetParagraph
{
    QString text;
    bool indented = false;
    QList<SetLine> lines;
};

// The paragraphs' lines in turn on pages of pageLines lines, as many pages as given: where a
// paragraph's first line would stand alone at the foot of a page, or its last alone at the
// head of one, a paragraph on that page is set a line longer or shorter, the one that leaves
// the fewest lines loose, as TeX's club and widow penalties would have it; the pages stay as
// full as they were. Where no paragraph can, the lines stay.
void keepLinesTogether(const TextSetter &setter, QList<SetParagraph> &paragraphs,
                       qsizetype pageLines, qsizetype pages);
QList<SetLine> linesOf(const QList<SetParagraph> &paragraphs);

// A text as paragraphs: blank lines separate them, the lines of one are joined with a space.
QStringList paragraphsOf(const QString &text);

// The full lines of a setting: every line but the last of its paragraph.
long double meanCharactersPerFullLine(const QList<SetLine> &lines);

// The reference text's paragraphs, and a setter for them whose hyphenation is prepared once a
// run, however many measures are set, and whose words are shaped and their breaks found once
// for the family and size, for the last few asked for, whatever the measure: side by side,
// every construction sets the text in one font. May be used on any thread. Throws as TextSetter
// does.
const QStringList &referenceParagraphs();
TextSetter referenceTextSetter(const QString &family, long double fontSize, long double measure);

// The mean characters of the full lines when the reference text is set across the measure,
// every paragraph but the first indented. Throws as TextSetter does.
long double charactersPerLine(const QString &family, long double fontSize, long double measure);

} // namespace Drawing
