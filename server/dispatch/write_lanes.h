// server/dispatch/write_lanes.h: on PostgreSQL, the writes of different authors run at once. A
// lane is a thread with a writing connection of its own; an author's calls, from any of their
// sessions, always take the same lane, so they run in the order they arrived and each sees what
// the one before it wrote. A call whose input is first made ready on a worker (a long scene's text)
// keeps its place from the moment it is prepared for: the author's later writes wait behind it,
// whatever device sent them, while the other authors of its lane go by. The calls that reach a
// lane while it runs a batch make its next batch:
// one transaction, each call in a savepoint of its own, one commit, as CallBatch does on the
// event loop for SQLite. A call resumes on the event loop once its batch is on disk.
//
// Each batch reads one snapshot (repeatable read): one that writes a row another lane changed
// since (a shared draft's counts), takes a key another took meanwhile, or meets a deadlock, is
// refused (WriteConflict), and a check across other authors' rows claims its name
// (Database::claim) so that two such checks conflict the same way. A refused batch kept nothing
// and runs again from its start: each call is run anew and answered once, by the run that
// committed.
#pragma once

#include "server/dispatch/placed_calls.h"
#include "server/dispatch/waiting_call.h"

#include "common/lifetime_guard.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace brevadine::server {

class Database;

class WriteLanes
{
    using Waiting = WaitingCall;

public:
    // The longest pause before a batch that met a conflict runs again (CallBatch::kConflictRuns
    // runs at most).
    static constexpr std::chrono::milliseconds kLongestPause{50};

    // A few writing connections (ServerOptions::writeLanes): PostgreSQL syncs each commit, and
    // these overlap their syncs.
    WriteLanes(Database &database, int lanes);
    // Lets the batches that run end, drops those still queued; every caller still waiting resumes
    // later from the event loop with StorageError, so its owner must check its own lifetime first.
    ~WriteLanes();
    WriteLanes(const WriteLanes &) = delete;
    WriteLanes &operator=(const WriteLanes &) = delete;

    // A call's place in the lane of its key (an author). Event loop only.
    using Place = KeptPlace<WriteLanes>;
    [[nodiscard]] Place reserve(const QString &key);

    // Awaitable: runs `call` at its place, in a batch of its lane, and resumes on the event loop
    // once that batch is on disk. Throws the batch's StorageError when it could not be committed:
    // then nothing of it was written.
    [[nodiscard]] auto join(Place place, std::function<void()> call)
    {
        return awaitCall(std::move(call), [this, place = std::move(place)](std::shared_ptr<Waiting> waiting) mutable {
            fill(place, std::move(waiting));
        });
    }
    // The same for a call that is ready as it arrives.
    [[nodiscard]] auto join(const QString &key, std::function<void()> call) { return join(reserve(key), std::move(call)); }

    [[nodiscard]] int laneOf(const QString &key) const;
    // Whether a write still has to be answered. Event loop only.
    [[nodiscard]] bool answering() const { return !m_pending.empty(); }
    [[nodiscard]] int size() const { return int(m_lanes.size()); }

private:
    friend Place;
    using Batch = PlacedCalls::Calls;
    struct Lane
    {
        PlacedCalls queue;   // under m_lock
        std::thread thread;
    };
    void fill(Place &place, std::shared_ptr<Waiting> waiting);
    void giveUp(const Place &place);
    void work(int lane);
    // Runs the batch until it is committed or fails for good; the failure, none when on disk.
    std::exception_ptr runBatch(const Batch &batch);
    // After a commit whose answer went with the connection: whether the database has it, asked
    // until it tells or the wait is over. None: it did not tell.
    std::optional<bool> outcomeOf(const QString &mark);
    void resume(const std::shared_ptr<Waiting> &waiting, const std::exception_ptr &failed);

    Database &m_database;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<Lane> m_lanes;
    bool m_stopping = false;   // under m_lock
    std::set<std::shared_ptr<Waiting>> m_pending;   // event loop only: posted and not yet resumed
    QObject m_context;   // the resumptions go with the lanes
    common::LifetimeGuard m_alive;
};

} // namespace brevadine::server
