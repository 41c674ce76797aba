// server/dispatch/reader_pool.cpp
#include "server/dispatch/reader_pool.h"

#include "server/storage/database.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace brevadine::server {

// A read goes from post() through the queue to work() on a pool thread, which posts resume() back
// to the thread of m_context; m_pending holds it from post() until its caller is resumed. With
// threads at 0, 8 cores give 7 readers, one core gives 1 and 32 give 12.
ReaderPool::ReaderPool(Database &database, int threads)
    : m_database(database), m_size(threads > 0 ? threads : std::clamp(QThread::idealThreadCount() - 1, 1, 12))
{
}

ReaderPool::~ReaderPool()
{
    {
        const std::lock_guard lock(m_lock);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    // Once joined, no thread writes to a waiting call any more, so the loop below reads error and
    // call without the lock.
    for (std::thread &thread : m_threads)
        thread.join();
    // What a finished read posted to m_context goes with it: every caller still waiting resumes
    // from the application's loop instead.
    QCoreApplication *application = QCoreApplication::instance();
    for (const std::shared_ptr<Waiting> &waiting : std::exchange(m_pending, {})) {
        // A call still set was never run; one that ran keeps its own result or error.
        if (!waiting->error && waiting->call)
            waiting->error = std::make_exception_ptr(StorageError(QStringLiteral("The server is stopping")));
        if (application)
            QMetaObject::invokeMethod(application, [waiting] { waiting->waiter.resume(); }, Qt::QueuedConnection);
    }
}

void ReaderPool::post(std::shared_ptr<Waiting> waiting)
{
    m_pending.insert(waiting);
    {
        const std::lock_guard lock(m_lock);
        m_queue.push_back(std::move(waiting));
        // Threads started here block on m_lock until this scope ends, then find the read queued.
        if (m_threads.empty())
            for (int i = 0; i < m_size; ++i)
                m_threads.emplace_back([this] { work(); });
    }
    m_wake.notify_one();
}

void ReaderPool::work()
{
    bool opened = false;
    for (;;) {
        std::shared_ptr<Waiting> waiting;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                break;
            waiting = std::move(m_queue.front());
            m_queue.pop_front();
        }
        try {
            if (!opened) {
                m_database.openReader();
                opened = true;
            }
        } catch (const StorageError &) {
            // The call is skipped, and since opened stays false, this thread tries to connect
            // again for its next read.
            waiting->error = std::make_exception_ptr(WriteOnReader{});   // the event loop's connection serves it
        }
        try {
            if (opened)
                waiting->call();
        } catch (...) {
            waiting->error = std::current_exception();
        }
        // The destructor also takes the empty call as the sign that this read ran.
        waiting->call = nullptr;   // ran: what it held goes on this thread
        QMetaObject::invokeMethod(&m_context, [this, waiting] { resume(waiting); }, Qt::QueuedConnection);
    }
    if (opened)
        m_database.closeReader();
}

void ReaderPool::resume(const std::shared_ptr<Waiting> &waiting)
{
    // Erased first, so that answering() no longer counts this read while its caller runs on.
    if (m_pending.erase(waiting) > 0)
        waiting->waiter.resume();
}

} // namespace brevadine::server
