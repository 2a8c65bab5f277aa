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

QSet<QByteArray> substringsOf(const QStringList &texts)
{
    static const QRegularExpression blanks(u"[\\s\\-]+"_s);
    QSet<QByteArray> substrings{"."};
    QSet<QString> seen;
    for (const QString &text : texts)
        for (const QString &token : text.split(blanks, Qt::SkipEmptyParts)) {
            if (seen.contains(token))
                continue;
            seen.insert(token);
            const QByteArray w = patternSpelling(token).value_or(QByteArray());
            for (qsizetype from = 0; from < w.size(); ++from)
                for (qsizetype n = 1; n <= kLongestPattern && from + n <= w.size(); ++n) {
                    const QByteArray s = w.sliced(from, n);
                    substrings.insert(s);
                    substrings.insert('.' + s);
                    substrings.insert(s + '.');
                    substrings.insert('.' + s + '.');
                }
        }
    return substrings;
}

// The file cut down to the patterns whose letters are among the substrings, and the prefixes
// of the others that are, as patterns that break nothing: each level of the file on its own.
QByteArray patternsAmong(const QSet<QByteArray> &substrings)
{
    const QList<QByteArray> lines = patternFile().split('\n');
    QByteArray out = lines.front() + '\n'; // the charset
    QList<QByteArray> kept;
    QSet<QByteArray> keys, prefixes;
    QList<QByteArray> prefixOrder;
    const auto endLevel = [&] {
        for (const QByteArray &line : kept)
            out += line + '\n';
        for (const QByteArray &prefix : prefixOrder)
            if (!keys.contains(prefix))
                out += prefix + '\n';
        kept.clear();
        keys.clear();
        prefixes.clear();
        prefixOrder.clear();
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.front() == '%' || line.front() == '#')
            continue;
        if (line.front() >= 'A' && line.front() <= 'Z') {
            if (line == "NEXTLEVEL")
                endLevel();
            out += line + '\n';
            continue;
        }
        const qsizetype slash = line.indexOf('/');
        QByteArray key;
        for (const char c : QByteArrayView(line).first(slash < 0 ? line.size() : slash))
            if (c < '0' || c > '9')
                key += c;
        if (substrings.contains(key)) {
            kept.append(line);
            keys.insert(key);
        }
        for (qsizetype n = 1; n < key.size(); ++n) {
            const QByteArray prefix = key.first(n);
            if (!prefixes.contains(prefix) && substrings.contains(prefix)) {
                prefixes.insert(prefix);
                prefixOrder.append(prefix);
            }
        }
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
    : m_substrings(wholeFile ? QSet<QByteArray>() : substringsOf(texts)), m_wholeFile(wholeFile),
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
        (!m_wholeFile && !m_substrings.contains(*spelled)))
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
