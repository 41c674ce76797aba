// bench/recovery_copy_bench.cpp: a scene's recovery copy, as the manuscript editor keeps it every
// kCopyDelay while the author types, for scenes of N characters (prose in paragraphs of about 100).
// Run: build/bench/recovery_copy_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//
// The benchmark's time is the UI thread's per copy (SceneRecovery::writeNow: the snapshot and the
// hand-over); "in_place_ms" is from the same call to the copy renamed into its file, which is
// what a run started after a kill reads, and must stay well under kCopyDelay (500 ms);
// "to_delta_ms" is what copying the scene's operation list on the UI thread would cost, the way
// a snapshot was taken before it became a shared tree.
// RecoveryCopyWithHeldKeys: the UI thread's part of a copy taken while a question over the editor
// holds keys back: the scene's text worked out again with the keys typed in (withKeysApplied), at
// most once per kCopyDelay.
#include "app/components/manuscript/keys_applied.h"
#include "app/components/manuscript/scene_recovery.h"
#include "app/local/cache_store.h"

#include "richtext/controller/rich_controller.h"
#include "richtext/document/document.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace brevadine;
using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

richtext::Document proseOf(qsizetype characters)
{
    richtext::Delta delta;
    const QString paragraph = QStringLiteral("The river rose at dawn and the ferry waited by the grey stones, "
                                             "and nobody on the bank said a word.\n");
    for (qsizetype written = 0; written < characters; written += paragraph.size())
        delta.insert(paragraph);
    return richtext::Document::fromDelta(delta);
}

void RecoveryCopyOfLongScene(benchmark::State &state)
{
    QTemporaryDir support;
    const std::shared_ptr<app::CacheStore> store = app::CacheStore::open(support.path());
    protocol::SystemClock clock;
    const richtext::Document document = proseOf(state.range(0));
    const protocol::Uuid sceneId = protocol::Uuid::random();
    app::SceneRecovery recovery(store, clock, [&document](const protocol::Uuid &) {
        return std::optional(app::SceneRecovery::SceneText{document.operations(), {}});
    });
    double inPlaceMs = 0;
    double toDeltaMs = 0;
    for (auto _ : state) {
        const Steady::time_point start = Steady::now();
        recovery.writeNow(sceneId);
        state.PauseTiming();
        store->waitForWrites();
        inPlaceMs += msSince(start);
        const Steady::time_point copied = Steady::now();
        benchmark::DoNotOptimize(document.toDelta());
        toDeltaMs += msSince(copied);
        state.ResumeTiming();
    }
    const double copies = double(state.iterations());
    state.counters["in_place_ms"] = inPlaceMs / copies;
    state.counters["to_delta_ms"] = toDeltaMs / copies;
    state.counters["ratio_in_place_to_delay"] = inPlaceMs / copies / double(app::SceneRecovery::kCopyDelay.count());
}
BENCHMARK(RecoveryCopyOfLongScene)->Arg(50'000)->Arg(500'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->Iterations(10);

void RecoveryCopyWithHeldKeys(benchmark::State &state)
{
    auto document = std::make_shared<richtext::Document>(proseOf(state.range(0)));
    richtext::RichController controller(document, nullptr);
    controller.updateSelection(richtext::TextSelection::collapsed(document->length() / 2));
    std::vector<app::HeldKey> keys;
    for (const QChar letter : QStringLiteral(" thaw on"))
        keys.push_back(app::HeldKey{letter == u' ' ? int(Qt::Key_Space) : int(Qt::Key_A), QString(letter)});
    keys.push_back(app::HeldKey{Qt::Key_Backspace, {}});
    for (auto _ : state)
        benchmark::DoNotOptimize(app::withKeysApplied(controller, keys));
}
BENCHMARK(RecoveryCopyWithHeldKeys)->Arg(50'000)->Arg(500'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
