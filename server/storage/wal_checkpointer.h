// server/storage/wal_checkpointer.h: the SQLite write-ahead log folded back into the database
// file on a thread and connection of its own. Folded by the writer, as SQLite does by itself,
// every few commits cost one of them (on the event loop, where the writes run) a sync of the log,
// the copy of its pages and a sync of the file: tens of milliseconds during a long delete or an
// import, which every other author waited for. The same thread syncs the log after a commit that
// did not wait for the disk, so that the sync of the next commit that does, on the event loop,
// has little left to write. A log file a big write grew is cut back here when writes pause.
#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace brevadine::server {

class WalCheckpointer
{
public:
    // The log is folded once it holds more than this; the writer itself only past
    // kWriterFoldsAbovePages, should this thread fall behind.
    static constexpr qint64 kFoldAboveBytes = 4 * 1024 * 1024;
    static constexpr int kWriterFoldsAbovePages = 16384;
    // A log file left above kFoldAboveBytes by a fold is cut back once no commit came for this
    // long: the writer cuts it at its next commit (journal_size_limit), but a server left idle
    // after a big delete makes none.
    static constexpr std::chrono::seconds kQuietBeforeShrink{2};

    explicit WalCheckpointer(QString databasePath);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer &) = delete;
    WalCheckpointer &operator=(const WalCheckpointer &) = delete;

    // After a commit: the log may have grown. Costs the caller no more than a lock.
    void committed();
    // After a commit that did not wait for the disk: the log is synced here soon.
    void committedUnsynced();

private:
    void run();

    const QString m_path;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_grown = false;
    bool m_unsynced = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace brevadine::server
