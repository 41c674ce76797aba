// tests/app/separate_containers_test.cpp: two signed-in containers at once in one process share
// nothing: each replays its own queue, hears only its own events, logs activity and counts
// quests for its own author, numbers its queue entries on its own store and keeps its own clock.
#include "app/events/activity_logger.h"
#include "app/events/quest_tracker.h"
#include "app/events/shell_events.h"
#include "app/local/cache_store.h"
#include "app/local/clock_provider.h"
#include "app/local/connectivity.h"
#include "app/local/write_queue.h"
#include "app/state/author_profile_state.h"
#include "app/state/app_context.h"
#include "app/state/session_state.h"
#include "tests/app/switchable_connectivity.h"
#include "tests/protocol/client/test_http_server.h"
#include "tests/server/server_fixture.h"

#include <algorithm>

namespace brevadine::app::testing {
namespace {

using namespace protocol;
using protocol::testing::Answer;
using protocol::testing::finish;
using protocol::testing::spinUntil;

// One signed-in device: its own cache folder and container over an author's session.
struct Device
{
    // The member initialisers have already run here, so the store and the connectivity exist. All
    // overrides go in before the first listen, so what the listens build starts from this device's
    // own parts. The client and the clock are handed over as plain pointers and must outlive the
    // Device.
    Device(const AuthorProfile &profile, Client &client, Clock *clock = nullptr)
    {
        container.overrideWithValue(cacheStoreProvider, store);
        // With no clock given nothing is overridden and the container keeps its default, which the
        // laptop in the last test relies on.
        if (clock)
            container.overrideWithValue(clockProvider, clock);
        container.overrideWithValue(clientProvider, &client);
        container.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>::data(std::optional(profile)));
        container.overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(connectivity));
        appContext(container).authorProfile = profile;
        queueState = container.listen(writeQueueProvider, [](const WriteQueueState *, const WriteQueueState &) {});
        // What a sign-in starts.
        activityLogger(container).listen();
        questTracker(container).listen();
        heard = appEventBus(container).listen([this](const std::shared_ptr<const AppEvent> &event) { events << event->toString(); });
        celebrating = questCelebrationBus(container).listen(
            [this](const std::shared_ptr<const QuestCompletion> &completion) { celebrated << completion->questName; });
        // Loading and failed states leave the last count in place, so logged stays -1 until a
        // first read succeeds and does not fall back to it later.
        activity = container.listen(authorActivityLogProvider, [this](const auto *, const AsyncValue<RecordList<ActivityLog>> &log) {
            if (log.hasData())
                logged = qsizetype(log.value().size());
        });
    }
    WriteQueueNotifier &writeQueue() { return writeQueueProvider.notifier(container); }
    const WriteQueueState &queue() { return writeQueue().state(); }
    void queueRename(const Uuid &sceneId, const QString &name)
    {
        const OperationQueue &queue = writeQueue().queue();
        finish(writeQueue().enqueue(OperationEntry::of<OpType::renameScene>(
            queue.newEntryId(sceneId.toString()), RenamePayload{.id = sceneId, .name = name}, queue.nowMilliseconds())));
    }
    // The time part of the next entry id the device's queue makes.
    qint64 nextIdTime() { return writeQueue().queue().newEntryId(QStringLiteral("x")).section(u'_', 0, 0).toLongLong(); }

    // Declaration order matters from here on: the store opens the folder's path, so the folder is
    // built first and removed last, after the container and the store member have gone.
    QTemporaryDir folder;
    std::shared_ptr<CacheStore> store = CacheStore::open(folder.path());
    std::shared_ptr<SwitchableConnectivity> connectivity = std::make_shared<SwitchableConnectivity>();
    ProviderContainer container;
    QStringList events;
    QStringList celebrated;
    qsizetype logged = -1;   // the author's activity log as last read, once read
    // Dropping a handle ends its listening. Both handles come after the lists their callbacks
    // write to, so they are dropped first and no callback can reach a destroyed list.
    std::shared_ptr<void> heard;
    std::shared_ptr<void> celebrating;
    Subscription queueState;   // after the container: closed before it goes
    Subscription activity;
};

class SeparateContainers : public server::testing::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before authors are registered on a server that may not be running.
        if (IsSkipped() || HasFatalFailure())
            return;
        ada = registerAuthor(QStringLiteral("ada@example.org"));
        bob = registerAuthor(QStringLiteral("bob@example.org"));
    }

    std::unique_ptr<server::testing::SignedInAuthor> ada;
    std::unique_ptr<server::testing::SignedInAuthor> bob;
};

TEST_F(SeparateContainers, OneDevicesReplayInFlightNeitherBlocksNorSkipsTheOthers)
{
    const Project project = finish(ada->client->projects.createProject(
        NewProjectRequest{.authorProfile = ada->profile, .name = QStringLiteral("Winter Book")}));
    const Book book = finish(ada->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("One")}));
    // Without an initial scene the one created next is the chapter's only scene, so the check
    // below can read it as the front of the list.
    const Chapter chapter = finish(ada->client->projects.createChapter(
        NewChapterRequest{.draftId = book.drafts->front().id, .title = QStringLiteral("Snow"), .skipInitialScene = true}));
    const Uuid sceneId = finish(ada->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Thaw")}))->id;

    // The same author on two devices: the desk's network holds every call, the laptop's reaches the server.
    protocol::testing::TestHttpServer stalling;
    // Calls to this path are held unanswered until release(), which keeps the desk's replay in
    // flight for as long as the test needs.
    stalling.script(QStringLiteral("/projects"), Answer{.hold = true});
    Client deskClient(stalling.baseUrl());
    const std::unique_ptr<server::testing::SignedInAuthor> laptop = logIn(QStringLiteral("ada@example.org"));
    Device desk(ada->profile, deskClient);
    Device laptopDevice(laptop->profile, *laptop->client);
    // Both go offline before anything is queued, so the renames stay pending and the test decides
    // which device replays first.
    for (Device *device : {&desk, &laptopDevice})
        device->connectivity->setOnline(false);
    desk.queueRename(sceneId, QStringLiteral("Desk"));
    laptopDevice.queueRename(sceneId, QStringLiteral("Laptop"));

    desk.connectivity->setOnline(true);
    ASSERT_TRUE(spinUntil([&] { return stalling.heldCount() == 1; }));
    EXPECT_TRUE(desk.queue().syncing);

    laptopDevice.connectivity->setOnline(true);
    // Both conditions are needed: a queue that has stopped syncing may still have entries, and an
    // empty one may still be finishing.
    ASSERT_TRUE(spinUntil([&] { return !laptopDevice.queue().syncing && laptopDevice.queue().pending.empty(); }));
    EXPECT_FALSE(laptopDevice.queue().lastError);
    // The chapters are read from the real server, which the desk's held call does not reach, so
    // the title can only be the laptop's.
    const RecordList<Chapter> chapters = finish(laptop->client->projects.getChaptersAndScenesForDraft(book.drafts->front().id));
    const auto snow = std::ranges::find(chapters, chapter.id, &Chapter::id);
    ASSERT_NE(snow, chapters.end());
    EXPECT_EQ(snow->scenes->front().title, u"Laptop");
    EXPECT_TRUE(desk.queue().syncing);   // still waiting on its own call

    stalling.release(Answer{200, "null"});
    ASSERT_TRUE(spinUntil([&] { return !desk.queue().syncing && desk.queue().pending.empty(); }));
    EXPECT_FALSE(desk.queue().lastError);
}

TEST_F(SeparateContainers, EventsActivityAndQuestsStayWithTheirOwnContainer)
{
    Device adas(ada->profile, *ada->client);
    Device bobs(bob->profile, *bob->client);

    // Both logs must have been read once, as -1 would be a false starting count. The counts are
    // then taken as they are, not assumed to be zero.
    ASSERT_TRUE(spinUntil([&] { return adas.logged >= 0 && bobs.logged >= 0; }));
    const qsizetype adasBefore = adas.logged;
    const qsizetype bobsBefore = bobs.logged;

    AppEvent::fire<DiscussionPostCreatedEvent>(adas.container, QStringLiteral("Winter reading"));
    ASSERT_TRUE(spinUntil([&] { return adas.logged == adasBefore + 1; }));
    ASSERT_TRUE(spinUntil([&] { return adas.celebrated == QStringList{QStringLiteral("Community voice")}; }));
    // The checks below are mostly that nothing happened, so stray deliveries to Bob get time to
    // arrive first.
    protocol::testing::settle();

    EXPECT_EQ(adas.events.size(), 1);
    EXPECT_TRUE(bobs.events.isEmpty());
    EXPECT_TRUE(bobs.celebrated.isEmpty());
    EXPECT_EQ(bobs.logged, bobsBefore);
    EXPECT_EQ(finish(bob->client->activityLog.getActivitiesForAuthor(bob->profile.id)).size(), size_t(bobsBefore));
    EXPECT_TRUE(finish(bob->client->quest.getHistory()).empty());
    EXPECT_EQ(finish(ada->client->quest.getHistory()).size(), 1u);
}

TEST_F(SeparateContainers, EachContainerNumbersItsEntriesOnItsOwnStoreByItsOwnClock)
{
    // The desk's clock stands still in the past; the laptop keeps the container's own system clock.
    protocol::testing::ManualClock stopped;
    stopped.setWallClock(Timestamp::fromMillisecondsSinceEpoch(1'500'000'000'000));
    Device desk(ada->profile, *ada->client, &stopped);
    Device laptop(bob->profile, *bob->client);
    EXPECT_EQ(desk.container.read(clockProvider), &stopped);
    EXPECT_NE(laptop.container.read(clockProvider), &stopped);

    const qint64 before = Timestamp::now().microsecondsSinceEpoch();
    // A braced list is evaluated left to right, so the times stand in the order they were made.
    // The third is taken after the desk's, to show that the desk's ids do not disturb the
    // laptop's.
    std::vector<qint64> laptopTimes{laptop.nextIdTime(), laptop.nextIdTime()};
    const std::vector<qint64> deskTimes{desk.nextIdTime(), desk.nextIdTime(), desk.nextIdTime()};
    laptopTimes.push_back(laptop.nextIdTime());
    const qint64 after = Timestamp::now().microsecondsSinceEpoch();

    // The desk counts up from its own clock's time, whatever the laptop made before.
    const qint64 start = stopped.currentTime().microsecondsSinceEpoch();
    // With the clock stopped at 1,500,000,000,000 milliseconds, start is 1,500,000,000,000,000
    // microseconds, and each further id adds one although no time passes.
    EXPECT_EQ(deskTimes, (std::vector<qint64>{start, start + 1, start + 2}));
    EXPECT_TRUE(std::ranges::is_sorted(laptopTimes));
    EXPECT_EQ(std::ranges::adjacent_find(laptopTimes), laptopTimes.end());
    EXPECT_GE(laptopTimes.front(), before);
    // Ids made within one microsecond count on past the clock: three made at time t get t, t + 1
    // and t + 2, so the last can lie two beyond after.
    EXPECT_LE(laptopTimes.back(), after + 2);
}

} // namespace
} // namespace brevadine::app::testing
