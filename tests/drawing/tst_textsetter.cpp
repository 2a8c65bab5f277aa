// The proof's setter on its own: where German words break, and how the reference text's lines
// fill the measure, so that a fault shows in the function that makes it rather than in a PDF.

#include <QTest>

#include "Hyphenation.h"
#include "ReferenceText.h"
#include "TestSupport.h"
#include "TextSetter.h"

#include <algorithm>
#include <cmath>
#include <future>

using namespace Qt::StringLiterals;

namespace {

// "Satz-spie-gel": the word with a hyphen at each of its points.
QString hyphenated(const QString &word)
{
    QString text = word;
    const QList<qsizetype> points = Drawing::Hyphenator({word}).points(word);
    for (auto p = points.crbegin(); p != points.crend(); ++p)
        text.insert(*p, u'-');
    return text;
}

QStringList referenceParagraphs()
{
    return Drawing::paragraphsOf(Drawing::referenceText());
}

// Each line's words, their widths and its spaces, to the last digit.
QStringList described(const QList<Drawing::SetLine> &lines)
{
    const auto digits = [](long double x) { return QString::asprintf("%.21Lg", x); };
    QStringList text;
    for (const Drawing::SetLine &l : lines) {
        QString line = digits(l.indent) + u' ' + digits(l.space) + u' ' + digits(l.protrusion) +
                       u' ' + digits(l.hangsAtStart) + (l.forced ? u" forced"_s : QString());
        for (const Drawing::SetWord &w : l.words)
            line += u" ["_s + w.text + u' ' + digits(w.width) + u']';
        text.append(line);
    }
    return text;
}

} // namespace

class TestTextSetter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hyphenationPoints_data();
    void hyphenationPoints();
    void cutPatternsBreakAsTheWholeFile();
    void breaksWhereTheTextAllows_data();
    void breaksWhereTheTextAllows();
    void paragraphsOfText_data();
    void paragraphsOfText();
    void linesFillTheMeasure_data();
    void linesFillTheMeasure();
    void punctuationHangs_data();
    void punctuationHangs();
    void wordWiderThanTheMeasure();
    void runsWithoutBreaks_data();
    void runsWithoutBreaks();
    void noMoreLinesThanAsked_data();
    void noMoreLinesThanAsked();
    void sharedWordsSetAsAFreshSetter();
};

void TestTextSetter::hyphenationPoints_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");

    QTest::addRow("compound") << u"Satzspiegel"_s << u"Satz-spie-gel"_s;
    QTest::addRow("three parts") << u"Werkdruckpapier"_s << u"Werk-druck-pa-pier"_s;
    QTest::addRow("umlaut") << u"Seitenverhältnisberechnung"_s
                            << u"Sei-ten-ver-hält-nis-be-rech-nung"_s;
    QTest::addRow("lowercase") << u"silbentrennung"_s << u"sil-ben-tren-nung"_s;
    QTest::addRow("punctuation around") << u"»Zeilenabstand,«"_s << u"»Zei-len-ab-stand,«"_s;
    QTest::addRow("two letters before a break") << u"Papier"_s << u"Pa-pier"_s;
    QTest::addRow("two letters after a break") << u"Seite"_s << u"Sei-te"_s;
    QTest::addRow("eszett, two letters after") << u"Straße"_s << u"Stra-ße"_s;
    QTest::addRow("one letter after a break") << u"Ofen"_s << u"Ofen"_s;
    QTest::addRow("all capitals") << u"BUCHSTABEN"_s << u"BUCHSTABEN"_s;
    QTest::addRow("with a digit") << u"Buchstaben2"_s << u"Buchstaben2"_s;
    QTest::addRow("beyond latin-1") << u"Buchstabenʼ"_s << u"Buchstabenʼ"_s;
}

void TestTextSetter::hyphenationPoints()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);

    QCOMPARE(hyphenated(word), expected);
}

// The cut-down automaton against libhyphen's own from the whole file, on every word the proof
// sets by default. Reading the whole file takes seconds.
void TestTextSetter::cutPatternsBreakAsTheWholeFile()
{
    const QStringList paragraphs = referenceParagraphs();
    const Drawing::Hyphenator cut(paragraphs), whole({}, true);
    qsizetype broken = 0;
    for (const QString &paragraph : paragraphs)
        for (const QString &token : paragraph.split(u' '))
            for (const QString &word : token.split(u'-')) {
                const QList<qsizetype> points = whole.points(word);
                QCOMPARE(cut.points(word), points);
                broken += points.isEmpty() ? 0 : 1;
            }
    QVERIFY(broken > 100);
}

void TestTextSetter::breaksWhereTheTextAllows_data()
{
    QTest::addColumn<QString>("text");
    // Each break marked: "-" where a hyphen is added, "|" where the line ends as the text does.
    QTest::addColumn<QString>("marked");

    QTest::addRow("German quotes")
        << u"„Seitenverhältnisberechnung“"_s << u"„Sei-ten-ver-hält-nis-be-rech-nung“"_s;
    QTest::addRow("single quotes, comma") << u"‚Werkdruckpapier‘,"_s << u"‚Werk-druck-pa-pier‘,"_s;
    QTest::addRow("own hyphen") << u"Ost-Westverbindung"_s << u"Ost-|West-ver-bin-dung"_s;
    QTest::addRow("em dash") << u"Gebrauch—und"_s << u"Ge-brauch—|und"_s;
    QTest::addRow("slash") << u"und/oder"_s << u"und/|oder"_s;
    QTest::addRow("URL, no hyphen added")
        << u"https://example.org/unterverzeichnis/seite?a=1&b=2"_s
        << u"https://|example.|org/|unterverzeichnis/|seite?|a=1&|b=2"_s;
    QTest::addRow("soft hyphens, no other point")
        << u"Satz\u00adspiegelbreite"_s << u"Satz-spiegelbreite"_s;
    QTest::addRow("ideographs") << u"日本語"_s << u"日|本|語"_s;
}

// Where a word may break, and the setter breaking it only there when the measure is narrow: the
// lines end at marked breaks alone, with a hyphen where one is added, and nothing is lost.
void TestTextSetter::breaksWhereTheTextAllows()
{
    QFETCH(QString, text);
    QFETCH(QString, marked);

    QString clean;
    QList<qsizetype> soft;
    for (const QChar c : text)
        if (c == u'\u00ad')
            soft.append(clean.size());
        else
            clean.append(c);
    const Drawing::Hyphenator hyphenator({text});
    QString found = clean;
    const auto breaks = Drawing::wordBreaks(clean, soft, hyphenator);
    for (auto b = breaks.crbegin(); b != breaks.crend(); ++b)
        found.insert(b->first, b->second == Drawing::BreakKind::Hyphenation ? u'-' : u'|');
    QCOMPARE(found, marked);

    const QString family = u"DejaVu Serif"_s;
    const long double size = 3.5L;
    // As wide as the widest part between breaks with a hyphen after it: every line ends at one.
    const Drawing::Typeface face(family, size);
    long double measure = 0;
    for (qsizetype k = 0, from = 0; k <= qsizetype(breaks.size()); ++k) {
        const qsizetype to =
            k < qsizetype(breaks.size()) ? breaks[std::size_t(k)].first : clean.size();
        measure = std::max(measure,
                           face.shape(QString(clean.sliced(from, to - from) + u'-')).width * size);
        from = to;
    }
    const QList<Drawing::SetLine> lines =
        Drawing::TextSetter(family, size, measure, {text}).setParagraph(text, false);
    QVERIFY(lines.size() > 1);
    QString joined;
    for (const Drawing::SetLine &line : lines) {
        QCOMPARE(line.words.size(), 1);
        QVERIFY(!line.forced);
        const QString part = line.words.front().text;
        joined += line.hyphenated ? part.chopped(1) : part;
        if (line.lastOfParagraph)
            break;
        const auto at = std::find_if(breaks.cbegin(), breaks.cend(),
                                     [&](const auto &b) { return b.first == joined.size(); });
        QVERIFY2(at != breaks.cend(), qPrintable(part));
        QCOMPARE(line.hyphenated, at->second == Drawing::BreakKind::Hyphenation);
        QCOMPARE(part.endsWith(u'-'), line.hyphenated || clean[joined.size() - 1] == u'-');
    }
    QCOMPARE(joined, clean);
}

void TestTextSetter::paragraphsOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paragraphs");

    QTest::addRow("lines joined") << u"Eins zwei\ndrei\n"_s << QStringList{u"Eins zwei drei"_s};
    QTest::addRow("blank line parts") << u"Eins\n\nZwei\n"_s << QStringList{u"Eins"_s, u"Zwei"_s};
    QTest::addRow("blanks in the blank line, CR LF")
        << u"\r\nEins\r\n \t\r\n\r\nZwei  drei\r\n"_s << QStringList{u"Eins"_s, u"Zwei drei"_s};
}

void TestTextSetter::paragraphsOfText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paragraphs);

    QCOMPARE(Drawing::paragraphsOf(text), paragraphs);
}

void TestTextSetter::linesFillTheMeasure_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("measure"); // millimetres, at 10 pt

    QTest::addRow("Liberation Serif, 30 mm") << u"Liberation Serif"_s << 30.0;
    QTest::addRow("Liberation Serif, 60 mm") << u"Liberation Serif"_s << 60.0;
    QTest::addRow("TeX Gyre Pagella, 60 mm") << u"TeX Gyre Pagella"_s << 60.0;
    QTest::addRow("TeX Gyre Pagella, 140 mm") << u"TeX Gyre Pagella"_s << 140.0;
}

// No line wider than the measure; a full line exactly as wide, its spaces shrunk no further
// than the glue allows, a last line at its natural spaces; every word still there, a hyphen
// added only at a hyphenation point, and no more than two lines in a row ending in a hyphen.
void TestTextSetter::linesFillTheMeasure()
{
    QFETCH(QString, family);
    QFETCH(double, measure);

    const long double size = 10 * 25.4L / 72;
    const QStringList paragraphs = referenceParagraphs();
    const Drawing::TextSetter setter(family, size, measure, paragraphs);
    const long double space = Drawing::Typeface(family, size).shape(u" ").width * size;
    qsizetype breaks = 0;
    for (qsizetype k = 0; k < paragraphs.size(); ++k) {
        const QList<Drawing::SetLine> lines = setter.setParagraph(paragraphs[k], k > 0);
        QString joined;
        int inARow = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Drawing::SetLine &line = lines[i];
            const QString text = line.words.back().text;
            QCOMPARE(line.indent, i == 0 && k > 0 ? size : 0);
            QVERIFY2(line.width() <= measure + line.protrusion + line.hangsAtStart + 1e-9L,
                     qPrintable(text));
            QCOMPARE(line.lastOfParagraph, i + 1 == lines.size());
            QVERIFY(!line.forced);
            if (line.lastOfParagraph) {
                // Natural, or shrunk as far as the line would overrun the measure.
                QVERIFY(line.space == space ||
                        (line.space < space && std::abs(line.width() - measure) < 1e-9L));
            } else if (line.words.size() > 1) {
                QVERIFY(std::abs(line.width() - measure - line.protrusion - line.hangsAtStart) <
                        1e-9L);
                QVERIFY2(line.space >= space * (1 - Drawing::kSpaceShrink) - 1e-12L,
                         qPrintable(text));
            }
            inARow = text.endsWith(u'-') ? inARow + 1 : 0;
            QVERIFY2(inARow <= 2, qPrintable(text));
            for (const Drawing::SetWord &w : line.words)
                joined += line.hyphenated && &w == &line.words.back() ? w.text.chopped(1) : w.text;
            breaks += line.hyphenated ? 1 : 0;
        }
        QCOMPARE(joined, QString(paragraphs[k]).remove(u' '));
    }
    QVERIFY(measure > 100 || breaks > 0);
}

void TestTextSetter::punctuationHangs_data()
{
    QTest::addColumn<QString>("first"); // the first line, as set
    // Of its first and its last character's width, into the margin; the next line begins as
    // the first does.
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");

    QTest::addRow("comma") << u"Satz und Satz,"_s << 0.0 << 0.7;
    QTest::addRow("full stop") << u"Satz und Satz."_s << 0.0 << 0.7;
    QTest::addRow("colon") << u"Satz und Satz:"_s << 0.0 << 0.5;
    QTest::addRow("semicolon") << u"Satz und Satz;"_s << 0.0 << 0.5;
    QTest::addRow("closing quote") << u"Satz und „Satz“"_s << 0.0 << 0.7;
    QTest::addRow("quotes at both ends") << u"„Satz und Satz“"_s << 0.7 << 0.7;
    QTest::addRow("guillemets at both ends") << u"»Satz und Satz«"_s << 0.5 << 0.5;
    QTest::addRow("en dash, broken after") << u"Satz und Satz–"_s << 0.0 << 0.7;
    QTest::addRow("em dash, broken after") << u"Satz und Satz—"_s << 0.0 << 0.5;
    QTest::addRow("own hyphen") << u"Satz und Ost-"_s << 0.0 << 0.7;
    QTest::addRow("added hyphen") << u"Satz und Satz-"_s << 0.0 << 0.7;
    QTest::addRow("letters") << u"Satz und Satz"_s << 0.0 << 0.0;
}

// A full line's first and last characters hang into the margins by their shares, the line
// justified to the measure and those: the edges look straight beside light marks.
void TestTextSetter::punctuationHangs()
{
    QFETCH(QString, first);
    QFETCH(double, start);
    QFETCH(double, end);

    const QString family = u"TeX Gyre Pagella"_s;
    const long double size = 3.5L;
    const Drawing::Typeface face(family, size);
    const QString next = start > 0 ? first.front() + u"Werkdruckpapier"_s : u"Werkdruckpapier"_s;
    // A hyphen added breaks "Satzspiegel", the own one "Ost-West".
    QString text = first + u' ' + next;
    if (first.endsWith(u"Satz-"_s))
        text = first.chopped(1) + u"spiegel "_s + next;
    else if (first.endsWith(u'-') || first.endsWith(u'–') || first.endsWith(u'—'))
        text = first + u"West "_s + next;
    const long double measure = face.shape(first).width * size + 0.4L;
    const QList<Drawing::SetLine> lines =
        Drawing::TextSetter(family, size, measure, {text}).setParagraph(text, false);
    QVERIFY(lines.size() > 1);
    QStringList set;
    for (const Drawing::SetWord &w : lines.front().words)
        set.append(w.text);
    QCOMPARE(set.join(u' '), first);
    const auto width = [&](QChar c) { return face.shape(QString(c)).width * size; };
    const long double leads = start * width(first.front()), hangs = end * width(first.back());
    QVERIFY2(
        std::abs(lines.front().protrusion - hangs) < 1e-9L,
        qPrintable(u"%1 mm, not %2 mm"_s.arg(double(lines.front().protrusion)).arg(double(hangs))));
    QVERIFY(std::abs(lines.front().hangsAtStart - leads) < 1e-9L);
    QVERIFY(std::abs(lines.front().width() - measure - leads - hangs) < 1e-9L);
    QVERIFY(std::abs(lines[1].hangsAtStart - leads) < 1e-9L);
    QCOMPARE(lines.back().protrusion, 0);
}

// Cut where it must be, rather than stand out of the measure.
void TestTextSetter::wordWiderThanTheMeasure()
{
    const QString word = u"Donaudampfschifffahrtsgesellschaftskapitänsmützenschirm"_s;
    const Drawing::TextSetter setter(u"Liberation Serif"_s, 3.5, 20, {word});
    const QList<Drawing::SetLine> lines = setter.setParagraph(word, false);
    QVERIFY(lines.size() > 1);
    QString joined;
    for (const Drawing::SetLine &line : lines) {
        QVERIFY(line.width() <= 20 + line.protrusion + line.hangsAtStart);
        QCOMPARE(line.words.size(), 1);
        joined += line.hyphenated ? line.words.front().text.chopped(1) : line.words.front().text;
    }
    QCOMPARE(joined, word);
}

void TestTextSetter::runsWithoutBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("forced"); // whether a run must be cut by force

    QTest::addRow("8,000 letters") << QString(8000, u'a') << true;
    // Unicode breaks after a hyphen before a letter, not between hyphens.
    QTest::addRow("hyphens alone") << QString(3000, u'-') << true;
    QTest::addRow("soft hyphens") << u"Silben\u00adtrennung\u00ad"_s.repeated(300) << false;
    QTest::addRow("CJK, broken between ideographs") << QString(3000, u'日') << false;
    QTest::addRow("combining accents") << u"e\u0301"_s.repeated(1500) << true;
    QTest::addRow("beyond the BMP") << u"\U0001D504"_s.repeated(1500) << true;
    QTest::addRow("among short words")
        << (u"Ein Satz vor "_s + QString(2500, u'x') + u" und einer danach."_s) << true;
}

// A run longer than the measure: cut by force where the line is full, never within a cluster,
// the line marked; no line wider than the measure; nothing lost.
void TestTextSetter::runsWithoutBreaks()
{
    QFETCH(QString, text);
    QFETCH(bool, forced);

    const QString family = u"Liberation Serif"_s;
    const long double size = 3.5L, measure = 40;
    const Drawing::TextSetter setter(family, size, measure, {text});
    const Drawing::Typeface face(family, size);
    const QList<Drawing::SetLine> lines = setter.setParagraph(text, false);
    QString joined;
    qsizetype cuts = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Drawing::SetLine &line = lines[i];
        QVERIFY2(line.width() <= measure + 1e-9L, qPrintable(line.words.back().text));
        for (const Drawing::SetWord &w : line.words)
            joined += line.hyphenated && &w == &line.words.back() ? w.text.chopped(1) : w.text;
        if (!line.forced)
            continue;
        ++cuts;
        QVERIFY(!line.hyphenated);
        // Full: the next character would not have fitted, nor split a cluster.
        const QChar next = lines[i + 1].words.front().text.front();
        QVERIFY(!next.isMark() && !next.isLowSurrogate());
        const QString longer = line.words.back().text + lines[i + 1].words.front().text.first(
                                                            next.isHighSurrogate() ? 2 : 1);
        QVERIFY(line.width() - line.words.back().width + face.shape(longer).width * size > measure);
    }
    QCOMPARE(joined, QString(text).remove(u' ').remove(u'\u00ad'));
    QCOMPARE(cuts > 0, forced);
}

void TestTextSetter::noMoreLinesThanAsked_data()
{
    QTest::addColumn<QString>("text");

    QTest::addRow("a million letters") << u"Anfang "_s + QString(1'000'000, u'm');
    QTest::addRow("a soft hyphen after every letter") << u"a\u00ad"_s.repeated(500'000);
    QTest::addRow("a million accents on one letter") << u"e"_s + QString(1'000'000, u'\u0301');
}

// The lines asked for and no more, the run going on for a million characters: the work must not
// grow with the run, nor with the square of the part that sets without width.
void TestTextSetter::noMoreLinesThanAsked()
{
    QFETCH(QString, text);

    const Drawing::TextSetter setter(u"Liberation Serif"_s, 3.5, 40, {text});
    const QList<Drawing::SetLine> lines = setter.setParagraph(text, true, 3);
    QCOMPARE(lines.size(), 3);
    QVERIFY(!lines.back().lastOfParagraph);
    QString joined;
    for (const Drawing::SetLine &line : lines) {
        QVERIFY(line.width() <= 40 + line.protrusion + line.hangsAtStart);
        for (const Drawing::SetWord &w : line.words)
            joined += line.hyphenated && &w == &line.words.back() ? w.text.chopped(1) : w.text;
    }
    QVERIFY(QString(text).remove(u' ').remove(u'\u00ad').startsWith(joined));
}

PAGINOR_TEST_MAIN_CORE(TestTextSetter)

// The reference text's words, shaped and broken once for a family and size, set every measure,
// sizes taken in turn, a measure narrower than its longest words among them, and two threads at
// once, as a setter of its own sets it.
void TestTextSetter::sharedWordsSetAsAFreshSetter()
{
    const QString family = u"DejaVu Serif"_s;
    const QStringList paragraphs = referenceParagraphs();
    const struct
    {
        long double size, measure;
    } settings[] = {{10, 60}, {12, 60}, {10, 12}, {10, 110}, {12, 12}, {10, 60}};
    for (const auto &[size, measure] : settings) {
        const QStringList fresh =
            described(Drawing::TextSetter(family, size, measure, paragraphs).setText(paragraphs));
        const auto shared = [&] {
            return Drawing::referenceTextSetter(family, size, measure).setText(paragraphs);
        };
        std::future<QList<Drawing::SetLine>> other = std::async(std::launch::async, shared);
        const QList<Drawing::SetLine> lines = shared();
        const QString at = u"%1 pt across %2 mm"_s.arg(double(size)).arg(double(measure));
        QVERIFY2(described(lines) == fresh, qPrintable(at));
        QVERIFY2(described(other.get()) == fresh, qPrintable(at));
        // A word is cut where the measure is narrower than it, whatever measure it was set
        // across before: only a cluster (a ligature, and its hyphen) stands out.
        for (const Drawing::SetLine &l : lines)
            QVERIFY2(l.width() <= measure + l.protrusion + l.hangsAtStart + 1e-9L ||
                         (l.words.size() == 1 && l.words.front().text.size() <= 4),
                     qPrintable(at + u": "_s + described({l}).join(QString())));
    }
}

#include "tst_textsetter.moc"
