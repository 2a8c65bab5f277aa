// Breaking the reference text's paragraphs over the whole paragraph against first fit on the same
// items, 80 mm wide in TeX Gyre Pagella at 10 pt: the floor fills each line as far as its spaces
// shrink and breaks at the last place that fits. Before the timings, how loose each sets its
// lines at that measure and at an A4 page's, and the proof's own setter beside them.

#include "Hyphenation.h"
#include "LineBreaking.h"
#include "RatioReport.h"
#include "TextSetter.h"
#include "Typeface.h"
#include "Units.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Geometry;
using namespace Qt::StringLiterals;

namespace {

constexpr long double kMeasure = 80;
constexpr long double kA4Measure = 140; // two thirds of A4's width, as the nine-part page
const QString kFamily = u"TeX Gyre Pagella"_s;
const long double kFontSize = millimetresFromTexPoints(10);

struct Text
{
    std::vector<std::vector<BreakItem>> paragraphs;
    long double space = 0;
};

// A space as a roman face's fontdimens have it: stretch a half, shrink a third of its width. A
// hyphenation point is a flagged penalty of 50 carrying the hyphen; after a word's own hyphen
// the line breaks with nothing added. Widths are those of the word's prefixes, so a word's
// pieces add up to the word.
const Text &referenceItems()
{
    static const Text text = [] {
        const Drawing::Typeface face(kFamily, kFontSize);
        const Drawing::Hyphenator hyphenator(Drawing::referenceParagraphs());
        const auto width = [&](QStringView s) { return face.shape(s).width * kFontSize; };
        Text t;
        t.space = width(u" ");
        const long double hyphen = width(u"-");
        static const QRegularExpression blanks(u"\\s+"_s);
        for (qsizetype k = 0; k < Drawing::referenceParagraphs().size(); ++k) {
            std::vector<BreakItem> items;
            if (k > 0)
                items.push_back(BreakItem::box(kFontSize));
            const QStringList words =
                Drawing::referenceParagraphs()[k].split(blanks, Qt::SkipEmptyParts);
            for (qsizetype w = 0; w < words.size(); ++w) {
                if (w > 0)
                    items.push_back(BreakItem::glue(t.space, t.space / 2, t.space / 3));
                const QString &word = words[w];
                std::vector<std::pair<qsizetype, bool>> breaks; // position, hyphen added
                for (qsizetype start = 0; start < word.size();) {
                    qsizetype end = word.indexOf(u'-', start);
                    if (end < 0)
                        end = word.size();
                    for (const qsizetype p :
                         hyphenator.points(QStringView(word).sliced(start, end - start)))
                        breaks.push_back({start + p, true});
                    if (end > 0 && end + 1 < word.size())
                        breaks.push_back({end + 1, false});
                    start = end + 1;
                }
                long double before = 0;
                for (const auto &[at, added] : breaks) {
                    const long double upTo = width(QStringView(word).first(at));
                    items.push_back(BreakItem::box(upTo - before));
                    items.push_back(BreakItem::penaltyOf(added ? hyphen : 0, 50, true));
                    before = upTo;
                }
                items.push_back(BreakItem::box(width(word) - before));
            }
            appendParagraphEnd(items);
            t.paragraphs.push_back(std::move(items));
        }
        return t;
    }();
    return text;
}

BreakParameters parameters(long double measure = kMeasure)
{
    BreakParameters p;
    p.lineWidths = {measure};
    p.tolerance = 9999;
    p.pretolerance = 100; // as plain TeX and LaTeX
    return p;
}

// Each line as full as its spaces shrinking allow, broken at the last place that fits.
std::vector<BrokenLine> firstFit(const std::vector<BreakItem> &items, long double measure)
{
    struct Sums
    {
        long double width = 0, stretch = 0, shrink = 0, fill = 0;
    };
    std::vector<BrokenLine> lines;
    std::size_t start = 0, lastFit = 0;
    Sums line, fit;
    bool haveFit = false;
    const auto breakAt = [&](std::size_t at, const Sums &s) {
        const long double shortfall = measure - s.width;
        const long double ratio = shortfall >= 0
                                      ? (s.fill > 0 || s.stretch <= 0 ? 0 : shortfall / s.stretch)
                                      : (s.shrink > 0 ? std::max(-1.0L, shortfall / s.shrink) : 0);
        lines.push_back({start, at, ratio, items[at].flagged, s.width - s.shrink > measure});
        start = at + 1;
        while (start < items.size() && items[start].kind != BreakItem::Kind::Box)
            ++start;
        line = {};
        haveFit = false;
        return start;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BreakItem &item = items[i];
        const bool glueBreak = item.kind == BreakItem::Kind::Glue && i > start &&
                               items[i - 1].kind == BreakItem::Kind::Box;
        const bool penaltyBreak =
            item.kind == BreakItem::Kind::Penalty && item.penalty < kInfinitePenalty;
        if (glueBreak || penaltyBreak) {
            Sums here = line;
            here.width += penaltyBreak ? item.width : 0;
            if (item.penalty <= kForcedBreak) {
                i = breakAt(i, here) - 1;
                continue;
            }
            if (here.width - here.shrink > measure && haveFit) {
                i = breakAt(lastFit, fit) - 1;
                continue;
            }
            lastFit = i, fit = here, haveFit = true;
        }
        if (item.kind != BreakItem::Kind::Penalty) {
            line.width += item.width;
            line.stretch += item.stretch;
            line.shrink += item.shrink;
            line.fill += item.fill;
        }
    }
    return lines;
}

// How far the full lines' spaces stretch, against the face's space, and how many lines
// ending in a hyphen, added or the word's own, stand in a row at most.
struct Looseness
{
    int lines = 0, over15 = 0, over2 = 0, hyphens = 0, mostHyphens = 0;
    long double widest = 0;

    void add(long double space, bool hyphenated)
    {
        ++lines;
        over15 += space > 1.5L;
        over2 += space > 2;
        widest = std::max(widest, space);
        hyphens = hyphenated ? hyphens + 1 : 0;
        mostHyphens = std::max(mostHyphens, hyphens);
    }
    void print(const char *name) const
    {
        std::printf("  %-28s %4d full lines, %3d over 1.5x, %3d over 2x, widest %.2Lfx, "
                    "%d hyphens in a row\n",
                    name, lines, over15, over2, widest, mostHyphens);
    }
};

template <typename Lines> Looseness loosenessOf(Lines breaker)
{
    Looseness l;
    for (const auto &items : referenceItems().paragraphs) {
        const std::vector<BrokenLine> lines = breaker(items);
        for (std::size_t k = 0; k + 1 < lines.size(); ++k)
            l.add(1 + std::max(0.0L, lines[k].ratio) / 2, lines[k].flagged);
        l.hyphens = 0;
    }
    return l;
}

void printLooseness(long double measure)
{
    std::printf("%.0Lf mm, %s 10 pt, %zu paragraphs:\n", measure, qPrintable(kFamily),
                referenceItems().paragraphs.size());
    loosenessOf([&](const auto &items) {
        return breakParagraph(items, parameters(measure)).lines;
    }).print("total fit, tolerance 9999");
    loosenessOf([&](const auto &items) {
        BreakParameters p = parameters(measure);
        p.maxConsecutiveFlagged = 2;
        return breakParagraph(items, p).lines;
    }).print("the same, 2 hyphens at most");
    loosenessOf([&](const auto &items) {
        return firstFit(items, measure);
    }).print("first fit [floor]");
    Looseness setter;
    for (const Drawing::SetLine &line : Drawing::referenceTextSetter(kFamily, kFontSize, measure)
                                            .setText(Drawing::referenceParagraphs()))
        if (!line.lastOfParagraph && line.words.size() > 1)
            setter.add(line.space / referenceItems().space, line.words.last().text.endsWith(u'-'));
        else if (line.lastOfParagraph)
            setter.hyphens = 0;
    setter.print("the proof's setter");
    std::printf("\n");
}

void totalFit(benchmark::State &state)
{
    const Text &text = referenceItems();
    const BreakParameters p = parameters();
    for (auto _ : state)
        for (const auto &items : text.paragraphs)
            benchmark::DoNotOptimize(breakParagraph(items, p));
    state.SetItemsProcessed(state.iterations() * std::int64_t(text.paragraphs.size()));
}

void firstFitFloor(benchmark::State &state)
{
    const Text &text = referenceItems();
    for (auto _ : state)
        for (const auto &items : text.paragraphs)
            benchmark::DoNotOptimize(firstFit(items, kMeasure));
    state.SetItemsProcessed(state.iterations() * std::int64_t(text.paragraphs.size()));
}

} // namespace

int main(int argc, char **argv)
{
    printLooseness(kMeasure);
    printLooseness(kA4Measure);
    Bench::registerPair("breakParagraph 80 mm", totalFit, firstFitFloor);
    return Bench::runAll(argc, argv);
}
