// bench/goal_report.h: the console report, followed once the runs are done by each figure that
// has a goal beside that goal, met or missed, so that one run shows where the program stands.
// A run with a "load" counter (the machine's load average while it ran) shows it beside; a
// report that is asked to shows the machine's load as each run ended for the runs without one.
#pragma once

#include <benchmark/benchmark.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brevadine::bench {

struct Goal
{
    std::string_view benchmark;   // the name before its first "/", or the start of the name up to a "/"
    std::string_view figure;      // a counter, or "ms" for the time of one iteration
    double limit;
    bool below = true;            // the figure must stay under the limit (else: at most it)
    bool atLeast = false;         // the figure must reach the limit instead (a rate, a ratio to another tool)
};

class GoalReporter : public benchmark::ConsoleReporter
{
public:
    // Coloured and in columns on a terminal, plain into a file, as the library's own report.
    enum class Load { fromCounter, ofMachine };
    explicit GoalReporter(std::span<const Goal> goals, Load load = Load::fromCounter);
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    struct Seen
    {
        std::string name;
        std::string figure;
        double value;
        const Goal *goal;
        std::optional<double> load;
    };
    std::span<const Goal> m_goals;
    Load m_load;
    std::vector<Seen> m_seen;
};

// Runs the benchmarks the command line selects with that report; 1 for an unknown argument.
int runWithGoals(int argc, char **argv, std::span<const Goal> goals);

} // namespace brevadine::bench
