#pragma once

// A designer typing into a dialog's field at a brisk typist's pace: the longest the dialog's
// thread goes without processing an event, against a frame of 60 Hz.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

namespace Bench {

inline constexpr int kKeystrokeMilliseconds = 120;
inline constexpr double kFrameMilliseconds = 1000.0 / 60;

// The dialog's thread's own CPU time, in milliseconds.
inline double threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Gaps
{
    double longestGap = 0, longestWork = 0; // in milliseconds
};

// A 1 ms timer on the dialog's thread notes each gap between its turns on the clock, and the
// CPU time the thread spent in it: on a busy machine the gap also counts the time the thread
// waits to be run, its CPU time only its own work. The keys are clicked from that thread's
// event loop, as a person's would be, and the gaps noted until the last key's work is shown.
inline void noteGaps(Gaps &gaps, QLineEdit *field, const QString &keys,
                     const std::function<bool()> &shown)
{
    QElapsedTimer clock;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    qint64 lastTick = 0;
    double lastWork = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const double work = threadMilliseconds();
        gaps.longestGap = std::max(gaps.longestGap, (clock.nsecsElapsed() - lastTick) / 1e6);
        gaps.longestWork = std::max(gaps.longestWork, work - lastWork);
        lastTick = clock.nsecsElapsed();
        lastWork = work;
    });
    clock.start();
    lastWork = threadMilliseconds();
    ticks.start();
    for (qsizetype k = 0; k < keys.size(); ++k)
        QTimer::singleShot(int(k + 1) * kKeystrokeMilliseconds, field,
                           [field, key = keys[k]] { QTest::keyClicks(field, key); });
    while (clock.elapsed() < (keys.size() + 1) * kKeystrokeMilliseconds || !shown())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ticks.stop();
}

inline void reportGaps(benchmark::State &state, const Gaps &gaps)
{
    state.counters["longest_gap_ms"] = gaps.longestGap;
    state.counters["longest_work_ms"] = gaps.longestWork;
    state.counters["work_frames"] = gaps.longestWork / kFrameMilliseconds;
}

// Each iteration the field cleared, its work waited for by `settle`, and a leading typed into it
// digit by digit until `shown` says the last key's work is shown.
template <typename Settle>
void typeALeading(benchmark::State &state, QLineEdit *field, Settle settle,
                  const std::function<bool()> &shown)
{
    Gaps gaps;
    for (auto _ : state) {
        field->clear();
        settle();
        noteGaps(gaps, field, QStringLiteral("12,5"), shown);
    }
    reportGaps(state, gaps);
}

template <typename Typing> void registerTyping(const std::string &name, Typing typing)
{
    benchmark::RegisterBenchmark(name.c_str(), std::move(typing))
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
}

} // namespace Bench
