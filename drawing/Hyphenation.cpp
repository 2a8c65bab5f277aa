#include "Hyphenation.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <hyphen.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Drawing {

namespace {

// No pattern of the file is longer.
constexpr qsizetype kLongestPattern = 100;

// Read once: every hyphenator of a run builds from the same file.
const QByteArray &patternFile()
{
    static const QByteArray bytes = [] {
        QFile file(QString::fromLatin1(kGermanPatterns));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    if (bytes.isEmpty())
        throw std::runtime_error("the hyphenation patterns cannot be read");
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
Hyphenator::Substrings substringsOf(const QStringList &texts)
{
    Hyphenator::Substrings substrings;
    std::unordered_set<std::string> seen;
    std::string word;
    bool spellable = true;
    const auto endWord = [&] {
        if (!word.empty() && spellable && seen.insert(word).second)
            for (std::size_t from = 0; from < word.size(); ++from)
                for (std::size_t n = 1; n <= kLongestPattern && from + n <= word.size(); ++n)
                    if (const std::string_view part = std::string_view(word).substr(from, n);
                        !substrings.contains(part))
                        substrings.emplace(part);
        word.clear();
        spellable = true;
    };
    for (const QString &text : texts) {
        for (const QChar c : text.toLower()) {
            if (c.isSpace() || c == u'-')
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

// A pattern's letters, which may mark the word's start and end with a dot, among the
// substrings.
bool among(const Hyphenator::Substrings &substrings, std::string_view key)
{
    if (!key.empty() && key.front() == '.')
        key.remove_prefix(1);
    if (!key.empty() && key.back() == '.')
        key.remove_suffix(1);
    return key.empty() || substrings.contains(key);
}

// The file cut down to the patterns whose letters are among the substrings, and the prefixes
// of the others that are, as patterns that break nothing: each level of the file on its own.
QByteArray patternsAmong(const Hyphenator::Substrings &substrings)
{
    const QByteArray &file = patternFile();
    QByteArray out;
    // A key given twice takes its last line, as libhyphen reading the whole file does.
    std::unordered_map<std::string, std::size_t> keys;
    Hyphenator::Substrings prefixes;
    std::vector<std::string> kept, prefixOrder;
    const auto endLevel = [&] {
        for (const std::string &line : kept)
            out.append(line.data(), qsizetype(line.size())).append('\n');
        for (const std::string &prefix : prefixOrder)
            if (!keys.contains(prefix))
                out.append(prefix.data(), qsizetype(prefix.size())).append('\n');
        kept.clear();
        keys.clear();
        prefixes.clear();
        prefixOrder.clear();
    };
    std::string key;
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
        // The letters, without the digits between them, up to a replacement's slash. The set
        // is closed under prefixes: the first prefix not in it ends the search.
        key.clear();
        bool inSet = true;
        for (const char c : line) {
            if (c == '/')
                break;
            if (c >= '0' && c <= '9')
                continue;
            key += c;
            if (!among(substrings, key)) {
                inSet = false;
                break;
            }
            if (!prefixes.contains(std::string_view(key))) {
                prefixes.emplace(key);
                prefixOrder.push_back(key);
            }
        }
        if (!inSet)
            continue;
        const auto [found, added] = keys.try_emplace(key, kept.size());
        if (added)
            kept.emplace_back(line.data(), size_t(line.size()));
        else
            kept[found->second].assign(line.data(), size_t(line.size()));
    }
    endLevel();
    return out;
}

_HyphenDict *loaded(QByteArray patterns)
{
    FILE *file = fmemopen(patterns.data(), size_t(patterns.size()), "r");
    if (!file)
        throw std::runtime_error("the hyphenation patterns cannot be read");
    HyphenDict *dict = hnj_hyphen_load_file(file);
    std::fclose(file);
    if (!dict)
        throw std::runtime_error("the hyphenation patterns cannot be read");
    return dict;
}

} // namespace

Hyphenator::Hyphenator(const QStringList &texts, bool wholeFile)
    : m_substrings(wholeFile ? Substrings() : substringsOf(texts)), m_wholeFile(wholeFile),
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
        (!m_wholeFile &&
         !m_substrings.contains(std::string_view(spelled->constData(), size_t(spelled->size())))))
        return {};
    QByteArray hyphens(spelled->size() + 5, '\0');
    char **replacements = nullptr;
    int *positions = nullptr, *cuts = nullptr;
    hnj_hyphen_hyphenate3(m_patterns.get(), spelled->constData(), int(spelled->size()),
                          hyphens.data(), nullptr, &replacements, &positions, &cuts,
                          kLettersBeforeBreak, kLettersAfterBreak, kLettersBeforeBreak,
                          kLettersAfterBreak);
    // The reformed spelling changes no letters at a break; a replacement is not taken.
    if (replacements) {
        for (qsizetype i = 0; i < spelled->size(); ++i)
            std::free(replacements[i]);
        std::free(replacements);
    }
    std::free(positions);
    std::free(cuts);
    QList<qsizetype> breaks;
    for (qsizetype i = 0; i + 1 < spelled->size(); ++i)
        if (hyphens[i] & 1)
            breaks.append(first + i + 1);
    return breaks;
}

} // namespace Drawing
