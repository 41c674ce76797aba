// tests/server/storage_test.cpp: the database at start: created and migrated once, refused and
// left untouched when it is damaged, foreign or newer; a failed transaction leaves nothing.
#include "common/json_text.h"
#include "server/storage/database.h"
#include "server/storage/migrations.h"
#include "protocol/records.h"
#include "server/storage/record_store.h"
#include "server/storage/wal_checkpointer.h"
#include "tests/server/query_plans.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/server/test_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <array>
#include <cctype>

namespace brevadine::server {
namespace {

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A database made by someone else, in SQLite's default rollback-journal mode: opening it as ours
// must not switch it to a write-ahead log, which rewrites its header.
void writeForeignDatabase(const QString &path)
{
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")));
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO notes VALUES ('kept')")));
    }
    QSqlDatabase::removeDatabase(connection);
}

// Ours, changed by `change` and closed again.
void writeOwnDatabase(const QString &path, const QString &change, const QVariantList &values = {})
{
    QTemporaryDir other;
    {
        Database database(other.path(), {});
        database.run(change, values);
    }
    ASSERT_TRUE(QFile::copy(Database::sqliteFileIn(other.path()), path));
}

std::string startError(const QString &dir)
{
    try {
        Database database(dir, {});
    } catch (const StorageError &error) {
        return error.what();
    }
    return {};
}

qint64 countRows(Database &database, const QString &table)
{
    QSqlQuery query = database.run(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return query.next() ? query.value(0).toLongLong() : -1;
}

TEST(ServerStorage, ANewDatabaseIsMigratedOnceAndOpensAgain)
{
    QTemporaryDir dir;
    {
        Database database(dir.path(), {});
        EXPECT_EQ(database.schemaVersion(), currentSchemaVersion());
        database.run(QStringLiteral("INSERT INTO accounts (id, email, password_hash, password_salt, "
                                    "password_iterations, profile_id, scopes, blocked, created_at) "
                                    "VALUES ('a', 'ann@example.com', 'h', 's', 1, 'p', '', 0, 0)"));
    }
    Database again(dir.path(), {});
    EXPECT_EQ(again.schemaVersion(), currentSchemaVersion());
    EXPECT_EQ(countRows(again, QStringLiteral("accounts")), 1);
}

struct RefusedFile
{
    const char *name;
    std::function<void(const QString &path)> make;
    const char *message;
};

class RefusedDatabase : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedDatabase, StopsWithAClearMessageAndLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = Database::sqliteFileIn(dir.path());
    GetParam().make(path);
    const QByteArray before = digestOf(path);
    const std::string error = startError(dir.path());
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_NE(error.find("was not changed"), std::string::npos) << error;
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(error.front()))) << error;
    EXPECT_EQ(error.find("unknown database error"), std::string::npos) << error;
    EXPECT_EQ(digestOf(path), before);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedDatabase, ::testing::Values(
    RefusedFile{"not_a_database", [](const QString &path) { writeFile(path, QByteArray(8192, 'x')); }, "Cannot read"},
    RefusedFile{"truncated_header",
                [](const QString &path) {
                    QTemporaryDir other;
                    { Database database(other.path(), {}); }
                    QFile source(Database::sqliteFileIn(other.path()));
                    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
                    QByteArray bytes = source.readAll();
                    bytes.replace(0, 16, QByteArray(16, 'z'));   // the magic header line
                    writeFile(path, bytes);
                },
                "Cannot read"},
    RefusedFile{"newer_schema",
                [](const QString &path) {
                    writeOwnDatabase(path, QStringLiteral("UPDATE schema_version SET version = ?"),
                                     {currentSchemaVersion() + 1});
                },
                "newer than this server's"},
    RefusedFile{"foreign_database",
                [](const QString &path) { writeOwnDatabase(path, QStringLiteral("DROP TABLE schema_version")); },
                "not a Brevadine server database"},
    RefusedFile{"foreign_database_without_write_ahead_log", writeForeignDatabase, "not a Brevadine server database"},
    RefusedFile{"empty_file", [](const QString &path) { writeFile(path, {}); }, "is empty"},
    RefusedFile{"empty_version_table",
                [](const QString &path) { writeOwnDatabase(path, QStringLiteral("DELETE FROM schema_version")); },
                "0 rows in its schema version table"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ServerStorage, AFailedTransactionLeavesNoRecord)
{
    QTemporaryDir dir;
    Database database(dir.path(), {});
    RecordStore records(database);
    const protocol::AuthorProfile profile{.authUserId = protocol::Uuid::random()};
    EXPECT_THROW(database.transaction([&] {
        records.put(profile, RecordPlace{.ownerId = profile.id});
        throw std::runtime_error("the call failed after its first write");
    }),
                 std::runtime_error);
    EXPECT_FALSE(records.find<protocol::AuthorProfile>(profile.id));
    EXPECT_EQ(countRows(database, QStringLiteral("records")), 0);
}

// A kept statement serves the next run of its text only once its rows are let go: rows still
// being read are never re-run under their reader, nested runs of one text included.
TEST(ServerStorage, AStatementRunAgainWhileItsRowsAreReadGetsOneOfItsOwn)
{
    QTemporaryDir dir;
    Database database(dir.path(), {});
    database.run(QStringLiteral("CREATE TABLE pairs (a INTEGER, b INTEGER)"));
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b)
            database.run(QStringLiteral("INSERT INTO pairs (a, b) VALUES (?, ?)"), {a, b});
    const QString byA = QStringLiteral("SELECT b FROM pairs WHERE a = ? ORDER BY b");
    for (int round = 0; round < 2; ++round) {   // the second round runs the kept statements
        QStringList seen;
        Database::Rows outer = database.run(byA, {1});
        while (outer.next()) {
            Database::Rows inner = database.run(byA, {outer.value(0).toInt()});
            while (inner.next())
                seen.push_back(QStringLiteral("%1%2").arg(outer.value(0).toInt()).arg(inner.value(0).toInt()));
        }
        EXPECT_EQ(seen, QStringList({"11", "12", "13", "21", "22", "23", "31", "32", "33"})) << round;
    }
    Database::Rows first = database.run(byA, {2});
    ASSERT_TRUE(first.next());
    EXPECT_EQ(database.run(byA, {3}).next(), true);
    EXPECT_EQ(first.value(0).toInt(), 1);   // still its own row
}

// A value built from a project's rows is reused until the project changes; a write that was
// rolled back leaves the value of before, and what was built inside it is not served after.
TEST(ServerStorage, AValueBuiltFromAProjectLastsUntilTheProjectChanges)
{
    QTemporaryDir dir;
    Database database(dir.path(), {});
    RecordStore records(database);
    const protocol::Uuid owner = protocol::Uuid::random();
    protocol::Project project{.name = QStringLiteral("First"), .authorId = owner};
    const RecordPlace place{.ownerId = owner, .projectId = project.id};
    records.put(project, place);
    int builds = 0;
    const auto name = [&] {
        return records.cached<QString>(project.id, project.id, [&] {
            ++builds;
            return records.find<protocol::Project>(project.id)->name;
        });
    };
    EXPECT_EQ(name(), u"First");
    EXPECT_EQ(name(), u"First");
    EXPECT_EQ(builds, 1);

    project.name = QStringLiteral("Second");
    records.put(project, place);
    EXPECT_EQ(name(), u"Second");
    EXPECT_EQ(builds, 2);

    EXPECT_THROW(database.transaction([&] {
        project.name = QStringLiteral("Never");
        records.put(project, place);
        EXPECT_EQ(name(), u"Never");
        throw std::runtime_error("the call failed after its write");
    }),
                 std::runtime_error);
    EXPECT_EQ(name(), u"Second");
    EXPECT_EQ(builds, 4);
}

TEST(StoreTransactions, AGroupCommitsItsCallsAtOnceAndAFailedCallInItWritesNothing)
{
    // Savepoints and their release are standard SQL: both databases run the StoreTransactions
    // tests (the other ServerStorage tests are of the SQLite file).
    const testing::TestStore store;
    if (!store.problem().isEmpty())
        GTEST_FAIL() << store.problem().toStdString();
    if (store.missing())
        GTEST_SKIP() << "no PostgreSQL server for this run";
    QTemporaryDir dir;
    Database database(dir.path(), store.url());
    RecordStore records(database);
    Database reader(dir.path(), store.url());   // a second connection sees only what is committed
    std::vector<protocol::AuthorProfile> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(protocol::AuthorProfile{.authUserId = protocol::Uuid::random()});
    std::vector<int> announced;
    const auto call = [&](int i, bool fails) {
        database.transaction([&] {
            records.put(made[i], RecordPlace{.ownerId = made[i].id});
            database.afterCommit([&announced, i] { announced.push_back(i); });
            if (fails)
                throw std::runtime_error("the call failed after its write");
        });
    };

    database.group([&] {
        call(0, false);
        EXPECT_THROW(call(1, true), std::runtime_error);
        call(2, false);
        EXPECT_TRUE(announced.empty());   // nothing is on disk before the group commits
        EXPECT_EQ(countRows(reader, QStringLiteral("records")), 0);
    });
    EXPECT_EQ(announced, (std::vector<int>{0, 2}));
    EXPECT_EQ(countRows(reader, QStringLiteral("records")), 2);
    EXPECT_TRUE(records.find<protocol::AuthorProfile>(made[0].id));
    EXPECT_FALSE(records.find<protocol::AuthorProfile>(made[1].id));
    EXPECT_TRUE(records.find<protocol::AuthorProfile>(made[2].id));
}

TEST(StoreTransactions, AGroupThatCannotCommitWritesNothingOfItAndTheDatabaseGoesOn)
{
    const testing::TestStore store;
    if (!store.problem().isEmpty())
        GTEST_FAIL() << store.problem().toStdString();
    if (store.missing())
        GTEST_SKIP() << "no PostgreSQL server for this run";
    QTemporaryDir dir;
    Database database(dir.path(), store.url());
    RecordStore records(database);
    const protocol::AuthorProfile kept{.authUserId = protocol::Uuid::random()};
    const protocol::AuthorProfile later{.authUserId = protocol::Uuid::random()};
    bool announced = false;
    EXPECT_THROW(database.group([&] {
        database.transaction([&] {
            records.put(kept, RecordPlace{.ownerId = kept.id});
            database.afterCommit([&announced] { announced = true; });
        });
        // As SQLite does by itself on a full disk: the whole transaction is gone, savepoints too.
        database.transaction([&] { database.run(QStringLiteral("ROLLBACK")); });
    }),
                 StorageError);
    EXPECT_FALSE(announced);
    EXPECT_EQ(countRows(database, QStringLiteral("records")), 0);

    database.group([&] { database.transaction([&] { records.put(later, RecordPlace{.ownerId = later.id}); }); });
    EXPECT_TRUE(records.find<protocol::AuthorProfile>(later.id));
}

// A group that is on disk later commits without waiting for the disk, and whatever became of it
// the writer waits for the disk again: a setting left behind would weaken every save after it.
TEST(StoreTransactions, AGroupOnDiskLaterLeavesTheNextCommitsSyncedAsEver)
{
    const testing::TestStore store;
    if (!store.problem().isEmpty())
        GTEST_FAIL() << store.problem().toStdString();
    if (store.missing())
        GTEST_SKIP() << "no PostgreSQL server for this run";
    QTemporaryDir dir;
    Database database(dir.path(), store.url());
    RecordStore records(database);
    const bool sqlite = store.url().isEmpty();
    const auto syncSetting = [&] {
        Database::Rows setting = database.run(sqlite ? QStringLiteral("PRAGMA synchronous") : QStringLiteral("SHOW synchronous_commit"));
        return setting.next() ? setting.value(0).toString() : QString();
    };
    const QString synced = syncSetting();
    EXPECT_EQ(synced, sqlite ? u"2" : u"on");   // FULL on SQLite: a commit waits for its log on disk
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "a group that fails" : "a group that commits");
        const protocol::AuthorProfile profile{.authUserId = protocol::Uuid::random()};
        QString inside;
        const auto group = [&] {
            database.group(
                [&] {
                    database.transaction([&] { records.put(profile, RecordPlace{.ownerId = profile.id}); });
                    inside = syncSetting();
                    if (fails)
                        throw std::runtime_error("the group failed");
                },
                Database::Durability::Later);
        };
        if (fails)
            EXPECT_THROW(group(), std::runtime_error);
        else
            group();
        EXPECT_EQ(inside, sqlite ? u"1" : u"off");
        EXPECT_EQ(records.find<protocol::AuthorProfile>(profile.id).has_value(), !fails);
        EXPECT_EQ(syncSetting(), synced);
        database.group([&] { inside = syncSetting(); });
        EXPECT_EQ(inside, synced);
    }
}

// The write-ahead log is folded back into the file on a thread of the database's own, not in the
// commit of a writer that every other call waits for. Its connection names the file as a URI: a
// folder whose name reads as a query or a fragment must still be the folder folded into.
struct FolderCase
{
    const char *name;
    const char *folder;
};
class FoldedLog : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FoldedLog, IsFoldedBackBesideTheWriterIntoTheSameFile)
{
    QTemporaryDir top;
    const QString folder = top.filePath(QString::fromUtf8(GetParam().folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = Database::sqliteFileIn(folder);
    const QString page(10'000, u'x');
    {
        Database database(folder, QString());
        const qint64 before = QFileInfo(path).size();
        database.group([&] {
            database.transaction([&] {
                for (int i = 0; i < 800; ++i)
                    database.run(QStringLiteral("INSERT INTO records (id, class_name, owner_id, sort_order, body, created_at, updated_at) "
                                                "VALUES (?, 'Scene', 'o', 0, ?, 0, 0)"),
                                 {QUuid::createUuid().toString(QUuid::WithoutBraces), page});
            });
        });
        EXPECT_TRUE(protocol::testing::spinUntil([&] { return QFileInfo(path).size() > before + 6'000'000; }));
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("brevadine.sqlite")}) << "nothing made beside it";
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next());
        EXPECT_EQ(query.value(0).toString(), QStringLiteral("ok"));
        query.prepare(QStringLiteral("SELECT count(*), min(body = ?) FROM records WHERE class_name = 'Scene'"));
        query.addBindValue(page);
        ASSERT_TRUE(query.exec() && query.next());
        EXPECT_EQ(query.value(0).toInt(), 800);
        EXPECT_EQ(query.value(1).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(connection);
}

INSTANTIATE_TEST_SUITE_P(Folders, FoldedLog, ::testing::Values(FolderCase{"Plain", "plain"}, FolderCase{"Spaced", "with space"},
                                                         FolderCase{"QueryAndFragment", "query?vfs=unix#part%20"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A big write (a long delete, an import) grows the log far beyond what a fold lets it reach; once
// folded, its file is cut back whether writes go on or the server is left idle.
struct BigWriteCase
{
    const char *name;
    bool writesGoOn;
};
class LogAfterABigWrite : public ::testing::TestWithParam<BigWriteCase> {};

TEST_P(LogAfterABigWrite, ShrinksBackOnceFolded)
{
    QTemporaryDir dir;
    const QString path = Database::sqliteFileIn(dir.path());
    const QString log = path + QStringLiteral("-wal");
    const QString page(10'000, u'x');
    Database database(dir.path(), QString());
    const auto insertRows = [&](int count) {
        database.group([&] {
            database.transaction([&] {
                for (int i = 0; i < count; ++i)
                    database.run(QStringLiteral("INSERT INTO records (id, class_name, owner_id, sort_order, body, created_at, updated_at) "
                                                "VALUES (?, 'Scene', 'o', 0, ?, 0, 0)"),
                                 {QUuid::createUuid().toString(QUuid::WithoutBraces), page});
            });
        });
    };
    const QString connection = QUuid::createUuid().toString();
    {
        // A reader that began before the write holds the fold back, so the grown log is seen.
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        reader.setDatabaseName(path);
        ASSERT_TRUE(reader.open());
        QSqlQuery held(reader);
        ASSERT_TRUE(held.exec(QStringLiteral("BEGIN")) && held.exec(QStringLiteral("SELECT COUNT(*) FROM records")) && held.next());
        insertRows(2000);
        EXPECT_GT(QFileInfo(log).size(), 4 * WalCheckpointer::kFoldAboveBytes);
        held.finish();
        ASSERT_TRUE(held.exec(QStringLiteral("COMMIT")));
    }
    QSqlDatabase::removeDatabase(connection);
    const bool bounded = protocol::testing::spinUntil(
        [&] {
            if (GetParam().writesGoOn)
                insertRows(1);
            return QFileInfo(log).size() <= WalCheckpointer::kFoldAboveBytes;
        },
        std::chrono::seconds(60));
    EXPECT_TRUE(bounded) << QFileInfo(log).size() << " bytes of log";
    Database::Rows rows = database.run(QStringLiteral("SELECT COUNT(*) FROM records WHERE class_name = 'Scene'"));
    ASSERT_TRUE(rows.next());
    EXPECT_GE(rows.value(0).toInt(), 2000) << "every row kept";
}

INSTANTIATE_TEST_SUITE_P(Writers, LogAfterABigWrite,
                         ::testing::Values(BigWriteCase{"WritesGoOn", true}, BigWriteCase{"LeftIdle", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The rows a call has read are kept for the rest of that call: it reads back what it wrote, and
// the next call of the group does not see what a failed one wrote.
TEST(StoreTransactions, ACallReadsWhatItWroteAndNothingOfAFailedCall)
{
    const testing::TestStore store;
    if (!store.problem().isEmpty())
        GTEST_FAIL() << store.problem().toStdString();
    if (store.missing())
        GTEST_SKIP() << "no PostgreSQL server for this run";
    QTemporaryDir dir;
    Database database(dir.path(), store.url());
    RecordStore records(database);
    const protocol::Uuid owner = protocol::Uuid::random();
    protocol::Project project{.name = QStringLiteral("First"), .authorId = owner};
    const protocol::Project added{.name = QStringLiteral("Added"), .authorId = owner};
    const auto placeAt = [&](const protocol::Project &of, qint64 sortOrder) {
        return RecordPlace{.ownerId = owner, .projectId = of.id, .sortOrder = sortOrder};
    };
    records.put(project, placeAt(project, 0));

    database.group([&] {
        database.transaction([&] {
            EXPECT_EQ(records.find<protocol::Project>(project.id)->name, u"First");
            project.name = QStringLiteral("Second");
            records.put(project, placeAt(project, 5));
            EXPECT_EQ(records.find<protocol::Project>(project.id)->name, u"Second");
            EXPECT_EQ(records.placeOf(project.id)->sortOrder, 5);
            EXPECT_FALSE(records.find<protocol::Book>(project.id));   // the id is a project's
            EXPECT_FALSE(records.placeOf(added.id));
            records.put(added, placeAt(added, 1));
            EXPECT_EQ(records.classOf(added.id), u"Project");
            EXPECT_EQ(records.find<protocol::Project>(added.id)->name, u"Added");
        });
        EXPECT_THROW(database.transaction([&] {
            protocol::Project never = project;
            never.name = QStringLiteral("Never");
            records.put(never, placeAt(never, 9));
            EXPECT_EQ(records.find<protocol::Project>(project.id)->name, u"Never");
            throw std::runtime_error("the call failed after its write");
        }),
                     std::runtime_error);
        database.transaction([&] {
            EXPECT_EQ(records.find<protocol::Project>(project.id)->name, u"Second");
            EXPECT_EQ(records.placeOf(project.id)->sortOrder, 5);
            records.removeTree(project.id);
            EXPECT_FALSE(records.find<protocol::Project>(project.id));
            EXPECT_FALSE(records.placeOf(project.id));
        });
    });
    EXPECT_FALSE(records.find<protocol::Project>(project.id));
    EXPECT_EQ(records.find<protocol::Project>(added.id)->name, u"Added");
}

// A call that reads a row's text and then writes the row (a scene's stamps, then its save) reads
// it once: on PostgreSQL every read is a round trip of the event loop. What it wrote reads back.
TEST(StoreTransactions, ARowReadAsTextIsWrittenWithoutAReadOfItsOwn)
{
    const testing::TestStore store;
    if (!store.problem().isEmpty())
        GTEST_FAIL() << store.problem().toStdString();
    if (store.missing())
        GTEST_SKIP() << "no PostgreSQL server for this run";
    QTemporaryDir dir;
    Database database(dir.path(), store.url());
    RecordStore records(database);
    const protocol::Uuid owner = protocol::Uuid::random();
    protocol::Project project{.name = QStringLiteral("First"), .authorId = owner};
    const RecordPlace place{.ownerId = owner, .projectId = project.id};
    records.put(project, place);

    database.transaction([&] {
        int reads = 0;
        database.setStatementListener([&](const QString &sql) { reads += sql.startsWith(QStringLiteral("SELECT")) ? 1 : 0; });
        const std::optional<QByteArray> text = records.findText(protocol::Project::kClassName, project.id);
        EXPECT_TRUE(text && text->contains("First"));
        EXPECT_FALSE(records.findText(protocol::Book::kClassName, project.id));   // the id is a project's
        project.name = QStringLiteral("Second");
        records.put(project, place);
        database.setStatementListener({});
        EXPECT_EQ(reads, 2) << "the row was read again before its write";
        EXPECT_EQ(records.find<protocol::Project>(project.id)->name, u"Second");
        EXPECT_EQ(records.placeOf(project.id)->ownerId, owner);
    });
    EXPECT_EQ(records.find<protocol::Project>(project.id)->name, u"Second");
}

// An id the call has just drawn is inserted without a read; one already stored is never
// replaced through it: the write fails, and what was stored stays.
TEST(StoreTransactions, AnIdMadeByTheCallIsInsertedUnreadAndNeverReplacesAStoredRow)
{
    const testing::TestStore store;
    if (!store.problem().isEmpty())
        GTEST_FAIL() << store.problem().toStdString();
    if (store.missing())
        GTEST_SKIP() << "no PostgreSQL server for this run";
    QTemporaryDir dir;
    Database database(dir.path(), store.url());
    RecordStore records(database);
    const protocol::Uuid owner = protocol::Uuid::random();
    const protocol::Project held{.name = QStringLiteral("Held"), .authorId = owner};
    records.put(held, RecordPlace{.ownerId = owner, .projectId = held.id});

    const protocol::Project fresh{.name = QStringLiteral("Fresh"), .authorId = owner};
    database.transaction([&] {
        int reads = 0;
        database.setStatementListener([&](const QString &sql) { reads += sql.startsWith(QStringLiteral("SELECT")) ? 1 : 0; });
        records.madeHere(fresh.id);
        records.put(fresh, RecordPlace{.ownerId = owner, .projectId = fresh.id});
        database.setStatementListener({});
        EXPECT_EQ(reads, 0);
    });
    EXPECT_EQ(records.find<protocol::Project>(fresh.id)->name, u"Fresh");

    const protocol::Project clash{.id = held.id, .name = QStringLiteral("Clash"), .authorId = owner};
    EXPECT_ANY_THROW(database.transaction([&] {
        records.madeHere(clash.id);
        records.put(clash, RecordPlace{.ownerId = owner, .projectId = clash.id});
    }));
    EXPECT_EQ(records.find<protocol::Project>(held.id)->name, u"Held");
}

// A record put again under its id: staying where it was, it is read with its new text under its
// links; moved to another parent, owner or project, it is listed under the new links alone. Once
// as a plain write and once in a transaction, which knows the stored row already.
TEST(StoreTransactions, ARecordStoredAgainIsListedUnderItsNewLinksOnly)
{
    const testing::TestStore store;
    if (!store.problem().isEmpty())
        GTEST_FAIL() << store.problem().toStdString();
    if (store.missing())
        GTEST_SKIP() << "no PostgreSQL server for this run";
    QTemporaryDir dir;
    Database database(dir.path(), store.url());
    RecordStore records(database);
    const std::array owners{protocol::Uuid::random(), protocol::Uuid::random()};
    const std::array chapters{protocol::Uuid::random(), protocol::Uuid::random()};
    const std::array projects{protocol::Uuid::random(), protocol::Uuid::random()};
    struct Move
    {
        const char *title;
        int owner, chapter, project;   // indexes into the arrays above
    };
    const std::vector<Move> moves{
        {"kept in place", 0, 0, 0},
        {"moved to another chapter", 0, 1, 0},
        {"given to another owner", 1, 1, 0},
        {"moved to another project", 1, 1, 1},
        {"put back where it was", 0, 0, 0},
    };
    const auto titles = [](const std::vector<protocol::Scene> &scenes) {
        QStringList list;
        for (const protocol::Scene &scene : scenes)
            list.push_back(scene.title);
        return list;
    };
    for (const bool inTransaction : {false, true}) {
        protocol::Scene scene{.chapterId = chapters[0], .title = QStringLiteral("First")};
        records.put(scene, RecordPlace{.ownerId = owners[0], .parentId = chapters[0], .projectId = projects[0]});
        for (const Move &move : moves) {
            SCOPED_TRACE(std::string(move.title) + (inTransaction ? " in a transaction" : ""));
            scene.title = QString::fromLatin1(move.title);
            scene.chapterId = chapters[move.chapter];
            const RecordPlace place{.ownerId = owners[move.owner], .parentId = chapters[move.chapter],
                                    .projectId = projects[move.project]};
            const auto put = [&] { records.put(scene, place); };
            inTransaction ? database.transaction(put) : put();
            const QStringList here{scene.title};
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(titles(records.children<protocol::Scene>(chapters[i])), i == move.chapter ? here : QStringList());
                EXPECT_EQ(titles(records.ofOwner<protocol::Scene>(owners[i])), i == move.owner ? here : QStringList());
                EXPECT_EQ(titles(records.ofProject<protocol::Scene>(projects[i])), i == move.project ? here : QStringList());
            }
            EXPECT_EQ(records.find<protocol::Scene>(scene.id)->title, scene.title);
        }
        records.removeTree(scene.id);
    }
}

// A draft's scenes below its chapters in one read: by chapter, each in its order, and none of
// another draft's.
TEST(ServerStorage, TheRecordsBelowEachChildAreReadByChildInTheirOrder)
{
    QTemporaryDir dir;
    Database database(dir.path(), {});
    RecordStore records(database);
    const protocol::Uuid owner = protocol::Uuid::random();
    const protocol::Uuid draft = protocol::Uuid::random();
    const protocol::Uuid otherDraft = protocol::Uuid::random();
    const auto chapterIn = [&](const protocol::Uuid &parent, qint64 sortOrder) {
        const protocol::Chapter chapter{.draftId = parent, .title = QStringLiteral("C"), .sortOrder = sortOrder};
        records.put(chapter, RecordPlace{.ownerId = owner, .parentId = parent, .sortOrder = sortOrder});
        return chapter.id;
    };
    const auto sceneIn = [&](const protocol::Uuid &chapter, const QString &title, qint64 sortOrder) {
        const protocol::Scene scene{.chapterId = chapter, .title = title, .sortOrder = sortOrder};
        records.put(scene, RecordPlace{.ownerId = owner, .parentId = chapter, .sortOrder = sortOrder});
    };
    const protocol::Uuid first = chapterIn(draft, 0);
    const protocol::Uuid second = chapterIn(draft, 1);
    const protocol::Uuid elsewhere = chapterIn(otherDraft, 0);
    sceneIn(first, QStringLiteral("b"), 1);
    sceneIn(second, QStringLiteral("c"), 0);
    sceneIn(first, QStringLiteral("a"), 0);
    sceneIn(elsewhere, QStringLiteral("x"), 0);

    const auto titles = [](const std::vector<protocol::Scene> &scenes) {
        QStringList list;
        for (const protocol::Scene &scene : scenes)
            list.push_back(scene.title);
        return list;
    };
    const std::map<protocol::Uuid, std::vector<protocol::Scene>> below =
        records.grandchildren<protocol::Scene>(protocol::Chapter::kClassName, draft);
    EXPECT_EQ(below.size(), 2U);
    EXPECT_EQ(titles(below.at(first)), QStringList({"a", "b"}));
    EXPECT_EQ(titles(below.at(second)), QStringList({"c"}));
}

// Without a sort order of their own, records come back in the order they were made, also when
// many are made within one millisecond (a tie the record ids would otherwise break at random).
TEST(ServerStorage, RecordsOfOneSortOrderAreListedInTheOrderTheyWereMade)
{
    QTemporaryDir dir;
    Database database(dir.path(), {});
    RecordStore records(database);
    const protocol::Uuid owner = protocol::Uuid::random();
    const protocol::Uuid project = protocol::Uuid::random();
    QStringList made;
    database.transaction([&] {   // one commit: the puts take microseconds each
        for (int n = 0; n < 40; ++n) {
            const protocol::Timeline timeline{.projectId = project, .name = QStringLiteral("T%1").arg(n)};
            records.put(timeline, RecordPlace{.ownerId = owner, .parentId = project});
            made << timeline.name;
        }
    });
    QStringList listed;
    for (const protocol::Timeline &timeline : records.children<protocol::Timeline>(project))
        listed << timeline.name;
    EXPECT_EQ(listed, made);
}

// Rows inserted together, more than one statement holds on PostgreSQL, of two classes and
// below parents of their own: each is listed in the order given, where sort orders tie, under its
// own parent and class, and the call writes them again without reading them first.
TEST(StoreTransactions, RowsInsertedTogetherAreListedInTheirOrderUnderTheirOwnParents)
{
    const testing::TestStore store;
    if (!store.problem().isEmpty())
        GTEST_FAIL() << store.problem().toStdString();
    if (store.missing())
        GTEST_SKIP() << "no PostgreSQL server for this run";
    QTemporaryDir dir;
    Database database(dir.path(), store.url());
    RecordStore records(database);
    const protocol::Uuid owner = protocol::Uuid::random();
    const protocol::Uuid project = protocol::Uuid::random();
    const protocol::Uuid chapter = protocol::Uuid::random();
    const protocol::Timestamp now = protocol::Timestamp::fromMicrosecondsSinceEpoch(0);
    std::vector<RecordStore::NewRecord> rows;
    QStringList made;
    for (int n = 0; n < 70; ++n) {   // 140 rows
        const protocol::Scene scene{.chapterId = chapter, .contentId = protocol::Uuid::random(), .title = QStringLiteral("S%1").arg(n),
                                    .sceneNumber = 1, .sortOrder = 0, .status = QStringLiteral("outline"), .wordCount = 0, .createdAt = now};
        const protocol::SceneContent content{.id = scene.contentId, .content = QStringLiteral("text %1").arg(n), .createdAt = now};
        rows.push_back({protocol::Scene::kClassName, scene.id, RecordPlace{owner, chapter, project, 0, scene.title},
                        QString::fromStdString(common::writeJson(scene.toJson()))});
        rows.push_back({protocol::SceneContent::kClassName, content.id, RecordPlace{owner, scene.id, project, 0, {}},
                        QString::fromStdString(common::writeJson(content.toJson()))});
        made << scene.title;
    }
    const QString before = records.projectVersion(project);
    database.transaction([&] {
        records.insertNew(rows);
        int reads = 0;
        database.setStatementListener([&](const QString &sql) { reads += sql.startsWith(QStringLiteral("SELECT")) ? 1 : 0; });
        const RecordStore::NewRecord &last = rows.back();
        records.putText(last.className, last.id, last.place, last.bodyText);
        database.setStatementListener({});
        EXPECT_EQ(reads, 0);
    });
    EXPECT_NE(records.projectVersion(project), before);
    QStringList listed;
    for (const protocol::Scene &scene : records.children<protocol::Scene>(chapter)) {
        listed << scene.title;
        const std::vector<protocol::SceneContent> texts = records.children<protocol::SceneContent>(scene.id);
        ASSERT_EQ(texts.size(), 1u) << scene.title.toStdString();
        EXPECT_EQ(texts.front().id, scene.contentId);
        EXPECT_EQ(texts.front().content, QStringLiteral("text %1").arg(scene.title.mid(1)));
    }
    EXPECT_EQ(listed, made);
    EXPECT_EQ(records.childCount<protocol::SceneContent>(chapter), 0);
}

TEST(ServerStorage, RemovingARecordRemovesEverythingBelowIt)
{
    QTemporaryDir dir;
    Database database(dir.path(), {});
    RecordStore records(database);
    const protocol::Uuid owner = protocol::Uuid::random();
    const protocol::Project project{.name = QStringLiteral("P"), .authorId = owner};
    const protocol::Book book{.projectId = project.id, .title = QStringLiteral("B"), .status = QStringLiteral("Draft")};
    const protocol::Draft draft{.bookId = book.id, .name = QStringLiteral("D"), .status = QStringLiteral("draft")};
    const protocol::Book other{.projectId = project.id, .title = QStringLiteral("C"), .status = QStringLiteral("Draft")};
    records.put(project, RecordPlace{.ownerId = owner, .projectId = project.id});
    records.put(book, RecordPlace{.ownerId = owner, .parentId = project.id, .projectId = project.id});
    records.put(draft, RecordPlace{.ownerId = owner, .parentId = book.id, .projectId = project.id});
    records.put(other, RecordPlace{.ownerId = owner, .parentId = project.id, .projectId = project.id});
    records.removeTree(book.id);
    EXPECT_FALSE(records.placeOf(book.id));
    EXPECT_FALSE(records.placeOf(draft.id));
    EXPECT_TRUE(records.placeOf(other.id));
    EXPECT_TRUE(records.placeOf(project.id));
}

// A subtree goes in a few statements however deep it is, and a cycle of stored links still ends.
TEST(ServerStorage, ASubtreeGoesWholeAndACycleOfLinksEnds)
{
    QTemporaryDir dir;
    Database database(dir.path(), {});
    RecordStore records(database);
    const protocol::Uuid owner = protocol::Uuid::random();
    const protocol::Project project{.name = QStringLiteral("P"), .authorId = owner};
    records.put(project, RecordPlace{.ownerId = owner, .projectId = project.id});
    std::vector<protocol::Uuid> chain{project.id};
    for (int depth = 0; depth < 40; ++depth) {
        const protocol::Book book{.projectId = project.id, .title = QStringLiteral("B"), .status = QStringLiteral("Draft")};
        records.put(book, RecordPlace{.ownerId = owner, .parentId = chain.back(), .projectId = project.id});
        chain.push_back(book.id);
    }
    const protocol::Book loop{.projectId = project.id, .title = QStringLiteral("L"), .status = QStringLiteral("Draft")};
    records.put(loop, RecordPlace{.ownerId = owner, .parentId = chain.back(), .projectId = project.id});
    // The second book now stands below the last record below it: its links form a cycle.
    const protocol::Book second{.id = chain[2], .projectId = project.id, .title = QStringLiteral("B"),
                                .status = QStringLiteral("Draft")};
    records.put(second, RecordPlace{.ownerId = owner, .parentId = loop.id, .projectId = project.id});

    const testing::StatementLog log(database);
    records.removeTree(chain[2]);
    EXPECT_LE(log.count(), 4);   // its place, its project's version, what is below it, itself
    EXPECT_TRUE(records.placeOf(project.id));
    EXPECT_TRUE(records.placeOf(chain[1]));
    EXPECT_FALSE(records.placeOf(chain.back()));
    EXPECT_FALSE(records.placeOf(loop.id));
    EXPECT_EQ(countRows(database, QStringLiteral("records")), 2);
}

// Each statement of the record store finds its rows by an index: a lookup by id, parent, owner
// or project that read the whole table would hold every other author's call for as long as all
// their rows take to read.
TEST(ServerStorage, EveryStatementOfTheRecordStoreSearchesAnIndex)
{
    QTemporaryDir dir;
    Database database(dir.path(), {});
    RecordStore records(database);
    std::set<QString> statements;
    {
        const testing::StatementLog log(database);
        const protocol::Uuid owner = protocol::Uuid::random();
        const protocol::Project project{.name = QStringLiteral("P"), .authorId = owner};
        const protocol::Book book{.projectId = project.id, .title = QStringLiteral("B"), .status = QStringLiteral("Draft")};
        const protocol::Draft draft{.bookId = book.id, .name = QStringLiteral("D"), .status = QStringLiteral("draft")};
        const protocol::Chapter chapter{.draftId = draft.id, .title = QStringLiteral("C")};
        const protocol::Scene scene{.chapterId = chapter.id, .title = QStringLiteral("S")};
        const RecordPlace inProject{.ownerId = owner, .projectId = project.id, .searchText = QStringLiteral("text")};
        const auto below = [&](const protocol::Uuid &parent) {
            RecordPlace place = inProject;
            place.parentId = parent;
            return place;
        };
        const auto everyRead = [&] {
            (void)records.find<protocol::Scene>(scene.id);
            (void)records.children<protocol::Scene>(chapter.id);
            (void)records.grandchildren<protocol::Scene>(protocol::Chapter::kClassName, draft.id);
            (void)records.ofOwner<protocol::Project>(owner);
            (void)records.ofProject<protocol::Book>(project.id);
            (void)records.ofClass<protocol::Project>();
            (void)records.placeOf(scene.id);
            (void)records.classOf(scene.id);
            (void)records.searchRows(project.id);
            (void)records.cached<int>(project.id, project.id, [] { return 1; });
        };
        // Outside a transaction and inside one, where the writing connection keeps the rows it read.
        for (int inTransaction = 0; inTransaction < 2; ++inTransaction) {
            const auto writes = [&] {
                records.put(project, inProject);
                records.put(book, below(project.id));
                records.put(draft, below(book.id));
                records.put(chapter, below(draft.id));
                records.put(scene, below(chapter.id));
                records.put(scene, below(chapter.id));     // again, where it was
                records.put(scene, below(draft.id));       // moved
                records.put(scene, below(chapter.id));
                // A text in chunks, read every way, then stored whole again.
                const protocol::Uuid chunks = protocol::Uuid::random();
                const protocol::Uuid contentId = protocol::Uuid::random();
                records.putChunk(chunks, TextChunk{0, QStringLiteral("\"x\"}"), QStringLiteral("x")});
                (void)records.storedChunks(chunks);
                const std::string_view content = protocol::SceneContent::kClassName;
                records.putText(content, contentId, below(scene.id), QStringLiteral("{\"content\":"), chunks);
                (void)records.findText(content, contentId);
                (void)records.findTextStart(content, contentId, 8);
                (void)records.findTextEnd(content, contentId, 8);
                (void)records.findJson(content, contentId);
                records.putText(content, contentId, below(scene.id), QStringLiteral("{}"));
                removeStrayChunk(database, ChunkKey{chunks.toString(), 0});
                everyRead();
                records.removeChildren<protocol::Scene>(chapter.id);
                records.removeTree(book.id);
                records.removeTree(project.id);
            };
            if (inTransaction)
                database.transaction(writes);
            else
                writes();
        }
        statements = log.seen();
    }
    EXPECT_GE(statements.size(), 15U);
    for (const QString &sql : statements)
        EXPECT_EQ(testing::fullScansIn(database, sql), QStringList()) << sql.toStdString();
}

// A database of the schema before the indexes that deletes and sign-outs search gets them, and
// the table of the chat's client ids.
TEST(ServerStorage, AStoredDatabaseOfAnOlderSchemaIsUpgraded)
{
    QTemporaryDir dir;
    {
        Database database(dir.path(), {});
        for (const char *index : {"records_by_parent", "sessions_by_account", "auth_requests_by_email",
                                  "auth_requests_by_token", "sign_in_failures_by_time"})
            database.run(QStringLiteral("DROP INDEX ") + QLatin1String(index));
        database.run(QStringLiteral("CREATE INDEX records_by_parent ON records (class_name, parent_id)"));   // as it was
        for (const char *later : {"chat_client_ids", "write_claims", "text_chunks"})   // came later still
            database.run(QStringLiteral("DROP TABLE ") + QLatin1String(later));
        database.run(QStringLiteral("DROP INDEX records_by_body_chunks"));
        database.run(QStringLiteral("ALTER TABLE records DROP COLUMN body_chunks"));
        database.run(QStringLiteral("UPDATE schema_version SET version = 4"));
    }
    Database upgraded(dir.path(), {});
    EXPECT_EQ(upgraded.schemaVersion(), currentSchemaVersion());
    EXPECT_EQ(testing::fullScansIn(upgraded, QStringLiteral("SELECT id FROM records WHERE parent_id = ?")), QStringList());
}

} // namespace
} // namespace brevadine::server
