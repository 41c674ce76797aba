// server/dispatch/write_lanes.cpp
#include "server/dispatch/write_lanes.h"

#include "server/dispatch/call_batch.h"
#include "server/storage/database.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>

#include <algorithm>
#include <random>
#include <utility>

namespace brevadine::server {

// Spreads calls over lane threads by key, runs what has gathered in a lane as one database group,
// and resumes each waiting coroutine on the event loop. reserve keeps a spot in the key's queue
// and fill puts the call there; work, on the lane's thread, takes the runnable calls, lets
// runBatch commit or fail them together and posts resume for each. m_lock guards the queues and
// m_stopping, while m_pending belongs to the event loop and holds the calls still to be answered.
// At least one lane is made, since laneOf divides by their number.
WriteLanes::WriteLanes(Database &database, int lanes) : m_database(database), m_lanes(std::size_t(std::max(lanes, 1)))
{
}

// The order matters: m_stopping is set and the queues are emptied under one lock, so no lane takes
// another batch; the joins come after its release, because a lane needs the lock to see the flag;
// m_pending is emptied once no lane can post any more.
WriteLanes::~WriteLanes()
{
    m_alive.end();
    Batch dropped;
    {
        const std::lock_guard lock(m_lock);
        m_stopping = true;
        for (Lane &lane : m_lanes) {
            Batch left = lane.queue.takeAll();
            dropped.insert(dropped.end(), left.begin(), left.end());
        }
    }
    m_wake.notify_all();
    for (Lane &lane : m_lanes)
        if (lane.thread.joinable())
            lane.thread.join();
    // What a finished batch posted to m_context goes with it: every caller still waiting resumes
    // from the application's loop instead.
    QCoreApplication *application = QCoreApplication::instance();
    for (const std::shared_ptr<Waiting> &waiting : std::exchange(m_pending, {})) {
        if (!waiting->error)
            waiting->error = std::make_exception_ptr(StorageError(QStringLiteral("The server is stopping")));
        // Queued rather than resumed here, so that no coroutine runs while the lanes are being
        // torn down.
        if (application)
            QMetaObject::invokeMethod(application, [waiting] { waiting->waiter.resume(); }, Qt::QueuedConnection);
    }
}

int WriteLanes::laneOf(const QString &key) const
{
    return int(qHash(key) % m_lanes.size());
}

WriteLanes::Place WriteLanes::reserve(const QString &key)
{
    const int lane = laneOf(key);
    std::shared_ptr<PlacedCalls::Place> queued;
    {
        const std::lock_guard lock(m_lock);
        queued = m_lanes[std::size_t(lane)].queue.take(key);
        // A lane's thread and connection come with its first call.
        if (!m_lanes[std::size_t(lane)].thread.joinable())
            m_lanes[std::size_t(lane)].thread = std::thread([this, lane] { work(lane); });
    }
    return Place(*this, m_alive.token(), std::move(queued));
}

void WriteLanes::fill(Place &place, std::shared_ptr<Waiting> waiting)
{
    m_pending.insert(waiting);
    {
        const std::lock_guard lock(m_lock);
        place.m_queued->waiting = std::move(waiting);
    }
    place.m_queued.reset();
    m_wake.notify_all();
}

void WriteLanes::giveUp(const Place &place)
{
    {
        const std::lock_guard lock(m_lock);
        m_lanes[std::size_t(laneOf(place.m_queued->key))].queue.giveUp(place.m_queued);
    }
    m_wake.notify_all();   // the key's calls behind it may run now
}

void WriteLanes::work(int index)
{
    bool opened = false;
    for (;;) {
        Batch batch;
        {
            std::unique_lock lock(m_lock);
            Lane &lane = m_lanes[std::size_t(index)];
            // Everything that came while the last batch ran: one commit for all of it.
            m_wake.wait(lock, [&] { return m_stopping || !(batch = lane.queue.takeRunnable()).empty(); });
            // No batch is lost here: the predicate tests m_stopping first and takes calls only
            // while it is false.
            if (m_stopping)
                break;
        }
        std::exception_ptr failed;
        try {
            // A failed opening leaves opened false: this batch is answered with the error without
            // being run, and the next one tries again.
            if (!opened) {
                m_database.openWriter();
                opened = true;
            }
        } catch (const StorageError &error) {
            failed = std::make_exception_ptr(DatabaseUnavailable(QString::fromUtf8(error.what())));
        }
        if (opened)
            failed = runBatch(batch);
        // One resumption each, in the order they came: a resumed call may end the lanes.
        for (const std::shared_ptr<Waiting> &waiting : batch) {
            waiting->call = nullptr;   // ran: what it held goes on this thread
            QMetaObject::invokeMethod(&m_context, [this, waiting, failed] { resume(waiting, failed); }, Qt::QueuedConnection);
        }
    }
    if (opened)
        m_database.closeReader();
}

std::exception_ptr WriteLanes::runBatch(const Batch &batch)
{
    // May run several times for one batch, so the calls stay in place and each must bear being run
    // again.
    const auto body = [&] {
        for (const std::shared_ptr<Waiting> &waiting : batch)
            waiting->call();
    };
    std::minstd_rand jitter(std::random_device{}());
    bool ranAgainOnNewConnection = false;
    // Runs repeated after a lost connection count here too, and so use up part of the conflict
    // limit.
    for (int run = 1;; ++run) {
        try {
            m_database.group(body);
            return nullptr;
        } catch (const WriteConflict &) {
            if (run >= CallBatch::kConflictRuns)
                return std::make_exception_ptr(DatabaseBusy(QStringLiteral(
                    "The database refused a batch of writes %1 times for others written at once").arg(run)));
            // A pause that grows and differs between lanes, so that two that met do not meet again.
            const auto longest = std::min<std::chrono::milliseconds::rep>(kLongestPause.count(), 1 << std::min(run, 6));
            // After run 1 the pause is 0 to 2 ms, after run 3 it is 0 to 8 ms; a shift to 64 would
            // be cut to kLongestPause, 50.
            std::this_thread::sleep_for(std::chrono::milliseconds(jitter() % (longest + 1)));
        } catch (const DatabaseUnavailable &unavailable) {
            // With a mark the commit's outcome is unknown, and running again at once could write
            // everything twice, so the database is asked first.
            if (const auto &pending = unavailable.pending()) {
                const std::optional<bool> committed = outcomeOf(pending->mark);
                if (committed && *committed) {
                    for (const std::function<void()> &callback : pending->afterCommit)
                        callback();
                    return nullptr;
                }
                // Only a definite no, and only once, leads to another run; an unknown outcome
                // fails, since the batch may be on disk.
                if (!committed || ranAgainOnNewConnection)
                    return std::make_exception_ptr(DatabaseUnavailable(
                        committed ? QStringLiteral("The database refused the commit")
                                  : QStringLiteral("The database went away during a commit and has not come back")));
                ranAgainOnNewConnection = true;
                continue;
            }
            // Nothing of it was written: once more on a new connection, if the database is back.
            if (!ranAgainOnNewConnection && m_database.reconnect()) {
                ranAgainOnNewConnection = true;
                continue;
            }
            return std::current_exception();
        } catch (...) {
            return std::current_exception();
        }
    }
}

std::optional<bool> WriteLanes::outcomeOf(const QString &mark)
{
    const auto until = std::chrono::steady_clock::now() + CallBatch::kOutcomeWait;
    for (;;) {
        if (const std::optional<bool> committed = m_database.commitOutcome(mark))
            return committed;
        // New calls notify m_wake too but leave the predicate false; stopping ends the pause at
        // once, so the destructor's join need not sit out the whole wait.
        std::unique_lock lock(m_lock);
        if (m_wake.wait_for(lock, Database::kReconnectPause, [this] { return m_stopping; })
            || std::chrono::steady_clock::now() >= until)
            return std::nullopt;
    }
}

void WriteLanes::resume(const std::shared_ptr<Waiting> &waiting, const std::exception_ptr &failed)
{
    if (m_pending.erase(waiting) == 0)
        return;
    waiting->error = failed;
    // Must stay last: no member may be used once the coroutine has run, since it may have
    // destroyed this object.
    waiting->waiter.resume();
}

} // namespace brevadine::server
