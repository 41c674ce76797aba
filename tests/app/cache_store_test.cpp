// tests/app/cache_store_test.cpp: the file per key, what survives clearing, the replacement of
// ids, and the two ways a write could lose data: a crash before the rename, a shared file.
#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/operation_queue.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace brevadine::app {
namespace {

// Works a CacheStore on a real temporary folder and checks both sides: what the store returns for
// a key, and which files stand in the folder. Keys carry an id with hyphens, file names have
// underscores in their place, and much of the care here is about two keys never meeting in one
// file. OperationQueue is brought in once, as a user of the store that must pass read errors on.
// The id is fixed so that expected file names can be written out in full.
const protocol::Uuid kId = protocol::Uuid::parse(u"0f8fad5b-d9cb-469f-a165-70867728950e");

class CacheStoreTest : public ::testing::Test
{
protected:
    // Declared before the store, because members are built in this order and destroyed in reverse:
    // the folder exists before the store opens in it and goes after the store has.
    QTemporaryDir m_support;
    std::shared_ptr<CacheStore> m_store = CacheStore::open(m_support.path() + QStringLiteral("/nested/support"));

    // Hidden files are included so that a leftover temporary file cannot go unnoticed. Folders are
    // not listed, which the test with a folder in the way of a write relies on.
    [[nodiscard]] QStringList files() const
    {
        return QDir(m_store->folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    void writeRaw(const QString &name, const QByteArray &bytes) const
    {
        QFile file(m_store->folder() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

struct MappingCase { const char *name; QString key; QString fileName; };
class CacheFileName : public ::testing::TestWithParam<MappingCase> {};

TEST_P(CacheFileName, MapsEveryCharacterOutsideLettersAndDigits)
{
    EXPECT_EQ(CacheStore::fileNameFor(GetParam().key), GetParam().fileName);
}

// Each replaced character gives one underscore, with no merging: the two dots in "c..d" become
// two. The accented letter is two bytes in UTF-8 but a single QChar, so it gives one.
INSTANTIATE_TEST_SUITE_P(Keys, CacheFileName, ::testing::Values(
    MappingCase{"queue", "op_queue", "op_queue"},
    MappingCase{"scene_id", CK::sceneContent(kId), "scene_0f8fad5b_d9cb_469f_a165_70867728950e"},
    MappingCase{"capitals_kept", "Profile_X9", "Profile_X9"},
    MappingCase{"separators", "a/b\\c..d", "a_b_c__d"},
    MappingCase{"non_ascii", QString::fromUtf8("cl\xc3\xa9"), "cl_"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CacheKeys, BuildersJoinThePrefixAndTheCanonicalId)
{
    EXPECT_EQ(CK::currentProject(kId), "current_project_0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(CK::worldNodeTemplates(kId), "world_node_templates_0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(CK::screenplayDocument(kId), "screenplay_document_0f8fad5b-d9cb-469f-a165-70867728950e");
}

// A queue file that is there but cannot be read must not pass for an empty queue.
TEST_F(CacheStoreTest, AFileThatCannotBeReadIsAnErrorNotNothing)
{
    const protocol::Uuid owner = protocol::Uuid::random();
    const QString path = m_store->folder() + u'/' + CacheStore::fileNameFor(CK::opQueue(owner));
    // A folder under the queue's file name makes the read fail even for root, whom permission bits
    // would not stop.
    ASSERT_TRUE(QDir().mkpath(path));   // there, and unreadable as a file
    EXPECT_THROW((void)m_store->get(CK::opQueue(owner)), FileReadError);
    protocol::testing::ManualClock clock;
    const OperationQueue queue(m_store, owner, clock);
    EXPECT_THROW((void)queue.load(), FileReadError);
    // Enqueuing has to read the existing queue first. If the failed read counted as empty, a queue
    // holding just this entry would be written in place of the earlier operations.
    EXPECT_ANY_THROW(queue.enqueue(OperationEntry{queue.newEntryId(QStringLiteral("s")), OpType::deleteScene,
                                                  common::Json{{"id", kId.toString().toStdString()}}, 0}));
    EXPECT_TRUE(QFileInfo(path).isDir()) << "nothing was written over it";
}

TEST_F(CacheStoreTest, OpensItsFolderWithParentsAndReadsBackWhatItWrote)
{
    EXPECT_TRUE(m_store->folder().endsWith("/nested/support/brevadine_cache"));
    const QString key = CK::sceneContent(kId);
    EXPECT_EQ(m_store->get(key), std::nullopt);
    m_store->put(key, QString::fromUtf8("{\"ops\":[\"caf\xc3\xa9\"]}"));
    EXPECT_EQ(m_store->get(key), QString::fromUtf8("{\"ops\":[\"caf\xc3\xa9\"]}"));
    EXPECT_EQ(files(), QStringList{"scene_0f8fad5b_d9cb_469f_a165_70867728950e"});
    m_store->remove(key);
    EXPECT_EQ(m_store->get(key), std::nullopt);
    m_store->remove(key);   // a missing file is no error
}

TEST_F(CacheStoreTest, KeysThatWouldShareAFileAreRefused)
{
    const QString key = CK::sceneContent(kId);
    QString twin = key;
    // Both "scene_0f8fad5b-d9cb-..." and "scene_0f8fad5b_d9cb_..." give the file
    // scene_0f8fad5b_d9cb_.... Reading by the twin must throw too, or it would return "mine" for a
    // key that never stored it.
    twin.replace(u'-', u'_');   // maps to the same file name
    m_store->put(key, QStringLiteral("mine"));
    EXPECT_THROW(m_store->put(twin, QStringLiteral("theirs")), CacheKeyError);
    EXPECT_THROW((void)m_store->get(twin), CacheKeyError);
    // A path step, a capital in the prefix, an id in capitals and an empty key. The refusal
    // belongs to put and get: fileNameFor maps odd names without complaint.
    for (const QString &bad : {QStringLiteral("../escape"), QStringLiteral("Scene_") + kId.toString(),
                               QStringLiteral("scene_") + kId.toString().toUpper(), QString()})
        EXPECT_THROW(m_store->put(bad, QStringLiteral("x")), CacheKeyError) << bad.toStdString();
    EXPECT_EQ(m_store->get(key), "mine");
}

TEST_F(CacheStoreTest, ACrashBeforeTheRenameLeavesTheOldFileWhole)
{
    const QString key = CK::currentProject(kId);
    m_store->put(key, QStringLiteral("old tree"));
    // The child gets its own copy of the store but writes to the same folder on disk. It must
    // leave through _exit, which runs no destructors: otherwise its copy of m_support would delete
    // the folder under the parent.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child writes the new text aside and dies before it can rename it into place.
        m_store->setBeforeRenameHook([] { _exit(0); });
        m_store->put(key, QString(100'000, u'n'));
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Status 0 can only come from the hook. If put returned, the child would exit with 1, and the
    // checks below would say nothing about a crash.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not stop between write and rename";

    EXPECT_EQ(m_store->get(key), "old tree");
    EXPECT_EQ(files().size(), 2);   // the file and the dead child's temporary one
    const auto reopened = CacheStore::open(m_support.path() + QStringLiteral("/nested/support"));
    EXPECT_EQ(files(), QStringList{CacheStore::fileNameFor(key)});   // opening removes the stray
    EXPECT_EQ(reopened->cacheSize(), qint64(QByteArray("old tree").size()));
}

TEST_F(CacheStoreTest, AWriteThatCannotHappenIsReportedAndLeavesNoTrace)
{
    const QString key = CK::notes(kId);
    ASSERT_TRUE(QDir(m_store->folder()).mkdir(CacheStore::fileNameFor(key)));   // nothing can replace a folder
    EXPECT_THROW(m_store->put(key, QStringLiteral("lost")), FileWriteError);
    // The folder standing in the way is not counted by files(), so an empty list means that the
    // temporary file was removed after the failed rename.
    EXPECT_EQ(files(), QStringList{});   // no temporary file left behind
}

TEST_F(CacheStoreTest, ReplacingAnIdReachesEveryFileButTheQueue)
{
    const QString temporary = QStringLiteral("11111111-1111-4111-8111-111111111111");
    const QString server = QStringLiteral("22222222-2222-4222-8222-222222222222");
    m_store->put(CK::kOpQueue, QStringLiteral("[\"%1\"]").arg(temporary));
    // The id stands here twice, once as a plain value and once inside a JSON text held as a
    // string, with escaped quotes. Both must change, so the replacement has to reach into nested
    // text.
    m_store->put(CK::currentProject(kId), QStringLiteral("{\"id\":\"%1\",\"json\":\"{\\\"id\\\":\\\"%1\\\"}\"}").arg(temporary));
    m_store->put(CK::sceneContent(kId), QStringLiteral("no id here"));

    // Replacing an id by itself must leave the content as it was, so that the next call still
    // finds the temporary id.
    m_store->replaceAllContent(temporary, temporary);
    m_store->replaceAllContent(temporary, server);
    EXPECT_EQ(m_store->get(CK::kOpQueue), QStringLiteral("[\"%1\"]").arg(temporary));
    EXPECT_EQ(m_store->get(CK::currentProject(kId)),
              QStringLiteral("{\"id\":\"%1\",\"json\":\"{\\\"id\\\":\\\"%1\\\"}\"}").arg(server));
    EXPECT_EQ(m_store->get(CK::sceneContent(kId)), "no id here");
}

TEST_F(CacheStoreTest, ClearingKeepsOfflineWorkAndWhatAnOfflineStartNeeds)
{
    EXPECT_EQ(m_store->cacheSize(), 0);
    for (const QString &key : {CK::kOpQueue, CK::setAsideQueue(5), CK::profile(kId), CK::currentProject(kId),
                               CK::projectList(kId), CK::sceneContent(kId), CK::plots(kId), CK::tasks(kId),
                               CK::comicBookRecovery(kId), CK::pictureBookRecovery(kId)})
        m_store->put(key, QStringLiteral("1234"));
    // Ten keys with four bytes each make 40, so the size counts the queue files and recovery
    // copies too, not just what clearing would free.
    EXPECT_EQ(m_store->cacheSize(), 10 * 4);
    m_store->clearContentCache();
    // Seven of the ten stay. The scene text, the plots and the tasks go.
    EXPECT_EQ(files(), (QStringList{"comic_book_recovery_0f8fad5b_d9cb_469f_a165_70867728950e",
                                    "current_project_0f8fad5b_d9cb_469f_a165_70867728950e", "op_queue",
                                    "op_queue_unreadable_5", "picture_book_recovery_0f8fad5b_d9cb_469f_a165_70867728950e",
                                    "profile_0f8fad5b_d9cb_469f_a165_70867728950e",
                                    "project_list_0f8fad5b_d9cb_469f_a165_70867728950e"}));
}

TEST(CacheStoreProviderTest, MustBeOverriddenAtStartUp)
{
    // A bare container with no override: the provider has no default store to fall back on, so the
    // first read throws.
    ProviderContainer container;
    try {
        (void)container.read(cacheStoreProvider);
        FAIL() << "read without an override";
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "cacheStoreProvider must be overridden");
    }
}

} // namespace
} // namespace brevadine::app
