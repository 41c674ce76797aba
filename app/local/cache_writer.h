// app/local/cache_writer.h: the cache store's writer thread. The files handed to it are kept
// parsed in memory on that thread, changed there in the order the changes were asked for, and
// written whole and atomically after each run of changes to one file, so that the thread that
// asks never parses or writes a large file itself, and a crash leaves the last complete file.
// Files wanted in place soonest are synced after their rename, on a second thread, so that a
// slow sync holds back neither them nor the next write.
#pragma once

#include "common/json_text.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace brevadine::app {

class CacheWriter
{
public:
    // Changes a file's parsed text, an empty one for a missing file; true when it changed
    // something. Runs on the writer thread: it takes everything it needs by value.
    using Change = std::function<bool(std::optional<common::Json> &document)>;
    // When a file's bytes are synced to the disk, against its rename into place.
    enum class SyncOrder
    {
        beforeRename,   // a power cut leaves the last complete file: the queues, the tree
        afterRename,    // in place at once, so a kill loses nothing: a scene's recovery copy
    };

    CacheWriter() = default;
    // Writes what was asked for and not yet written, then stops.
    ~CacheWriter();
    CacheWriter(const CacheWriter &) = delete;
    CacheWriter &operator=(const CacheWriter &) = delete;

    // Queues a change of the file at `path`, which the store names `key`. Throws FileWriteError
    // once when the last write of that file failed: the changes before are kept in memory and
    // go with the next write, but the caller must not believe they are on disk.
    void post(const QString &key, const QString &path, Change change, SyncOrder order = SyncOrder::beforeRename);

    // Return once nothing asked for the key, or for any key, is waiting or being written (a file
    // synced after its rename may still be on its way to the platter).
    void waitFor(const QString &key);
    void waitUntilIdle();
    // Waits as waitUntilIdle, then drops what the thread holds of the key (of every key): the
    // next change reads the file again. For writes made another way.
    void forget(const QString &key);
    void forgetAll();

    // Runs on the writer thread between a flushed temporary file and its rename (tests stop
    // the process there).
    void setBeforeRenameHook(std::function<void()> hook);
    // Runs before each sync of a written file, on the thread that syncs it: the syncing thread
    // after the rename, the writer thread before the write for a file synced first (tests hold a
    // sync back there, as a loaded disk does).
    using SyncHook = std::function<void(const QString &path)>;
    void setBeforeSyncHook(SyncHook hook);

private:
    struct Job
    {
        QString key;
        QString path;
        Change change;   // none: forget the key (every key when the key is empty)
        SyncOrder order = SyncOrder::beforeRename;
    };
    // What the writer thread holds of one file.
    struct Document
    {
        bool loaded = false;
        bool dirty = false;   // changed since the last complete write
        std::optional<common::Json> json;
    };

    void run();
    // Applies one job; writes unless the next job changes the same file. The failure's text.
    std::optional<std::string> apply(Job &job, bool sameFileNext, const std::function<void()> &beforeRename,
                                     const SyncHook &beforeSync);
    void waitUntilIdle(std::unique_lock<std::mutex> &lock);
    void requestSync(const QString &path);
    void runSyncs();

    std::mutex m_mutex;
    std::condition_variable m_changed;   // a job was queued or done
    std::deque<Job> m_jobs;
    std::map<QString, int> m_waiting;    // jobs queued or running, per key
    bool m_busy = false;
    bool m_stopping = false;
    std::map<QString, std::string> m_failures;   // the last write's failure, per key
    std::function<void()> m_beforeRename;
    std::map<QString, Document> m_documents;     // the writer thread's own
    std::thread m_thread;                        // started by the first change

    // The syncing thread's, apart, so that the writer never waits for a sync.
    std::mutex m_syncMutex;
    std::condition_variable m_syncWanted;
    std::set<QString> m_toSync;   // a file renamed twice before its sync is synced once
    bool m_syncStopping = false;
    SyncHook m_beforeSync;
    std::thread m_syncThread;     // started by the first file synced after its rename
};

} // namespace brevadine::app
