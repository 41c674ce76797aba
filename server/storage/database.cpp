// server/storage/database.cpp
#include "server/storage/database.h"

#include "server/storage/migrations.h"
#include "server/storage/wal_checkpointer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

#include <mutex>
#include <utility>

namespace brevadine::server {

namespace {

QString errorText(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

// "the database file X" at the start of a sentence.
QString sentenceStart(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

QString Database::sqliteFileIn(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("brevadine.sqlite"));
}

Database::Database(const QString &dataDir, const QString &url, const QString &password)
{
    m_writer.name = QStringLiteral("brevadine-server-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_sqlite = url.isEmpty();
    if (m_sqlite)
        openSqlite(sqliteFileIn(dataDir));
    else
        openPostgres(url, password);

    // Every refusal comes before the first write, the journal mode included: a refused file is
    // left byte for byte as it was.
    const QStringList tables = m_writer.db.tables();
    const bool ours = tables.contains(QStringLiteral("schema_version"));
    if (!ours && !tables.isEmpty())
        throw StorageError(QStringLiteral("%1 holds tables but no schema version: it is not a Brevadine server "
                                          "database. It was not changed.")
                               .arg(sentenceStart(m_description)));
    if (ours)
        checkSchemaVersion();
    if (m_sqlite)
        useWriteAheadLog();
    // One commit for the whole way to the current schema: each is a sync to disk, and a new
    // database took eight of them (a quarter of the first launch on a busy disk). A failed step
    // leaves the database as it was.
    transaction([&] {
        if (!ours) {
            run(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"));
            run(QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"));
        }
        migrate(*this);
    });
}

void Database::checkSchemaVersion() const
{
    QSqlQuery query(m_writer.db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM schema_version")) || !query.next())
        throw StorageError(QStringLiteral("Cannot read the schema version of %1: %2. It was not changed.")
                               .arg(m_description, errorText(query.lastError())));
    if (query.value(0).toInt() != 1)
        throw StorageError(QStringLiteral("%1 has %2 rows in its schema version table instead of one: it is not a "
                                          "usable Brevadine server database. It was not changed.")
                               .arg(sentenceStart(m_description))
                               .arg(query.value(0).toInt()));
    const int found = schemaVersion();
    if (found > currentSchemaVersion())
        throw StorageError(QStringLiteral("%1 has schema version %2, newer than this server's %3; use a newer "
                                          "server. It was not changed.")
                               .arg(sentenceStart(m_description))
                               .arg(found)
                               .arg(currentSchemaVersion()));
}

void Database::useWriteAheadLog()
{
    // A write-ahead log syncs once per commit instead of for the journal and the file both.
    QSqlQuery journal(m_writer.db);
    if (!journal.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
        throw StorageError(QStringLiteral("Cannot use %1: %2").arg(m_description, errorText(journal.lastError())));
    // Room for a big write's pages until its commit: with SQLite's 2 MB a script's thousands of
    // blocks spill to the log page by page in the middle of the write, on the event loop. Its
    // result is not checked: without it writes are slower, never wrong.
    (void)journal.exec(QStringLiteral("PRAGMA cache_size = -65536"));
    // Every commit waits for the log on disk: an answered save survives the machine going down.
    // Only a group asked for with Durability::Later commits without (and sets this back after).
    if (!journal.exec(QStringLiteral("PRAGMA synchronous = FULL")))
        throw StorageError(QStringLiteral("Cannot use %1: %2").arg(m_description, errorText(journal.lastError())));
    // The log is folded back on a thread of its own; the writer does it only when that falls
    // far behind. Not checked, as the cache: SQLite's own folding is slower for everyone, never wrong.
    (void)journal.exec(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(WalCheckpointer::kWriterFoldsAbovePages));
    // SQLite starts a folded log again from its beginning but keeps the file as large as it ever
    // grew (tens of megabytes after a big delete); past this it is cut back at the first commit
    // after the restart. As large as a fold lets it grow, so that ordinary writes never have to
    // grow the file again. Not checked: a larger log is slower to read, never wrong.
    (void)journal.exec(QStringLiteral("PRAGMA journal_size_limit = %1").arg(WalCheckpointer::kFoldAboveBytes));
    m_checkpointer = std::make_unique<WalCheckpointer>(m_writer.db.databaseName());
}

Database::~Database()
{
    m_checkpointer.reset();   // its connection goes before the writer's
    // Reader threads close their own connections before they end; what is left here was
    // never closed by its thread.
    for (auto &[thread, reader] : m_readers) {
        reader->idleStatements.clear();
        reader->controls = {};
        reader->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(reader->name);
    }
    m_writer.idleStatements.clear();
    m_writer.controls = {};
    m_writer.db.close();
    m_writer.db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_writer.name);
}

void Database::openSqlite(const QString &path)
{
    m_description = QStringLiteral("the database file %1").arg(QDir::toNativeSeparators(path));
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw StorageError(QStringLiteral("Cannot create the data folder %1").arg(info.absolutePath()));
    const bool existed = info.exists();
    if (existed && (!info.isFile() || !info.isReadable() || !info.isWritable()))
        throw StorageError(QStringLiteral("Cannot open %1: it is not a readable and writable file").arg(m_description));
    // SQLite takes an empty file for a new database; ours never is one, so something else made it.
    if (existed && info.size() == 0)
        throw StorageError(QStringLiteral("%1 is empty: it is not a Brevadine server database. It was not changed.")
                               .arg(sentenceStart(m_description)));

    m_writer.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_writer.name);
    m_writer.db.setDatabaseName(path);
    configure(m_writer.db);
    if (!m_writer.db.open())
        throw StorageError(QStringLiteral("Cannot open %1: %2").arg(m_description, errorText(m_writer.db.lastError())));
    if (!existed)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // SQLite opens any file lazily; reading every page now turns a damaged or foreign file into
    // a clear refusal at start instead of a failure in the middle of a call.
    QSqlQuery check(m_writer.db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")))
        throw StorageError(QStringLiteral("Cannot read %1: %2. It was not changed.")
                               .arg(m_description, errorText(check.lastError())));
    if (!check.next() || check.value(0).toString() != u"ok")
        throw StorageError(QStringLiteral("%1 is damaged (%2). It was not changed.")
                               .arg(sentenceStart(m_description), check.value(0).toString()));
    check.finish();
}

void Database::openPostgres(const QString &url, const QString &password)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || (parsed.scheme() != u"postgresql" && parsed.scheme() != u"postgres"))
        throw StorageError(QStringLiteral("--database takes a postgresql://user:password@host:port/name URL"));
    const QString name = parsed.path().mid(1);
    m_description = QStringLiteral("the PostgreSQL database %1 on %2").arg(name, parsed.host());
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw StorageError(QStringLiteral("Cannot open %1: the Qt PostgreSQL driver (QPSQL) is not installed")
                               .arg(m_description));
    m_writer.db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_writer.name);
    m_writer.db.setHostName(parsed.host());
    m_writer.db.setPort(parsed.port(5432));
    m_writer.db.setDatabaseName(name);
    m_writer.db.setUserName(parsed.userName());
    m_writer.db.setPassword(password.isEmpty() ? parsed.password() : password);
    configure(m_writer.db);
    if (!m_writer.db.open())
        throw StorageError(QStringLiteral("Cannot open %1: %2").arg(m_description, errorText(m_writer.db.lastError())));
    QSqlQuery(m_writer.db).exec(sessionStatement(m_writer));
}

void Database::configure(QSqlDatabase &db)
{
    // Readers and the writer share the file: a reader waits for the lock a moment instead of
    // failing at once while the write-ahead log is folded back.
    if (m_sqlite)
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    else   // a connection made again while the database is away must not hold the event loop long
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
}

void Database::openReader()
{
    openConnection(true);
}

void Database::openWriter()
{
    if (m_sqlite)
        throw StorageError(QStringLiteral("SQLite has one writing connection"));
    openConnection(false);
}

void Database::openConnection(bool readsOnly)
{
    auto connection = std::make_unique<Connection>();
    connection->name = m_writer.name + (readsOnly ? QStringLiteral("-reader-") : QStringLiteral("-writer-"))
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    connection->readsOnly = readsOnly;
    connection->db = QSqlDatabase::cloneDatabase(m_writer.name, connection->name);
    configure(connection->db);
    if (!connection->db.open())
        throw StorageError(QStringLiteral("Cannot open %1 for %2: %3")
                               .arg(m_description, readsOnly ? QStringLiteral("reading") : QStringLiteral("writing"),
                                    errorText(connection->db.lastError())));
    // A reader: the database refuses writes on this connection as well, should one get past run().
    if (const QString first = sessionStatement(*connection); !first.isEmpty())
        QSqlQuery(connection->db).exec(first);
    if (m_sqlite) {
        // The readers map the file rather than each copying its pages into a cache of its own:
        // a long draft's tree read touches thousands of pages. A reader never writes the file.
        QSqlQuery mapped(connection->db);
        mapped.exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
    }
    ++m_reached;
    const std::unique_lock lock(m_readersLock);
    m_readers[std::this_thread::get_id()] = std::move(connection);
}

void Database::closeReader()
{
    std::unique_ptr<Connection> reader;
    {
        const std::unique_lock lock(m_readersLock);
        const auto it = m_readers.find(std::this_thread::get_id());
        if (it == m_readers.end())
            return;
        reader = std::move(it->second);
        m_readers.erase(it);
    }
    reader->idleStatements.clear();
    reader->controls = {};
    reader->db.close();
    reader->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(reader->name);
}

QString Database::sessionStatement(const Connection &c) const
{
    if (c.readsOnly)
        return readOnlyStatement();
    return m_sqlite ? QString() : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL REPEATABLE READ");
}

bool Database::conflicted(Connection &c, const QSqlError &error) const
{
    // 40001: a row this transaction writes was changed by one committed since its snapshot; 40P01:
    // a deadlock, this transaction chosen to end it; 23505: a key another transaction took
    // meanwhile (run again, the call sees it taken and answers so).
    const QString code = error.nativeErrorCode();
    if (m_sqlite || (code != u"40001" && code != u"40P01" && code != u"23505"))
        return false;
    c.conflict = true;
    return true;
}

QString Database::readOnlyStatement() const
{
    return m_sqlite ? QStringLiteral("PRAGMA query_only = 1") : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
}

bool Database::stillConnected(Connection &c)
{
    if (m_sqlite || c.lost)
        return !c.lost;
    QSqlQuery probe(c.db);
    if (c.db.isOpen() && probe.exec(QStringLiteral("SELECT 1")))
        return true;
    c.lost = true;
    return false;
}

void Database::fail(Connection &c, const QString &message)
{
    // Inside a transaction the statement's failure aborted it: the probe waits for the rollback.
    if (!c.inTransaction && !c.inGroup && !stillConnected(c))
        throw DatabaseUnavailable(QStringLiteral("%1 cannot be reached (%2)").arg(sentenceStart(m_description), message));
    throw StorageError(message);
}

void Database::fail(Connection &c, const QSqlError &error, const QString &message)
{
    if (conflicted(c, error))
        throw WriteConflict{};
    fail(c, message);
}

bool Database::reopen(Connection &c)
{
    const auto now = std::chrono::steady_clock::now();
    // Another connection that reached the database since this one last tried tells that it is
    // back: then a read answered is never followed by a write refused for the pause.
    const quint64 reached = m_reached;
    if (now - c.lastReconnect < kReconnectPause && reached == c.reachedSeen)
        return false;
    c.lastReconnect = now;
    c.reachedSeen = reached;
    c.idleStatements.clear();   // prepared on the connection that went
    c.controls = {};
    ++c.generation;
    c.db.close();
    if (!c.db.open())
        return false;
    c.reachedSeen = ++m_reached;
    if (const QString first = sessionStatement(c); !first.isEmpty())
        QSqlQuery(c.db).exec(first);
    c.lost = false;
    return true;
}

bool Database::reconnect()
{
    Connection &c = current();
    return !c.lost || reopen(c);
}

void Database::ensureConnected(Connection &c)
{
    if (c.lost && !reopen(c))
        throw DatabaseUnavailable(QStringLiteral("%1 cannot be reached").arg(sentenceStart(m_description)));
}

std::optional<bool> Database::commitOutcome(const QString &mark)
{
    Connection &c = current();
    if (c.lost && !reopen(c))
        return std::nullopt;
    QSqlQuery query(c.db);
    query.prepare(QStringLiteral("SELECT 1 FROM commit_marks WHERE id = ?"));
    query.bindValue(0, mark);
    if (!query.exec()) {
        stillConnected(c);
        return std::nullopt;
    }
    return query.next();
}

Database::Connection &Database::current() const
{
    const std::shared_lock lock(m_readersLock);
    if (!m_readers.empty()) {
        const auto it = m_readers.find(std::this_thread::get_id());
        if (it != m_readers.end())
            return *it->second;
    }
    return m_writer;
}

void Database::requireWriter() const
{
    if (current().readsOnly)
        throw WriteOnReader{};
}

int Database::schemaVersion() const
{
    QSqlQuery query(current().db);
    if (!query.exec(QStringLiteral("SELECT version FROM schema_version")) || !query.next())
        throw StorageError(QStringLiteral("Cannot read the schema version of %1: %2")
                               .arg(m_description, errorText(query.lastError())));
    return query.value(0).toInt();
}

void Database::transaction(const std::function<void()> &body)
{
    Connection &c = current();
    if (c.inTransaction) {   // one level: a body that calls transaction() joins the outer one
        body();
        return;
    }
    if (c.inGroup) {
        savepoint(body);
        return;
    }
    ensureConnected(c);
    c.conflict = false;
    if (const std::optional<QString> error = control(c, Control::Begin))
        fail(c, QStringLiteral("Cannot start a transaction on %1: %2").arg(m_description, *error));
    c.inTransaction = true;
    ++c.transactionSerial;
    try {
        body();
    } catch (...) {
        c.inTransaction = false;
        const bool rolledBack = !control(c, Control::Rollback);
        c.afterCommit.clear();
        if (!rolledBack && !stillConnected(c))
            throw DatabaseUnavailable(QStringLiteral("%1 cannot be reached").arg(sentenceStart(m_description)));
        throw;
    }
    c.inTransaction = false;
    if (const std::optional<QString> error = control(c, Control::Commit)) {
        control(c, Control::Rollback);
        c.afterCommit.clear();
        if (std::exchange(c.conflict, false))
            throw WriteConflict{};
        fail(c, QStringLiteral("Cannot commit to %1: %2").arg(m_description, *error));
    }
    committed();
}

QString Database::markCommit(Connection &c)
{
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Kept prepared as any statement: a fresh one would cost a prepare and a deallocation per batch.
    run(QStringLiteral("INSERT INTO commit_marks (id, committed_at) VALUES (?, ?)"), {mark, now});
    // A mark is asked for only right after its commit: an hour's worth is plenty.
    constexpr qint64 kHour = 3600 * 1000;
    if (now - m_lastMarkSweep > kHour / 6) {
        m_lastMarkSweep = now;
        QSqlQuery sweep(c.db);
        sweep.prepare(QStringLiteral("DELETE FROM commit_marks WHERE committed_at < ?"));
        sweep.bindValue(0, now - kHour);
        sweep.exec();
    }
    return mark;
}

void Database::group(const std::function<void()> &body)
{
    group(body, Durability::OnDisk);
}

void Database::group(const std::function<void()> &body, Durability durability)
{
    Connection &c = current();
    if (c.inGroup || c.inTransaction) {
        body();
        return;
    }
    if (c.readsOnly)
        throw WriteOnReader{};
    ensureConnected(c);
    // SQLite's is a setting of the connection, outside a transaction, and back to a full sync
    // whatever becomes of the group; PostgreSQL's is the transaction's own.
    struct FullSyncAgain
    {
        QSqlDatabase *db = nullptr;
        ~FullSyncAgain()
        {
            if (db)
                QSqlQuery(*db).exec(QStringLiteral("PRAGMA synchronous = FULL"));
        }
    } fullSyncAgain;
    if (durability == Durability::Later && m_sqlite && QSqlQuery(c.db).exec(QStringLiteral("PRAGMA synchronous = NORMAL")))
        fullSyncAgain.db = &c.db;
    if (const std::optional<QString> error = control(c, Control::Begin))
        fail(c, QStringLiteral("Cannot start a transaction on %1: %2").arg(m_description, *error));
    if (durability == Durability::Later && !m_sqlite)
        QSqlQuery(c.db).exec(QStringLiteral("SET LOCAL synchronous_commit = off"));
    c.inGroup = true;
    c.conflict = false;
    c.groupBroken.reset();
    c.savepointHeld = false;
    const auto unreachable = [this] {
        return DatabaseUnavailable(QStringLiteral("%1 cannot be reached").arg(sentenceStart(m_description)));
    };
    QString mark;
    try {
        body();
        // The last call's savepoint, released on its own: a transaction that ended under the
        // group (its savepoints gone with it) fails here instead of committing nothing.
        if (std::exchange(c.savepointHeld, false) && !c.groupBroken)
            if (const std::optional<QString> error = control(c, Control::ReleaseSavepoint))
                c.groupBroken = QStringLiteral("Cannot commit to %1: %2").arg(m_description, *error);
        // Also when a handler caught what a statement threw: a serializable transaction that
        // met a conflict must not commit.
        if (c.conflict)
            throw WriteConflict{};
        if (c.groupBroken)
            throw StorageError(*c.groupBroken);
        if (!m_sqlite)
            mark = markCommit(c);
    } catch (...) {
        dropGroup();
        if (!stillConnected(c))
            throw unreachable();
        if (std::exchange(c.conflict, false))
            throw WriteConflict{};
        throw;
    }
    c.inGroup = false;
    c.savepointHeld = false;
    if (const std::optional<QString> error = control(c, Control::Commit)) {
        const QString text = *error;
        if (std::exchange(c.conflict, false)) {
            dropGroup();
            throw WriteConflict{};
        }
        if (!m_sqlite && !stillConnected(c)) {
            // The commit was sent and its answer went with the connection: whether it is on disk
            // is told by its mark once the database is back.
            auto pending = std::make_shared<DatabaseUnavailable::PendingCommit>(
                DatabaseUnavailable::PendingCommit{mark, std::exchange(c.afterCommit, {})});
            dropGroup();
            throw DatabaseUnavailable(QStringLiteral("%1 went away during a commit").arg(sentenceStart(m_description)),
                                      std::move(pending));
        }
        dropGroup();
        throw StorageError(QStringLiteral("Cannot commit to %1: %2").arg(m_description, text));
    }
    if (durability == Durability::Later && m_checkpointer)
        m_checkpointer->committedUnsynced();
    committed();
}

void Database::claim(const QString &name)
{
    // A write of the same row: the second transaction waits for the first, and is refused once
    // that one commits (its snapshot is older), so it runs again and reads what the first wrote.
    if (!m_sqlite)
        run(QStringLiteral("INSERT INTO write_claims (name, claimed) VALUES (?, 1) "
                           "ON CONFLICT (name) DO UPDATE SET claimed = write_claims.claimed + 1"),
            {name});
}

void Database::afterCommit(std::function<void()> callback)
{
    Connection &c = current();
    if (c.readsOnly)   // what waits for a commit belongs to a write
        throw WriteOnReader{};
    if (!c.inTransaction && !c.inGroup)
        callback();
    else
        c.afterCommit.push_back(std::move(callback));
}

// One call's transaction inside a group, in the standard statements both databases take.
void Database::savepoint(const std::function<void()> &body)
{
    Connection &c = current();
    const Control begin = std::exchange(c.savepointHeld, false) ? Control::NextSavepoint : Control::Savepoint;
    if (const std::optional<QString> error = control(c, begin)) {
        c.groupBroken = QStringLiteral("Cannot start a transaction on %1: %2").arg(m_description, *error);
        throw StorageError(*c.groupBroken);
    }
    c.inTransaction = true;
    ++c.transactionSerial;   // each call of a group is a transaction of its own to what notes changes
    const size_t callbacks = c.afterCommit.size();
    try {
        body();
    } catch (...) {
        c.inTransaction = false;
        c.afterCommit.resize(callbacks);
        // SQLite may have rolled the whole transaction back by itself (a full disk, say): then
        // the savepoint is gone, and the group fails as a whole.
        const bool undone = !control(c, Control::RollbackToSavepoint) && !control(c, Control::ReleaseSavepoint);
        if (!undone && !c.groupBroken) {
            QString cause = QStringLiteral("the call failed");
            try {
                throw;
            } catch (const std::exception &error) {
                cause = QString::fromUtf8(error.what());
            } catch (...) {
            }
            c.groupBroken = QStringLiteral("Cannot undo a failed call's writes on %1 (%2)").arg(m_description, cause);
        }
        throw;
    }
    c.inTransaction = false;
    if (!m_sqlite) {
        // Each statement is a round trip to PostgreSQL: the release goes with the next call's
        // savepoint, the last one's before the group's commit.
        c.savepointHeld = true;
        return;
    }
    if (const std::optional<QString> error = control(c, Control::ReleaseSavepoint)) {
        c.groupBroken = QStringLiteral("Cannot commit to %1: %2").arg(m_description, *error);
        throw StorageError(*c.groupBroken);
    }
}

std::optional<QString> Database::control(Connection &c, Control what)
{
    static const std::array<QString, kControls> kText{
        QStringLiteral("BEGIN"),          QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"),       QStringLiteral("SAVEPOINT call"),
        QStringLiteral("RELEASE SAVEPOINT call"), QStringLiteral("ROLLBACK TO SAVEPOINT call"),
        QStringLiteral("RELEASE SAVEPOINT call; SAVEPOINT call")};
    const auto index = std::size_t(what);
    if (!m_sqlite) {
        // PostgreSQL's driver prepares only queries and data changes, and its commit tells a
        // commit from the rollback that ends a failed transaction.
        bool ran = false;
        switch (what) {
        case Control::Begin: ran = c.db.transaction(); break;
        case Control::Commit: ran = c.db.commit(); break;
        case Control::Rollback: ran = c.db.rollback(); break;
        default: {
            QSqlQuery query(c.db);
            if (query.exec(kText[index]))
                return std::nullopt;
            conflicted(c, query.lastError());
            return errorText(query.lastError());
        }
        }
        if (ran)
            return std::nullopt;
        conflicted(c, c.db.lastError());
        return errorText(c.db.lastError());
    }
    // Kept prepared: every call of a batch runs four of these.
    std::optional<QSqlQuery> &kept = c.controls[index];
    if (!kept) {
        QSqlQuery query(c.db);
        if (!query.prepare(kText[index]))
            return errorText(query.lastError());
        kept = std::move(query);
    }
    std::optional<QString> error;
    if (!kept->exec())
        error = errorText(kept->lastError());
    kept->finish();
    return error;
}

void Database::dropGroup()
{
    Connection &c = current();
    c.inGroup = false;
    c.inTransaction = false;
    c.savepointHeld = false;
    control(c, Control::Rollback);
    c.afterCommit.clear();
}

void Database::committed()
{
    if (m_checkpointer && !current().readsOnly)
        m_checkpointer->committed();
    for (const std::function<void()> &callback : std::exchange(current().afterCommit, {}))
        callback();
}

Database::Rows::~Rows()
{
    if (!m_home)
        return;
    m_query.finish();   // a kept SQLite statement must not hold its read snapshot
    if (m_home->idleStatements.size() < Connection::kKeptStatements && m_generation == m_home->generation)
        m_home->idleStatements.emplace(std::move(m_sql), std::move(m_query));
}

Database::Rows Database::run(const QString &sql, std::initializer_list<QVariant> values)
{
    return run(sql, QVariantList(values));
}

void Database::setStatementListener(StatementListener listener)
{
    const std::lock_guard lock(m_listenerLock);
    m_listener = std::move(listener);
    m_listening = bool(m_listener);
}

Database::Rows Database::run(const QString &sql, const QVariantList &values)
{
    if (m_listening) {
        const std::lock_guard lock(m_listenerLock);
        if (m_listener)
            m_listener(sql);
    }
    Connection &c = current();
    if (c.readsOnly && !sql.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive))
        throw WriteOnReader{};
    if (!c.inTransaction && !c.inGroup)
        ensureConnected(c);
    // Without parameters the statement runs as it is: PostgreSQL's driver prepares a statement
    // as PREPARE ... AS, which takes no schema statement.
    if (values.isEmpty()) {
        QSqlQuery query(c.db);
        query.setForwardOnly(true);
        if (!query.exec(sql))
            fail(c, query.lastError(), QStringLiteral("A statement failed on %1: %2").arg(m_description, errorText(query.lastError())));
        return Rows(std::move(query), nullptr, {});
    }
    QSqlQuery query;
    if (const auto kept = c.idleStatements.find(sql); kept != c.idleStatements.end()) {
        query = std::move(kept->second);
        c.idleStatements.erase(kept);
    } else {
        query = QSqlQuery(c.db);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            fail(c, QStringLiteral("Cannot prepare a statement on %1: %2").arg(m_description, errorText(query.lastError())));
    }
    for (int i = 0; i < int(values.size()); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        // Kept for its next run: PostgreSQL's prepared statement outlives the transaction this
        // failure aborted, and freeing it now, inside that transaction, would fail and leave it
        // on the server (a write conflict under load fails many such statements).
        (void)Rows(std::move(query), &c, sql, c.generation);
        fail(c, error, QStringLiteral("A statement failed on %1: %2").arg(m_description, errorText(error)));
    }
    return Rows(std::move(query), &c, sql, c.generation);
}

} // namespace brevadine::server
