// tests/app/replay_progress_test.cpp: a replay longer than one record of its progress, stopped
// or crashed right after a record, then restarted: no entry reaches the server twice and none is
// lost. Deletes show both: one sent twice fails on the server (the scene is gone), one lost
// leaves its scene there.
#include "app/state/project_actions.h"
#include "tests/app/device_fixture.h"
#include "tests/support/case_row_printer.h"

namespace brevadine::app::testing {
namespace {

using testing_support::PrintTo;

class ReplayProgress : public DeviceFixture
{
protected:
    // Scenes enough for more than one record of progress, all on the server.
    std::vector<Scene> manyScenes(int count)
    {
        const Chapter chapter = serverTree()->books->front().drafts->front().chapters->front();
        std::vector<Scene> scenes = *chapter.scenes;
        while (int(scenes.size()) < count)
            scenes.push_back(*finish(author->client->projects.createScene(
                NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Scene %1").arg(scenes.size())})));
        return scenes;
    }
    size_t scenesOnServer() { return serverTree()->books->front().drafts->front().chapters->front().scenes->size(); }

    // The cache folder as a crash right after the write being made now would leave it: the
    // files as they are, the one being written renamed into place.
    void copyAsAfterTheWrite(const QString &into) const
    {
        const QDir from(store->folder());
        ASSERT_TRUE(QDir().mkpath(into));
        for (const QString &name : from.entryList(QDir::Files | QDir::Hidden)) {
            // Cache file names hold no dots: a temporary one is the target's, "." and more.
            const QString target = name.endsWith(kTemporaryFileSuffix) ? name.section(u'.', 0, 0) : name;
            QFile::remove(into + u'/' + target);
            ASSERT_TRUE(QFile::copy(from.filePath(name), into + u'/' + target)) << name.toStdString();
        }
    }
};

struct StopCase
{
    const char *name;
    int scenes;
    // Which record of progress the server goes away in: 1 is the first record.
    int stopInRecord;
    // Restarted from the files as they stood right after that record, before the replay
    // noticed the server was gone: what a crash there leaves.
    bool crashed = false;
};

class StoppedBetweenRecords : public ReplayProgress, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedBetweenRecords, TheRestartSendsEveryEntryOnce)
{
    const std::vector<Scene> scenes = manyScenes(GetParam().scenes);
    setOnline(false);
    for (const Scene &scene : scenes)
        finish(ProjectActions::deleteScene(*container, scene.id, scene.title));
    ASSERT_EQ(queue().count(), scenes.size());

    int records = 0;
    QTemporaryDir crashedDevice;
    const QString crashedCache = crashedDevice.path() + QStringLiteral("/brevadine_cache");
    store->setBeforeRenameHook([&] {
        // While the replay runs, its records of progress are the only files written.
        if (!server || !queue().syncing || ++records != GetParam().stopInRecord)
            return;
        stopServer();   // the record still completes: the replay stops at the next entry
        copyAsAfterTheWrite(crashedCache);
    });
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    store->setBeforeRenameHook({});
    ASSERT_TRUE(queue().lastError);
    const size_t left = queue().count();
    EXPECT_GT(left, 0u);
    EXPECT_LT(left, scenes.size());

    restartServer();
    EXPECT_EQ(scenesOnServer(), left) << "every entry on record reached the server";
    if (GetParam().crashed)
        store = CacheStore::open(crashedDevice.path());
    startApp();   // the replay starts by itself
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError) << queue().lastError->toStdString();   // a delete sent twice fails
    EXPECT_EQ(scenesOnServer(), 0u);
    EXPECT_TRUE(writeQueue().queue().load().empty());
    EXPECT_FALSE(store->get(CK::queueProgress(author->profile.authUserId)));
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedBetweenRecords, ::testing::Values(
    StopCase{"after_the_first_record", 40, 1},
    StopCase{"after_the_second_record", 70, 2},
    StopCase{"crashed_after_the_first_record", 40, 1, true},
    StopCase{"crashed_after_the_second_record", 70, 2, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
