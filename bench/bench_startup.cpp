// The window's start as a user meets it, as whole processes: from launching paginor to the
// first paint of its main window, and the process's peak resident memory, against a bare Qt
// Widgets program showing one empty window of the same size. Both run alternately, in turn
// first and second, on an X server the bench starts for itself; the medians are compared.
//
// The first paint is taken two ways in the same launches. The process's own report: with
// PAGINOR_FIRST_PAINT_FD set, the window and the floor each write a byte to a pipe once their
// first paint is complete (window/FirstPaintReport.h). And from outside, as the X server sees it:
// DAMAGE on the root window reports the first drawing on the screen after the window is mapped
// (nothing else draws there). The window is then closed as a window manager closes it, and
// wait4 gives the peak resident set, the figure /usr/bin/time -v reports, and the CPU time the
// whole run took on every thread, user and system: what a second thread saves in waiting it
// may still cost here.
//
// A second floor, the same bare window with one line of text in the default face, runs in the
// same turns: what any window with text pays before its own work begins, so that the ratio
// to it shows what is the window's own.
//
// Programs named on the command line are measured instead of the built paginor, each against
// the same floors and all alternating in the same launches, so that a build from before a
// change and one from after it are compared in one run on the same machine.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kRuns = 31, kWarmUp = 2;
constexpr int kWidth = 626, kHeight = 703;
using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "bench_startup: %s\n", what.c_str());
    std::exit(1);
}

pid_t spawn(const std::vector<std::string> &command, char **environment,
            posix_spawn_file_actions_t *actions = nullptr)
{
    std::vector<char *> argv;
    for (const std::string &word : command)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environment) != 0)
        fail("cannot start " + command[0]);
    return pid;
}

// An X server of its own, on the first free display; Xvfb names it through a pipe.
struct Server
{
    pid_t pid = 0;
    std::string display;

    Server()
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            fail("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        pid = spawn({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                     "1024x768x24", "-nolisten", "tcp"},
                    environ, &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        // Read up to the newline: Xvfb gives up if the pipe closes before it has written all.
        std::string number;
        char c = 0;
        while (read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeEnds[0]);
        if (number.empty())
            fail("Xvfb did not start");
        display = ":" + number;
    }
    ~Server()
    {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

struct Launch
{
    double secondsToReportedPaint; // the process's own report
    double secondsToDamage;        // the X server's
    double peakMiB;
    double cpuSeconds; // user and system, all threads
};

class Watcher
{
public:
    explicit Watcher(const std::string &displayName)
    {
        m_display = XOpenDisplay(displayName.c_str());
        if (!m_display)
            fail("cannot open " + displayName);
        int error = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error))
            fail("the X server has no DAMAGE");
        m_root = DefaultRootWindow(m_display);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        m_damage = XDamageCreate(m_display, m_root, XDamageReportNonEmpty);
        for (char **e = environ; *e; ++e) {
            const std::string entry(*e);
            if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
                m_environmentEntries.push_back(entry);
        }
        m_environmentEntries.push_back("DISPLAY=" + displayName);
        // As in a desktop session; without it Qt warns on every start.
        char runtime[] = "/tmp/paginor-bench-XXXXXX";
        if (!mkdtemp(runtime))
            fail("no runtime directory");
        m_runtimeDirectory = runtime;
        m_environmentEntries.push_back("XDG_RUNTIME_DIR=" + m_runtimeDirectory);
        m_environmentEntries.push_back("QT_QPA_PLATFORM=xcb");
    }
    ~Watcher()
    {
        XCloseDisplay(m_display);
        rmdir(m_runtimeDirectory.c_str());
    }

    Launch launch(const std::vector<std::string> &command)
    {
        drain();
        // The write end stays open in the child only; it reports through it.
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0 || fcntl(report[1], F_SETFD, 0) != 0)
            fail("no pipe");
        std::vector<std::string> entries = m_environmentEntries;
        entries.push_back("PAGINOR_FIRST_PAINT_FD=" + std::to_string(report[1]));
        std::vector<char *> environment;
        for (std::string &entry : entries)
            environment.push_back(entry.data());
        environment.push_back(nullptr);

        const Clock::time_point start = Clock::now();
        const pid_t pid = spawn(command, environment.data());
        close(report[1]);
        const Painted painted = waitForFirstPaint(command[0], report[0]);
        close(report[0]);
        closeWindow(painted.window);
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fail(command[0] + " did not end cleanly");
        const auto since = [start](Clock::time_point t) {
            return std::chrono::duration<double>(t - start).count();
        };
        const auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        return {since(painted.reported), since(painted.damaged), double(usage.ru_maxrss) / 1024.0,
                seconds(usage.ru_utime) + seconds(usage.ru_stime)};
    }

private:
    // What the last launch left behind: its window's unmapping repaints the root.
    void drain()
    {
        XSync(m_display, False);
        XEvent event;
        while (XPending(m_display))
            XNextEvent(m_display, &event);
        XDamageSubtract(m_display, m_damage, None, None);
        XSync(m_display, False);
    }

    struct Painted
    {
        Window window;
        Clock::time_point reported, damaged;
    };

    // Until both have told: the process through its pipe, the X server by damage after the
    // main window is mapped.
    Painted waitForFirstPaint(const std::string &program, int report)
    {
        Window mapped = 0;
        std::optional<Clock::time_point> reported, damaged;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline && !(reported && damaged)) {
            // The pipe is looked at between any two X events, so that neither waits.
            const bool queued = XPending(m_display);
            pollfd fds[] = {{ConnectionNumber(m_display), POLLIN, 0}, {report, POLLIN, 0}};
            poll(fds, reported ? 1 : 2, queued ? 0 : 100);
            if (!reported && (fds[1].revents & (POLLIN | POLLHUP))) {
                char byte = 0;
                if (read(report, &byte, 1) != 1)
                    fail(program + " closed its report unpainted");
                reported = Clock::now();
            }
            if (!queued)
                continue;
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MapNotify && !mapped && isMainWindow(event.xmap.window))
                mapped = event.xmap.window;
            if (event.type == m_damageEvent + XDamageNotify) {
                XDamageSubtract(m_display, m_damage, None, None);
                if (mapped && !damaged)
                    damaged = Clock::now();
            }
        }
        if (!reported || !damaged)
            fail(program + " painted no window");
        return {mapped, *reported, *damaged};
    }

    bool isMainWindow(Window window)
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(m_display, window, &attributes) && attributes.width == kWidth &&
               attributes.height == kHeight;
    }

    void closeWindow(Window window)
    {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &close);
        XFlush(m_display);
    }

    Display *m_display = nullptr;
    Window m_root = 0;
    Damage m_damage = 0;
    int m_damageEvent = 0;
    std::string m_runtimeDirectory;
    std::vector<std::string> m_environmentEntries;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<std::string>> programs;
    for (int i = 1; i < argc; ++i)
        programs.push_back({argv[i]});
    if (programs.empty())
        programs.push_back({PAGINOR_EXECUTABLE});
    const std::size_t measured = programs.size();
    programs.push_back({QT_WIDGETS_FLOOR, "--one-label"});
    programs.push_back({QT_WIDGETS_FLOOR});

    const Server server;
    Watcher watcher(server.display);
    for (int i = 0; i < kWarmUp; ++i)
        for (const auto &program : programs)
            watcher.launch(program);
    struct Series
    {
        std::vector<double> reported, damaged, peak, cpu;
    };
    // The floors' series come last; each round starts one place further along the list, so
    // that each is launched first equally often.
    std::vector<Series> series(programs.size());
    const auto record = [&watcher](const std::vector<std::string> &command, Series &s) {
        const Launch l = watcher.launch(command);
        s.reported.push_back(l.secondsToReportedPaint);
        s.damaged.push_back(l.secondsToDamage);
        s.peak.push_back(l.peakMiB);
        s.cpu.push_back(l.cpuSeconds);
    };
    for (int i = 0; i < kRuns; ++i)
        for (std::size_t k = 0; k < series.size(); ++k) {
            const std::size_t which = (std::size_t(i) + k) % series.size();
            record(programs[which], series[which]);
        }

    struct Row
    {
        const char *name, *unit;
        double scale;
        std::vector<double> Series::*values;
    };
    const Row rows[] = {
        {"launch to first paint, own report", "ms", 1e3, &Series::reported},
        {"launch to first paint, X damage", "ms", 1e3, &Series::damaged},
        {"peak resident memory", "MiB", 1, &Series::peak},
        {"CPU time, user + system", "ms", 1e3, &Series::cpu},
    };
    const struct
    {
        const char *name;
        const Series &series;
    } floors[] = {{"an empty Qt Widgets window", series[measured + 1]},
                  {"the same with one line of text", series[measured]}};
    for (std::size_t p = 0; p < measured; ++p) {
        std::printf("%s, %d launches each, alternating with the floors; medians\n",
                    programs[p][0].c_str(), kRuns);
        std::printf("  %-40s %11s %16s %16s\n", "", "", "[empty floor]", "[one line]");
        for (const Row &r : rows)
            std::printf("  %-40s %7.1f %-3s %12.1f %-3s %12.1f %s\n", r.name,
                        median(series[p].*r.values) * r.scale, r.unit,
                        median(floors[0].series.*r.values) * r.scale, r.unit,
                        median(floors[1].series.*r.values) * r.scale, r.unit);
        for (const auto &floor : floors) {
            std::printf("\nratio to %s (same run):\n", floor.name);
            for (const Row &r : rows)
                std::printf("  %-40s %6.2f x\n", r.name,
                            median(series[p].*r.values) / median(floor.series.*r.values));
        }
        std::printf("\n");
    }
    return 0;
}
