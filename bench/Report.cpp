// SPDX-License-Identifier: MIT
#include "Report.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

// Collects and prints the benchmark programs' summary. While benchmarks run, ReportRuns files each
// median in FMedian, and Seconds reads it back, so it must be called after the run. ReportTarget
// and ReportFigure just print the numbers passed to them.
std::string MachineDescription()
{
    cpu_set_t cpus;
    // A failed affinity call shows as 0 processors.
    const int count = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    std::string model = "unknown CPU";
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("model name", 0) == 0) {
            // Skips the colon and the space after it.
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    return std::to_string(count) + " processors (nproc), " + model;
}

MedianRecorder::MedianRecorder() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void MedianRecorder::ReportRuns(const std::vector<Run>& runs)
{
    // The base class prints the table; without this call it would vanish.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        // A single run is its own median; with repetitions, take the aggregate.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
            FMedian[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
}

double MedianRecorder::Seconds(const std::string& name) const
{
    const auto found = FMedian.find(name);
    if (found == FMedian.end()) {
        std::fprintf(stderr, "benchmark %s did not run (filtered out, or it failed)\n", name.c_str());
        std::exit(EXIT_FAILURE);
    }
    return found->second;
}

bool ReportTarget(const std::string& figure, double value, double limit, const std::string& unit)
{
    // A value equal to the limit meets it; NaN misses.
    const bool met = value <= limit;
    std::printf("%-44s %9.3f%s  (target: <= %.3f%s)  %s\n", figure.c_str(), value, unit.c_str(), limit, unit.c_str(),
                met ? "met" : "MISSED");
    return met;
}

void ReportFigure(const std::string& figure, double value, const std::string& unit)
{
    // Keep these widths equal to ReportTarget's.
    std::printf("%-44s %9.3f%s  (no target)\n", figure.c_str(), value, unit.c_str());
}
