// tests/app/live_reload_test.cpp: the live project updates on a stream the test plays: which
// tabs an update reloads and which get a conflict, the own-save window, the wait for fresh data
// before a reload, the sibling reload after a save, and the catch-up after a dropped stream.
#include "app/state/live_reload.h"
#include "app/state/plot_state.h"
#include "app/state/project_state.h"
#include "app/state/workspace_tabs.h"
#include "protocol/client/one_shot.h"
#include "tests/app/fake_live_streams.h"
#include "tests/protocol/client/async_support.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace std::chrono_literals;
using protocol::ProjectEntityUpdate;
using protocol::Uuid;

struct Editor final : WorkspaceDirtyAware
{
    bool dirty = false;
    bool hasUnsavedChanges() const override { return dirty; }
    void flushPendingSaves() override {}
};

// One book, one draft, one chapter holding two scenes.
struct Tree
{
    Uuid projectId = Uuid::random();
    Uuid chapterId = Uuid::random();
    Uuid sceneA = Uuid::random();
    Uuid sceneB = Uuid::random();
    QString sceneBTitle;

    protocol::Project project() const
    {
        protocol::Scene a;
        a.id = sceneA;
        protocol::Scene b;
        b.id = sceneB;
        b.title = sceneBTitle;
        protocol::Chapter chapter;
        chapter.id = chapterId;
        chapter.scenes = protocol::RecordList<protocol::Scene>{a, b};
        protocol::Draft draft;
        draft.chapters = protocol::RecordList<protocol::Chapter>{chapter};
        protocol::Book book;
        book.drafts = protocol::RecordList<protocol::Draft>{draft};
        protocol::Project project;
        project.id = projectId;
        project.books = protocol::RecordList<protocol::Book>{book};
        return project;
    }
};

class LiveReload : public ::testing::Test
{
protected:
    LiveReload()
    {
        streams.install(container, clock);
        container.overrideWithValue(initialLoadProvider,
                                    AsyncValue<std::optional<protocol::Project>>::data(tree.project()));
        // A scene's text comes when the test lets it: what a reload waits for.
        container.overrideWith(sceneContentProvider(tree.sceneA), gatedContent);
        m_events = container.listen(liveReloadProvider, [this](const auto *, const LiveReloadState &state) {
            if (state.lastEvent)
                events.push_back(*state.lastEvent);
        });
    }

    LiveReloadNotifier &live() { return liveReloadProvider.notifier(container); }
    WorkspaceTabRegistry &workspace() { return *container.read(workspaceTabRegistryProvider); }
    int reloads(const QString &tabId) { return container.read(tabReloadNonceProvider).value(tabId, 0); }
    void open(const QString &tabId, Editor *editor = nullptr)
    {
        workspace().openTab(tabId);
        workspace().registerDirtyAware(tabId, editor);
    }
    void push(const QString &entityType, const Uuid &id)
    {
        live();
        ProjectEntityUpdate update;
        update.entityType = entityType;
        update.entityId = id;
        update.projectId = tree.projectId;
        update.updatedAt = clock.currentTime();
        streams.projectUpdates.push(update);
    }
    // Lets the scene's text arrive and every update reach its tab decisions.
    void letContentArrive()
    {
        content.set(std::optional<QString>(QStringLiteral("[]")));
        ASSERT_TRUE(protocol::testing::spinUntil([&] { return live().updatesInFlight() == 0; }));
    }
    QString tab(const char *kind, const Uuid &id) const { return tabIdFor(QString::fromLatin1(kind), id); }

    protocol::testing::ManualClock clock;
    testing::FakeLiveStreams streams;
    Tree tree;
    protocol::OneShot<std::optional<QString>> content;
    FutureProvider<std::optional<QString>> gatedContent{
        QStringLiteral("gatedContent"),
        [this](Ref) -> QCoro::Task<std::optional<QString>> { co_return co_await content.wait(); }};
    ProviderContainer container;
    std::vector<LiveReloadEvent> events;

private:
    Subscription m_events;
};

TEST_F(LiveReload, FollowsTheCurrentProject)
{
    live();
    EXPECT_EQ(streams.projectKeys, (std::vector<Uuid>{tree.projectId}));
}

TEST_F(LiveReload, ASceneOpenInItsTabAndItsChaptersGivesTwoDecisionsAfterItsTextArrived)
{
    Editor chapterEditor;
    chapterEditor.dirty = true;
    open(tab("scene", tree.sceneA));
    open(tab("chapter", tree.chapterId), &chapterEditor);
    push(QStringLiteral("scene"), tree.sceneA);
    protocol::testing::settle();
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 0);   // nothing before the fresh text
    letContentArrive();
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 1);
    EXPECT_EQ(reloads(tab("chapter", tree.chapterId)), 0);   // unsaved edits are never overwritten
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].tabId, tab("scene", tree.sceneA));
    EXPECT_FALSE(events[0].conflict);
    EXPECT_EQ(events[1].tabId, tab("chapter", tree.chapterId));
    EXPECT_TRUE(events[1].conflict);
    EXPECT_EQ(events[1].label, u"Scene");

    live().reloadTab(events[1].tabId);   // the conflict notice's Reload
    EXPECT_EQ(reloads(tab("chapter", tree.chapterId)), 1);
}

TEST_F(LiveReload, TheOwnSaveWindowIgnoresOnlyTheSavedSceneForFiveSeconds)
{
    open(tab("scene", tree.sceneA));
    open(tab("scene", tree.sceneB));
    live().markSelfSaved(tree.sceneA);
    clock.advance(1s);
    push(QStringLiteral("scene"), tree.sceneB);   // a collaborator's change to another scene
    protocol::testing::settle();
    EXPECT_EQ(reloads(tab("scene", tree.sceneB)), 1);
    clock.advance(4s);
    push(QStringLiteral("scene"), tree.sceneA);   // five seconds after the mark: the echo
    protocol::testing::settle();
    EXPECT_EQ(live().updatesInFlight(), 0);
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 0);
    clock.advance(100ms);
    push(QStringLiteral("scene"), tree.sceneA);   // later: news
    letContentArrive();
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 1);
}

TEST_F(LiveReload, OtherKindsReloadTheirOwnTabUnderTheirLabel)
{
    const Uuid note = Uuid::random();
    const Uuid gadget = Uuid::random();
    open(tab("note", note));
    open(tab("gadget", gadget));
    push(QStringLiteral("note"), note);
    push(QStringLiteral("gadget"), gadget);
    push(QStringLiteral("note"), Uuid::random());   // no tab open for it: nothing
    protocol::testing::settle();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].label, u"Note");
    EXPECT_EQ(events[1].label, u"Item");
    EXPECT_EQ(reloads(tab("gadget", gadget)), 1);
}

TEST_F(LiveReload, APlotTabReloadsOnlyOnceItsOutlineWasFetchedAnew)
{
    const Uuid plot = Uuid::random();
    protocol::OneShot<std::optional<protocol::Plot>> outline;
    const FutureProvider<std::optional<protocol::Plot>> gatedPlot(
        QStringLiteral("gatedPlot"), [&outline](Ref) -> QCoro::Task<std::optional<protocol::Plot>> { co_return co_await outline.wait(); });
    container.overrideWith(plotProvider(plot), gatedPlot);
    open(tab("plot", plot));
    push(QStringLiteral("plot"), plot);
    protocol::testing::settle();
    EXPECT_EQ(reloads(tab("plot", plot)), 0);
    outline.set(std::optional<protocol::Plot>());
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return reloads(tab("plot", plot)) == 1; }));
    EXPECT_EQ(events.back().label, u"Plot");
}

TEST_F(LiveReload, ASiblingReloadLeavesTheSavingTabAloneAndTellsOfAChapterWithEdits)
{
    Editor chapterEditor;
    open(tab("scene", tree.sceneA));
    open(tab("chapter", tree.chapterId), &chapterEditor);
    const auto first = protocol::testing::start(live().reloadSiblingScene(tree.sceneA, tab("scene", tree.sceneA)));
    content.set(std::optional<QString>(QStringLiteral("[]")));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return first->done; }));
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 0);
    EXPECT_EQ(reloads(tab("chapter", tree.chapterId)), 1);
    EXPECT_TRUE(events.empty());   // a plain reload publishes nothing

    chapterEditor.dirty = true;
    protocol::testing::finish(live().reloadSiblingScene(tree.sceneA, tab("scene", tree.sceneA)));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].conflict);
    EXPECT_EQ(reloads(tab("chapter", tree.chapterId)), 1);
}

// The tree as the server gives it after the reopen: unchanged, or with one scene renamed.
struct CatchUpCase { const char *name; bool renamedMeanwhile; };
class CatchUp : public ::testing::TestWithParam<CatchUpCase>
{
protected:
    CatchUp()
    {
        streams.install(container, clock);
        container.overrideWith(initialLoadProvider, served);
        container.overrideWith(sceneContentProvider(tree.sceneA), text);
        container.overrideWith(sceneContentProvider(tree.sceneB), text);
        m_events = container.listen(liveReloadProvider, [this](const auto *, const LiveReloadState &state) {
            if (state.lastEvent)
                events.push_back(*state.lastEvent);
        });
    }
    LiveReloadNotifier &live() { return liveReloadProvider.notifier(container); }
    int reloads(const QString &tabId) { return container.read(tabReloadNonceProvider).value(tabId, 0); }
    void open(const QString &tabId, Editor *editor = nullptr)
    {
        container.read(workspaceTabRegistryProvider)->openTab(tabId);
        container.read(workspaceTabRegistryProvider)->registerDirtyAware(tabId, editor);
    }
    QString tab(const char *kind, const Uuid &id) const { return tabIdFor(QString::fromLatin1(kind), id); }

    protocol::testing::ManualClock clock;
    testing::FakeLiveStreams streams;
    Tree tree;
    FutureProvider<std::optional<protocol::Project>> served{
        QStringLiteral("servedTree"), [this](Ref) -> QCoro::Task<std::optional<protocol::Project>> {
            const std::optional<protocol::Project> copy = tree.project();
            co_return copy;
        }};
    // The scenes' texts as the server has them: the same before and after.
    FutureProvider<std::optional<QString>> text{
        QStringLiteral("sceneText"), [](Ref) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("[]"); }};
    ProviderContainer container;
    std::vector<LiveReloadEvent> events;

private:
    Subscription m_events;
};

TEST_P(CatchUp, AfterADroppedStreamOnlyATabWhoseDataChangedIsTold)
{
    Editor edited;
    edited.dirty = true;
    open(tab("scene", tree.sceneA));
    open(tab("scene", tree.sceneB), &edited);
    open(tab("chapter", tree.chapterId));
    live();
    ASSERT_TRUE(protocol::testing::finish(futureOf(container, initialLoadProvider)));
    if (GetParam().renamedMeanwhile)
        tree.sceneBTitle = QStringLiteral("Thaw");
    streams.projectUpdates.fail();   // whatever changed until the reopen is never reported
    clock.advance(1s);
    ASSERT_EQ(streams.projectUpdates.opens(), 2);
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return live().updatesInFlight() == 0; }));
    protocol::testing::settle();
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 0) << "its data is as it was";
    EXPECT_EQ(reloads(tab("scene", tree.sceneB)), 0) << "never over edits";
    const auto edit = std::ranges::find(events, tab("scene", tree.sceneB), &LiveReloadEvent::tabId);
    if (!GetParam().renamedMeanwhile) {
        EXPECT_TRUE(events.empty()) << "no notice without a change";
        EXPECT_EQ(reloads(tab("chapter", tree.chapterId)), 0);
        return;
    }
    ASSERT_NE(edit, events.end());
    EXPECT_TRUE(edit->conflict);
    EXPECT_EQ(reloads(tab("chapter", tree.chapterId)), 1) << "the chapter holds the renamed scene";
}

INSTANTIATE_TEST_SUITE_P(Reopens, CatchUp, ::testing::Values(CatchUpCase{"nothing_changed", false}, CatchUpCase{"a_scene_renamed", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LiveReloadTables, LabelsAndTheChapterOfAScene)
{
    for (const auto &[type, label] : std::vector<std::pair<QString, QString>>{
             {"scene", "Scene"}, {"bookPart", "Part"}, {"worldNode", "World node"}, {"plotThread", "Plot thread"},
             {"screenplayDocument", "Item"}, {"Scene", "Item"}})
        EXPECT_EQ(liveReloadLabelFor(type), label) << type.toStdString();
    const Tree tree;
    EXPECT_EQ(chapterIdForScene(tree.project(), tree.sceneB), tree.chapterId);
    EXPECT_EQ(chapterIdForScene(tree.project(), Uuid::random()), std::nullopt);
}

} // namespace
} // namespace brevadine::app
