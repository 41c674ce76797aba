// tests/server/call_lanes_test.cpp: where the dispatcher runs a call. Reads on the reader threads,
// a read that writes after all in the write lane with its write kept, a session's reads in
// order behind that session's unanswered writes, calls of steps that hold nothing while they
// wait, and an author's writes from all their sessions in order (on PostgreSQL in one lane).
#include "server/auth/sessions.h"
#include "server/dispatch/dispatcher.h"
#include "server/server_log.h"
#include "server/storage/database.h"
#include "server/storage/record_store.h"
#include "tests/protocol/client/async_support.h"
#include "tests/server/test_store.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace brevadine::server {
namespace {

using protocol::testing::spinUntil;

// Opened by the test: a call of steps waits on it between its read and its write.
struct Gate
{
    std::coroutine_handle<> waiter;
    void open()
    {
        if (const std::coroutine_handle<> resumed = std::exchange(waiter, {}))
            resumed.resume();
    }
    auto wait()
    {
        struct Awaiter
        {
            Gate &gate;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) { gate.waiter = handle; }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }
};

// Where handlers on the lanes' threads wait inside their transactions: until the test opens it,
// or until `count` of them have come (a meeting point). A generous deadline, so that a failing
// test still ends.
class Hold
{
public:
    static constexpr std::chrono::seconds kDeadline{60};
    void open()
    {
        {
            const std::lock_guard lock(m_lock);
            m_open = true;
        }
        m_wake.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(m_lock);
        ++m_arrived;
        m_wake.notify_all();
        m_wake.wait_for(lock, kDeadline, [&] { return m_open; });
    }
    void meet(int count)
    {
        std::unique_lock lock(m_lock);
        ++m_arrived;
        m_wake.notify_all();
        m_wake.wait_for(lock, kDeadline, [&] { return m_arrived >= count; });
    }
    int arrived()
    {
        const std::lock_guard lock(m_lock);
        return m_arrived;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_open = false;
    int m_arrived = 0;
};

// Notes in a table of their own: (author, text), and the thread each call ran on.
class CallLanes : public ::testing::Test
{
protected:
    CallLanes()
    {
        if (store.missing())
            return;
        log = std::make_unique<ServerLog>(QString(), LogLevel::Error, false);
        database = std::make_unique<Database>(dir.path(), store.url());
        database->run(QStringLiteral("CREATE TABLE lane_notes (author VARCHAR(64), text VARCHAR(64))"));
        dispatcher = std::make_unique<Dispatcher>(*database, *log, 2);
        dispatcher->add(QStringLiteral("notes"), QStringLiteral("getNotes"), Access::Session,
                        [this](CallContext &call, const Json &) { return notesOf(call, true); });
        dispatcher->add(QStringLiteral("notes"), QStringLiteral("addNote"), Access::Session, [this](CallContext &call, const Json &args) {
            ranOn(QStringLiteral("addNote"));
            database->run(QStringLiteral("INSERT INTO lane_notes (author, text) VALUES (?, ?)"),
                          {call.identity().profileId.toString(), QString::fromStdString(args.at("text").get<std::string>())});
            return Json();
        });
        // Named as a read, yet it writes the first time: a note of its own.
        dispatcher->add(QStringLiteral("notes"), QStringLiteral("getOrAddNotes"), Access::Session, [this](CallContext &call, const Json &) {
            ranOn(QStringLiteral("getOrAddNotes"));
            if (notesOf(call, false).empty())
                database->run(QStringLiteral("INSERT INTO lane_notes (author, text) VALUES (?, 'first')"),
                              {call.identity().profileId.toString()});
            return notesOf(call, false);
        });
    }

    void SetUp() override
    {
        if (!store.problem().isEmpty())
            GTEST_FAIL() << store.problem().toStdString();
        if (store.missing())
            GTEST_SKIP() << "BREVADINE_TEST_POSTGRESQL_URL names no PostgreSQL server (scripts/test starts one)";
    }

    Json notesOf(const CallContext &call, bool note)
    {
        if (note)
            ranOn(QStringLiteral("getNotes"));
        QSqlQuery query = database->run(QStringLiteral("SELECT text FROM lane_notes WHERE author = ? ORDER BY text"),
                                        {call.identity().profileId.toString()});
        Json texts = Json::array();
        while (query.next())
            texts.push_back(query.value(0).toString().toStdString());
        return texts;
    }

    void ranOn(const QString &method)
    {
        const std::lock_guard lock(threadsLock);
        threads[method] = std::this_thread::get_id();
    }
    std::thread::id threadOf(const QString &method)
    {
        const std::lock_guard lock(threadsLock);
        return threads[method];
    }

    std::shared_ptr<protocol::testing::Outcome<CallAnswer>> start(const QString &method, Json arguments,
                                                                  const std::optional<Identity> &who)
    {
        arguments["method"] = method.toStdString();
        return protocol::testing::start(dispatcher->run(QStringLiteral("notes"), method, std::move(arguments), who,
                                                        protocol::Timestamp::now()));
    }
    // A caller known by its authorisation header, identified in the call's own transaction.
    std::shared_ptr<protocol::testing::Outcome<CallAnswer>> start(const QString &method, Json arguments,
                                                                  const QString &authorization)
    {
        arguments["method"] = method.toStdString();
        return protocol::testing::start(dispatcher->run(QStringLiteral("notes"), method, std::move(arguments),
                                                        authorization, protocol::Timestamp::now()));
    }
    CallAnswer call(const QString &method, Json arguments, const Identity &who)
    {
        const auto outcome = start(method, std::move(arguments), who);
        EXPECT_TRUE(spinUntil([&] { return outcome->done; }));
        return outcome->done ? outcome->get() : CallAnswer{0, {}};
    }

    static Identity author()
    {
        return Identity{protocol::Uuid::random(), protocol::Uuid::random(), protocol::Uuid::random(), {}};
    }
    // Two authors whose writes take different lanes.
    std::pair<Identity, Identity> authorsInTwoLanes() const
    {
        const Identity ann = author();
        Identity ben = author();
        const WriteLanes &lanes = *dispatcher->writeLanes();
        while (lanes.laneOf(ben.accountId.toString()) == lanes.laneOf(ann.accountId.toString()))
            ben = author();
        return {ann, ben};
    }
    // "logNote" logs its text in lane_log, whose sequence numbers rows in the order they were
    // inserted, whatever commits first. The text "first" waits at the hold before its insert: a
    // later call run meanwhile would be numbered before it.
    void addHeldLog(Hold &hold)
    {
        // SQLite numbers only an INTEGER PRIMARY KEY by itself.
        database->run(database->writesInParallel()
                          ? QStringLiteral("CREATE TABLE lane_log (seq SERIAL PRIMARY KEY, author VARCHAR(64), text VARCHAR(64))")
                          : QStringLiteral("CREATE TABLE lane_log (seq INTEGER PRIMARY KEY, author VARCHAR(64), text VARCHAR(64))"));
        dispatcher->add(QStringLiteral("notes"), QStringLiteral("logNote"), Access::Session, [&](CallContext &call, const Json &args) {
            const QString text = QString::fromStdString(args.at("text").get<std::string>());
            if (text == u"first")
                hold.wait();
            database->run(QStringLiteral("INSERT INTO lane_log (author, text) VALUES (?, ?)"),
                          {call.identity().profileId.toString(), text});
            return Json();
        });
    }
    QStringList loggedBy(const Identity &who)
    {
        return column(QStringLiteral("SELECT text FROM lane_log WHERE author = ? ORDER BY seq"), {who.profileId.toString()});
    }
    QStringList column(const QString &sql, const QVariantList &values)
    {
        Database::Rows rows = database->run(sql, values);
        QStringList texts;
        while (rows.next())
            texts.push_back(rows.value(0).toString());
        return texts;
    }

    testing::TestStore store;
    QTemporaryDir dir;
    std::unique_ptr<ServerLog> log;
    std::unique_ptr<Database> database;
    std::unique_ptr<Dispatcher> dispatcher;
    std::mutex threadsLock;
    std::map<QString, std::thread::id> threads;
};

TEST_F(CallLanes, ReadsRunBesideTheEventLoopAndAReadThatWritesKeepsItsWriteOnce)
{
    const Identity ann = author();
    ASSERT_EQ(call(QStringLiteral("addNote"), Json{{"text", "a"}}, ann).status, 200);
    const CallAnswer read = call(QStringLiteral("getNotes"), Json::object(), ann);
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body, QByteArray(R"(["a"])"));
    // A write: on the event loop with SQLite, in a session's lane of its own on PostgreSQL.
    const bool inLanes = dispatcher->writeLanes() != nullptr;
    EXPECT_EQ(inLanes, !store.url().isEmpty());
    EXPECT_EQ(threadOf(QStringLiteral("addNote")) == std::this_thread::get_id(), !inLanes);
    EXPECT_NE(threadOf(QStringLiteral("getNotes")), std::this_thread::get_id());

    // Its first run is stopped at the write, before anything is written; the write lane runs it.
    const Identity ben = author();
    const CallAnswer made = call(QStringLiteral("getOrAddNotes"), Json::object(), ben);
    EXPECT_EQ(made.status, 200);
    EXPECT_EQ(made.body, QByteArray(R"(["first"])"));
    EXPECT_EQ(threadOf(QStringLiteral("getOrAddNotes")) == std::this_thread::get_id(), !inLanes);
    EXPECT_EQ(call(QStringLiteral("getNotes"), Json::object(), ben).body, QByteArray(R"(["first"])"));
    EXPECT_EQ(call(QStringLiteral("getOrAddNotes"), Json::object(), ben).body, QByteArray(R"(["first"])"));
}

TEST_F(CallLanes, ASessionsReadSentBehindItsWritesSeesThem)
{
    const Identity ann = author();
    const Identity ben = author();
    // Sent together, none awaited: each read comes after its session's writes.
    std::vector<std::shared_ptr<protocol::testing::Outcome<CallAnswer>>> writes;
    for (const char *text : {"a", "b", "c"}) {
        writes.push_back(start(QStringLiteral("addNote"), Json{{"text", text}}, ann));
        writes.push_back(start(QStringLiteral("addNote"), Json{{"text", text}}, ben));
    }
    const auto annRead = start(QStringLiteral("getNotes"), Json::object(), ann);
    const auto benRead = start(QStringLiteral("getNotes"), Json::object(), ben);
    ASSERT_TRUE(spinUntil([&] { return annRead->done && benRead->done; }));
    EXPECT_EQ(annRead->get().body, QByteArray(R"(["a","b","c"])"));
    EXPECT_EQ(benRead->get().body, QByteArray(R"(["a","b","c"])"));
    for (const auto &write : writes)
        EXPECT_TRUE(write->done && write->get().status == 200);
}

// A call of steps: reads the notes, waits for the gate holding nothing, then writes what it read.
struct StepsMethod
{
    static constexpr std::string_view kEndpoint = "notes";
    static constexpr std::string_view kMethod = "copyNotes";
    struct Args
    {
        std::string suffix;
    };
    using Result = int;
    static Args decode(const Json &arguments) { return {arguments.at("suffix").get<std::string>()}; }
    static Json encodeResult(int copied) { return copied; }
};

// "prepareNote": its text is made ready first, where it waits at the gate (as a long scene's
// text waits for its worker), and logged in lane_log as "logNote" logs; the text "refused" is
// refused there.
struct PreparedMethod
{
    static constexpr std::string_view kEndpoint = "notes";
    static constexpr std::string_view kMethod = "prepareNote";
    struct Args
    {
        std::string text;
    };
    using Result = void;
    static Args decode(const Json &arguments) { return {arguments.at("text").get<std::string>()}; }
};

void addPreparedLog(Dispatcher &dispatcher, Database &database, Gate &gate)
{
    dispatcher.onPrepared<PreparedMethod>(
        [&gate](const PreparedMethod::Args &args, const QHostAddress &) -> QCoro::Task<QString> {
            co_await gate.wait();
            if (args.text == "refused")
                throw CallFailure::badRequest(QStringLiteral("Refused while made ready"));
            co_return QString::fromStdString(args.text);
        },
        [&database](CallContext &call, const PreparedMethod::Args &) {
            database.run(QStringLiteral("INSERT INTO lane_log (author, text) VALUES (?, ?)"),
                         {call.identity().profileId.toString(), call.prepared<QString>()});
        });
}

TEST_F(CallLanes, ACallOfStepsHoldsNothingWhileItWaitsAndItsFailedWriteWritesNothing)
{
    Gate gate;
    dispatcher->onSteps<StepsMethod>([&](CallSteps &steps, const StepsMethod::Args &args) -> QCoro::Task<int> {
        const Json notes = co_await steps.read([&](CallContext &call) { return notesOf(call, false); });
        co_await gate.wait();
        co_await steps.write([&](CallContext &call) {
            for (const Json &note : notes)
                database->run(QStringLiteral("INSERT INTO lane_notes (author, text) VALUES (?, ?)"),
                              {call.identity().profileId.toString(), QString::fromStdString(note.get<std::string>() + args.suffix)});
            if (args.suffix == "!")
                throw CallFailure::badRequest(QStringLiteral("No exclamations"));
        });
        co_return int(notes.size());
    });
    const Identity ann = author();
    ASSERT_EQ(call(QStringLiteral("addNote"), Json{{"text", "a"}}, ann).status, 200);

    const auto copy = start(QStringLiteral("copyNotes"), Json{{"suffix", "2"}}, ann);
    ASSERT_TRUE(spinUntil([&] { return bool(gate.waiter); }));
    // Meanwhile the author's own writes and reads are answered: no transaction is open.
    EXPECT_EQ(call(QStringLiteral("addNote"), Json{{"text", "b"}}, ann).status, 200);
    EXPECT_EQ(call(QStringLiteral("getNotes"), Json::object(), ann).body, QByteArray(R"(["a","b"])"));
    EXPECT_FALSE(copy->done);
    gate.open();
    ASSERT_TRUE(spinUntil([&] { return copy->done; }));
    EXPECT_EQ(copy->get().status, 200);
    EXPECT_EQ(copy->get().body, QByteArray("1"));   // what it read before the wait
    EXPECT_EQ(call(QStringLiteral("getNotes"), Json::object(), ann).body, QByteArray(R"(["a","a2","b"])"));

    const auto refused = start(QStringLiteral("copyNotes"), Json{{"suffix", "!"}}, ann);
    ASSERT_TRUE(spinUntil([&] { return bool(gate.waiter); }));
    gate.open();
    ASSERT_TRUE(spinUntil([&] { return refused->done; }));
    EXPECT_EQ(refused->get().status, 400);
    EXPECT_EQ(refused->get().body, QByteArray("No exclamations"));
    EXPECT_EQ(call(QStringLiteral("getNotes"), Json::object(), ann).body, QByteArray(R"(["a","a2","b"])"));
}

// A long call's steps: another author's write that came while one ran is answered before the
// next step begins, not held for it; the steps commit without waiting for the disk, the last
// write as ever, and the writer waits for the disk again after them.
TEST_F(CallLanes, AWriteThatCameDuringALongCallsStepGoesBeforeItsNextStep)
{
    const bool sqlite = store.url().isEmpty();
    const auto syncSetting = [&] {
        Database::Rows setting = database->run(sqlite ? QStringLiteral("PRAGMA synchronous") : QStringLiteral("SHOW synchronous_commit"));
        return setting.next() ? setting.value(0).toString() : QString();
    };
    const QString synced = syncSetting();
    const Identity ann = author();
    const Identity ben = author();
    std::shared_ptr<protocol::testing::Outcome<CallAnswer>> bens;
    std::vector<bool> bensAnsweredBeforeStep;
    std::vector<QString> settings;
    Gate afterFirstStep;
    dispatcher->onSteps<StepsMethod>([&](CallSteps &steps, const StepsMethod::Args &) -> QCoro::Task<int> {
        for (int step = 0; step < 3; ++step) {
            co_await steps.writeInterim([&](CallContext &call) {
                bensAnsweredBeforeStep.push_back(bens && bens->done);
                settings.push_back(syncSetting());
                database->run(QStringLiteral("INSERT INTO lane_notes (author, text) VALUES (?, ?)"),
                              {call.identity().profileId.toString(), QStringLiteral("step %1").arg(step)});
                if (!bens)   // as if it arrived while this step ran
                    bens = start(QStringLiteral("addNote"), Json{{"text", "b"}}, ben);
            });
            // On PostgreSQL the other author's write runs on a lane of its own beside the steps, so
            // nothing orders its answer before the next step: the call waits here until the test
            // has seen it answered, which it never would be if it were held for the whole call.
            if (!sqlite && step == 0)
                co_await afterFirstStep.wait();
        }
        co_await steps.write([&](CallContext &) { settings.push_back(syncSetting()); });
        co_return 3;
    });
    const auto anns = start(QStringLiteral("copyNotes"), Json{{"suffix", ""}}, ann);
    if (!sqlite) {
        ASSERT_TRUE(spinUntil([&] { return bool(afterFirstStep.waiter); }));
        ASSERT_TRUE(spinUntil([&] { return bens && bens->done; }));
        afterFirstStep.open();
    }
    ASSERT_TRUE(spinUntil([&] { return anns->done; }));
    EXPECT_EQ(anns->get().status, 200);
    ASSERT_TRUE(bens && bens->done);
    EXPECT_EQ(bens->get().status, 200);
    EXPECT_EQ(bensAnsweredBeforeStep, (std::vector<bool>{false, true, true}));
    const QString later = sqlite ? QStringLiteral("1") : QStringLiteral("off");
    EXPECT_EQ(settings, (std::vector<QString>{later, later, later, synced}));
    EXPECT_EQ(syncSetting(), synced);
    EXPECT_EQ(call(QStringLiteral("getNotes"), Json::object(), ann).body, QByteArray(R"(["step 0","step 1","step 2"])"));
}

TEST_F(CallLanes, ACallOfStepsWaitingWhenTheDispatcherGoesEndsAsStopping)
{
    Gate gate;
    dispatcher->onSteps<StepsMethod>([&](CallSteps &steps, const StepsMethod::Args &) -> QCoro::Task<int> {
        co_await gate.wait();
        co_await steps.write([&](CallContext &) {});
        co_return 0;
    });
    const auto waiting = start(QStringLiteral("copyNotes"), Json{{"suffix", "2"}}, author());
    ASSERT_TRUE(spinUntil([&] { return bool(gate.waiter); }));
    dispatcher.reset();
    gate.open();
    ASSERT_TRUE(spinUntil([&] { return waiting->done; }));
    EXPECT_EQ(waiting->get().status, 503);
}

TEST_F(CallLanes, AWriteMadeReadyWhenTheDispatcherGoesEndsAsStoppingWithTheWriteBehindIt)
{
    Hold never;
    addHeldLog(never);
    Gate gate;
    addPreparedLog(*dispatcher, *database, gate);
    const Identity ann = author();
    Identity annsPhone = ann;   // a session of its own: only the author's place holds its write
    annsPhone.sessionId = protocol::Uuid::random();
    const auto saved = start(QStringLiteral("prepareNote"), Json{{"text", "saved"}}, ann);
    ASSERT_TRUE(spinUntil([&] { return bool(gate.waiter); }));
    const auto later = start(QStringLiteral("logNote"), Json{{"text", "later"}}, annsPhone);
    dispatcher.reset();
    gate.open();
    ASSERT_TRUE(spinUntil([&] { return saved->done && later->done; }));
    EXPECT_EQ(saved->get().status, 503);
    EXPECT_EQ(later->get().status, 503);
    EXPECT_EQ(loggedBy(ann), QStringList());
}

TEST_F(CallLanes, OnPostgreSQLAWriteHeldInItsTransactionHoldsNoOtherAuthorsWrite)
{
    if (!dispatcher->writeLanes())
        GTEST_SKIP() << "SQLite has one writer";
    Hold hold;
    const auto opened = qScopeGuard([&] { hold.open(); });
    dispatcher->add(QStringLiteral("notes"), QStringLiteral("holdNote"), Access::Session, [&](CallContext &call, const Json &) {
        database->run(QStringLiteral("INSERT INTO lane_notes (author, text) VALUES (?, 'held')"),
                      {call.identity().profileId.toString()});
        hold.wait();
        return Json();
    });
    const auto [ann, ben] = authorsInTwoLanes();
    const auto held = start(QStringLiteral("holdNote"), Json::object(), ann);
    ASSERT_TRUE(spinUntil([&] { return hold.arrived() == 1; }));
    // Ann's transaction is open, its row written and not committed: Ben writes and reads his.
    EXPECT_EQ(call(QStringLiteral("addNote"), Json{{"text", "b"}}, ben).status, 200);
    EXPECT_EQ(call(QStringLiteral("getNotes"), Json::object(), ben).body, QByteArray(R"(["b"])"));
    EXPECT_FALSE(held->done);
    hold.open();
    ASSERT_TRUE(spinUntil([&] { return held->done; }));
    EXPECT_EQ(held->get().status, 200);
    EXPECT_EQ(call(QStringLiteral("getNotes"), Json::object(), ann).body, QByteArray(R"(["held"])"));
}

TEST_F(CallLanes, OnPostgreSQLASessionsWritesRunInTheOrderTheyCame)
{
    if (!dispatcher->writeLanes())
        GTEST_SKIP() << "SQLite has one writer";
    Hold hold;
    const auto opened = qScopeGuard([&] { hold.open(); });
    addHeldLog(hold);
    const auto [ann, ben] = authorsInTwoLanes();
    const auto first = start(QStringLiteral("logNote"), Json{{"text", "first"}}, ann);
    ASSERT_TRUE(spinUntil([&] { return hold.arrived() == 1; }));
    std::vector<std::shared_ptr<protocol::testing::Outcome<CallAnswer>>> later;
    for (const char *text : {"second", "third", "fourth"})
        later.push_back(start(QStringLiteral("logNote"), Json{{"text", text}}, ann));
    EXPECT_EQ(call(QStringLiteral("logNote"), Json{{"text", "other"}}, ben).status, 200);
    for (const auto &outcome : later)
        EXPECT_FALSE(outcome->done);
    hold.open();
    ASSERT_TRUE(spinUntil([&] {
        return first->done && std::all_of(later.begin(), later.end(), [](const auto &outcome) { return outcome->done; });
    }));
    EXPECT_EQ(first->get().status, 200);
    for (const auto &outcome : later)
        EXPECT_EQ(outcome->get().status, 200);
    EXPECT_EQ(loggedBy(ann), (QStringList{"first", "second", "third", "fourth"}));
}

// Two devices of one author, each with a session of its own: known by identity (an in-process
// caller), or by access tokens identified in the calls' own transactions, as over HTTP.
enum class CallerKnown { ByIdentity, ByToken };

class OneAuthorsSessions : public CallLanes, public ::testing::WithParamInterface<CallerKnown>
{
protected:
    struct Device
    {
        Identity identity;
        QString authorization;   // "Bearer <account>.<secret>", as Sessions issues them
    };
    Device deviceOf(const Identity &author)
    {
        Device device{author, {}};
        device.identity.sessionId = protocol::Uuid::random();
        device.authorization = QStringLiteral("Bearer %1.%2").arg(author.accountId.toString(), protocol::Uuid::random().toString());
        m_tokens[device.authorization] = device.identity;
        return device;
    }
    // What a session's own calls are told apart by: its id, or its token until it is identified.
    QString sessionKeyOf(const Device &device) const
    {
        return GetParam() == CallerKnown::ByToken ? device.authorization : device.identity.sessionId.toString();
    }
    std::shared_ptr<protocol::testing::Outcome<CallAnswer>> startOn(const Device &device, const char *text,
                                                                    const QString &method = QStringLiteral("logNote"))
    {
        const Json arguments{{"text", text}};
        if (GetParam() == CallerKnown::ByToken)
            return start(method, arguments, device.authorization);
        return start(method, arguments, std::optional(device.identity));
    }
    void identifyByTokens()
    {
        dispatcher->setIdentifier([this](const QString &authorization, protocol::Timestamp) -> std::optional<Identity> {
            const auto it = m_tokens.find(authorization);
            return it == m_tokens.end() ? std::nullopt : std::optional(it->second);
        });
        dispatcher->setAuthorNamer(&Sessions::accountNamedBy);
    }

private:
    std::map<QString, Identity> m_tokens;   // filled before any call: read on the lanes' threads
};

TEST_P(OneAuthorsSessions, OnPostgreSQLTheirWritesRunInTheOrderTheyCame)
{
    if (!dispatcher->writeLanes())
        GTEST_SKIP() << "SQLite has one writer";
    Hold hold;
    const auto opened = qScopeGuard([&] { hold.open(); });
    addHeldLog(hold);
    const auto [ann, ben] = authorsInTwoLanes();
    // Two sessions whose own keys would take two lanes: only the author keeps them in one.
    const WriteLanes &lanes = *dispatcher->writeLanes();
    const Device laptop = deviceOf(ann);
    Device phone = deviceOf(ann);
    while (lanes.laneOf(sessionKeyOf(phone)) == lanes.laneOf(sessionKeyOf(laptop)))
        phone = deviceOf(ann);
    const Device bens = deviceOf(ben);
    identifyByTokens();

    const auto first = startOn(laptop, "first");
    ASSERT_TRUE(spinUntil([&] { return hold.arrived() == 1; }));
    const std::vector<std::shared_ptr<protocol::testing::Outcome<CallAnswer>>> later{
        startOn(phone, "second"), startOn(laptop, "third"), startOn(phone, "fourth")};
    // Another author's write is not held behind them.
    const auto other = startOn(bens, "other");
    ASSERT_TRUE(spinUntil([&] { return other->done; }));
    EXPECT_EQ(other->get().status, 200);
    for (const auto &outcome : later)
        EXPECT_FALSE(outcome->done);
    hold.open();
    ASSERT_TRUE(spinUntil([&] {
        return first->done && std::all_of(later.begin(), later.end(), [](const auto &outcome) { return outcome->done; });
    }));
    EXPECT_EQ(first->get().status, 200);
    for (const auto &outcome : later)
        EXPECT_EQ(outcome->get().status, 200);
    EXPECT_EQ(loggedBy(ann), (QStringList{"first", "second", "third", "fourth"}));
    EXPECT_EQ(loggedBy(ben), QStringList{"other"});
}

// A write whose text is still made ready keeps its place in its author's line of writes: a later
// write from the author's other device waits for it, another author does not (on PostgreSQL one
// of the same lane), and a preparation that fails gives the place up.
TEST_P(OneAuthorsSessions, AWriteMadeReadyFirstIsNotOvertakenByTheirOtherDevice)
{
    Hold never;   // "logNote" holds only the text "first", which no case here logs with it
    addHeldLog(never);
    Gate gate;
    addPreparedLog(*dispatcher, *database, gate);
    const Identity ann = author();
    Identity ben = author();
    if (const WriteLanes *lanes = dispatcher->writeLanes())
        while (lanes->laneOf(ben.accountId.toString()) != lanes->laneOf(ann.accountId.toString()))
            ben = author();
    const Device laptop = deviceOf(ann);
    const Device phone = deviceOf(ann);
    const Device bens = deviceOf(ben);
    identifyByTokens();

    struct Case
    {
        const char *prepared;
        const char *later;
        int preparedStatus;
        QStringList loggedSoFar;
    };
    const Case cases[] = {{"refused", "after refused", 400, {"after refused"}},
                          {"saved", "after saved", 200, {"after refused", "saved", "after saved"}}};
    for (const Case &each : cases) {
        SCOPED_TRACE(each.prepared);
        const auto saved = startOn(laptop, each.prepared, QStringLiteral("prepareNote"));
        ASSERT_TRUE(spinUntil([&] { return bool(gate.waiter); }));
        const auto later = startOn(phone, each.later);
        const auto other = startOn(bens, "other");
        ASSERT_TRUE(spinUntil([&] { return other->done; }));
        EXPECT_EQ(other->get().status, 200);
        EXPECT_FALSE(later->done);
        gate.open();
        ASSERT_TRUE(spinUntil([&] { return saved->done && later->done; }));
        EXPECT_EQ(saved->get().status, each.preparedStatus);
        EXPECT_EQ(later->get().status, 200);
        EXPECT_EQ(loggedBy(ann), each.loggedSoFar);
    }
}

INSTANTIATE_TEST_SUITE_P(Callers, OneAuthorsSessions, ::testing::Values(CallerKnown::ByIdentity, CallerKnown::ByToken),
                         [](const auto &info) { return info.param == CallerKnown::ByToken ? "ByToken" : "ByIdentity"; });

// The event loop's batch (sign-ins, calls of steps) meets a lane's write as lanes meet each
// other: refused at its write, it keeps nothing and runs again on what the lane committed.
TEST_F(CallLanes, OnPostgreSQLTheEventLoopsBatchRefusedForALanesWriteRunsAgainAndIsAnsweredOnce)
{
    if (!dispatcher->writeLanes())
        GTEST_SKIP() << "SQLite has one writer";
    database->run(QStringLiteral("CREATE TABLE lane_counter (id INTEGER PRIMARY KEY, n INTEGER NOT NULL)"));
    database->run(QStringLiteral("INSERT INTO lane_counter (id, n) VALUES (1, 0)"));
    Hold read;        // the event loop's call has read the count: its snapshot is older than the lane's write
    Hold committed;   // the lane's write is committed
    const auto opened = qScopeGuard([&] {
        read.open();
        committed.open();
    });
    const auto count = [&] {
        Database::Rows rows = database->run(QStringLiteral("SELECT n FROM lane_counter WHERE id = ?"), {1});
        const int n = rows.next() ? rows.value(0).toInt() : -1;
        rows.finish();
        return n;
    };
    std::atomic<int> laneRuns{0};
    std::atomic<int> loopRuns{0};
    dispatcher->add(QStringLiteral("notes"), QStringLiteral("countUpInLane"), Access::Session, [&](CallContext &, const Json &) {
        ++laneRuns;
        read.wait();
        const int n = count();
        database->run(QStringLiteral("UPDATE lane_counter SET n = ? WHERE id = ?"), {n + 1, 1});
        database->afterCommit([&] { committed.open(); });
        return Json(n + 1);
    });
    // A call without a session: it runs in the event loop's batch.
    dispatcher->add(QStringLiteral("notes"), QStringLiteral("countUpOnTheLoop"), Access::Public, [&](CallContext &, const Json &) {
        ++loopRuns;
        const int n = count();
        read.open();
        committed.wait();
        database->run(QStringLiteral("UPDATE lane_counter SET n = ? WHERE id = ?"), {n + 1, 1});
        return Json(n + 1);
    });
    const auto inLane = start(QStringLiteral("countUpInLane"), Json::object(), author());
    const auto onLoop = start(QStringLiteral("countUpOnTheLoop"), Json::object(), std::optional<Identity>());
    ASSERT_TRUE(spinUntil([&] { return inLane->done && onLoop->done; }));
    ASSERT_EQ(inLane->get().status, 200);
    ASSERT_EQ(onLoop->get().status, 200);
    EXPECT_EQ(inLane->get().body, QByteArray("1"));
    EXPECT_EQ(onLoop->get().body, QByteArray("2"));   // the run that committed, on the lane's count
    EXPECT_EQ(laneRuns.load(), 1);
    EXPECT_EQ(loopRuns.load(), 2);
    EXPECT_EQ(count(), 2);
}

TEST_F(CallLanes, OnPostgreSQLAWriteRefusedForAnotherLanesIsRunAgainAndAnsweredOnce)
{
    if (!dispatcher->writeLanes())
        GTEST_SKIP() << "SQLite has one writer";
    database->run(QStringLiteral("CREATE TABLE lane_counter (id INTEGER PRIMARY KEY, n INTEGER NOT NULL)"));
    database->run(QStringLiteral("INSERT INTO lane_counter (id, n) VALUES (1, 0)"));
    Hold meeting;
    std::atomic<int> runs{0};
    // Reads the count, meets the other call there (both read 0), then writes what it read plus one.
    dispatcher->add(QStringLiteral("notes"), QStringLiteral("countUp"), Access::Session, [&](CallContext &, const Json &) {
        ++runs;
        Database::Rows read = database->run(QStringLiteral("SELECT n FROM lane_counter WHERE id = ?"), {1});
        const int n = read.next() ? read.value(0).toInt() : -1;
        read.finish();
        meeting.meet(2);
        database->run(QStringLiteral("UPDATE lane_counter SET n = ? WHERE id = ?"), {n + 1, 1});
        return Json(n + 1);
    });
    // Qt says so when it cannot free a prepared statement: it is then left on the server.
    static std::atomic<int> unfreed;
    unfreed = 0;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        if (text.contains(QLatin1String("Unable to free statement")))
            ++unfreed;
    });
    const auto [ann, ben] = authorsInTwoLanes();
    const auto anns = start(QStringLiteral("countUp"), Json::object(), ann);
    const auto bens = start(QStringLiteral("countUp"), Json::object(), ben);
    const bool ended = spinUntil([&] { return anns->done && bens->done; });
    qInstallMessageHandler(previous);
    ASSERT_TRUE(ended);
    // The refused write's statement is kept for its next run, not freed inside the aborted transaction.
    EXPECT_EQ(unfreed.load(), 0);
    ASSERT_EQ(anns->get().status, 200);
    ASSERT_EQ(bens->get().status, 200);
    // One of them was refused at its write and ran again on the other's count: no update lost,
    // and each answered with what its committed run wrote.
    EXPECT_EQ(runs.load(), 3);
    EXPECT_EQ(column(QStringLiteral("SELECT n FROM lane_counter WHERE id = ?"), {1}), QStringList{"2"});
    EXPECT_EQ((std::set<QByteArray>{anns->get().body, bens->get().body}), (std::set<QByteArray>{"1", "2"}));
}

TEST_F(CallLanes, OnPostgreSQLTwoChecksOfOneClaimedNameNeverCommitSideBySide)
{
    if (!dispatcher->writeLanes())
        GTEST_SKIP() << "SQLite has one writer";
    database->run(QStringLiteral("CREATE TABLE lane_names (name VARCHAR(64))"));
    Hold meeting;
    // Takes the name when no row holds it. Both calls check before either writes; the claim
    // makes the later one run again, and then it finds the name taken.
    dispatcher->add(QStringLiteral("notes"), QStringLiteral("takeName"), Access::Session, [&](CallContext &, const Json &) {
        Database::Rows held = database->run(QStringLiteral("SELECT name FROM lane_names WHERE name = ?"), {QStringLiteral("ann")});
        const bool taken = held.next();
        held.finish();
        meeting.meet(2);
        database->claim(QStringLiteral("names"));
        if (!taken)
            database->run(QStringLiteral("INSERT INTO lane_names (name) VALUES (?)"), {QStringLiteral("ann")});
        return Json(taken ? "taken" : "took");
    });
    const auto [ann, ben] = authorsInTwoLanes();
    const auto anns = start(QStringLiteral("takeName"), Json::object(), ann);
    const auto bens = start(QStringLiteral("takeName"), Json::object(), ben);
    ASSERT_TRUE(spinUntil([&] { return anns->done && bens->done; }));
    EXPECT_EQ((std::set<QByteArray>{anns->get().body, bens->get().body}), (std::set<QByteArray>{R"("took")", R"("taken")"}));
    EXPECT_EQ(column(QStringLiteral("SELECT name FROM lane_names"), {}), QStringList{"ann"});
}

} // namespace
} // namespace brevadine::server
