// server/dispatch/dispatcher.cpp
#include "server/dispatch/dispatcher.h"

#include "common/json_text.h"
#include "protocol/errors.h"
#include "server/server_log.h"
#include "server/dispatch/on_worker.h"
#include "server/storage/database.h"
#include "server/storage/stored_file.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QScopeGuard>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace brevadine::server {

namespace {

// The methods that only read, by the protocol's naming; one that writes all the same is run
// again in the write lane when its first write is refused on the reader's connection.
bool namedAsRead(const QString &method)
{
    for (const QLatin1String prefix : {QLatin1String("get"), QLatin1String("list"), QLatin1String("search")})
        if (method.startsWith(prefix) && method.size() > prefix.size() && method[prefix.size()].isUpper())
            return true;
    return false;
}

// Whether the value holds more than `budget` values, counted until it is known.
bool holdsMoreThan(const Json &value, std::size_t &budget)
{
    if (budget == 0)
        return true;
    --budget;
    if (value.is_array() || value.is_object())
        for (const Json &each : value)
            if (holdsMoreThan(each, budget))
                return true;
    return false;
}

// An upload's bytes arrive as a JSON array of numbers, millions of values: freeing them takes a
// tenth of a second, which the event loop must not spend. Freed on a worker instead.
void releaseOffTheLoop(Json arguments)
{
    constexpr std::size_t kValuesFreedHere = 4096;
    std::size_t budget = kValuesFreedHere;
    if (holdsMoreThan(arguments, budget))
        (void)QtConcurrent::run([released = std::move(arguments)] {});
}

} // namespace

void Dispatcher::add(const QString &endpoint, const QString &method, Access access, Handler handler, Preparer prepare)
{
    m_entries[{endpoint, method}] = Entry{access, std::move(handler), std::move(prepare), {}, {}, namedAsRead(method)};
}

const Dispatcher::Entry *Dispatcher::find(const QString &endpoint, const QString &method) const
{
    const auto it = m_entries.find({endpoint, method});
    return it == m_entries.end() ? nullptr : &it->second;
}

bool Dispatcher::implements(std::string_view endpoint, std::string_view method) const
{
    return find(QString::fromUtf8(endpoint.data(), qsizetype(endpoint.size())),
                QString::fromUtf8(method.data(), qsizetype(method.size())))
        != nullptr;
}

Dispatcher::EndpointMethods Dispatcher::methodsOf(const QString &endpoint) const
{
    EndpointMethods methods;
    for (auto it = m_entries.lower_bound({endpoint, QString()}); it != m_entries.end() && it->first.first == endpoint; ++it) {
        methods.served = true;
        methods.somePublic = methods.somePublic || it->second.access == Access::Public;
    }
    return methods;
}

QCoro::Task<CallAnswer> Dispatcher::run(QString endpoint, QString method, Json arguments,
                                        std::optional<Identity> identity, Timestamp now, QHostAddress peer)
{
    return runCall(std::move(endpoint), std::move(method), std::move(arguments), Caller{std::move(identity), {}}, now,
                   std::move(peer));
}

QCoro::Task<CallAnswer> Dispatcher::run(QString endpoint, QString method, Json arguments, QString authorization,
                                        Timestamp now, QHostAddress peer)
{
    return runCall(std::move(endpoint), std::move(method), std::move(arguments), Caller{{}, std::move(authorization)},
                   now, std::move(peer));
}

std::optional<QString> Dispatcher::sessionKey(const Entry *entry, const Caller &caller)
{
    if (!entry || entry->access != Access::Session || entry->steps)
        return std::nullopt;
    if (caller.identity)
        return caller.identity->sessionId.toString();
    if (!caller.authorization.isEmpty())
        return caller.authorization;
    return std::nullopt;
}

std::optional<QString> Dispatcher::authorKey(const Caller &caller, const std::optional<QString> &session) const
{
    if (!session)
        return std::nullopt;
    if (caller.identity)
        return caller.identity->accountId.toString();
    if (m_authorOf)
        if (std::optional<QString> account = m_authorOf(caller.authorization))
            return account;
    return session;
}

QCoro::Task<CallAnswer> Dispatcher::runCall(QString endpoint, QString method, Json arguments, Caller caller,
                                            Timestamp now, QHostAddress peer)
{
    // One debug line per call: the order in which a client's writes arrived, and how each ended.
    const common::LifetimeToken alive = m_alive.token();
    const Entry *entry = find(endpoint, method);
    if (!entry || entry->access == Access::Public)
        caller = {};
    // A session's calls run in the order they arrived: a read goes to a reader thread only when
    // nothing else of its session is under way, and what comes after it waits for its answer.
    // Keyed before the caller is identified below, as the calls identified later are.
    const std::optional<QString> session = sessionKey(entry, caller);
    // So is the author's line of writes, which every session of the author shares.
    const std::optional<QString> author = authorKey(caller, session);
    // A call with a preparation or of steps knows its caller before it waits for anything (no
    // key is derived for a forged token); any other finds it in its own transaction.
    if (!caller.authorization.isEmpty() && (entry->prepare || entry->steps || !m_identify)) {
        std::optional<CallAnswer> refused;
        caller.identity = identifyNow(std::exchange(caller.authorization, {}), now, endpoint, method, refused);
        if (refused)
            co_return *refused;
    }
    const bool alone = !session || !m_sessions.contains(*session);
    if (session)
        ++m_sessions[*session].calls;
    const auto ended = qScopeGuard([this, alive, session] {
        if (!session || alive.expired())
            return;
        const auto it = m_sessions.find(*session);
        if (it != m_sessions.end() && --it->second.calls <= 0 && !it->second.reading)
            m_sessions.erase(it);
    });
    CallOrder order;   // named: g++ 12 frees a braced temporary that lives across a co_await too early
    order.session = session;
    order.author = author;
    CallAnswer answer = co_await runLogged(endpoint, method, arguments, std::move(caller), now, std::move(peer),
                                           std::move(order), alone);
    releaseOffTheLoop(std::move(arguments));
    if (alive.expired())
        co_return answer;
    if (m_log.writes(LogLevel::Debug))
        m_log.debug(QStringLiteral("call %1.%2: %3").arg(endpoint, method).arg(answer.status));
    co_return answer;
}

std::optional<Identity> Dispatcher::identifyNow(const QString &authorization, Timestamp now, const QString &endpoint,
                                                const QString &method, std::optional<CallAnswer> &refused) const
{
    if (!m_identify)
        return std::nullopt;
    try {
        return m_identify(authorization, now);
    } catch (...) {
        refused = answerTo(std::current_exception(), endpoint, method);
        return std::nullopt;
    }
}

Dispatcher::Dispatcher(Database &database, ServerLog &log, int readerThreads, int writeLanes)
    : m_database(database), m_log(log), m_batch(database), m_readers(database, readerThreads)
{
    if (database.writesInParallel() && writeLanes > 0)
        m_lanes = std::make_unique<WriteLanes>(database, writeLanes);
    // A read, a preparation or a lane's write that came while a step ran goes on before the next step.
    m_batch.holdStepsWhile(
        [this] { return m_preparing > 0 || m_readers.answering() || (m_lanes && m_lanes->answering()); });
}

Dispatcher::~Dispatcher()
{
    // Calls waiting for a read of their session resume later and see that the dispatcher is gone.
    for (const auto &[session, calls] : m_sessions)
        if (calls.reading)
            resumeLater(std::exchange(calls.reading->waiters, {}));
}

void Dispatcher::resumeLater(std::vector<std::coroutine_handle<>> waiters)
{
    // From the event loop: the read's own answer leaves first.
    if (QCoreApplication *application = QCoreApplication::instance(); application && !waiters.empty())
        QMetaObject::invokeMethod(
            application,
            [waiters = std::move(waiters)] {
                for (const std::coroutine_handle<> waiter : waiters)
                    waiter.resume();
            },
            Qt::QueuedConnection);
}

QCoro::Task<CallAnswer> Dispatcher::runLogged(QString endpoint, QString method, const Json &arguments, Caller caller,
                                              Timestamp now, QHostAddress peer, CallOrder order, bool mayRead)
{
    const std::optional<QString> &session = order.session;
    const Entry *entry = find(endpoint, method);
    if (!entry)
        co_return CallAnswer{404, {}};
    std::optional<Identity> &identity = caller.identity;
    if (entry->access == Access::Public)
        caller = {};
    else if (!identity && caller.authorization.isEmpty())
        co_return CallAnswer{401, {}};
    else if (m_gate && identity) {
        std::optional<CallAnswer> refused;
        try {
            refused = m_gate(*identity, endpoint, method);
        } catch (...) {   // the gate reads the profile: the database may be away
            refused = failureAnswer(std::current_exception(), endpoint, method, m_log);
        }
        if (refused)
            co_return *refused;
    }
    if (m_failNext.erase({endpoint, method}) > 0 || m_failing.contains({endpoint, method}))
        co_return CallAnswer{500, "Injected failure"};

    if (entry->steps) {
        CallAnswer answer = co_await runSteps(entry->steps, endpoint, method, arguments, std::move(identity), now,
                                              std::move(peer));
        co_return answer;
    }
    if (entry->reads && !entry->prepare && mayRead) {
        const common::LifetimeToken alive = m_alive.token();
        if (session)
            m_sessions[*session].reading = std::make_shared<SessionRead>();
        std::optional<CallAnswer> answer = co_await runOnReader(*entry, endpoint, method, arguments, caller, now, peer);
        if (alive.expired())
            co_return CallAnswer{503, "The server is stopping"};
        if (session) {
            SessionCalls &calls = m_sessions[*session];
            resumeLater(std::exchange(calls.reading->waiters, {}));
            calls.reading.reset();
        }
        if (answer)
            co_return *answer;
        entry = find(endpoint, method);
    } else if (session) {
        // Again after each wait: a call resumed before this one may have begun a preparation.
        const common::LifetimeToken alive = m_alive.token();
        const auto reading = [this, &session] {
            const auto it = m_sessions.find(*session);
            return it != m_sessions.end() && it->second.reading;
        };
        while (reading()) {
            co_await readOf(*session);
            if (alive.expired())
                co_return CallAnswer{503, "The server is stopping"};
        }
    }

    std::any prepared;
    // Kept from now in the author's line of writes (their lane, or SQLite's one batch): a later
    // write from the author's other device, which no session order holds, would otherwise run
    // before this one while it is made ready.
    std::optional<WriteLanes::Place> lanePlace;
    std::optional<CallBatch::Place> batchPlace;
    if (order.author && m_lanes)
        lanePlace.emplace(m_lanes->reserve(*order.author));
    else if (order.author)
        batchPlace.emplace(m_batch.reserve(*order.author));
    if (entry->prepare) {
        const common::LifetimeToken alive = m_alive.token();
        // A preparation holds its session's later calls as a read does: a long scene's save made
        // ready on a worker is still written before the save that came after it.
        if (session)
            m_sessions[*session].reading = std::make_shared<SessionRead>();
        std::exception_ptr failed;
        ++m_preparing;
        try {
            prepared = co_await entry->prepare(arguments, peer);
        } catch (...) {
            failed = std::current_exception();
        }
        if (alive.expired())
            co_return CallAnswer{503, "The server is stopping"};
        --m_preparing;
        if (session) {
            // They resume from the event loop, after this call has joined its batch below.
            SessionCalls &calls = m_sessions[*session];
            resumeLater(std::exchange(calls.reading->waiters, {}));
            calls.reading.reset();
        }
        if (failed) {
            std::optional<CallAnswer> answer = failureAnswer(failed, endpoint, method, m_log);
            co_return *answer;
        }
        entry = find(endpoint, method);
    }
    // With the other calls of this turn in one commit; the answer stands once that is on disk.
    const common::LifetimeToken alive = m_alive.token();
    CallAnswer answer;
    std::exception_ptr failed;
    try {
        // Copies, not moves: a batch that lost its database connection, or met a conflict, runs
        // its calls once more.
        std::function<void()> call = [&] { answer = runPrepared(*entry, endpoint, method, arguments, caller, now, peer, prepared); };
        if (lanePlace)
            co_await m_lanes->join(std::move(*lanePlace), std::move(call));
        else if (batchPlace)
            co_await m_batch.join(std::move(*batchPlace), std::move(call));
        else
            co_await m_batch.join(std::move(call));
    } catch (...) {
        failed = std::current_exception();
    }
    if (alive.expired())
        co_return CallAnswer{503, "The server is stopping"};
    if (failed) {
        std::optional<CallAnswer> refused = failureAnswer(failed, endpoint, method, m_log);
        co_return *refused;
    }
    co_return answer;
}

std::optional<CallAnswer> Dispatcher::failureAnswer(const std::exception_ptr &error, const QString &endpoint,
                                                    const QString &method, ServerLog &log)
{
    try {
        std::rethrow_exception(error);
    } catch (const CallFailure &failure) {
        return CallAnswer{failure.status(), failure.body(), {}, failure.delay()};
    } catch (const protocol::DecodeError &error) {
        return CallAnswer{400, error.message().toUtf8()};
    } catch (const DatabaseUnavailable &error) {
        log.warning(QStringLiteral("%1.%2 answered 503: %3").arg(endpoint, method, QString::fromUtf8(error.what())));
        return CallAnswer{503, "The database is unavailable: nothing was stored; try again in a moment"};
    } catch (const DatabaseBusy &error) {
        log.warning(QStringLiteral("%1.%2 answered 503: %3").arg(endpoint, method, QString::fromUtf8(error.what())));
        return CallAnswer{503, "The server is busy: nothing was stored; try again in a moment"};
    } catch (const FileStoreFailure &error) {
        log.error(QStringLiteral("%1.%2 could not store its file: %3").arg(endpoint, method, QString::fromUtf8(error.what())));
        return error.noRoom() ? CallAnswer{507, "The server's disk is full: the file was not stored"}
                              : CallAnswer{500, "The server could not store the file: nothing was kept"};
    } catch (const StorageError &error) {
        const QString text = QString::fromUtf8(error.what());
        log.error(QStringLiteral("%1.%2 failed: %3").arg(endpoint, method, text));
        // The client shows its own text for any 500; the body says what happened for whoever
        // reads the answer, without the database's details, which stay in the log.
        return CallAnswer{500, text.contains(QLatin1String("disk is full"), Qt::CaseInsensitive)
                                   ? QByteArray("The server's disk is full: the call was not stored")
                                   : QByteArray("The server could not store the call: nothing was written")};
    } catch (const std::exception &error) {
        log.error(QStringLiteral("%1.%2 failed: %3").arg(endpoint, method, QString::fromUtf8(error.what())));
        return CallAnswer{500, "The server failed on this call: nothing was written"};
    }
}

CallAnswer Dispatcher::runPrepared(const Entry &entry, const QString &endpoint, const QString &method,
                                   const Json &arguments, const Caller &caller, Timestamp now, const QHostAddress &peer,
                                   std::any prepared)
{
    // Outside a batch (a read on a reader thread) a call that lost its connection runs once more
    // on a new one; inside, the batch runs again as a whole (call_batch.h).
    for (bool mayRetry = !m_database.busy();; mayRetry = false) {
        std::optional<CallContext> context;
        std::optional<CallAnswer> refused;
        Json result;
        QByteArray encoded;
        std::optional<CallFailure> committedFailure;
        try {
            m_database.transaction([&] {
                std::optional<Identity> identity = caller.identity;
                if (!caller.authorization.isEmpty()) {
                    identity = m_identify(caller.authorization, now);
                    if (!identity) {
                        refused = CallAnswer{401, {}};
                        return;
                    }
                    if (m_gate && (refused = m_gate(*identity, endpoint, method)))
                        return;
                }
                context.emplace(std::move(identity), now, peer, prepared);
                try {
                    if (entry.encoded)
                        encoded = entry.encoded(*context, arguments);
                    else
                        result = entry.handler(*context, arguments);
                } catch (const CallFailure &failure) {
                    if (!failure.keepsWrites())
                        throw;
                    committedFailure = failure;
                }
            });
        } catch (const DatabaseUnavailable &) {
            if (mayRetry && m_database.reconnect())
                continue;
            return *failureAnswer(std::current_exception(), endpoint, method, m_log);
        } catch (...) {
            return *failureAnswer(std::current_exception(), endpoint, method, m_log);
        }
        if (refused)
            return *refused;
        publish(*context);   // a failure that keeps its writes may have ended a session
        if (committedFailure)
            return {committedFailure->status(), committedFailure->body(), {}, committedFailure->delay()};
        if (entry.encoded)
            return {200, std::move(encoded)};
        return {200, QByteArray::fromStdString(common::writeJson(result))};
    }
}

CallAnswer Dispatcher::answerTo(const std::exception_ptr &error, const QString &endpoint, const QString &method) const
{
    return *failureAnswer(error, endpoint, method, m_log);
}

void Dispatcher::publish(const CallContext &context)
{
    // A call that noted nothing publishes nothing: reads on a reader thread never reach here.
    if (!m_committed
        || (context.projectUpdates().empty() && context.createdNotifications().empty() && context.streamsToEnd().empty()))
        return;
    // A lane commits on a thread of its own: the streams are the event loop's.
    m_database.afterCommit([this, context] {
        if (QThread::currentThread() == m_publishing.thread())
            m_committed(context);
        else
            QMetaObject::invokeMethod(&m_publishing, [this, context] { m_committed(context); }, Qt::QueuedConnection);
    });
}

QCoro::Task<std::optional<CallAnswer>> Dispatcher::runOnReader(const Entry &entry, const QString &endpoint,
                                                                const QString &method, const Json &arguments,
                                                                const Caller &caller, Timestamp now,
                                                                const QHostAddress &peer)
{
    const common::LifetimeToken alive = m_alive.token();
    std::optional<CallAnswer> answer;
    std::exception_ptr failed;
    try {
        co_await m_readers.run([&] { answer = runPrepared(entry, endpoint, method, arguments, caller, now, peer, {}); });
    } catch (const WriteOnReader &) {
        // It writes after all, or no reader's connection could be had: nothing was written, and
        // the write lane runs it.
        co_return std::nullopt;
    } catch (...) {
        failed = std::current_exception();
    }
    if (alive.expired())
        co_return CallAnswer{503, "The server is stopping"};
    if (failed)
        answer = failureAnswer(failed, endpoint, method, m_log);
    co_return answer;
}

QCoro::Task<CallAnswer> Dispatcher::runSteps(StepsHandler handler, const QString &endpoint, const QString &method,
                                             const Json &arguments, std::optional<Identity> identity, Timestamp now,
                                             QHostAddress peer)
{
    const common::LifetimeToken alive = m_alive.token();
    // The runner checks the dispatcher's lifetime itself: a step may begin after a long wait.
    CallSteps steps(identity, now, peer, [this, alive, identity, now, peer](CallSteps::Kind kind, std::function<void(CallContext &)> step) {
        if (alive.expired())
            throw CallFailure(503, "The server is stopping");
        return runStep(kind, std::move(step), identity, now, peer);
    });
    Json result;
    std::exception_ptr failed;
    try {
        result = co_await handler(steps, arguments);
    } catch (...) {
        failed = std::current_exception();
    }
    if (alive.expired())
        co_return CallAnswer{503, "The server is stopping"};
    if (failed) {
        std::optional<CallAnswer> refused = failureAnswer(failed, endpoint, method, m_log);
        co_return *refused;
    }
    // A long answer (an imported script's thousands of blocks) is written out on a worker.
    constexpr std::size_t kValuesWrittenHere = 4096;
    std::size_t budget = kValuesWrittenHere;
    if (!holdsMoreThan(result, budget))
        co_return CallAnswer{200, QByteArray::fromStdString(common::writeJson(result))};
    std::function<QByteArray()> write = [result = std::move(result)] { return QByteArray::fromStdString(common::writeJson(result)); };
    QByteArray body = co_await onWorker(std::move(write));
    co_return CallAnswer{200, std::move(body)};
}

QCoro::Task<> Dispatcher::writeWhilePreparing(std::function<void()> write)
{
    const common::LifetimeToken alive = m_alive.token();
    // The steps wait for preparations to end; this one is writing its steps.
    --m_preparing;
    std::exception_ptr failed;
    try {
        std::function<void()> call = [&] {
            try {
                m_database.transaction(write);
            } catch (const WriteConflict &) {
                throw;   // the step runs again
            } catch (...) {
                failed = std::current_exception();
            }
        };
        co_await m_batch.joinAsStepOnDisk(std::move(call));
    } catch (...) {
        failed = std::current_exception();
    }
    if (alive.expired())
        throw CallFailure(503, "The server is stopping");
    ++m_preparing;
    if (failed)
        std::rethrow_exception(failed);
}

QCoro::Task<> Dispatcher::runStep(CallSteps::Kind kind, std::function<void(CallContext &)> step,
                                  std::optional<Identity> identity, Timestamp now, QHostAddress peer)
{
    const common::LifetimeToken alive = m_alive.token();
    std::exception_ptr failed;
    bool toWriter = kind != CallSteps::Kind::Read;
    if (!toWriter) {
        try {
            co_await m_readers.run([&] {
                CallContext context(identity, now, peer);
                m_database.transaction([&] { step(context); });
            });
        } catch (const WriteOnReader &) {
            toWriter = true;
        } catch (...) {
            failed = std::current_exception();
        }
        if (alive.expired())
            throw CallFailure(503, "The server is stopping");
    }
    if (toWriter) {
        try {
            std::function<void()> call = [&] {
                try {
                    CallContext context(identity, now, peer);
                    m_database.transaction([&] { step(context); });
                    publish(context);
                } catch (const WriteConflict &) {
                    throw;   // the batch runs again, this step with it
                } catch (...) {
                    failed = std::current_exception();
                }
            };
            if (kind == CallSteps::Kind::InterimWrite)
                co_await m_batch.joinAsStep(std::move(call));
            else
                co_await m_batch.join(std::move(call));
        } catch (...) {
            failed = std::current_exception();
        }
        if (alive.expired())
            throw CallFailure(503, "The server is stopping");
    }
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace brevadine::server
