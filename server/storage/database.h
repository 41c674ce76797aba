// server/storage/database.h: the server's one database connection (SQLite by default,
// PostgreSQL through a connection URL), its schema check at start, and transactions.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <stdexcept>

namespace brevadine::server {

// Start-up and query failures; the text says what failed and where, never a password.
class StorageError : public std::runtime_error
{
public:
    explicit StorageError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

class Database
{
public:
    // The SQLite file `dataDir`/brevadine.sqlite when url is empty, else a postgresql:// URL.
    // Opens, checks and migrates; a database that cannot be read, is corrupt or carries a newer
    // schema throws StorageError and is left exactly as it was.
    Database(const QString &dataDir, const QString &url);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    [[nodiscard]] QString describe() const { return m_description; }
    [[nodiscard]] int schemaVersion() const;

    // Runs body in one transaction: committed when it returns, rolled back when it throws.
    void transaction(const std::function<void()> &body);
    [[nodiscard]] bool inTransaction() const { return m_inTransaction; }
    // Changes with every transaction begun: what was noted during one is known to be of it.
    [[nodiscard]] quint64 transactionSerial() const { return m_transactionSerial; }

    // One prepared statement with positional "?" parameters, executed; StorageError on failure.
    QSqlQuery run(const QString &sql, std::initializer_list<QVariant> values = {});
    QSqlQuery run(const QString &sql, const QVariantList &values);

    static QString sqliteFileIn(const QString &dataDir);

private:
    void openSqlite(const QString &path);
    void openPostgres(const QString &url);
    // Refuses a version table that does not hold exactly one version, or a newer version.
    void checkSchemaVersion() const;
    void useWriteAheadLog();

    QString m_connectionName;
    QString m_description;
    QSqlDatabase m_db;
    bool m_inTransaction = false;
    quint64 m_transactionSerial = 0;
};

} // namespace brevadine::server
