#pragma once

// Whole processes timed from spawning to their end, their output thrown away, and the median of
// many such runs: how the command-line benches compare a run of ours with its floor.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace Bench {

// Seconds; a process that fails ends the bench.
inline double timedRun(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &word : command)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench: %s failed\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The medians of `runs` runs of each, started alternately, in turn first and second, so that
// the machine's drift falls on both.
inline std::pair<double, double> alternatingMedians(const std::vector<std::string> &ours,
                                                    const std::vector<std::string> &floor, int runs,
                                                    int warmUp)
{
    for (int i = 0; i < warmUp; ++i) {
        timedRun(ours);
        timedRun(floor);
    }
    std::vector<double> oursTimes, floorTimes;
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 0) {
            oursTimes.push_back(timedRun(ours));
            floorTimes.push_back(timedRun(floor));
        } else {
            floorTimes.push_back(timedRun(floor));
            oursTimes.push_back(timedRun(ours));
        }
    }
    return {median(oursTimes), median(floorTimes)};
}

} // namespace Bench
