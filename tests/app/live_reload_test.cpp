// tests/app/live_reload_test.cpp: the live project updates on a stream the test plays: which
// tabs an update reloads and which get a conflict, the own-save window, the wait for fresh data
// before a reload, the sibling reload after a save, and the catch-up once the server has taken
// the stream.
#include "app/state/live_reload.h"
#include "app/state/local_deletes.h"
#include "app/state/matter_pages.h"
#include "app/state/planning_folders.h"
#include "app/state/planning_items.h"
#include "app/state/plot_state.h"
#include "app/state/project_state.h"
#include "app/state/screenplay_state.h"
#include "app/state/task_state.h"
#include "app/state/timeline_state.h"
#include "app/state/world_state.h"
#include "app/state/workspace_tabs.h"
#include "protocol/client/one_shot.h"
#include "tests/app/fake_live_streams.h"
#include "tests/protocol/client/async_support.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace std::chrono_literals;
using protocol::ProjectEntityUpdate;
using protocol::Uuid;
using testing_support::PrintTo;

// An open tab's editor reduced to the one answer the reload decision asks for. Flushing does
// nothing, so `dirty` stays as the test set it and no save can turn a conflict into a plain
// reload.
struct ReloadEditor final : WorkspaceDirtyAware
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
    Uuid bookId = Uuid::random();
    Uuid draftId = Uuid::random();
    Uuid other = Uuid::random();   // an entity outside the tree: a plot, a note, a task...
    QString sceneBTitle;

    // Builds the project anew from the current fields on each call. The ids stay the same for the
    // life of the Tree, so after a change to `sceneBTitle` the next call gives the same project
    // with one scene renamed. The records are filled from the scenes outward because the lists
    // take copies: a chapter changed after it went into its draft would not change the draft.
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
        draft.id = draftId;
        draft.chapters = protocol::RecordList<protocol::Chapter>{chapter};
        protocol::Book book;
        book.id = bookId;
        book.drafts = protocol::RecordList<protocol::Draft>{draft};
        protocol::Project project;
        project.id = projectId;
        project.books = protocol::RecordList<protocol::Book>{book};
        return project;
    }
};

// The tree is a fixed value here and the text of scene A is held back, so an update for scene A
// stays in flight until the test lets it go. Scene B's text is not gated.
class LiveReload : public ::testing::Test
{
protected:
    LiveReload()
    {
        // The overrides come before the listener below, which builds the notifier: it has to find
        // the test's streams, clock and project when it starts.
        streams.install(container, clock);
        container.overrideWithValue(initialLoadProvider,
                                    AsyncValue<std::optional<protocol::Project>>::data(tree.project()));
        // A scene's text comes when the test lets it: what a reload waits for.
        container.overrideWith(sceneContentProvider(tree.sceneA), gatedContent);
        // Collects the published events in order. A state without an event is skipped, so an empty
        // `events` means that no notice was given.
        m_events = container.listen(liveReloadProvider, [this](const auto *, const LiveReloadState &state) {
            if (state.lastEvent)
                events.push_back(*state.lastEvent);
        });
    }

    LiveReloadNotifier &live() { return liveReloadProvider.notifier(container); }
    WorkspaceTabRegistry &workspace() { return *container.read(workspaceTabRegistryProvider); }
    // A tab that was never reloaded has no entry, which counts as 0.
    int reloads(const QString &tabId) { return container.read(tabReloadNonceProvider).value(tabId, 0); }
    // Without an editor the tab has no unsaved edits to protect, so an update may reload it.
    void open(const QString &tabId, ReloadEditor *editor = nullptr)
    {
        workspace().openTab(tabId);
        workspace().registerDirtyAware(tabId, editor);
    }
    void push(const QString &entityType, const Uuid &id)
    {
        // Makes sure the notifier exists and has opened its stream before anything is written into
        // it.
        live();
        ProjectEntityUpdate update;
        update.entityType = entityType;
        update.entityId = id;
        // The update names the project that is open, the one the stream was opened for.
        update.projectId = tree.projectId;
        update.updatedAt = clock.currentTime();
        streams.projectUpdates.push(update);
    }
    // Lets the scene's text arrive and every update reach its tab decisions.
    void letContentArrive()
    {
        content.set(std::optional<QString>(QStringLiteral("[]")));
        // An ASSERT in a helper ends only the helper, so after a timeout here the test goes on and
        // fails at its own checks too.
        ASSERT_TRUE(protocol::testing::spinUntil([&] { return live().updatesInFlight() == 0; }));
    }
    QString tab(const char *kind, const Uuid &id) const { return tabIdFor(QString::fromLatin1(kind), id); }

    protocol::testing::ManualClock clock;
    testing::FakeLiveStreams streams;
    Tree tree;
    protocol::OneShot<std::optional<QString>> content;
    // The load suspends on `content`, so whatever reads scene A's text is loading until the test
    // sets it. Once set, later reads finish without a new wait.
    FutureProvider<std::optional<QString>> gatedContent{
        QStringLiteral("gatedContent"),
        [this](Ref) -> QCoro::Task<std::optional<QString>> { co_return co_await content.wait(); }};
    // Declared after the clock, streams, tree and gate, so it is destroyed before them; its
    // overrides hold pointers to them.
    ProviderContainer container;
    std::vector<LiveReloadEvent> events;

private:
    // Declared last and so released first: the listener writes into `events` and must be gone
    // before that list is.
    Subscription m_events;
};

TEST_F(LiveReload, FollowsTheCurrentProject)
{
    live();
    // Comparing the whole list also checks that the stream was opened just once, not once more for
    // the same project.
    EXPECT_EQ(streams.projectKeys, (std::vector<Uuid>{tree.projectId}));
}

TEST_F(LiveReload, ASceneOpenInItsTabAndItsChaptersGivesTwoDecisionsAfterItsTextArrived)
{
    ReloadEditor chapterEditor;
    chapterEditor.dirty = true;
    open(tab("scene", tree.sceneA));
    open(tab("chapter", tree.chapterId), &chapterEditor);
    push(QStringLiteral("scene"), tree.sceneA);
    protocol::testing::settle();
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 0);   // nothing before the fresh text
    letContentArrive();
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 1);
    EXPECT_EQ(reloads(tab("chapter", tree.chapterId)), 0);   // unsaved edits are never overwritten
    // One update gives both decisions, the scene's own tab first and the chapter's after it. The
    // notice on the chapter's tab is labelled by what changed, the scene, not by the tab's kind.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].tabId, tab("scene", tree.sceneA));
    EXPECT_FALSE(events[0].conflict);
    EXPECT_EQ(events[1].tabId, tab("chapter", tree.chapterId));
    EXPECT_TRUE(events[1].conflict);
    EXPECT_EQ(events[1].label, u"Scene");

    // The chapter's editor is still dirty here, yet the count goes up: a reload the user asks for
    // does not look at unsaved edits.
    live().reloadTab(events[1].tabId);   // the conflict notice's Reload
    EXPECT_EQ(reloads(tab("chapter", tree.chapterId)), 1);
}

// Today's count is the server's: another device's save adds to it, and this device shows it.
TEST_F(LiveReload, AnotherDevicesSceneSaveReadsTodaysWordsAnew)
{
    int reads = 0;
    // The answer does not matter, only how often it is asked for.
    FutureProvider<std::optional<protocol::AuthorWordGoal>> counted{
        QStringLiteral("countedDailyGoal"), [&reads](Ref) -> QCoro::Task<std::optional<protocol::AuthorWordGoal>> {
            ++reads;
            co_return std::nullopt;
        }};
    container.overrideWith(authorDailyWordGoalProvider, counted);
    // Nothing else in the test reads the goal, so this subscription stands for the screen that
    // shows it and has to be kept until the end.
    const Subscription shown = container.listen(authorDailyWordGoalProvider, [](const auto *, const auto &) {});
    // The first read must be over before the update is pushed, otherwise the second could not be
    // told from it.
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return reads == 1; }));
    open(tab("scene", tree.sceneA));
    push(QStringLiteral("scene"), tree.sceneA);
    letContentArrive();
    EXPECT_TRUE(protocol::testing::spinUntil([&] { return reads == 2; }));
}

TEST_F(LiveReload, TheOwnSaveWindowIgnoresOnlyTheSavedSceneForFiveSeconds)
{
    open(tab("scene", tree.sceneA));
    open(tab("scene", tree.sceneB));
    // The mark is set at time 0; the pushes below come at 1 s, 5 s and 5.1 s.
    live().markSelfSaved(tree.sceneA);
    clock.advance(1s);
    push(QStringLiteral("scene"), tree.sceneB);   // a collaborator's change to another scene
    protocol::testing::settle();
    // Scene B's tab reloads inside the window of scene A, so the mark is kept by scene and does
    // not silence the whole project.
    EXPECT_EQ(reloads(tab("scene", tree.sceneB)), 1);
    // Exactly five seconds after the mark, which tests the end of the window: the limit itself
    // still belongs to it.
    clock.advance(4s);
    push(QStringLiteral("scene"), tree.sceneA);   // five seconds after the mark: the echo
    protocol::testing::settle();
    // Scene A's text has not arrived yet, so an update taken as news would still be waiting for
    // it. Zero in flight shows that the echo was dropped at once and not merely delayed.
    EXPECT_EQ(live().updatesInFlight(), 0);
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 0);
    clock.advance(100ms);
    push(QStringLiteral("scene"), tree.sceneA);   // later: news
    letContentArrive();
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 1);
}

// The replay sends this device's queued save of a scene and then its delete of it. The stream
// may bring the save's update after the own-save window, and the tree it reads anew may still
// hold the scene (read before the delete reached the server): the update is still this device's
// own, and the chapter's tab is neither read anew nor told of a change made elsewhere. A scene
// another device changed is news as before.
enum class SceneGoneBy { noneHere, thisRun, theQueuesReplay };

// `news` says whether the chapter's tab is to reload and tell of the change.
struct OwnDeleteUpdateCase
{
    const char *name;
    SceneGoneBy goneBy;
    bool news;
};

class LiveReloadOfADeletedScene : public LiveReload, public ::testing::WithParamInterface<OwnDeleteUpdateCase> {};

TEST_P(LiveReloadOfADeletedScene, IsNewsOnlyWhenThisDeviceDidNotDeleteIt)
{
    const OwnDeleteUpdateCase &row = GetParam();
    const QString chapterTab = tab("chapter", tree.chapterId);
    // The scene's own tab stays closed: the chapter's tab, which shows the scene among others, is
    // where a false notice would appear.
    open(chapterTab);
    live().markSelfSaved(tree.sceneA);   // the replay's save
    // The container hands out the same object the notifier asks, so a mark made here is seen when
    // the update arrives.
    const std::shared_ptr<LocalDeletes> deletes = container.read(localDeletesProvider);
    if (row.goneBy == SceneGoneBy::thisRun)
        deletes->mark(tree.sceneA);
    else if (row.goneBy == SceneGoneBy::theQueuesReplay)
        deletes->markSentFromQueue(tree.sceneA);
    // The constant is in microseconds, so dividing by 1000 gives milliseconds. One second past the
    // window the own-save mark no longer holds anything back, and a silent tab can be explained
    // only by the delete mark.
    clock.advance(std::chrono::milliseconds(LiveReloadNotifier::kOwnSaveWindowMicroseconds / 1000) + 1s);   // heard late
    push(QStringLiteral("scene"), tree.sceneA);
    // Run in all three cases, so that silence is not just an update still waiting for its text.
    letContentArrive();   // the tree, still holding the scene, and its text are fresh
    EXPECT_EQ(reloads(chapterTab), row.news ? 1 : 0);
    EXPECT_EQ(events.empty(), !row.news);
}

INSTANTIATE_TEST_SUITE_P(Deletes, LiveReloadOfADeletedScene, ::testing::Values(
    OwnDeleteUpdateCase{"ChangedElsewhere", SceneGoneBy::noneHere, true},
    OwnDeleteUpdateCase{"DeletedHereInThisRun", SceneGoneBy::thisRun, false},
    OwnDeleteUpdateCase{"DeletedByTheQueuesReplay", SceneGoneBy::theQueuesReplay, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LiveReload, OtherKindsReloadTheirOwnTabUnderTheirLabel)
{
    const Uuid note = Uuid::random();
    // A kind the app has no entry for. Its tab is still found by kind and id and reloads, under
    // the general label "Item".
    const Uuid gadget = Uuid::random();
    open(tab("note", note));
    open(tab("gadget", gadget));
    push(QStringLiteral("note"), note);
    push(QStringLiteral("gadget"), gadget);
    push(QStringLiteral("note"), Uuid::random());   // no tab open for it: nothing
    protocol::testing::settle();
    // Three updates, two events: the note without a tab leaves no trace.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].label, u"Note");
    EXPECT_EQ(events[1].label, u"Item");
    EXPECT_EQ(reloads(tab("gadget", gadget)), 1);
}

TEST_F(LiveReload, APlotTabReloadsOnlyOnceItsOutlineWasFetchedAnew)
{
    const Uuid plot = Uuid::random();
    // Holds the plot's load open, as `content` does for a scene's text.
    protocol::OneShot<std::optional<protocol::Plot>> outline;
    const FutureProvider<std::optional<protocol::Plot>> gatedPlot(
        QStringLiteral("gatedPlot"), [&outline](Ref) -> QCoro::Task<std::optional<protocol::Plot>> { co_return co_await outline.wait(); });
    container.overrideWith(plotProvider(plot), gatedPlot);
    open(tab("plot", plot));
    push(QStringLiteral("plot"), plot);
    protocol::testing::settle();
    EXPECT_EQ(reloads(tab("plot", plot)), 0);
    // The server may answer that there is no such plot. The tab waits for the fetch to finish, not
    // for a value, so an empty answer lets it reload as well.
    outline.set(std::optional<protocol::Plot>());
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return reloads(tab("plot", plot)) == 1; }));
    EXPECT_EQ(events.back().label, u"Plot");
}

TEST_F(LiveReload, ASiblingReloadLeavesTheSavingTabAloneAndTellsOfAChapterWithEdits)
{
    ReloadEditor chapterEditor;
    open(tab("scene", tree.sceneA));
    open(tab("chapter", tree.chapterId), &chapterEditor);
    // Started without waiting, because the call cannot finish before the scene's text is set
    // below.
    const auto first = protocol::testing::start(live().reloadSiblingScene(tree.sceneA, tab("scene", tree.sceneA)));
    content.set(std::optional<QString>(QStringLiteral("[]")));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return first->done; }));
    // The second argument names the tab that saved. It already shows the text, and a reload would
    // disturb the person typing in it.
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 0);
    EXPECT_EQ(reloads(tab("chapter", tree.chapterId)), 1);
    EXPECT_TRUE(events.empty());   // a plain reload publishes nothing

    chapterEditor.dirty = true;
    // The text is there by now, so this call can be run to its end directly.
    protocol::testing::finish(live().reloadSiblingScene(tree.sceneA, tab("scene", tree.sceneA)));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].conflict);
    // Still 1 from the first call: with edits in the chapter the sibling reload turns into a
    // conflict notice.
    EXPECT_EQ(reloads(tab("chapter", tree.chapterId)), 1);
}

// The tree as the server gives it after the reopen: unchanged, or with one scene renamed.
struct CatchUpCase { const char *name; bool renamedMeanwhile; };
// Unlike LiveReload, the tree comes from a provider that can be loaded again, and both scenes'
// texts are there at once. What the tests hold back is the moment the server takes the stream.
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
    void open(const QString &tabId, ReloadEditor *editor = nullptr)
    {
        container.read(workspaceTabRegistryProvider)->openTab(tabId);
        container.read(workspaceTabRegistryProvider)->registerDirtyAware(tabId, editor);
    }
    QString tab(const char *kind, const Uuid &id) const { return tabIdFor(QString::fromLatin1(kind), id); }

    protocol::testing::ManualClock clock;
    testing::FakeLiveStreams streams;
    Tree tree;
    // Reads the tree when it is loaded, so a title changed between two loads appears in the second
    // one, as an edit on another device would.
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

TEST_P(CatchUp, TheFirstLiveReadsAnewOnlyWhatChangedSinceTheTabsRead)
{
    ReloadEditor edited;
    edited.dirty = true;
    open(tab("scene", tree.sceneA));
    open(tab("scene", tree.sceneB), &edited);
    open(tab("chapter", tree.chapterId));
    live();
    // The first tree has to be read with the old title. Renaming earlier would leave nothing to
    // compare with, and the catch-up would find no change.
    ASSERT_TRUE(protocol::testing::finish(futureOf(container, initialLoadProvider)));
    if (GetParam().renamedMeanwhile)
        tree.sceneBTitle = QStringLiteral("Thaw");   // before the server took the stream: never sent on it
    protocol::testing::settle();
    // Opening the stream is not enough: until the server has taken it, a tree read now could miss
    // a change that the stream does not bring either.
    EXPECT_TRUE(events.empty()) << "nothing before the server has the stream";

    // Starts the catch-up, which reads the tree and the texts again and compares them with what
    // the tabs were built from.
    streams.projectUpdates.markLive();
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return live().updatesInFlight() == 0; }));
    protocol::testing::settle();
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 0) << "shows what the server has";
    EXPECT_EQ(reloads(tab("scene", tree.sceneB)), 0) << "never over edits";
    // The chapter shows its scenes, so the new title of scene B concerns it; scene A, in the same
    // chapter, is left alone.
    EXPECT_EQ(reloads(tab("chapter", tree.chapterId)), GetParam().renamedMeanwhile ? 1 : 0);
    if (!GetParam().renamedMeanwhile) {
        EXPECT_TRUE(events.empty()) << "no notice without a change";
        return;
    }
    // Searched by tab and not by position, since the chapter's reload may be told as well.
    const auto edit = std::ranges::find(events, tab("scene", tree.sceneB), &LiveReloadEvent::tabId);
    ASSERT_NE(edit, events.end());
    EXPECT_TRUE(edit->conflict);
}

TEST_P(CatchUp, AfterADroppedStreamEveryCleanTabReadsAnewAndOnlyAChangeIsTold)
{
    ReloadEditor edited;
    edited.dirty = true;
    open(tab("scene", tree.sceneA));
    open(tab("scene", tree.sceneB), &edited);
    open(tab("chapter", tree.chapterId));
    live();
    ASSERT_TRUE(protocol::testing::finish(futureOf(container, initialLoadProvider)));
    // The first catch-up runs through with nothing changed, so the counts are still 0 when the
    // stream drops and what follows comes from the reopen.
    streams.projectUpdates.markLive();
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return live().updatesInFlight() == 0; }));
    protocol::testing::settle();
    if (GetParam().renamedMeanwhile)
        tree.sceneBTitle = QStringLiteral("Thaw");
    streams.projectUpdates.fail();   // whatever changed until the reopen is never reported
    // The reopen waits on the manual clock, so it happens when the test moves the time. The count
    // of two opens shows that one second is enough.
    clock.advance(1s);
    ASSERT_EQ(streams.projectUpdates.opens(), 2);
    protocol::testing::settle();
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 0) << "nothing is read before the server has the stream";

    // Acts on the second stream: the endpoint keeps the server end of the latest open.
    streams.projectUpdates.markLive();
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return live().updatesInFlight() == 0; }));
    protocol::testing::settle();
    // What a clean tab shows may be older than what the device knew: it reads anew, silently.
    EXPECT_EQ(reloads(tab("scene", tree.sceneA)), 1);
    // Reloads in both cases, unlike at the first live, where the chapter reloads only after the
    // rename.
    EXPECT_EQ(reloads(tab("chapter", tree.chapterId)), 1);
    EXPECT_EQ(reloads(tab("scene", tree.sceneB)), 0) << "never over edits";
    // The edited tab is not read anew, so a notice is the one way it learns of the rename.
    const auto edit = std::ranges::find(events, tab("scene", tree.sceneB), &LiveReloadEvent::tabId);
    if (!GetParam().renamedMeanwhile) {
        EXPECT_TRUE(events.empty()) << "no notice without a change";
        return;
    }
    ASSERT_NE(edit, events.end());
    EXPECT_TRUE(edit->conflict);
}

// By value: the frame outlives the lambda that started it.
template<typename T>
QCoro::Task<T> gatedLoad(std::shared_ptr<int> builds, protocol::OneShot<> release, T value)
{
    // The build is counted before the wait, so a refresh shows in the count even while its answer
    // is held back. The first build answers at once and gives the container the stale value that
    // the update is to replace.
    if (++*builds > 1)
        co_await release.wait();
    co_return value;
}

// Stands in for the containers an update may refresh: each counts its builds and, after the
// first, answers only once the test releases them all.
class Gates
{
public:
    // Keeps a reference, so the container has to outlive the gates.
    explicit Gates(ProviderContainer &container) : m_container(container) {}

    // `invalidated`: the update must refresh it; `awaited`: the tab must wait for it.
    template<typename T>
    void add(const TypedProvider<AsyncValue<T>> &provider, bool invalidated, bool awaited, T value = T())
    {
        // Shared by the load, which raises it, and the gate, which reads it at the end.
        auto builds = std::make_shared<int>(0);
        auto replacement = std::make_unique<FutureProvider<T>>(
            provider.name() + QStringLiteral("Gated"),
            [builds, release = m_release, value](Ref) { return gatedLoad(builds, release, value); });
        m_container.overrideWith(provider, *replacement);
        // Held by pointer, so that a growing list moves the pointers and leaves the providers
        // where the container was told they are.
        m_owned.push_back(std::move(replacement));
        ProviderContainer &container = m_container;
        // The check keeps the provider's address, not a copy, and reads through the container, so
        // it sees the replacement and not the real load.
        m_gates.push_back(Gate{provider.name(), invalidated, awaited, builds,
                               [&container, &provider] { return container.read(provider).isLoading(); }});
    }
    // Asking whether a gate is loading reads it, and that makes the first build; the answer is of
    // no interest here. A provider nobody had read would have no stale value to refresh, and the
    // counts would be one short.
    void readAll()
    {
        for (const Gate &gate : m_gates)
            gate.loading();
    }
    [[nodiscard]] bool anyAwaited() const { return std::ranges::any_of(m_gates, &Gate::awaited); }
    // One signal serves all gates, because the loads hold copies of the same OneShot.
    void release() { m_release.set(); }
    // Each gate built twice when the update refreshed it, else once.
    void expectRefreshed()
    {
        for (const Gate &gate : m_gates) {
            // Asking is also a read: a provider that was refreshed but that no tab waited for gets
            // its second build here at the latest.
            EXPECT_TRUE(protocol::testing::spinUntil([&] { return !gate.loading(); })) << gate.name.toStdString();
            // The exact count works both ways: 1 where 2 is due means stale data, 2 where 1 is due
            // means a needless request to the server.
            EXPECT_EQ(*gate.builds, gate.invalidated ? 2 : 1) << gate.name.toStdString();
        }
    }

private:
    struct Gate
    {
        QString name;
        bool invalidated;
        bool awaited;
        std::shared_ptr<int> builds;
        std::function<bool()> loading;
    };
    ProviderContainer &m_container;
    protocol::OneShot<> m_release;
    std::vector<std::unique_ptr<ProviderBase>> m_owned;
    std::vector<Gate> m_gates;
};

struct KindCase
{
    const char *name;
    const char *entityType;
    // A pointer to a member, since the table is filled before any Tree exists and the ids are
    // random in each one. The test applies it to its own tree.
    Uuid Tree::*entity;
    bool treeAwaited;   // the current project's tree is refreshed and waited for
    // Adds the gates of this kind. A plain function pointer is enough, as the lambdas in the table
    // capture nothing and get the tree as an argument.
    void (*gates)(Gates &, const Tree &);
};

class LiveReloadKinds : public ::testing::TestWithParam<KindCase>
{
protected:
    protocol::testing::ManualClock clock;
    testing::FakeLiveStreams streams;
    Tree tree;
    ProviderContainer container;
};

TEST_P(LiveReloadKinds, RefreshesWhatItsKindHoldsAndReloadsTheTabOnlyOnceThatIsFresh)
{
    const KindCase &kind = GetParam();
    streams.install(container, clock);
    Gates gates(container);
    // Gated for all kinds. Where the tree is not awaited it must not be refreshed either, so a
    // note or a task must not cost a new load of the whole project.
    gates.add(initialLoadProvider, kind.treeAwaited, kind.treeAwaited, std::optional<protocol::Project>(tree.project()));
    kind.gates(gates, tree);
    // Comes before the notifier is built, so that the first build of each gate is this one.
    gates.readAll();

    LiveReloadNotifier &live = liveReloadProvider.notifier(container);
    const QString tabId = tabIdFor(QString::fromLatin1(kind.entityType), tree.*kind.entity);
    // No editor is registered, so the tab is clean and the outcome is a reload and not a conflict.
    container.read(workspaceTabRegistryProvider)->openTab(tabId);
    ProjectEntityUpdate update;
    update.entityType = QString::fromLatin1(kind.entityType);
    update.entityId = tree.*kind.entity;
    update.projectId = tree.projectId;
    update.updatedAt = clock.currentTime();
    streams.projectUpdates.push(update);
    protocol::testing::settle();
    // For kinds where nothing is awaited, such as "gadget", the tab may have reloaded already, so
    // there is nothing to check at this point.
    if (gates.anyAwaited()) {
        EXPECT_EQ(container.read(tabReloadNonceProvider).value(tabId, 0), 0);   // not from stale data
    }

    // Needed even where the tab does not wait: the refreshed loads hang on this signal and the
    // final counts need them finished.
    gates.release();
    // Waits for the count to be exactly 1, so one update may not reload the tab twice, however
    // many providers it refreshed.
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return container.read(tabReloadNonceProvider).value(tabId, 0) == 1; }));
    EXPECT_EQ(live.updatesInFlight(), 0);
    ASSERT_TRUE(live.state().lastEvent);
    EXPECT_EQ(live.state().lastEvent->label, liveReloadLabelFor(update.entityType));
    // Last, because the refreshes nobody waits for may end after the tab's reload.
    gates.expectRefreshed();
}

using G = Gates;
using Tr = Tree;
// In each add call the first flag says that the update refreshes the provider, the second that the
// tab waits for it. A row with false, false guards a neighbour that must stay as it is.
INSTANTIATE_TEST_SUITE_P(EveryKind, LiveReloadKinds, ::testing::Values(
    KindCase{"project", "project", &Tr::projectId, true, [](G &g, const Tr &t) {
        // The lists and the books are refreshed but do not hold up the tab; it waits for the
        // project's tree alone.
        g.add(projectListProvider, true, false);
        g.add(projectFullListProvider, true, false);
        g.add(projectBooksProvider(t.projectId), true, false);
    }},
    KindCase{"book", "book", &Tr::bookId, true, [](G &g, const Tr &t) {
        g.add(projectBooksProvider(t.projectId), true, false);
        g.add(bookDraftsProvider(t.bookId), true, false);
        // Awaited besides the tree, so a book's tab does not reload with old front matter.
        g.add(frontMatterPagesProvider(t.bookId), true, true);
        g.add(frontMatterPagesProvider(t.other), false, false);   // another book's pages stay
    }},
    KindCase{"draft", "draft", &Tr::draftId, true, [](G &g, const Tr &t) {
        g.add(bookDraftsProvider(t.bookId), true, false);
        g.add(draftChaptersAndScenesProvider(t.draftId), true, false);
    }},
    KindCase{"book_part", "bookPart", &Tr::other, true, [](G &g, const Tr &t) {
        // The part's id is `other`, which the tree does not hold, so no draft can be looked up
        // through it. The chapters of the project's draft are refreshed all the same.
        g.add(draftChaptersAndScenesProvider(t.draftId), true, false);
        g.add(bookDraftsProvider(t.bookId), false, false);
    }},
    KindCase{"chapter", "chapter", &Tr::chapterId, true, [](G &g, const Tr &t) {
        g.add(draftChaptersAndScenesProvider(t.draftId), true, false);
    }},
    KindCase{"scene", "scene", &Tr::sceneA, true, [](G &g, const Tr &t) {
        g.add(draftChaptersAndScenesProvider(t.draftId), true, false);
        // The text is awaited and the time of the last update is not: the tab reloads even if that
        // time is still loading.
        g.add(sceneContentProvider(t.sceneA), true, true);
        g.add(sceneLastUpdatedProvider(t.sceneA), true, false);
        g.add(sceneContentProvider(t.sceneB), false, false);
    }},
    KindCase{"world_node", "worldNode", &Tr::other, false, [](G &g, const Tr &t) {
        g.add(worldNodesProvider(t.projectId), true, true);
    }},
    KindCase{"planning_folder", "planningFolder", &Tr::other, false, [](G &g, const Tr &t) {
        g.add(planningFoldersProvider(t.projectId), true, true);
    }},
    KindCase{"mind_map", "mindMap", &Tr::other, false, [](G &g, const Tr &t) {
        // Mind maps and research boards are loaded separately, so a change to one kind leaves the
        // other's list alone; the research board row checks the reverse.
        g.add(mindMapsProvider(t.projectId), true, true);
        g.add(researchBoardsProvider(t.projectId), false, false);
    }},
    KindCase{"timeline", "timeline", &Tr::other, false, [](G &g, const Tr &t) {
        g.add(timelinesProvider(t.projectId), true, true);
    }},
    KindCase{"research_board", "researchBoard", &Tr::other, false, [](G &g, const Tr &t) {
        g.add(researchBoardsProvider(t.projectId), true, true);
        g.add(mindMapsProvider(t.projectId), false, false);
    }},
    KindCase{"plot", "plot", &Tr::other, false, [](G &g, const Tr &t) {
        // Keyed by the plot's own id, where most of the kinds around it are keyed by the project.
        g.add(plotProvider(t.other), true, true);
    }},
    KindCase{"note", "note", &Tr::other, false, [](G &g, const Tr &t) {
        g.add(notesProvider(t.projectId), true, true);
    }},
    KindCase{"task", "task", &Tr::other, false, [](G &g, const Tr &) {
        // The tasks have one provider for all projects, so the tree is not needed.
        g.add(tasksProvider, true, true);
    }},
    KindCase{"plot_thread", "plotThread", &Tr::other, false, [](G &g, const Tr &t) {
        // Two loads for one kind, the threads and their cells. The tab waits for both, so it
        // cannot show new threads with old cells.
        g.add(plotThreadsProvider(t.projectId), true, true);
        g.add(plotThreadCellsProvider(t.projectId), true, true);
    }},
    KindCase{"screenplay_document", "screenplayDocument", &Tr::other, false, [](G &g, const Tr &t) {
        // Refreshed without being awaited, so this tab reloads while the document is still
        // loading.
        g.add(screenplayDocumentProvider(t.other), true, false);
    }},
    KindCase{"unknown_kind", "gadget", &Tr::other, false, [](G &g, const Tr &t) {
        // An unknown kind refreshes nothing, not even the tree, and still reloads its open tab
        // once.
        g.add(notesProvider(t.projectId), false, false);
    }}),
    [](const auto &info) { return std::string(info.param.name); });
// Both CatchUp tests run with both rows, which makes four tests in all.
INSTANTIATE_TEST_SUITE_P(Reopens, CatchUp, ::testing::Values(CatchUpCase{"nothing_changed", false}, CatchUpCase{"a_scene_renamed", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LiveReloadTables, LabelsAndTheChapterOfAScene)
{
    // The kinds are matched exactly as written, so "Scene" with a capital is unknown and gets
    // "Item". "screenplayDocument" gets it too, although an update of that kind has a provider to
    // refresh.
    for (const auto &[type, label] : std::vector<std::pair<QString, QString>>{
             {"scene", "Scene"}, {"bookPart", "Part"}, {"worldNode", "World node"}, {"plotThread", "Plot thread"},
             {"screenplayDocument", "Item"}, {"Scene", "Item"}})
        EXPECT_EQ(liveReloadLabelFor(type), label) << type.toStdString();
    const Tree tree;
    // Both calls build their own project, but the ids come from the one Tree, so the chapter found
    // is the same. A scene the project does not hold gives no chapter instead of a wrong one.
    EXPECT_EQ(chapterIdForScene(tree.project(), tree.sceneB), tree.chapterId);
    EXPECT_EQ(chapterIdForScene(tree.project(), Uuid::random()), std::nullopt);
}

} // namespace
} // namespace brevadine::app
