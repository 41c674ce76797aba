// server/storage/database.h: the server's database (SQLite by default, PostgreSQL through a
// connection URL), its schema check at start, and transactions. The thread that opened it has
// the connection that writes; reader threads open connections of their own that only read.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace brevadine::server {

// Start-up and query failures; the text says what failed and where, never a password.
class StorageError : public std::runtime_error
{
public:
    explicit StorageError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A statement that would change something, run on a reader's connection: the call goes to the
// write lane instead. Deliberately no std::exception, so that no handler's catch takes it for
// a failure of its own.
struct WriteOnReader
{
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
    [[nodiscard]] bool inTransaction() const { return current().inTransaction; }
    // Changes with every transaction begun: what was noted during one is known to be of it.
    [[nodiscard]] quint64 transactionSerial() const { return current().transactionSerial; }

    // Runs body as one transaction with one commit, in which each transaction() still keeps or
    // undoes its own writes: calls that arrive together share one sync to disk. StorageError
    // when the group cannot be committed; then nothing of it was written.
    void group(const std::function<void()> &body);
    // Runs the callback once what was written so far is on disk: at once outside a transaction,
    // never when the transaction it was given in is rolled back.
    void afterCommit(std::function<void()> callback);

private:
    struct Connection;

public:
    // The rows of a statement run(), on the connection of the thread that ran it. A statement
    // with parameters stays prepared: once these rows go, it returns to its connection for the
    // next run of the same text, which PostgreSQL then executes without preparing it again.
    // Taken as a QSqlQuery, the statement is the caller's and is not kept.
    class Rows
    {
    public:
        Rows(QSqlQuery query, Connection *home, QString sql)
            : m_query(std::move(query)), m_home(home), m_sql(std::move(sql))
        {
        }
        Rows(Rows &&other) noexcept
            : m_query(std::move(other.m_query)), m_home(std::exchange(other.m_home, nullptr)), m_sql(std::move(other.m_sql))
        {
        }
        Rows &operator=(Rows &&) = delete;
        ~Rows();
        bool next() { return m_query.next(); }
        [[nodiscard]] QVariant value(int index) const { return m_query.value(index); }
        [[nodiscard]] int numRowsAffected() const { return m_query.numRowsAffected(); }
        void finish() { m_query.finish(); }
        operator QSqlQuery() && { m_home = nullptr; return std::move(m_query); }   // NOLINT: taken over

    private:
        QSqlQuery m_query;
        Connection *m_home;   // none: not kept
        QString m_sql;
    };

    // One prepared statement with positional "?" parameters, executed; StorageError on failure.
    // On a reader's connection anything but a SELECT throws WriteOnReader before it runs.
    Rows run(const QString &sql, std::initializer_list<QVariant> values = {});
    Rows run(const QString &sql, const QVariantList &values);

    // The calling thread's own connection for reads, until closeReader() on the same thread:
    // every call of this object made on that thread uses it. Reader threads only.
    void openReader();
    void closeReader();
    // Throws WriteOnReader when the calling thread's connection only reads.
    void requireWriter() const;

    static QString sqliteFileIn(const QString &dataDir);

private:
    struct Connection
    {
        static constexpr std::size_t kKeptStatements = 64;
        QString name;
        std::multimap<QString, QSqlQuery> idleStatements;   // prepared, finished, ready to run again
        QSqlDatabase db;
        bool readsOnly = false;
        bool inTransaction = false;
        bool inGroup = false;
        std::optional<QString> groupBroken;   // why the group must not commit: a savepoint could not be undone
        std::vector<std::function<void()>> afterCommit;
        quint64 transactionSerial = 0;
    };
    // The calling thread's connection: a reader's own, else the writing one.
    [[nodiscard]] Connection &current() const;

    void openSqlite(const QString &path);
    void openPostgres(const QString &url);
    void configure(QSqlDatabase &db);
    // Refuses a version table that does not hold exactly one version, or a newer version.
    void checkSchemaVersion() const;
    void useWriteAheadLog();
    void savepoint(const std::function<void()> &body);
    std::optional<QString> execute(const QString &sql);   // the error, none when it ran
    void dropGroup();
    void committed();

    QString m_description;
    bool m_sqlite = true;
    mutable Connection m_writer;
    mutable std::shared_mutex m_readersLock;
    std::map<std::thread::id, std::unique_ptr<Connection>> m_readers;
};

} // namespace brevadine::server
