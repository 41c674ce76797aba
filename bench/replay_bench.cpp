// bench/replay_bench.cpp: the write queue replaying what was queued offline against the local
// server on loopback. Run: build/bench/replay_bench --benchmark_repetitions=3
// --benchmark_report_aggregates_only=true. ReplayQueuedWrites/10000 reports the entries
// replayed per second (items_per_second) and "ratio_to_1000_per_s" against the 1,000 a second
// it must reach; each entry is one server call, and how far the replay got is recorded once
// every few entries.
// DirectRenameCalls makes the same renames as plain calls (items_per_second: calls a second),
// one at a time as the replay does, and several at once, whose commits the server groups.
// ReplayBesideDirectCalls alternates the two in one run, five rounds of 2,000 each: a replay,
// then the same renames one at a time, then six at once; "replay_per_s", "direct_per_s" and
// "direct_6_per_s" over all rounds, "replay_ratio_to_1000_per_s" and
// "direct_ratio_to_2000_per_s" against the targets, "replay_to_direct" the replay's rate over
// that of the calls one at a time. Each round ends with 2,000 bare syncs of one written page in
// the server's data folder, the least a durable commit costs the disk at that moment (it varies
// many times over on a shared machine): "disk_syncs_per_s", and "direct_to_disk_syncs" the
// calls' rate one at a time over it, the share of the disk's ceiling the calls reach.
// SceneTextDownload/3000: the background download of the scene texts the device lacks, for a
// project of 3,000 scenes with a text each (the cache warming a new device does): "seconds" and
// "ratio_to_5_s" against the 5 s it must stay under on loopback.
#include "app/local/cache_store.h"
#include "app/local/clock_provider.h"
#include "app/local/connectivity.h"
#include "app/local/write_queue.h"
#include "app/state/cache_warming.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "server/local_server.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/server/first_chapter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using protocol::testing::finish;

class AlwaysOnline final : public ConnectivitySource
{
public:
    QCoro::Task<QStringList> currentKinds() override { co_return QStringList{QStringLiteral("ethernet")}; }
    std::shared_ptr<void> subscribe(Listener) override { return {}; }
};

// A signed-in author on a fresh server, and one scene to rename over and over.
struct Peer
{
    Peer()
    {
        server::ServerOptions options;
        options.dataDir = serverFolder.path();
        options.passwordIterations = 1000;
        options.logToStderr = false;
        server = std::make_unique<server::LocalServer>(options);
        server->start();
        client = std::make_unique<protocol::Client>(server->baseUrl());
        sessions.attach(*client);
        const QString email = QStringLiteral("bench@example.org");
        protocol::EmailSignIn flow(*client, sessions);
        finish(flow.startRegistration(email));
        finish(flow.verifyRegistrationCode(codeFromLog(email)));
        finish(flow.finishRegistration(QStringLiteral("correct horse battery")));
        profile = *finish(client->author.getAuthorProfile(sessions.session()->authUserId));
        const protocol::Project project = finish(client->projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Bench")}));
        const protocol::Book book = finish(client->projects.createBook(protocol::NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        sceneId = server::testing::addFirstChapter(*client, book.drafts->front().id).scenes->front().id;
        projectId = project.id;
        draftId = book.drafts->front().id;
    }

    QString codeFromLog(const QString &email) const
    {
        QFile log(server->logPath());
        log.open(QIODevice::ReadOnly);
        const QRegularExpression pattern(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(email)));
        QString code;
        for (auto it = pattern.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            code = it.next().captured(1);
        return code;
    }

    QTemporaryDir serverFolder;
    std::unique_ptr<server::LocalServer> server;
    std::unique_ptr<protocol::Client> client;
    protocol::testing::MemorySessionStore sessionStore;
    protocol::SessionManager sessions{sessionStore};
    protocol::AuthorProfile profile;
    protocol::Uuid sceneId;
    protocol::Uuid projectId;
    protocol::Uuid draftId;
};

// One replay of `entries` queued renames from a device folder of its own; false when it stopped
// before its end. Only the replay itself is timed into `seconds`.
bool replayOnce(Peer &peer, int entries, double &seconds)
{
    protocol::SystemClock clock;
    QTemporaryDir device;
    const std::shared_ptr<CacheStore> store = CacheStore::open(device.path());
    const OperationQueue queue(store, peer.profile.authUserId, clock);
    std::vector<OperationEntry> queued;
    for (int i = 0; i < entries; ++i) {
        const RenamePayload rename{.id = peer.sceneId, .name = QStringLiteral("Take %1").arg(i)};
        queued.push_back(OperationEntry::of<OpType::renameScene>(queue.newEntryId(peer.sceneId.toString()), rename,
                                                                 queue.nowMilliseconds()));
    }
    queue.save(queued);
    store->waitForWrites();
    ProviderContainer container;
    container.overrideWithValue(cacheStoreProvider, store);
    container.overrideWithValue(clientProvider, peer.client.get());
    container.overrideWithValue(writeQueueOwnerProvider, peer.profile.authUserId);
    container.overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(std::make_shared<AlwaysOnline>()));
    WriteQueueNotifier &notifier = writeQueueProvider.notifier(container);
    const auto start = std::chrono::steady_clock::now();
    const auto replay = protocol::testing::start(notifier.flush());
    while (!replay->done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return notifier.state().pending.empty() && !notifier.state().lastError;
}

QCoro::Task<> renameInTurn(protocol::Client &client, protocol::Uuid sceneId, int first, int step, int count);

// `calls` renames, `inFlight` at a time; false when one failed.
bool directOnce(Peer &peer, int calls, int inFlight, double &seconds)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<protocol::testing::Outcome<void>>> callers;
    for (int first = 0; first < inFlight; ++first)
        callers.push_back(protocol::testing::start(renameInTurn(*peer.client, peer.sceneId, first, inFlight, calls)));
    const auto done = [&] { return std::ranges::all_of(callers, [](const auto &caller) { return caller->done; }); };
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return std::ranges::none_of(callers, [](const auto &caller) { return bool(caller->error); });
}

// `syncs` writes of one page, each synced to disk before the next, in `folder`; false when the
// disk refused one.
bool syncOnce(const QString &folder, int syncs, double &seconds)
{
    QFile file(QDir(folder).filePath(QStringLiteral("sync-probe")));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    constexpr int kPages = 16;   // written once first: then each sync is of data alone, as a reused log's
    const QByteArray page(4096, 'x');
    for (int i = 0; i < kPages; ++i)
        file.write(page);
    if (::fdatasync(file.handle()) != 0)
        return false;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < syncs; ++i) {
        if (!file.seek(qint64(i % kPages) * page.size()) || file.write(page) != page.size() || ::fdatasync(file.handle()) != 0)
            return false;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return true;
}

void ReplayQueuedWrites(benchmark::State &state)
{
    Peer peer;
    protocol::SystemClock clock;
    const auto entries = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir device;
        const std::shared_ptr<CacheStore> store = CacheStore::open(device.path());
        const OperationQueue queue(store, peer.profile.authUserId, clock);
        std::vector<OperationEntry> queued;
        for (int i = 0; i < entries; ++i) {   // renames are never compacted: every one is sent
            const RenamePayload rename{.id = peer.sceneId, .name = QStringLiteral("Take %1").arg(i)};
            queued.push_back(OperationEntry::of<OpType::renameScene>(queue.newEntryId(peer.sceneId.toString()), rename,
                                                                     queue.nowMilliseconds()));
        }
        queue.save(queued);
        store->waitForWrites();
        ProviderContainer container;
        container.overrideWithValue(cacheStoreProvider, store);
        container.overrideWithValue(clientProvider, peer.client.get());
        container.overrideWithValue(writeQueueOwnerProvider, peer.profile.authUserId);
        container.overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(std::make_shared<AlwaysOnline>()));
        WriteQueueNotifier &notifier = writeQueueProvider.notifier(container);
        state.ResumeTiming();

        // Not finish(): its hang guard is shorter than a long replay.
        const auto replay = protocol::testing::start(notifier.flush());
        while (!replay->done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

        state.PauseTiming();
        if (!notifier.state().pending.empty() || notifier.state().lastError)
            state.SkipWithError("the replay stopped before its end");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * entries);
    state.counters["ratio_to_1000_per_s"] =
        benchmark::Counter(double(state.iterations() * entries) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(ReplayQueuedWrites)->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Renames numbered first, first + step, ... below count, one after another.
QCoro::Task<> renameInTurn(protocol::Client &client, protocol::Uuid sceneId, int first, int step, int count)
{
    for (int i = first; i < count; i += step)
        co_await client.projects.renameScene(sceneId, QStringLiteral("Take %1").arg(i));
}

void DirectRenameCalls(benchmark::State &state)
{
    Peer peer;
    const auto calls = static_cast<int>(state.range(0));
    const auto inFlight = static_cast<int>(state.range(1));
    for (auto _ : state) {
        std::vector<std::shared_ptr<protocol::testing::Outcome<void>>> callers;
        for (int first = 0; first < inFlight; ++first)
            callers.push_back(protocol::testing::start(renameInTurn(*peer.client, peer.sceneId, first, inFlight, calls)));
        const auto done = [&] { return std::ranges::all_of(callers, [](const auto &caller) { return caller->done; }); };
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

        state.PauseTiming();
        for (const auto &caller : callers) {
            if (caller->error)
                state.SkipWithError("a call failed");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(DirectRenameCalls)
    ->ArgNames({"calls", "in_flight"})
    ->Args({10000, 1})
    ->Args({10000, 6})
    ->Args({10000, 16})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

void ReplayBesideDirectCalls(benchmark::State &state)
{
    constexpr int kRounds = 5;
    constexpr int kCalls = 2000;
    Peer peer;
    double replaySeconds = 0;
    double directSeconds = 0;
    double direct6Seconds = 0;
    double syncSeconds = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            if (!replayOnce(peer, kCalls, replaySeconds))
                state.SkipWithError("the replay stopped before its end");
            if (!directOnce(peer, kCalls, 1, directSeconds) || !directOnce(peer, kCalls, 6, direct6Seconds))
                state.SkipWithError("a call failed");
            if (!syncOnce(peer.serverFolder.path(), kCalls, syncSeconds))
                state.SkipWithError("a sync failed");
        }
    }
    const double calls = double(kRounds * kCalls);
    state.counters["replay_per_s"] = calls / replaySeconds;
    state.counters["direct_per_s"] = calls / directSeconds;
    state.counters["direct_6_per_s"] = calls / direct6Seconds;
    state.counters["replay_ratio_to_1000_per_s"] = calls / replaySeconds / 1000.0;
    state.counters["direct_ratio_to_2000_per_s"] = calls / directSeconds / 2000.0;
    state.counters["replay_to_direct"] = directSeconds / replaySeconds;
    state.counters["disk_syncs_per_s"] = calls / syncSeconds;
    state.counters["direct_to_disk_syncs"] = syncSeconds / directSeconds;
}
BENCHMARK(ReplayBesideDirectCalls)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void SceneTextDownload(benchmark::State &state)
{
    Peer peer;
    const auto scenes = static_cast<int>(state.range(0));
    finish(peer.client->projects.setAuthorCurrentProject(peer.profile, peer.projectId));
    const protocol::Uuid draftId = peer.draftId;
    for (int made = 1; made < scenes;) {   // the book's first scene is there already
        const protocol::NewChapterRequest newChapter{.draftId = draftId, .title = QStringLiteral("Chapter"), .skipInitialScene = true};
        const protocol::Chapter chapter = finish(peer.client->projects.createChapter(newChapter));
        for (int i = 0; i < 4 && made < scenes; ++i, ++made) {
            const protocol::NewSceneRequest newScene{.chapterId = chapter.id, .name = QStringLiteral("Scene")};
            (void)finish(peer.client->projects.createScene(newScene));
        }
    }
    const protocol::Project tree = *finish(peer.client->projects.getAuthorCurrentProject(peer.profile.id));
    for (const protocol::Scene &scene : scenesOf(tree))
        finish(peer.client->projects.saveSceneContent(scene.id, QStringLiteral(R"([{"insert":"A scene's words, some of them.\n"}])"), 6, 6, 29));
    for (auto _ : state) {
        QTemporaryDir device;
        const std::shared_ptr<CacheStore> store = CacheStore::open(device.path());
        ProviderContainer container;
        container.overrideWithValue(cacheStoreProvider, store);
        container.overrideWithValue(clientProvider, peer.client.get());
        container.overrideWithValue(authorProfileProvider,
                                    AsyncValue<std::optional<protocol::AuthorProfile>>::data(std::optional(peer.profile)));
        container.overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(std::make_shared<AlwaysOnline>()));
        (void)finish(futureOf(container, initialLoadProvider));
        bool finished = false;
        WarmingState last;
        const auto start = std::chrono::steady_clock::now();
        const Subscription watch = container.listen(
            cacheWarmingProvider,
            [&](const WarmingState *, const WarmingState &next) {
                last = next;
                finished = next.total > 0 && !next.running;
            },
            true);
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (last.done != scenes)
            state.SkipWithError("the download stopped before its end");
        state.counters["seconds"] = seconds;
        state.counters["ratio_to_5_s"] = seconds / 5.0;
    }
}
BENCHMARK(SceneTextDownload)->Arg(3000)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);   // the client and the server run on its event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
