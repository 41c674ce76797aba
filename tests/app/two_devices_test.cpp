// tests/app/two_devices_test.cpp: one author on two devices against one local server, each
// device with its own state container, cache and session: a scene saved on one reloads the
// other's open tab or raises a conflict there, a server that goes and comes back raises nothing
// that did not change meanwhile, the word count follows the last save on both, and a
// notification made on one reaches the other's list over its stream (the author's own actions
// make none).
#include "app/events/state_events.h"
#include "app/local/cache_store.h"
#include "app/local/clock_provider.h"
#include "app/local/connectivity.h"
#include "app/state/app_context.h"
#include "app/state/live_reload.h"
#include "app/state/notification_state.h"
#include "app/state/notification_stream.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/scene_bases.h"
#include "app/state/session_state.h"
#include "app/state/workspace_tabs.h"
#include "tests/app/switchable_connectivity.h"
#include "tests/server/server_fixture.h"

#include <array>

namespace brevadine::app::testing {
namespace {

using namespace protocol;
using protocol::testing::finish;
using protocol::testing::spinUntil;

struct Editor final : WorkspaceDirtyAware
{
    bool dirty = false;
    bool hasUnsavedChanges() const override { return dirty; }
    void flushPendingSaves() override {}
};

// One device: its own cache folder and container over the author's session there.
struct Device
{
    Device(server::testing::SignedInAuthor &author)
    {
        store = CacheStore::open(folder.path());
        container.overrideWithValue(cacheStoreProvider, store);
        container.overrideWithValue(clientProvider, author.client.get());
        container.overrideWithValue(authorProfileProvider,
                                    AsyncValue<std::optional<AuthorProfile>>::data(std::optional(author.profile)));
        container.overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(connectivity));
        appContext(container).authorProfile = author.profile;
        events = container.listen(liveReloadProvider, [this](const auto *, const LiveReloadState &state) {
            if (state.lastEvent)
                seen.push_back(*state.lastEvent);
        });
        finish(futureOf(container, initialLoadProvider));
    }
    int reloads(const QString &tabId) { return container.read(tabReloadNonceProvider).value(tabId, 0); }

    QTemporaryDir folder;
    std::shared_ptr<CacheStore> store;
    std::shared_ptr<SwitchableConnectivity> connectivity = std::make_shared<SwitchableConnectivity>();
    ProviderContainer container;
    std::vector<LiveReloadEvent> seen;
    Subscription events;   // after the container: closed before it goes
};

class TwoDevices : public server::testing::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        desk = registerAuthor(QStringLiteral("ada@example.org"));
        const Project project = finish(desk->client->projects.createProject(
            NewProjectRequest{.authorProfile = desk->profile, .name = QStringLiteral("Winter Book")}));
        const Book book = finish(desk->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        finish(desk->client->projects.setAuthorCurrentProject(desk->profile, project.id));
        const Chapter chapter = finish(desk->client->projects.createChapter(
            NewChapterRequest{.draftId = book.drafts->front().id, .title = QStringLiteral("Snow"), .skipInitialScene = true}));
        sceneId = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Thaw")}))->id;
        laptop = logIn(QStringLiteral("ada@example.org"));
        loadProfile(*desk);   // the current project is part of the profile now
        loadProfile(*laptop);
        deskDevice = std::make_unique<Device>(*desk);
        laptopDevice = std::make_unique<Device>(*laptop);
    }
    void TearDown() override
    {
        laptopDevice.reset();
        deskDevice.reset();
    }

    void followUpdates()
    {
        liveReloadProvider.notifier(deskDevice->container);
        liveReloadProvider.notifier(laptopDevice->container);
        ASSERT_TRUE(caughtUp());
    }
    void saveOnDesk(const QString &text) { saveOn(*deskDevice, text); }
    void saveOn(Device &device, const QString &text)
    {
        const QString content = QStringLiteral("[{\"insert\":\"%1\\n\"}]").arg(text);
        const qint64 words = text.split(u' ', Qt::SkipEmptyParts).size();
        finish(ProjectActions::saveSceneContent(device.container, sceneId, content, words, words, text.size()));
    }

    // The server going away and coming back on the same port with the same data, once both
    // devices' streams have seen it go.
    void restartServer()
    {
        const server::ServerOptions options = stopKeepingThePort();
        ASSERT_TRUE(spinUntil([&] {
            return !liveReloadProvider.notifier(deskDevice->container).connection().subscribed()
                && !liveReloadProvider.notifier(laptopDevice->container).connection().subscribed();
        }));
        restartOnTheSamePort(options);
    }
    // Both streams are the server's and what their taking started has ended.
    bool caughtUp()
    {
        return spinUntil([&] {
            return std::ranges::all_of(std::array{deskDevice.get(), laptopDevice.get()}, [](Device *device) {
                const LiveReloadNotifier &live = liveReloadProvider.notifier(device->container);
                return live.connection().live() && live.updatesInFlight() == 0;
            });
        });
    }
    // What the project tree shows as the scene's count on that device.
    qint64 shownWordCount(Device &device)
    {
        const std::optional<Project> tree = finish(futureOf(device.container, initialLoadProvider));
        const Scene *scene = nullptr;
        for (const Book &book : *tree->books)
            for (const Draft &draft : *book.drafts)
                for (const Chapter &chapter : *draft.chapters)
                    for (const Scene &each : *chapter.scenes)
                        if (each.id == sceneId)
                            scene = &each;
        return scene ? device.container.read(sceneWordCountOverridesProvider).value(sceneId, scene->wordCount) : -1;
    }

    std::unique_ptr<server::testing::SignedInAuthor> desk;
    std::unique_ptr<server::testing::SignedInAuthor> laptop;
    std::unique_ptr<Device> deskDevice;
    std::unique_ptr<Device> laptopDevice;
    Uuid sceneId;
};

TEST_F(TwoDevices, ASavedSceneReloadsTheOtherDevicesCleanTabAndRaisesAConflictOverEdits)
{
    const QString tab = tabIdFor(QStringLiteral("scene"), sceneId);
    Editor laptopEditor;
    for (Device *device : {deskDevice.get(), laptopDevice.get()}) {
        WorkspaceTabRegistry &workspace = *device->container.read(workspaceTabRegistryProvider);
        workspace.openTab(tab);
    }
    laptopDevice->container.read(workspaceTabRegistryProvider)->registerDirtyAware(tab, &laptopEditor);
    followUpdates();

    saveOnDesk(QStringLiteral("Spring"));
    ASSERT_TRUE(spinUntil([&] { return laptopDevice->reloads(tab) == 1; }));
    // What the rebuilt tab reads is the new text.
    const std::optional<QString> text = finish(futureOf(laptopDevice->container, sceneContentProvider(sceneId)));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(u"Spring"));
    ASSERT_EQ(laptopDevice->seen.size(), 1u);
    EXPECT_FALSE(laptopDevice->seen[0].conflict);

    laptopEditor.dirty = true;
    saveOnDesk(QStringLiteral("Summer"));
    ASSERT_TRUE(spinUntil([&] { return laptopDevice->seen.size() == 2; }));
    EXPECT_TRUE(laptopDevice->seen[1].conflict);
    EXPECT_EQ(laptopDevice->seen[1].label, u"Scene");
    EXPECT_EQ(laptopDevice->reloads(tab), 1);

    // The desk's own saves never came back to reload its own tab.
    protocol::testing::settle();
    EXPECT_EQ(deskDevice->reloads(tab), 0);
    EXPECT_TRUE(deskDevice->seen.empty());
}

TEST_F(TwoDevices, AStreamThatDropsAndReopensToldOnlyOfWhatChangedMeanwhile)
{
    // The laptop's tab is clean, the desk's holds edits: neither hears of anything.
    const QString tab = tabIdFor(QStringLiteral("scene"), sceneId);
    Editor laptopEditor;
    Editor deskEditor;
    deskEditor.dirty = true;
    for (auto [device, editor] : {std::pair{deskDevice.get(), &deskEditor}, std::pair{laptopDevice.get(), &laptopEditor}}) {
        WorkspaceTabRegistry &workspace = *device->container.read(workspaceTabRegistryProvider);
        workspace.openTab(tab);
        workspace.registerDirtyAware(tab, editor);
        finish(futureOf(device->container, sceneContentProvider(sceneId)));   // what the tab shows
    }
    followUpdates();
    restartServer();
    ASSERT_TRUE(caughtUp());
    protocol::testing::settle();
    EXPECT_TRUE(laptopDevice->seen.empty());
    EXPECT_TRUE(deskDevice->seen.empty()) << "no \"Reload to discard\" for a change that did not happen";
    EXPECT_GE(laptopDevice->reloads(tab), 1) << "a clean tab reads anew, without a word";

    // Twice: a stream that dropped once before compares again.
    restartServer();
    ASSERT_TRUE(caughtUp());
    protocol::testing::settle();
    EXPECT_TRUE(laptopDevice->seen.empty());
    EXPECT_TRUE(deskDevice->seen.empty());

    // A save made while the laptop's stream was down is told there all the same.
    restartServer();
    saveOnDesk(QStringLiteral("Spring"));
    ASSERT_TRUE(caughtUp());
    ASSERT_TRUE(spinUntil([&] { return laptopDevice->reloads(tab) >= 1; }));
    ASSERT_FALSE(laptopDevice->seen.empty());
    EXPECT_FALSE(laptopDevice->seen.back().conflict);
    const std::optional<QString> text = finish(futureOf(laptopDevice->container, sceneContentProvider(sceneId)));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(u"Spring"));
}

TEST_F(TwoDevices, TheWordCountFollowsTheSavedSceneOnBothDevices)
{
    followUpdates();
    saveOn(*laptopDevice, QString());   // the laptop saved the scene empty first
    EXPECT_EQ(shownWordCount(*laptopDevice), 0);
    const QString eleven = QStringLiteral("Snow fell on the town and nobody there remembered the summer");
    ASSERT_EQ(eleven.split(u' ').size(), 11);
    saveOnDesk(eleven);
    EXPECT_EQ(shownWordCount(*deskDevice), 11);
    ASSERT_TRUE(spinUntil([&] { return shownWordCount(*laptopDevice) == 11; })) << shownWordCount(*laptopDevice);

    // And back, once the laptop's editor shows the desk's text: its save reaches the desk's count.
    laptopDevice->container.invalidate(sceneContentProvider(sceneId));
    ASSERT_TRUE(finish(futureOf(laptopDevice->container, sceneContentProvider(sceneId))));
    laptopDevice->container.read(sceneBasesProvider)->adoptRead(sceneId);
    saveOn(*laptopDevice, QStringLiteral("Thaw came late"));
    EXPECT_EQ(shownWordCount(*laptopDevice), 3);
    ASSERT_TRUE(spinUntil([&] { return shownWordCount(*deskDevice) == 3; })) << shownWordCount(*deskDevice);
}

TEST_F(TwoDevices, ANotificationMadeOnOneDeviceReachesTheOthersStreamAndUnreadCount)
{
    notificationStreamProvider.notifier(laptopDevice->container);
    const auto unread = laptopDevice->container.listen(unreadNotificationCountProvider, [](const auto *, const auto &) {});
    // Each device follows its project; the laptop also its notifications. A notification
    // published before its stream is open is not kept for it.
    ASSERT_TRUE(waitForStreams(3));
    ASSERT_TRUE(spinUntil([&] { return laptopDevice->container.read(notificationsProvider).hasData(); }));
    EXPECT_EQ(laptopDevice->container.read(unreadNotificationCountProvider), 0);

    // The author's own action makes no notification for the author; one the desk files does.
    setupNotifications(deskDevice->container);
    Task task;
    task.title = QStringLiteral("Outline act two");
    task.authorProfileId = desk->profile.id;
    AppEvent::fire<TaskCreatedEvent>(deskDevice->container, task);
    AppNotification filed;
    filed.authorId = desk->profile.id;
    filed.component = EventComponent::task;
    filed.title = QStringLiteral("Outline act two is due");
    finish(desk->client->notifications.createNotification(filed));
    ASSERT_TRUE(spinUntil([&] { return laptopDevice->container.read(unreadNotificationCountProvider) == 1; }));
    const NotificationList list = laptopDevice->container.read(notificationsProvider).value();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().title, u"Outline act two is due");
    EXPECT_EQ(list.front().component, EventComponent::task);
    EXPECT_FALSE(list.front().body);

    finish(NotificationActions::markAllAsRead(laptopDevice->container));
    ASSERT_TRUE(spinUntil([&] { return laptopDevice->container.read(unreadNotificationCountProvider) == 0; }));
    EXPECT_EQ(finish(desk->client->notifications.getNotifications(desk->profile.id)).size(), 1u);
}

} // namespace
} // namespace brevadine::app::testing
