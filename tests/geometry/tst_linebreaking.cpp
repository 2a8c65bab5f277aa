#include <QTest>

#include "LineBreaking.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

using namespace Geometry;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Geometry::BreakParameters)

namespace {

// Paragraphs written as text: a letter is a box one unit wide, a space glue 2 wide that
// stretches and shrinks by 1, a "-" in a word a hyphenation point (a flagged penalty of 50 whose
// hyphen is 1 wide), a "/" a new line (filled, then forced). The paragraph's end follows.
struct Paragraph
{
    std::vector<BreakItem> items;
    std::vector<QString> shown; // what each item prints on a line
};

Paragraph paragraph(const QString &text)
{
    Paragraph p;
    if (text.isEmpty())
        return p;
    const auto add = [&p](BreakItem item, const QString &shown) {
        p.items.push_back(item);
        p.shown.push_back(shown);
    };
    QString word;
    const auto endWord = [&] {
        if (!word.isEmpty())
            add(BreakItem::box(word.size()), word);
        word.clear();
    };
    for (const QChar c : text) {
        if (c == u' ' || c == u'-' || c == u'/')
            endWord();
        if (c == u' ') {
            add(BreakItem::glue(2, 1, 1), u" "_s);
        } else if (c == u'-') {
            add(BreakItem::penaltyOf(1, 50, true), {});
        } else if (c == u'/') {
            add(BreakItem::penaltyOf(0, kInfinitePenalty), {});
            add(BreakItem::fillGlue(), {});
            add(BreakItem::penaltyOf(0, kForcedBreak), {});
        } else {
            word += c;
        }
    }
    endWord();
    const std::size_t before = p.items.size();
    appendParagraphEnd(p.items);
    p.shown.resize(p.items.size());
    Q_ASSERT(p.items.size() == before + 3);
    return p;
}

// The lines as they print, "|" between them; a hyphen where one ends flagged, "!" where one is
// overfull.
QString shown(const Paragraph &p, const BrokenParagraph &broken)
{
    QStringList lines;
    for (const BrokenLine &line : broken.lines) {
        QString text;
        for (std::size_t i = line.start; i < line.end; ++i)
            text += p.shown[i];
        lines << text + (line.flagged ? u"-"_s : QString()) + (line.overfull ? u"!"_s : QString());
    }
    return lines.join(u'|');
}

BreakParameters across(std::vector<long double> widths, long double tolerance = 200)
{
    BreakParameters p;
    p.lineWidths = std::move(widths);
    p.tolerance = tolerance;
    return p;
}

template <typename Change> BreakParameters with(BreakParameters p, Change change)
{
    change(p);
    return p;
}

// The least demerits of any breaks within the tolerance, found by trying every line from every
// break with every fitness and run of flagged breaks before it: what the active nodes and their
// pruning must find too. Constant measure, no looseness, no page ends.
long double leastDemerits(const std::vector<BreakItem> &items, const BreakParameters &p)
{
    using State = std::tuple<std::size_t, int, int, bool>; // break, fitness, run, flagged
    std::map<State, long double> reached{{{0, 2, 0, false}, 0}};
    std::map<State, std::size_t> startOf{{{0, 2, 0, false}, 0}};
    const std::size_t n = items.size();
    for (std::size_t b = 0; b < n; ++b) {
        const BreakItem &x = items[b];
        const bool isPenalty = x.kind == BreakItem::Kind::Penalty;
        if (isPenalty ? x.penalty >= kInfinitePenalty
                      : x.kind != BreakItem::Kind::Glue || b == 0 ||
                            items[b - 1].kind != BreakItem::Kind::Box)
            continue;
        std::map<State, long double> next;
        for (const auto &[state, total] : reached) {
            const auto &[from, fromFitness, fromRun, fromFlagged] = state;
            long double width = isPenalty ? x.width : 0, stretch = 0, shrink = 0, fill = 0;
            for (std::size_t i = std::min(startOf[state], b); i < b; ++i) {
                width += items[i].kind == BreakItem::Kind::Penalty ? 0 : items[i].width;
                stretch += items[i].stretch, shrink += items[i].shrink, fill += items[i].fill;
            }
            const long double shortfall = p.lineWidths[0] - width;
            if (-shortfall > shrink + 1e-9L)
                continue;
            const long double ratio = shortfall > 0 ? (fill > 0 ? 0 : shortfall / stretch)
                                                    : (shrink > 0 ? -shortfall / shrink : 0);
            const long double bad = std::min(10000.0L, 100 * ratio * ratio * ratio);
            const int fitness = shortfall > 0 ? (bad > 99   ? 0
                                                 : bad > 12 ? 1
                                                            : 2)
                                : bad > 12    ? 3
                                              : 2;
            const int run = x.flagged ? fromRun + 1 : 0;
            if (bad > p.tolerance || (p.maxConsecutiveFlagged > 0 && run > p.maxConsecutiveFlagged))
                continue;
            const long double pi = isPenalty ? x.penalty : 0;
            long double d = (p.linePenalty + bad) * (p.linePenalty + bad);
            d += pi > 0 ? pi * pi : pi > kForcedBreak ? -pi * pi : 0;
            if (fromFlagged)
                d += b + 1 == n ? p.finalHyphenDemerits : x.flagged ? p.doubleHyphenDemerits : 0;
            d += std::abs(fitness - fromFitness) > 1 ? p.adjDemerits : 0;
            const State to{b, fitness, run, x.flagged};
            if (!next.contains(to) || total + d < next[to])
                next[to] = total + d;
        }
        if (x.kind == BreakItem::Kind::Penalty && x.penalty <= kForcedBreak)
            reached.clear();
        for (const auto &[state, total] : next) {
            reached[state] = total;
            std::size_t start = b + 1;
            while (start < n && items[start].kind != BreakItem::Kind::Box)
                ++start;
            startOf[state] = start;
        }
    }
    long double least = -1;
    for (const auto &[state, total] : reached)
        if (std::get<0>(state) + 1 == n && (least < 0 || total < least))
            least = total;
    return least;
}

} // namespace

class TestLineBreaking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void breaks_data();
    void breaks();
    void fewestDemerits();
    void noItemsNoLines();
    void boundedActiveList();
};

void TestLineBreaking::breaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<BreakParameters>("parameters");
    QTest::addColumn<QString>("lines");

    // First fit takes "eeee" onto the first line at full shrink and leaves the second line
    // with its spaces at twice their stretch.
    QTest::addRow("the whole paragraph, not the first line")
        << u"aa b c dddd eeee fff gggg h iiiiii"_s << across({16})
        << u"aa b c dddd|eeee fff gggg|h iiiiii"_s;
    QTest::addRow("a single word") << u"word"_s << across({16}) << u"word"_s;
    QTest::addRow("empty paragraph") << QString() << across({16}) << QString();
    QTest::addRow("first line narrower")
        << u"aa b c dddd eeee fff gggg h iiiiii"_s << across({10, 16})
        << u"aa b c|dddd eeee fff|gggg h iiiiii"_s;
    QTest::addRow("new line") << u"aa bb/cc dd eeee ffff"_s << across({16})
                              << u"aa bb|cc dd eeee ffff"_s;

    // No break keeps within the tolerance: rather an overfull line than none, as TeX's final
    // pass; with stretch to spare the same paragraph sets.
    const QString tight = u"aaa bb cccc dd eeeee ff ggg hhhh ii jjj kkkkk ll"_s;
    QTest::addRow("beyond the tolerance: overfull")
        << tight << across({16}) << u"aaa bb cccc dd|eeeee ff ggg|hhhh ii jjj kkkkk!|ll"_s;
    QTest::addRow("beyond the tolerance: emergency stretch")
        << tight << with(across({16}), [](auto &p) { p.emergencyStretch = 2; })
        << u"aaa bb cccc dd|eeeee ff ggg|hhhh ii jjj|kkkkk ll"_s;
    QTest::addRow("a run longer than the measure")
        << u"ab abcdefghijklmnopqrstuvwxyz ab cd"_s << across({10})
        << u"ab abcdefghijklmnopqrstuvwxyz!|ab cd"_s;
    QTest::addRow("hyphenation points but none fits")
        << u"Sil-ben-tren-nung"_s << across({9}) << u"Silbentren-!|nung"_s;

    // Breaking at "d-" would set the first line nearer its natural width, but not by the
    // hyphen's penalty.
    QTest::addRow("a hyphen costs its penalty")
        << u"aaa bbb cccc d-ddd e-eeee ff-ff gggg hhh-hhhh iii-iii"_s << across({16}, 1000)
        << u"aaa bbb cccc|dddd eeeee ff-|ff gggg hhhhhhh|iiiiii"_s;
    // Without its cost a tight line would be followed by a loose one.
    const QString fitness = u"aa-a bbbb ccc-c d e-eee ff-f gggg h-hh iii-i"_s;
    QTest::addRow("neighbouring lines alike")
        << fitness << across({16}, 1000) << u"aaa bbbb ccc-|c d eeee fff|gggg hhh iiii"_s;
    QTest::addRow("neighbouring lines unlike")
        << fitness << with(across({16}, 1000), [](auto &p) { p.adjDemerits = 0; })
        << u"aaa bbbb cccc d|eeee fff gggg|hhh iiii"_s;

    // A first pass without hyphens keeps to the pretolerance, and is taken though a hyphen
    // would cost less; with a pretolerance it cannot keep to, the hyphen comes back.
    const QString unhyphenated = u"aaa bbbb-bb cc dddd eeee-e f-fff"_s;
    QTest::addRow("no first pass")
        << unhyphenated << across({16}, 1000) << u"aaa bbbbbb cc|dddd eeeee f-|fff"_s;
    QTest::addRow("first pass within the pretolerance")
        << unhyphenated << with(across({16}, 1000), [](auto &p) { p.pretolerance = 200; })
        << u"aaa bbbbbb cc|dddd eeeee ffff"_s;
    QTest::addRow("first pass beyond the pretolerance")
        << unhyphenated << with(across({16}, 1000), [](auto &p) { p.pretolerance = 10; })
        << u"aaa bbbbbb cc|dddd eeeee f-|fff"_s;

    const QString hyphens = u"aa-aa bbbb-bbb-bb cc-cc dd-ddd eeee-eee-ee ff-ff"_s;
    QTest::addRow("consecutive hyphens cost")
        << hyphens << across({14}, 1000) << u"aaaa bbbbbbb-|bb cccc ddddd|eeeeeeeee ff-|ff"_s;
    QTest::addRow("consecutive hyphens free")
        << hyphens << with(across({14}, 1000), [](auto &p) { p.doubleHyphenDemerits = 0; })
        << u"aaaa bbbbbbb-|bb cccc dd-|ddd eeeeeeeee|ffff"_s;
    const QString three = u"aaa bb-bbbb-bbb cc-cc ddd-dddd eeee-eee-ee ffff-ffff"_s;
    const auto freeHyphens = with(across({14}, 1000), [](auto &p) { p.doubleHyphenDemerits = 0; });
    QTest::addRow("three hyphens in a row")
        << three << freeHyphens << u"aaa bbbbbb-|bbb cccc ddd-|dddd eeeeeee-|ee ffffffff"_s;
    QTest::addRow("at most two hyphens in a row")
        << three << with(freeHyphens, [](auto &p) { p.maxConsecutiveFlagged = 2; })
        << u"aaa bbbbbb-|bbb cccc ddd-|dddd eeeeeeeee|ffffffff"_s;

    // Two lines stretched beyond their glue's stretch, or one line tight and one looser still.
    const QString twoLoose = u"a b c ddddddd ee fff gggggggg hhhhhhhh iii"_s;
    QTest::addRow("very loose lines at no extra cost")
        << twoLoose << across({20}, 1000) << u"a b c ddddddd|ee fff gggggggg|hhhhhhhh iii"_s;
    QTest::addRow("very loose lines costly")
        << twoLoose << with(across({20}, 1000), [](auto &p) { p.veryLooseDemerits = 1e9; })
        << u"a b c ddddddd ee fff|gggggggg hhhhhhhh|iii"_s;

    const QString pageEnd = u"aaa bbb ccc-cc dd-dddd-ddd ee-ee fff-fff-fff"_s;
    QTest::addRow("hyphen, pages unknown")
        << pageEnd << across({14}, 1000) << u"aaa bbb ccccc|ddddddddd ee-|ee fffffffff"_s;
    QTest::addRow("hyphen at a page's end") << pageEnd << with(across({14}, 1000), [](auto &p) {
        p.pageLines = 2;
        p.pageEndHyphenDemerits = 100000;
    }) << u"aaa bbb ccccc|ddddddddd eeee|fffffffff"_s;
    QTest::addRow("page's end elsewhere") << pageEnd << with(across({14}, 1000), [](auto &p) {
        p.pageLines = 2;
        p.linesBeforeOnPage = 1;
        p.pageEndHyphenDemerits = 100000;
    }) << u"aaa bbb ccccc|ddddddddd ee-|ee fffffffff"_s;

    const QString loose = u"aa bbbb c d eeeee f ggg hhhhh i jjjjj kk"_s;
    QTest::addRow("looseness 0") << loose << across({20}, 10000)
                                 << u"aa bbbb c d eeeee|f ggg hhhhh i jjjjj|kk"_s;
    QTest::addRow("looseness 1") << loose
                                 << with(across({20}, 10000), [](auto &p) { p.looseness = 1; })
                                 << u"aa bbbb c d|eeeee f ggg|hhhhh i jjjjj|kk"_s;
    QTest::addRow("looseness -1") << loose
                                  << with(across({20}, 10000), [](auto &p) { p.looseness = -1; })
                                  << u"aa bbbb c d eeeee f|ggg hhhhh i jjjjj kk"_s;
}

void TestLineBreaking::breaks()
{
    QFETCH(QString, text);
    QFETCH(BreakParameters, parameters);
    const Paragraph p = paragraph(text);
    const BrokenParagraph broken = breakParagraph(p.items, parameters);
    QTEST(shown(p, broken), "lines");

    // Every line's glue set at its ratio meets the measure, but where glue fills the line or it
    // overflows.
    for (std::size_t k = 0; k < broken.lines.size(); ++k) {
        const BrokenLine &line = broken.lines[k];
        long double width = 0, stretch = 0, shrink = 0, fill = 0;
        for (std::size_t i = line.start; i < line.end; ++i) {
            const BreakItem &item = p.items[i];
            if (item.kind != BreakItem::Kind::Penalty)
                width += item.width;
            stretch += item.stretch;
            shrink += item.shrink;
            fill += item.fill;
        }
        if (line.end < p.items.size() && p.items[line.end].kind == BreakItem::Kind::Penalty)
            width += p.items[line.end].width;
        const long double measure =
            parameters.lineWidths[std::min(k, parameters.lineWidths.size() - 1)];
        const long double set = width + line.ratio * (line.ratio > 0 ? stretch : shrink);
        if (line.overfull)
            QVERIFY2(width - shrink > measure, qPrintable(QString::number(k)));
        else if (fill > 0 && width <= measure)
            QCOMPARE(double(line.ratio), 0.0);
        else if (stretch + shrink > 0)
            QVERIFY2(std::abs(double(set - measure)) < 1e-9,
                     qPrintable(u"line %1 set %2 wide"_s.arg(k).arg(double(set))));
    }
}

void TestLineBreaking::fewestDemerits()
{
    // Paragraphs of words of one to four letters, some with hyphenation points, across measures
    // and tolerances, with and without a limit on hyphens in a row.
    std::mt19937 random(1981);
    const auto pick = [&random](int lowest, int highest) {
        return std::uniform_int_distribution<int>(lowest, highest)(random);
    };
    int compared = 0;
    for (int k = 0; k < 300; ++k) {
        QStringList words;
        for (int w = pick(5, 14); w > 0; --w) {
            QStringList parts;
            for (int part = pick(1, 3); part > 0; --part)
                parts << QString(pick(1, 4), QChar(u'a' + w));
            words << parts.join(u'-');
        }
        const Paragraph p = paragraph(words.join(u' '));
        BreakParameters parameters = across({2.0L * pick(6, 10)}, pick(0, 2) == 0 ? 200 : 9999);
        parameters.maxConsecutiveFlagged = pick(0, 2);
        const BrokenParagraph broken = breakParagraph(p.items, parameters);
        if (std::any_of(broken.lines.begin(), broken.lines.end(),
                        [](const BrokenLine &l) { return l.overfull; }))
            continue;
        ++compared;
        QCOMPARE(double(broken.demerits), double(leastDemerits(p.items, parameters)));
    }
    QVERIFY(compared > 200);
}

void TestLineBreaking::noItemsNoLines()
{
    // Even the end of a paragraph alone makes a line: leaving out an empty paragraph is the
    // caller's choice.
    std::vector<BreakItem> end;
    appendParagraphEnd(end);
    QCOMPARE(breakParagraph({}, across({10})).lines.size(), 0u);
    QCOMPARE(breakParagraph(end, across({10})).lines.size(), 1u);
}

void TestLineBreaking::boundedActiveList()
{
    // A long paragraph whose spaces shrink without limit and stretch infinitely: no line is ever
    // too tight or too loose, so without the bound every break would stay a candidate.
    std::vector<BreakItem> items;
    for (int k = 0; k < 20000; ++k) {
        if (k > 0) {
            items.push_back(BreakItem::glue(2, 1, 1e6L));
            items.push_back(BreakItem::fillGlue());
        }
        items.push_back(BreakItem::box(1 + k % 5));
    }
    appendParagraphEnd(items);
    auto parameters = across({40});
    parameters.maxActiveNodes = 64;
    const BrokenParagraph broken = breakParagraph(items, parameters);
    QVERIFY(!broken.lines.empty());
    QCOMPARE(broken.lines.front().start, 0u);
    QCOMPARE(broken.lines.back().end, items.size() - 1);
    for (std::size_t k = 1; k < broken.lines.size(); ++k)
        QVERIFY(broken.lines[k].start > broken.lines[k - 1].end);
}

QTEST_APPLESS_MAIN(TestLineBreaking)
#include "tst_linebreaking.moc"
