// SPDX-License-Identifier: MIT
#pragma once

// What every benchmark program prints besides Google Benchmark's own table:
// the machine it ran on, and each figure beside its target.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The processors this process may run on (what nproc says) and their model.
std::string MachineDescription();

// Google Benchmark's console output, keeping the median of each benchmark's
// repetitions for the summary.
class MedianRecorder : public benchmark::ConsoleReporter {
public:
    MedianRecorder();  // in colour only on a terminal

    void ReportRuns(const std::vector<Run>& runs) override;

    // The median real time of one iteration of the benchmark registered under
    // Name, in seconds. Ends the program if that benchmark did not run.
    double Seconds(const std::string& name) const;

private:
    std::map<std::string, double> FMedian;
};

// Prints "Figure: value (target: comparison limit) met" or "... MISSED", and
// returns whether the target was met. A lower figure is better.
bool ReportTarget(const std::string& figure, double value, double limit, const std::string& unit = "");

// Prints a figure that has no target of its own in the same columns.
void ReportFigure(const std::string& figure, double value, const std::string& unit = "");
