// SPDX-License-Identifier: MIT
// Instruction counts under callgrind, which repeat from run to run where wall
// time on a shared machine does not: a click on the program's window against
// a click on the stock-Qt window (click_counts), and the instructions from
// process start to the first painted frame of the program against those of
// the stock-Qt window as a program of its own, without an icon (the start-up
// programs' FirstFramePainted); and the clicks once more on the xcb platform
// on a private Xvfb, where there is one, with no target. The runs go in
// parallel.
//   counts_bench [CLICKS]    200 counted clicks of each unless given

#include "Report.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace {

[[noreturn]] void Fail(const std::string& What)
{
    std::fprintf(stderr, "counts_bench: %s\n", What.c_str());
    std::exit(EXIT_FAILURE);
}

struct Run {
    std::string Name;
    std::vector<std::string> Arguments;         // valgrind's options and the program's command line
    std::string Profile;                        // the file whose total is the figure
    std::vector<std::string> Environment = {};  // set beside this process's own
    pid_t Pid = 0;
};

void Start(Run& R, const std::string& Log)
{
    std::vector<char*> argv;
    static char valgrind[] = "valgrind";
    argv.push_back(valgrind);
    for (std::string& a : R.Arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : R.Environment)
        envp.push_back(e.data());
    for (char** e = environ; *e; ++e) {
        const std::string_view name(*e, std::strcspn(*e, "="));
        bool replaced = false;
        for (const std::string& mine : R.Environment)
            replaced |= mine.compare(0, name.size() + 1, std::string(name) + "=") == 0;
        if (!replaced)
            envp.push_back(*e);
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawnp(&R.Pid, "valgrind", &actions, nullptr, argv.data(), envp.data()) != 0)
        Fail("cannot start valgrind; is it installed?");
    posix_spawn_file_actions_destroy(&actions);
}

// A private X server for the clicks on the xcb platform: its pid and display
// name, or no pid where Xvfb cannot be started.
std::pair<pid_t, std::string> StartXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return {0, ""};
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (started && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (!started || number.empty()) {
        if (started)
            kill(pid, SIGTERM);
        return {0, ""};
    }
    return {pid, ":" + number};
}

// The instructions a callgrind profile counted: its "totals:" line.
double Total(const std::string& Profile)
{
    std::ifstream file(Profile);
    for (std::string line; std::getline(file, line);)
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            return std::stod(line.substr(line.find(':') + 1));
    Fail("no total in " + Profile);
}

}  // namespace

int main(int argc, char* argv[])
{
    const long clicks = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200;
    if (clicks < 1)
        Fail("usage: counts_bench [CLICKS]");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char folder[] = "/tmp/counts_bench.XXXXXX";
    if (!mkdtemp(folder))
        Fail("cannot make a temporary folder");
    const std::string dir = folder;
    setenv("XDG_RUNTIME_DIR", folder, 1);
    // Qt seeds its hash tables afresh each run, which alone moves a start-up
    // by some 0.25 million instructions; with one seed a count repeats.
    setenv("QT_HASH_SEED", "0", 1);

    const std::string n = std::to_string(clicks);
    std::vector<Run> runs = {
        {"program click",
         {"--tool=callgrind", "--collect-atstart=no", "--toggle-collect=MeasuredClicks",
          "--callgrind-out-file=" + dir + "/click-program", CLICK_COUNTS, "program", n},
         dir + "/click-program"},
        {"stock click",
         {"--tool=callgrind", "--collect-atstart=no", "--toggle-collect=MeasuredClicks",
          "--callgrind-out-file=" + dir + "/click-stock", CLICK_COUNTS, "stock", n},
         dir + "/click-stock"},
        // The first dump, made as the frame is reported, holds what ran before it.
        {"program start-up",
         {"--tool=callgrind", "--dump-before=FirstFramePainted", "--callgrind-out-file=" + dir + "/startup-program",
          STARTUP_PROGRAM},
         dir + "/startup-program.1"},
        {"stock start-up",
         {"--tool=callgrind", "--dump-before=FirstFramePainted", "--callgrind-out-file=" + dir + "/startup-stock",
          STARTUP_STOCK},
         dir + "/startup-stock.1"},
    };
    // The same clicks once more on the xcb platform, on a private X server.
    const auto [xvfb, display] = StartXvfb();
    if (xvfb) {
        const std::vector<std::string> xcb = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display};
        runs.push_back({"program click on xcb",
                        {"--tool=callgrind", "--collect-atstart=no", "--toggle-collect=MeasuredClicks",
                         "--callgrind-out-file=" + dir + "/click-program-xcb", CLICK_COUNTS, "program", n},
                        dir + "/click-program-xcb",
                        xcb});
        runs.push_back({"stock click on xcb",
                        {"--tool=callgrind", "--collect-atstart=no", "--toggle-collect=MeasuredClicks",
                         "--callgrind-out-file=" + dir + "/click-stock-xcb", CLICK_COUNTS, "stock", n},
                        dir + "/click-stock-xcb",
                        xcb});
    }
    for (Run& r : runs)
        Start(r, dir + "/" + std::to_string(&r - runs.data()) + ".log");
    for (Run& r : runs) {
        int status = 0;
        waitpid(r.Pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Fail(r.Name + " failed; see " + dir + "/" + std::to_string(&r - runs.data()) + ".log");
    }
    if (xvfb) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    const double programClick = Total(runs[0].Profile) / static_cast<double>(clicks);
    const double stockClick = Total(runs[1].Profile) / static_cast<double>(clicks);
    const double programStart = Total(runs[2].Profile);
    const double stockStart = Total(runs[3].Profile);

    std::printf("machine: %s; Qt platform: %s\n", MachineDescription().c_str(), std::getenv("QT_QPA_PLATFORM"));
    std::printf("instructions (callgrind), a click on random buttons, mean of %ld after 100 uncounted:\n", clicks);
    std::printf("  program %.0f, stock Qt %.0f\n", programClick, stockClick);
    std::printf("instructions from process start to the first frame:\n");
    std::printf("  program %.0f, stock Qt without an icon %.0f\n", programStart, stockStart);
    if (xvfb) {
        const double programXcb = Total(runs[4].Profile) / static_cast<double>(clicks);
        const double stockXcb = Total(runs[5].Profile) / static_cast<double>(clicks);
        std::printf("instructions a click on the xcb platform (Xvfb):\n");
        std::printf("  program %.0f, stock Qt %.0f\n", programXcb, stockXcb);
        ReportFigure("instructions a click on xcb / stock Qt", programXcb / stockXcb, " x");
    } else {
        std::printf("no Xvfb: no figures on the xcb platform\n");
    }
    bool met = ReportTarget("instructions a click / stock Qt", programClick / stockClick, 0.80, " x");
    met &= ReportTarget("instructions to first frame / stock Qt", programStart / stockStart, 1.00, " x");
    for (const char* file : {"click-program", "click-stock", "click-program-xcb", "click-stock-xcb", "startup-program",
                             "startup-program.1", "startup-stock", "startup-stock.1", "0.log", "1.log", "2.log",
                             "3.log", "4.log", "5.log"})
        std::remove((dir + "/" + file).c_str());
    rmdir(folder);
    (void)met;  // the figures say it; the next benchmark runs either way
    return EXIT_SUCCESS;
}
