// tests/workspace/two_device_planning_tabs_test.cpp: one author on two devices against one local
// server, a planning item or a plot open in a tab on the laptop. The laptop's own save comes back on its
// update stream and changes nothing on screen; the desk's change of the same item seconds after
// that save is not taken for its echo: the clean tab shows it, one with edits is asked. A timeline
// asked while its event dialog was open settles the question once the dialog is saved. A save
// based on a version the other device has since replaced keeps the work of both devices; for a
// plot's or a timeline's own fields, in the one record. A map or board saved offline meets the
// other device's save at the replay the same way.
#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/edit_timeline_event_dialog.h"
#include "app/dialogs/rename_dialogs.h"
#include "app/local/connectivity.h"
#include "app/mind_map/mind_map_editor.h"
#include "app/mind_map/mind_map_widget.h"
#include "app/notes/note_editor.h"
#include "app/plot/plot_corkboard.h"
#include "app/plot/scene_inspector.h"
#include "app/plot/plotting_editor.h"
#include "app/research_board/research_board_canvas.h"
#include "app/research_board/research_board_editor.h"
#include "app/spell_check/spell_checked_rich_editor.h"
#include "app/state/auto_save_delay.h"
#include "app/state/live_reload.h"
#include "app/state/planning_items.h"
#include "app/state/plot_actions.h"
#include "app/state/plot_state.h"
#include "app/state/timeline_actions.h"
#include "app/state/timeline_state.h"
#include "app/state/workspace_tabs.h"
#include "app/state/world_actions.h"
#include "app/state/world_state.h"
#include "app/timeline/timeline_editor.h"
#include "app/world/world_node_editor.h"
#include "richtext/editor/raw_editor/raw_editor.h"
#include "tests/app/message_capture.h"
#include "tests/workspace/device_window.h"
#include "tests/workspace/update_stream_plug.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

// Looks a record up by its id and returns a copy. A missing id records a test failure but does not
// stop the caller, since gtest's ASSERT macros need a function that returns void. The caller then
// goes on with an empty record, so the first failure reported is the one to read.
template<typename Record>
Record itemIn(const RecordList<Record> &list, const Uuid &id)
{
    // The search compares the id member alone, through the projection, so it works for each record
    // type with an id field: notes, maps, boards, world entries, timelines and timeline events.
    const auto found = std::ranges::find(list, id, &Record::id);
    EXPECT_NE(found, list.end());
    return found != list.end() ? *found : Record{};
}

// One kind of planning item: made on the server, renamed on the laptop through its own action
// (the laptop's save, as its editor makes it) and on the desk through its client, and the name
// the laptop's tab shows.
struct PlanningKind
{
    // Used three ways: as the suffix of the gtest case, which allows only letters, digits and
    // underscores there; as the title the tab is opened with; and so as the title a later rename
    // has to replace.
    const char *name;
    WorkspaceTabKind kind;
    // The columns are plain function pointers, so the lambdas in the table below capture nothing.
    // Whatever a row needs, such as the client, the container or the ids, comes in as a parameter.
    Uuid (*make)(protocol::Client &, const Uuid &projectId);
    // Takes the window's provider container rather than a client, so the save passes through the
    // laptop's own state, which is what marks it as the laptop's. A bare client call would skip
    // that.
    void (*renameHere)(ProviderContainer &, const Uuid &projectId, const Uuid &id, const QString &name);
    void (*renameThere)(protocol::Client &, const Uuid &projectId, const Uuid &id, const QString &name);
    // None while the tab has no editor for the kind yet. openOnLaptop waits for the first value as
    // its sign that the item is loaded, so a row must not answer with an empty name in place of
    // none.
    std::optional<QString> (*shownName)(QWidget &tab);
};

// Finds the editor of the given type below the tab and reads one text from it; none when the
// editor is not there. The table rows for own fields use it too, with a callback that joins two
// fields into one string.
template<typename Editor, typename Name>
std::optional<QString> nameIn(QWidget &tab, Name name)
{
    const Editor *editor = tab.findChild<Editor *>();
    return editor ? std::optional(name(*editor)) : std::nullopt;
}

// The order is part of the contract: tests and the later tables pick rows by index, 0 for the
// timeline, 1 the note, 2 the mind map, 3 the research board, 4 the world entry and 5 the plot.
// Put a new kind at the end, or change each index below with it.
const PlanningKind kKinds[] = {
    {"Timeline", WorkspaceTabKind::timeline,
     [](protocol::Client &c, const Uuid &p) {
         // Bounds around today: a new event starts today.
         const Timeline made{.projectId = p, .name = u"Seasons"_s, .startTimestamp = Timestamp::fromMicrosecondsSinceEpoch(0),
                             .endTimestamp = Timestamp::fromMicrosecondsSinceEpoch(4'102'444'800'000'000)};
         // The end bound is 4,102,444,800 seconds after the epoch, the first moment of the year
         // 2100 in UTC. The event made in retitleThawOnLaptop and the end bound the desk sets in
         // one of the later cases both fall between the two bounds.
         return finish(c.timeline.createTimeline(made)).id;
     },
     [](ProviderContainer &here, const Uuid &p, const Uuid &id, const QString &name) {
         // The record comes from the laptop's own provider, not from the server, so the save
         // starts from the version this device holds. Only the name is changed on that copy; the
         // other fields go back as they were listed.
         Timeline item = itemIn(finish(futureOf(here, timelinesProvider(p))), id);
         item.name = name;
         finish(TimelineActions::updateTimeline(here, p, item));
     },
     [](protocol::Client &c, const Uuid &p, const Uuid &id, const QString &name) {
         // The desk reads the item fresh from the server just before it writes. No version is
         // handed over here; the tests on older versions use calls that pass the version they
         // read, because there the version is the point.
         Timeline item = itemIn(finish(c.timeline.getTimelinesForProject(p)), id);
         item.name = name;
         finish(c.timeline.updateTimeline(item));
     },
     [](QWidget &tab) { return nameIn<TimelineEditor>(tab, [](const TimelineEditor &e) { return e.timeline().name; }); }},
    {"Note", WorkspaceTabKind::note,
     [](protocol::Client &c, const Uuid &p) { return finish(c.note.createNote(Note{.projectId = p, .name = u"Ice"_s})).id; },
     [](ProviderContainer &here, const Uuid &p, const Uuid &id, const QString &name) {
         Note item = itemIn(finish(futureOf(here, notesProvider(std::optional(p)))), id);
         item.name = name;
         finish(NoteActions::updateNote(here, item));
     },
     [](protocol::Client &c, const Uuid &p, const Uuid &id, const QString &name) {
         Note item = itemIn(finish(c.note.getNotesForProject(p)), id);
         item.name = name;
         finish(c.note.updateNote(item));
     },
     [](QWidget &tab) { return nameIn<NoteEditor>(tab, [](const NoteEditor &e) { return e.note().name; }); }},
    {"MindMap", WorkspaceTabKind::mindMap,
     [](protocol::Client &c, const Uuid &p) { return finish(c.mindMap.createMindMap(MindMap{.projectId = p, .name = u"Who is who"_s})).id; },
     [](ProviderContainer &here, const Uuid &p, const Uuid &id, const QString &name) {
         MindMap item = itemIn(finish(futureOf(here, mindMapsProvider(std::optional(p)))), id);
         item.name = name;
         finish(MindMapActions::updateMindMap(here, item));
     },
     [](protocol::Client &c, const Uuid &p, const Uuid &id, const QString &name) {
         MindMap item = itemIn(finish(c.mindMap.getMindMapsForProject(p)), id);
         item.name = name;
         finish(c.mindMap.updateMindMap(item));
     },
     [](QWidget &tab) { return nameIn<MindMapEditor>(tab, [](const MindMapEditor &e) { return e.mindMap().name; }); }},
    {"ResearchBoard", WorkspaceTabKind::researchBoard,
     [](protocol::Client &c, const Uuid &p) {
         return finish(c.researchBoard.createResearchBoard(ResearchBoard{.projectId = p, .name = u"Clues"_s})).id;
     },
     [](ProviderContainer &here, const Uuid &p, const Uuid &id, const QString &name) {
         ResearchBoard item = itemIn(finish(futureOf(here, researchBoardsProvider(std::optional(p)))), id);
         item.name = name;
         finish(ResearchBoardActions::updateResearchBoard(here, item));
     },
     [](protocol::Client &c, const Uuid &p, const Uuid &id, const QString &name) {
         ResearchBoard item = itemIn(finish(c.researchBoard.getResearchBoardsForProject(p)), id);
         item.name = name;
         finish(c.researchBoard.updateResearchBoard(item));
     },
     [](QWidget &tab) { return nameIn<ResearchBoardEditor>(tab, [](const ResearchBoardEditor &e) { return e.board().name; }); }},
    {"WorldNode", WorkspaceTabKind::worldNode,
     [](protocol::Client &c, const Uuid &p) {
         return finish(c.world.createNode(WorldNode{.projectId = p, .name = u"Mara"_s, .type = WorldNodeType::character})).id;
     },
     [](ProviderContainer &here, const Uuid &p, const Uuid &id, const QString &name) {
         WorldNode item = itemIn(finish(futureOf(here, worldNodesProvider(p))), id);
         item.name = name;
         finish(WorldBuilderActions::updateNode(here, item));
     },
     [](protocol::Client &c, const Uuid &p, const Uuid &id, const QString &name) {
         WorldNode item = itemIn(finish(c.world.getAllNodes(p)), id);
         item.name = name;
         finish(c.world.updateNode(item));
     },
     [](QWidget &tab) {
         // nameIn does not fit here: the editor can be in place while it still has no entry. Both
         // are checked, so the name counts as shown only when the entry itself is loaded.
         const WorldNodeEditor *editor = tab.findChild<WorldNodeEditor *>();
         return editor && editor->node() ? std::optional(editor->node()->name) : std::nullopt;
     }},
    {"Plot", WorkspaceTabKind::plot,
     [](protocol::Client &c, const Uuid &p) { return finish(c.plot.createPlotFromRequest(NewPlotRequest{.projectId = p, .name = u"Arc"_s})).id; },
     [](ProviderContainer &here, const Uuid &p, const Uuid &id, const QString &name) {
         // A plot is read singly by its id, not out of the project's list as the other kinds are,
         // so the result is optional and is checked before use.
         std::optional<Plot> item = finish(futureOf(here, plotProvider(id)));
         // ASSERT works in this lambda because it returns void, but it leaves only the lambda. The
         // test that called it runs on, and its next wait on the new name then fails as well.
         ASSERT_TRUE(item);
         item->name = name;
         finish(PlotActions::updatePlot(here, p, *item));
     },
     [](protocol::Client &c, const Uuid &, const Uuid &id, const QString &name) {
         std::optional<Plot> item = finish(c.plot.getPlot(id));
         ASSERT_TRUE(item);
         item->name = name;
         finish(c.plot.updatePlot(*item));
     },
     [](QWidget &tab) { return nameIn<PlottingEditor>(tab, [](const PlottingEditor &e) { return e.plot().name; }); }},
};

// One account with two sign-ins. The desk is a bare protocol client that makes, changes and reads
// items on the server; the laptop is a whole application window. What the desk reads is taken as
// the truth about the server, and what the tab holds as what the author sees.
class TwoDevicePlanningTabs : public server::testing::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // The base set-up may skip the test or fail, and either way it merely returns to this
        // override. Without this check the lines below would call a server that may not be
        // running.
        if (IsSkipped() || HasFatalFailure())
            return;
        desk = registerAuthor(u"ada@example.org"_s);
        const Project project = finish(desk->client->projects.createProject(
            NewProjectRequest{.authorProfile = desk->profile, .name = u"Winter Book"_s}));
        const Book book = finish(desk->client->projects.createBook(NewBookRequest{.project = project, .title = u"One"_s}));
        finish(desk->client->projects.setAuthorCurrentProject(desk->profile, project.id));
        // The chapter starts without a scene. laptopHeardAll later adds its marker scenes here, so
        // a change on the desk can be made that concerns no planning item.
        chapterId = finish(desk->client->projects.createChapter(
            NewChapterRequest{.draftId = book.drafts->front().id, .title = u"Snow"_s, .skipInitialScene = true})).id;
        projectId = project.id;
        // A second login of the same author, made once the project is in place. The two devices
        // therefore have separate clients, and what one saves reaches the other by way of the
        // server.
        laptop = logIn(u"ada@example.org"_s);
    }
    void TearDown() override
    {
        // The subscription was taken from the window's container and its callback writes into this
        // fixture, so it is closed before the window goes. Both lines also hold when a test failed
        // before a window was made.
        laptopEvents.close();
        laptopWindow.reset();
    }

    // The laptop with the item's tab open and shown, and its update stream taken by the server;
    // through `plug` when given, which can stop what the stream carries.
    void openOnLaptop(const PlanningKind &kind, const Uuid &itemId, std::shared_ptr<UpdateStreamPlug> plug = nullptr)
    {
        // A raw pointer is enough for the stream callback: laptop is declared before laptopWindow,
        // so the client is destroyed after the window that uses it.
        protocol::Client *laptopClient = laptop->client.get();
        // Handed to the window's constructor, which applies it to the container. With no plug
        // nothing is overridden and the window keeps its usual stream endpoints; with one, each
        // stream is opened through the plug, and the test can hold or cut it later.
        const auto plugged = [plug, laptopClient](ProviderContainer &container) {
            if (plug)
                container.overrideWithValue(liveStreamEndpointsProvider,
                                            laptopStreams(laptopClient, [plug, laptopClient](protocol::Stream<QString> out, protocol::Uuid id) {
                                                return plug->open(*laptopClient, std::move(out), id);
                                            }));
        };
        laptopWindow = std::make_unique<DeviceWindow>(*laptop, projectId, nullptr, plugged);
        // Records the last event of each state it is told of. Several states may carry the same
        // event, so the tests ask whether something was said or was not, and do not count entries.
        laptopEvents = laptopWindow->container.listen(liveReloadProvider, [this](const auto *, const LiveReloadState &state) {
            if (state.lastEvent)
                laptopSeen.push_back(*state.lastEvent);
        });
        const WorkspaceTab tab(kind.kind, itemId.toString(), QString::fromLatin1(kind.name));
        // Kept in the fixture because the helpers below find the tab's content, reload count and
        // events by it. It is set before the tab opens, so events that come while it loads can
        // already be matched.
        tabId = tab.id();
        // The tab is opened only when the workspace has its project and has finished restoring, so
        // that the restore and this open do not mix.
        ASSERT_TRUE(spinUntil([&] { return laptopWindow->workspace->projectId() && !laptopWindow->workspace->isRestoring(); }));
        laptopWindow->workspace->openTab(tab);
        ASSERT_TRUE(spinUntil([&] { return shownName(kind).has_value(); })) << "the tab never showed the item";
        // The stream must be connected and idle before a test changes anything. A change made
        // earlier could be missed, or an update left from the set-up could be mistaken for the one
        // under test.
        ASSERT_TRUE(spinUntil([&] {
            const LiveReloadNotifier &live = liveReloadProvider.notifier(laptopWindow->container);
            return live.connection().live() && live.updatesInFlight() == 0;
        }));
    }
    // None when the tab has no content or its editor has not loaded. Comparing that with a name
    // gives false, so waits can call it while a tab is being rebuilt.
    std::optional<QString> shownName(const PlanningKind &kind) const
    {
        QWidget *content = laptopWindow->area->content(tabId);
        return content ? kind.shownName(*content) : std::nullopt;
    }
    // The reload counter of this tab, 0 if it was never reloaded. Tests compare it with a value
    // taken earlier instead of with 0, because opening the tab might already have moved it.
    int reloads() const { return laptopWindow->container.read(tabReloadNonceProvider).value(tabId, 0); }
    // Every update the server sent the laptop so far has made its tab decisions: a scene made on
    // the desk after them reached the laptop's tree, and nothing is in flight.
    void laptopHeardAll()
    {
        // Every call makes another scene with the same name, which does no harm because the wait
        // looks for the new scene's id and not for its name.
        const Uuid mark = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = chapterId, .name = u"Mark"_s}))->id;
        ASSERT_TRUE(spinUntil([&] {
            // The id is searched for in the whole tree written out as JSON, so the check does not
            // depend on where scenes sit in it. Both the loaded state and the optional project
            // inside it are tested first, as the tree may be reloading at that moment.
            const AsyncValue<std::optional<Project>> tree = laptopWindow->container.read(initialLoadProvider);
            const bool inTree = tree.hasData() && *tree.valueOrNull()
                                && tree.value()->toJson().dump().find(mark.toString().toStdString()) != std::string::npos;
            // The scene in the tree is not enough by itself: a decision about a tab may still be
            // running for an earlier update. Both conditions have to hold in the same look.
            return inTree && liveReloadProvider.notifier(laptopWindow->container).updatesInFlight() == 0;
        }));
    }
    // Leaves out events addressed to other tabs, so that a claim such as "nothing was told"
    // concerns the tab under test alone.
    std::vector<LiveReloadEvent> toldTab() const
    {
        std::vector<LiveReloadEvent> told;
        std::ranges::copy_if(laptopSeen, std::back_inserter(told), [&](const LiveReloadEvent &event) { return event.tabId == tabId; });
        return told;
    }
    // A closed dialog can stay a child of the window for a while, so being visible is what counts,
    // not being found. The answer is null when none is shown, which the callers use to wait for
    // both the opening and the closing.
    EditTimelineEventDialog *shownEventDialog() const
    {
        for (EditTimelineEventDialog *shown : laptopWindow->window->findChildren<EditTimelineEventDialog *>())
            if (shown->isVisible())
                return shown;
        return nullptr;
    }
    // A timeline made on the desk with its event "Thaw", open on the laptop, whose event dialog
    // holds a new title typed in and not saved yet.
    void retitleThawOnLaptop(Uuid &itemId, Uuid &eventId)
    {
        // The ids go back through references because the ASSERT macros below need a function
        // returning void. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on
        // with empty ids and no dialog.
        const PlanningKind &kind = kKinds[0];
        itemId = kind.make(*desk->client, projectId);
        // The start is 1,000,000,000 seconds after the epoch, in September 2001, well inside the
        // timeline's bounds of 1970 to 2100.
        const TimelineEvent thaw{.timelineId = itemId, .title = u"Thaw"_s, .startTimestamp = Timestamp::fromMicrosecondsSinceEpoch(1'000'000'000'000'000)};
        eventId = finish(desk->client->timeline.createTimelineEvent(thaw, {}, {})).id;
        ASSERT_NO_FATAL_FAILURE(openOnLaptop(kind, itemId));
        TimelineEditor *editor = laptopWindow->area->content(tabId)->findChild<TimelineEditor *>();
        // Qt gives keyboard focus to a widget in the active window, so the window is activated
        // before anything is typed. The same line stands before the typing in the tests below.
        QApplication::setActiveWindow(laptopWindow->window.get());
        // More than one button may carry this name, some of them hidden. The visible one is
        // clicked, as an author would, and the loop ends there because the click can change the
        // list of widgets it walks.
        for (QAbstractButton *edit : editor->findChildren<QAbstractButton *>(u"editEventButton"_s))
            if (edit->isVisible()) {
                QTest::mouseClick(edit, Qt::LeftButton);
                break;
            }
        ASSERT_TRUE(spinUntil([&] { return shownEventDialog() != nullptr; }));
        auto *title = shownEventDialog()->findChild<QLineEdit *>(u"titleField"_s);
        ASSERT_NE(title, nullptr);
        title->setFocus();
        // Typing replaces the old title instead of adding to it. The dialog then holds "Ice
        // breaks", while the server still has "Thaw".
        title->selectAll();
        QTest::keyClicks(title, u"Ice breaks"_s);
    }
    // Needs an open event dialog, since the pointer is used unchecked. The button is found by its
    // label; with no such button nothing is pressed, and the caller's next wait reports it.
    void saveEventDialog() const
    {
        for (DialogButton *each : shownEventDialog()->findChildren<DialogButton *>())
            if (each->text() == u"Save Changes"_s) {
                QTest::mouseClick(each, Qt::LeftButton);
                break;
            }
    }
    // Asks the server anew at each call, so it can be polled. A timeline without an event list
    // counts as one with no events, which saves the callers that distinction.
    RecordList<TimelineEvent> timelineEventsOnServer(const Uuid &timelineId) const
    {
        return itemIn(finish(desk->client->timeline.getTimelinesForProject(projectId)), timelineId).events.value_or(RecordList<TimelineEvent>{});
    }
    // Used for failure messages: one line for each recorded event with its tab, label, conflict
    // mark and text, over all tabs, so that a failed wait shows what the laptop did hear.
    std::string toldOnLaptop() const
    {
        std::string told;
        for (const LiveReloadEvent &event : laptopSeen)
            told += (event.tabId + u' ' + event.label + (event.conflict ? u" conflict "_s : u" "_s) + event.text + u'\n').toStdString();
        return told;
    }

    // Members are destroyed in reverse order, so the window goes before the two signed-in authors
    // whose clients it or the test still uses. Keep the authors above the window.
    std::unique_ptr<server::testing::SignedInAuthor> desk;
    std::unique_ptr<server::testing::SignedInAuthor> laptop;
    std::unique_ptr<DeviceWindow> laptopWindow;
    std::vector<LiveReloadEvent> laptopSeen;
    Subscription laptopEvents;
    Uuid projectId;
    Uuid chapterId;
    QString tabId;
};

// Runs its test once for each row of kKinds, all six. The base fixture's set-up runs for each of
// them, so no row sees another one's items.
class OwnSaveWindow : public TwoDevicePlanningTabs, public ::testing::WithParamInterface<PlanningKind> {};

TEST_P(OwnSaveWindow, TheEchoChangesNothingAndTheOtherDevicesChangeSecondsLaterIsShown)
{
    const PlanningKind &kind = GetParam();
    const Uuid itemId = kind.make(*desk->client, projectId);
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(kind, itemId));

    // The laptop's own save comes back as the echo: the tab is neither read anew nor asked.
    const int before = reloads();
    // The rename goes through the laptop's action and has landed when this returns; the echo comes
    // later over the stream. The reload count was taken before it, so a reload at any time after
    // the save shows.
    kind.renameHere(laptopWindow->container, projectId, itemId, u"Laptop name"_s);
    // That nothing happened can be claimed only after the echo has had its turn. Without this wait
    // both checks below would pass simply by running too early.
    ASSERT_NO_FATAL_FAILURE(laptopHeardAll());
    EXPECT_EQ(reloads(), before) << "read anew for its own save: " << toldOnLaptop();
    EXPECT_TRUE(toldTab().empty()) << toldOnLaptop();

    // The desk renames it well within the seconds in which the laptop's save is its own.
    ASSERT_TRUE(liveReloadProvider.notifier(laptopWindow->container).isSavedBySelf(itemId));
    // The check just above keeps the case honest: if the item no longer counted as saved by this
    // device, the desk's rename would be shown anyway and would prove nothing about telling it
    // from an echo.
    kind.renameThere(*desk->client, projectId, itemId, u"Desk name"_s);
    ASSERT_TRUE(spinUntil([&] { return shownName(kind) == u"Desk name"_s; }))
        << "the desk's change was taken for the laptop's echo; shown: " << shownName(kind).value_or(QString()).toStdString();
    // The tab's label follows the rename, not only the editor.
    EXPECT_TRUE(spinUntil([&] { return laptopWindow->workspace->tab(tabId)->title() == u"Desk name"_s; }))
        << laptopWindow->workspace->tab(tabId)->title().toStdString();
    // The tab was clean, so the desk's change had to be taken without a question. Events without a
    // conflict, such as word of a reload, are allowed.
    EXPECT_TRUE(std::ranges::none_of(laptopSeen, [](const LiveReloadEvent &event) { return event.conflict; })) << toldOnLaptop();
}

// The third argument turns a row into the last part of the test's name, as in
// "Kinds/OwnSaveWindow...Note". The suites below may reuse the prefix because each has a fixture
// class of its own.
INSTANTIATE_TEST_SUITE_P(Kinds, OwnSaveWindow, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<PlanningKind> &info) { return std::string(info.param.name); });

// The counterpart of the clean tab above, for a note: the same own save and the same change from
// the desk, but with typed words in between that a silent reload would destroy.
TEST_F(TwoDevicePlanningTabs, ANoteWithWordsTypedAfterItsOwnSaveIsAskedAboutTheDesksChangeAndKeepsThem)
{
    const PlanningKind &kind = kKinds[1];
    const Uuid itemId = kind.make(*desk->client, projectId);
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(kind, itemId));
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // the words wait until asked
    // This save opens the time in which changes to the note may be taken for the laptop's own. Its
    // echo is waited for before any typing, so the only update left to come is the desk's.
    kind.renameHere(laptopWindow->container, projectId, itemId, u"Laptop name"_s);
    ASSERT_NO_FATAL_FAILURE(laptopHeardAll());

    // The pointer is kept to the end and compared with the editor found then. The same object
    // means that the tab was not rebuilt, which would have lost the cursor and the undo history
    // along with the words.
    NoteEditor *editor = laptopWindow->area->content(tabId)->findChild<NoteEditor *>();
    auto *page = editor->findChild<richtext::RichRawEditor *>();
    ASSERT_NE(page, nullptr);
    QApplication::setActiveWindow(laptopWindow->window.get());
    page->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(page, u"Ice broke on the lake."_s);
    // Typing has to make the editor dirty, or the tab would count as clean and rightly reload
    // without asking.
    ASSERT_TRUE(editor->hasUnsavedChanges());

    // As in the test above, the laptop's save must still count as recent when the desk's change
    // arrives; otherwise the question would be asked for an easier reason.
    ASSERT_TRUE(liveReloadProvider.notifier(laptopWindow->container).isSavedBySelf(itemId));
    kind.renameThere(*desk->client, projectId, itemId, u"Desk name"_s);
    // Waits for a conflict event on this tab. A plain event is not enough, as that would also come
    // with a silent reload.
    ASSERT_TRUE(spinUntil([&] { return std::ranges::any_of(toldTab(), [](const LiveReloadEvent &event) { return event.conflict; }); }))
        << "the desk's change went unasked: " << toldOnLaptop();
    EXPECT_EQ(laptopWindow->notice(), u"Note was updated on the server. Reload to discard your unsaved changes and see the latest?"_s);
    EXPECT_EQ(laptopWindow->area->content(tabId)->findChild<NoteEditor *>(), editor) << "built anew under the author";
    // Reads what the editor would save, not what it paints, so the typed words are still there for
    // the author's next save.
    EXPECT_TRUE(editor->storedContent().contains("Ice broke on the lake."_L1)) << editor->storedContent().toStdString();
}

// The desk saves the note's words; the laptop's tab, still on the version before, saves the words
// typed there: the server refuses it, and both texts stay, the desk's in the note and the
// laptop's in a copy beside it, which the laptop is told of. Its tab then shows the desk's words.
TEST_F(TwoDevicePlanningTabs, ANoteSavedOnAnOlderVersionKeepsTheWordsOfBothDevices)
{
    const PlanningKind &kind = kKinds[1];
    const Uuid itemId = kind.make(*desk->client, projectId);
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(kind, itemId));
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // saved when flushed below
    // This pointer is used up to the flush. Afterwards the tab may be rebuilt with the desk's
    // version, so the later checks look the editor up again.
    NoteEditor *editor = laptopWindow->area->content(tabId)->findChild<NoteEditor *>();
    auto *page = editor->findChild<richtext::RichRawEditor *>();
    ASSERT_NE(page, nullptr);
    QApplication::setActiveWindow(laptopWindow->window.get());
    page->setFocus(Qt::OtherFocusReason);
    // Mind which text is whose: "Desk line too." is what the laptop types, and "Laptop line on the
    // ice." below is what the desk saves. The checks that follow go by who wrote them, not by the
    // device each text names.
    QTest::keyClicks(page, u"Desk line too."_s);

    Note onDesk = itemIn(finish(desk->client->note.getNotesForProject(projectId)), itemId);
    onDesk.content = u"Laptop line on the ice."_s;
    // The desk passes the version it has just read, so its save is accepted and gives the note a
    // new version. The laptop's tab was loaded before that, and its flushed save right after is
    // the one made on the older version.
    finish(desk->client->note.updateNote(onDesk, NoteActions::versionOf(onDesk).toIsoString()));
    editor->flushPendingSaves();

    // Looks a note up by name with a fresh read each time. It answers none instead of failing when
    // the name is missing, since the copy appears some time after the flush.
    const auto noteNamed = [&](const QString &name) -> std::optional<Note> {
        const RecordList<Note> notes = finish(desk->client->note.getNotesForProject(projectId));
        const auto found = std::ranges::find(notes, name, &Note::name);
        return found != notes.end() ? std::optional(*found) : std::nullopt;
    };
    // Made from the note's name on the server, "Ice", and the suffix; the test looks for exactly
    // this text.
    const QString copyName = u"Ice (your version)"_s;
    ASSERT_TRUE(spinUntil([&] { return noteNamed(copyName).has_value(); })) << "no copy of the laptop's words: " << toldOnLaptop();
    EXPECT_TRUE(noteNamed(copyName)->content.value_or(QString()).contains("Desk line too."_L1));
    // The copy has to lie in the note's own folder, so that the author finds it beside the
    // original.
    EXPECT_EQ(noteNamed(copyName)->folderId, onDesk.folderId);
    // Found by id and not by name: the original item itself must hold the desk's words, whatever
    // other notes are now in the project.
    EXPECT_EQ(itemIn(finish(desk->client->note.getNotesForProject(projectId)), itemId).content, onDesk.content)
        << "the laptop's save wrote over the desk's words";

    const QString told = u"“Ice” was replaced by the version saved on another device. The words this device had are in the new "
                         u"note “Ice (your version)” beside it."_s;
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice() == told; })) << toldOnLaptop();
    // The editor is looked up on each try, because taking over the desk's version may replace it.
    // Clean is required too: a tab that still held unsaved words would send them again and could
    // make another copy.
    ASSERT_TRUE(spinUntil([&] {
        const NoteEditor *shown = laptopWindow->area->content(tabId)->findChild<NoteEditor *>();
        return shown && shown->storedContent().contains("Laptop line on the ice."_L1) && !shown->hasUnsavedChanges();
    })) << "the tab does not show the desk's words";
    laptopWindow->screenshot(u"note-refused-save-kept-as-copy"_s);
}

// A canvas kind: an edit on the laptop's canvas, the desk's save of other content on the version
// it read, the kind's items as the server holds them, and what the laptop is told.
struct CanvasKind
{
    // Names the gtest case and, in lower case, the screenshot, so it keeps to letters that are
    // good for both.
    const char *name;
    // Points into kKinds for what the canvas kinds share with the others: making the item, opening
    // its tab, renaming it and reading the shown name.
    const PlanningKind *planning;
    void (*edit)(QWidget &tab);
    QCoro::Task<> (*flush)(QWidget &tab);   // done once what it sent has landed
    // An empty canvas written out as text. The laptop's edit adds a node or an element, so the two
    // contents cannot be equal, and each test can tell whose work it is looking at.
    QString deskContent;
    void (*saveThere)(protocol::Client &, const Uuid &projectId, const Uuid &id, const QString &content);
    // All items of the kind in the project, each as a name with its content. Tests search it by
    // name and also count it: one item means that no copy was made, two mean exactly one copy.
    std::vector<std::pair<QString, std::optional<QString>>> (*stored)(protocol::Client &, const Uuid &projectId);
    // The content the tab's record holds, and whether the tab holds unsaved work.
    std::optional<std::pair<std::optional<QString>, bool>> (*shown)(QWidget &tab);
    QString told;
    // Reads the item as the laptop lists it now, and answers what opens its rename dialog on that
    // record later, as the tree does: the dialog may stay open while another device saves.
    std::function<void()> (*renameAsListed)(ProviderContainer &, QWidget *parent, const Uuid &projectId, const Uuid &id);
};

// Splits a rename into reading and opening, so that a test can put another device's save between
// the two. The provider and the dialog's function are template arguments, so each use gives a
// plain function that fits the table.
template<typename Record, const auto &list, QCoro::Task<BrevadineDialog::Result> (*show)(ProviderContainer &, QWidget *, Record &)>
std::function<void()> renameAsListed(ProviderContainer &here, QWidget *parent, const Uuid &projectId, const Uuid &id)
{
    // Read at the time of the call and kept by value in the returned function. However late that
    // function runs, the dialog gets the record as it was listed here.
    const Record listed = itemIn(finish(futureOf(here, list(std::optional(projectId)))), id);
    // The container is held by reference and the parent by pointer, so the returned function must
    // be called while the laptop's window still exists.
    return [&here, parent, listed] {
        // Parameters only: the coroutine runs on after this lambda is gone.
        const auto open = [](ProviderContainer &c, QWidget *w, Record record) -> QCoro::Task<> { co_await show(c, w, record); };
        // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on
        // without its task object. Its own copy of the record lives as long as the dialog, which
        // takes it by reference.
        open(here, parent, listed);
    };
}

// Reduces maps and boards to the two fields that the tests compare, so one set of checks serves
// both types.
template<typename Record>
std::vector<std::pair<QString, std::optional<QString>>> namesAndContents(const RecordList<Record> &items)
{
    std::vector<std::pair<QString, std::optional<QString>>> listed;
    for (const Record &item : items)
        listed.emplace_back(item.name, item.content);
    return listed;
}

// Gives the content of the record the editor holds, and whether there is unsaved work. The outer
// optional is none when the tab has no such editor; the inner one is the record's own content,
// which may be missing.
template<typename Editor>
std::optional<std::pair<std::optional<QString>, bool>> canvasShown(QWidget &tab, const auto &record)
{
    const Editor *editor = tab.findChild<Editor *>();
    if (!editor)
        return std::nullopt;
    return std::pair(record(*editor).content, editor->hasUnsavedChanges());
}

// Not a coroutine itself: the saves are sent as soon as it is called, before the task is handed
// back. A caller may therefore drop the task, or hold it to learn when the writes have landed.
QCoro::Task<> flushed(WorkspaceDirtyAware &editor)
{
    editor.flushPendingSaves();
    return editor.savesLanded();
}

// The row numbers into kKinds, 2 and 3, must follow that table. The expected notices contain the
// names given to the items there, so changing such a name means changing the text here as well.
const CanvasKind kCanvasKinds[] = {
    {"MindMap", &kKinds[2],
     [](QWidget &tab) { tab.findChild<MindMapEditor *>()->canvas()->addNode(QPointF(80, 80)); },
     [](QWidget &tab) { return flushed(*tab.findChild<MindMapEditor *>()); },
     MindMapContent{}.serialize(),
     [](protocol::Client &c, const Uuid &p, const Uuid &id, const QString &content) {
         // Reads the map and saves it at the version it read, so the desk's write is the accepted
         // one. A map that was never updated has no update time, and its creation time is then its
         // version.
         MindMap item = itemIn(finish(c.mindMap.getMindMapsForProject(p)), id);
         item.content = content;
         finish(c.mindMap.updateMindMap(item, item.updatedAt.value_or(item.createdAt).toIsoString()));
     },
     [](protocol::Client &c, const Uuid &p) { return namesAndContents(finish(c.mindMap.getMindMapsForProject(p))); },
     [](QWidget &tab) { return canvasShown<MindMapEditor>(tab, [](const MindMapEditor &e) { return e.mindMap(); }); },
     u"“Who is who” was replaced by the version saved on another device. The map this device had is in the new mind map "
     u"“Who is who (your version)” beside it."_s,
     &renameAsListed<MindMap, mindMapsProvider, &RenameMindMapDialog::show>},
    {"ResearchBoard", &kKinds[3],
     [](QWidget &tab) { tab.findChild<ResearchBoardEditor *>()->canvas()->addElement(ElementType::text, QPointF(80, 80)); },
     [](QWidget &tab) { return flushed(*tab.findChild<ResearchBoardEditor *>()); },
     ResearchBoardContent::empty().serialize(),
     [](protocol::Client &c, const Uuid &p, const Uuid &id, const QString &content) {
         ResearchBoard item = itemIn(finish(c.researchBoard.getResearchBoardsForProject(p)), id);
         item.content = content;
         finish(c.researchBoard.updateResearchBoard(item, item.updatedAt.value_or(item.createdAt).toIsoString()));
     },
     [](protocol::Client &c, const Uuid &p) { return namesAndContents(finish(c.researchBoard.getResearchBoardsForProject(p))); },
     [](QWidget &tab) { return canvasShown<ResearchBoardEditor>(tab, [](const ResearchBoardEditor &e) { return e.board(); }); },
     u"“Clues” was replaced by the version saved on another device. The board this device had is in the new research board "
     u"“Clues (your version)” beside it."_s,
     &renameAsListed<ResearchBoard, researchBoardsProvider, &RenameResearchBoardDialog::show>},
};

// Runs for both canvas kinds. Here the laptop is online and its save is refused straight away;
// CanvasSavedOffline further down has the same clash met by the queue.
class CanvasSavedOnAnOlderVersion : public TwoDevicePlanningTabs, public ::testing::WithParamInterface<CanvasKind> {};

// The desk saves other content; the laptop's tab, still on the version before, saves its edit:
// the server refuses it, the desk's content stays in the item and the laptop's goes into a copy
// beside it, which the laptop is told of. Its tab then shows the desk's content, with nothing unsaved.
TEST_P(CanvasSavedOnAnOlderVersion, KeepsTheWorkOfBothDevices)
{
    const CanvasKind &kind = GetParam();
    const Uuid itemId = kind.planning->make(*desk->client, projectId);
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(*kind.planning, itemId));
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // saved when flushed below
    QWidget &tab = *laptopWindow->area->content(tabId);
    kind.edit(tab);
    // The edit must count as unsaved work, or the flush below would have nothing to send and no
    // clash could arise.
    ASSERT_TRUE(kind.shown(tab) && kind.shown(tab)->second) << "the edit left the tab clean";

    kind.saveThere(*desk->client, projectId, itemId, kind.deskContent);
    // Sent after the desk's save has landed, from a tab loaded before it. The task is not kept,
    // because the outcome is awaited on the server and in the tab.
    kind.flush(tab);

    const QString name = kind.planning->shownName(tab).value_or(QString());
    const QString copyName = name + u" (your version)"_s;
    // Tells "no such item" from "an item without content": the outer optional is none only when
    // the name is not in the list. The wait below relies on the first, as the copy may take a
    // while to appear.
    const auto contentOf = [&](const QString &named) -> std::optional<std::optional<QString>> {
        for (const auto &[each, content] : kind.stored(*desk->client, projectId))
            if (each == named)
                return content;
        return std::nullopt;
    };
    ASSERT_TRUE(spinUntil([&] { return contentOf(copyName).has_value(); })) << "no copy of the laptop's work: " << toldOnLaptop();
    // A copy holding the desk's empty canvas would mean that the laptop's node or element was lost
    // on the way, even though an item of the right name exists.
    EXPECT_NE(contentOf(copyName)->value_or(QString()), kind.deskContent) << "the copy lacks the laptop's edit";
    // Checked after the copy is there, when the laptop's save has been dealt with. Any earlier and
    // the desk's content could still have been overwritten later.
    EXPECT_EQ(contentOf(name), std::optional(std::optional(kind.deskContent))) << "the laptop's save wrote over the desk's work";

    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice() == kind.told; })) << toldOnLaptop();
    ASSERT_TRUE(spinUntil([&] {
        // The tab's content is asked for on each try and not taken from the reference above, since
        // showing the desk's version may rebuild the tab.
        const auto shown = kind.shown(*laptopWindow->area->content(tabId));
        return shown && shown->first == kind.deskContent && !shown->second;
    })) << "the tab does not show the desk's work";
    laptopWindow->screenshot(QString::fromLatin1(kind.name).toLower() + u"-refused-save-kept-as-copy"_s);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CanvasSavedOnAnOlderVersion, ::testing::ValuesIn(kCanvasKinds),
                         [](const ::testing::TestParamInfo<CanvasKind> &info) { return std::string(info.param.name); });

// Adds the dialog and the look-ups on the server that the rename tests need. The offline suite
// derives from it for the look-ups; its own tests open no dialog.
class CanvasRenamedHere : public TwoDevicePlanningTabs, public ::testing::WithParamInterface<CanvasKind>
{
protected:
    // Types the name into the rename dialog shown on the laptop and confirms it.
    void confirmRename(const QString &name)
    {
        // The field is found by name in the whole window, so just one rename dialog should be
        // open. The old name is selected first and so replaced, and Return confirms the dialog as
        // an author would.
        QLineEdit *field = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            field = laptopWindow->window->findChild<QLineEdit *>(u"nameField"_s);
            return field && field->isVisible();
        })) << "no rename dialog";
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // For failure messages: the stored items, one to a line, with at most 400 characters of each
    // content, so that a large canvas does not drown the message.
    std::string storedNames() const
    {
        std::string names;
        for (const auto &[each, content] : GetParam().stored(*desk->client, projectId))
            names += each.toStdString() + " = " + content.value_or(u"none"_s).left(400).toStdString() + "\n";
        return names;
    }
    // The first item of that name, or none. Because it goes by name, a test with more than one
    // item has to keep their names apart.
    std::optional<std::optional<QString>> storedContentOf(const QString &named) const
    {
        for (const auto &[each, content] : GetParam().stored(*desk->client, projectId))
            if (each == named)
                return content;
        return std::nullopt;
    }
};

// The rename dialog was opened on the listed map, then the desk saved other content: the rename
// puts the new name on the desk's content and writes none of the older content back.
TEST_P(CanvasRenamedHere, FromAnOlderListingKeepsTheOtherDevicesContent)
{
    const CanvasKind &kind = GetParam();
    const Uuid itemId = kind.planning->make(*desk->client, projectId);
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(*kind.planning, itemId));
    // The order of these three steps is the case itself: the record is listed, the desk saves, and
    // only then is the dialog opened on the record from before. Listing after the desk's save
    // would test nothing.
    const std::function<void()> openRename = kind.renameAsListed(laptopWindow->container, laptopWindow->window.get(), projectId, itemId);
    kind.saveThere(*desk->client, projectId, itemId, kind.deskContent);
    openRename();
    ASSERT_NO_FATAL_FAILURE(confirmRename(u"Laptop name"_s));

    // Found under its new name, the item shows that the rename reached the server, so the content
    // compared next is the content after it.
    ASSERT_TRUE(spinUntil([&] { return storedContentOf(u"Laptop name"_s).has_value(); })) << toldOnLaptop();
    EXPECT_EQ(storedContentOf(u"Laptop name"_s), std::optional(std::optional(kind.deskContent)))
        << "the rename wrote the older content over the desk's";
    EXPECT_EQ(kind.stored(*desk->client, projectId).size(), 1u) << "a rename makes no copy";
}

// The laptop's tab holds unsaved work when the item is renamed, from the tree or by the tab's own
// Rename: the tab shows the new name, and its save keeps both the name and the work.
TEST_P(CanvasRenamedHere, WhileItsTabHoldsUnsavedWorkKeepsTheNameThroughTheTabsSave)
{
    const CanvasKind &kind = GetParam();
    // Both rounds share one server and one project, so the first round's item is still there
    // during the second. It has been renamed by then, which leaves the original name free for the
    // new item.
    for (const bool fromTree : {true, false}) {
        SCOPED_TRACE(fromTree ? "from the tree" : "by the tab's Rename");
        const Uuid itemId = kind.planning->make(*desk->client, projectId);
        ASSERT_NO_FATAL_FAILURE(openOnLaptop(*kind.planning, itemId));
        autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // saved when flushed below
        QWidget &tab = *laptopWindow->area->content(tabId);
        const QString before = kind.planning->shownName(tab).value_or(QString());
        // Each round has its own suffix, as in "Clues from the tree" and "Clues by its tab".
        // Look-ups go by name, and with equal names the second round would find the first one's
        // item.
        const QString renamed = before + (fromTree ? u" from the tree"_s : u" by its tab"_s);
        kind.edit(tab);
        // From the tree, the record is listed and the dialog opened at once, with the tab's edit
        // not yet saved. The other way uses the button in the tab itself. Both lead to the same
        // dialog.
        if (fromTree)
            kind.renameAsListed(laptopWindow->container, laptopWindow->window.get(), projectId, itemId)();
        else
            QTest::mouseClick(tab.findChild<QToolButton *>(u"renameButton"_s), Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(confirmRename(renamed));
        ASSERT_TRUE(spinUntil([&] { return storedContentOf(renamed).has_value(); })) << toldOnLaptop();
        ASSERT_TRUE(spinUntil([&] { return kind.planning->shownName(tab) == renamed; }))
            << "the tab shows " << kind.planning->shownName(tab).value_or(QString()).toStdString();
        // Taking over the new name must not mark the tab clean or reload it. This is checked
        // before the flush, so a success below cannot come from work that was saved earlier.
        ASSERT_TRUE(kind.shown(tab) && kind.shown(tab)->second) << "the rename dropped the tab's unsaved work";

        kind.flush(tab);
        ASSERT_TRUE(spinUntil([&] {
            // The content is compared only while the tab still shows the new name, so a tab that
            // had fallen back to the old name does not pass. Missing content on either side counts
            // as empty text.
            const auto content = kind.planning->shownName(tab) == renamed ? storedContentOf(renamed) : std::nullopt;
            return content && content->value_or(QString()) == kind.shown(tab)->first.value_or(QString());
        })) << "the tab's work did not reach the renamed item: " << storedNames() << toldOnLaptop();
        // The save sends the tab's whole record, name included. If the tab had kept its old
        // record, the item would be back under the name from before the rename.
        EXPECT_FALSE(storedContentOf(before)) << "the tab's save wrote the old name back: " << storedNames();
        // A copy could have been named after either name, depending on which one the tab held when
        // its save was refused, so both are looked for.
        EXPECT_FALSE(storedContentOf(renamed + u" (your version)"_s) || storedContentOf(before + u" (your version)"_s))
            << "the laptop's own rename was taken for another device's save: " << storedNames();
        EXPECT_TRUE(laptopWindow->notice().isEmpty()) << laptopWindow->notice().toStdString();
        // The window is taken down by hand, in TearDown's order, because the next round opens
        // another one in the same test. The recorded events are cleared with it so that the second
        // round's messages show its own.
        laptopEvents.close();
        laptopWindow.reset();
        laptopSeen.clear();
    }
}

// The laptop's rename reached the server, but the tab has heard neither its answer nor the list
// read anew when its save goes: that save is refused, on the version before the rename, and goes
// again on the renamed one. It is the laptop's own change, so the work reaches the item under the
// new name, with no copy and nothing told.
TEST_P(CanvasRenamedHere, BeforeTheTabHearsOfItIsTakenForNoOtherDevicesSave)
{
    const CanvasKind &kind = GetParam();
    const Uuid itemId = kind.planning->make(*desk->client, projectId);
    auto plug = std::make_shared<UpdateStreamPlug>();
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(*kind.planning, itemId, plug));
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // saved when flushed below
    QWidget &tab = *laptopWindow->area->content(tabId);
    const QString before = kind.planning->shownName(tab).value_or(QString());
    const QString renamed = before + u" renamed here"_s;
    kind.edit(tab);

    // The rename as it lands while its answer is still on the way: written by the laptop's own
    // client, and the update the server sends back held, so the tab learns nothing of it yet.
    plug->hold();
    // Set by hand because the write below goes straight through the client, past the laptop's
    // actions. Without the mark there would be nothing to say that the new version on the server
    // is the laptop's own.
    liveReloadProvider.notifier(laptopWindow->container).markSelfSaved(itemId);
    kind.planning->renameThere(*laptop->client, projectId, itemId, renamed);
    // The rename must be on the server before the flush. Otherwise the tab's save would still meet
    // its own version and no refusal would take place.
    ASSERT_TRUE(storedContentOf(renamed)) << storedNames();

    // The task is kept this time: it covers the refused save and the second one on the renamed
    // version, and the test has to know when both are over.
    QCoro::Task<> landed = kind.flush(tab);
    ASSERT_TRUE(spinUntil([&] { return landed.isReady(); })) << storedNames();
    // Released only after the save has landed. Let go any earlier, the held update could tell the
    // tab of the rename, and the save would no longer be made in ignorance of it.
    plug->release();
    ASSERT_TRUE(spinUntil([&] { return kind.planning->shownName(tab) == renamed; }))
        << "the tab shows " << kind.planning->shownName(tab).value_or(QString()).toStdString() << "\n" << storedNames();
    // The item under its new name holds just what the tab holds, so the second send carried the
    // work and did not fall back to the content before the edit.
    EXPECT_EQ(storedContentOf(renamed), std::optional(kind.shown(tab)->first)) << "the tab's work did not reach the item: " << storedNames();
    EXPECT_EQ(kind.stored(*desk->client, projectId).size(), 1u) << "the laptop's own rename was taken for another device's save: "
                                                               << storedNames();
    EXPECT_FALSE(kind.shown(tab)->second) << "the stored work is still unsaved";
    EXPECT_TRUE(laptopWindow->notice().isEmpty()) << laptopWindow->notice().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, CanvasRenamedHere, ::testing::ValuesIn(kCanvasKinds),
                         [](const ::testing::TestParamInfo<CanvasKind> &info) { return std::string(info.param.name); });

// Takes the server away as well as the connection, and brings both back. Each test sets itemId
// first, because the wait in editTwiceAway looks that item up in the laptop's list.
class CanvasSavedOffline : public CanvasRenamedHere
{
protected:
    // The laptop away for real: no connection, and the server out of its reach, so that its lists
    // come from its cache.
    void takeLaptopAway()
    {
        // The laptop is told that it is offline and has taken that in before the server stops. In
        // the other order a request could fail against a dead server while the laptop still
        // thought itself online.
        laptopWindow->connectivity->setOnline(false);
        ASSERT_TRUE(spinUntil([&] { return !readIsOnline(laptopWindow->container); }));
        stopped = stopKeepingThePort();
    }
    // Two edits in the laptop's tab while it is away, each auto-saved into the queue; the second
    // after the tab took the list's copy of the first, as it does while the author works on.
    void editTwiceAway()
    {
        const CanvasKind &kind = GetParam();
        // A short delay, unlike in the tests that flush by hand, because here the auto-save is
        // meant to write each edit into the queue.
        autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(1);
        for (int edit = 1; edit <= 2; ++edit) {
            kind.edit(*laptopWindow->area->content(tabId));
            // Each edit is followed until the tab is clean and the laptop's list has the same
            // content. The queue is asked for at least one entry and not for one per edit, so it
            // does not matter whether the second save joins the first.
            ASSERT_TRUE(spinUntil([&] {
                const auto shown = kind.shown(*laptopWindow->area->content(tabId));
                return laptopWindow->queue().count() >= 1 && shown && !shown->second && listedHere() == std::optional(shown->first);
            })) << "edit " << edit << " was not queued and listed";
        }
        // The content after the second edit. It holds both edits, so finding it on the server
        // shows that the newest state arrived and not the one queued first.
        laptopWork = kind.shown(*laptopWindow->area->content(tabId))->first;
    }
    // The item's content as the laptop's list holds it; none while it loads.
    std::optional<std::optional<QString>> listedHere();
    void bringLaptopBack()
    {
        // The reverse of going away: the server is up on the same port first, then the stream may
        // carry updates again, and last the laptop is told that it is online. Its replay then
        // finds a server to talk to.
        restartOnTheSamePort(*stopped);
        if (plug)
            plug->unplugged = false;   // a stream opened from now on carries the updates again
        laptopWindow->connectivity->setOnline(true);
        // The replay is over when nothing is pending and no sync is running. An empty queue alone
        // could be seen while the last write is still being dealt with.
        ASSERT_TRUE(spinUntil([&] {
            const WriteQueueState &queued = laptopWindow->queue();
            return queued.pending.empty() && !queued.syncing;
        })) << laptopWindow->queue().lastError.value_or(QString()).toStdString();
        // The error's text is read through the optional without a check, which is fine because
        // gtest evaluates the streamed message only when the expectation fails, that is, when
        // there is an error.
        EXPECT_FALSE(laptopWindow->queue().lastError) << laptopWindow->queue().lastError->toStdString();
    }

    Uuid itemId;
    // Stays null in the test that cuts no stream, which is why bringLaptopBack asks before using
    // it.
    std::shared_ptr<UpdateStreamPlug> plug;
    std::optional<brevadine::server::ServerOptions> stopped;
    std::optional<QString> laptopWork;
};

// Reads the provider's present state without waiting, so it can be polled. A list that is being
// read anew does not count, even if it still has its older items, since those may lack the latest
// edit.
std::optional<std::optional<QString>> CanvasSavedOffline::listedHere()
{
    ProviderContainer &here = laptopWindow->container;
    // A generic lambda, because the two providers hold lists of different record types that share
    // the id and content fields.
    const auto of = [&](const auto &list) -> std::optional<std::optional<QString>> {
        const auto *items = list.valueOrNull();
        if (list.isLoading() || !items)
            return std::nullopt;
        const auto found = std::ranges::find_if(*items, [&](const auto &each) { return each.id == itemId; });
        return found != items->end() ? std::optional(found->content) : std::nullopt;
    };
    // There are two cases: a mind map, or else a research board. A third canvas kind in the table
    // would be looked for among the boards, so it needs a branch here.
    if (GetParam().planning->kind == WorkspaceTabKind::mindMap)
        return of(here.read(mindMapsProvider(std::optional(projectId))));
    return of(here.read(researchBoardsProvider(std::optional(projectId))));
}

// The desk saved other content first; the laptop, offline, edits twice. After the reconnect the
// desk's content stays in the item, the laptop's newest work is in a copy beside it, the laptop is
// told so and its tab shows the desk's content.
TEST_P(CanvasSavedOffline, AfterTheDesksSaveKeepsBothDevicesWork)
{
    const CanvasKind &kind = GetParam();
    itemId = kind.planning->make(*desk->client, projectId);
    plug = std::make_shared<UpdateStreamPlug>();
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(*kind.planning, itemId, plug));
    const QString name = kind.planning->shownName(*laptopWindow->area->content(tabId)).value_or(QString());
    // Cut before the desk saves and left cut until the return. If the laptop heard of the save,
    // its tab would take the desk's version and the edits made away would rest on that one.
    plug->unplug();   // the laptop hears nothing of the desk's save
    // The desk has to save while the server still runs; the next step stops it. So the desk's
    // version is in place before the laptop makes either edit.
    kind.saveThere(*desk->client, projectId, itemId, kind.deskContent);
    ASSERT_NO_FATAL_FAILURE(takeLaptopAway());
    ASSERT_NO_FATAL_FAILURE(editTwiceAway());
    // Guards the checks below: if both contents were the same, it could not be told whose work
    // ended up in which item.
    ASSERT_NE(laptopWork, std::optional(kind.deskContent));

    ASSERT_NO_FATAL_FAILURE(bringLaptopBack());
    EXPECT_EQ(storedContentOf(name), std::optional(std::optional(kind.deskContent))) << "the replay wrote over the desk's work";
    EXPECT_EQ(storedContentOf(name + u" (your version)"_s), std::optional(laptopWork)) << storedNames();
    // The item and one copy, although the laptop edited twice. Its second save must not be taken
    // for yet another clash and make a copy of its own.
    EXPECT_EQ(kind.stored(*desk->client, projectId).size(), 2u) << storedNames();
    // The word about a clash met during the replay comes from the write queue's notice, not from
    // the window's. Only its start and the copy's name are compared, so the rest of the sentence
    // may change.
    const QString told = laptopWindow->queue().notice.value_or(QString());
    EXPECT_TRUE(told.startsWith(u"“%1” was changed on another device while this device was offline."_s.arg(name))
                && told.contains(u"“%1 (your version)”"_s.arg(name)))
        << told.toStdString();
    ASSERT_TRUE(spinUntil([&] {
        const auto shown = kind.shown(*laptopWindow->area->content(tabId));
        return shown && shown->first == kind.deskContent && !shown->second;
    })) << "the tab does not show the desk's work";
}

// Nobody else saved: the laptop's offline work reaches the item, and its own earlier queued save
// is taken for no other device's.
TEST_P(CanvasSavedOffline, WithNoOtherSaveTakesTheLaptopsWorkWithoutACopy)
{
    // Guards against the opposite mistake. After the first queued save the item has a new version,
    // and the second edit must not meet it as if another device had written it.
    const CanvasKind &kind = GetParam();
    itemId = kind.planning->make(*desk->client, projectId);
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(*kind.planning, itemId));
    const QString name = kind.planning->shownName(*laptopWindow->area->content(tabId)).value_or(QString());
    ASSERT_NO_FATAL_FAILURE(takeLaptopAway());
    ASSERT_NO_FATAL_FAILURE(editTwiceAway());

    ASSERT_NO_FATAL_FAILURE(bringLaptopBack());
    // The original item holds the content after both edits, so nothing of the offline work was set
    // aside.
    EXPECT_EQ(storedContentOf(name), std::optional(laptopWork)) << storedNames();
    EXPECT_EQ(kind.stored(*desk->client, projectId).size(), 1u) << "a copy of the laptop's own work: " << storedNames();
    EXPECT_FALSE(laptopWindow->queue().notice) << laptopWindow->queue().notice->toStdString();
}

// The desk saved other content first; the laptop's tab, away, is flushed (as when its view ends)
// rather than auto-saved. The queued save leaves the tab clean, so after the reconnect it shows
// the desk's content, and a save by hand then (a board's card refitted since makes one) writes
// no second copy of the laptop's work.
TEST_P(CanvasSavedOffline, AfterAFlushKeepsTheLaptopsWorkInOneCopy)
{
    const CanvasKind &kind = GetParam();
    itemId = kind.planning->make(*desk->client, projectId);
    plug = std::make_shared<UpdateStreamPlug>();
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(*kind.planning, itemId, plug));
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // saved only when flushed below
    const QString name = kind.planning->shownName(*laptopWindow->area->content(tabId)).value_or(QString());
    plug->unplug();
    kind.saveThere(*desk->client, projectId, itemId, kind.deskContent);
    ASSERT_NO_FATAL_FAILURE(takeLaptopAway());
    QWidget &tab = *laptopWindow->area->content(tabId);
    kind.edit(tab);
    // Started but not waited for on the spot: the task runs while the test goes on, and its done
    // flag is polled below. While offline, done means that the save is in the queue.
    const auto flushing = protocol::testing::start(kind.flush(tab));
    laptopWork = kind.shown(tab)->first;
    // Both are needed: the flush has to finish although there is no server, and it has to have
    // left an entry in the queue for the replay.
    ASSERT_TRUE(spinUntil([&] { return flushing->done && laptopWindow->queue().count() >= 1; })) << "the flushed save was not queued";

    ASSERT_NO_FATAL_FAILURE(bringLaptopBack());
    // Looks the tab's content up at each call, since the reconnect may rebuild the tab and leave
    // the earlier reference behind.
    const auto shownNow = [&] { return kind.shown(*laptopWindow->area->content(tabId)); };
    EXPECT_TRUE(spinUntil([&] {
        const auto shown = shownNow();
        return shown && shown->first == kind.deskContent && !shown->second;
    })) << "the tab does not show the desk's work";
    // The risk is in this save: if the tab still held its own offline work, or the version from
    // before the replay, the press would send it again, be refused, and put a second copy on the
    // server.
    QTest::mouseClick(laptopWindow->area->content(tabId)->findChild<QToolButton *>(u"saveButton"_s), Qt::LeftButton);
    // Waits until the tab is clean and the queue idle, whether or not the press caused a write, so
    // that the count below is taken when nothing more can come.
    ASSERT_TRUE(spinUntil([&] {
        const auto shown = shownNow();
        const WriteQueueState &queued = laptopWindow->queue();
        return shown && !shown->second && queued.pending.empty() && !queued.syncing;
    })) << toldOnLaptop();
    EXPECT_EQ(storedContentOf(name), std::optional(std::optional(kind.deskContent))) << storedNames();
    EXPECT_EQ(storedContentOf(name + u" (your version)"_s), std::optional(laptopWork)) << storedNames();
    EXPECT_EQ(kind.stored(*desk->client, projectId).size(), 2u) << "a second copy: " << storedNames();
}

INSTANTIATE_TEST_SUITE_P(Kinds, CanvasSavedOffline, ::testing::ValuesIn(kCanvasKinds),
                         [](const ::testing::TestParamInfo<CanvasKind> &info) { return std::string(info.param.name); });

// The desk saves the entry's notes; the laptop's tab, still on the version before, saves the words
// typed there: both stay, the desk's in the entry and the laptop's in a new entry beside it.
TEST_F(TwoDevicePlanningTabs, AWorldEntrySavedOnAnOlderVersionKeepsTheWordsOfBothDevices)
{
    // The same clash as for the note, on the page of notes inside a world entry. The editor has
    // further fields of its own, so the text page is looked for below its notes editor.
    const PlanningKind &kind = kKinds[4];
    const Uuid itemId = kind.make(*desk->client, projectId);
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(kind, itemId));
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // saved when flushed below
    WorldNodeEditor *editor = laptopWindow->area->content(tabId)->findChild<WorldNodeEditor *>();
    auto *page = editor->notesEditor()->findChild<richtext::RichRawEditor *>();
    ASSERT_NE(page, nullptr);
    QApplication::setActiveWindow(laptopWindow->window.get());
    page->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(page, u"Scar on the left hand."_s);
    ASSERT_TRUE(editor->hasUnsavedChanges());

    WorldNode onDesk = itemIn(finish(desk->client->world.getAllNodes(projectId)), itemId);
    onDesk.notes = u"Born in the north."_s;
    // The version handed over is the one just read, so this save is accepted. The laptop's flush
    // follows it from a tab that was loaded earlier.
    finish(desk->client->world.updateNode(onDesk, onDesk.updatedAt.value_or(onDesk.createdAt).toIsoString()));
    editor->flushPendingSaves();

    const auto entryNamed = [&](const QString &name) -> std::optional<WorldNode> {
        const RecordList<WorldNode> nodes = finish(desk->client->world.getAllNodes(projectId));
        const auto found = std::ranges::find(nodes, name, &WorldNode::name);
        return found != nodes.end() ? std::optional(*found) : std::nullopt;
    };
    ASSERT_TRUE(spinUntil([&] { return entryNamed(u"Mara (your version)"_s).has_value(); })) << "no copy: " << toldOnLaptop();
    EXPECT_TRUE(entryNamed(u"Mara (your version)"_s)->notes.value_or(QString()).contains("Scar on the left hand."_L1));
    // The copy is placed under the same parent as the entry, so it stands beside it in the tree
    // and not at the top.
    EXPECT_EQ(entryNamed(u"Mara (your version)"_s)->parentId, onDesk.parentId);
    EXPECT_EQ(itemIn(finish(desk->client->world.getAllNodes(projectId)), itemId).notes, onDesk.notes)
        << "the laptop's save wrote over the desk's words";

    const QString told = u"“Mara” was replaced by the version saved on another device. What this device had is in the new entry "
                         u"“Mara (your version)” beside it."_s;
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice() == told; })) << toldOnLaptop();
    // The entry is checked as well as the editor, because a freshly built editor can be there
    // before its entry has loaded.
    ASSERT_TRUE(spinUntil([&] {
        const WorldNodeEditor *shown = laptopWindow->area->content(tabId)->findChild<WorldNodeEditor *>();
        return shown && shown->node() && shown->node()->notes == onDesk.notes && !shown->hasUnsavedChanges();
    })) << "the tab does not show the desk's words";
    laptopWindow->screenshot(u"world-entry-refused-save-kept-as-copy"_s);
}

// A note or a world entry with words typed on the laptop, deleted on the desk: the update that
// brings the delete asks nothing about reloading (there is no version left to reload); the tab's
// save keeps the words in a new item of the same name and says so.
struct DeletedElsewhereCase
{
    // Unlike the cases above, there is no newer version to show. What is left of the item is in
    // the laptop's tab alone, so a reload would lose it.
    const char *name;
    int kind;   // the row of kKinds
    // Finds the text page where the words are typed; null when the editor is not there, which the
    // test checks before it types.
    richtext::RichRawEditor *(*page)(QWidget &tab);
    void (*deleteThere)(protocol::Client &, const Uuid &id);
    // The new item holding `words`, as the server has it: its name, or none.
    std::optional<QString> (*keptName)(protocol::Client &, const Uuid &projectId, const QString &words);
    // Kept as UTF-8 bytes because of the curly quotes, and turned into a QString in the test by
    // fromUtf8.
    const char *told;
};

// Finds an item by the words it holds and returns its name. The name alone would not do: the new
// item is called the same as the deleted one.
template<typename Record, typename Words>
std::optional<QString> nameOfItemWith(const RecordList<Record> &items, Words words, const QString &typed)
{
    for (const Record &each : items)
        if (words(each).contains(typed))
            return each.name;
    return std::nullopt;
}

const DeletedElsewhereCase kDeletedElsewhere[] = {
    {"Note",
     1,
     [](QWidget &tab) {
         NoteEditor *editor = tab.findChild<NoteEditor *>();
         return editor ? editor->findChild<richtext::RichRawEditor *>() : nullptr;
     },
     [](protocol::Client &c, const Uuid &id) { ASSERT_TRUE(finish(c.note.deleteNote(id))); },
     [](protocol::Client &c, const Uuid &p, const QString &words) {
         return nameOfItemWith(finish(c.note.getNotesForProject(p)), [](const Note &n) { return n.content.value_or(QString()); }, words);
     },
     "“Ice” was deleted on another device. The words this device had are in the new note “Ice”."},
    {"WorldNode",
     4,
     [](QWidget &tab) {
         WorldNodeEditor *editor = tab.findChild<WorldNodeEditor *>();
         return editor && editor->notesEditor() ? editor->notesEditor()->findChild<richtext::RichRawEditor *>() : nullptr;
     },
     [](protocol::Client &c, const Uuid &id) { finish(c.world.deleteNode(id)); },
     [](protocol::Client &c, const Uuid &p, const QString &words) {
         return nameOfItemWith(finish(c.world.getAllNodes(p)), [](const WorldNode &n) { return n.notes.value_or(QString()); }, words);
     },
     "“Mara” was deleted on another device. What this device had is in the new entry “Mara”."},
};

class DeletedElsewhere : public TwoDevicePlanningTabs, public ::testing::WithParamInterface<DeletedElsewhereCase> {};

// The words are still unsaved when the delete arrives, since the auto-save delay is long. The test
// never flushes, so it is the update about the delete that has to make the tab save them.
TEST_P(DeletedElsewhere, TheTabIsToldOfTheDeleteAndItsWordsAreKeptNotAskedAboutReloading)
{
    const DeletedElsewhereCase &c = GetParam();
    const PlanningKind &kind = kKinds[c.kind];
    const Uuid itemId = kind.make(*desk->client, projectId);
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(kind, itemId));
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // the words wait for the update
    richtext::RichRawEditor *page = c.page(*laptopWindow->area->content(tabId));
    ASSERT_NE(page, nullptr);
    QApplication::setActiveWindow(laptopWindow->window.get());
    page->setFocus(Qt::OtherFocusReason);
    const QString typed = u"Typed as the desk deleted it."_s;
    QTest::keyClicks(page, typed);
    // Asked of the workspace and not of the editor, so the same line serves notes and world
    // entries. The workspace must know of the typed words for them to be kept.
    ASSERT_TRUE(laptopWindow->workspace->hasUnsavedChanges(tabId));

    c.deleteThere(*desk->client, itemId);
    const QString told = QString::fromUtf8(c.told);
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice() == told; })) << toldOnLaptop();
    laptopWindow->screenshot(u"deleted-elsewhere-told-"_s + QString::fromLatin1(c.name));
    EXPECT_TRUE(std::ranges::none_of(laptopSeen, [](const LiveReloadEvent &event) { return event.conflict; }))
        << "asked to reload an item that is gone: " << toldOnLaptop();
    // Compares the name of the item holding the typed words with the name the tab shows. It fails
    // too when no item on the server has those words.
    EXPECT_EQ(c.keptName(*desk->client, projectId, typed), std::optional(kind.shownName(*laptopWindow->area->content(tabId)).value_or(QString())))
        << "the words typed on the laptop are not in the new item the tab shows";
    // With the words in the new item the tab has nothing left to save. A tab that stayed dirty
    // could write the same words once more.
    EXPECT_FALSE(laptopWindow->workspace->hasUnsavedChanges(tabId));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeletedElsewhere, ::testing::ValuesIn(kDeletedElsewhere),
                         [](const ::testing::TestParamInfo<DeletedElsewhereCase> &info) { return std::string(info.param.name); });

// A note and a world entry whose "(your version)" copy is there already, from an earlier conflict:
// the next refused save keeps the laptop's words under a name not yet used.
TEST_F(TwoDevicePlanningTabs, ASecondRefusedSaveOfANoteKeepsItsWordsUnderANameNotYetUsed)
{
    const PlanningKind &kind = kKinds[1];
    const Uuid itemId = kind.make(*desk->client, projectId);
    // Put on the server before the laptop opens its window, so the name is already taken when the
    // copy is to be made. Its content tells this older copy from the new one.
    finish(desk->client->note.createNote(Note{.projectId = projectId, .name = u"Ice (your version)"_s, .content = u"First copy."_s}));
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(kind, itemId));
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // saved when flushed below
    NoteEditor *editor = laptopWindow->area->content(tabId)->findChild<NoteEditor *>();
    auto *page = editor->findChild<richtext::RichRawEditor *>();
    ASSERT_NE(page, nullptr);
    QApplication::setActiveWindow(laptopWindow->window.get());
    page->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(page, u"Second try."_s);
    Note onDesk = itemIn(finish(desk->client->note.getNotesForProject(projectId)), itemId);
    onDesk.content = u"The desk again."_s;
    finish(desk->client->note.updateNote(onDesk, NoteActions::versionOf(onDesk).toIsoString()));
    editor->flushPendingSaves();

    // Returns the contents of all notes with the name, not just the first, so that two notes under
    // one name are seen.
    const auto named = [&](const QString &name) {
        QStringList contents;
        for (const Note &each : finish(desk->client->note.getNotesForProject(projectId)))
            if (each.name == name)
                contents << each.content.value_or(QString());
        return contents;
    };
    // The first free name: "(your version)" is taken, so the number 2 goes inside the brackets.
    ASSERT_TRUE(spinUntil([&] { return !named(u"Ice (your version 2)"_s).isEmpty(); })) << "no copy under a new name: " << toldOnLaptop();
    EXPECT_TRUE(named(u"Ice (your version 2)"_s).front().contains("Second try."_L1));
    // One comparison proves two things: there is still a single note of that name, and its words
    // are the ones from before.
    EXPECT_EQ(named(u"Ice (your version)"_s), QStringList{u"First copy."_s}) << "two notes of one name";
    const QString told = u"“Ice” was replaced by the version saved on another device. The words this device had are in the new "
                         u"note “Ice (your version 2)” beside it."_s;
    EXPECT_TRUE(spinUntil([&] { return laptopWindow->notice() == told; })) << toldOnLaptop();
}

TEST_F(TwoDevicePlanningTabs, ASecondRefusedSaveOfAWorldEntryKeepsItsPageUnderANameNotYetUsed)
{
    const PlanningKind &kind = kKinds[4];
    const Uuid itemId = kind.make(*desk->client, projectId);
    // Made without notes. The check at the end counts the entries of this name, and an entry
    // without notes still adds one empty text to that list.
    finish(desk->client->world.createNode(WorldNode{.projectId = projectId, .name = u"Mara (your version)"_s, .type = WorldNodeType::character}));
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(kind, itemId));
    autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);   // saved when flushed below
    WorldNodeEditor *editor = laptopWindow->area->content(tabId)->findChild<WorldNodeEditor *>();
    auto *page = editor->notesEditor()->findChild<richtext::RichRawEditor *>();
    ASSERT_NE(page, nullptr);
    QApplication::setActiveWindow(laptopWindow->window.get());
    page->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(page, u"Second try."_s);
    WorldNode onDesk = itemIn(finish(desk->client->world.getAllNodes(projectId)), itemId);
    onDesk.notes = u"The desk again."_s;
    finish(desk->client->world.updateNode(onDesk, onDesk.updatedAt.value_or(onDesk.createdAt).toIsoString()));
    editor->flushPendingSaves();

    const auto named = [&](const QString &name) {
        QStringList notes;
        for (const WorldNode &each : finish(desk->client->world.getAllNodes(projectId)))
            if (each.name == name)
                notes << each.notes.value_or(QString());
        return notes;
    };
    ASSERT_TRUE(spinUntil([&] { return !named(u"Mara (your version 2)"_s).isEmpty(); })) << "no copy under a new name: " << toldOnLaptop();
    EXPECT_TRUE(named(u"Mara (your version 2)"_s).front().contains("Second try."_L1));
    EXPECT_EQ(named(u"Mara (your version)"_s).size(), 1) << "two entries of one name";
}

// The laptop edits an event while the desk changes it: the laptop's save is refused, the desk's
// event stays as it is and the laptop's version becomes a new event on the same timeline.
TEST_F(TwoDevicePlanningTabs, ATimelineEventSavedOnAnOlderVersionKeepsTheEditsOfBothDevices)
{
    Uuid itemId;
    Uuid eventId;
    // Opens the dialog on the event as it is now. All that the desk does below happens while that
    // dialog waits, so its save rests on the older version.
    ASSERT_NO_FATAL_FAILURE(retitleThawOnLaptop(itemId, eventId));

    const auto eventsOnServer = [&] { return timelineEventsOnServer(itemId); };
    TimelineEvent onDesk = itemIn(eventsOnServer(), eventId);
    onDesk.description = u"The river opens."_s;
    // An event has a version of its own, apart from its timeline's. The desk hands over the one it
    // has just read, and so its description is accepted.
    finish(desk->client->timeline.updateTimelineEvent(onDesk, {}, {}, onDesk.updatedAt.value_or(onDesk.createdAt).toIsoString()));

    saveEventDialog();
    const auto eventTitled = [&](const QString &name) -> std::optional<TimelineEvent> {
        const RecordList<TimelineEvent> events = eventsOnServer();
        const auto found = std::ranges::find(events, name, &TimelineEvent::title);
        return found != events.end() ? std::optional(*found) : std::nullopt;
    };
    // The copy is named after the title typed in the dialog, "Ice breaks", and not after the event
    // on the server. The notice below names both, the original as "Thaw".
    ASSERT_TRUE(spinUntil([&] { return eventTitled(u"Ice breaks (your version)"_s).has_value(); })) << "no copy: " << toldOnLaptop();
    // The desk changed only the description, so "Thaw" together with that description shows that
    // none of the laptop's edit got into the original.
    const TimelineEvent kept = itemIn(eventsOnServer(), eventId);
    EXPECT_EQ(kept.title, u"Thaw"_s) << "the laptop's save wrote over the desk's event";
    EXPECT_EQ(kept.description, u"The river opens."_s);

    const QString told = u"“Thaw” was replaced by the version saved on another device. The event this device had is in the new "
                         u"event “Ice breaks (your version)” beside it."_s;
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice() == told; })) << toldOnLaptop();
    ASSERT_TRUE(spinUntil([&] {
        const TimelineEditor *shown = laptopWindow->area->content(tabId)->findChild<TimelineEditor *>();
        // While the tab is being rebuilt there may be no editor. That reads as a timeline without
        // events, and the wait tries again.
        const RecordList<TimelineEvent> events = shown ? shown->timeline().events.value_or(RecordList<TimelineEvent>{}) : RecordList<TimelineEvent>{};
        return std::ranges::any_of(events, [](const TimelineEvent &e) { return e.title == u"Thaw"_s; })
               && std::ranges::any_of(events, [](const TimelineEvent &e) { return e.title == u"Ice breaks (your version)"_s; });
    })) << "the tab does not show both events";
    laptopWindow->screenshot(u"timeline-event-refused-save-kept-as-copy"_s);
}

// The laptop edits an event while the desk deletes it: the laptop's save keeps what its dialog
// held in a new event of the same title on the timeline, and says so.
TEST_F(TwoDevicePlanningTabs, ATimelineEventSavedAfterTheDeskDeletedItIsKeptAsANewEvent)
{
    Uuid itemId;
    Uuid eventId;
    ASSERT_NO_FATAL_FAILURE(retitleThawOnLaptop(itemId, eventId));

    // Deleted while the laptop's dialog is open on it. The dialog is not touched by the test in
    // between, so what it holds is all that is left of the event.
    ASSERT_TRUE(finish(desk->client->timeline.deleteTimelineEvent(eventId)));
    saveEventDialog();
    const auto eventsOnServer = [&] { return timelineEventsOnServer(itemId); };
    ASSERT_TRUE(spinUntil([&] {
        const RecordList<TimelineEvent> events = eventsOnServer();
        return std::ranges::any_of(events, [](const TimelineEvent &e) { return e.title == u"Ice breaks"_s; });
    })) << "the laptop's edit is nowhere: " << toldOnLaptop();
    // Just one event: the deleted one did not come back under its id beside the new one.
    EXPECT_EQ(eventsOnServer().size(), 1u);
    const QString told = u"“Thaw” was deleted on another device. What this device had is in the new event “Ice breaks”."_s;
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice() == told; })) << toldOnLaptop();
    ASSERT_TRUE(spinUntil([&] {
        const TimelineEditor *shown = laptopWindow->area->content(tabId)->findChild<TimelineEditor *>();
        const RecordList<TimelineEvent> events = shown ? shown->timeline().events.value_or(RecordList<TimelineEvent>{}) : RecordList<TimelineEvent>{};
        return events.size() == 1 && events.front().title == u"Ice breaks"_s;
    })) << "the tab does not show the kept event alone";
}

TEST_F(TwoDevicePlanningTabs, ATimelineAskedWhileItsEventDialogWasOpenSettlesOnceTheEventIsSaved)
{
    const PlanningKind &kind = kKinds[0];
    const Uuid itemId = kind.make(*desk->client, projectId);
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(kind, itemId));
    TimelineEditor *editor = laptopWindow->area->content(tabId)->findChild<TimelineEditor *>();
    // A shorter name for the fixture's look-up, asked again at each use: the dialog is awaited,
    // typed into, confirmed and then seen to be gone.
    const auto dialog = [&] { return shownEventDialog(); };
    QApplication::setActiveWindow(laptopWindow->window.get());
    for (QAbstractButton *add : editor->findChildren<QAbstractButton *>(u"addEventButton"_s))
        if (add->isVisible()) {
            QTest::mouseClick(add, Qt::LeftButton);
            break;
        }
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    auto *title = dialog()->findChild<QLineEdit *>(u"titleField"_s);
    ASSERT_NE(title, nullptr);
    title->setFocus();
    QTest::keyClicks(title, u"Thaw"_s);

    // The desk's change meets an open dialog: the question is true then.
    kind.renameThere(*desk->client, projectId, itemId, u"Desk name"_s);
    // The same wording as for a note with unsaved words, with the kind's label at the front. It is
    // kept in a variable because the test also waits for it to go.
    const QString question = u"Timeline was updated on the server. Reload to discard your unsaved changes and see the latest?"_s;
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice() == question; })) << toldOnLaptop();

    // Saved, the tab holds nothing unsaved and shows the desk's change with the new event: no
    // question is left.
    for (DialogButton *each : dialog()->findChildren<DialogButton *>())
        if (each->text() == u"Add Event"_s) {
            QTest::mouseClick(each, Qt::LeftButton);
            break;
        }
    // The closing shows that the event's save was taken. Looking at the timeline before that could
    // find the question still rightly open.
    ASSERT_TRUE(spinUntil([&] { return !dialog(); }));
    // Name and event in the same look: the desk's change and the laptop's own event must be there
    // together, not one after the other.
    ASSERT_TRUE(spinUntil([&] {
        const Timeline shown = laptopWindow->area->content(tabId)->findChild<TimelineEditor *>()->timeline();
        const RecordList<TimelineEvent> events = shown.events.value_or(RecordList<TimelineEvent>{});
        return shown.name == u"Desk name"_s && std::ranges::any_of(events, [](const TimelineEvent &e) { return e.title == u"Thaw"_s; });
    }));
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice() != question; })) << "the question stayed: " << toldOnLaptop();
    // Either end is right: no notice at all, or word that the tab was reloaded. Which one is seen
    // depends on when the test looks.
    EXPECT_TRUE(laptopWindow->notice().isEmpty() || laptopWindow->notice() == u"Timeline updated elsewhere \u2014 reloaded."_s)
        << laptopWindow->notice().toStdString();
    const Timeline onServer = itemIn(finish(desk->client->timeline.getTimelinesForProject(projectId)), itemId);
    EXPECT_EQ(onServer.name, u"Desk name"_s);
    EXPECT_TRUE(std::ranges::any_of(onServer.events.value_or(RecordList<TimelineEvent>{}),
                                    [](const TimelineEvent &e) { return e.title == u"Thaw"_s; }));
    laptopWindow->screenshot(u"timeline-question-settled-after-event-saved"_s);
}


// The dialog the laptop shows, answered: `text` typed into its field `field`, then `confirm` pressed.
BrevadineDialog *visibleDialogOf(DeviceWindow &device)
{
    // Looks for the common base of the dialogs, so it serves every dialog used in the cases below.
    // Hidden ones are passed over, as they may not have been deleted yet.
    for (BrevadineDialog *each : device.window->findChildren<BrevadineDialog *>())
        if (each->isVisible())
            return each;
    return nullptr;
}

// A free function taking the window, because the rows of the table below are lambdas without a
// fixture. It waits for the dialog to appear and, after the press, to go, so a caller may carry on
// at once.
void answerDialog(DeviceWindow &device, const QString &field, const QString &text, const QString &confirm)
{
    ASSERT_TRUE(spinUntil([&] { return visibleDialogOf(device) != nullptr; }));
    auto *edit = visibleDialogOf(device)->findChild<QLineEdit *>(field);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    for (DialogButton *each : visibleDialogOf(device)->findChildren<DialogButton *>())
        if (each->text() == confirm) {
            QTest::mouseClick(each, Qt::LeftButton);
            break;
        }
    ASSERT_TRUE(spinUntil([&] { return visibleDialogOf(device) == nullptr; }));
}

// The version a save is based on: the time of the last update or, for a record never updated, the
// time it was made. A freshly made lane or card thus has a version too.
Timestamp recordVersion(const auto &record)
{
    return record.updatedAt.value_or(record.createdAt);
}

std::optional<Plot> storedPlot(protocol::Client &c, const Uuid &id)
{
    return finish(c.plot.getPlot(id));
}

Timeline storedTimeline(protocol::Client &c, const Uuid &projectId, const Uuid &id)
{
    return itemIn(finish(c.timeline.getTimelinesForProject(projectId)), id);
}

// The end bound as text, empty when there is none, so that it can be joined to a name and compared
// as one string.
QString endOf(const Timeline &timeline)
{
    return timeline.endTimestamp ? timeline.endTimestamp->toIsoString() : QString();
}

// Name and colour of the first lane in one string, as in "South #C0504D"; empty for a timeline
// without lanes.
QString firstLaneOf(const Timeline &timeline)
{
    const RecordList<TimelineLane> lanes = timeline.lanes.value_or(RecordList<TimelineLane>{});
    return lanes.empty() ? QString() : lanes.front().name + u' ' + lanes.front().color;
}

// 3,000,000,000 seconds after the epoch, in 2065: after the timeline's start and before the end it
// was made with. It stands above the table of cases because an expected text there is built from
// it.
const Timestamp kDeskEnd = Timestamp::fromMicrosecondsSinceEpoch(3'000'000'000'000'000);

// The first of a plot's levels, or one with nothing in it while there is none.
template<typename Level>
Level firstOf(const std::optional<RecordList<Level>> &levels)
{
    // Returns a copy, so it may be given a part of a temporary plot, as the rows below do. An
    // empty level gives blank fields, which show up as a text that does not match.
    return levels && !levels->empty() ? levels->front() : Level{};
}

// The first scene of the first chapter. Missing chapters or scenes lead to an empty card rather
// than to a crash.
PlotScene firstCardOf(const Plot &plot)
{
    return firstOf(firstOf(plot.chapters).scenes);
}

std::optional<Plot> shownPlotIn(QWidget &tab)
{
    const PlottingEditor *editor = tab.findChild<PlottingEditor *>();
    return editor ? std::optional(editor->plot()) : std::nullopt;
}

// The plot editor's menu button named so, opened with Enter and its entry taken with the keys,
// which close the menu as an author's choice does.
void chooseInPlot(QWidget &tab, const QString &button, const QString &entry)
{
    // Starts from null so that a menu button which is missing or hidden ends in the assertion and
    // not in a bad pointer. Several buttons may share the name; the last visible one is used.
    MenuButton *menu = nullptr;
    for (MenuButton *each : tab.findChildren<MenuButton *>(button))
        if (each->isVisible())
            menu = each;
    ASSERT_NE(menu, nullptr) << button.toStdString();
    menu->setFocus();
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return menu->shownMenu() && menu->shownMenu()->isVisible(); }));
    QMenu *shown = menu->shownMenu();
    bool found = false;
    // At most twelve presses, with the highlighted entry read after each. A menu without the entry
    // thus ends in the failed assertion below instead of a loop that goes on for ever.
    for (int step = 0; step < 12 && !found; ++step) {
        QTest::keyClick(shown, Qt::Key_Down);
        found = shown->activeAction() && shown->activeAction()->text() == entry;
    }
    ASSERT_TRUE(found) << entry.toStdString();
    QTest::keyClick(shown, Qt::Key_Return);
}

// The first card selected on the corkboard, so that the inspector shows it.
void selectFirstCard(QWidget &tab)
{
    PlottingEditor *editor = tab.findChild<PlottingEditor *>();
    ASSERT_NE(editor, nullptr);
    // The corkboard may still be filling when the tab is first shown, so a card is awaited before
    // one is clicked. Taking the front of an empty list would be undefined.
    ASSERT_TRUE(spinUntil([&] { return !editor->corkboard()->cards().empty(); }));
    QTest::mouseClick(editor->corkboard()->cards().front(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return editor->inspector()->isVisible(); }));
}

// Makes one chapter with one card in it, then reads the whole plot back. The rows that use it as
// their preparation need just the items on the server and ignore what it returns.
Plot plotWithACard(protocol::Client &c, const Uuid &plotId)
{
    const PlotChapter chapter = finish(c.plot.createPlotChapterFromRequest(NewPlotChapterRequest{.plotId = plotId, .title = u"Thaw"_s}));
    finish(c.plot.createPlotSceneFromRequest(NewPlotSceneRequest{.plotChapterId = chapter.id, .title = u"Ice"_s}));
    return *storedPlot(c, plotId);
}

// A save of a plot's or a timeline's own fields: the desk changes one field on the version it
// read, the laptop, which has not heard of it, another through its editor. Both changes, as the
// server holds the item and as the laptop's tab shows it, read as `both`.
struct OwnFieldsCase
{
    // Names the gtest case, labels the screenshot and is what PrintTo writes, so it has to be
    // unique and made of letters.
    const char *name;
    const PlanningKind *planning;
    void (*prepare)(protocol::Client &, const Uuid &id);   // none: the item as made
    void (*changeThere)(protocol::Client &, const Uuid &projectId, const Uuid &id);
    // Returns void so that it can use the ASSERT macros. The test runs it inside
    // ASSERT_NO_FATAL_FAILURE, since a failure in here would otherwise leave just this function.
    void (*changeHere)(DeviceWindow &, QWidget &tab);
    // This and the next function must put the fields together in the same order and with the same
    // space between them, because both results are compared with the one expected text.
    QString (*stored)(protocol::Client &, const Uuid &projectId, const Uuid &id);
    std::optional<QString> (*shown)(QWidget &tab);
    QString both;
    // What the laptop's editor still writes after the change, done: none is left running when the window goes.
    bool (*settled)(protocol::Client &, const Uuid &id) = nullptr;
};

// The plot's thumbnail, which the editor saves after a card's change, is on the server.
bool thumbnailSaved(protocol::Client &c, const Uuid &id)
{
    // A plot that is gone, has no path or has an empty one counts as not saved yet, so the test
    // keeps waiting.
    const std::optional<Plot> plot = storedPlot(c, id);
    return plot && plot->thumbnailPath && !plot->thumbnailPath->isEmpty();
}

// In each row the two devices change different fields of the same record. The expected text has
// one value from each, so it can come about only if neither save wiped out the other.
const OwnFieldsCase kOwnFieldsCases[] = {
    {"PlotTemplateChosenAfterARenameElsewhere", &kKinds[5], nullptr,
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         // The desk reads the plot, changes a single field and saves at the version it read. The
         // rows below all follow this form, each on its own record: plot, timeline, lane, book,
         // part, chapter or card.
         Plot plot = *storedPlot(c, id);
         plot.name = u"Desk arc"_s;
         finish(c.plot.updatePlot(plot, recordVersion(plot).toIsoString()));
     },
     [](DeviceWindow &, QWidget &tab) {
         auto *templates = tab.findChild<QToolButton *>(u"templateSelector"_s);
         ASSERT_NE(templates, nullptr);
         QTest::mouseClick(templates, Qt::LeftButton);
         // The menu opens as a popup of its own and is taken from the application, not searched
         // for below the tab.
         ASSERT_TRUE(spinUntil([&] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }));
         auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
         // Steps down until the wanted entry is highlighted, at most eight times. If it is not
         // found, Return picks another entry or none, and the comparison of the two fields then
         // reports it.
         for (int step = 0; step < 8 && !(menu->activeAction() && menu->activeAction()->text() == u"Save the Cat"); ++step)
             QTest::keyClick(menu, Qt::Key_Down);
         QTest::keyClick(menu, Qt::Key_Return);
     },
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         // Name and template in one string. The template is stored under a key, not under the
         // label shown in the menu, so the expected text has the key.
         const std::optional<Plot> plot = storedPlot(c, id);
         return plot ? plot->name + u' ' + plot->structureTemplate.value_or(QString()) : QString();
     },
     [](QWidget &tab) {
         return nameIn<PlottingEditor>(tab, [](const PlottingEditor &e) { return e.plot().name + u' ' + e.plot().structureTemplate.value_or(QString()); });
     },
     u"Desk arc saveTheCat"_s},
    {"PlotRenamedAfterATemplateChosenElsewhere", &kKinds[5], nullptr,
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         Plot plot = *storedPlot(c, id);
         plot.structureTemplate = u"herosJourney"_s;
         finish(c.plot.updatePlot(plot, recordVersion(plot).toIsoString()));
     },
     [](DeviceWindow &device, QWidget &tab) {
         auto *options = tab.findChild<MenuButton *>(u"plotOptionsButton"_s);
         ASSERT_NE(options, nullptr);
         QTest::mouseClick(options, Qt::LeftButton);
         ASSERT_TRUE(spinUntil([&] { return options->shownMenu() != nullptr; }));
         // The entry is triggered directly instead of by keys as in chooseInPlot. It opens the
         // rename dialog, which answerDialog then waits for.
         for (QAction *each : options->shownMenu()->actions())
             if (each->text() == u"Rename"_s)
                 each->trigger();
         answerDialog(device, u"nameField"_s, u"Laptop arc"_s, u"Rename"_s);
     },
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         const std::optional<Plot> plot = storedPlot(c, id);
         return plot ? plot->name + u' ' + plot->structureTemplate.value_or(QString()) : QString();
     },
     [](QWidget &tab) {
         return nameIn<PlottingEditor>(tab, [](const PlottingEditor &e) { return e.plot().name + u' ' + e.plot().structureTemplate.value_or(QString()); });
     },
     u"Laptop arc herosJourney"_s},
    {"TimelineRenamedAfterItsBoundsMovedElsewhere", &kKinds[0], nullptr,
     [](protocol::Client &c, const Uuid &p, const Uuid &id) {
         Timeline timeline = storedTimeline(c, p, id);
         // The laptop does not hear of this new end. Were it to send its whole older record with
         // the new name, the end would go back to 2100 and the text would not match.
         timeline.endTimestamp = kDeskEnd;
         finish(c.timeline.updateTimeline(timeline, recordVersion(timeline).toIsoString()));
     },
     [](DeviceWindow &device, QWidget &tab) {
         auto *settings = tab.findChild<QToolButton *>(u"editSettingsButton"_s);
         ASSERT_NE(settings, nullptr);
         QTest::mouseClick(settings, Qt::LeftButton);
         answerDialog(device, u"nameField"_s, u"Laptop seasons"_s, u"Save"_s);
     },
     [](protocol::Client &c, const Uuid &p, const Uuid &id) {
         const Timeline timeline = storedTimeline(c, p, id);
         return timeline.name + u' ' + endOf(timeline);
     },
     [](QWidget &tab) { return nameIn<TimelineEditor>(tab, [](const TimelineEditor &e) { return e.timeline().name + u' ' + endOf(e.timeline()); }); },
     u"Laptop seasons "_s + kDeskEnd.toIsoString()},
    {"LaneRenamedAfterItsColourChangedElsewhere", &kKinds[0],
     [](protocol::Client &c, const Uuid &id) {
         // The timeline is made without lanes, so the one the row works on is added before the tab
         // opens. Its colour is replaced by the desk and its name by the laptop.
         finish(c.timeline.createTimelineLane(TimelineLane{.timelineId = id, .name = u"North"_s, .color = u"#7C9C74"_s}));
     },
     [](protocol::Client &c, const Uuid &p, const Uuid &id) {
         // Taken without a check, as the preparation above has made a lane. The version used for
         // the save is the lane's own, not the timeline's.
         TimelineLane lane = storedTimeline(c, p, id).lanes->front();
         lane.color = u"#C0504D"_s;
         finish(c.timeline.updateTimelineLane(lane, recordVersion(lane).toIsoString()));
     },
     [](DeviceWindow &device, QWidget &tab) {
         auto *chip = tab.findChild<QPushButton *>(u"laneChip"_s);
         ASSERT_NE(chip, nullptr);
         QTest::mouseClick(chip, Qt::LeftButton);
         answerDialog(device, u"nameField"_s, u"South"_s, u"Save"_s);
     },
     [](protocol::Client &c, const Uuid &p, const Uuid &id) { return firstLaneOf(storedTimeline(c, p, id)); },
     [](QWidget &tab) { return nameIn<TimelineEditor>(tab, [](const TimelineEditor &e) { return firstLaneOf(e.timeline()); }); },
     u"South #C0504D"_s},
    {"PlotBookRenamedAfterItsNotesChangedElsewhere", &kKinds[5],
     [](protocol::Client &c, const Uuid &id) { finish(c.plot.createPlotBookFromRequest(NewPlotBookRequest{.plotId = id, .title = u"Saga"_s})); },
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         // A book inside a plot is saved as a record of its own, with its own version. The desk
         // changes its notes, which the rename on the laptop does not touch.
         PlotBook book = firstOf(storedPlot(c, id)->books);
         book.notes = u"Desk notes"_s;
         finish(c.plot.updatePlotBook(book, recordVersion(book).toIsoString()));
     },
     [](DeviceWindow &device, QWidget &tab) {
         // A failure inside the helper would return to this lambda and no further, so it is
         // checked here. Without that, the next line would wait for a dialog that cannot come.
         ASSERT_NO_FATAL_FAILURE(chooseInPlot(tab, u"bookDividerLabel"_s, u"Rename"_s));
         answerDialog(device, u"promptField"_s, u"Laptop saga"_s, u"Rename"_s);
     },
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         const PlotBook book = firstOf(storedPlot(c, id)->books);
         return book.title + u' ' + book.notes.value_or(QString());
     },
     [](QWidget &tab) -> std::optional<QString> {
         const std::optional<Plot> plot = shownPlotIn(tab);
         if (!plot)
             return std::nullopt;
         const PlotBook book = firstOf(plot->books);
         return book.title + u' ' + book.notes.value_or(QString());
     },
     u"Laptop saga Desk notes"_s},
    {"PlotPartRenamedAfterItsSubtitleChangedElsewhere", &kKinds[5],
     [](protocol::Client &c, const Uuid &id) {
         // The corkboard draws a part with its chapters.
         const PlotPart part = finish(c.plot.createPlotPartFromRequest(NewPlotPartRequest{.plotId = id, .title = u"Rise"_s}));
         // The chapter is tied to the part by its id. Without one the part's label would not be
         // drawn, and the laptop would have nothing to open the menu on.
         finish(c.plot.createPlotChapterFromRequest(NewPlotChapterRequest{.plotId = id, .plotPartId = part.id, .title = u"Thaw"_s}));
     },
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         PlotPart part = firstOf(storedPlot(c, id)->parts);
         part.subtitle = u"Desk subtitle"_s;
         finish(c.plot.updatePlotPart(part, recordVersion(part).toIsoString()));
     },
     [](DeviceWindow &device, QWidget &tab) {
         ASSERT_NO_FATAL_FAILURE(chooseInPlot(tab, u"partDividerLabel"_s, u"Rename"_s));
         answerDialog(device, u"promptField"_s, u"Laptop rise"_s, u"Rename"_s);
     },
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         const PlotPart part = firstOf(storedPlot(c, id)->parts);
         return part.title + u' ' + part.subtitle.value_or(QString());
     },
     [](QWidget &tab) -> std::optional<QString> {
         const std::optional<Plot> plot = shownPlotIn(tab);
         if (!plot)
             return std::nullopt;
         const PlotPart part = firstOf(plot->parts);
         return part.title + u' ' + part.subtitle.value_or(QString());
     },
     u"Laptop rise Desk subtitle"_s},
    {"PlotChapterRenamedAfterItsSummaryChangedElsewhere", &kKinds[5],
     [](protocol::Client &c, const Uuid &id) { plotWithACard(c, id); },
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         // Here the chapter's own record is the one under test. The card made with it just lets
         // the plot look as it would in use.
         PlotChapter chapter = firstOf(storedPlot(c, id)->chapters);
         chapter.summary = u"Desk summary"_s;
         finish(c.plot.updatePlotChapter(chapter, recordVersion(chapter).toIsoString()));
     },
     [](DeviceWindow &device, QWidget &tab) {
         ASSERT_NO_FATAL_FAILURE(chooseInPlot(tab, u"chapterMenuButton"_s, u"Rename"_s));
         answerDialog(device, u"promptField"_s, u"Laptop thaw"_s, u"Rename"_s);
     },
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         const PlotChapter chapter = firstOf(storedPlot(c, id)->chapters);
         return chapter.title + u' ' + chapter.summary.value_or(QString());
     },
     [](QWidget &tab) -> std::optional<QString> {
         const std::optional<Plot> plot = shownPlotIn(tab);
         if (!plot)
             return std::nullopt;
         const PlotChapter chapter = firstOf(plot->chapters);
         return chapter.title + u' ' + chapter.summary.value_or(QString());
     },
     u"Laptop thaw Desk summary"_s},
    {"SceneCardEditedAfterItsStatusChangedElsewhere", &kKinds[5],
     [](protocol::Client &c, const Uuid &id) { plotWithACard(c, id); },
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         PlotScene card = firstCardOf(*storedPlot(c, id));
         card.status = u"revised"_s;
         finish(c.plot.updatePlotScene(card, recordVersion(card).toIsoString()));
     },
     [](DeviceWindow &device, QWidget &tab) {
         // The edit button belongs to the inspector, which shows the selected card, so a card is
         // selected before the button is looked for.
         ASSERT_NO_FATAL_FAILURE(selectFirstCard(tab));
         PlottingEditor *editor = tab.findChild<PlottingEditor *>();
         auto *edit = editor->inspector()->findChild<QAbstractButton *>(u"inspectorEditButton"_s);
         ASSERT_NE(edit, nullptr);
         QTest::mouseClick(edit, Qt::LeftButton);
         // The dialog holds all the card's fields as the laptop knew them, the old status among
         // them. Just the title is typed, and just the title may reach the server.
         answerDialog(device, u"titleField"_s, u"Laptop ice"_s, u"Save"_s);
     },
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         const PlotScene card = firstCardOf(*storedPlot(c, id));
         return card.title + u' ' + card.status;
     },
     [](QWidget &tab) -> std::optional<QString> {
         const std::optional<Plot> plot = shownPlotIn(tab);
         if (!plot)
             return std::nullopt;
         const PlotScene card = firstCardOf(*plot);
         return card.title + u' ' + card.status;
     },
     u"Laptop ice revised"_s, thumbnailSaved},
    {"SceneCardStatusPickedAfterARenameElsewhere", &kKinds[5],
     [](protocol::Client &c, const Uuid &id) { plotWithACard(c, id); },
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         PlotScene card = firstCardOf(*storedPlot(c, id));
         card.title = u"Desk ice"_s;
         finish(c.plot.updatePlotScene(card, recordVersion(card).toIsoString()));
     },
     [](DeviceWindow &, QWidget &tab) {
         ASSERT_NO_FATAL_FAILURE(selectFirstCard(tab));
         PlottingEditor *editor = tab.findChild<PlottingEditor *>();
         auto *status = editor->inspector()->findChild<QComboBox *>(u"statusDropdown"_s);
         ASSERT_NE(status, nullptr);
         // The list is opened with the space bar, and the steps below go to the open list and not
         // to the closed box, where each arrow key could already change the status.
         status->setFocus();
         QTest::keyClick(status, Qt::Key_Space);
         ASSERT_TRUE(spinUntil([&] { return status->view()->isVisible(); }));
         QAbstractItemView *list = status->view();
         // The row is found by the value behind the entry and not by its label, so neither a new
         // label nor another order of the entries breaks the row.
         const int target = status->findData(u"final"_s);
         // Moves up or down according to where the highlight is, at most eight steps. If the value
         // is not in the list the target is -1, and the comparison afterwards reports the wrong
         // status.
         for (int step = 0; step < 8 && list->currentIndex().row() != target; ++step)
             QTest::keyClick(list, list->currentIndex().row() < target ? Qt::Key_Down : Qt::Key_Up);
         QTest::keyClick(list, Qt::Key_Return);
     },
     [](protocol::Client &c, const Uuid &, const Uuid &id) {
         const PlotScene card = firstCardOf(*storedPlot(c, id));
         return card.title + u' ' + card.status;
     },
     [](QWidget &tab) -> std::optional<QString> {
         const std::optional<Plot> plot = shownPlotIn(tab);
         if (!plot)
             return std::nullopt;
         const PlotScene card = firstCardOf(*plot);
         return card.title + u' ' + card.status;
     },
     u"Desk ice final"_s, thumbnailSaved},
};

// Found by gtest through the type's namespace, so it has to stay in the same one as OwnFieldsCase.
// Without it, gtest would print a row in failure messages as raw bytes.
void PrintTo(const OwnFieldsCase &row, std::ostream *out)
{
    *out << row.name;
}

// Here no copy is wanted: the two devices changed different fields of one record, and so both
// changes fit into it.
class OwnFieldsSavedOnAnOlderVersion : public TwoDevicePlanningTabs, public ::testing::WithParamInterface<OwnFieldsCase> {};

// The laptop's update stream carries nothing, as in the second before the desk's save reaches it:
// its save is made on the version before the desk's. Refused, only the field the laptop changed
// goes onto the desk's version: the server keeps both changes in the one item, no copy is made,
// and the laptop's tab shows both.
TEST_P(OwnFieldsSavedOnAnOlderVersion, KeepsTheChangesOfBothDevices)
{
    const OwnFieldsCase &row = GetParam();
    const Uuid itemId = row.planning->make(*desk->client, projectId);
    // Run before the tab opens, so that the laptop starts out knowing the lane, the book or the
    // card it is to change.
    if (row.prepare)
        row.prepare(*desk->client, itemId);
    auto plug = std::make_shared<UpdateStreamPlug>();
    ASSERT_NO_FATAL_FAILURE(openOnLaptop(*row.planning, itemId, plug));
    // Cut only now, because openOnLaptop waits for a live stream and would not return with a dead
    // one. From here on the laptop learns of the desk's change through its own refused save.
    plug->unplug();
    row.changeThere(*desk->client, projectId, itemId);
    QApplication::setActiveWindow(laptopWindow->window.get());
    // Starts after the set-up, so that messages from opening the window do not count. It is read
    // at the end, when the save and whatever followed it are done.
    const test_support::MessageCapture log;
    ASSERT_NO_FATAL_FAILURE(row.changeHere(*laptopWindow, *laptopWindow->area->content(tabId)));

    // Reads the server until both fields are right. It is an expectation, not an assertion, so a
    // failure here still lets the tab be examined, and the report shows both sides.
    EXPECT_TRUE(spinUntil([&] { return row.stored(*desk->client, projectId, itemId) == row.both; }))
        << "the server holds " << row.stored(*desk->client, projectId, itemId).toStdString() << ": " << toldOnLaptop();
    // The stream is still cut, so the tab cannot have the desk's field from an update. It has to
    // come with the laptop's own save being settled.
    EXPECT_TRUE(spinUntil([&] { return row.shown(*laptopWindow->area->content(tabId)) == row.both; }))
        << "the tab shows " << row.shown(*laptopWindow->area->content(tabId)).value_or(QString()).toStdString();
    // Counts timelines and plots together so that one check serves both: the project has a single
    // item of one kind and none of the other. A copy of it would bring the sum to two.
    const RecordList<Timeline> timelines = finish(desk->client->timeline.getTimelinesForProject(projectId));
    const RecordList<Plot> plots = finish(desk->client->plot.getPlotsForProject(projectId));
    EXPECT_EQ(timelines.size() + plots.size(), 1u) << "a copy was made";
    EXPECT_TRUE(laptopWindow->notice().isEmpty()) << laptopWindow->notice().toStdString();
    // Only the two rows that change a scene card set this. For the others the pointer is null and
    // there is no later write to wait for.
    if (row.settled)
        EXPECT_TRUE(spinUntil([&] { return row.settled(*desk->client, itemId); })) << "the editor's later write never ended";
    // The refusal that the second send mended is no failure: nothing says the save went wrong.
    const QStringList errors = log.lines().filter(u"Error "_s);
    // The matching lines are joined into the message, so a failure shows what was logged and not
    // merely that something was.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u" | "_s).toStdString();
    laptopWindow->screenshot(u"own-fields-"_s + QString::fromLatin1(row.name).toLower());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OwnFieldsSavedOnAnOlderVersion, ::testing::ValuesIn(kOwnFieldsCases),
                         [](const ::testing::TestParamInfo<OwnFieldsCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
