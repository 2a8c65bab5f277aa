#include "TextSetter.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringView>
#include <QTextBoundaryFinder>

#include "Hyphenation.h"
#include "LineBreaking.h"
#include "ReferenceText.h"

#include <algorithm>
#include <future>
#include <limits>
#include <list>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Drawing {

namespace {

using Geometry::BreakItem;

qsizetype codePoints(const QString &text)
{
    return text.toUcs4().size();
}

// No part of a word on a line is longer than a shaped piece: HarfBuzz takes time with the square
// of a long run of marks or invisible characters, and a line of text holds far fewer.
constexpr qsizetype kShapedAtOnce = 1024; // UTF-16 units
// A cluster of more marks than this is measured in pieces.
constexpr qsizetype kLongestCluster = 32;

constexpr char16_t kSoftHyphen = 0x00ad;

// TeX's, with German babel's \frenchspacing: the same space after a sentence as within it.
constexpr long double kHyphenPenalty = 50;
// Beyond TeX's greatest tolerance: a line of one word and no space, which cannot meet the
// measure, is as bad as a line can be but may be set.
constexpr long double kTolerance = 10000;
constexpr long double kPretolerance = 100;
// The badness of a line whose spaces stretch as far as their stretch; the demerits for a line
// looser than that where fewer such lines are tried for, so many that their number comes first,
// and the badness the loosest line may be raised to then (spaces about 2.2 times their width).
constexpr long double kVeryLoose = 100;
constexpr long double kVeryLooseDemerits = 1e9L;
constexpr long double kLoosestTraded = 1500;
// The badness above which a setting is tried whose loosest line is less bad by this share
// (spaces 1.45 times their width).
constexpr long double kEasedFrom = 73;
constexpr long double kEased = 0.85L;
constexpr int kMostHyphensInARow = 2;
// A paragraph is read this many times as far as its lines asked for could hold, in quarter ems.
constexpr qsizetype kReadAhead = 4;

// The bytes of the UTF-8 the code point at `at` becomes, and its UTF-16 units.
std::pair<qsizetype, qsizetype> utf8Length(QStringView text, qsizetype at)
{
    const char16_t c = text[at].unicode();
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {4, 2};
    return {c < 0x80 ? 1 : c < 0x800 ? 2 : 3, 1}; // a lone surrogate becomes U+FFFD
}

bool isUrl(QStringView word)
{
    return word.contains(u"://"_s) || word.startsWith(u"www."_s, Qt::CaseInsensitive);
}

bool isUrlSeparator(QChar c)
{
    return QStringView(u"/.?&-").contains(c);
}

bool isDash(QChar c)
{
    return c == u'\u2014' || c == u'\u2013' || c == u'/';
}

// The shares of their widths by which characters hang into the margin at the start of a line
// and at its end.
struct Hanging
{
    char16_t character;
    long double start, end;
};
constexpr Hanging kHanging[] = {
    {u'-', 0, 0.7L},         {u'\u2010', 0, 0.7L},    {u'\u2013', 0, 0.7L},
    {u'\u2014', 0, 0.5L},    {u',', 0, 0.7L},         {u'.', 0, 0.7L},
    {u':', 0, 0.5L},         {u';', 0, 0.5L},         {u'!', 0, 0.2L},
    {u'?', 0, 0.2L},         {u'\u201e', 0.7L, 0.7L}, {u'\u201a', 0.7L, 0.7L},
    {u'\u201c', 0.7L, 0.7L}, {u'\u2018', 0.7L, 0.7L}, {u'\u201d', 0.7L, 0.7L},
    {u'\u2019', 0.7L, 0.7L}, {u'"', 0.5L, 0.5L},      {u'\'', 0.5L, 0.5L},
    {u'\u00bb', 0.5L, 0.5L}, {u'\u00ab', 0.5L, 0.5L}, {u'\u203a', 0.5L, 0.5L},
    {u'\u2039', 0.5L, 0.5L},
};

// Marks a box's source: the indent, and the empty box that begins a line where the word after
// it hangs into the margin.
constexpr qsizetype kIndent = -1;
constexpr qsizetype kHangsAtStart = -2;

int hyphensInARow(const Geometry::BrokenParagraph &paragraph)
{
    int run = 0, longest = 0;
    for (const Geometry::BrokenLine &b : paragraph.lines)
        longest = std::max(longest, run = b.flagged ? run + 1 : 0);
    return longest;
}

} // namespace

long double hangingShare(QChar c, LineEdge edge)
{
    for (const Hanging &h : kHanging)
        if (h.character == c.unicode())
            return edge == LineEdge::Start ? h.start : h.end;
    return 0;
}

// Hyphenation points are found in each part between the other breaks.
std::vector<std::pair<qsizetype, BreakKind>>
wordBreaks(QStringView word, const QList<qsizetype> &soft, const Hyphenator &hyphenator)
{
    std::vector<std::pair<qsizetype, BreakKind>> breaks;
    const bool url = isUrl(word);
    if (url) {
        for (qsizetype at = 1; at < word.size(); ++at)
            if (isUrlSeparator(word[at - 1]) && !isUrlSeparator(word[at]))
                breaks.push_back({at, BreakKind::Plain});
        return breaks;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, word);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < word.size();
         at = finder.toNextBoundary())
        // A dash stays with the word before it.
        if ((finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) && !isDash(word[at]))
            breaks.push_back({at, word[at - 1] == u'-' ? BreakKind::OwnHyphen : BreakKind::Plain});
    for (qsizetype at = 1; at < word.size(); ++at)
        if ((isDash(word[at - 1]) && !isDash(word[at])) ||
            (word[at - 1] == u'-' && word[at].isLetter()))
            breaks.push_back({at, word[at - 1] == u'-' ? BreakKind::OwnHyphen : BreakKind::Plain});
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end(),
                             [](const auto &a, const auto &b) { return a.first == b.first; }),
                 breaks.end());
    std::vector<std::pair<qsizetype, BreakKind>> points;
    if (!soft.isEmpty()) {
        for (const qsizetype at : soft)
            if (at > 0 && at < word.size())
                points.push_back({at, BreakKind::Hyphenation});
    } else {
        qsizetype from = 0;
        for (std::size_t k = 0; k <= breaks.size(); ++k) {
            const qsizetype to = k < breaks.size() ? breaks[k].first : word.size();
            for (const qsizetype p : hyphenator.points(word.sliced(from, to - from)))
                points.push_back({from + p, BreakKind::Hyphenation});
            from = to;
        }
    }
    breaks.insert(breaks.end(), points.begin(), points.end());
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end(),
                             [](const auto &a, const auto &b) { return a.first == b.first; }),
                 breaks.end());
    return breaks;
}

// A paragraph's items for the line breaker, and for each the text it sets: a box its range of
// the text (none for the indent), a penalty how the line breaks there.
struct TextSetter::Items
{
    struct Source
    {
        qsizetype from = 0, to = 0;
        BreakKind kind = BreakKind::Plain;
    };
    std::vector<BreakItem> items;
    std::vector<Source> sources;
    long double lastHanging = 0; // of the last word's last character

    void add(BreakItem item, Source source)
    {
        items.push_back(item);
        sources.push_back(source);
    }
};

// What setting text in a family at a size learns whatever the measure: the face, each word
// shaped, and where it may break. Setters on several threads may share it: the mutex guards it.
struct TextSetter::Shaping
{
    Shaping(const QString &family, long double size)
        : typeface(family, size), face(typeface.file()), fontSize(size),
          space(typeface.shape(u" ").width * size)
    {
    }

    Typeface typeface;
    // A copy: the face's list grows as fallbacks are needed.
    const FaceFile face;
    const long double fontSize, space;
    std::mutex mutex;
    QHash<QString, SetWord> shaped; // a word recurs, and is tried on line after line
    QHash<QString, std::vector<std::pair<qsizetype, BreakKind>>> breaks;
    // A word's items where none of its pieces needs cutting, the widest piece's width to tell.
    struct WordItems
    {
        Items items;
        long double widest = 0;
    };
    QHash<QString, WordItems> words;
};

// A word without soft hyphens is made into items once, whatever the measure: only where a piece
// is wider than the room is it cut, and made anew.
void TextSetter::addWord(Items &items, QStringView text, qsizetype offset,
                         const QList<qsizetype> &soft, long double room) const
{
    if (!soft.isEmpty() || text.size() > kShapedAtOnce)
        return addWordPieces(items, text, offset, soft, room);
    const QString key = text.toString();
    auto found = m_shaping->words.constFind(key);
    if (found == m_shaping->words.cend()) {
        Shaping::WordItems word;
        addWordPieces(word.items, text, 0, soft, std::numeric_limits<long double>::infinity());
        for (const BreakItem &item : word.items.items)
            if (item.kind == BreakItem::Kind::Box)
                word.widest = std::max(word.widest, item.width);
        found = m_shaping->words.insert(key, std::move(word));
    }
    if (found->widest > room)
        return addWordPieces(items, text, offset, soft, room);
    const Items &word = found->items;
    for (std::size_t i = 0; i < word.items.size(); ++i) {
        Items::Source source = word.sources[i];
        if (word.items[i].kind == BreakItem::Kind::Box) {
            source.from += offset;
            source.to += offset;
        }
        items.add(word.items[i], source);
    }
    items.lastHanging = word.lastHanging;
}

// The word's boxes and the breaks between them; a run between breaks wider than the room, or
// longer than a shaped piece, cut by force where it is full.
void TextSetter::addWordPieces(Items &items, QStringView text, qsizetype offset,
                               const QList<qsizetype> &soft, long double room) const
{
    // The width before each position, from the word's glyphs, and whether a cluster begins there.
    std::vector<long double> before{0};
    std::vector<bool> clusterStart{true};
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype most = std::min(text.size(), from + kShapedAtOnce + kLongestCluster);
        qsizetype to = std::min(text.size(), from + kShapedAtOnce);
        while (to < text.size() && (text[to].isLowSurrogate() || (text[to].isMark() && to < most)))
            ++to;
        // A short word is shaped once, for its measure and for being set whole.
        const ShapedText shaped = from == 0 && to == text.size()
                                      ? word(text.toString()).shaped
                                      : typeface().shape(text.sliced(from, to - from));
        std::vector<long double> advance(std::size_t(shaped.utf8.size()) + 1, 0);
        std::vector<bool> begins(advance.size(), false);
        for (const ShapedGlyph &g : shaped.glyphs) {
            advance[g.cluster] += g.advance * m_fontSize;
            begins[g.cluster] = true;
        }
        for (qsizetype at = from, byte = 0; at < to;) {
            const auto [bytes, units] = utf8Length(text, at);
            clusterStart.back() = at == from || begins[std::size_t(byte)];
            before.push_back(before.back() + advance[std::size_t(byte)]);
            clusterStart.push_back(true);
            if (units == 2) {
                before.push_back(before.back());
                clusterStart.back() = false;
                clusterStart.push_back(true);
            }
            at += units;
            byte += bytes;
        }
        from = to;
    }
    const auto width = [&](qsizetype from, qsizetype to) {
        return before[std::size_t(to)] - before[std::size_t(from)];
    };

    std::vector<std::pair<qsizetype, BreakKind>> breaks;
    if (!soft.isEmpty()) {
        breaks = wordBreaks(text, soft, hyphenator());
    } else {
        const QString key = text.toString();
        auto found = m_shaping->breaks.find(key);
        if (found == m_shaping->breaks.end())
            found = m_shaping->breaks.insert(key, wordBreaks(text, soft, hyphenator()));
        breaks = *found;
    }
    breaks.push_back({text.size(), BreakKind::Plain});
    qsizetype start = 0;
    for (const auto &[end, kind] : breaks) {
        // Cut where the run is full: after the last cluster that fits when shaped, or the first.
        while (end - start > kShapedAtOnce || width(start, end) > room) {
            qsizetype first = start + 1;
            while (first < end && !clusterStart[std::size_t(first)])
                ++first;
            qsizetype cut = first;
            for (qsizetype at = std::min(end - 1, start + kShapedAtOnce); at > first; --at)
                if (clusterStart[std::size_t(at)] && width(start, at) <= room &&
                    word(text.sliced(start, at - start).toString()).width <= room) {
                    cut = at;
                    break;
                }
            if (cut >= end)
                break;
            items.add(BreakItem::box(width(start, cut)), {offset + start, offset + cut});
            items.add(BreakItem::penaltyOf(0, Geometry::kForcedBreak), {0, 0, BreakKind::Cut});
            start = cut;
        }
        items.add(BreakItem::box(width(start, end)), {offset + start, offset + end});
        if (end == text.size()) {
            items.lastHanging = hanging(text.back(), LineEdge::End);
            break;
        }
        if (kind == BreakKind::Hyphenation) {
            // The hyphen as it stands after the part, kerning and all, against the part's
            // width within the whole word.
            items.add(BreakItem::penaltyOf(word(text.first(end) + u'-').width -
                                               before[std::size_t(end)] -
                                               hanging(u'-', LineEdge::End),
                                           kHyphenPenalty, true),
                      {0, 0, kind});
        } else {
            items.add(BreakItem::penaltyOf(-hanging(text[end - 1], LineEdge::End),
                                           kind == BreakKind::OwnHyphen ? kHyphenPenalty : 0,
                                           kind == BreakKind::OwnHyphen),
                      {0, 0, kind});
        }
        start = end;
    }
}

long double SetLine::width() const
{
    long double sum = indent;
    for (const SetWord &w : words)
        sum += w.width;
    return sum + space * std::max<qsizetype>(words.size() - 1, 0);
}

qsizetype SetLine::characters() const
{
    qsizetype sum = std::max<qsizetype>(words.size() - 1, 0);
    for (const SetWord &w : words)
        sum += codePoints(w.text);
    return sum;
}

namespace {

// Reading the patterns takes about as long as fontconfig's start: the two run side by side.
std::shared_future<std::shared_ptr<const Hyphenator>> hyphenatorFor(const QStringList &paragraphs)
{
    return std::async(std::launch::async,
                      [paragraphs] { return std::make_shared<const Hyphenator>(paragraphs); })
        .share();
}

} // namespace

TextSetter::TextSetter(const QString &family, long double fontSize, long double measure,
                       const QStringList &paragraphs)
    : TextSetter(family, fontSize, measure, hyphenatorFor(paragraphs))
{
}

TextSetter::TextSetter(const QString &family, long double fontSize, long double measure,
                       std::shared_future<std::shared_ptr<const Hyphenator>> hyphenator)
    : TextSetter(std::make_shared<Shaping>(family, fontSize), measure, std::move(hyphenator))
{
}

TextSetter::TextSetter(std::shared_ptr<Shaping> shaping, long double measure,
                       std::shared_future<std::shared_ptr<const Hyphenator>> hyphenator)
    : m_hyphenator(std::move(hyphenator)), m_shaping(std::move(shaping)),
      m_fontSize(m_shaping->fontSize), m_measure(measure), m_space(m_shaping->space)
{
}

const Typeface &TextSetter::typeface() const
{
    return m_shaping->typeface;
}

const FaceFile &TextSetter::face() const
{
    return m_shaping->face;
}

SetWord TextSetter::word(const QString &text) const
{
    if (const auto found = m_shaping->shaped.constFind(text); found != m_shaping->shaped.cend())
        return *found;
    SetWord w{text, typeface().shape(text), 0};
    w.width = w.shaped.width * m_fontSize;
    m_shaping->shaped.insert(text, w);
    return w;
}

long double TextSetter::hanging(QChar c, LineEdge edge) const
{
    const long double share = hangingShare(c, edge);
    return share > 0 ? share * word(QString(c)).width : 0;
}

QList<SetLine> TextSetter::setChunk(const QString &paragraph, bool indented, bool whole,
                                    int looseness) const
{
    // Soft hyphens leave the text and mark where its words may break.
    QString text;
    text.reserve(paragraph.size());
    QList<qsizetype> soft;
    for (const QChar c : paragraph) {
        if (c == kSoftHyphen)
            soft.append(text.size());
        else
            text.append(c);
    }
    // The shared words are read and added to only under the lock; the lines are broken without.
    std::unique_lock lock(m_shaping->mutex);
    Items items;
    if (indented)
        items.add(BreakItem::box(m_fontSize), {kIndent, kIndent});
    for (qsizetype at = 0, k = 0; at < text.size();) {
        while (at < text.size() && text[at].isSpace())
            ++at;
        const qsizetype start = at;
        while (at < text.size() && !text[at].isSpace())
            ++at;
        if (at == start)
            break;
        const bool afterIndent = !items.items.empty() && items.sources.back().to < 0;
        const long double lead = afterIndent ? 0 : hanging(text[start], LineEdge::Start);
        if (!items.items.empty() && !afterIndent) {
            // Breaking after a word that hangs into the margin leaves it the more room.
            if (items.lastHanging > 0)
                items.add(BreakItem::penaltyOf(-items.lastHanging, 0), {0, 0, BreakKind::Plain});
            items.add(
                BreakItem::glue(m_space + lead, m_space * kSpaceStretch, m_space * kSpaceShrink),
                {});
        }
        // A line begun with the word has room for what hangs; within a line, the space before
        // it gives that back.
        if (lead > 0) {
            items.add(BreakItem::box(0), {kHangsAtStart, kHangsAtStart});
            items.add(BreakItem::penaltyOf(0, Geometry::kInfinitePenalty), {});
            items.add(BreakItem::glue(-lead, 0, 0), {});
        }
        QList<qsizetype> inWord;
        for (; k < soft.size() && soft[k] <= at; ++k)
            if (soft[k] > start)
                inWord.append(soft[k] - start);
        const bool firstWord = start == 0 || items.items.size() <= 1;
        addWord(items, QStringView(text).sliced(start, at - start), start, inWord,
                m_measure - (indented && firstWord ? m_fontSize : 0));
    }
    if (items.items.empty())
        return {};
    lock.unlock();
    Geometry::appendParagraphEnd(items.items);

    Geometry::BreakParameters parameters;
    parameters.lineWidths = {m_measure};
    parameters.tolerance = kTolerance;
    parameters.pretolerance = kPretolerance;
    const auto brokenWith = [&](long double veryLoose, long double tolerance) {
        parameters.veryLooseDemerits = veryLoose;
        parameters.tolerance = tolerance;
        parameters.pretolerance = std::min(kPretolerance, tolerance);
        parameters.maxConsecutiveFlagged = 0;
        Geometry::BrokenParagraph broken = Geometry::breakParagraph(items.items, parameters);
        // More hyphens in a row than the most only where the paragraph has no other setting
        // without an overfull line.
        if (hyphensInARow(broken) > kMostHyphensInARow) {
            parameters.maxConsecutiveFlagged = kMostHyphensInARow;
            Geometry::BrokenParagraph limited = Geometry::breakParagraph(items.items, parameters);
            if (std::none_of(limited.lines.begin(), limited.lines.end(),
                             [](const Geometry::BrokenLine &l) { return l.overfull; }))
                broken = std::move(limited);
        }
        return broken;
    };
    // How loose a setting's full lines are: those stretched beyond their stretch, then the
    // loosest's badness, then the demerits.
    const auto loosenessOf = [](const Geometry::BrokenParagraph &p) {
        int loose = 0;
        long double loosest = 0;
        for (std::size_t i = 0; i + 1 < p.lines.size(); ++i) {
            loose += p.lines[i].badness > kVeryLoose;
            loosest = std::max(loosest, p.lines[i].badness);
        }
        return std::make_tuple(loose, loosest, p.demerits);
    };
    // Beyond TeX: where lines are left looser than their stretch, a setting with fewer of them
    // paid for by lines less loose, then one whose loosest line is less loose; never more
    // hyphens in a row, nor a line overfull.
    parameters.looseness = looseness;
    Geometry::BrokenParagraph broken = brokenWith(0, looseness == 0 ? kTolerance : kLoosestTraded);
    const auto take = [&](Geometry::BrokenParagraph other, long double loosestAllowed) {
        if (loosenessOf(other) < loosenessOf(broken) &&
            std::get<1>(loosenessOf(other)) <= loosestAllowed &&
            hyphensInARow(other) <= std::max(kMostHyphensInARow, hyphensInARow(broken)) &&
            std::none_of(other.lines.begin(), other.lines.end(),
                         [](const Geometry::BrokenLine &l) { return l.overfull; }))
            broken = std::move(other);
    };
    if (const auto [loose, loosest, demerits] = loosenessOf(broken); loose > 0 && looseness == 0) {
        const long double allowed = std::max(loosest, kLoosestTraded);
        take(brokenWith(kVeryLooseDemerits, allowed), allowed);
    }
    if (const long double loosest = std::get<1>(loosenessOf(broken));
        loosest > kEasedFrom && looseness == 0)
        take(brokenWith(0, loosest * kEased), loosest);

    lock.lock();
    QList<SetLine> lines;
    for (const Geometry::BrokenLine &b : broken.lines) {
        SetLine line;
        qsizetype from = -1, to = -1;
        const auto endWord = [&] {
            if (from >= 0)
                line.words.append(word(text.sliced(from, to - from)));
            from = -1;
        };
        for (std::size_t i = b.start; i < b.end && i < items.sources.size(); ++i) {
            const BreakItem &item = items.items[i];
            const auto &source = items.sources[i];
            if (item.kind == BreakItem::Kind::Glue) {
                endWord();
            } else if (item.kind == BreakItem::Kind::Box) {
                if (source.from == kHangsAtStart) {
                    if (i == b.start)
                        line.hangsAtStart = -items.items[i + 2].width;
                } else if (source.from == kIndent) {
                    line.indent = item.width;
                } else {
                    if (from < 0)
                        from = source.from;
                    to = source.to;
                }
            }
        }
        const bool atPenalty =
            b.end < items.sources.size() && items.items[b.end].kind == BreakItem::Kind::Penalty;
        const BreakKind kind = atPenalty ? items.sources[b.end].kind : BreakKind::Plain;
        line.hyphenated = atPenalty && kind == BreakKind::Hyphenation;
        if (line.hyphenated && from >= 0) {
            line.words.append(word(text.sliced(from, to - from) + u'-'));
            from = -1;
        }
        endWord();
        line.forced = b.overfull || (atPenalty && kind == BreakKind::Cut);
        line.lastOfParagraph = whole && &b == &broken.lines.back();
        if (!line.lastOfParagraph && !line.forced && !line.words.isEmpty())
            line.protrusion = hanging(line.words.back().text.back(), LineEdge::End);
        long double filled = 0;
        for (const SetWord &w : line.words)
            filled += w.width;
        const qsizetype gaps = line.words.size() - 1;
        // A last line at its natural spaces, or shrunk where those would overrun the measure.
        const long double justified =
            gaps > 0
                ? (m_measure + line.hangsAtStart + line.protrusion - line.indent - filled) / gaps
                : m_space;
        line.space = line.lastOfParagraph ? std::min(m_space, justified) : justified;
        if (!line.words.isEmpty())
            lines.append(std::move(line));
    }
    return lines;
}

QList<SetLine> TextSetter::setParagraph(const QString &paragraph, bool indented, qsizetype most,
                                        int looseness) const
{
    if (most <= 0)
        return {};
    // The breaker needs the whole paragraph, but no more of one than can reach the lines asked
    // for: a part, ending at a space where one is near, its last line dropped, as it may not be
    // the one the whole paragraph would have.
    const long double perLine = std::max(m_measure / (m_fontSize / 4), 1.0L);
    const long double wanted = std::min<long double>(most, paragraph.size()) + 1;
    for (long double read = wanted * perLine * kReadAhead;; read *= 2) {
        if (read >= paragraph.size()) {
            QList<SetLine> lines = setChunk(paragraph, indented, true, looseness);
            if (lines.size() > most)
                lines.resize(most);
            return lines;
        }
        qsizetype end = qsizetype(read);
        if (QChar::isLowSurrogate(paragraph[end].unicode()))
            ++end;
        const qsizetype space = paragraph.lastIndexOf(u' ', end);
        if (space > end / 2)
            end = space;
        QList<SetLine> lines = setChunk(paragraph.first(end), indented, false, 0);
        if (lines.size() > most) {
            lines.resize(most);
            return lines;
        }
    }
}

QList<SetLine> TextSetter::setText(const QStringList &paragraphs) const
{
    QList<SetLine> lines;
    for (qsizetype k = 0; k < paragraphs.size(); ++k)
        lines += setParagraph(paragraphs[k], k > 0);
    return lines;
}

namespace {

// Whether a paragraph's first line stands alone at the foot of a page, or its last alone at
// the head of one, at any of the pages' ends up to the one given; after the last page, no head
// is shown.
bool linesStandAlone(const QList<SetParagraph> &paragraphs, qsizetype pageLines, qsizetype ends,
                     qsizetype pages)
{
    qsizetype start = 0;
    for (const SetParagraph &p : paragraphs) {
        const qsizetype size = p.lines.size(), end = start + size;
        if (size > 1 && start % pageLines == pageLines - 1 && start / pageLines < ends)
            return true;
        if (size > 1 && p.lines.back().lastOfParagraph && (end - 1) % pageLines == 0 &&
            (end - 1) / pageLines <= std::min(ends, pages - 1))
            return true;
        start = end;
        if (start >= ends * pageLines + 1)
            break;
    }
    return false;
}

qsizetype lineCount(const QList<SetParagraph> &paragraphs)
{
    qsizetype count = 0;
    for (const SetParagraph &p : paragraphs)
        count += p.lines.size();
    return count;
}

} // namespace

void keepLinesTogether(const TextSetter &setter, QList<SetParagraph> &paragraphs,
                       qsizetype pageLines, qsizetype pages)
{
    if (pageLines < 2)
        return;
    const qsizetype full = std::min(lineCount(paragraphs), pageLines * pages);
    // The lines looser than their stretch, then the loosest.
    const auto loosenessOf = [&](const QList<SetLine> &lines) {
        int loose = 0;
        long double loosest = 0;
        for (const SetLine &l : lines)
            if (!l.lastOfParagraph) {
                loose += l.space > setter.space() * (1 + kSpaceStretch);
                loosest = std::max(loosest, l.space);
            }
        return std::make_pair(loose, loosest);
    };
    for (qsizetype page = 1; page <= pages; ++page) {
        if (!linesStandAlone(paragraphs, pageLines, page, pages))
            continue;
        // The paragraphs with a line on the page, or its first line just after it.
        QList<SetParagraph> best;
        std::pair<int, long double> bestLooseness{std::numeric_limits<int>::max(), 0};
        qsizetype start = 0;
        for (qsizetype k = 0; k < paragraphs.size() && start <= page * pageLines; ++k) {
            const SetParagraph &p = paragraphs[k];
            const qsizetype end = start + p.lines.size();
            if (end > (page - 1) * pageLines && !p.lines.isEmpty() &&
                p.lines.back().lastOfParagraph)
                for (const int looseness : {1, -1}) {
                    QList<SetParagraph> tried = paragraphs;
                    tried[k].lines = setter.setParagraph(
                        p.text, p.indented, std::numeric_limits<qsizetype>::max(), looseness);
                    if (tried[k].lines.size() != p.lines.size() + looseness ||
                        lineCount(tried) < full || linesStandAlone(tried, pageLines, page, pages))
                        continue;
                    const auto l = loosenessOf(tried[k].lines);
                    if (l < bestLooseness) {
                        bestLooseness = l;
                        best = std::move(tried);
                    }
                }
            start = end;
        }
        if (!best.isEmpty())
            paragraphs = std::move(best);
    }
}

QList<SetLine> linesOf(const QList<SetParagraph> &paragraphs)
{
    QList<SetLine> lines;
    for (const SetParagraph &p : paragraphs)
        lines += p.lines;
    return lines;
}

QStringList paragraphsOf(const QString &text)
{
    static const QRegularExpression blankLine(u"\\n[ \\t\\r]*\\n"_s);
    QStringList paragraphs;
    QString normalised = text;
    normalised.replace(u"\r\n"_s, u"\n"_s);
    for (QString p : normalised.split(blankLine)) {
        p = p.simplified();
        if (!p.isEmpty())
            paragraphs.append(p);
    }
    return paragraphs;
}

long double meanCharactersPerFullLine(const QList<SetLine> &lines)
{
    // Where every paragraph fits on one line, its lines stand in for full ones.
    qsizetype count = 0, characters = 0, all = 0;
    for (const SetLine &l : lines) {
        all += l.characters();
        if (!l.lastOfParagraph) {
            ++count;
            characters += l.characters();
        }
    }
    if (count == 0)
        return lines.isEmpty() ? 0 : static_cast<long double>(all) / lines.size();
    return static_cast<long double>(characters) / count;
}

const QStringList &referenceParagraphs()
{
    static const QStringList paragraphs = paragraphsOf(referenceText());
    return paragraphs;
}

TextSetter referenceTextSetter(const QString &family, long double fontSize, long double measure)
{
    // Side by side, every construction's measure is set in one run; a designer trying fonts
    // comes back to one.
    constexpr std::size_t kFontsKept = 4;
    static const auto hyphenator = hyphenatorFor(referenceParagraphs());
    static std::mutex mutex;
    static std::list<
        std::pair<std::pair<QString, long double>, std::shared_ptr<TextSetter::Shaping>>>
        kept; // the most recently used first
    const std::pair key(family, fontSize);
    std::shared_ptr<TextSetter::Shaping> shaping;
    {
        const std::lock_guard guard(mutex);
        const auto found = std::find_if(kept.begin(), kept.end(),
                                        [&](const auto &entry) { return entry.first == key; });
        if (found != kept.end()) {
            kept.splice(kept.begin(), kept, found);
            shaping = found->second;
        }
    }
    if (!shaping) {
        // Opened without the lock, which another font's setting would otherwise wait for; one
        // opened twice at once is kept once.
        shaping = std::make_shared<TextSetter::Shaping>(family, fontSize);
        const std::lock_guard guard(mutex);
        const auto found = std::find_if(kept.begin(), kept.end(),
                                        [&](const auto &entry) { return entry.first == key; });
        if (found != kept.end()) {
            shaping = found->second;
        } else {
            kept.emplace_front(key, shaping);
            if (kept.size() > kFontsKept)
                kept.pop_back();
        }
    }
    return TextSetter(std::move(shaping), measure, hyphenator);
}

long double charactersPerLine(const QString &family, long double fontSize, long double measure)
{
    return meanCharactersPerFullLine(
        referenceTextSetter(family, fontSize, measure).setText(referenceParagraphs()));
}

} // namespace Drawing
