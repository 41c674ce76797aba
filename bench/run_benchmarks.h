// bench/run_benchmarks.h: the end of a benchmark program's main, as the benchmark library's own
// main has it, and the whole main of those that only want a Qt application, offscreen unless the
// caller chose a platform.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace brevadine::bench {

// The benchmarks the command line chose, run and reported; 1 for an argument nobody knows.
inline int runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

template<typename Application>
int runOffscreen(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    return runBenchmarks(argc, argv);
}

} // namespace brevadine::bench
