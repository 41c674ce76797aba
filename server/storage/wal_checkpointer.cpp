// server/storage/wal_checkpointer.cpp
#include "server/storage/wal_checkpointer.h"

#include "server/storage/paced_writes.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace brevadine::server {

WalCheckpointer::WalCheckpointer(QString databasePath) : m_path(std::move(databasePath)), m_thread([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer()
{
    {
        const std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void WalCheckpointer::committed()
{
    {
        const std::lock_guard lock(m_lock);
        m_grown = true;
    }
    m_wake.notify_one();
}

void WalCheckpointer::committedUnsynced()
{
    {
        const std::lock_guard lock(m_lock);
        m_unsynced = true;
        m_grown = true;
    }
    m_wake.notify_one();
}

namespace {

// Cuts the folded log's file back to nothing, unless a reader or the writer uses it right now:
// this never waits for them, so a write is never held up behind a reader by it.
bool shrinkFoldedLog(QSqlDatabase &db, const QString &log)
{
    if (QFileInfo(log).size() <= WalCheckpointer::kFoldAboveBytes)
        return true;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA busy_timeout = 0")))
        return true;   // it would wait; the writer's next commit cuts the file all the same
    // The first column is 1 when it stopped short of the end (someone was busy).
    const bool shrunk = query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && query.next() && query.value(0).toInt() == 0;
    query.finish();
    (void)query.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    return shrunk;
}

} // namespace

void WalCheckpointer::run()
{
    const QString name = QStringLiteral("brevadine-checkpoint-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Its writes to the database file are the folds': they go to the disk a few megabytes at a
        // time, so that the other connections' syncs of the log are not queued behind all of them.
        db.setDatabaseName(pacedDatabaseUri(m_path));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_URI"));
        const bool open = db.open();
        const QString log = m_path + QStringLiteral("-wal");
        bool shrinkPending = false;
        for (;;) {
            bool unsynced = false;
            bool quiet = false;
            {
                std::unique_lock lock(m_lock);
                const auto woken = [this] { return m_grown || m_stopping; };
                if (shrinkPending)
                    quiet = !m_wake.wait_for(lock, kQuietBeforeShrink, woken);
                else
                    m_wake.wait(lock, woken);
                if (m_stopping)
                    break;
                m_grown = false;
                unsynced = std::exchange(m_unsynced, false);
            }
            if (quiet) {
                shrinkPending = !shrinkFoldedLog(db, log);
                continue;
            }
            // Passive: it copies what no reader still needs and never holds up the writer or a
            // reader; what it leaves is folded the next time. The writer starts the log again
            // from its beginning at its next write once all of it is folded. A fold syncs the
            // log first.
            if (open && QFileInfo(log).size() > kFoldAboveBytes) {
                QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
                shrinkPending = true;
            } else if (unsynced) {
                if (const int fd = ::open(QFile::encodeName(log).constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
                    ::fdatasync(fd);
                    ::close(fd);
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace brevadine::server
