// tests/workspace/workspace_controller_test.cpp: the controller over a project held by the test
// and a preferences file: opening, closing, cycling, the editor registries, the stored workspace
// and its restoring, and a close that waits for its editor's saves before the scenes are read anew.
#include "app/state/world_state.h"
#include "app/workspace/workspace_content_factory.h"
#include "tests/support/case_row_printer.h"
#include "app/local/swapped_ids.h"
#include "tests/workspace/controller_fixture.h"

namespace brevadine::app {
namespace {

using testing_support::PrintTo;   // case rows print as their names

using namespace testing;

// openTab() finds an open tab by its id, so a second call for the same id adds nothing and moves
// nothing: it only makes that tab active. The stored workspace is compared at the end, so a change
// to what openTab() writes shows here too.
TEST_F(Controller, OpensBesideTheActiveTabAndAnOpenTabIsOnlyActivated)
{
    WorkspaceController &workspace = controller();
    workspace.openTab(sceneTab(0));
    workspace.openTab(sceneTab(1));
    EXPECT_EQ(workspace.state().activeTabId, sceneTab(1).id());
    // copyWith() changes the title but not the id. The tab therefore counts as already open, and
    // the title that came with it is dropped: it stays "Scene 1". An open tab gets a new title
    // through updateTabTitle().
    workspace.openTab(sceneTab(0).copyWith(QStringLiteral("Renamed elsewhere")));
    EXPECT_EQ(workspace.state().activeTabId, sceneTab(0).id());
    EXPECT_EQ(workspace.tab(sceneTab(0).id())->title(), QStringLiteral("Scene 1"));
    // Both scenes share the root group, so its selected index must follow the activation back from
    // the second tab to 0.
    EXPECT_EQ(workspace.layout().root()->selected, 0);

    const std::optional<WorkspaceLayoutSnapshot> snapshot = WorkspaceLayoutStore::decode(stored().value_or(QString()));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->layout, workspace.layout().toText());
    EXPECT_EQ(snapshot->tabs, workspace.tabs());
}

// Traced: a, b and c are open with a active. Closing a leaves b and c, and c becomes active;
// closing c leaves b; closing b leaves no active tab and removes the stored text, rather than
// storing an empty layout.
TEST_F(Controller, ClosingTheActiveTabActivatesTheLastInLayoutOrderAndTheLastRemovesTheKey)
{
    WorkspaceController &workspace = controller();
    workspace.openTab(noteTab("a"));
    workspace.openTab(noteTab("b"));
    workspace.openTab(noteTab("c"));
    workspace.activate(noteTab("a").id());
    finish(workspace.closeTab(noteTab("a").id()));
    EXPECT_EQ(workspace.state().activeTabId, noteTab("c").id());   // the last, not a neighbour
    finish(workspace.closeTab(noteTab("c").id()));
    // An id that is not open must finish without an error and leave the remaining tab and its
    // stored layout as they are.
    finish(workspace.closeTab(QStringLiteral("note:never-open")));
    EXPECT_TRUE(stored().has_value());
    finish(workspace.closeTab(noteTab("b").id()));
    EXPECT_EQ(workspace.state().activeTabId, std::nullopt);
    EXPECT_FALSE(stored().has_value());
}

// A replay gives a scene made offline the server's id: its open tab, the registry the live
// updates read and the stored layout follow, in place; a tab already open on the server's id
// stays the only one.
TEST_F(Controller, TabsOnItemsMadeOfflineFollowTheServersIds)
{
    WorkspaceController &workspace = controller();
    const Uuid temporary = Uuid::random();
    const Uuid server = Uuid::random();
    const WorkspaceTab offline(WorkspaceTabKind::scene, temporary.toString(), QStringLiteral("Thaw"));
    workspace.openTab(sceneTab(0));
    workspace.openTab(offline);
    // record() takes pairs of the old id and the new one. The tab id is made from the kind and the
    // item's id, so a swap changes the tab's id as well, and everything keyed by it has to move
    // along.
    swappedIdsProvider.notifier(container).record({{temporary.toString(), server.toString()}});
    const QString moved = WorkspaceTab(WorkspaceTabKind::scene, server.toString(), QStringLiteral("Thaw")).id();
    EXPECT_EQ(workspace.layout().itemIds(), (QStringList{sceneTab(0).id(), moved}));
    EXPECT_EQ(workspace.tab(moved)->title(), QStringLiteral("Thaw"));
    EXPECT_FALSE(workspace.tab(offline.id()));
    EXPECT_EQ(workspace.state().activeTabId, moved);
    EXPECT_TRUE(container.read(workspaceTabRegistryProvider)->isOpen(moved));
    EXPECT_FALSE(container.read(workspaceTabRegistryProvider)->isOpen(offline.id()));
    // The controller's own state is checked straight after the swap, but the stored text is waited
    // for, since it may be written later. Once the server's id is in it, the temporary one must be
    // gone.
    ASSERT_TRUE(spinUntil([&] { return stored().value_or(QString()).contains(server.toString()); }));
    EXPECT_FALSE(stored()->contains(temporary.toString()));

    // Open under both ids (the tree opened the server's meanwhile): the stale tab goes.
    const Uuid second = Uuid::random();
    const Uuid secondServer = Uuid::random();
    workspace.openTab(WorkspaceTab(WorkspaceTabKind::chapter, second.toString(), QStringLiteral("Snow")));
    workspace.openTab(WorkspaceTab(WorkspaceTabKind::chapter, secondServer.toString(), QStringLiteral("Snow")));
    swappedIdsProvider.notifier(container).record({{second.toString(), secondServer.toString()}});
    // Three tabs remain: the first scene, the scene moved to the server's id, and one chapter.
    // Without the merge there would be four, or the same id twice in the layout.
    EXPECT_EQ(workspace.layout().itemIds().size(), 3);
    EXPECT_FALSE(workspace.layout().contains(WorkspaceTab(WorkspaceTabKind::chapter, second.toString(), QString()).id()));
}

TEST_F(Controller, RenamingAnOpenTabStoresTheNewTitleAndLeavesOthersAlone)
{
    WorkspaceController &workspace = controller();
    workspace.openTab(noteTab("a"));
    workspace.updateTabTitle(noteTab("a").id(), QStringLiteral("Harbour"));
    // Renaming an id that is not open must not create a tab for it.
    workspace.updateTabTitle(QStringLiteral("note:closed"), QStringLiteral("Nothing"));
    EXPECT_EQ(workspace.tab(noteTab("a").id())->title(), QStringLiteral("Harbour"));
    EXPECT_FALSE(workspace.tab(QStringLiteral("note:closed")));
    EXPECT_EQ(WorkspaceLayoutStore::decode(stored().value_or(QString()))->tabs.front().title(), QStringLiteral("Harbour"));
}

// With no entry loaded, the tab takes the general title "World Node". Opening must not create the
// provider of the project's world nodes, as that would start a fetch merely to find a title.
TEST_F(Controller, AWorldEntryNotAtHandOpensAsWorldNodeAndAnOpenOneIsOnlyActivated)
{
    WorkspaceController &workspace = controller();
    const Uuid node = Uuid::random();
    openWorldNodeTab(container, workspace, node);
    const QString id = QStringLiteral("worldNode:") + node.toString();
    EXPECT_EQ(workspace.tab(id)->title(), QStringLiteral("World Node"));
    EXPECT_FALSE(container.holds(worldNodesProvider(project.id)));   // nothing was fetched for it
    workspace.openTab(noteTab("a"));
    openWorldNodeTab(container, workspace, node);
    EXPECT_EQ(workspace.state().activeTabId, id);
    EXPECT_EQ(workspace.tabs().size(), 2U);
}

// The tab opened last, c, is active at the start, so one step forward wraps to a and one step back
// from there wraps to c. jumpTo() counts from 0: 1 is b, and 3 is one past the last index, 2, so b
// stays active.
TEST_F(Controller, CyclesWrapAndJumpsBeyondTheTabsDoNothing)
{
    WorkspaceController &workspace = controller();
    for (const char *id : {"a", "b", "c"})
        workspace.openTab(noteTab(id));
    workspace.cycle(1);
    EXPECT_EQ(workspace.state().activeTabId, noteTab("a").id());
    workspace.cycle(-1);
    EXPECT_EQ(workspace.state().activeTabId, noteTab("c").id());
    workspace.jumpTo(1);
    EXPECT_EQ(workspace.state().activeTabId, noteTab("b").id());
    workspace.jumpTo(3);
    EXPECT_EQ(workspace.state().activeTabId, noteTab("b").id());
}

TEST_F(Controller, ANewProjectRestoresItsTabsWithTheFirstActiveAndWritesNothing)
{
    WorkspaceController &workspace = controller();
    workspace.openTab(noteTab("mine"));
    const protocol::Project other = makeProject(2);
    const WorkspaceTab kept(WorkspaceTabKind::note, QStringLiteral("k"), QStringLiteral("Kept"));
    // The layout names a scene tab that is not among the stored tabs, and the group's second tab.
    const QString missing = QStringLiteral("scene:") + other.books->front().drafts->front().chapters->front().scenes->front().id.toString();
    // The number after V1 is how many nodes follow, and an item's id is preceded by its length:
    // note:k has 6 characters. The scene's id is longer, so its length is computed; a wrong one
    // would make the layout unreadable instead of testing the missing tab.
    const QString layout = QStringLiteral("V1:3:1(T;0;;;F;2,3),2(I;%1;%2;;F),3(I;6;note:k;;F)").arg(missing.size()).arg(missing);
    store(other.id.toString(), WorkspaceLayoutSnapshot{.layout = layout, .tabs = {kept}});
    // Taken after store() and before the switch, so that comparing it at the end shows that
    // restoring did not write the layout back.
    const QString before = *finish(preferences->readText(WorkspaceLayoutStore::key(other.id.toString())));

    switchTo(other);
    // Both conditions are needed: until the switch has reached the controller, isRestoring() may
    // still be false on behalf of the previous project.
    ASSERT_TRUE(spinUntil([&] { return workspace.projectId() == other.id.toString() && !workspace.isRestoring(); }));
    EXPECT_EQ(workspace.layout().toText(), layout);
    EXPECT_EQ(workspace.state().activeTabId, missing);
    // No title was stored for this tab, so it gets the kind at the front of its id, "scene", and
    // can still be the active one.
    EXPECT_EQ(workspace.tab(missing)->title(), QStringLiteral("scene"));
    EXPECT_EQ(workspace.tab(QStringLiteral("note:k"))->title(), QStringLiteral("Kept"));
    EXPECT_FALSE(workspace.tab(noteTab("mine").id()));
    EXPECT_EQ(*finish(preferences->readText(WorkspaceLayoutStore::key(other.id.toString()))), before);
}

// "essay" has no kind before a colon, so no tab can be built from it. It keeps its place in the
// layout, though, and must be closable there, or the author could not get rid of it.
TEST_F(Controller, AStoredItemWhoseIdNamesNoKindComesBackAsAnUnknownTabThatCloses)
{
    WorkspaceController &workspace = controller();
    const protocol::Project other = makeProject(1);
    store(other.id.toString(), WorkspaceLayoutSnapshot{.layout = QStringLiteral("V1:3:1(T;0;;;F;2,3),2(I;6;note:a;;F),3(I;5;essay;;F)"),
                                                       .tabs = {noteTab("a")}});
    switchTo(other);
    ASSERT_TRUE(spinUntil([&] { return workspace.projectId() == other.id.toString() && !workspace.isRestoring(); }));
    EXPECT_EQ(workspace.layout().itemIds(), QStringList({noteTab("a").id(), QStringLiteral("essay")}));
    EXPECT_EQ(workspace.titleFor(QStringLiteral("essay")), QStringLiteral("Unknown"));
    EXPECT_EQ(workspace.tabs().size(), 1U);   // not registered as a tab
    finish(workspace.closeTab(QStringLiteral("essay")));
    EXPECT_EQ(workspace.layout().itemIds(), QStringList{noteTab("a").id()});
}

// The name becomes part of the test's name, so it must be unique among the cases and hold only
// letters, digits and underscores.
struct BrokenLayoutCase
{
    const char *name;
    QString layout;
};

class ControllerBrokenLayout : public Controller, public ::testing::WithParamInterface<BrokenLayoutCase> {};

// The stored tabs are valid here and only the layout is broken. They must be dropped with it, from
// the registry too, or tabs would count as open without a place on the screen.
TEST_P(ControllerBrokenLayout, FallsBackToTheEmptyDefault)
{
    WorkspaceController &workspace = controller();
    const protocol::Project other = makeProject(1);
    store(other.id.toString(), WorkspaceLayoutSnapshot{.layout = GetParam().layout,
                                                       .tabs = {noteTab("a"), noteTab("b")}});
    switchTo(other);
    ASSERT_TRUE(spinUntil([&] { return workspace.projectId() == other.id.toString() && !workspace.isRestoring(); }));
    EXPECT_TRUE(workspace.layout().isEmpty());
    EXPECT_TRUE(workspace.tabs().empty());
    EXPECT_EQ(workspace.state().activeTabId, std::nullopt);
    EXPECT_FALSE(container.read(workspaceTabRegistryProvider)->isOpen(noteTab("a").id()));
    workspace.openTab(noteTab("c"));   // and works on from there
    EXPECT_EQ(workspace.layout().itemIds(), QStringList{noteTab("c").id()});
}

// In the first case node 1 lists child 2 twice and node 3 belongs to no parent. The second
// announces 4 nodes and holds 3. In the third node 1 lists 2, which lists 1 again, so a walk down
// the tree would not end.
INSTANTIATE_TEST_SUITE_P(Layouts, ControllerBrokenLayout, ::testing::Values(
    BrokenLayoutCase{"child_named_twice", QStringLiteral("V1:3:1(T;0;;;F;2,2),2(I;6;note:a;;F),3(I;6;note:b;;F)")},
    BrokenLayoutCase{"announces_more_than_it_holds", QStringLiteral("V1:4:1(T;0;;;F;2,3),2(I;6;note:a;;F),3(I;6;note:b;;F)")},
    BrokenLayoutCase{"cycle", QStringLiteral("V1:3:1(R;0;;;2,3),2(C;0;;;1),3(I;6;note:a;;F)")}),
    [](const auto &info) { return std::string(info.param.name); });

// A flush is counted but leaves dirty as it was, so the count shows that a close asked for the
// save, whatever became of it.
struct Dirty final : WorkspaceDirtyAware
{
    bool dirty = false;
    int flushes = 0;
    bool hasUnsavedChanges() const override { return dirty; }
    void flushPendingSaves() override { ++flushes; }
};

TEST_F(Controller, AStaleEditorUnregisteringLeavesTheLiveOneRegistered)
{
    WorkspaceController &workspace = controller();
    const WorkspaceTab note = noteTab("n");
    workspace.openTab(note);
    Dirty old;
    Dirty replacement;
    replacement.dirty = true;
    workspace.registerDirtyAware(note.id(), &old);
    workspace.registerDirtyAware(note.id(), &replacement);   // the rebuilt view's editor comes first
    // The editor passes its own address, so the controller can tell that the entry now belongs to
    // another one. Removing by tab id alone would drop the replacement, and the close below would
    // not flush its edits.
    workspace.unregisterDirtyAware(note.id(), &old);
    EXPECT_TRUE(workspace.hasUnsavedChanges(note.id()));
    EXPECT_TRUE(container.read(workspaceTabRegistryProvider)->hasUnsavedChanges(note.id()));
    finish(workspace.closeTab(note.id()));
    EXPECT_EQ(replacement.flushes, 1);

    const WorkspaceTab scene = sceneTab(0);
    workspace.openTab(scene);
    std::unique_ptr<DocumentEditorState> first = openEditor(workspace, scene);
    std::unique_ptr<DocumentEditorState> second = openEditor(workspace, scene);
    // The reference looks the editor up when asked instead of holding it. The same one is used
    // below after both resets: it gives the second editor while that lives, then null. Two
    // references to one tab must be equal and hash alike to serve as the same key.
    const WorkspaceEditorRef ref = workspace.editorRefFor(scene.id());
    EXPECT_EQ(ref, workspace.editorRefFor(scene.id()));
    EXPECT_EQ(qHash(ref), qHash(workspace.editorRefFor(scene.id())));
    first.reset();   // disposed after its replacement registered
    EXPECT_EQ(workspace.editorStateFor(scene.id()), second.get());
    EXPECT_EQ(ref.currentState(), second.get());
    type(*second, sceneId(0), QStringLiteral(" More."));
    EXPECT_TRUE(container.read(workspaceTabRegistryProvider)->hasUnsavedChanges(scene.id()));
    second.reset();
    EXPECT_EQ(ref.currentState(), nullptr);
}

// Scenes 0 and 2 are edited and the scene between them stays clean, hence two saves. The order is
// the point: a read made before a save lands would bring back the old text.
TEST_F(Controller, ClosingAChapterTabSavesItsDirtyScenesAndOnlyThenReadsEveryScene)
{
    WorkspaceController &workspace = controller();
    const WorkspaceTab tab(WorkspaceTabKind::chapter, chapter().id.toString(), QStringLiteral("Snow"));
    workspace.openTab(tab);
    std::unique_ptr<DocumentEditorState> editor = openEditor(workspace, tab);
    type(*editor, sceneId(0), QStringLiteral(" One."));
    type(*editor, sceneId(2), QStringLiteral(" Three."));
    const std::map<Uuid, int> before = loads;

    // start() runs the close without waiting for its end, so the state in between can be checked:
    // the tab has already left the layout while its saves are still being flushed.
    const auto closing = protocol::testing::start(workspace.closeTab(tab.id()));
    EXPECT_EQ(savesStarted, 2);   // both started at once
    EXPECT_FALSE(workspace.layout().contains(tab.id()));
    EXPECT_TRUE(workspace.isFlushing(tab.id()));
    settle(100);   // the saves are still held
    readEveryScene();   // as a tab opened on them now would
    EXPECT_EQ(loads, before) << "the scenes were read again before their saves landed";
    EXPECT_FALSE(closing->done);

    savesReleased = true;
    ASSERT_TRUE(spinUntil([&] { return closing->done; }));
    readEveryScene();
    // The clean scene is read anew as well, not just the two that were saved. at() throws for a
    // scene missing from the earlier counts, so each must have been loaded once before the close.
    for (const protocol::Scene &scene : *chapter().scenes)
        EXPECT_GT(loads[scene.id], before.at(scene.id)) << "scene " << scene.title.toStdString();
    EXPECT_FALSE(workspace.isFlushing(tab.id()));
    EXPECT_FALSE(editor->hasUnsavedChanges());
}

} // namespace
} // namespace brevadine::app
