// server/storage/database.h: the server's one database connection (SQLite by default,
// PostgreSQL through a connection URL), its schema check at start, and transactions.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <vector>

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
    // Inside group() it is a savepoint of the group's transaction instead, and it is on disk
    // once the group has committed.
    void transaction(const std::function<void()> &body);
    [[nodiscard]] bool inTransaction() const { return m_inTransaction; }
    // Changes with every transaction begun: what was noted during one is known to be of it.
    [[nodiscard]] quint64 transactionSerial() const { return m_transactionSerial; }

    // Runs body as one transaction with one commit, in which each transaction() still keeps or
    // undoes its own writes: calls that arrive together share one sync to disk. StorageError
    // when the group cannot be committed; then nothing of it was written.
    void group(const std::function<void()> &body);
    // Runs the callback once what was written so far is on disk: at once outside a transaction,
    // never when the transaction it was given in is rolled back.
    void afterCommit(std::function<void()> callback);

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
    void savepoint(const std::function<void()> &body);
    std::optional<QString> execute(const QString &sql);   // the error, none when it ran
    void dropGroup();
    void committed();

    QString m_connectionName;
    QString m_description;
    QSqlDatabase m_db;
    bool m_inTransaction = false;
    bool m_inGroup = false;
    std::optional<QString> m_groupBroken;   // why the group must not commit: a savepoint could not be undone
    std::vector<std::function<void()>> m_afterCommit;
    quint64 m_transactionSerial = 0;
};

} // namespace brevadine::server
