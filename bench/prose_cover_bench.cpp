// bench/prose_cover_bench.cpp: preparing a prose book's cover against the local server on loopback,
// for a book of 120,000 words in 300 scenes. Run: build/bench/prose_cover_bench.
// ProseCoverPrepare/miss: no stored calculation, so the interior is laid out ("seconds").
// ProseCoverPrepare/hit: the stored calculation's fingerprint matches, so the count is reused:
// "seconds" and "ratio_to_1_s" against the second a hit must stay well under before the composer
// opens; the 300 scene texts are read with every request in flight at once.
// InteriorFingerprint: the digest of the same book's interior input (about 1 MB of JSON):
// "milliseconds" and "ratio_to_50_ms" against its 50 ms budget.
#include "app/export/export_services.h"
#include "app/prose_covers/prose_cover_fingerprint.h"
#include "app/prose_covers/prose_cover_service.h"
#include "app/state/app_context.h"
#include "app/state/session_state.h"
#include "bench/run_benchmarks.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "server/local_server.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/protocol/client/task_runner.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using protocol::testing::finish;

// The chapter and scene counts shape both the book written to the server and the input that
// InteriorFingerprint builds in memory, so a change here moves both benchmarks.
constexpr int kChapters = 30;
constexpr int kScenesPerChapter = 10;
constexpr int kWordsPerScene = 400;   // 120,000 words in all

QString sceneText(int scene)
{
    // The sentence has eight words, counting the number, so 400 / 8 = 50 repeats give the 400
    // words. A word count not divisible by eight would be rounded down.
    QString words;
    for (int i = 0; i < kWordsPerScene / 8; ++i)
        words += QStringLiteral("The harbour lamps burned late over scene %1. ").arg(scene);
    // The words go into the JSON unescaped, which holds as long as the sentence has no quotes,
    // backslashes or control characters.
    return QStringLiteral("[{\"insert\":\"") + words + QStringLiteral("\\n\"}]");
}

// A signed-in author on a fresh server with the whole book written.
struct Peer
{
    // Each step feeds the next: the server must be running before its address is read, the session
    // manager is attached to the client before the sign-in, and the profile, project and book are
    // made in that signed-in session. The finish calls wait for each request before the next one
    // starts.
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
        // The code is taken from the server's log, so this must come after startRegistration,
        // which causes it to be written.
        finish(flow.verifyRegistrationCode(codeFromLog(email)));
        finish(flow.finishRegistration(QStringLiteral("correct horse battery")));
        profile = *finish(client->author.getAuthorProfile(sessions.session()->authUserId));
        const protocol::Project project = finish(client->projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Bench")}));
        const protocol::Book created = finish(client->projects.createBook(protocol::NewBookRequest{.project = project, .title = QStringLiteral("Harbour")}));
        int scene = 0;
        for (int c = 0; c < kChapters; ++c) {
            // Chapters go into the draft that the new book already comes with. The initial scene
            // is skipped so that the chapter holds just the ten scenes made below.
            const protocol::Chapter chapter = finish(client->projects.createChapter(protocol::NewChapterRequest{
                .draftId = created.drafts->front().id, .title = QStringLiteral("Chapter %1").arg(c + 1), .skipInitialScene = true}));
            for (int s = 0; s < kScenesPerChapter; ++s) {
                const std::optional<protocol::Scene> made =
                    finish(client->projects.createScene(protocol::NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Scene %1").arg(++scene)}));
                // The counter was raised when the scene was created, so the name and the text
                // carry the same number, 1 to 300 across the book.
                finish(client->projects.saveSceneContent(made->id, sceneText(scene), kWordsPerScene, kWordsPerScene, kWordsPerScene * 6));
            }
        }
        // The book is read again because the record returned by createBook dates from before the
        // chapters and scenes were added.
        for (const protocol::Book &read : finish(client->projects.getBooksForProject(project.id)))
            if (read.id == created.id)
                book = read;
        // The client and the profile go into the container before the backend and the service are
        // built on it. The container gets a bare pointer, so Peer keeps ownership of the client.
        container.overrideWithValue(clientProvider, client.get());
        appContext(container).authorProfile = profile;
        // The two callbacks stand in for the application around the service: there are no book
        // formats to offer, and a changed book is ignored.
        auto backend = std::make_unique<DefaultProseCoverBackend>(
            container, [] { return std::vector<protocol::BookFormat>(); }, [](const protocol::Book &) {});
        service = std::make_unique<ProseCoverService>(container, std::move(backend), container.read(pdfFontsProvider));
    }

    // Returns the last code logged for the address, since later matches overwrite earlier ones, or
    // an empty string when there is none. The address is escaped because its dots would otherwise
    // match any character.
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

    // Members are destroyed in reverse order, so this order matters: the service goes before the
    // container it was built on, the container before the client it points to, and the server
    // before the folder that holds its data.
    QTemporaryDir serverFolder;
    std::unique_ptr<server::LocalServer> server;
    std::unique_ptr<protocol::Client> client;
    protocol::testing::MemorySessionStore sessionStore;
    protocol::SessionManager sessions{sessionStore};
    protocol::AuthorProfile profile;
    protocol::Book book;
    ProviderContainer container;
    std::unique_ptr<ProseCoverService> service;
};

Peer &peer()
{
    // Built on the first call rather than at program start, so main has already created the
    // application whose loop the requests need, and a run of InteriorFingerprint alone does not
    // write the book.
    static Peer shared;   // the book is written once for every row
    return shared;
}

double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ProseCoverPrepare(benchmark::State &state)
{
    Peer &shared = peer();
    const bool hit = state.range(0) == 1;
    // A copy, so the calculation stored for the hit row never reaches the shared book and the miss
    // row keeps starting without one.
    protocol::Book book = shared.book;
    if (hit) {
        // The design as a save leaves it: its calculation carries this interior's fingerprint.
        const ProseCoverSession first = finish(shared.service->prepare(book));
        book.printCoverJson = ProseCoverService::encodeComposition(first.composition);
    }
    double seconds = 0;
    std::int64_t pages = 0;
    for (auto _ : state) {
        const double taken = secondsOf([&] { pages = finish(shared.service->prepare(book)).automaticPageCount; });
        // With UseManualTime the library reports the time handed over here instead of its own
        // measurement.
        state.SetIterationTime(taken);
        seconds += taken;
    }
    seconds /= double(state.iterations());
    state.SetLabel(hit ? "hit" : "miss");
    state.counters["seconds"] = seconds;
    state.counters["pages"] = double(pages);
    if (hit)
        state.counters["ratio_to_1_s"] = seconds / 1.0;
}
BENCHMARK(ProseCoverPrepare)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

void InteriorFingerprint(benchmark::State &state)
{
    ProseInteriorInput input;
    input.draft.name = QStringLiteral("First");
    qsizetype bytes = 0;
    for (int c = 0; c < kChapters; ++c) {
        protocol::Chapter chapter;
        chapter.title = QStringLiteral("Chapter %1").arg(c + 1);
        // The scene list is optional and starts out unset, so it has to be created before anything
        // is pushed into it.
        chapter.scenes.emplace();
        for (int s = 0; s < kScenesPerChapter; ++s) {
            protocol::Scene scene;
            // Numbers scenes across the book from 1, as Peer does: chapter index 2 and scene index
            // 3 give 2 * 10 + 3 + 1 = 24.
            scene.title = QStringLiteral("Scene %1").arg(c * kScenesPerChapter + s + 1);
            chapter.scenes->push_back(scene);
            const QString text = sceneText(c * kScenesPerChapter + s + 1);
            // Counts the UTF-8 size of the scene texts alone; titles are left out, so input_MB is
            // slightly below what is digested.
            bytes += text.toUtf8().size();
            input.sceneContents[scene.id] = text;
        }
        input.chapters.push_back(chapter);
    }
    double seconds = 0;
    for (auto _ : state) {
        const double taken = secondsOf([&] { benchmark::DoNotOptimize(interiorFingerprint(input)); });
        state.SetIterationTime(taken);
        seconds += taken;
    }
    const double milliseconds = 1000 * seconds / double(state.iterations());
    state.counters["milliseconds"] = milliseconds;
    state.counters["ratio_to_50_ms"] = milliseconds / 50.0;
    state.counters["input_MB"] = double(bytes) / 1e6;
}
BENCHMARK(InteriorFingerprint)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    // Must run before the application is constructed, because Qt picks its platform plugin then.
    // Offscreen needs no display, and a platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);   // fonts for the interior; the client and server run on its loop
    return brevadine::bench::runBenchmarks(argc, argv);
}
