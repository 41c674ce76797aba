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
// RecoveryCopyOfComicLayout: a comic studio's copy of its whole layout, N pages of 6 panels and
// 8 lettered elements, as LayoutRecovery takes it at most every kCopyDelay (400 ms): the time is
// the UI thread's (the deep copy of the spreads and the hand-over), "in_place_ms" to the file.
#include "app/components/manuscript/keys_applied.h"
#include "app/components/manuscript/scene_recovery.h"
#include "app/fixed_layout/layout_recovery.h"
#include "app/local/cache_store.h"
#include "app/local/clock_provider.h"
#include "protocol/records.h"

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

protocol::RecordList<protocol::ComicBookSpread> comicOfPages(qsizetype pages, const protocol::Uuid &documentId)
{
    protocol::RecordList<protocol::ComicBookSpread> spreads;
    for (qsizetype n = 0; n < pages; ++n) {
        protocol::ComicBookSpread spread{.documentId = documentId, .sortOrder = n, .layout = QStringLiteral("single")};
        protocol::ComicBookPage page{.spreadId = spread.id, .sortOrder = 0};
        page.panels.emplace();
        page.elements.emplace();
        for (int p = 0; p < 6; ++p)
            page.panels->push_back(protocol::ComicPanel{.pageId = page.id, .sortOrder = p,
                                                        .geometryJson = QStringLiteral(R"({"x":0.05,"y":0.1,"width":0.4,"height":0.25})")});
        for (int e = 0; e < 8; ++e)
            page.elements->push_back(protocol::ComicElement{
                .pageId = page.id, .type = QStringLiteral("balloon"), .sortOrder = e,
                .geometryJson = QStringLiteral(R"({"x":0.1,"y":0.1,"width":0.3,"height":0.12})"),
                .payloadJson = QStringLiteral(R"({"text":"The harbour lights go out one by one, and the fog rolls in.","shape":"speech"})")});
        spread.pages = protocol::RecordList<protocol::ComicBookPage>{page};
        spreads.push_back(std::move(spread));
    }
    return spreads;
}

void RecoveryCopyOfComicLayout(benchmark::State &state)
{
    QTemporaryDir support;
    const std::shared_ptr<app::CacheStore> store = app::CacheStore::open(support.path());
    protocol::SystemClock clock;
    app::ProviderContainer container;
    container.overrideWithValue(app::cacheStoreProvider, store);
    container.overrideWithValue(app::clockProvider, static_cast<protocol::Clock *>(&clock));
    const protocol::ComicBookDocument document{.title = QStringLiteral("Harbour Nights")};
    const protocol::RecordList<protocol::ComicBookSpread> spreads = comicOfPages(state.range(0), document.id);
    app::LayoutRecovery recovery(container, app::KeptLayout::comicBook, document.id,
                                 [&]() -> std::optional<std::function<QString()>> {
                                     return [document, spreads] { return app::layoutCopyText(document, spreads); };
                                 });
    double inPlaceMs = 0;
    for (auto _ : state) {
        const Steady::time_point start = Steady::now();
        recovery.writeNow();
        state.PauseTiming();
        store->waitForWrites();
        inPlaceMs += msSince(start);
        state.ResumeTiming();
    }
    const double copies = double(state.iterations());
    state.counters["in_place_ms"] = inPlaceMs / copies;
    state.counters["ratio_in_place_to_delay"] = inPlaceMs / copies / double(app::LayoutRecovery::kCopyDelay.count());
}
BENCHMARK(RecoveryCopyOfComicLayout)->Arg(24)->Arg(120)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
