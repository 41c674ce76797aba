// bench/server_crowd_bench.cpp: the local server while crowds and heavy callers press on it, each
// beside an author whose calls must still be answered at once. Every figure with a goal is shown
// beside it at the end of the run, with the machine's load.
// - TokenlessBodies: 8 callers without a token post 6 MB bodies of nested arrays, over and over,
//   while an author makes the load benchmark's mixed calls: "author_p99_ms" (goal under 50 ms).
// - TokenlessBodiesOfMixedSizes: the same with bodies of 4 to 6 MB, to a method that needs a
//   token and to sign-in in turn: the author's longest call, "author_max_ms" (goal under 50 ms:
//   no stall), and every refused caller answered though it sends its whole body before it reads
//   ("tokenless_unanswered", goal 0), with "refusal_max_ms", connect to answer.
// - OwnerAmongStrangers: 300 sign-ins for unknown addresses at once, all from loopback, with the
//   real password derivation; then the owner signs in: "owner_sign_in_ms" (goal under 1 s).
// - AiCallsToASlowProvider: 60 calls of the writing assistant at once against a provider on
//   loopback that answers each in 6 s, with the server's default request line: every call is
//   answered or told the server is busy ("unanswered", goal 0), and none is told the provider
//   failed ("provider_blamed", goal 0).
// - DeletesAmongOthers: among 100,000 rows of another author, a script of 24,000 blocks deleted
//   with its episode and a book of 300 scenes, each under 0.5 s, while another author's mixed
//   calls are each answered within 100 ms ("other_max_ms").
// - LongScenesDeletedAmongOthers: a book of four scenes of 6 MB each (their texts in some 190
//   chunks) deleted beside another author's mixed calls: its chunks all gone within 2 s of the
//   delete's answer ("chunks_gone_ms", "chunks_left" goal 0), the other's calls each within 100 ms.
// Run: build/bench/server_crowd_bench
#include "bench/goal_report.h"
#include "bench/load_server.h"
#include "tests/support/fake_model_provider.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using namespace brevadine;
using namespace brevadine::bench;

// One call of `session`'s, answered 200, and its answer.
Json ask(const Server &server, const Session &session, const Call &call)
{
    Connection connection(server.server->port());
    int status = 0;
    besideTheServer([&] { status = connection.call(call.endpoint, session.authorization, call.body); });
    if (status != 200)
        throw std::runtime_error("a call to set up failed: " + connection.answer().toStdString());
    return common::parseJson(connection.answer());
}

double percentile(std::vector<double> sorted, double p)
{
    std::ranges::sort(sorted);
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, std::size_t(p * double(sorted.size())))];
}

void noteLoad(benchmark::State &state)
{
    double load = 0;
    if (getloadavg(&load, 1) == 1)
        state.counters["load"] = load;
}

// A caller who sends a whole body on a fresh connection, as a hostile client would, and reads
// whatever status comes back, even when the server stops reading and closes first.
int sendWhole(quint16 port, const QByteArray &request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int status = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        for (qsizetype sent = 0; sent < request.size();) {
            const ssize_t n = ::send(fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        QByteArray answer;
        char chunk[4096];
        while (!answer.contains("\r\n")) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            answer.append(chunk, n);
        }
        if (answer.startsWith("HTTP/1.1 "))
            status = answer.mid(9, 3).toInt();
    }
    ::close(fd);
    return status;
}

// An author's mixed calls, one after another on one connection: how long each took, and how
// many were not answered 200.
struct AuthorCalls
{
    std::vector<double> latencies;
    int failures = 0;
};

AuthorCalls timeAuthorCalls(quint16 port, const Session &author)
{
    constexpr int kAuthorCalls = 2000;
    AuthorCalls calls;
    Connection connection(port);
    for (int round = 0; round < kAuthorCalls; ++round) {
        const Call call = mixedCall(author, round);
        const auto sent = Clock::now();
        if (connection.call(call.endpoint, author.authorization, call.body) != 200)
            ++calls.failures;
        calls.latencies.push_back(msSince(sent));
    }
    return calls;
}

void TokenlessBodies(benchmark::State &state)
{
    Server server(false);
    const Session author = server.author(0);
    QByteArray nested = R"({"method":"isSignedIn","items":[)";
    while (nested.size() < 6'000'000)
        nested += "[[[[[[[[[[1,2,3]]]]]]]]]],";
    nested += "0]}";
    const QByteArray request = "POST /auth_core.status HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: "
                               + QByteArray::number(nested.size()) + "\r\n\r\n" + nested;
    constexpr int kHostile = 8;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::atomic<int> hostileSent{0};
        std::atomic<int> hostileLetIn{0};   // answered anything but 401 or 413
        AuthorCalls calls;
        besideTheServer([&] {
            std::vector<std::thread> hostile;
            for (int h = 0; h < kHostile; ++h)
                hostile.emplace_back([&] {
                    while (!done) {
                        const int status = sendWhole(server.server->port(), request);
                        ++hostileSent;
                        if (status != 401 && status != 413 && status != 0)
                            ++hostileLetIn;
                    }
                });
            calls = timeAuthorCalls(server.server->port(), author);
            done = true;
            for (std::thread &each : hostile)
                each.join();
        });
        if (calls.failures > 0 || hostileLetIn > 0)
            state.SkipWithError("an author's call failed, or a body without a token was read");
        state.counters["author_calls"] = double(calls.latencies.size());
        state.counters["author_p99_ms"] = percentile(calls.latencies, 0.99);
        state.counters["author_max_ms"] = percentile(calls.latencies, 1.0);
        state.counters["tokenless_bodies_sent"] = double(hostileSent);
        noteLoad(state);
    }
}
BENCHMARK(TokenlessBodies)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// As TokenlessBodies, with bodies of 4 to 6 MB to a method that needs a token (401) and to
// sign-in (413) in turn: the author's longest call, and how long a refused caller waits for its
// answer while sending its whole body first.
void TokenlessBodiesOfMixedSizes(benchmark::State &state)
{
    Server server(false);
    const Session author = server.author(0);
    std::vector<QByteArray> requests;
    for (int megabytes = 4; megabytes <= 6; ++megabytes)
        for (const char *target : {"/projects", "/emailIdp"}) {
            QByteArray nested = R"({"method":"getProjectsForAuthor","items":[)";
            while (nested.size() < megabytes * 1'000'000)
                nested += "[[[[[[[[[[1,2,3]]]]]]]]]],";
            nested += "0]}";
            requests.push_back(QByteArray("POST ") + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                               + "Content-Length: " + QByteArray::number(nested.size()) + "\r\n\r\n" + nested);
        }
    constexpr int kHostile = 8;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::atomic<int> refused{0};       // answered 401 or 413
        std::atomic<int> unanswered{0};    // no status at all
        std::atomic<int> letIn{0};         // answered anything else
        std::vector<std::vector<double>> refusalTimes(kHostile);
        AuthorCalls calls;
        besideTheServer([&] {
            std::vector<std::thread> hostile;
            for (int h = 0; h < kHostile; ++h)
                hostile.emplace_back([&, h] {
                    for (std::size_t turn = std::size_t(h); !done; ++turn) {
                        const auto sent = Clock::now();
                        const int status = sendWhole(server.server->port(), requests[turn % requests.size()]);
                        refusalTimes[std::size_t(h)].push_back(msSince(sent));
                        if (status == 401 || status == 413)
                            ++refused;
                        else if (status == 0)
                            ++unanswered;
                        else
                            ++letIn;
                    }
                });
            calls = timeAuthorCalls(server.server->port(), author);
            done = true;
            for (std::thread &each : hostile)
                each.join();
        });
        if (calls.failures > 0 || letIn > 0)
            state.SkipWithError("an author's call failed, or a body without a token was read");
        std::vector<double> refusals;
        for (const std::vector<double> &each : refusalTimes)
            refusals.insert(refusals.end(), each.begin(), each.end());
        state.counters["author_calls"] = double(calls.latencies.size());
        state.counters["author_p99_ms"] = percentile(calls.latencies, 0.99);
        state.counters["author_max_ms"] = percentile(calls.latencies, 1.0);
        state.counters["tokenless_refused"] = double(refused);
        state.counters["tokenless_unanswered"] = double(unanswered);
        state.counters["refusal_p99_ms"] = percentile(refusals, 0.99);
        state.counters["refusal_max_ms"] = percentile(refusals, 1.0);
        noteLoad(state);
    }
}
BENCHMARK(TokenlessBodiesOfMixedSizes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

QByteArray signInBody(const QString &email, const char *password)
{
    return body(Json{{"email", email.toStdString()}, {"password", password}}, "login");
}

void OwnerAmongStrangers(benchmark::State &state)
{
    // The real derivation: what strangers make the workers do is the point.
    Server server(false, [](server::ServerOptions &options) { options.passwordIterations = server::ServerOptions{}.passwordIterations; });
    server.author(0);   // load0@example.org, the owner
    constexpr int kStrangers = 300;
    for (auto _ : state) {
        std::atomic<int> sent{0};
        std::atomic<int> strangersAnswered{0};
        std::atomic<int> strangersLetIn{0};
        int ownerStatus = 0;
        double ownerMs = 0;
        int answeredBeforeOwner = 0;
        double allStrangersMs = 0;
        besideTheServer([&] {
            const auto start = Clock::now();
            std::vector<std::thread> strangers;
            for (int i = 0; i < kStrangers; ++i)
                strangers.emplace_back([&, i] {
                    Connection connection(server.server->port());
                    const QByteArray request = signInBody(QStringLiteral("stranger%1@example.com").arg(i), "wrong password");
                    ++sent;   // about to go: the owner starts once every stranger's is on its way
                    if (connection.call("emailIdp", QByteArray(), request) == 200)
                        ++strangersLetIn;
                    ++strangersAnswered;
                });
            while (sent < kStrangers)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));   // let their bytes reach the server first
            Connection owner(server.server->port());
            const auto ownerSent = Clock::now();
            ownerStatus = owner.call("emailIdp", QByteArray(), signInBody(QStringLiteral("load0@example.org"), "correct horse battery"));
            ownerMs = msSince(ownerSent);
            answeredBeforeOwner = strangersAnswered;
            for (std::thread &each : strangers)
                each.join();
            allStrangersMs = msSince(start);
        });
        if (ownerStatus != 200 || strangersLetIn > 0)
            state.SkipWithError("the owner was refused, or a stranger let in");
        state.counters["owner_sign_in_ms"] = ownerMs;
        state.counters["strangers_answered_before_owner"] = double(answeredBeforeOwner);
        state.counters["all_strangers_answered_ms"] = allStrangersMs;
        noteLoad(state);
    }
}
BENCHMARK(OwnerAmongStrangers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fake model provider on a thread of its own, so that its answers cost the server's event
// loop nothing.
class ModelProviderBeside
{
public:
    ModelProviderBeside()
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        onItsThread([this] { m_fake = std::make_unique<testing::FakeModelProvider>(); });
    }
    ~ModelProviderBeside()
    {
        onItsThread([this] { m_fake.reset(); });
        m_thread.quit();
        m_thread.wait();
    }
    template<typename F>
    void onItsThread(F work)
    {
        QMetaObject::invokeMethod(&m_anchor, work, Qt::BlockingQueuedConnection);
    }
    testing::FakeModelProvider &fake() { return *m_fake; }

private:
    QThread m_thread;
    QObject m_anchor;
    std::unique_ptr<testing::FakeModelProvider> m_fake;
};

void AiCallsToASlowProvider(benchmark::State &state)
{
    constexpr int kCalls = 60;
    constexpr int kAuthors = 20;
    constexpr auto kProviderDelay = std::chrono::seconds(6);
    ModelProviderBeside provider;
    QString baseUrl;
    provider.onItsThread([&] { baseUrl = provider.fake().baseUrl(); });
    // The server's defaults but for where the provider is, as an owner would configure it.
    Server server(false, [&](server::ServerOptions &options) {
        options.ai.providers = {{protocol::AiPlatform::anthropic, baseUrl + QStringLiteral("/v1/")}};
        options.ai.models = {{protocol::AiPlatform::anthropic, QStringLiteral("fake-claude")}};
        options.ai.defaultPlatform = protocol::AiPlatform::anthropic;
        options.ai.defaultKey = QStringLiteral("server-default-key");
    });
    std::vector<Session> authors;
    for (int i = 0; i < kAuthors; ++i)
        authors.push_back(server.author(i));
    for (auto _ : state) {
        provider.onItsThread([&] {
            for (int i = 0; i < kCalls; ++i) {
                auto answer = testing::FakeModelProvider::Answer::chat(QStringLiteral("The ice held."));
                answer.delay = kProviderDelay;
                provider.fake().answerNext(QStringLiteral("/v1/chat/completions"), answer);
            }
        });
        std::atomic<int> answered{0};
        std::atomic<int> busy{0};
        std::atomic<int> blamed{0};
        std::atomic<int> other{0};
        std::vector<double> times(kCalls);
        const auto start = Clock::now();
        besideTheServer([&] {
            std::vector<std::thread> calls;
            for (int c = 0; c < kCalls; ++c)
                calls.emplace_back([&, c] {
                    const Session &author = authors[std::size_t(c % kAuthors)];
                    Connection connection(server.server->port());
                    const auto sent = Clock::now();
                    const int status = connection.call(
                        "aiGenerate",
                        author.authorization,
                        body(Json{{"mode", "expand"}, {"selectedText", "She stepped onto the ice."}, {"sceneText", "Winter."},
                                  {"sceneId", idOf(author.sceneIds.front())}, {"tone", "calm"}},
                             "generate"));
                    times[std::size_t(c)] = msSince(sent);
                    const QString text = QString::fromUtf8(connection.answer()).toLower();
                    if (status == 200)
                        ++answered;
                    else if (status == 503)
                        ++busy;
                    else if (text.contains(u"provider") || text.contains(u"did not answer"))
                        ++blamed;
                    else
                        ++other;
                });
            for (std::thread &each : calls)
                each.join();
        });
        int mostAtOnce = 0;
        provider.onItsThread([&] { mostAtOnce = provider.fake().mostAtOnce(); });
        state.counters["answered"] = double(answered);
        state.counters["told_busy"] = double(busy);
        state.counters["provider_blamed"] = double(blamed);
        state.counters["unanswered"] = double(kCalls - answered - busy);
        state.counters["failed_otherwise"] = double(other);
        state.counters["provider_most_at_once"] = double(mostAtOnce);
        state.counters["longest_call_s"] = percentile(times, 1.0) / 1000.0;
        state.counters["all_done_s"] = msSince(start) / 1000.0;
        noteLoad(state);
    }
}
BENCHMARK(AiCallsToASlowProvider)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// `call` of `session`'s while `other` makes mixed calls one after another: how long it took,
// and the other's longest call meanwhile.
struct Beside
{
    double callMs = 0;
    double otherMaxMs = 0;
    double otherReadMaxMs = 0;   // of those, the reads: served beside the write lane
    int otherCalls = 0;
    bool failed = false;
    double thenMs = 0;   // how long `then` took after the call's answer
};

// `then`, when given, runs on after the call's answer (waiting for what the call left to do), the
// other author's calls still going.
Beside whileAnotherWorks(const Server &server, const Session &session, const Call &call, const Session &other,
                         const std::function<void()> &then = {})
{
    Beside result;
    besideTheServer([&] {
        std::atomic<bool> done{false};
        std::atomic<bool> failed{false};
        std::atomic<bool> started{false};
        std::thread others([&] {
            Connection connection(server.server->port());
            for (int round = 0; !done || !started; ++round) {
                const Call each = mixedCall(other, round);
                const auto sent = Clock::now();
                if (connection.call(each.endpoint, other.authorization, each.body) != 200)
                    failed = true;
                const double took = msSince(sent);
                result.otherMaxMs = std::max(result.otherMaxMs, took);
                if (round % 10 != 2 && round % 10 != 4 && round % 10 != 7)   // mixedCall's saves and rename
                    result.otherReadMaxMs = std::max(result.otherReadMaxMs, took);
                ++result.otherCalls;
                started = true;
            }
        });
        while (!started)
            std::this_thread::yield();
        Connection connection(server.server->port());
        const auto sent = Clock::now();
        if (connection.call(call.endpoint, session.authorization, call.body) != 200)
            failed = true;
        result.callMs = msSince(sent);
        if (then) {
            const auto answered = Clock::now();
            then();
            result.thenMs = msSince(answered);
        }
        done = true;
        others.join();
        result.failed = failed;
    });
    return result;
}

std::string now() { return protocol::Timestamp::now().toIsoString().toStdString(); }

void DeletesAmongOthers(benchmark::State &state)
{
    Server server(false);
    const Session ann = server.author(0);
    const Session bob = server.author(1);
    server.server->database().run(
        QStringLiteral("WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                       "INSERT INTO records (id, class_name, owner_id, parent_id, project_id, sort_order, search_text, "
                       "body, created_at, updated_at) SELECT 'other-' || i, 'Scene', CAST(? AS VARCHAR(36)), "
                       "'other-chapter-' || (i / 100), CAST(? AS VARCHAR(36)), i, 'text', '{}', 0, 0 FROM n"),
        {protocol::Uuid::random().toString(), protocol::Uuid::random().toString()});
    for (auto _ : state) {
        // A script of 24,000 blocks in an episode of a season.
        const Json season = ask(server, ann, {"screenplay", body(Json{{"projectId", idOf(ann.projectId)}, {"name", "One"},
                                                                      {"sortOrder", 0}, {"now", now()}}, "createSeason")});
        const Json script = ask(server, ann, {"screenplay", body(Json{{"seasonId", season.at("id")}, {"code", "101"}, {"title", "Pilot"},
                                                                      {"sortOrder", 0}, {"now", now()}}, "createEpisodeDocument")});
        Json blocks = Json::array();
        for (int i = 0; i < 24'000; ++i)
            blocks.push_back(protocol::ScreenplayBlock{.documentId = protocol::Uuid::parse(QString::fromStdString(script.at("id").get<std::string>())),
                                                       .sortOrder = i, .elementType = "action", .text = QStringLiteral("Rain."),
                                                       .createdAt = protocol::Timestamp::now()}
                                 .toJson());
        ask(server, ann, {"screenplay", body(Json{{"documentId", script.at("id")}, {"blocks", std::move(blocks)}, {"now", now()},
                                                  {"expectedRevisionToken", nullptr}}, "saveBlocks")});
        const Beside scriptGone =
            whileAnotherWorks(server, ann, {"screenplay", body(Json{{"episodeId", script.at("episodeId")}}, "deleteEpisode")}, bob);

        // Ann's book grown to 300 scenes: 75 chapters of four.
        server::RecordStore &records = server.server->records();
        const protocol::Draft draft = *records.find<protocol::Draft>(ann.draftId);
        server.server->database().transaction([&] {
            const server::RecordPlace draftPlace = *records.placeOf(draft.id);
            const protocol::Timestamp stamp = protocol::Timestamp::now();
            for (int c = 1; c < 75; ++c) {
                const protocol::Chapter chapter = server::createChapterIn(records, draft, draftPlace, QStringLiteral("Chapter"),
                                                                          std::nullopt, false, stamp);
                const server::RecordPlace chapterPlace = server::placeBelow(draftPlace, chapter.id, c);
                for (int s = 0; s < 4; ++s)
                    server::createSceneIn(records, chapter, chapterPlace, QStringLiteral("Scene"), std::nullopt, stamp);
            }
        });
        const Beside bookGone = whileAnotherWorks(server, ann, {"projects", body(Json{{"bookId", idOf(draft.bookId)}}, "deleteBook")}, bob);
        if (scriptGone.failed || bookGone.failed)
            state.SkipWithError("a call failed");
        state.counters["script_24000_blocks_ms"] = scriptGone.callMs;
        state.counters["book_300_scenes_ms"] = bookGone.callMs;
        state.counters["other_max_ms"] = std::max(scriptGone.otherMaxMs, bookGone.otherMaxMs);
        state.counters["other_read_max_ms"] = std::max(scriptGone.otherReadMaxMs, bookGone.otherReadMaxMs);
        state.counters["other_calls"] = double(scriptGone.otherCalls + bookGone.otherCalls);
        noteLoad(state);
    }
}
BENCHMARK(DeletesAmongOthers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows of text_chunks, on a connection of the caller's thread's own.
qint64 storedChunksIn(const QString &databaseFile)
{
    const QString name = QUuid::createUuid().toString();
    qint64 count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM text_chunks")) && query.next())
                count = query.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

// Ann's four scenes of 6 MB each (some 190 chunks) deleted with their book while Bob makes the
// mixed calls: from the delete's answer until no chunk is left ("chunks_gone_ms"), Bob's calls
// each answered within 100 ms, as beside any delete.
void LongScenesDeletedAmongOthers(benchmark::State &state)
{
    Server server(false);
    const Session ann = server.author(0);
    const Session bob = server.author(1);
    const QString file = server::Database::sqliteFileIn(server.folder.path());
    for (auto _ : state) {
        const std::string text = common::writeJson(Json::array({Json{{"insert", std::string(6'000'000, 'w') + "\n"}}}));
        for (const protocol::Uuid &scene : ann.sceneIds)
            ask(server, ann, {"projects", body(Json{{"sceneId", idOf(scene)}, {"content", text}, {"wordCount", 1},
                                                    {"wordCountDiff", 1}, {"characterCount", 6'000'000}}, "saveSceneContent")});
        const protocol::Draft draft = *server.server->records().find<protocol::Draft>(ann.draftId);
        const qint64 chunks = storedChunksIn(file);
        qint64 left = chunks;
        const Beside gone = whileAnotherWorks(server, ann, {"projects", body(Json{{"bookId", idOf(draft.bookId)}}, "deleteBook")}, bob,
                                              [&] {
                                                  const auto deadline = Clock::now() + std::chrono::seconds(60);
                                                  while ((left = storedChunksIn(file)) != 0 && Clock::now() < deadline)
                                                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                              });
        if (gone.failed || chunks <= 0)
            state.SkipWithError("a call failed, or the texts were not in chunks");
        state.counters["book_ms"] = gone.callMs;
        state.counters["chunks"] = double(chunks);
        state.counters["chunks_gone_ms"] = gone.thenMs;
        state.counters["chunks_left"] = double(left);
        state.counters["other_max_ms"] = gone.otherMaxMs;
        state.counters["other_calls"] = double(gone.otherCalls);
        noteLoad(state);
    }
}
BENCHMARK(LongScenesDeletedAmongOthers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr bench::Goal kCrowdGoals[] = {
    {"TokenlessBodies", "author_p99_ms", 50},
    {"TokenlessBodiesOfMixedSizes", "author_max_ms", 50},
    {"TokenlessBodiesOfMixedSizes", "tokenless_unanswered", 0, false},
    {"OwnerAmongStrangers", "owner_sign_in_ms", 1000},
    {"AiCallsToASlowProvider", "unanswered", 0, false},
    {"AiCallsToASlowProvider", "provider_blamed", 0, false},
    {"DeletesAmongOthers", "script_24000_blocks_ms", 500},
    {"DeletesAmongOthers", "book_300_scenes_ms", 500},
    {"DeletesAmongOthers", "other_max_ms", 100},
    {"LongScenesDeletedAmongOthers", "chunks_gone_ms", 2000},
    {"LongScenesDeletedAmongOthers", "chunks_left", 0, false},
    {"LongScenesDeletedAmongOthers", "other_max_ms", 100},
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);   // the server runs on its event loop
    return brevadine::bench::runWithGoals(argc, argv, kCrowdGoals);
}
