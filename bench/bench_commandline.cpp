// Calculations on the command line as whole processes, against the floor any Qt program
// pays: a QCoreApplication printing one line. Both are started alternately, in turn first
// and second, so that the machine's drift falls on both; the medians are compared.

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

namespace {

constexpr int kRuns = 200, kWarmUp = 10;

// Seconds from spawning to the end of the process, its output thrown away.
double timedRun(const std::vector<std::string> &command)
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
        std::fprintf(stderr, "bench_commandline: %s failed\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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
        std::vector<double> ours, floorTimes;
        for (int i = 0; i < kWarmUp; ++i) {
            timedRun(command);
            timedRun(floor);
        }
        for (int i = 0; i < kRuns; ++i) {
            if (i % 2 == 0) {
                ours.push_back(timedRun(command));
                floorTimes.push_back(timedRun(floor));
            } else {
                floorTimes.push_back(timedRun(floor));
                ours.push_back(timedRun(command));
            }
        }
        const double a = median(ours), b = median(floorTimes);
        std::printf("  %-40s %7.2f ms   [floor] %7.2f ms\n", name.c_str(), a * 1e3, b * 1e3);
        ratios.emplace_back(name, a / b);
    }
    std::printf("\nratio to floor (same run):\n");
    for (const auto &[name, ratio] : ratios)
        std::printf("  %-40s %6.2f x\n", name.c_str(), ratio);
    return 0;
}
