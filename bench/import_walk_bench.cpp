// bench/import_walk_bench.cpp: the whole import of the export benchmarks' book (about 790,000
// words) through its dialog against the local server, from the press of Import to the import's
// entry in the activity log: the plans made on the worker, the book, its draft, every chapter and
// scene with its text stored, the tree read anew. Walk/<format>/<scenes already in the project>:
// "seconds", "scenes" made, "import_calls" (the batched calls the server answered) and, where
// pandoc is installed, "pandoc_ratio": the time of `pandoc -f <format> -t json` on the same file
// over the walk's (goal: at least 10). The pick and the review before Import are not timed.
// Run: build/bench/import_walk_bench (each walk runs once)
#include "app/events/activity_logger.h"
#include "app/import/docx_import_dialog.h"
#include "app/import/file_questions.h"
#include "app/import/markdown_import_dialog.h"
#include "app/local/cache_store.h"
#include "app/local/connectivity.h"
#include "app/state/app_context.h"
#include "app/state/author_profile_state.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "bench/goal_report.h"
#include "bench/harbour_book.h"
#include "export/docx/docx_generator.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "server/local_server.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/protocol/client/task_runner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>
#include <utility>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using protocol::testing::finish;

// Reports one fixed connection. As that can't change, subscribe drops the listener and returns an
// empty handle.
class AlwaysOnline final : public ConnectivitySource
{
public:
    QCoro::Task<QStringList> currentKinds() override { co_return QStringList{QStringLiteral("ethernet")}; }
    std::shared_ptr<void> subscribe(Listener) override { return {}; }
};

// A signed-in author on a fresh server, whose current project holds `scenes` scenes of text.
struct Peer
{
    // Each step needs the one before: the client takes its address from the started server, the
    // session must be attached before signing in, and the profile can be fetched once the
    // registration has made a session.
    explicit Peer(int scenes)
    {
        server::ServerOptions options;
        options.dataDir = serverFolder.path();
        options.passwordIterations = 1000;
        options.logToStderr = false;
        options.logLevel = server::LogLevel::Debug;   // a line per call: the walk ends at the activity entry's
        server = std::make_unique<server::LocalServer>(options);
        server->start();
        client = std::make_unique<protocol::Client>(server->baseUrl());
        sessions.attach(*client);
        const QString email = QStringLiteral("bench@example.org");
        protocol::EmailSignIn flow(*client, sessions);
        finish(flow.startRegistration(email));
        // The registration code is read from the server's log, so no mail is involved. The address
        // is escaped because its dot would otherwise match any character; without a match the code
        // is empty.
        finish(flow.verifyRegistrationCode(fromLog(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(email))).value(0)));
        finish(flow.finishRegistration(QStringLiteral("correct horse battery")));
        profile = *finish(client->author.getAuthorProfile(sessions.session()->authUserId));
        const protocol::Project project = finish(client->projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Bench")}));
        // The walk's scenes are counted at the end in the author's current project, so this one
        // has to be set as current.
        finish(client->projects.setAuthorCurrentProject(profile, project.id));
        if (scenes > 0)
            fill(project, scenes);
    }

    // Chapters of four scenes of about 660 words, stored as an import stores them.
    void fill(const protocol::Project &project, int scenes)
    {
        // The server is asked to add no draft and no content of its own, so that this book holds
        // just the scenes made below.
        const protocol::Book book = finish(client->projects.createBook(
            protocol::NewBookRequest{.project = project, .title = QStringLiteral("Earlier"), .skipInitialDraft = true}));
        const protocol::Draft draft = finish(client->projects.createDraft(
            protocol::NewDraftRequest{.name = QStringLiteral("Draft"), .bookId = book.id, .skipInitialContent = true}));
        QString paragraph;
        for (int word = 0; word < 110; ++word)
            paragraph += QStringLiteral("lantern ");
        // 110 words six times over are the 660 that each scene states as its word count. The text
        // has no quotes or backslashes, so it can go into the JSON unescaped.
        const QString text = QStringLiteral(R"([{"insert":"%1\n"}])").arg(paragraph.repeated(6));
        const protocol::Timestamp now = protocol::Timestamp::now();
        protocol::RecordList<protocol::Chapter> chapters;
        for (int made = 0; made < scenes; made += 4) {
            protocol::Chapter chapter{.draftId = draft.id, .title = QStringLiteral("Chapter"), .chapterNumber = 0, .sortOrder = 0,
                                      .wordCount = 0, .createdAt = now};
            protocol::RecordList<protocol::Scene> list;
            // The second condition cuts the last chapter short: 6 scenes give one chapter of 4 and
            // one of 2.
            for (int s = 0; s < 4 && made + s < scenes; ++s) {
                // The scene refers to its chapter by an id that exists before the server has seen
                // either, so whole chapters can go up in one call.
                protocol::Scene scene{.chapterId = chapter.id, .contentId = protocol::Uuid::random(), .title = QStringLiteral("Scene"),
                                      .sceneNumber = 0, .sortOrder = 0, .status = QStringLiteral("outline"), .wordCount = 660,
                                      .characterCount = 3900, .createdAt = now};
                scene.content = protocol::SceneContent{.content = text, .createdAt = now};
                list.push_back(std::move(scene));
            }
            chapter.scenes = std::move(list);
            chapters.push_back(std::move(chapter));
            // 50 chapters of 4 scenes make 200 scenes a call, so 1,200 scenes take 6. runWalk
            // subtracts these calls by the same 200; change both together.
            if (chapters.size() == 50) {
                finish(client->projects.importChapters(draft.id, chapters));
                chapters.clear();
            }
        }
        // Sends what the full batches left over, and makes no call when the scenes came out at a
        // multiple of 200.
        if (!chapters.empty())
            finish(client->projects.importChapters(draft.id, chapters));
    }

    // Every first group of the pattern in the log, in order.
    QStringList fromLog(const QString &pattern) const
    {
        // Reads the whole log on each call, so the cost grows with the log. If it can't be opened,
        // the list is empty.
        QFile log(server->logPath());
        log.open(QIODevice::ReadOnly);
        QStringList found;
        for (auto it = QRegularExpression(pattern).globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            found << it.next().captured(1);
        return found;
    }
    // Counts the answers logged with status 200, so a call that failed is left out. The method's
    // dots are escaped to match literally.
    [[nodiscard]] qsizetype callsOf(const QString &method) const
    {
        return fromLog(QStringLiteral("call (%1): 200").arg(QRegularExpression::escape(method))).size();
    }

    // Members are destroyed from the last to the first: the sessions and the client go before the
    // server, and the server before the folder it keeps its data in.
    QTemporaryDir serverFolder;
    std::unique_ptr<server::LocalServer> server;
    std::unique_ptr<protocol::Client> client;
    protocol::testing::MemorySessionStore sessionStore;
    protocol::SessionManager sessions{sessionStore};
    protocol::AuthorProfile profile;
};

struct Inputs
{
    QTemporaryDir dir;
    QString markdownPath;
    QString docxPath;
};

const Inputs &inputs()
{
    // Built on the first call and kept until the process ends, so both sizes of a walk import the
    // same file.
    static const Inputs *built = [] {
        auto *made = new Inputs;
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            const QString path = made->dir.filePath(name);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
            return path;
        };
        made->markdownPath = write(QStringLiteral("Harbour.md"), bench::harbourBook().markdown.toUtf8());
        made->docxPath = write(QStringLiteral("Harbour.docx"), exporter::DocxGenerator::generate(bench::harbourBook().input));
        return made;
    }();
    return *built;
}

// Seconds of `pandoc -f <from> -t json` on the file, or nothing without pandoc.
std::optional<double> pandocSeconds(const QString &path, const char *from)
{
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (pandoc.isEmpty())
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    // The JSON is pandoc's own document tree, so the time is that of reading the format and
    // writing out the tree.
    process.start(pandoc, {QStringLiteral("-f"), QString::fromLatin1(from), QStringLiteral("-t"), QStringLiteral("json"), path,
                           QStringLiteral("-o"), path + QStringLiteral(".json")});
    // On a timeout after ten minutes, a failed start or a non-zero exit there is no figure, and
    // both pandoc counters are left out.
    if (!process.waitForFinished(600'000) || process.exitCode() != 0)
        return std::nullopt;
    return double(timer.nsecsElapsed()) / 1e9;
}

// Keeps the event loop turning while it waits, since the server, the client and the dialog work on
// this thread and would stand still if it blocked. It gives up after ten minutes without telling
// the caller.
void waitFor(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 600'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// Sets up a server, a device folder and a dialog, brings the dialog to its review, then times from
// the press of Import to the new entry in the activity log. The result is read back from the
// server, not from the dialog.
template<typename Dialog>
void runWalk(benchmark::State &state, const QString &path, const char *pickButton, const char *pandocFormat)
{
    const int existing = int(state.range(0));
    double seconds = 0;
    qsizetype calls = 0;
    qint64 scenes = 0;
    for (auto _ : state) {
        // Keeps the set-up out of the library's own time. The "seconds" counter and the ratio come
        // from a separate timer below.
        state.PauseTiming();
        // Declared before the container, which is handed a bare pointer to this peer's client, so
        // the peer is destroyed after it.
        Peer peer(existing);
        QTemporaryDir device;
        ProviderContainer container;
        container.overrideWithValue(cacheStoreProvider, CacheStore::open(device.path()));
        container.overrideWithValue(clientProvider, peer.client.get());
        container.overrideWithValue(authorProfileProvider,
                                    AsyncValue<std::optional<protocol::AuthorProfile>>::data(std::optional(peer.profile)));
        container.overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(std::make_shared<AlwaysOnline>()));
        FileQuestions questions;
        // Answers the file question at once with the prepared path.
        questions.openFiles = [path](QWidget *, OpenFilesQuestion) -> QCoro::Task<QStringList> { co_return QStringList{path}; };
        container.overrideWithValue(fileQuestionsProvider, questions);
        appContext(container).authorProfile = peer.profile;
        // The walk's end is seen by an entry in the activity log, so the logger must be listening
        // before Import is pressed.
        activityLogger(container).listen();
        (void)finish(futureOf(container, initialLoadProvider), std::chrono::minutes(5));
        QMainWindow window;
        window.resize(1200, 900);
        window.show();
        QCoro::Task<> shown = Dialog::show(container, &window);
        QPointer<Dialog> dialog = window.findChild<Dialog *>();
        if (!dialog)
            break;
        dialog->template findChild<QPushButton *>(QString::fromLatin1(pickButton))->click();
        // Import is pressed once the review list is complete, which leaves parsing and listing out
        // of the time.
        waitFor([&] { return !dialog || (dialog->phase() == ImportPhase::review && dialog->listBuilt()); });
        if (!dialog)
            break;
        // Entries logged during the set-up would look like the end of the walk, so the wait below
        // looks for a count above this one.
        const qsizetype entriesBefore = peer.callsOf(QStringLiteral("activityLog.logActivity"));
        state.ResumeTiming();

        // Told of each write to the log rather than asking after every event: a stat per turn of the
        // event loop took a tenth of the thread the server answers on.
        QFileSystemWatcher logWatcher({peer.server->logPath()});
        bool logGrew = false;
        QObject::connect(&logWatcher, &QFileSystemWatcher::fileChanged, [&logGrew] { logGrew = true; });
        QElapsedTimer timer;
        timer.start();
        dialog->importButton()->click();
        // The flag is cleared before the log is read, so a write during the reading raises it
        // again and is not missed. While it is down, the log is not read at all. If the growth was
        // some other line, the wait goes on to the next one.
        waitFor([&] { return std::exchange(logGrew, false) && peer.callsOf(QStringLiteral("activityLog.logActivity")) > entriesBefore; });
        // Set, not added up, which fits the single iteration each walk is registered with.
        seconds = double(timer.nsecsElapsed()) / 1e9;

        state.PauseTiming();
        // Takes off the calls that filled the project beforehand, rounded up to whole batches: 0
        // scenes give 0, and 1,200 give 1399 / 200 = 6.
        calls = peer.callsOf(QStringLiteral("projects.importChapters")) - (existing + 199) / 200;
        const std::optional<protocol::Project> tree = finish(peer.client->projects.getAuthorCurrentProject(peer.profile.id));
        scenes = 0;
        // Books, drafts and chapters may each be unset in the tree, and an empty list then stands
        // in for them. A project that could not be read counts as 0 scenes.
        for (const protocol::Book &book : tree && tree->books ? *tree->books : protocol::RecordList<protocol::Book>())
            for (const protocol::Draft &draft : book.drafts ? *book.drafts : protocol::RecordList<protocol::Draft>())
                for (const protocol::Chapter &chapter : draft.chapters ? *draft.chapters : protocol::RecordList<protocol::Chapter>())
                    scenes += chapter.scenes ? qint64(chapter.scenes->size()) : 0;
        // Leaves the scenes the walk added: 4,800 in the tree with 1,200 there before makes 3,600.
        scenes -= existing;
        state.ResumeTiming();
    }
    state.counters["seconds"] = seconds;
    state.counters["scenes"] = double(scenes);
    state.counters["import_calls"] = double(calls);
    if (const std::optional<double> pandoc = pandocSeconds(path, pandocFormat)) {
        state.counters["pandoc_seconds"] = *pandoc;
        // 20 s for pandoc against 2 s for the walk gives 10, which just meets the goal.
        state.counters["pandoc_ratio"] = *pandoc / seconds;
    }
}

void BM_WalkMarkdown(benchmark::State &state)
{
    runWalk<MarkdownImportDialog>(state, inputs().markdownPath, "singleFile", "markdown");
}
// One walk into an empty project and one into a project of 1,200 scenes, to show what existing
// text costs. The goal is matched by the name before the slash, so each size gets its own row in
// the table.
BENCHMARK(BM_WalkMarkdown)->Arg(0)->Arg(1200)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WalkDocx(benchmark::State &state)
{
    // Object names of the buttons differ between the two dialogs: this one is opened by
    // "chooseDocx", the Markdown one by "singleFile".
    runWalk<DocxImportDialog>(state, inputs().docxPath, "chooseDocx", "docx");
}
BENCHMARK(BM_WalkDocx)->Arg(0)->Arg(1200)->Unit(benchmark::kMillisecond)->Iterations(1);

// The walk at least 10 times as fast as pandoc reading the same file.
constexpr bench::Goal kGoals[] = {
    {.benchmark = "BM_WalkMarkdown", .figure = "pandoc_ratio", .limit = 10, .atLeast = true},
    {.benchmark = "BM_WalkDocx", .figure = "pandoc_ratio", .limit = 10, .atLeast = true},
};

} // namespace

int main(int argc, char **argv)
{
    // Set before the QApplication is made, because its constructor chooses the platform; a value
    // from the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must exist before any dialog is built and outlive the benchmarks. It takes Qt's own options
    // out of the arguments first, so that the library doesn't reject them as unknown.
    QApplication application(argc, argv);
    return brevadine::bench::runWithGoals(argc, argv, kGoals);
}
