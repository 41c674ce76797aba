// server/dispatch/call_batch.cpp
#include "server/dispatch/call_batch.h"

#include "server/storage/database.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace brevadine::server {

// An interval of 0 fires on the next pass of the event loop. The timer is single shot, so each
// step has to arm it for the one after.
CallBatch::CallBatch(Database &database) : m_database(database)
{
    m_stepTurn.setSingleShot(true);
    m_stepTurn.setInterval(0);
    QObject::connect(&m_stepTurn, &QTimer::timeout, &m_context, [this] { runNextStep(); });
}

CallBatch::~CallBatch()
{
    // Ended first, so that places still held by callers can tell that the batch is gone. Then
    // calls are gathered from all three stores: the queue, the steps and the held batches.
    m_alive.end();
    QCoreApplication *application = QCoreApplication::instance();
    PlacedCalls::Calls left = m_waiting.takeAll();
    left.insert(left.end(), m_steps.begin(), m_steps.end());
    for (Batch &held : m_held)
        left.insert(left.end(), held.begin(), held.end());
    for (const std::shared_ptr<Waiting> &waiting : left) {
        waiting->error = std::make_exception_ptr(StorageError(QStringLiteral("The server is stopping")));
        // Posted to the application and not to m_context, whose queued calls are dropped when it
        // is destroyed with this object. Resuming right here would run the callers' code inside
        // the destructor.
        if (application)
            QMetaObject::invokeMethod(application, [waiting] { waiting->waiter.resume(); }, Qt::QueuedConnection);
    }
}

void CallBatch::enqueue(std::shared_ptr<Waiting> waiting)
{
    m_waiting.add(std::move(waiting));
    runAtTurnsEnd();
}

CallBatch::Place CallBatch::reserve(const QString &key)
{
    return Place(*this, m_alive.token(), m_waiting.take(key));
}

void CallBatch::fill(Place &place, std::shared_ptr<Waiting> waiting)
{
    place.m_queued->waiting = std::move(waiting);
    place.m_queued.reset();
    runAtTurnsEnd();
}

void CallBatch::giveUp(const Place &place)
{
    m_waiting.giveUp(place.m_queued);
    runAtTurnsEnd();   // the key's calls behind it may run now
}

void CallBatch::runAtTurnsEnd()
{
    // The exchange returns the old value, so three calls queued in one turn post a single run.
    if (std::exchange(m_runAhead, true))
        return;
    QMetaObject::invokeMethod(&m_context, [this] {
        // Cleared before the run, because calls resumed by it may queue new ones at once, and
        // those need a run of their own.
        m_runAhead = false;
        runAll();
    }, Qt::QueuedConnection);
}

void CallBatch::enqueueStep(std::shared_ptr<Waiting> waiting)
{
    m_steps.push_back(std::move(waiting));
    // An active timer is left alone, so new steps do not push back the one already due.
    if (!m_stepTurn.isActive())
        m_stepTurn.start();
}

void CallBatch::runAll()
{
    // None when a step's turn ran them already, or while all wait behind places still empty.
    if (Batch batch = m_waiting.takeRunnable(); !batch.empty())
        run(std::move(batch), true);
}

void CallBatch::runNextStep()
{
    // The calls read in this turn go first, then one step: a long call keeps moving under any
    // load, one step a turn, and never holds a call that came while its last step ran.
    runAll();
    if (m_steps.empty())
        return;
    if (m_reading && m_reading()) {
        const auto now = std::chrono::steady_clock::now();
        if (!m_heldSince)
            m_heldSince = now;
        // The wait is measured from the first time this step was held: at 19 ms it is put off
        // again, at 20 ms it runs even if a read is still open. start(1) also changes the timer's
        // interval, which is why it is set back to 0 below.
        if (now - *m_heldSince < kStepWaitsForReads) {
            m_stepTurn.start(1);
            return;
        }
    }
    m_heldSince.reset();
    m_stepTurn.setInterval(0);
    std::shared_ptr<Waiting> step = std::move(m_steps.front());
    m_steps.pop_front();
    // Armed before the step runs, since the resumed call may queue its next step from inside
    // run().
    if (!m_steps.empty())
        m_stepTurn.start();
    // Read before the step is moved into its batch.
    const bool onDisk = step->onDisk;
    run({std::move(step)}, true, onDisk);
}

// Ends in one of two ways: the batch's calls are resumed, or the batch is handed on to a later or
// second run. A rerun calls every function again, so they must bear being repeated after a
// rollback.
void CallBatch::run(Batch batch, bool mayRetry, bool onDisk, int conflicts)
{
    std::exception_ptr failed;
    try {
        m_database.group(
            [&] {
                for (const std::shared_ptr<Waiting> &waiting : batch)
                    waiting->call();
            },
            onDisk ? Database::Durability::OnDisk : Database::Durability::Later);
    } catch (const WriteConflict &) {
        // With a limit of 20, the counts 0 to 18 lead to another run and the twentieth refusal is
        // final. The pauses are 1, 2, 4, 8, 16 and then 32 ms each, about 479 ms in all.
        if (conflicts + 1 < kConflictRuns) {
            // Again a moment later, the event loop free meanwhile: the write it met is committing.
            m_held.push_back(std::move(batch));
            // List iterators stay valid while other batches come and go, and while it is held here
            // the destructor can still find the batch.
            const auto held = std::prev(m_held.end());
            QTimer::singleShot(std::chrono::milliseconds(1 << std::min(conflicts, 5)), &m_context,
                               [this, held, mayRetry, onDisk, conflicts] {
                                   Batch again = std::move(*held);
                                   m_held.erase(held);
                                   run(std::move(again), mayRetry, onDisk, conflicts + 1);
                               });
            return;
        }
        failed = std::make_exception_ptr(DatabaseBusy(
            QStringLiteral("The database refused a batch of writes %1 times for others written at once").arg(conflicts + 1)));
    } catch (const DatabaseUnavailable &unavailable) {
        // A pending mark means the commit was sent and may have succeeded, so running the calls
        // again now could double their writes.
        if (const auto &pending = unavailable.pending()) {
            m_held.push_back(std::move(batch));
            awaitOutcome(std::prev(m_held.end()), pending->mark, pending->afterCommit, mayRetry,
                         std::chrono::steady_clock::now() + kOutcomeWait);
            return;
        }
        // Nothing of it was written: once more on a new connection, if the database is back.
        if (mayRetry && m_database.reconnect()) {
            // Passing false allows one reconnection per batch; the conflict count carries over.
            run(std::move(batch), false, onDisk, conflicts);
            return;
        }
        failed = std::current_exception();
    } catch (const StorageError &) {
        failed = std::current_exception();
    }
    resumeAll(batch, failed);
}

void CallBatch::awaitOutcome(std::list<Batch>::iterator held, QString mark,
                             std::vector<std::function<void()>> afterCommit, bool mayRetry,
                             std::chrono::steady_clock::time_point until)
{
    // Three answers are possible: true for committed, false for refused, empty for not known yet.
    // Only the empty one is asked again, by timer, until the deadline.
    const std::optional<bool> committed = m_database.commitOutcome(mark);
    if (!committed && std::chrono::steady_clock::now() < until) {
        QTimer::singleShot(Database::kReconnectPause, &m_context,
                           [this, held, mark, afterCommit = std::move(afterCommit), mayRetry, until]() mutable {
                               awaitOutcome(held, std::move(mark), std::move(afterCommit), mayRetry, until);
                           });
        return;
    }
    Batch batch = std::move(*held);
    // Taken off the list before anyone is resumed, so that the destructor cannot resume these
    // calls a second time.
    m_held.erase(held);
    if (committed && *committed) {
        // group() ended in an exception, so the callbacks it handed over are run here, before the
        // callers go on.
        for (const std::function<void()> &callback : afterCommit)
            callback();
        resumeAll(batch, nullptr);
    } else if (committed && mayRetry) {
        // The defaults apply to this run: it waits for the disk and counts conflicts from 0.
        run(std::move(batch), false);
    } else {
        resumeAll(batch, std::make_exception_ptr(DatabaseUnavailable(
                             committed ? QStringLiteral("The database refused the commit")
                                       : QStringLiteral("The database went away during a commit and has not come back"))));
    }
}

void CallBatch::resumeAll(const Batch &batch, const std::exception_ptr &failed)
{
    for (const std::shared_ptr<Waiting> &waiting : batch) {
        // Set before resuming, because the caller runs on inside resume() and may look at it at
        // once.
        waiting->error = failed;
        waiting->waiter.resume();
    }
}

} // namespace brevadine::server
