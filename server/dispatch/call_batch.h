// server/dispatch/call_batch.h: the calls that reach their transaction in the same turn of the
// event loop run one after another in one database transaction, each in a savepoint of its own,
// and share one commit: one sync to disk for all of them instead of one each. A call resumes only
// once that commit is on disk, so no call is answered before what it wrote is durable.
//
// A step of a long call (CallSteps::writeInterim: a delete or an import in steps) waits in a lane
// of its own and runs alone, one per turn of the event loop, after the requests that arrived
// meanwhile were read and the calls they made had their batch: another author's write waits for
// at most the one step already running, not for the step the long call queued as soon as that
// one was done. Such a step commits without waiting for the disk (Database::Durability::Later):
// the call's last write, an ordinary one, carries it there before the call is answered.
//
// An author's write whose input is first made ready on a worker (a long scene's text) keeps its
// place from the moment it is prepared for: the author's later writes, from any device, wait in
// the queue behind it, while the other calls go by in the batches meanwhile (placed_calls.h).
//
// A batch that finds the database gone (PostgreSQL restarting) runs once more on a new connection
// when one can be had; nothing of it was written, so the calls are not doubled. One whose commit
// was sent as the connection went waits for the database to tell from the commit's mark whether
// it is on disk, so that it is neither answered as failed nor run twice.
#pragma once

#include "server/dispatch/placed_calls.h"
#include "server/dispatch/waiting_call.h"

#include "common/lifetime_guard.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace brevadine::server {

class Database;
class DatabaseUnavailable;

class CallBatch
{
    using Waiting = WaitingCall;

public:
    // How long a batch whose commit's outcome is unknown waits for the database to come back.
    static constexpr std::chrono::seconds kOutcomeWait{30};
    // PostgreSQL: how often a batch that met a conflict with writes of another connection
    // (WriteConflict) runs before its calls are answered 503 busy. Nothing of a refused run stays.
    static constexpr int kConflictRuns = 20;

    explicit CallBatch(Database &database);
    // Calls still waiting resume later from the event loop with StorageError: their owner must
    // check its own lifetime first.
    ~CallBatch();
    CallBatch(const CallBatch &) = delete;
    CallBatch &operator=(const CallBatch &) = delete;

    // A call's place among the writes of its key (an author).
    using Place = KeptPlace<CallBatch>;
    [[nodiscard]] Place reserve(const QString &key);

    // Awaitable: runs `call` with this turn's batch and resumes once the batch is on disk. Throws
    // the batch's StorageError when it could not be committed: then nothing of it was written
    // (DatabaseUnavailable while the database cannot be reached).
    [[nodiscard]] auto join(std::function<void()> call)
    {
        return awaitCall(std::move(call), [this](std::shared_ptr<Waiting> waiting) { enqueue(std::move(waiting)); });
    }
    // The same at a place kept before: with the first batch after the calls of its key before it.
    [[nodiscard]] auto join(Place place, std::function<void()> call)
    {
        return awaitCall(std::move(call), [this, place = std::move(place)](std::shared_ptr<Waiting> waiting) mutable {
            fill(place, std::move(waiting));
        });
    }
    // The same for a step of a long call: in a batch of its own, after the calls that are waiting,
    // resumed once it is committed, not yet on disk.
    [[nodiscard]] auto joinAsStep(std::function<void()> call)
    {
        return awaitCall(std::move(call), [this](std::shared_ptr<Waiting> waiting) { enqueueStep(std::move(waiting)); });
    }
    // The same, resumed once it is on disk: a step that is never undone, each commit short (a
    // long text's chunks, whose last commit would otherwise sync them all at once).
    [[nodiscard]] auto joinAsStepOnDisk(std::function<void()> call)
    {
        return awaitCall(std::move(call), [this](std::shared_ptr<Waiting> waiting) {
            waiting->onDisk = true;
            enqueueStep(std::move(waiting));
        });
    }

    // While `reading()` says a read is still to be answered, the next step waits for it, up to
    // kStepWaitsForReads: a read that came in while a step ran is not held by the next one too.
    static constexpr std::chrono::milliseconds kStepWaitsForReads{20};
    void holdStepsWhile(std::function<bool()> reading) { m_reading = std::move(reading); }

private:
    friend Place;
    using Batch = std::vector<std::shared_ptr<Waiting>>;
    void enqueue(std::shared_ptr<Waiting> waiting);
    void fill(Place &place, std::shared_ptr<Waiting> waiting);
    void giveUp(const Place &place);
    // The turn ends once the event loop has handed over everything that had come: what is read
    // then joins the next batch.
    void runAtTurnsEnd();
    void enqueueStep(std::shared_ptr<Waiting> waiting);
    void runAll();
    void runNextStep();
    void run(Batch batch, bool mayRetry, bool onDisk = true, int conflicts = 0);
    // Asks the database every little while whether the batch's commit is on disk.
    void awaitOutcome(std::list<Batch>::iterator held, QString mark, std::vector<std::function<void()>> afterCommit,
                      bool mayRetry, std::chrono::steady_clock::time_point until);
    static void resumeAll(const Batch &batch, const std::exception_ptr &failed);

    Database &m_database;
    PlacedCalls m_waiting;
    bool m_runAhead = false;   // a run of the waiting calls is queued on the event loop
    std::deque<std::shared_ptr<Waiting>> m_steps;
    // A timer, not a queued call: the event loop reads the sockets that became readable before
    // it fires, and queued calls run before any socket is read.
    QTimer m_stepTurn;
    std::function<bool()> m_reading;
    std::optional<std::chrono::steady_clock::time_point> m_heldSince;   // the waiting step's wait for reads
    std::list<Batch> m_held;   // batches waiting to learn their commit's outcome, or to run again
    QObject m_context;   // the queued run of the batch goes with the batch
    common::LifetimeGuard m_alive;
};

} // namespace brevadine::server
