#include "LineBreaking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Geometry {

void appendParagraphEnd(std::vector<BreakItem> &items)
{
    items.push_back(BreakItem::penaltyOf(0, kInfinitePenalty));
    items.push_back(BreakItem::fillGlue());
    items.push_back(BreakItem::penaltyOf(0, kForcedBreak));
}

namespace {

constexpr long double kInfiniteBadness = 10000;
constexpr long double kAwful = std::numeric_limits<long double>::infinity();
// Sums of fractions of a space that should meet the measure exactly may miss it by rounding.
constexpr long double kSlack = 1e-9L;

enum Fitness { VeryLoose, Loose, Decent, Tight };

// The items' sums before an index: a line's are those at its end less those at its start.
struct Sums
{
    long double width = 0, stretch = 0, shrink = 0, fill = 0;
};

std::vector<Sums> sumsBefore(const std::vector<BreakItem> &items)
{
    std::vector<Sums> sums(items.size() + 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BreakItem &item = items[i];
        const Sums &s = sums[i];
        const long double width = item.kind == BreakItem::Kind::Penalty ? 0 : item.width;
        sums[i + 1] = {s.width + width, s.stretch + item.stretch, s.shrink + item.shrink,
                       s.fill + item.fill};
    }
    return sums;
}

struct Node
{
    std::size_t position = 0; // the break
    std::size_t start = 0;    // the first item of the line after it
    int line = 0;             // lines set up to this break
    int fitness = Decent;
    int flaggedRun = 0; // flagged breaks in a row, this one the last
    bool flagged = false;
    bool overfull = false;
    long double ratio = 0, badness = 0;
    long double total = 0;
    int previous = -1;
};

// A break from one active node: the best per class of what follows.
struct Candidate
{
    int group = 0, fitness = 0, flaggedRun = 0;
    int from = -1;
    long double total = kAwful, ratio = 0, badness = 0;
    bool overfull = false;
};

long double badness(long double excess, long double give)
{
    if (excess <= 0)
        return 0;
    if (give <= 0)
        return kInfiniteBadness;
    const long double r = excess / give;
    return std::min(kInfiniteBadness, 100 * r * r * r);
}

class Breaker
{
public:
    Breaker(const std::vector<BreakItem> &items, const BreakParameters &p)
        : m_items(items), m_p(p), m_sums(sumsBefore(items))
    {
        const bool endsForced = !items.empty() && items.back().kind == BreakItem::Kind::Penalty &&
                                items.back().penalty <= kForcedBreak;
        m_end = endsForced ? items.size() - 1 : items.size();
        m_easyLine = p.lineWidths.empty() ? 0 : int(p.lineWidths.size()) - 1;
    }

    // How one pass tries the paragraph, as TeX's three.
    struct Pass
    {
        long double tolerance = 0;
        bool hyphens = true; // breaks at flagged penalties that add a hyphen
        long double extraStretch = 0;
        bool final = false; // sets overfull lines rather than none
    };
    // Whether a setting was found; a final pass always finds one.
    bool run(const Pass &pass);
    BrokenParagraph result() const;

private:
    bool legal(std::size_t b) const;
    bool forced(std::size_t b) const;
    std::size_t startAfter(std::size_t b) const;
    long double lineWidth(int line) const;
    int group(int line) const;
    void tryBreak(std::size_t b, const Pass &pass);

    const std::vector<BreakItem> &m_items;
    const BreakParameters &m_p;
    std::vector<Sums> m_sums;
    std::size_t m_end = 0;
    int m_easyLine = 0;
    std::vector<Node> m_nodes; // every break kept, for following the best one back
    std::vector<int> m_active; // oldest first
    std::vector<int> m_kept;   // the next m_active, its buffer kept between breaks
    std::vector<Candidate> m_candidates;
    int m_best = -1;
};

bool Breaker::legal(std::size_t b) const
{
    if (b >= m_end)
        return b == m_end;
    const BreakItem &item = m_items[b];
    switch (item.kind) {
    case BreakItem::Kind::Box:
        return false;
    case BreakItem::Kind::Glue:
        return b > 0 && m_items[b - 1].kind == BreakItem::Kind::Box;
    case BreakItem::Kind::Penalty:
        return item.penalty < kInfinitePenalty;
    }
    return false;
}

bool Breaker::forced(std::size_t b) const
{
    return b == m_end || m_items[b].penalty <= kForcedBreak;
}

std::size_t Breaker::startAfter(std::size_t b) const
{
    // Glue and penalties after a break vanish with it.
    std::size_t j = b + 1;
    while (j < m_items.size() && m_items[j].kind != BreakItem::Kind::Box)
        ++j;
    return std::min(j, m_items.size());
}

long double Breaker::lineWidth(int line) const
{
    if (m_p.lineWidths.empty())
        return 0;
    return m_p.lineWidths[std::min<std::size_t>(std::size_t(line), m_p.lineWidths.size() - 1)];
}

// Active nodes of one group set every further line alike, so only the best of each fitness
// class need go on.
int Breaker::group(int line) const
{
    if (m_p.looseness != 0 || line < m_easyLine)
        return line;
    if (m_p.pageLines > 0)
        return m_easyLine + (line + m_p.linesBeforeOnPage) % m_p.pageLines;
    return m_easyLine;
}

void Breaker::tryBreak(std::size_t b, const Pass &pass)
{
    const bool isForced = forced(b);
    const bool atEnd = b == m_end;
    const BreakItem *penalty =
        !atEnd && m_items[b].kind == BreakItem::Kind::Penalty ? &m_items[b] : nullptr;
    const long double pi = penalty ? std::max(penalty->penalty, kForcedBreak) : 0;
    const bool flagged = penalty && penalty->flagged;
    const std::size_t next = atEnd ? m_items.size() : startAfter(b);

    m_candidates.clear();
    std::vector<int> &kept = m_kept;
    kept.clear();
    bool anyCandidate = false;
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        const int r = m_active[i];
        const Node &from = m_nodes[std::size_t(r)];
        const std::size_t s = std::min(from.start, b);
        const Sums &atStart = m_sums[s], &atBreak = m_sums[b];
        const long double natural = atBreak.width - atStart.width + (penalty ? penalty->width : 0);
        const long double stretch = atBreak.stretch - atStart.stretch;
        const long double shrink = atBreak.shrink - atStart.shrink;
        const long double fill = atBreak.fill - atStart.fill;
        const long double shortfall = lineWidth(from.line) - natural;

        long double bad = 0, ratio = 0;
        int fitness = Decent;
        bool overfull = false;
        if (shortfall > 0) {
            if (fill <= 0) {
                // The emergency stretch eases the badness only: the line is set with its own.
                bad = badness(shortfall, stretch + pass.extraStretch);
                ratio = stretch > 0 ? shortfall / stretch : 0;
                fitness = bad > 99 ? VeryLoose : bad > 12 ? Loose : Decent;
            }
        } else if (shortfall < 0) {
            overfull = -shortfall > shrink + kSlack;
            bad = overfull ? kInfiniteBadness + 1 : badness(-shortfall, shrink);
            ratio = shrink > 0 ? std::max(-1.0L, shortfall / shrink) : 0;
            fitness = bad > 12 ? Tight : Decent;
        }

        const int run = flagged ? from.flaggedRun + 1 : 0;
        const bool tooManyFlagged =
            m_p.maxConsecutiveFlagged > 0 && run > m_p.maxConsecutiveFlagged;
        bool artificial = false;
        if (bad > kInfiniteBadness || isForced) {
            // The last node left: rather an overfull line than none.
            const bool last =
                pass.final && !anyCandidate && kept.empty() && i + 1 == m_active.size();
            if (bad > pass.tolerance || tooManyFlagged) {
                if (!last)
                    continue;
                artificial = true;
            }
        } else {
            kept.push_back(r);
            if (bad > pass.tolerance || tooManyFlagged)
                continue;
        }

        long double d = 0;
        if (!artificial) {
            d = m_p.linePenalty + bad;
            d = std::abs(d) >= kInfiniteBadness ? 100000000.0L : d * d;
            if (pi > 0)
                d += pi * pi;
            else if (pi > kForcedBreak)
                d -= pi * pi;
            if (atEnd && from.flagged)
                d += m_p.finalHyphenDemerits;
            else if (flagged && from.flagged)
                d += m_p.doubleHyphenDemerits;
            if (flagged && m_p.pageLines > 0 &&
                (from.line + 1 + m_p.linesBeforeOnPage) % m_p.pageLines == 0)
                d += m_p.pageEndHyphenDemerits;
            if (std::abs(fitness - from.fitness) > 1)
                d += m_p.adjDemerits;
            if (fitness == VeryLoose)
                d += m_p.veryLooseDemerits;
        }
        d += from.total;
        anyCandidate = true;

        const Candidate c{
            group(from.line), fitness, m_p.maxConsecutiveFlagged > 0 ? run : 0, r, d, ratio, bad,
            overfull};
        const auto same = std::find_if(m_candidates.begin(), m_candidates.end(), [&](auto &o) {
            return o.group == c.group && o.fitness == c.fitness && o.flaggedRun == c.flaggedRun;
        });
        if (same == m_candidates.end())
            m_candidates.push_back(c);
        else if (d <= same->total)
            *same = c;
    }
    m_active.swap(kept);

    // As TeX, no break much worse than the best of its group goes on; where the flagged breaks
    // in a row are limited, a run shorter than the best's may still take a hyphen the best may
    // not, so runs are compared apart.
    for (const Candidate &c : m_candidates) {
        long double groupBest = kAwful;
        for (const Candidate &o : m_candidates)
            if (o.group == c.group && o.flaggedRun == c.flaggedRun)
                groupBest = std::min(groupBest, o.total);
        if (c.total > groupBest + std::abs(m_p.adjDemerits))
            continue;
        const Node &from = m_nodes[std::size_t(c.from)];
        Node n;
        n.position = b;
        n.start = next;
        n.line = from.line + 1;
        n.fitness = c.fitness;
        n.flaggedRun = flagged ? from.flaggedRun + 1 : 0;
        n.flagged = flagged;
        n.overfull = c.overfull;
        n.ratio = c.ratio;
        n.badness = c.badness;
        n.total = c.total;
        n.previous = c.from;
        m_nodes.push_back(n);
        m_active.push_back(int(m_nodes.size()) - 1);
    }

    if (m_active.size() > m_p.maxActiveNodes && m_p.maxActiveNodes > 0)
        m_active.erase(m_active.begin(),
                       m_active.begin() + std::ptrdiff_t(m_active.size() - m_p.maxActiveNodes));
}

bool Breaker::run(const Pass &pass)
{
    m_nodes.assign(1, Node{});
    m_active.assign(1, 0);
    for (std::size_t b = 0; b <= m_end && !m_active.empty(); ++b)
        if (legal(b) && (pass.hyphens || !m_items[b].flagged || m_items[b].width <= 0))
            tryBreak(b, pass);
    if (m_active.empty())
        return false;

    // Every node left ends the paragraph: the fewest demerits, then the looseness asked for.
    m_best = *std::min_element(m_active.begin(), m_active.end(), [&](int a, int b) {
        return m_nodes[std::size_t(a)].total < m_nodes[std::size_t(b)].total;
    });
    if (m_p.looseness == 0)
        return true;
    const int bestLine = m_nodes[std::size_t(m_best)].line;
    int actual = 0;
    for (const int r : m_active) {
        const Node &n = m_nodes[std::size_t(r)];
        const int diff = n.line - bestLine;
        if ((diff < actual && m_p.looseness <= diff) || (diff > actual && m_p.looseness >= diff)) {
            m_best = r;
            actual = diff;
        } else if (diff == actual && n.total < m_nodes[std::size_t(m_best)].total) {
            m_best = r;
        }
    }
    return actual == m_p.looseness || pass.final;
}

BrokenParagraph Breaker::result() const
{
    BrokenParagraph paragraph;
    paragraph.demerits = m_nodes[std::size_t(m_best)].total;
    for (int r = m_best; m_nodes[std::size_t(r)].previous >= 0;
         r = m_nodes[std::size_t(r)].previous) {
        const Node &n = m_nodes[std::size_t(r)];
        paragraph.lines.push_back({m_nodes[std::size_t(n.previous)].start, n.position, n.ratio,
                                   n.flagged, n.overfull, n.badness});
    }
    std::reverse(paragraph.lines.begin(), paragraph.lines.end());
    return paragraph;
}

} // namespace

BrokenParagraph breakParagraph(const std::vector<BreakItem> &items,
                               const BreakParameters &parameters)
{
    if (items.empty())
        return {};
    Breaker breaker(items, parameters);
    const bool emergency = parameters.emergencyStretch > 0;
    if ((parameters.pretolerance >= 0 && breaker.run({parameters.pretolerance, false, 0, false})) ||
        (emergency && breaker.run({parameters.tolerance, true, 0, false})))
        return breaker.result();
    breaker.run({parameters.tolerance, true, parameters.emergencyStretch, true});
    return breaker.result();
}

} // namespace Geometry
