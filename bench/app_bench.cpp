// bench/app_bench.cpp: what an offline write costs the UI thread in a large project.
// Run: build/bench/app_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//
// PatchSceneInCachedTree/N renames the last scene of an N-scene tree as an offline rename does
// (patchNameInCache); EnqueueBehindLongQueue/N queues one write behind N waiting ones, as
// OperationQueue::enqueue and as the write-queue notifier's enqueue (which also publishes the
// queue). The benchmark's time is the caller's; "ui_ms" says the same per call and
// "ratio_to_2ms" divides it by the 2 ms a call may take. "written_ms" is the writer thread's
// time until the file is on disk, which the caller does not wait for.
// WholeFilePatchCycle/N is the cycle the patch replaced, read, parse, patch and write on the
// caller's thread: the anchor.
#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/cached_tree.h"
#include "app/local/clock_provider.h"
#include "app/local/connectivity.h"
#include "app/local/operation_queue.h"
#include "app/local/write_queue.h"
#include "app/state/project_tree_cache.h"
#include "app/state/session_state.h"
#include "protocol/records.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;
using app::CK;
using common::Json;
using Clock = std::chrono::steady_clock;

constexpr double kTargetMilliseconds = 2.0;
// Fixed iterations: each waits out its write, which the benchmark's own clock does not count.
constexpr int kWaitedIterations = 30;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void reportCallerTime(benchmark::State &state, double callerMilliseconds, double writtenMilliseconds)
{
    const double perCall = callerMilliseconds / double(state.iterations());
    state.counters["ui_ms"] = perCall;
    state.counters["ratio_to_2ms"] = perCall / kTargetMilliseconds;
    state.counters["written_ms"] = writtenMilliseconds / double(state.iterations());
}

// 2 books x 1 draft x (scenes / 40) chapters x 20 scenes; the last scene's id.
protocol::Project largeProject(int scenes, protocol::Uuid &lastScene)
{
    protocol::Project project;
    project.name = QStringLiteral("Saga");
    project.books = protocol::RecordList<protocol::Book>{};
    for (int b = 0; b < 2; ++b) {
        protocol::Book book;
        book.projectId = project.id;
        book.title = QStringLiteral("Book %1").arg(b);
        book.status = QStringLiteral("draft");
        protocol::Draft draft;
        draft.bookId = book.id;
        draft.name = QStringLiteral("First");
        draft.status = QStringLiteral("active");
        draft.chapters = protocol::RecordList<protocol::Chapter>{};
        for (int c = 0; c < scenes / 40; ++c) {
            protocol::Chapter chapter;
            chapter.draftId = draft.id;
            chapter.title = QStringLiteral("Chapter %1").arg(c);
            chapter.scenes = protocol::RecordList<protocol::Scene>{};
            for (int s = 0; s < 20; ++s) {
                protocol::Scene scene;
                scene.chapterId = chapter.id;
                scene.title = QStringLiteral("Scene %1").arg(s);
                scene.status = QStringLiteral("draft");
                scene.wordCount = 1200;
                lastScene = scene.id;
                chapter.scenes->push_back(scene);
            }
            draft.chapters->push_back(chapter);
        }
        book.drafts = protocol::RecordList<protocol::Draft>{draft};
        project.books->push_back(book);
    }
    return project;
}

class Offline final : public app::ConnectivitySource
{
public:
    QCoro::Task<QStringList> currentKinds() override { co_return QStringList{QStringLiteral("none")}; }
    std::shared_ptr<void> subscribe(Listener) override { return {}; }
};

// A signed-in author's state on a cache folder of its own, offline.
struct Device
{
    explicit Device(const protocol::AuthorProfile &author)
    {
        container.overrideWithValue(app::cacheStoreProvider, store);
        container.overrideWithValue(app::authorProfileProvider,
                                    app::AsyncValue<std::optional<protocol::AuthorProfile>>::data(std::optional(author)));
        container.overrideWithValue(app::writeQueueOwnerProvider, author.authUserId);
        container.overrideWithValue(app::connectivitySourceProvider,
                                    std::shared_ptr<app::ConnectivitySource>(std::make_shared<Offline>()));
    }

    QTemporaryDir folder;
    std::shared_ptr<app::CacheStore> store = app::CacheStore::open(folder.path());
    app::ProviderContainer container;
};

void WholeFilePatchCycle(benchmark::State &state)
{
    QTemporaryDir folder;
    const auto store = app::CacheStore::open(folder.path());
    protocol::Uuid scene;
    const protocol::Project project = largeProject(int(state.range(0)), scene);
    const QString key = CK::currentProject(project.authorId);
    store->put(key, QString::fromStdString(common::writeJson(project.toJson())));
    int n = 0;
    for (auto _ : state) {
        Json tree = common::parseJson(store->get(key)->toStdString());
        app::patchTreeNode(tree, scene.toString(), "title", "Renamed " + std::to_string(++n));   // the last scene: the longest walk
        store->put(key, QString::fromStdString(common::writeJson(tree)));
    }
    state.counters["bytes"] = double(store->get(key)->size());
}
BENCHMARK(WholeFilePatchCycle)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void PatchSceneInCachedTree(benchmark::State &state)
{
    protocol::AuthorProfile author;
    author.authUserId = protocol::Uuid::random();
    Device device(author);
    protocol::Uuid scene;
    const protocol::Project project = largeProject(int(state.range(0)), scene);
    const QString key = CK::currentProject(author.id);
    device.store->put(key, QString::fromStdString(common::writeJson(project.toJson())));
    app::patchNameInCache(device.container, scene, "title", QStringLiteral("First"));   // the writer parses once
    device.store->waitForWrites();
    double caller = 0;
    double written = 0;
    int n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        app::patchNameInCache(device.container, scene, "title", QStringLiteral("Renamed %1").arg(++n));
        caller += millisecondsSince(start);
        state.PauseTiming();
        device.store->waitForWrites();
        written += millisecondsSince(start);
        state.ResumeTiming();
    }
    reportCallerTime(state, caller, written);
    if (!device.store->get(key)->contains(QStringLiteral("Renamed %1").arg(n)))
        state.SkipWithError("the patch did not reach the file");
}
BENCHMARK(PatchSceneInCachedTree)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kWaitedIterations);

app::OperationEntry noteUpdate(const app::OperationQueue &queue, int i)
{
    const app::NotePayload payload{.id = protocol::Uuid::random(), .noteJson = QString(400, u'x') + QString::number(i)};
    return app::OperationEntry::of<app::OpType::updateNote>(queue.newEntryId(QStringLiteral("update_note")), payload,
                                                            queue.nowMilliseconds());
}

void EnqueueBehindLongQueue(benchmark::State &state)
{
    QTemporaryDir folder;
    const auto store = app::CacheStore::open(folder.path());
    protocol::SystemClock clock;
    const app::OperationQueue queue(store, protocol::Uuid::random(), clock);
    std::vector<app::OperationEntry> waiting;
    for (int i = 0; i < state.range(0); ++i)
        waiting.push_back(noteUpdate(queue, i));
    queue.save(waiting);
    store->waitForWrites();
    double caller = 0;
    double written = 0;
    int i = 0;
    for (auto _ : state) {
        const app::OperationEntry entry = noteUpdate(queue, ++i);
        const auto start = Clock::now();
        queue.enqueue(entry);
        caller += millisecondsSince(start);
        state.PauseTiming();
        store->waitForWrites();
        written += millisecondsSince(start);
        state.ResumeTiming();
    }
    reportCallerTime(state, caller, written);
}
BENCHMARK(EnqueueBehindLongQueue)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kWaitedIterations);

void NotifierEnqueueBehindLongQueue(benchmark::State &state)
{
    protocol::AuthorProfile author;
    author.authUserId = protocol::Uuid::random();
    Device device(author);
    app::WriteQueueNotifier &notifier = app::writeQueueProvider.notifier(device.container);
    std::vector<app::OperationEntry> waiting;
    for (int i = 0; i < state.range(0); ++i)
        waiting.push_back(noteUpdate(notifier.queue(), i));
    notifier.queue().save(waiting);
    device.store->waitForWrites();
    double caller = 0;
    double written = 0;
    int i = 0;
    for (auto _ : state) {
        app::OperationEntry entry = noteUpdate(notifier.queue(), ++i);
        const auto start = Clock::now();
        static_cast<void>(notifier.enqueue(std::move(entry)));   // runs to its end at once: it awaits nothing
        caller += millisecondsSince(start);
        state.PauseTiming();
        device.store->waitForWrites();
        written += millisecondsSince(start);
        state.ResumeTiming();
    }
    reportCallerTime(state, caller, written);
    if (notifier.state().count() != size_t(state.range(0) + i))
        state.SkipWithError("the notifier did not publish every entry");
}
BENCHMARK(NotifierEnqueueBehindLongQueue)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kWaitedIterations);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);   // the notifier's provider container wants one
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
