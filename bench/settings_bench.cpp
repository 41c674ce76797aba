// bench/settings_bench.cpp: the Settings section's offline cache over a folder of 20,000 files:
// measuring it and clearing it, each beside the shell tool that does the same to a copy of the
// same folder in the same run (du -sb, find -delete), with the ratio of the two and the longest
// the UI thread went without running its timer while the work ran on the worker. Goal: a ratio
// of at most 2 and no stall over 16 ms.
#include "app/local/cache_store.h"
#include "app/settings/offline_cache.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using brevadine::app::CacheStore;

constexpr int kFiles = 20'000;

// Scene contents of a few hundred bytes to a few kilobytes, and a queue and profile that stay.
void fill(const QString &folder)
{
    QDir().mkpath(folder);
    const QByteArray body(1500, 'x');
    for (int n = 0; n < kFiles; ++n) {
        QFile file(folder + QStringLiteral("/scene_content_%1").arg(n));
        file.open(QIODevice::WriteOnly);
        file.write(body.left(200 + (n * 37) % 1300));
    }
    for (const char *kept : {"op_queue", "profile_0000", "current_project_0000", "project_list_0000"}) {
        QFile file(folder + u'/' + QLatin1String(kept));
        file.open(QIODevice::WriteOnly);
        file.write("[]");
    }
}

double runTool(const QString &program, const QStringList &arguments)
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return double(clock.nsecsElapsed()) / 1e6;
}

// Runs the task on this thread's event loop and returns its time, with the longest gap between
// two ticks of a 1 ms timer meanwhile: what the window would have stalled.
template<typename T>
double runWatched(QCoro::Task<T> task, double &longestStallMs)
{
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceTick;
    sinceTick.start();
    double longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    tick.start();
    (void)QCoro::waitFor(std::move(task));
    longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
    longestStallMs = std::max(longestStallMs, longest);
    return double(clock.nsecsElapsed()) / 1e6;
}

void BM_CacheSize(benchmark::State &state)
{
    QTemporaryDir root;
    const std::shared_ptr<CacheStore> store = CacheStore::open(root.path());
    fill(store->folder());
    double ours = 0, tool = 0, stall = 0;
    for (auto _ : state) {
        const double ms = runWatched(brevadine::app::measureOfflineCache(store), stall);
        const double du = runTool(QStringLiteral("du"), {QStringLiteral("-sb"), store->folder()});
        state.SetIterationTime(ms / 1000);
        ours += ms;
        tool += du;
    }
    state.counters["du_ms"] = tool / double(state.iterations());
    state.counters["ratio_to_du"] = ours / tool;
    state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_CacheSize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ClearContentCache(benchmark::State &state)
{
    QTemporaryDir root;
    const std::shared_ptr<CacheStore> store = CacheStore::open(root.path());
    const QString copy = root.filePath(QStringLiteral("copy"));
    double ours = 0, tool = 0, stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fill(store->folder());
        fill(copy);
        state.ResumeTiming();
        // Clearing measures again, as the section does: the comparison is find -delete then du -sb.
        const double ms = runWatched(brevadine::app::clearOfflineCache(store), stall);
        const double find = runTool(QStringLiteral("find"), {copy, QStringLiteral("-type"), QStringLiteral("f"),
                                                              QStringLiteral("-name"), QStringLiteral("scene_content_*"),
                                                              QStringLiteral("-delete")}) +
                            runTool(QStringLiteral("du"), {QStringLiteral("-sb"), copy});
        state.SetIterationTime(ms / 1000);
        ours += ms;
        tool += find;
    }
    state.counters["find_du_ms"] = tool / double(state.iterations());
    state.counters["ratio_to_find"] = ours / tool;
    state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_ClearContentCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
