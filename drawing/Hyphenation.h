#pragma once

// Where a German word may be broken, as libhyphen finds it with the hyphen-de patterns of the
// reformed spelling. A word keeps at least two letters before a break and two after it, as TeX
// sets German; a word with a digit or set all in capitals stays whole.
//
// libhyphen takes seconds to build its automaton from all of hyph_de_DE.dic. A hyphenator
// builds it only from what the words of its text can meet: the patterns and pattern prefixes
// that are substrings of those words. Its automaton never leaves those states on those words,
// so it breaks them exactly where the whole file would.

#include <QList>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _HyphenDict;

namespace Drawing {

// The patterns the words are hyphenated with.
inline constexpr char kGermanPatterns[] = "/usr/share/hyphen/hyph_de_DE.dic";
inline constexpr int kLettersBeforeBreak = 2;
inline constexpr int kLettersAfterBreak = 2;

class Hyphenator
{
public:
    // For the words of these texts, or with `wholeFile` for every word, as slowly as libhyphen
    // reads it. Throws Geometry::Failure where the patterns cannot be read.
    explicit Hyphenator(const QStringList &texts, bool wholeFile = false);
    ~Hyphenator();
    Hyphenator(const Hyphenator &) = delete;
    Hyphenator &operator=(const Hyphenator &) = delete;

    // The positions in the word (in UTF-16 units, counted from its start) at which a line may
    // be broken with a hyphen added, ascending. Punctuation around the word is not part of it;
    // a word the patterns cannot spell (outside Latin-1) has none, and so has a word that is
    // not in the hyphenator's texts.
    QList<qsizetype> points(QStringView word) const;

    // Byte strings as paths from a root: the patterns walk it one letter at a time, each step
    // an integer lookup, instead of hashing every prefix anew.
    class Trie
    {
    public:
        static constexpr int kRoot = 0;
        static constexpr int kNone = -1;
        int child(int node, unsigned char letter) const;
        int add(int node, unsigned char letter); // the child, made if missing
        int find(std::string_view path) const;
        int size() const { return int(m_parents.size()); }
        void spell(int node, std::string &path) const;

    private:
        // The children of all nodes in one open-addressed table, keyed by parent and letter:
        // no allocation per node, and a lookup is a multiplication and a probe or two.
        struct Slot
        {
            std::uint64_t edge = 0;
            int node = kNone;
        };
        std::size_t slotOf(std::uint64_t edge) const;
        void grow();
        std::vector<Slot> m_slots = std::vector<Slot>(1024);
        int m_bits = 10;
        std::vector<std::pair<int, unsigned char>> m_parents = {{kNone, 0}}; // and the letter
    };

private:
    Trie m_substrings; // of the texts' words, in the patterns' spelling
    bool m_wholeFile;
    std::unique_ptr<_HyphenDict, void (*)(_HyphenDict *)> m_patterns;
};

} // namespace Drawing
