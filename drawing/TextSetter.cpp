#include "TextSetter.h"

#include <QRegularExpression>

#include "Hyphenation.h"
#include "ReferenceText.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace Drawing {

namespace {

using Pending = TextSetter::Pending;

Pending remainder(const Pending &word, qsizetype at);

qsizetype codePoints(const QString &text)
{
    return text.toUcs4().size();
}

} // namespace

// A word still to be set and where it may be broken: after a hyphen of its own, or at a
// hyphenation point with one added.
struct TextSetter::Pending
{
    QString text;
    QList<std::pair<qsizetype, bool>> breaks; // position, whether a hyphen is added
};

TextSetter::Pending TextSetter::pending(const QString &word) const
{
    Pending p{word, {}};
    qsizetype start = 0;
    while (start < word.size()) {
        qsizetype end = word.indexOf(u'-', start);
        if (end < 0)
            end = word.size();
        for (const qsizetype point :
             m_hyphenator->points(QStringView(word).sliced(start, end - start)))
            p.breaks.append({start + point, true});
        // A break after the word's own hyphen, where letters follow it.
        if (end + 1 < word.size() && end > 0)
            p.breaks.append({end + 1, false});
        start = end + 1;
    }
    return p;
}

namespace {

Pending remainder(const Pending &word, qsizetype at)
{
    Pending rest{word.text.sliced(at), {}};
    for (const auto &[position, hyphen] : word.breaks)
        if (position > at)
            rest.breaks.append({position - at, hyphen});
    return rest;
}

} // namespace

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
      m_measure(measure), m_space(m_typeface.shape(u" ").width * fontSize)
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

QList<SetLine> TextSetter::setParagraph(const QString &paragraph, bool indented) const
{
    static const QRegularExpression blanks(u"\\s+"_s);
    QList<Pending> words;
    for (const QString &w : paragraph.split(blanks, Qt::SkipEmptyParts))
        words.append(pending(w));

    QList<SetLine> lines;
    qsizetype next = 0;
    while (next < words.size()) {
        SetLine line;
        line.indent = lines.isEmpty() && indented ? m_fontSize : 0;
        const long double room = m_measure - line.indent;
        long double filled = 0; // the words alone
        const auto fits = [&](long double width) {
            return filled + width + line.words.size() * m_space * kTightestSpace <= room;
        };
        while (next < words.size()) {
            SetWord w = word(words[next].text);
            if (fits(w.width)) {
                filled += w.width;
                line.words.append(std::move(w));
                ++next;
                continue;
            }
            const qsizetype gaps = line.words.size() - 1;
            const bool looseEnough = gaps > 0 && (room - filled) / gaps <= m_space * kLoosestSpace;
            if (!looseEnough) {
                // The longest first part that fits.
                const Pending &whole = words[next];
                for (auto b = whole.breaks.crbegin(); b != whole.breaks.crend(); ++b) {
                    SetWord part =
                        word(whole.text.first(b->first) + (b->second ? u"-"_s : QString()));
                    if (fits(part.width)) {
                        filled += part.width;
                        line.words.append(std::move(part));
                        line.hyphenated = b->second;
                        words[next] = remainder(whole, b->first);
                        break;
                    }
                }
            }
            if (line.words.isEmpty()) {
                // A word wider than the measure with no break that fits: cut where it must.
                const Pending &whole = words[next];
                if (codePoints(whole.text) == 1) {
                    line.words.append(word(whole.text));
                    ++next;
                    break;
                }
                qsizetype at = whole.text.size() - 1;
                SetWord part;
                for (; at > 1; --at) {
                    if (whole.text[at - 1].isHighSurrogate())
                        continue;
                    part = word(whole.text.first(at) + u'-');
                    if (fits(part.width))
                        break;
                }
                if (at <= 1) {
                    at = whole.text[0].isHighSurrogate() ? 2 : 1;
                    part = word(whole.text.first(at) + u'-');
                }
                line.words.append(std::move(part));
                line.hyphenated = true;
                words[next] = remainder(whole, at);
            }
            break;
        }
        line.lastOfParagraph = next == words.size();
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
