// server/storage/wal_checkpointer.cpp
#include "server/storage/wal_checkpointer.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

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

void WalCheckpointer::run()
{
    const QString name = QStringLiteral("brevadine-checkpoint-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        const bool open = db.open();
        const QString log = m_path + QStringLiteral("-wal");
        for (;;) {
            {
                std::unique_lock lock(m_lock);
                m_wake.wait(lock, [this] { return m_grown || m_stopping; });
                if (m_stopping)
                    break;
                m_grown = false;
            }
            // Passive: it copies what no reader still needs and never holds up the writer or a
            // reader; what it leaves is folded the next time. The writer starts the log again
            // from its beginning at its next write once all of it is folded.
            if (open && QFileInfo(log).size() > kFoldAboveBytes)
                QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace brevadine::server
