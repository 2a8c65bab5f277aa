#pragma once

// Benchmarks here come in pairs: "<name>" measures our code, "<name> [floor]" the
// cheapest reasonable way to do the same work, in the same run on the same machine.
// After the usual table a ratio per pair is printed; speed is judged on those ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include <unistd.h>

namespace Bench {

inline const std::string kFloorSuffix = " [floor]";

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                // By the name registered: one that measures the process's time or the clock's
                // has that said after it.
                m_cpuTime[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nratio to floor (same run):\n");
        for (const auto &[name, time] : m_cpuTime) {
            const auto floor = m_cpuTime.find(name + kFloorSuffix);
            if (floor != m_cpuTime.end() && floor->second > 0)
                std::printf("  %-40s %6.2f x\n", name.c_str(), time / floor->second);
        }
    }

private:
    std::map<std::string, double> m_cpuTime;
};

template <typename Ours, typename Floor>
void registerPair(const std::string &name, Ours ours, Floor floor)
{
    benchmark::RegisterBenchmark(name.c_str(), std::move(ours));
    benchmark::RegisterBenchmark((name + kFloorSuffix).c_str(), std::move(floor));
}

// A pair whose work runs on threads of its own besides the caller's: the process's CPU time
// counts, and the time on the clock is what a person waits.
template <typename Ours, typename Floor>
void registerThreadedPair(const std::string &name, Ours ours, Floor floor)
{
    for (benchmark::internal::Benchmark *b :
         {benchmark::RegisterBenchmark(name.c_str(), std::move(ours)),
          benchmark::RegisterBenchmark((name + kFloorSuffix).c_str(), std::move(floor))})
        b->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
}

inline int runAll(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace Bench
