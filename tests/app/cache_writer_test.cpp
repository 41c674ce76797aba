// tests/app/cache_writer_test.cpp: the files the store changes on its writer thread: reads and
// other writes see those changes, a crash in the middle of a write leaves the last complete
// file, a kill while the disk syncs leaves what the file's sync order promises, a failed write
// is told and not lost, and what another writer put is not overwritten.
#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/recovery_copies.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>

#include <sys/wait.h>
#include <unistd.h>

namespace brevadine::app {
namespace {

using common::Json;

const protocol::Uuid kAuthor = protocol::Uuid::parse(u"0f8fad5b-d9cb-469f-a165-70867728950e");

// Sets "title" of the tree's root, as an offline rename sets a node's.
CacheWriter::Change titled(std::string title)
{
    return [title = std::move(title)](std::optional<Json> &tree) {
        if (!tree)
            return false;
        (*tree)["title"] = title;
        return true;
    };
}

class CacheWriterTest : public ::testing::Test
{
protected:
    QTemporaryDir m_support;
    std::shared_ptr<CacheStore> m_store = CacheStore::open(m_support.path());
    const QString m_tree = CK::currentProject(kAuthor);

    [[nodiscard]] QString onDisk(const QString &key) const
    {
        QFile file(m_store->pathFor(key));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    [[nodiscard]] QStringList files() const { return QDir(m_store->folder()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(CacheWriterTest, ReadsAndOtherWritesSeeTheChangesAskedForBefore)
{
    m_store->put(m_tree, QStringLiteral(R"({"id":"p","title":"Old"})"));
    for (int i = 1; i <= 50; ++i)
        m_store->changeJson(m_tree, titled("Take " + std::to_string(i)));
    EXPECT_EQ(m_store->get(m_tree), QStringLiteral(R"({"id":"p","title":"Take 50"})"));

    // A write of another file waits too: the files change in the order they were asked to.
    const QString list = CK::projectList(kAuthor);
    m_store->changeJson(m_tree, titled("Before the list"));
    QString treeWhenTheListWasWritten;
    m_store->setBeforeRenameHook([&] { treeWhenTheListWasWritten = onDisk(m_tree); });
    m_store->put(list, QStringLiteral("[]"));
    EXPECT_EQ(treeWhenTheListWasWritten, QStringLiteral(R"({"id":"p","title":"Before the list"})"));
}

TEST_F(CacheWriterTest, AFileWrittenAnotherWayIsReadAgainBeforeTheNextChange)
{
    m_store->put(m_tree, QStringLiteral(R"({"id":"p","title":"Old","books":[]})"));
    m_store->changeJson(m_tree, titled("Offline"));
    m_store->put(m_tree, QStringLiteral(R"({"id":"p","title":"From the server","books":[{"id":"b"}]})"));
    m_store->changeJson(m_tree, titled("Offline again"));
    EXPECT_EQ(m_store->get(m_tree), QStringLiteral(R"({"id":"p","title":"Offline again","books":[{"id":"b"}]})"));

    m_store->remove(m_tree);
    m_store->changeJson(m_tree, titled("Nothing to change"));   // a missing file stays missing
    EXPECT_EQ(m_store->get(m_tree), std::nullopt);
}

TEST_F(CacheWriterTest, AFileThatDoesNotParseIsLeftAsItIs)
{
    m_store->put(m_tree, QStringLiteral("{\"id\":"));
    m_store->changeJson(m_tree, titled("Lost"));
    m_store->waitForWrites();
    EXPECT_EQ(onDisk(m_tree), QStringLiteral("{\"id\":"));
}

// The background write fails (a folder stands where the file goes): the next change is told,
// the changes stay in memory, and the first write that can happen carries them all.
TEST_F(CacheWriterTest, AFailedWriteIsToldToTheNextChangeAndNotLost)
{
    m_store->put(m_tree, QStringLiteral(R"({"id":"p","title":"Old"})"));
    m_store->changeJson(m_tree, titled("Kept in memory"));
    m_store->waitForWrites();
    const QString path = m_store->pathFor(m_tree);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    m_store->changeJson(m_tree, [](std::optional<Json> &tree) {
        (*tree)["subtitle"] = "Written later";
        return true;
    });
    m_store->waitForWrites();
    EXPECT_THROW(m_store->changeJson(m_tree, titled("Refused")), FileWriteError);
    EXPECT_EQ(files(), QStringList{});   // no temporary file left behind

    ASSERT_TRUE(QDir().rmdir(path));
    m_store->changeJson(m_tree, titled("Written"));
    EXPECT_EQ(m_store->get(m_tree), QStringLiteral(R"({"id":"p","title":"Written","subtitle":"Written later"})"));
}

TEST_F(CacheWriterTest, ACrashInTheMiddleOfABackgroundWriteLeavesTheLastCompleteFile)
{
    m_store->put(m_tree, QStringLiteral(R"({"id":"p","title":"Complete"})"));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A store of the child's own: the parent's writer thread does not exist in the child.
        const std::shared_ptr<CacheStore> store = CacheStore::open(m_support.path());
        store->setBackgroundBeforeRenameHook([] { _exit(0); });
        store->changeJson(m_tree, titled(std::string(100'000, 'n')));
        store->waitForWrites();
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not stop between write and rename";

    EXPECT_EQ(m_store->get(m_tree), QStringLiteral(R"({"id":"p","title":"Complete"})"));
    EXPECT_EQ(files().size(), 2);   // the file and the dead child's temporary one
    const auto reopened = CacheStore::open(m_support.path());
    EXPECT_EQ(files(), QStringList{CacheStore::fileNameFor(m_tree)});
    reopened->changeJson(m_tree, titled("After the restart"));
    EXPECT_EQ(reopened->get(m_tree), QStringLiteral(R"({"id":"p","title":"After the restart"})"));
}

// A SIGKILL while the disk still syncs the file (the sync held back there, as a loaded disk holds
// it for hundreds of milliseconds): a file synced after its rename is in place already; one
// synced first is the last complete one, as a power cut would also find it.
struct KilledInSyncCase
{
    const char *name;
    CacheWriter::SyncOrder order;
    QString expected;
};

class KilledInSync : public CacheWriterTest, public ::testing::WithParamInterface<KilledInSyncCase> {};

TEST_P(KilledInSync, LeavesTheFileItsOrderPromises)
{
    m_store->put(m_tree, QStringLiteral(R"({"id":"p","title":"Complete"})"));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const std::shared_ptr<CacheStore> store = CacheStore::open(m_support.path());
        store->setBackgroundBeforeSyncHook([](const QString &) { ::raise(SIGKILL); });
        store->changeJson(m_tree, titled("Typed"), GetParam().order);
        store->waitForWrites();
        for (;;)
            ::pause();   // the sync thread's kill ends it
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed in its sync";
    EXPECT_EQ(CacheStore::open(m_support.path())->get(m_tree), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, KilledInSync,
    ::testing::Values(KilledInSyncCase{"synced_after_rename", CacheWriter::SyncOrder::afterRename, QStringLiteral(R"({"id":"p","title":"Typed"})")},
                      KilledInSyncCase{"synced_first", CacheWriter::SyncOrder::beforeRename, QStringLiteral(R"({"id":"p","title":"Complete"})")}),
    [](const auto &info) { return std::string(info.param.name); });

// A queue's write is synced before its rename, which takes a loaded disk hundreds of
// milliseconds: a recovery copy asked for meanwhile is in its place all the same.
TEST_F(CacheWriterTest, ARecoveryCopyDoesNotWaitForAnotherFilesSync)
{
    const QString queueFile = m_store->pathFor(CK::opQueue(kAuthor));
    std::promise<void> queueSyncing;
    std::promise<void> diskCatchesUp;
    m_store->setBackgroundBeforeSyncHook([queueFile, &queueSyncing, synced = diskCatchesUp.get_future().share()](const QString &path) {
        if (path != queueFile)
            return;
        queueSyncing.set_value();
        synced.wait();
    });
    const protocol::Uuid scene = protocol::Uuid::parse(u"7c9e6679-7425-40de-944b-e07fc1f90ae7");
    std::future<std::optional<RecoveryCopy>> copied;   // before the guard: a copy held back is waited for after the release
    const auto letGo = qScopeGuard([&] {
        diskCatchesUp.set_value();
        m_store->waitForWrites();
    });
    m_store->changeJson(CK::opQueue(kAuthor), [](std::optional<Json> &queue) {
        queue = Json::array();
        return true;
    });
    queueSyncing.get_future().wait();
    writeRecoveryCopy(*m_store, scene, [] { return QStringLiteral(R"({"ops":[{"insert":"Wind came at noon.\n"}]})"); });
    copied = std::async(std::launch::async, [this, scene] { return readRecoveryCopy(*m_store, scene); });
    ASSERT_EQ(copied.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the copy waited for the queue's sync";
    const std::optional<RecoveryCopy> copy = copied.get();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->content, QStringLiteral(R"({"ops":[{"insert":"Wind came at noon.\n"}]})"));
    EXPECT_FALSE(QFile::exists(queueFile)) << "the queue is renamed into place only once it is synced";
}

TEST_F(CacheWriterTest, WhatIsAskedForIsWrittenBeforeTheStoreGoes)
{
    m_store->put(m_tree, QStringLiteral(R"({"id":"p","title":"Old"})"));
    m_store->changeJson(m_tree, titled("Last words"));
    m_store.reset();
    EXPECT_EQ(QFile(m_support.path() + QStringLiteral("/brevadine_cache/") + CacheStore::fileNameFor(m_tree)).size(),
              qint64(QByteArray(R"({"id":"p","title":"Last words"})").size()));
}

} // namespace
} // namespace brevadine::app
