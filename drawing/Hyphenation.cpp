#include "Hyphenation.h"

#include <QFile>
#include <QString>

#include <hyphen.h>

#include "Failure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Drawing {

namespace {

// No pattern of the file is longer.
constexpr qsizetype kLongestPattern = 100;

[[noreturn]] void patternsUnreadable()
{
    throw Geometry::Failure(QStringLiteral("Die Silbentrennmuster %1 lassen sich nicht lesen")
                                .arg(QString::fromLatin1(kGermanPatterns)));
}

// Read once: every hyphenator of a run builds from the same file.
const QByteArray &patternFile()
{
    static const QByteArray bytes = [] {
        QFile file(QString::fromLatin1(kGermanPatterns));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    if (bytes.isEmpty())
        patternsUnreadable();
    return bytes;
}

// The patterns are lowercase Latin-1, one byte a letter; nullopt for what they cannot spell.
std::optional<QByteArray> patternSpelling(QStringView word)
{
    const QString lower = word.toString().toLower();
    for (const QChar c : lower)
        if (c.unicode() > 0xff)
            return std::nullopt;
    return lower.toLatin1();
}

// Every substring of every word as the patterns spell it, punctuation and all: a superset of
// what the automaton meets, closed under prefixes.
Hyphenator::Trie substringsOf(const QStringList &texts)
{
    Hyphenator::Trie substrings;
    std::string word;
    bool spellable = true;
    const auto isLetter = [](char c) {
        return QChar::isLetter(char32_t(static_cast<unsigned char>(c)));
    };
    const auto endWord = [&] {
        // A word already among the substrings brings no new ones, and one whose letters no path
        // is long enough to spell is never looked up.
        const auto first = std::find_if(word.begin(), word.end(), isLetter);
        const auto last = std::find_if(word.rbegin(), word.rend(), isLetter).base();
        if (first < last && last - first <= kLongestPattern && spellable &&
            substrings.find(word) == Hyphenator::Trie::kNone)
            for (std::size_t from = 0; from < word.size(); ++from) {
                int node = Hyphenator::Trie::kRoot;
                for (std::size_t at = from; at < word.size() && at - from < kLongestPattern; ++at)
                    node = substrings.add(node, static_cast<unsigned char>(word[at]));
            }
        word.clear();
        spellable = true;
    };
    for (const QString &text : texts) {
        for (const QChar c : text.toLower()) {
            // Quotes and dashes beyond Latin-1 stand around a word's letters, not among them.
            if (c.isSpace() || c == u'-' || (c.unicode() > 0xff && !c.isLetter()))
                endWord();
            else if (c.unicode() > 0xff)
                spellable = false;
            else
                word += char(c.unicode());
        }
        endWord();
    }
    return substrings;
}

// The file cut down to the patterns whose letters are among the substrings, and the prefixes
// of the others that are, as patterns that break nothing: each level of the file on its own.
QByteArray patternsAmong(const Hyphenator::Trie &substrings)
{
    using Trie = Hyphenator::Trie;
    const QByteArray &file = patternFile();
    QByteArray out;
    // A key that passes is a substring, with a dot before it or not, and perhaps a dot after it
    // that the substrings lack: so four marks on each substring's node name every key and
    // prefix met. They are numbered as first met; a key given twice takes its last line, as
    // libhyphen reading the whole file does.
    const auto keyOf = [](int node, bool dotBefore, bool dotAfter) {
        return std::size_t(node) * 4 + (dotBefore ? 2 : 0) + (dotAfter ? 1 : 0);
    };
    std::vector<int> metAs(keyOf(substrings.size(), false, false), -1);
    std::vector<std::size_t> met;
    std::vector<QByteArrayView> lineOf;
    std::vector<std::size_t> kept; // of met
    const auto meet = [&](std::size_t key) {
        if (metAs[key] < 0) {
            metAs[key] = int(met.size());
            met.push_back(key);
            lineOf.emplace_back();
        }
        return std::size_t(metAs[key]);
    };
    std::string prefix;
    const auto endLevel = [&] {
        for (const std::size_t at : kept)
            out.append(lineOf[at]).append('\n');
        for (std::size_t i = 0; i < met.size(); ++i) {
            if (lineOf[i].isNull()) {
                substrings.spell(int(met[i] / 4), prefix);
                if (met[i] & 2)
                    prefix.insert(prefix.begin(), '.');
                if (met[i] & 1)
                    prefix += '.';
                out.append(prefix.data(), qsizetype(prefix.size())).append('\n');
            }
            metAs[met[i]] = -1;
        }
        met.clear();
        lineOf.clear();
        kept.clear();
    };
    bool charset = true;
    for (qsizetype start = 0; start < file.size();) {
        qsizetype end = file.indexOf('\n', start);
        if (end < 0)
            end = file.size();
        const QByteArrayView line = QByteArrayView(file).sliced(start, end - start).trimmed();
        start = end + 1;
        if (std::exchange(charset, false)) {
            out.append(line).append('\n');
            continue;
        }
        if (line.isEmpty() || line.front() == '%' || line.front() == '#')
            continue;
        if (line.front() >= 'A' && line.front() <= 'Z') {
            if (line == "NEXTLEVEL")
                endLevel();
            out.append(line).append('\n');
            continue;
        }
        // The letters, without the digits between them, up to a replacement's slash. A dot
        // marks the word's start or end: a first one is no letter of the word, and a key
        // ending in one is looked up without it. The substrings are closed under prefixes:
        // the first prefix not among them ends the search.
        int letters = Trie::kRoot, beforeLast = Trie::kNone;
        bool empty = true, dotBefore = false, dotAfter = false, inSet = true;
        const auto key = [&] {
            return dotAfter ? keyOf(beforeLast, dotBefore, true) : keyOf(letters, dotBefore, false);
        };
        for (const char c : line) {
            if (c == '/')
                break;
            if (c >= '0' && c <= '9')
                continue;
            if (empty && c == '.') {
                dotBefore = true;
            } else {
                beforeLast = letters;
                if (letters != Trie::kNone)
                    letters = substrings.child(letters, static_cast<unsigned char>(c));
                if (letters == Trie::kNone) {
                    if (c != '.' || beforeLast == Trie::kNone) {
                        inSet = false;
                        break;
                    }
                    dotAfter = true;
                }
            }
            empty = false;
            meet(key());
        }
        if (!inSet)
            continue;
        const std::size_t at = meet(key());
        if (lineOf[at].isNull())
            kept.push_back(at);
        lineOf[at] = line;
    }
    endLevel();
    return out;
}

_HyphenDict *loaded(QByteArray patterns)
{
    FILE *file = fmemopen(patterns.data(), size_t(patterns.size()), "r");
    if (!file)
        patternsUnreadable();
    HyphenDict *dict = hnj_hyphen_load_file(file);
    std::fclose(file);
    if (!dict)
        patternsUnreadable();
    return dict;
}

} // namespace

std::size_t Hyphenator::Trie::slotOf(std::uint64_t edge) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = std::size_t((edge * 0x9e3779b97f4a7c15u) >> (64 - m_bits));
    while (m_slots[slot].node != kNone && m_slots[slot].edge != edge)
        slot = (slot + 1) & mask;
    return slot;
}

void Hyphenator::Trie::grow()
{
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(m_slots.size() * 2));
    ++m_bits;
    for (const Slot &slot : old)
        if (slot.node != kNone)
            m_slots[slotOf(slot.edge)] = slot;
}

int Hyphenator::Trie::child(int node, unsigned char letter) const
{
    return m_slots[slotOf(std::uint64_t(node) << 8 | letter)].node;
}

int Hyphenator::Trie::add(int node, unsigned char letter)
{
    const std::uint64_t edge = std::uint64_t(node) << 8 | letter;
    Slot *slot = &m_slots[slotOf(edge)];
    if (slot->node != kNone)
        return slot->node;
    // Half full at most, so probes stay short.
    if (std::size_t(size()) * 2 >= m_slots.size()) {
        grow();
        slot = &m_slots[slotOf(edge)];
    }
    *slot = {edge, size()};
    m_parents.emplace_back(node, letter);
    return slot->node;
}

int Hyphenator::Trie::find(std::string_view path) const
{
    int node = kRoot;
    for (const char c : path)
        if ((node = child(node, static_cast<unsigned char>(c))) == kNone)
            break;
    return node;
}

void Hyphenator::Trie::spell(int node, std::string &path) const
{
    path.clear();
    for (; node != kRoot; node = m_parents[std::size_t(node)].first)
        path += char(m_parents[std::size_t(node)].second);
    std::reverse(path.begin(), path.end());
}

Hyphenator::Hyphenator(const QStringList &texts, bool wholeFile)
    : m_substrings(wholeFile ? Trie() : substringsOf(texts)), m_wholeFile(wholeFile),
      m_patterns(loaded(wholeFile ? patternFile() : patternsAmong(m_substrings)), hnj_hyphen_free)
{
}

Hyphenator::~Hyphenator() = default;

QList<qsizetype> Hyphenator::points(QStringView word) const
{
    if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }))
        return {};
    qsizetype first = 0, end = word.size();
    while (first < end && !word[first].isLetter())
        ++first;
    while (end > first && !word[end - 1].isLetter())
        --end;
    const QStringView letters = word.sliced(first, end - first);
    bool lower = false;
    for (const QChar c : letters) {
        if (!c.isLetter())
            return {};
        lower = lower || c.isLower();
    }
    const std::optional<QByteArray> spelled = patternSpelling(letters);
    if (!lower || !spelled || letters.size() < kLettersBeforeBreak + kLettersAfterBreak ||
        (!m_wholeFile && m_substrings.find(std::string_view(
                             spelled->constData(), size_t(spelled->size()))) == Trie::kNone))
        return {};
    QByteArray hyphens(spelled->size() + 5, '\0');
    char **replacements = nullptr;
    int *positions = nullptr, *cuts = nullptr;
    const int failed = hnj_hyphen_hyphenate3(
        m_patterns.get(), spelled->constData(), int(spelled->size()), hyphens.data(), nullptr,
        &replacements, &positions, &cuts, kLettersBeforeBreak, kLettersAfterBreak,
        kLettersBeforeBreak, kLettersAfterBreak);
    // The reformed spelling changes no letters at a break; a replacement is not taken.
    if (replacements) {
        for (qsizetype i = 0; i < spelled->size(); ++i)
            std::free(replacements[i]);
        std::free(replacements);
    }
    std::free(positions);
    std::free(cuts);
    // The library answers a word it cannot take (one past its own limits) with no points.
    if (failed)
        return {};
    QList<qsizetype> breaks;
    for (qsizetype i = 0; i + 1 < spelled->size(); ++i)
        if (hyphens[i] & 1)
            breaks.append(first + i + 1);
    return breaks;
}

} // namespace Drawing
