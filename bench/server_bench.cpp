// bench/server_bench.cpp: the local server under size and load. Run: build/bench/server_bench.
// - SceneSave/N: saving a 10,000-word scene in a draft of N chapters (4 scenes each); "ratio" is
//   the time per save over that in a draft of 5 chapters, measured in the same run: flat means
//   a save's cost does not grow with the draft.
// - SceneSaveAfterBigWrite: those saves in a draft of 50 chapters once a write has grown the
//   write-ahead log to some 40 MB; "log_mb_after" is the log file's size when they are done.
// - DraftTreeRead/N: reading that draft's chapters and scenes again and again; "ratio" as above,
//   "first_read_ms" the first read, which builds the tree the others reuse.
// - SmallCallDuringWrongSignIns: 20 wrong sign-ins sent at once with the real iteration count,
//   and meanwhile small calls one after another: "worst_small_call_ms" is the slowest of those.
// - SmallCallDuringManyKeyBody/N: a call whose body is an object of N keys, and small calls
//   meanwhile: "many_key_call_ms" and "worst_small_call_ms".
// - DeleteAmongOthers: among 100,000 rows of another author, "book_300_scenes_ms" deletes a book
//   of 300 scenes by its call and "script_24000_blocks_ms" the 24,000 blocks a script's save
//   replaces: each a few statements, whatever else the table holds.
// - UploadMemory: a 400 MB chunked upload and a 400 MB declared one, sent in pieces as a client
//   would; "..._rss_growth_mb" is how far the process's resident memory rose above where it
//   started (the server is in the process; the client side holds at most 1 MB).
#include "common/json_text.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "server/dispatch/dispatcher.h"
#include "server/local_server.h"
#include "server/manuscript/manuscript_methods.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/server_log.h"
#include "server/storage/database.h"
#include "server/storage/record_store.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/protocol/client/task_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace brevadine;
using namespace brevadine::server;
using protocol::Json;

constexpr int kScenesPerChapter = 4;

// A draft of `chapters` chapters in a store of its own, with the dispatcher that serves it.
struct Manuscript
{
    explicit Manuscript(int chapters)
        : log(folder.filePath(QStringLiteral("server.log")), LogLevel::Error, false), database(folder.path(), {}),
          records(database), dispatcher(database, log)
    {
        addManuscriptMethods(dispatcher, records);
        const protocol::Timestamp now = protocol::Timestamp::now();
        const protocol::AuthorProfile profile{.authUserId = protocol::Uuid::random(), .createdAt = now};
        database.transaction([&] {
            records.put(profile, RecordPlace{.ownerId = profile.id});
            const protocol::Project project{.name = QStringLiteral("Bench"), .createdAt = now, .authorId = profile.id};
            storeProject(records, project);
            const RecordPlace projectPlace = *records.placeOf(project.id);
            const protocol::Book book{.projectId = project.id, .title = QStringLiteral("Long"),
                                      .status = QStringLiteral("Draft"), .createdAt = now};
            storeBook(records, book, projectPlace);
            const RecordPlace bookPlace = placeBelow(projectPlace, book.id, 0);
            const protocol::Draft draft = createDraftIn(records, book, bookPlace, QStringLiteral("First"), now);
            draftId = draft.id;
            const RecordPlace draftPlace = placeBelow(bookPlace, draft.id, 0);
            for (int c = 0; c < chapters; ++c) {
                const protocol::Chapter chapter = createChapterIn(records, draft, draftPlace, QStringLiteral("Chapter"),
                                                                  std::nullopt, false, now);
                for (int s = 0; s < kScenesPerChapter; ++s) {
                    const protocol::Scene scene = createSceneIn(records, chapter, placeBelow(draftPlace, chapter.id, 0),
                                                                QStringLiteral("Scene"), std::nullopt, now);
                    sceneIds.push_back(scene.id);
                }
            }
        });
        identity = Identity{protocol::Uuid::random(), profile.authUserId, profile.id, {}};
    }

    CallAnswer call(const QString &endpoint, const QString &method, const Json &arguments)
    {
        return QCoro::waitFor(dispatcher.run(endpoint, method, arguments, identity, protocol::Timestamp::now()));
    }

    QTemporaryDir folder;
    ServerLog log;
    Database database;
    RecordStore records;
    Dispatcher dispatcher;
    Identity identity;
    protocol::Uuid draftId;
    std::vector<protocol::Uuid> sceneIds;
};

Json sceneSave(const protocol::Uuid &sceneId, int round)
{
    static const std::string text = [] {
        std::string words;
        for (int i = 0; i < 10'000; ++i)
            words += "word ";
        return common::writeJson(Json::array({Json{{"insert", words + "\n"}}}));
    }();
    return Json{{"sceneId", sceneId.toString().toStdString()}, {"content", text}, {"wordCount", 10'000 + round % 2},
                {"wordCountDiff", round % 2 ? 1 : -1}, {"characterCount", 50'000}, {"method", "saveSceneContent"}};
}

// Saves the manuscript's scenes in turn, the `round`th save's text its own.
bool saveSceneOfRound(Manuscript &manuscript, int round)
{
    const CallAnswer answer = manuscript.call(QStringLiteral("projects"), QStringLiteral("saveSceneContent"),
                                              sceneSave(manuscript.sceneIds[std::size_t(round) % manuscript.sceneIds.size()], round));
    return answer.status == 200;
}

double secondsPerSave(Manuscript &manuscript, int saves)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < saves; ++i)
        (void)saveSceneOfRound(manuscript, i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / saves;
}

Json treeRead(const protocol::Uuid &draftId)
{
    return Json{{"draftId", draftId.toString().toStdString()}, {"method", "getChaptersAndScenesForDraft"}};
}

double secondsPerRead(Manuscript &manuscript, int reads)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < reads; ++i)
        (void)manuscript.call(QStringLiteral("projects"), QStringLiteral("getChaptersAndScenesForDraft"),
                              treeRead(manuscript.draftId));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reads;
}

void SceneSave(benchmark::State &state)
{
    Manuscript anchor(5);
    const double anchorSeconds = secondsPerSave(anchor, 50);
    Manuscript manuscript(int(state.range(0)));
    int round = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!saveSceneOfRound(manuscript, round++))
            state.SkipWithError("the save failed");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / round;
    state.counters["ratio"] = seconds / anchorSeconds;
}
BENCHMARK(SceneSave)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// After a write that grew the write-ahead log to some 40 MB (an import, a long delete): saves as
// SceneSave/50's, and the log file's size when they are done.
void SceneSaveAfterBigWrite(benchmark::State &state)
{
    Manuscript manuscript(50);
    const QString page(10'000, u'x');
    manuscript.database.transaction([&] {
        for (int i = 0; i < 4'000; ++i)
            manuscript.database.run(QStringLiteral("INSERT INTO records (id, class_name, owner_id, sort_order, body, created_at, "
                                                   "updated_at) VALUES (?, 'Filler', 'o', 0, ?, 0, 0)"),
                                    {protocol::Uuid::random().toString(), page});
    });
    const QString log = Database::sqliteFileIn(manuscript.folder.path()) + QStringLiteral("-wal");
    const qint64 grown = QFileInfo(log).size();
    int round = 0;
    for (auto _ : state) {
        if (!saveSceneOfRound(manuscript, round++))
            state.SkipWithError("the save failed");
    }
    state.counters["log_mb_grown"] = double(grown) / 1e6;
    state.counters["log_mb_after"] = double(QFileInfo(log).size()) / 1e6;
}
BENCHMARK(SceneSaveAfterBigWrite)->Unit(benchmark::kMillisecond);

void DraftTreeRead(benchmark::State &state)
{
    Manuscript anchor(5);
    const double anchorSeconds = secondsPerRead(anchor, 50);
    Manuscript manuscript(int(state.range(0)));
    const auto built = std::chrono::steady_clock::now();
    (void)manuscript.call(QStringLiteral("projects"), QStringLiteral("getChaptersAndScenesForDraft"), treeRead(manuscript.draftId));
    state.counters["first_read_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - built).count();
    int reads = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const CallAnswer answer = manuscript.call(QStringLiteral("projects"), QStringLiteral("getChaptersAndScenesForDraft"),
                                                  treeRead(manuscript.draftId));
        ++reads;
        if (answer.status != 200)
            state.SkipWithError("the read failed");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reads;
    state.counters["ratio"] = seconds / anchorSeconds;
}
BENCHMARK(DraftTreeRead)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);

// Rows of another author's, written in one statement: what a delete must not read through.
void addOtherRows(Database &database, int rows)
{
    database.run(QStringLiteral("WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO records (id, class_name, owner_id, parent_id, project_id, sort_order, search_text, "
                                "body, created_at, updated_at) SELECT 'other-' || i, 'Scene', CAST(? AS VARCHAR(36)), "
                                "'other-chapter-' || (i / 100), CAST(? AS VARCHAR(36)), i, 'text', '{}', 0, 0 FROM n")
                     .arg(rows),
                 {protocol::Uuid::random().toString(), protocol::Uuid::random().toString()});
}

// Among 100,000 rows of another author: deleting a book of 300 scenes (75 chapters of 4) by its
// call, and the 24,000 blocks of a script as a save that replaces them removes them.
void DeleteAmongOthers(benchmark::State &state)
{
    for (auto _ : state) {
        Manuscript manuscript(75);
        addOtherRows(manuscript.database, 100'000);
        const protocol::Uuid script = protocol::Uuid::random();
        manuscript.database.transaction([&] {
            for (int i = 0; i < 24'000; ++i) {
                const protocol::ScreenplayBlock block{.documentId = script, .sortOrder = i, .elementType = "action",
                                                      .text = QStringLiteral("Rain.")};
                manuscript.records.put(block, RecordPlace{.ownerId = manuscript.identity.profileId, .parentId = script,
                                                          .sortOrder = i});
            }
        });
        const std::optional<protocol::Draft> draft = manuscript.records.find<protocol::Draft>(manuscript.draftId);
        const Json deleteBook{{"bookId", draft->bookId.toString().toStdString()}, {"method", "deleteBook"}};
        QElapsedTimer timer;
        timer.start();
        const CallAnswer answer = manuscript.call(QStringLiteral("projects"), QStringLiteral("deleteBook"), deleteBook);
        state.counters["book_300_scenes_ms"] = double(timer.nsecsElapsed()) / 1e6;
        if (answer.status != 200)
            state.SkipWithError("the delete failed");
        timer.restart();
        manuscript.database.transaction([&] { manuscript.records.removeChildren<protocol::ScreenplayBlock>(script); });
        state.counters["script_24000_blocks_ms"] = double(timer.nsecsElapsed()) / 1e6;
    }
}
BENCHMARK(DeleteAmongOthers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A server on loopback with the real iteration count, and raw requests to it.
struct Loopback
{
    Loopback()
    {
        ServerOptions options;
        options.dataDir = folder.path();
        options.logToStderr = false;
        options.logLevel = LogLevel::Info;   // signIn() reads the code from the log
        // A failed sign-in's answer waits on purpose (auth/sign_in_throttle.h): what is measured
        // here is the derivations' load on everything else.
        options.signInDelayUnit = std::chrono::milliseconds(0);
        server = std::make_unique<LocalServer>(options);
        server->start();
    }

    // A signed-in author's header: only a session's calls may send a big body.
    QByteArray signIn() const
    {
        protocol::Client client(server->baseUrl());
        protocol::testing::MemorySessionStore sessionStore;
        protocol::SessionManager sessions(sessionStore);
        sessions.attach(client);
        const QString email = QStringLiteral("bench@example.org");
        protocol::EmailSignIn flow(client, sessions);
        protocol::testing::finish(flow.startRegistration(email));
        QFile log(server->logPath());
        log.open(QIODevice::ReadOnly);
        const QRegularExpression pattern(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(email)));
        protocol::testing::finish(flow.verifyRegistrationCode(pattern.match(QString::fromUtf8(log.readAll())).captured(1)));
        protocol::testing::finish(flow.finishRegistration(QStringLiteral("correct horse battery")));
        return "Authorization: Bearer " + sessions.session()->token.toUtf8() + "\r\n";
    }

    std::unique_ptr<QTcpSocket> send(const QByteArray &path, const QByteArray &body, const QByteArray &headers = {}) const
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), server->port());
        socket->write("POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" + headers
                      + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        return socket;
    }
    static bool answered(QTcpSocket &socket, QByteArray &received)
    {
        received += socket.readAll();
        return received.startsWith("HTTP/1.1 ") && received.contains("\r\n\r\n");
    }
    // The time a small call takes from sending to its answer's head.
    double smallCallMs() const
    {
        QElapsedTimer timer;
        timer.start();
        auto socket = send("/auth_core.status", R"({"method":"isSignedIn"})");
        QByteArray received;
        while (!answered(*socket, received) && timer.elapsed() < 30'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return double(timer.nsecsElapsed()) / 1e6;
    }
    // Small calls one after another until `done`; the slowest.
    double worstSmallCallWhile(const std::function<bool()> &done) const
    {
        double worst = 0;
        while (!done())
            worst = std::max(worst, smallCallMs());
        return worst;
    }

    QTemporaryDir folder;
    std::unique_ptr<LocalServer> server;
};

void SmallCallDuringWrongSignIns(benchmark::State &state)
{
    Loopback loopback;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QTcpSocket>> signIns;
        std::vector<QByteArray> received(20);
        for (int i = 0; i < 20; ++i)
            signIns.push_back(loopback.send("/emailIdp", QStringLiteral(R"({"email":"guess%1@example.com","password":"wrong )"
                                                                        R"(password","method":"login"})")
                                                             .arg(i)
                                                             .toUtf8()));
        QElapsedTimer all;
        all.start();
        const double worst = loopback.worstSmallCallWhile([&] {
            for (std::size_t i = 0; i < signIns.size(); ++i) {
                if (!Loopback::answered(*signIns[i], received[i]))
                    return false;
            }
            return true;
        });
        state.counters["worst_small_call_ms"] = worst;
        state.counters["all_sign_ins_answered_ms"] = double(all.elapsed());
    }
}
BENCHMARK(SmallCallDuringWrongSignIns)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void SmallCallDuringManyKeyBody(benchmark::State &state)
{
    Loopback loopback;
    QByteArray body = "{";
    for (int64_t i = 0; i < state.range(0); ++i)
        body += "\"k" + QByteArray::number(i) + "\":0,";
    body += "\"method\":\"nothing\"}";
    const QByteArray authorization = loopback.signIn();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto big = loopback.send("/projects", body, authorization);
        QByteArray received;
        double manyKeyMs = 0;
        const double worst = loopback.worstSmallCallWhile([&] {
            if (manyKeyMs == 0 && Loopback::answered(*big, received))
                manyKeyMs = double(timer.elapsed());
            return manyKeyMs != 0;
        });
        state.counters["many_key_call_ms"] = manyKeyMs;
        state.counters["worst_small_call_ms"] = worst;
    }
}
BENCHMARK(SmallCallDuringManyKeyBody)->Arg(60'000)->Arg(300'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Sends `total` bytes of body in pieces, never more than 1 MB waiting in the client, and tracks
// the resident memory meanwhile; the highest seen.
qint64 peakKbWhileUploading(const Loopback &loopback, const QByteArray &head, qint64 total, bool chunked)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), loopback.server->port());
    while (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    socket.write(head);
    const QByteArray piece(64 * 1024, ' ');
    const QByteArray chunkHead = QByteArray::number(piece.size(), 16) + "\r\n";
    qint64 sent = 0;
    qint64 peak = residentKb();
    QElapsedTimer timer;
    timer.start();
    while (sent < total && socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < 60'000) {
        if (socket.bytesToWrite() < 1024 * 1024) {
            socket.write(chunked ? chunkHead + piece + "\r\n" : piece);
            sent += piece.size();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        peak = std::max(peak, residentKb());
    }
    return peak;
}

void UploadMemory(benchmark::State &state)
{
    Loopback loopback;
    constexpr qint64 kTotal = 400'000'000;
    const QByteArray authorization = loopback.signIn();
    for (auto _ : state) {
        const qint64 before = residentKb();
        const qint64 chunkedPeak = peakKbWhileUploading(
            loopback,
            "POST /projects HTTP/1.1\r\nContent-Type: application/json\r\n" + authorization
                + "Transfer-Encoding: chunked\r\n\r\n",
            kTotal, true);
        const qint64 declaredPeak = peakKbWhileUploading(
            loopback,
            "POST /projects HTTP/1.1\r\nContent-Type: application/json\r\n" + authorization
                + "Content-Length: " + QByteArray::number(kTotal) + "\r\n\r\n",
            kTotal, false);
        state.counters["chunked_rss_growth_mb"] = double(chunkedPeak - before) / 1024.0;
        state.counters["declared_rss_growth_mb"] = double(declaredPeak - before) / 1024.0;
    }
}
BENCHMARK(UploadMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);   // the server runs on its event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
