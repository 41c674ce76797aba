// bench/goal_report.cpp
#include "bench/goal_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace brevadine::bench {

// The reporter keeps a view of the goals, and the rows that ReportRuns gathers for Finalize point
// into it, so the array must outlive the reporter.
GoalReporter::GoalReporter(std::span<const Goal> goals, Load load)
    : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_None), m_goals(goals), m_load(load)
{
}

void GoalReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        // Aggregates such as means are passed over, and so is a run of zero iterations, which
        // would make the division below meaningless.
        if (run.run_type != Run::RT_Iteration || run.iterations == 0)
            continue;
        const std::string name = run.benchmark_name();
        // "BM_ComicPdf/8" gives "BM_ComicPdf"; without a slash find returns npos and substr keeps
        // the whole name.
        const std::string_view base = std::string_view(name).substr(0, name.find('/'));
        for (const Goal &goal : m_goals) {
            // A goal with a slash matches as a prefix, so "X/100" also takes "X/100/iterations:1";
            // one without must equal the base name.
            const bool ofArguments = goal.benchmark.find('/') != std::string_view::npos;
            if (ofArguments ? !name.starts_with(goal.benchmark) : goal.benchmark != base)
                continue;
            double value = 0;
            if (goal.figure == "ms") {
                // The accumulated time is in seconds over all iterations: 6 s in 3 iterations
                // gives 2000 ms.
                value = run.real_accumulated_time * 1000.0 / double(run.iterations);
            } else if (const auto counter = run.counters.find(std::string(goal.figure)); counter != run.counters.end()) {
                value = counter->second.value;
            } else {
                continue;   // not measured in this run (a tool was missing)
            }
            std::optional<double> load;
            double machine[1];
            // The run's own "load" counter wins over the machine's; with neither, the row is
            // printed without a load.
            if (const auto counter = run.counters.find("load"); counter != run.counters.end())
                load = counter->second.value;
            else if (m_load == Load::ofMachine && getloadavg(machine, 1) == 1)
                load = machine[0];   // the last minute's, as the run ended
            // A run adds one row for each goal it matches, so one benchmark can appear several
            // times.
            m_seen.push_back({name, std::string(goal.figure), value, &goal, load});
        }
    }
}

void GoalReporter::Finalize()
{
    ConsoleReporter::Finalize();
    if (m_seen.empty())
        return;
    std::FILE *out = stdout;
    std::fprintf(out, "\nFigures beside their goals\n");
    int width = 46;
    for (const Seen &seen : m_seen)
        width = std::max(width, int(seen.name.size()));
    for (const Seen &seen : m_seen) {
        const Goal &goal = *seen.goal;
        // atLeast is looked at first, so a goal that sets it may leave below at its default of
        // true.
        const bool met = goal.atLeast ? seen.value >= goal.limit : goal.below ? seen.value < goal.limit : seen.value <= goal.limit;
        std::fprintf(out, "  %-*s %-14s %12.2f   goal %s %-10.4g %-6s", width, seen.name.c_str(), seen.figure.c_str(), seen.value,
                     goal.atLeast ? ">=" : goal.below ? "< " : "<=", goal.limit, met ? "met" : "MISSED");
        if (seen.load)
            std::fprintf(out, "  at load %.1f", *seen.load);
        std::fprintf(out, "\n");
    }
    std::fflush(out);
}

int runWithGoals(int argc, char **argv, std::span<const Goal> goals)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Load stays at fromCounter here, so rows show a load just for runs that carry the counter.
    GoalReporter reporter(goals);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace brevadine::bench
