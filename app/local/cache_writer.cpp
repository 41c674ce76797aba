// app/local/cache_writer.cpp
#include "app/local/cache_writer.h"

#include "app/local/atomic_file.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace brevadine::app {

// Runs queued changes on a writer thread that keeps each file's parsed JSON, and syncs files
// renamed early on a second thread. post adds a job, run takes jobs in order and apply changes the
// document and usually writes it; requestSync passes a path on to runSyncs. m_mutex guards the
// queue, the counts and the failures, while m_syncMutex guards the syncing side. The documents are
// used without a lock during apply, so other threads touch them only while the writer is idle.
// Both threads empty their queues before they stop.
CacheWriter::~CacheWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // The writer must end first, since its last jobs may still call requestSync, which can even
    // start the syncing thread. A thread that never started is not joinable.
    if (m_thread.joinable())
        m_thread.join();
    // The writer is done: what it renamed is synced before the end.
    {
        const std::lock_guard lock(m_syncMutex);
        m_syncStopping = true;
    }
    m_syncWanted.notify_all();
    if (m_syncThread.joinable())
        m_syncThread.join();
}

void CacheWriter::post(const QString &key, const QString &path, Change change, SyncOrder order)
{
    {
        std::unique_lock lock(m_mutex);
        // The exception leaves before the new change is queued, so that change is not made and the
        // caller has to post it again. Erasing the failure first lets the next post through.
        if (const auto failed = m_failures.find(key); failed != m_failures.end()) {
            const std::string why = failed->second;
            m_failures.erase(failed);
            throw FileWriteError(why);
        }
        m_jobs.push_back(Job{key, path, std::move(change), order});
        ++m_waiting[key];
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    // The writer and the waiting callers share this condition variable, so waking just one could
    // wake the wrong one.
    m_changed.notify_all();
}

void CacheWriter::waitFor(const QString &key)
{
    std::unique_lock lock(m_mutex);
    // The count drops only after apply has returned, so this covers the running job too. It also
    // returns after a failed write; the next post reports that.
    m_changed.wait(lock, [&] { return !m_waiting.contains(key); });
}

void CacheWriter::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    waitUntilIdle(lock);
}

void CacheWriter::waitUntilIdle(std::unique_lock<std::mutex> &lock)
{
    // An empty queue is not enough: the job being run has already left it, and only m_busy shows
    // it.
    m_changed.wait(lock, [&] { return m_jobs.empty() && !m_busy; });
}

// Waits for every job, not just this key's, because apply uses m_documents without holding the
// lock.
void CacheWriter::forget(const QString &key)
{
    std::unique_lock lock(m_mutex);
    waitUntilIdle(lock);
    m_documents.erase(key);   // the thread is idle: nothing else touches the documents now
    m_failures.erase(key);
}

void CacheWriter::forgetAll()
{
    std::unique_lock lock(m_mutex);
    waitUntilIdle(lock);
    m_documents.clear();
    m_failures.clear();
}

// run copies the hook for each job, so a new one takes effect with the next job taken.
void CacheWriter::setBeforeRenameHook(std::function<void()> hook)
{
    const std::lock_guard lock(m_mutex);
    m_beforeRename = std::move(hook);
}

void CacheWriter::setBeforeSyncHook(SyncHook hook)
{
    const std::lock_guard lock(m_syncMutex);
    m_beforeSync = std::move(hook);
}

void CacheWriter::requestSync(const QString &path)
{
    {
        const std::lock_guard lock(m_syncMutex);
        m_toSync.insert(path);
        if (!m_syncThread.joinable())
            m_syncThread = std::thread([this] { runSyncs(); });
    }
    m_syncWanted.notify_all();
}

void CacheWriter::runSyncs()
{
    std::unique_lock lock(m_syncMutex);
    for (;;) {
        m_syncWanted.wait(lock, [&] { return m_syncStopping || !m_toSync.empty(); });
        if (m_toSync.empty())
            return;   // stopping, and everything renamed is synced
        // The path leaves the set before its sync starts, so a rename during the sync adds it
        // again and gets a sync of its own.
        const QString path = std::move(m_toSync.extract(m_toSync.begin()).value());
        const SyncHook beforeSync = m_beforeSync;
        // The sync may be slow; without the lock, requestSync can go on adding paths meanwhile.
        lock.unlock();
        if (beforeSync)
            beforeSync(path);
        syncFile(path);
        lock.lock();
    }
}

void CacheWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;   // stopping, and everything asked for is written
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Consecutive changes of one file are written once, after the last of them.
        const bool sameFileNext = !m_jobs.empty() && m_jobs.front().key == job.key;
        const std::function<void()> beforeRename = m_beforeRename;
        SyncHook beforeSync;
        {
            // Here m_syncMutex is taken while m_mutex is held. Taking them the other way round
            // anywhere would risk a deadlock.
            const std::lock_guard syncLock(m_syncMutex);
            beforeSync = m_beforeSync;
        }
        // Set before the lock is released, so that no waiter finds the queue empty and takes the
        // writer for idle during the job.
        m_busy = true;
        lock.unlock();
        const std::optional<std::string> failure = apply(job, sameFileNext, beforeRename, beforeSync);
        lock.lock();
        m_busy = false;
        if (failure) {
            // Kept until a later job leaves the document clean. If a write fails and the next job
            // only changes the document because another follows, it is still dirty and the failure
            // stays; the write after the last one clears it.
            m_failures[job.key] = *failure;
        } else if (const auto held = m_documents.find(job.key); held == m_documents.end() || !held->second.dirty) {
            m_failures.erase(job.key);   // a later complete write carried what the failed one lost
        }
        if (--m_waiting[job.key] == 0)
            m_waiting.erase(job.key);
        m_changed.notify_all();
    }
}

// Loads the file on first use, applies the change and writes the whole document. A write error is
// returned for the next post to report, while a read or parse error is only logged. A document
// with unwritten changes is kept after either, since memory is the only place that has them.
std::optional<std::string> CacheWriter::apply(Job &job, bool sameFileNext, const std::function<void()> &beforeRename,
                                              const SyncHook &beforeSync)
{
    Document &document = m_documents[job.key];
    try {
        if (!document.loaded) {
            QFile file(job.path);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                if (file.error() != QFileDevice::NoError)
                    throw FileReadError("cannot read " + job.path.toStdString() + ": " + file.errorString().toStdString());
                document.json = common::parseJson(bytes);
            } else if (QFileInfo::exists(job.path)) {
                throw FileReadError("cannot read " + job.path.toStdString() + ": " + file.errorString().toStdString());
            } else {
                // A missing file counts as loaded with no document, so the change can create one.
                document.json.reset();
            }
            document.loaded = true;
        }
        if (job.change(document.json))
            document.dirty = true;
        // Unwritten changes stay marked dirty when the next job is for the same file, and that
        // job's write carries them. Without a document there is nothing to write.
        if (!document.dirty || sameFileNext || !document.json)
            return std::nullopt;
        const QByteArray bytes = QByteArray::fromStdString(common::writeJson(*document.json));
        if (job.order == SyncOrder::afterRename) {
            // The sync is requested only after the replacement succeeded; if it throws, the path
            // is not queued.
            replaceFileUnsynced(job.path, bytes, beforeRename);
            requestSync(job.path);
        } else {
            if (beforeSync)
                beforeSync(job.path);
            writeFileAtomically(job.path, bytes, beforeRename);
        }
        // Reached only when the write did not throw, so after a failure the document stays dirty.
        document.dirty = false;
        return std::nullopt;
    } catch (const FileWriteError &error) {
        // Still dirty: the next change of the file writes it all again.
        qWarning().noquote() << QStringLiteral("CacheWriter: ") + QString::fromUtf8(error.what());
        return std::string(error.what());
    } catch (const std::exception &error) {
        // A file that cannot be read or parsed is left as it is: writing over it would lose
        // what it holds. The change is dropped; the file is read again next time.
        if (!document.dirty)
            m_documents.erase(job.key);
        qWarning().noquote() << QStringLiteral("CacheWriter: ") + job.key + QStringLiteral(" kept as it is: ")
                                    + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

} // namespace brevadine::app
