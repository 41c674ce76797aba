// server/dispatch/dispatcher.h: the table from endpoint and method name to the handler of a
// call, filled from the generated method descriptors, and the one place where a call runs:
// in one transaction, with every failure turned into its status and body. Calls that only read
// run on the reader threads, each on a connection of its own; the writes run on the event loop
// in arrival order (an author's in the order their places were taken: call_batch.h), those of
// one turn in one commit.
#pragma once

#include "server/dispatch/call_batch.h"
#include "server/dispatch/call_context.h"
#include "server/dispatch/call_failure.h"
#include "server/dispatch/call_steps.h"
#include "server/dispatch/on_worker.h"
#include "server/dispatch/reader_pool.h"
#include "server/dispatch/write_lanes.h"
#include "server/server_options.h"

#include "common/lifetime_guard.h"
#include "protocol/codec.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <any>
#include <chrono>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <map>
#include <set>
#include <type_traits>
#include <utility>

namespace brevadine::server {

class Database;
class ServerLog;

using protocol::Json;

enum class Access {
    Session,   // needs a valid access token
    Public,    // sign-in, registration, token renewal: any token is ignored
};

struct CallAnswer
{
    int status = 200;
    QByteArray body;
    QByteArray contentType;   // empty: JSON for 200, else a reason text or an envelope
    std::chrono::milliseconds delay{0};   // how long the answer waits before it is sent
};

class Dispatcher
{
public:
    using Handler = std::function<Json(CallContext &context, const Json &arguments)>;
    // Work a call does before its transaction, where it may wait without holding the event loop
    // or the database: a sign-in's key derivation on a worker. It may refuse the call by
    // throwing CallFailure; what it returns reaches the handler as CallContext::prepared().
    using Preparer = std::function<QCoro::Task<std::any>(const Json &arguments, const QHostAddress &peer)>;
    // A call of steps (call_steps.h): a coroutine on the event loop whose reads and writes are
    // steps of their own; the JSON of its result.
    using StepsHandler = std::function<QCoro::Task<Json>(CallSteps &steps, const Json &arguments)>;
    // A handler that gives its answer as JSON text: one kept encoded between calls.
    using EncodedHandler = std::function<QByteArray(CallContext &context, const Json &arguments)>;
    struct Entry
    {
        Access access;
        Handler handler;
        Preparer prepare;     // may be empty
        StepsHandler steps;   // set instead of handler for a call of steps
        EncodedHandler encoded;   // set instead of handler for an answer encoded by the handler
        bool reads = false;   // named as a read (get..., list..., search...): tried on a reader first
    };

    // readerThreads 0: as many as ReaderPool chooses. On PostgreSQL an author's writes run in
    // one of writeLanes lanes (write_lanes.h), different authors' at once; on SQLite every write
    // runs on the event loop.
    Dispatcher(Database &database, ServerLog &log, int readerThreads = 0,
               int writeLanes = ServerOptions::kDefaultWriteLanes);
    ~Dispatcher();
    Dispatcher(const Dispatcher &) = delete;
    Dispatcher &operator=(const Dispatcher &) = delete;

    void add(const QString &endpoint, const QString &method, Access access, Handler handler, Preparer prepare = {});

    // A handler for the method M of the generated descriptors: it gets M's decoded arguments
    // and returns M's result (nothing for a method without one).
    template<typename M, typename F>
    void on(F handler, Access access = Access::Session);
    // The same with a preparation P: (const M::Args &, const QHostAddress &peer) -> QCoro::Task<T>,
    // whose T the handler reads with call.prepared<T>().
    template<typename M, typename P, typename F>
    void onPrepared(P prepare, F handler, Access access = Access::Session);
    // A call of steps: F is (CallSteps &, M::Args) -> QCoro::Task<M::Result> (QCoro::Task<> for a
    // method without a result). Between its steps it may await anything on the event loop.
    template<typename M, typename F>
    void onSteps(F handler, Access access = Access::Session);
    // A handler for M that returns the JSON text of M's result itself (a QByteArray), so that an
    // answer kept encoded is not decoded and encoded again per call.
    template<typename M, typename F>
    void onEncoded(F handler, Access access = Access::Session);

    [[nodiscard]] const Entry *find(const QString &endpoint, const QString &method) const;
    [[nodiscard]] bool implements(std::string_view endpoint, std::string_view method) const;
    // Whether any method of the endpoint is served, and whether any of those needs no session:
    // what the front may tell from a call's path alone, before its body is read.
    struct EndpointMethods
    {
        bool served = false;
        bool somePublic = false;
    };
    [[nodiscard]] EndpointMethods methodsOf(const QString &endpoint) const;

    // The identity a call's authorisation header names; none for a forged, expired or blocked
    // token. Asked inside the call's own transaction (on a reader thread for a read), so that a
    // read costs the event loop no round trip of its own.
    using Identifier = std::function<std::optional<Identity>(const QString &authorization, Timestamp now)>;
    void setIdentifier(Identifier identify) { m_identify = std::move(identify); }
    // The account a call's authorisation header names before it is identified, unchecked: the
    // writes of one author from all their sessions take one lane, in the order they came. None
    // for a header that names none (its session's calls then keep their own order only).
    using AuthorNamer = std::function<std::optional<QString>(const QString &authorization)>;
    void setAuthorNamer(AuthorNamer authorOf) { m_authorOf = std::move(authorOf); }
    // Asked before every call that needs a session: an answer refuses the call with it. Runs
    // where the identifier does.
    using SessionGate = std::function<std::optional<CallAnswer>(const Identity &who, const QString &endpoint, const QString &method)>;
    void setSessionGate(SessionGate gate) { m_gate = std::move(gate); }

    // Tests make the next call of one method fail as a server fault would, before it runs.
    void failNextCall(const QString &endpoint, const QString &method) { m_failNext.insert({endpoint, method}); }
    // Tests make every call of one method fail so until they lift it.
    void setFailing(const QString &endpoint, const QString &method, bool failing)
    {
        failing ? void(m_failing.insert({endpoint, method})) : void(m_failing.erase({endpoint, method}));
    }

    // After a call's transaction is on disk: its project changes go to the streams.
    void setCommittedListener(std::function<void(const CallContext &)> listener) { m_committed = std::move(listener); }

    // Runs one call: 404 for an unknown method, 401 without the session it needs, 400 for
    // arguments of the wrong shape, the handler's own failure, 500 for anything unforeseen.
    // A call completes once the batch of calls it ran in is on disk (after its preparation, if any).
    QCoro::Task<CallAnswer> run(QString endpoint, QString method, Json arguments, std::optional<Identity> identity,
                                Timestamp now, QHostAddress peer = {});
    // The same for a caller known by its authorisation header, identified by the identifier.
    QCoro::Task<CallAnswer> run(QString endpoint, QString method, Json arguments, QString authorization, Timestamp now,
                                QHostAddress peer = {});

    // The answer to a failure that happened before the call reached the dispatcher (reading the
    // session of its token): 503 while the database cannot be reached, 500 otherwise.
    [[nodiscard]] CallAnswer answerTo(const std::exception_ptr &error, const QString &endpoint, const QString &method) const;

    // From a call's preparation: `write` in a transaction of its own, one per turn of the event
    // loop after the calls that came meanwhile, resumed once it is on disk (a long text's chunks
    // before the call's own write names them). Throws what `write` threw; then nothing of it stays.
    QCoro::Task<> writeWhilePreparing(std::function<void()> write);

    // The lanes the writes of authors run in; none on SQLite.
    [[nodiscard]] const WriteLanes *writeLanes() const { return m_lanes.get(); }

private:
    // Who makes a call: known already (a call with a preparation or of steps, identified before
    // it waits for anything), or the token to identify inside the call's transaction.
    struct Caller
    {
        std::optional<Identity> identity;
        QString authorization;   // set while the identity is still to be found
    };
    // Identifies the caller now, on the event loop: none when the call is answered with `refused`.
    [[nodiscard]] std::optional<Identity> identifyNow(const QString &authorization, Timestamp now, const QString &endpoint,
                                                      const QString &method, std::optional<CallAnswer> &refused) const;
    QCoro::Task<CallAnswer> runCall(QString endpoint, QString method, Json arguments, Caller caller, Timestamp now,
                                    QHostAddress peer);
    // What a session's calls are kept in order by; none for a call outside that order.
    [[nodiscard]] static std::optional<QString> sessionKey(const Entry *entry, const Caller &caller);
    // What the session's author's writes are kept in order by, across their sessions: the
    // account, else the session's own key.
    [[nodiscard]] std::optional<QString> authorKey(const Caller &caller, const std::optional<QString> &session) const;
    // Where a session's call is kept in order: session, the key of its session's calls
    // (sessionKey); author, that of its author's writes (authorKey).
    struct CallOrder
    {
        std::optional<QString> session;
        std::optional<QString> author;
    };
    // mayRead: nothing else of the call's session is under way, so a read may run on a reader.
    QCoro::Task<CallAnswer> runLogged(QString endpoint, QString method, const Json &arguments, Caller caller, Timestamp now,
                                      QHostAddress peer, CallOrder order, bool mayRead);
    CallAnswer runPrepared(const Entry &entry, const QString &endpoint, const QString &method, const Json &arguments,
                           const Caller &caller, Timestamp now, const QHostAddress &peer, std::any prepared);
    // A read on a reader thread; none when it turned out to write, and must go to the write lane.
    QCoro::Task<std::optional<CallAnswer>> runOnReader(const Entry &entry, const QString &endpoint, const QString &method,
                                                       const Json &arguments, const Caller &caller, Timestamp now,
                                                       const QHostAddress &peer);
    QCoro::Task<CallAnswer> runSteps(StepsHandler handler, const QString &endpoint, const QString &method,
                                     const Json &arguments, std::optional<Identity> identity, Timestamp now,
                                     QHostAddress peer);
    QCoro::Task<> runStep(CallSteps::Kind kind, std::function<void(CallContext &)> step, std::optional<Identity> identity,
                          Timestamp now, QHostAddress peer);
    void publish(const CallContext &context);   // within a batch, once it is on disk

    // A session's read on a reader thread, and the calls of the session that wait for its answer.
    struct SessionRead
    {
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct SessionCalls
    {
        int calls = 0;   // under way
        std::shared_ptr<SessionRead> reading;
    };
    static void resumeLater(std::vector<std::coroutine_handle<>> waiters);
    // Awaitable: resumes once the session's read on a reader thread, if any, is answered.
    [[nodiscard]] auto readOf(const QString &session)
    {
        struct Awaiter
        {
            std::shared_ptr<SessionRead> reading;
            bool await_ready() const noexcept { return !reading; }
            void await_suspend(std::coroutine_handle<> waiter) { reading->waiters.push_back(waiter); }
            void await_resume() const noexcept {}
        };
        const auto it = m_sessions.find(session);
        return Awaiter{it != m_sessions.end() ? it->second.reading : nullptr};
    }

    static std::optional<CallAnswer> failureAnswer(const std::exception_ptr &error, const QString &endpoint,
                                                   const QString &method, ServerLog &log);

    Database &m_database;
    ServerLog &m_log;
    std::map<std::pair<QString, QString>, Entry> m_entries;
    std::function<void(const CallContext &)> m_committed;
    Identifier m_identify;
    AuthorNamer m_authorOf;
    SessionGate m_gate;
    std::set<std::pair<QString, QString>> m_failNext;
    std::set<std::pair<QString, QString>> m_failing;
    CallBatch m_batch;
    ReaderPool m_readers;
    QObject m_publishing;   // on the event loop: what a lane's commit publishes goes there
    std::unique_ptr<WriteLanes> m_lanes;   // before m_publishing goes: a running batch publishes to it
    // By the session's id, or its token (a session has one at a time) while it is still to be
    // identified, while calls of it are under way.
    std::map<QString, SessionCalls> m_sessions;
    int m_preparing = 0;   // preparations under way
    common::LifetimeGuard m_alive;   // a preparation or a batch may outlive the dispatcher
};

template<typename M, typename F>
void Dispatcher::on(F handler, Access access)
{
    auto name = [](std::string_view view) { return QString::fromUtf8(view.data(), qsizetype(view.size())); };
    add(name(M::kEndpoint), name(M::kMethod), access,
        [handler = std::move(handler)](CallContext &context, const Json &arguments) -> Json {
            // Decoded once, by the preparation, where there is one: an import's megabytes of text
            // took the event loop twice as long decoded here again.
            std::optional<typename M::Args> decoded;
            const typename M::Args *args = context.preparedArguments<typename M::Args>();
            if (!args)
                args = &decoded.emplace(M::decode(arguments));
            if constexpr (std::is_void_v<typename M::Result>) {
                handler(context, *args);
                return Json();
            } else {
                return M::encodeResult(handler(context, *args));
            }
        });
}

namespace detail {
// A free coroutine with its own copies: the dispatcher's table may go while it waits. The
// arguments are decoded on a worker and kept for the handler.
template<typename M, typename P>
QCoro::Task<std::any> prepareCall(P prepare, Json arguments, QHostAddress peer)
{
    using Args = typename M::Args;
    std::function<std::shared_ptr<const Args>()> decode = [arguments = std::move(arguments)]() mutable {
        auto args = std::make_shared<const Args>(M::decode(arguments));
        arguments = Json();   // let go on the worker too
        return args;
    };
    std::shared_ptr<const Args> args = co_await onWorker(std::move(decode));
    auto prepared = co_await prepare(*args, peer);
    PreparedCall call;
    call.value = std::any(std::move(prepared));
    call.arguments = std::move(args);
    std::any result(std::move(call));
    co_return result;
}
} // namespace detail

template<typename M, typename P, typename F>
void Dispatcher::onPrepared(P prepare, F handler, Access access)
{
    auto name = [](std::string_view view) { return QString::fromUtf8(view.data(), qsizetype(view.size())); };
    on<M>(std::move(handler), access);
    m_entries.at({name(M::kEndpoint), name(M::kMethod)}).prepare =
        [prepare = std::move(prepare)](const Json &arguments, const QHostAddress &peer) {
            return detail::prepareCall<M>(prepare, arguments, peer);
        };
}

namespace detail {
template<typename M, typename F>
QCoro::Task<Json> runSteps(F handler, CallSteps &steps, Json arguments)
{
    const typename M::Args args = M::decode(arguments);
    if constexpr (std::is_void_v<typename M::Result>) {
        co_await handler(steps, args);
        co_return Json();
    } else {
        // Made JSON on a worker, and let go there: an imported script's thousands of blocks took
        // tens of milliseconds of the event loop.
        auto result = co_await handler(steps, args);
        std::function<Json()> encode = [result = std::move(result)] { return M::encodeResult(result); };
        Json encoded = co_await onWorker(std::move(encode));
        co_return encoded;
    }
}
} // namespace detail

template<typename M, typename F>
void Dispatcher::onSteps(F handler, Access access)
{
    auto name = [](std::string_view view) { return QString::fromUtf8(view.data(), qsizetype(view.size())); };
    add(name(M::kEndpoint), name(M::kMethod), access, {});
    m_entries.at({name(M::kEndpoint), name(M::kMethod)}).steps =
        [handler = std::move(handler)](CallSteps &steps, const Json &arguments) {
            return detail::runSteps<M>(handler, steps, arguments);
        };
}

template<typename M, typename F>
void Dispatcher::onEncoded(F handler, Access access)
{
    auto name = [](std::string_view view) { return QString::fromUtf8(view.data(), qsizetype(view.size())); };
    add(name(M::kEndpoint), name(M::kMethod), access, {});
    m_entries.at({name(M::kEndpoint), name(M::kMethod)}).encoded =
        [handler = std::move(handler)](CallContext &context, const Json &arguments) -> QByteArray {
            return handler(context, M::decode(arguments));
        };
}

} // namespace brevadine::server
