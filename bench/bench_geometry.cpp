// Geometry against its floors: the formatter against snprintf("%.2Lf"), the parser against
// strtold, and each construction against the same formulas in unchecked arithmetic.

#include <QString>
#include <QStringList>

#include "MillimetreText.h"
#include "RatioReport.h"
#include "TypeArea.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Geometry;

namespace {

// Typical page sides and margins, 0.5 mm to 2000 mm.
std::vector<long double> sampleValues()
{
    // Growing by a constant factor gives every order of magnitude the same share: about 680
    // values, some 188 per decade, where equal steps would crowd towards 2000.
    std::vector<long double> values;
    for (long double v = 0.5L; v < 2000.0L; v *= 1.0123L)
        values.push_back(v);
    return values;
}

void formatOurs(benchmark::State &state)
{
    const auto values = sampleValues();
    for (auto _ : state)
        for (long double v : values)
            benchmark::DoNotOptimize(millimetreText(v, u','));
    // Counts values, not passes over the list, so the rate is per formatted number.
    state.SetItemsProcessed(state.iterations() * values.size());
}

void formatFloor(benchmark::State &state)
{
    const auto values = sampleValues();
    char buffer[64];
    for (auto _ : state)
        for (long double v : values) {
            std::snprintf(buffer, sizeof buffer, "%.2Lf", v);
            // Marks the text as used, so that the compiler cannot drop the formatting.
            benchmark::DoNotOptimize(buffer);
        }
    state.SetItemsProcessed(state.iterations() * values.size());
}

void parseOurs(benchmark::State &state)
{
    // Formatted before the timed loop, so that only parsing is measured.
    QStringList texts;
    for (long double v : sampleValues())
        texts << millimetreText(v, u',');
    for (auto _ : state)
        for (const QString &t : texts)
            benchmark::DoNotOptimize(parseMillimetre(t, u','));
    state.SetItemsProcessed(state.iterations() * texts.size());
}

void parseFloor(benchmark::State &state)
{
    std::vector<std::string> texts;
    // With a point, since strtold takes its decimal separator from the C locale, and a program
    // starts in the "C" one.
    for (long double v : sampleValues())
        texts.push_back(millimetreText(v, u'.').toStdString());
    for (auto _ : state)
        for (const std::string &t : texts)
            benchmark::DoNotOptimize(std::strtold(t.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * texts.size());
}

// The constructions' formulas without the per-operation checks.
TypeArea ninePartUnchecked(long double Sb, long double Sh)
{
    // Coordinates start at the spread's lower left corner, with y upwards and the spine at x = Sb.
    // For 210 x 297: W = 420, P = (280, 198), and xPm = 140 mirrors xP in the spine.
    const long double W = Sb * 2, xP = (W * 2) / 3, yP = (Sh * 2) / 3, xPm = Sb - (xP - Sb);
    const long double s = (Sh - yP) / (xP - xPm), c = Sh - s * xP;
    // The right page's diagonal y = kx + e, from the top of the spine to the lower outer corner.
    const long double k = (Sh * -2) / W, e = Sh * 2;
    // Where the line from (xPm, yP) to (xP, Sh) meets that diagonal, with the fraction cleared of
    // inner divisions: xT = 233.33 and yT = 264, so margins of 33 above and 23.33 inside.
    const long double xT = ((c - e) * ((xP - xPm) * W)) / ((-e) * (xP - xPm) - (Sh - yP) * W);
    const long double yT = k * xT + e, xR = (W / Sh) * yT, yB = k * xR + e;
    return {Sb, Sh, Sh - yT, xT - Sb, yB, W - xR, (xR - Sb) - (xT - Sb), yT - yB};
}

TypeArea circleUnchecked(long double Sb, long double Sh, bool b)
{
    const long double W = Sb * 2, R = std::sqrt(Sh * Sh + Sb * Sb);
    const long double k = (Sh * -2) / W, e = Sh * 2;
    // Putting y = kx + e into x² + y² = R² leaves alpha x² + beta x + gamma = 0.
    const long double alpha = k * k + 1, beta = (e * 2) * k, gamma = e * e - R * R;
    const long double delta = beta * beta - (alpha * 4) * gamma;
    // The circle also passes through the top of the spine, x = Sb. On a page taller than wide the
    // larger root is the other crossing: 210 x 297 gives x = 350.02 and h = 98.97.
    const long double x = (std::sqrt(delta) - beta) / (alpha * 2), h = k * x + e;
    const long double oben = b ? h / 2 : h / 3, innen = h / 3, aussen = (h * 2) / 3;
    return {Sb, Sh, oben, innen, h, aussen, (Sb - innen) - aussen, (Sh - oben) - h};
}

std::vector<std::pair<long double, long double>> samplePages()
{
    // Sixty widths from 50 to about 890, all of nearly the same 1:√2 shape, so only the size
    // varies.
    std::vector<std::pair<long double, long double>> pages;
    for (long double w = 50; w < 900; w *= 1.05L)
        pages.emplace_back(w, w * 1.4142L);
    return pages;
}

template <Construction C> void computeOurs(benchmark::State &state)
{
    const auto pages = samplePages();
    for (auto _ : state)
        for (const auto &[w, h] : pages)
            benchmark::DoNotOptimize(computeTypeArea(w, h, C));
    state.SetItemsProcessed(state.iterations() * pages.size());
}

template <Construction C> void computeFloor(benchmark::State &state)
{
    const auto pages = samplePages();
    for (auto _ : state)
        for (const auto &[w, h] : pages)
            benchmark::DoNotOptimize(C == Construction::Paginor
                                         ? ninePartUnchecked(w, h)
                                         : circleUnchecked(w, h, C == Construction::B));
    state.SetItemsProcessed(state.iterations() * pages.size());
}

} // namespace

int main(int argc, char **argv)
{
    Bench::registerPair("millimetreText", formatOurs, formatFloor);
    Bench::registerPair("parseMillimetre", parseOurs, parseFloor);
    // Both sides take the same construction, or the ratio would compare different formulas.
    Bench::registerPair("computeTypeArea nine-part", computeOurs<Construction::Paginor>,
                        computeFloor<Construction::Paginor>);
    Bench::registerPair("computeTypeArea A", computeOurs<Construction::A>,
                        computeFloor<Construction::A>);
    Bench::registerPair("computeTypeArea B", computeOurs<Construction::B>,
                        computeFloor<Construction::B>);
    return Bench::runAll(argc, argv);
}
