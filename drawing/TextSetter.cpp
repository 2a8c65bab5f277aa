#include "TextSetter.h"

#include <QRegularExpression>
#include <QStringView>

#include "Hyphenation.h"
#include "ReferenceText.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Drawing {

namespace {

using Pending = TextSetter::Pending;

qsizetype codePoints(const QString &text)
{
    return text.toUcs4().size();
}

// A long word is shaped to be measured a piece at a time, as far as its lines reach, and no
// part of one on a line is longer: HarfBuzz takes time with the square of a long run of marks
// or invisible characters, and a line of text holds far fewer.
constexpr qsizetype kShapedAtOnce = 1024; // UTF-16 units
// A cluster of more marks than this is measured in pieces.
constexpr qsizetype kLongestCluster = 32;
// A part measured from the whole word's glyphs misses the kerning across its ends, a ligature it
// splits and its hyphen's kerning: far less than this, in ems. Beyond it a part cannot fit.
constexpr long double kEstimateTolerance = 1;

// The next word of a paragraph from `at` on; empty at its end.
QStringView nextWord(QStringView paragraph, qsizetype &at)
{
    while (at < paragraph.size() && paragraph[at].isSpace())
        ++at;
    const qsizetype start = at;
    while (at < paragraph.size() && !paragraph[at].isSpace())
        ++at;
    return paragraph.sliced(start, at - start);
}

// The bytes of the UTF-8 the code point at `at` becomes, and its UTF-16 units.
std::pair<qsizetype, qsizetype> utf8Length(QStringView text, qsizetype at)
{
    const char16_t c = text[at].unicode();
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {4, 2};
    return {c < 0x80 ? 1 : c < 0x800 ? 2 : 3, 1}; // a lone surrogate becomes U+FFFD
}

} // namespace

// A word on its way into lines: what of it is set, where it may be broken, and the width of
// each of its beginnings, all found only as far as its lines need.
struct TextSetter::Pending
{
    QStringView text;    // the whole word
    qsizetype start = 0; // the part before is set
    // Ascending: the position, whether a hyphen is added. After a hyphen of the word's own, or at
    // a hyphenation point; found for the parts between its hyphens before `scanned`.
    QList<std::pair<qsizetype, bool>> breaks;
    qsizetype scanned = 0;
    // The width before each position measured, from the glyphs of the word shaped whole (or a
    // long one piecewise), and whether a glyph cluster begins there: a part ends only where one
    // does.
    std::vector<long double> before;
    std::vector<bool> clusterStart;

    qsizetype measured() const { return before.empty() ? 0 : qsizetype(before.size()) - 1; }
    long double width(qsizetype from, qsizetype to) const { return before[to] - before[from]; }
};

void TextSetter::measure(Pending &w, long double width) const
{
    if (w.before.empty()) {
        w.before.push_back(0);
        w.clusterStart.push_back(true);
    }
    while (w.measured() < w.text.size() &&
           (w.measured() <= w.start ||
            (w.width(w.start, w.measured()) <= width && w.measured() < w.start + kShapedAtOnce))) {
        const qsizetype from = w.measured();
        const qsizetype most = std::min(w.text.size(), from + kShapedAtOnce + kLongestCluster);
        qsizetype to = std::min(w.text.size(), from + kShapedAtOnce);
        while (to < w.text.size() &&
               (w.text[to].isLowSurrogate() || (w.text[to].isMark() && to < most)))
            ++to;
        // A short word is shaped once, for its measure and for being set whole.
        const ShapedText shaped = from == 0 && to == w.text.size()
                                      ? word(w.text.toString()).shaped
                                      : m_typeface.shape(w.text.sliced(from, to - from));
        std::vector<long double> advance(std::size_t(shaped.utf8.size()) + 1, 0);
        std::vector<bool> begins(advance.size(), false);
        for (const ShapedGlyph &g : shaped.glyphs) {
            advance[g.cluster] += g.advance * m_fontSize;
            begins[g.cluster] = true;
        }
        for (qsizetype at = from, byte = 0; at < to;) {
            const auto [bytes, units] = utf8Length(w.text, at);
            w.clusterStart.back() = at == from || begins[std::size_t(byte)];
            w.before.push_back(w.before.back() + advance[std::size_t(byte)]);
            w.clusterStart.push_back(true);
            if (units == 2) {
                w.before.push_back(w.before.back());
                w.clusterStart.back() = false;
                w.clusterStart.push_back(true);
            }
            at += units;
            byte += bytes;
        }
    }
}

void TextSetter::findBreaks(Pending &w) const
{
    while (w.scanned < w.text.size() && w.scanned < w.measured()) {
        const qsizetype start = w.scanned;
        qsizetype end = w.text.indexOf(u'-', start);
        if (end < 0)
            end = w.text.size();
        for (const qsizetype point : m_hyphenator->points(w.text.sliced(start, end - start)))
            w.breaks.append({start + point, true});
        // A break after the word's own hyphen, where letters follow it.
        if (end + 1 < w.text.size() && end > 0)
            w.breaks.append({end + 1, false});
        w.scanned = end + 1;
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

TextSetter::TextSetter(const QString &family, long double fontSize, long double measure,
                       const QStringList &paragraphs)
    : TextSetter(family, fontSize, measure, std::make_shared<const Hyphenator>(paragraphs))
{
}

TextSetter::TextSetter(const QString &family, long double fontSize, long double measure,
                       std::shared_ptr<const Hyphenator> hyphenator)
    : m_typeface(family, fontSize), m_hyphenator(std::move(hyphenator)), m_fontSize(fontSize),
      m_measure(measure), m_space(m_typeface.shape(u" ").width * fontSize),
      m_hyphen(m_typeface.shape(u"-").width * fontSize)
{
}

SetWord TextSetter::word(const QString &text) const
{
    if (const auto found = m_shaped.constFind(text); found != m_shaped.cend())
        return *found;
    SetWord w{text, m_typeface.shape(text), 0};
    w.width = w.shaped.width * m_fontSize;
    m_shaped.insert(text, w);
    return w;
}

QList<SetLine> TextSetter::setParagraph(const QString &paragraph, bool indented,
                                        qsizetype most) const
{
    qsizetype read = 0;
    Pending w;
    const auto nextPending = [&] {
        w = Pending();
        w.text = nextWord(paragraph, read);
        return !w.text.isEmpty();
    };
    bool more = nextPending();
    QList<SetLine> lines;
    while (more && lines.size() < most) {
        SetLine line;
        line.indent = lines.isEmpty() && indented ? m_fontSize : 0;
        const long double room = m_measure - line.indent;
        long double filled = 0; // the words alone
        const auto fits = [&](long double width) {
            return filled + width + line.words.size() * m_space * kTightestSpace <= room;
        };
        // Wider than this from the word's glyphs, a part does not fit when shaped on its own.
        const auto mayFit = [&] {
            return room - filled - line.words.size() * m_space * kTightestSpace +
                   kEstimateTolerance * m_fontSize;
        };
        const auto take = [&](SetWord part, qsizetype end) {
            filled += part.width;
            line.words.append(std::move(part));
            w.start = end;
        };
        while (more) {
            if (w.text.size() - w.start <= kShapedAtOnce) {
                SetWord rest = word(w.text.sliced(w.start).toString());
                if (fits(rest.width)) {
                    take(std::move(rest), w.text.size());
                    more = nextPending();
                    continue;
                }
            }
            const qsizetype gaps = line.words.size() - 1;
            const bool looseEnough = gaps > 0 && (room - filled) / gaps <= m_space * kLoosestSpace;
            if (!looseEnough) {
                // The longest first part that fits.
                measure(w, mayFit());
                findBreaks(w);
                for (auto b = w.breaks.crbegin(); b != w.breaks.crend() && b->first > w.start;
                     ++b) {
                    const long double hyphen = b->second ? m_hyphen : 0;
                    if (b->first > std::min(w.measured(), w.start + kShapedAtOnce) ||
                        w.width(w.start, b->first) + hyphen > mayFit())
                        continue;
                    SetWord part = word(w.text.sliced(w.start, b->first - w.start).toString() +
                                        (b->second ? u"-"_s : QString()));
                    if (fits(part.width)) {
                        line.hyphenated = b->second;
                        take(std::move(part), b->first);
                        break;
                    }
                }
            }
            if (line.words.isEmpty()) {
                // No break fits: cut by force after the last cluster that does, or the first.
                measure(w, mayFit());
                qsizetype first = w.start + 1;
                while (first < w.measured() && !w.clusterStart[std::size_t(first)])
                    ++first;
                qsizetype end = first;
                SetWord part;
                for (qsizetype at =
                         std::min({w.measured(), w.text.size() - 1, w.start + kShapedAtOnce});
                     at > first; --at)
                    if (w.clusterStart[std::size_t(at)] && w.width(w.start, at) <= mayFit()) {
                        part = word(w.text.sliced(w.start, at - w.start).toString());
                        if (fits(part.width)) {
                            end = at;
                            break;
                        }
                    }
                if (end == first)
                    part = word(w.text.sliced(w.start, first - w.start).toString());
                line.forced = true;
                take(std::move(part), end);
                if (w.start == w.text.size())
                    more = nextPending();
            }
            break;
        }
        line.lastOfParagraph = !more;
        const qsizetype gaps = line.words.size() - 1;
        line.space = line.lastOfParagraph || gaps == 0 ? m_space : (room - filled) / gaps;
        lines.append(std::move(line));
    }
    return lines;
}

QList<SetLine> TextSetter::setText(const QStringList &paragraphs) const
{
    QList<SetLine> lines;
    for (qsizetype k = 0; k < paragraphs.size(); ++k)
        lines += setParagraph(paragraphs[k], k > 0);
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
    // Side by side, every construction's measure is set in one run.
    static const auto hyphenator = std::make_shared<const Hyphenator>(referenceParagraphs());
    return TextSetter(family, fontSize, measure, hyphenator);
}

long double charactersPerLine(const QString &family, long double fontSize, long double measure)
{
    return meanCharactersPerFullLine(
        referenceTextSetter(family, fontSize, measure).setText(referenceParagraphs()));
}

} // namespace Drawing
