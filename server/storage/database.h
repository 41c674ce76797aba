// server/storage/database.h: the server's database (SQLite by default, PostgreSQL through a
// connection URL), its schema check at start, and transactions. The thread that opened it has
// the connection that writes; reader threads open connections of their own that only read.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace brevadine::server {

// Start-up and query failures; the text says what failed and where, never a password.
class WalCheckpointer;

class StorageError : public std::runtime_error
{
public:
    explicit StorageError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The database cannot be reached (PostgreSQL restarting, or its connection lost): calls are
// answered 503 meanwhile, and the connection is made again at its next use. `pending` is set when
// a group's commit was sent and its outcome is not known yet: Database::commitOutcome tells,
// once the database is back, whether the group is on disk.
class DatabaseUnavailable : public StorageError
{
public:
    struct PendingCommit
    {
        QString mark;                                     // the row the group wrote before its commit
        std::vector<std::function<void()>> afterCommit;   // to run should it be on disk after all
    };
    explicit DatabaseUnavailable(const QString &message, std::shared_ptr<PendingCommit> pending = {})
        : StorageError(message), m_pending(std::move(pending))
    {
    }
    [[nodiscard]] const std::shared_ptr<PendingCommit> &pending() const { return m_pending; }

private:
    std::shared_ptr<PendingCommit> m_pending;
};

// A statement that would change something, run on a reader's connection: the call goes to the
// write lane instead. Deliberately no std::exception, so that no handler's catch takes it for
// a failure of its own.
struct WriteOnReader
{
};

// PostgreSQL refused a writing transaction for another one's sake (a row changed since its
// snapshot, a deadlock, a key taken meanwhile): nothing of it stays, and the whole group runs again from its start. Deliberately no
// std::exception, as WriteOnReader: a handler's catch must not take it for a failure of its own.
struct WriteConflict
{
};

// The group met WriteConflict every time it ran: nothing was written, and the call may be sent
// again.
class DatabaseBusy : public StorageError
{
public:
    using StorageError::StorageError;
};

class Database
{
public:
    // The SQLite file `dataDir`/brevadine.sqlite when url is empty, else a postgresql:// URL;
    // `password`, when given, is PostgreSQL's (else the URL's, else libpq's own: PGPASSWORD or
    // the password file). Opens, checks and migrates; a database that cannot be read, is corrupt
    // or carries a newer schema throws StorageError and is left exactly as it was.
    Database(const QString &dataDir, const QString &url, const QString &password = {});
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
    // How soon a group's commit is on disk. Later: the commit does not wait for the disk, and
    // the next commit that does carries it (the log is written in order), so the group is lost
    // only with the machine, never with the server alone, and then together with everything
    // after it that was not synced either. For the steps of a long call whose answer waits for
    // a last step committed as ever: an unanswered call may come undone, an answered one never.
    enum class Durability { OnDisk, Later };
    void group(const std::function<void()> &body, Durability durability);
    // Inside a transaction: no other transaction that claims the same name commits beside this
    // one, on whatever connection. For what a call checks across rows that other authors write (a
    // slug free among all blogs): on PostgreSQL, where writes of different authors run at once in
    // snapshots of their own, the later of two is refused (WriteConflict) and runs again. SQLite
    // has one writer: nothing to do.
    void claim(const QString &name);
    // Runs the callback once what was written so far is on disk: at once outside a transaction,
    // never when the transaction it was given in is rolled back.
    void afterCommit(std::function<void()> callback);

    // After DatabaseUnavailable: makes the calling thread's connection again, at most once per
    // kReconnectPause (a database that is down refuses at once, but each try still costs a
    // round trip on the event loop). Whether the connection is there now.
    bool reconnect();
    static constexpr std::chrono::milliseconds kReconnectPause{500};
    // Whether the group that wrote `mark` is on disk; none while the database is out of reach.
    [[nodiscard]] std::optional<bool> commitOutcome(const QString &mark);
    // Whether the calling thread is inside a group or a transaction, where a retry of one call
    // alone would be wrong.
    [[nodiscard]] bool busy() const { return current().inGroup || current().inTransaction; }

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
        Rows(QSqlQuery query, Connection *home, QString sql, quint64 generation = 0)
            : m_query(std::move(query)), m_home(home), m_sql(std::move(sql)), m_generation(generation)
        {
        }
        Rows(Rows &&other) noexcept
            : m_query(std::move(other.m_query)), m_home(std::exchange(other.m_home, nullptr)), m_sql(std::move(other.m_sql)),
              m_generation(other.m_generation)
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
        quint64 m_generation;   // of the connection it was prepared on: a remade one has none of it
    };

    // One prepared statement with positional "?" parameters, executed; StorageError on failure.
    // On a reader's connection anything but a SELECT throws WriteOnReader before it runs.
    Rows run(const QString &sql, std::initializer_list<QVariant> values = {});
    Rows run(const QString &sql, const QVariantList &values);

    // The calling thread's own connection for reads, until closeReader() on the same thread:
    // every call of this object made on that thread uses it. Reader threads only.
    void openReader();
    void closeReader();
    // PostgreSQL: the calling thread's own writing connection, until closeReader() on the same
    // thread, so that writes of different authors run at once. Every writing connection runs its
    // transactions in a snapshot of their own (repeatable read): a transaction that writes a row
    // another one changed since its snapshot fails with WriteConflict and runs again, so a shared
    // count is never written from a stale read. A check across rows that others write takes
    // claim() as well.
    void openWriter();
    // Whether writing connections of their own may be opened beside the event loop's (PostgreSQL;
    // SQLite has one writer).
    [[nodiscard]] bool writesInParallel() const { return !m_sqlite; }
    // Whether each statement is a round trip to a database server (PostgreSQL), so that many rows
    // are better sent in one; SQLite runs a statement in-process.
    [[nodiscard]] bool statementsAreRoundTrips() const { return !m_sqlite; }
    // Throws WriteOnReader when the calling thread's connection only reads.
    void requireWriter() const;
    // Whether the calling thread uses the writing connection.
    [[nodiscard]] bool onWriter() const { return !current().readsOnly; }

    static QString sqliteFileIn(const QString &dataDir);

    // Tests see the text of every statement run(), on the thread that runs it (readers too), to
    // count a call's statements or ask for their query plans. Empty: nobody listens.
    using StatementListener = std::function<void(const QString &sql)>;
    void setStatementListener(StatementListener listener);

private:
    // NextSavepoint: the last call's savepoint released and the next one's begun in one round
    // trip (PostgreSQL only).
    enum class Control { Begin, Commit, Rollback, Savepoint, ReleaseSavepoint, RollbackToSavepoint, NextSavepoint };
    static constexpr std::size_t kControls = 7;
    struct Connection
    {
        static constexpr std::size_t kKeptStatements = 64;
        QString name;
        std::multimap<QString, QSqlQuery> idleStatements;   // prepared, finished, ready to run again
        std::array<std::optional<QSqlQuery>, kControls> controls;   // SQLite's, prepared at their first use
        QSqlDatabase db;
        bool readsOnly = false;
        bool conflict = false;   // a statement or the commit met WriteConflict: the group runs again
        bool inTransaction = false;
        bool inGroup = false;
        std::optional<QString> groupBroken;   // why the group must not commit: a savepoint could not be undone
        bool savepointHeld = false;   // the last call's savepoint, kept: released with the next one or at the group's end
        std::vector<std::function<void()>> afterCommit;
        quint64 transactionSerial = 0;
        bool lost = false;          // gone with the database: made again at its next use
        quint64 generation = 0;     // counts the times it was made again
        std::chrono::steady_clock::time_point lastReconnect{};
        quint64 reachedSeen = 0;    // m_reached at the last try
    };
    // The calling thread's connection: a reader's own, else the writing one.
    [[nodiscard]] Connection &current() const;

    void openSqlite(const QString &path);
    void openPostgres(const QString &url, const QString &password);
    void configure(QSqlDatabase &db);
    // Refuses a version table that does not hold exactly one version, or a newer version.
    void checkSchemaVersion() const;
    void useWriteAheadLog();
    void savepoint(const std::function<void()> &body);
    // The statements that begin and end transactions and savepoints; the error, none when it ran.
    std::optional<QString> control(Connection &c, Control what);
    void dropGroup();
    void committed();
    // PostgreSQL only: whether the connection still answers; a lost one is marked so. Asked
    // after a failure, to tell a broken connection from a refused statement.
    bool stillConnected(Connection &c);
    // The failure to throw after `error`: DatabaseUnavailable when the connection went with it.
    [[noreturn]] void fail(Connection &c, const QString &message);
    [[noreturn]] void fail(Connection &c, const QSqlError &error, const QString &message);
    // Before a connection is used: a lost one is made again, or DatabaseUnavailable.
    void ensureConnected(Connection &c);
    bool reopen(Connection &c);
    [[nodiscard]] QString readOnlyStatement() const;
    // What every new connection of its kind is told first: a reader only reads, a writer on
    // PostgreSQL is serializable. Empty: nothing.
    [[nodiscard]] QString sessionStatement(const Connection &c) const;
    void openConnection(bool readsOnly);
    // A refused statement's error: marks the connection when it is a WriteConflict.
    bool conflicted(Connection &c, const QSqlError &error) const;
    // PostgreSQL: the group's mark, written just before its commit, so that a commit whose answer
    // was lost with the connection can be looked up once the database is back.
    [[nodiscard]] QString markCommit(Connection &c);

    QString m_description;
    bool m_sqlite = true;
    qint64 m_lastMarkSweep = 0;   // commit marks older than an hour are removed now and then
    mutable Connection m_writer;
    std::atomic<quint64> m_reached{0};   // counts the connections opened: a new one means the database answers
    mutable std::shared_mutex m_readersLock;
    std::atomic<bool> m_listening{false};
    std::mutex m_listenerLock;
    StatementListener m_listener;
    std::map<std::thread::id, std::unique_ptr<Connection>> m_readers;
    std::unique_ptr<WalCheckpointer> m_checkpointer;   // SQLite's, once the file is in write-ahead mode
};

} // namespace brevadine::server
