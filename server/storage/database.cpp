// server/storage/database.cpp
#include "server/storage/database.h"

#include "server/storage/migrations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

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

Database::Database(const QString &dataDir, const QString &url)
    : m_connectionName(QStringLiteral("brevadine-server-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (url.isEmpty())
        openSqlite(sqliteFileIn(dataDir));
    else
        openPostgres(url);

    // Every refusal comes before the first write, the journal mode included: a refused file is
    // left byte for byte as it was.
    const QStringList tables = m_db.tables();
    const bool ours = tables.contains(QStringLiteral("schema_version"));
    if (!ours && !tables.isEmpty())
        throw StorageError(QStringLiteral("%1 holds tables but no schema version: it is not a Brevadine server "
                                          "database. It was not changed.")
                               .arg(sentenceStart(m_description)));
    if (ours)
        checkSchemaVersion();
    if (url.isEmpty())
        useWriteAheadLog();
    if (!ours) {
        transaction([this] {
            run(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"));
            run(QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"));
        });
    }
    migrate(*this);
}

void Database::checkSchemaVersion() const
{
    QSqlQuery query(m_db);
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
    QSqlQuery journal(m_db);
    if (!journal.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
        throw StorageError(QStringLiteral("Cannot use %1: %2").arg(m_description, errorText(journal.lastError())));
}

Database::~Database()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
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

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    if (!m_db.open())
        throw StorageError(QStringLiteral("Cannot open %1: %2").arg(m_description, errorText(m_db.lastError())));
    if (!existed)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // SQLite opens any file lazily; reading every page now turns a damaged or foreign file into
    // a clear refusal at start instead of a failure in the middle of a call.
    QSqlQuery check(m_db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")))
        throw StorageError(QStringLiteral("Cannot read %1: %2. It was not changed.")
                               .arg(m_description, errorText(check.lastError())));
    if (!check.next() || check.value(0).toString() != u"ok")
        throw StorageError(QStringLiteral("%1 is damaged (%2). It was not changed.")
                               .arg(sentenceStart(m_description), check.value(0).toString()));
    check.finish();
}

void Database::openPostgres(const QString &url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || (parsed.scheme() != u"postgresql" && parsed.scheme() != u"postgres"))
        throw StorageError(QStringLiteral("--database takes a postgresql://user:password@host:port/name URL"));
    const QString name = parsed.path().mid(1);
    m_description = QStringLiteral("the PostgreSQL database %1 on %2").arg(name, parsed.host());
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw StorageError(QStringLiteral("Cannot open %1: the Qt PostgreSQL driver (QPSQL) is not installed")
                               .arg(m_description));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    m_db.setHostName(parsed.host());
    m_db.setPort(parsed.port(5432));
    m_db.setDatabaseName(name);
    m_db.setUserName(parsed.userName());
    m_db.setPassword(parsed.password());
    if (!m_db.open())
        throw StorageError(QStringLiteral("Cannot open %1: %2").arg(m_description, errorText(m_db.lastError())));
}

int Database::schemaVersion() const
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT version FROM schema_version")) || !query.next())
        throw StorageError(QStringLiteral("Cannot read the schema version of %1: %2")
                               .arg(m_description, errorText(query.lastError())));
    return query.value(0).toInt();
}

void Database::transaction(const std::function<void()> &body)
{
    if (m_inTransaction) {   // one level: a body that calls transaction() joins the outer one
        body();
        return;
    }
    if (m_inGroup) {
        savepoint(body);
        return;
    }
    if (!m_db.transaction())
        throw StorageError(QStringLiteral("Cannot start a transaction on %1: %2")
                               .arg(m_description, errorText(m_db.lastError())));
    m_inTransaction = true;
    ++m_transactionSerial;
    try {
        body();
    } catch (...) {
        m_inTransaction = false;
        m_db.rollback();
        m_afterCommit.clear();
        throw;
    }
    m_inTransaction = false;
    if (!m_db.commit()) {
        const QString text = errorText(m_db.lastError());
        m_db.rollback();
        m_afterCommit.clear();
        throw StorageError(QStringLiteral("Cannot commit to %1: %2").arg(m_description, text));
    }
    committed();
}

void Database::group(const std::function<void()> &body)
{
    if (m_inGroup || m_inTransaction) {
        body();
        return;
    }
    if (!m_db.transaction())
        throw StorageError(QStringLiteral("Cannot start a transaction on %1: %2")
                               .arg(m_description, errorText(m_db.lastError())));
    m_inGroup = true;
    m_groupBroken.reset();
    try {
        body();
    } catch (...) {
        dropGroup();
        throw;
    }
    if (m_groupBroken) {
        const QString reason = *m_groupBroken;
        dropGroup();
        throw StorageError(reason);
    }
    m_inGroup = false;
    if (!m_db.commit()) {
        const QString text = errorText(m_db.lastError());
        dropGroup();
        throw StorageError(QStringLiteral("Cannot commit to %1: %2").arg(m_description, text));
    }
    committed();
}

void Database::afterCommit(std::function<void()> callback)
{
    if (!m_inTransaction && !m_inGroup)
        callback();
    else
        m_afterCommit.push_back(std::move(callback));
}

// One call's transaction inside a group. Both databases take the standard statements; they are
// not prepared, since PostgreSQL prepares only queries and data changes.
void Database::savepoint(const std::function<void()> &body)
{
    if (const std::optional<QString> error = execute(QStringLiteral("SAVEPOINT call"))) {
        m_groupBroken = QStringLiteral("Cannot start a transaction on %1: %2").arg(m_description, *error);
        throw StorageError(*m_groupBroken);
    }
    m_inTransaction = true;
    ++m_transactionSerial;   // each call of a group is a transaction of its own to what notes changes
    const size_t callbacks = m_afterCommit.size();
    try {
        body();
    } catch (...) {
        m_inTransaction = false;
        m_afterCommit.resize(callbacks);
        // SQLite may have rolled the whole transaction back by itself (a full disk, say): then
        // the savepoint is gone, and the group fails as a whole.
        const bool undone = !execute(QStringLiteral("ROLLBACK TO SAVEPOINT call"))
                            && !execute(QStringLiteral("RELEASE SAVEPOINT call"));
        if (!undone && !m_groupBroken) {
            QString cause = QStringLiteral("the call failed");
            try {
                throw;
            } catch (const std::exception &error) {
                cause = QString::fromUtf8(error.what());
            } catch (...) {
            }
            m_groupBroken = QStringLiteral("Cannot undo a failed call's writes on %1 (%2)").arg(m_description, cause);
        }
        throw;
    }
    m_inTransaction = false;
    if (const std::optional<QString> error = execute(QStringLiteral("RELEASE SAVEPOINT call"))) {
        m_groupBroken = QStringLiteral("Cannot commit to %1: %2").arg(m_description, *error);
        throw StorageError(*m_groupBroken);
    }
}

std::optional<QString> Database::execute(const QString &sql)
{
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return std::nullopt;
    return errorText(query.lastError());
}

void Database::dropGroup()
{
    m_inGroup = false;
    m_inTransaction = false;
    m_db.rollback();
    m_afterCommit.clear();
}

void Database::committed()
{
    for (const std::function<void()> &callback : std::exchange(m_afterCommit, {}))
        callback();
}

QSqlQuery Database::run(const QString &sql, std::initializer_list<QVariant> values)
{
    return run(sql, QVariantList(values));
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Without parameters the statement runs as it is: PostgreSQL's driver prepares a statement
    // as PREPARE ... AS, which takes no schema statement.
    if (values.isEmpty()) {
        if (!query.exec(sql))
            throw StorageError(QStringLiteral("A statement failed on %1: %2").arg(m_description, errorText(query.lastError())));
        return query;
    }
    if (!query.prepare(sql))
        throw StorageError(QStringLiteral("Cannot prepare a statement on %1: %2")
                               .arg(m_description, errorText(query.lastError())));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw StorageError(QStringLiteral("A statement failed on %1: %2").arg(m_description, errorText(query.lastError())));
    return query;
}

} // namespace brevadine::server
