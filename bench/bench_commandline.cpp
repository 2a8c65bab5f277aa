// Calculations on the command line as whole processes, against the floor any Qt program
// pays: a QCoreApplication printing one line. Both are started alternately, in turn first
// and second, so that the machine's drift falls on both; the medians are compared.

#include <cstdio>
#include <string>
#include <vector>

#include "ProcessTiming.h"

namespace {

constexpr int kRuns = 200, kWarmUp = 10;

} // namespace

int main()
{
    const std::vector<std::string> floor = {QT_CORE_FLOOR};
    const std::vector<std::pair<std::string, std::vector<std::string>>> calculations = {
        {"text, A4", {PAGINOR_EXECUTABLE, "--page", "A4"}},
        {"latex, golden section, binding",
         {PAGINOR_EXECUTABLE, "--width", "170", "--ratio", "golden", "--binding", "8", "--format",
          "latex"}},
        {"json, all constructions, 12 pt grid",
         {PAGINOR_EXECUTABLE, "--page", "A4", "--construction", "all", "--leading", "12pt",
          "--format", "json"}},
    };

    std::printf("%d runs each, alternating; medians\n", kRuns);
    std::vector<std::pair<std::string, double>> ratios;
    for (const auto &[name, command] : calculations) {
        const auto [a, b] = Bench::alternatingMedians(command, floor, kRuns, kWarmUp);
        std::printf("  %-40s %7.2f ms   [floor] %7.2f ms\n", name.c_str(), a * 1e3, b * 1e3);
        ratios.emplace_back(name, a / b);
    }
    std::printf("\nratio to floor (same run):\n");
    for (const auto &[name, ratio] : ratios)
        std::printf("  %-40s %6.2f x\n", name.c_str(), ratio);
    return 0;
}
