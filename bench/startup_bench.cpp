// SPDX-License-Identifier: MIT
// Start-up: from process start to the first painted frame of the window, and
// the peak resident memory by then, for the program and for the same window
// in stock Qt with none of our code and no icon (stock/). Both carry the same
// first-frame hook (startup/FirstFrame.cpp); the runs are interleaved and the
// medians compared. Time is wall time; the instructions to the same frame are
// counts_bench's.
//   startup_bench [RUNS]    41 unless given, after one warm-up round

#include "Report.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Program {
    const char* Name;
    const char* Path;
    std::vector<double> Milliseconds;
    std::vector<double> PeakKiB;
};

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The value below which a fraction q of the values lie (q = 0.5: the median).
double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const std::size_t below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

double Median(const std::vector<double>& values) { return Quantile(values, 0.5); }

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "startup_bench: %s\n", what.c_str());
    std::exit(EXIT_FAILURE);
}

// Where the programs' standard error goes, shown only when one fails.
const char* ErrorLog()
{
    static std::string path = [] {
        char name[] = "/tmp/startup_bench.XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            Fail("cannot make a temporary file");
        close(fd);
        return std::string(name);
    }();
    return path.c_str();
}

std::string ReadFile(const char* path)
{
    std::string text;
    if (FILE* file = std::fopen(path, "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

// Starts the program with the hook's report on descriptor 3, and records the
// time to its first frame and its peak resident memory then.
void RunOnce(Program& program, const std::vector<char*>& environment)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        Fail("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ErrorLog(), O_WRONLY | O_TRUNC, 0);
    char* argv[] = {const_cast<char*>(program.Path), nullptr};

    const long long start = MonotonicNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.Path, &actions, nullptr, argv, environment.data()) != 0)
        Fail(std::string("cannot start ") + program.Path);
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);

    char line[128] = {};
    std::size_t length = 0;
    for (ssize_t got; length + 1 < sizeof line && (got = read(report[0], line + length, sizeof line - 1 - length)) > 0;)
        length += static_cast<std::size_t>(got);
    close(report[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    long long frame = 0;
    long kib = 0;
    if (std::sscanf(line, "%lld %ld", &frame, &kib) != 2 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail(std::string(program.Name) + " reported no first frame, or failed (wait status " + std::to_string(status) +
             "):\n" + ReadFile(ErrorLog()));
    program.Milliseconds.push_back(static_cast<double>(frame - start) / 1e6);
    program.PeakKiB.push_back(static_cast<double>(kib));
}

}  // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 41;
    if (runs < 1)
        Fail("usage: startup_bench [RUNS]");

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("FIRST_FRAME_FD", "3", 1);
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e)
        environment.push_back(*e);
    environment.push_back(nullptr);

    Program programs[] = {
        {"stock Qt", STARTUP_STOCK, {}, {}},
        {"the program", STARTUP_PROGRAM, {}, {}},
    };
    constexpr int Count = sizeof programs / sizeof programs[0];
    for (int round = 0; round <= runs; ++round) {
        for (int k = 0; k < Count; ++k) {
            Program& program = programs[(round + k) % Count];  // each goes first in turn
            RunOnce(program, environment);
            if (round == 0) {  // the warm-up round fills the page cache and is not counted
                program.Milliseconds.clear();
                program.PeakKiB.clear();
            }
        }
    }

    std::printf("machine: %s; Qt platform: %s\n", MachineDescription().c_str(), std::getenv("QT_QPA_PLATFORM"));
    std::printf("start-up to the first painted frame, median of %d runs each\n", runs);
    std::printf("  %-16s %10s %18s %15s\n", "program", "time (ms)", "(quartiles)", "peak RSS (MiB)");
    for (const Program& p : programs)
        std::printf("  %-16s %10.2f   (%6.2f - %6.2f) %15.2f\n", p.Name, Median(p.Milliseconds),
                    Quantile(p.Milliseconds, 0.25), Quantile(p.Milliseconds, 0.75), Median(p.PeakKiB) / 1024);

    const Program& stock = programs[0];
    const Program& ours = programs[1];
    const double time = Median(ours.Milliseconds) / Median(stock.Milliseconds);
    const double memory = (Median(ours.PeakKiB) - Median(stock.PeakKiB)) / 1024;
    ReportFigure("start-up time / stock Qt, wall time", time, " x");
    ReportTarget("peak memory - stock Qt", memory, 0.3, " MiB");
    std::remove(ErrorLog());
    return 0;
}
