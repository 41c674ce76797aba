// tests/workspace/new_project_run_test.cpp: a Screenplay project made from the command bar while the
// workspace shows the seven tabs the start restored, a world entry's in front, run offscreen
// against the embedded server: the workspace moves to the new project and the old tabs' editors go
// without touching what they freed (scripts/test-sanitized reads this run for that).
#include "app/commands/power_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/state/author_actions.h"
#include "app/state/navigation_state.h"
#include "app/state/project_actions.h"
#include "app/state/session_state.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "app/world/world_node_editor.h"
#include "protocol/client/client.h"
#include "server/storage/record_store.h"
#include "tests/server/first_chapter.h"
#include "tests/shell/shell_run_fixture.h"

#include <QComboBox>
#include <QTest>

namespace brevadine::app {
namespace {

using namespace shell_run;
using protocol::testing::finish;

// Holds the helpers for a run that starts the app twice: the first start makes a project and opens
// its tabs, the second restores them and then makes another project over them. The helpers read
// their state from the app they are given on every call, so they work for either start and can be
// polled while the window is still building. An ASSERT that fails inside a helper leaves only that
// helper, and the test body goes on.
class NewProjectRun : public ShellRun
{
protected:
    static WorkspaceController &workspace(MainApp &app) { return *app.container().read(workspaceControllerProvider); }
    // Empty both when there is no profile and when the profile has no current project, so a caller
    // checks the result before dereferencing it.
    static std::optional<protocol::Uuid> currentProjectId(MainApp &app)
    {
        const std::optional<protocol::AuthorProfile> profile = currentProfile(app.container().read(authorProfileProvider));
        return profile ? profile->currentProjectId : std::nullopt;
    }

    // The Workspace section, its tabs restored or none to restore.
    static void showWorkspace(MainApp &app)
    {
        auto *home = app.window().findChild<MyHomePage *>();
        requestedSectionProvider.notifier(app.container()).set(BrevadineSection::workspace);
        ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::workspace; }));
        // Both halves are needed: a workspace that is not restoring may simply have no project
        // yet, and one that has its project may still be bringing its tabs back.
        ASSERT_TRUE(spinUntil([&] { return workspace(app).projectId() && !workspace(app).isRestoring(); }));
    }
    // The active id alone is not enough, since the tab's content must also exist and be visible.
    // Page and content are looked up afresh on each call and may be null, which counts as not
    // shown yet, so this can be polled from the start.
    static bool showsTab(MainApp &app, const WorkspaceTab &tab)
    {
        WorkspaceSection *page = app.window().findChild<WorkspaceSection *>();
        WorkspaceTabContent *content = page ? page->dockingArea()->content(tab.id()) : nullptr;
        return workspace(app).state().activeTabId == tab.id() && content && content->isVisible();
    }

    // A project with one of each kind of tab, made current; its tabs, the world entry's last.
    std::vector<WorkspaceTab> makeProject(MainApp &app, protocol::Uuid &projectId)
    {
        protocol::Client &client = *app.bootstrap().client();
        const protocol::AuthorProfile profile = *currentProfile(app.container().read(authorProfileProvider));
        // Each request is finished before the next one, because the later ones carry ids from the
        // earlier: the book needs the project, the chapter the book's first draft, the scene the
        // chapter.
        const protocol::Project project = finish(client.projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Winter Book")}));
        const protocol::Book book = finish(client.projects.createBook(protocol::NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        const protocol::Chapter chapter = server::testing::addFirstChapter(client, book.drafts->front().id);
        const std::optional<protocol::Scene> scene = finish(ProjectActions::createScene(
            app.container(), protocol::NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("The Thaw")}));
        const protocol::MindMap map = finish(client.mindMap.createMindMap(protocol::MindMap{.projectId = project.id, .name = QStringLiteral("Ideas")}));
        const protocol::Timeline timeline = finish(client.timeline.createTimeline(protocol::Timeline{.projectId = project.id, .name = QStringLiteral("Years")}));
        const protocol::ResearchBoard board =
            finish(client.researchBoard.createResearchBoard(protocol::ResearchBoard{.projectId = project.id, .name = QStringLiteral("Clues")}));
        const protocol::WorldNode harbour = finish(client.world.createNode(
            protocol::WorldNode{.projectId = project.id, .name = QStringLiteral("Harbour Gate"), .type = protocol::WorldNodeType::location}));
        // Made current only after all its records exist; showWorkspace then waits for the
        // workspace to have a project.
        finish(AuthorActions::setActiveProject(app.container(), project));
        projectId = project.id;
        // The order is part of the test: the front tab is the one Ctrl+1 must reach, and the back
        // one, seventh, is what Ctrl+7 must reach and what the restore must show.
        return {WorkspaceTab(WorkspaceTabKind::book, book.id.toString(), book.title),
                WorkspaceTab(WorkspaceTabKind::chapter, chapter.id.toString(), chapter.title),
                WorkspaceTab(WorkspaceTabKind::scene, scene->id.toString(), scene->title),
                WorkspaceTab(WorkspaceTabKind::mindMap, map.id.toString(), map.name),
                WorkspaceTab(WorkspaceTabKind::timeline, timeline.id.toString(), timeline.name),
                WorkspaceTab(WorkspaceTabKind::researchBoard, board.id.toString(), board.name),
                WorkspaceTab(WorkspaceTabKind::worldNode, harbour.id.toString(), harbour.name, protocol::WorldNodeType::location)};
    }
};

TEST_F(NewProjectRun, AScreenplayProjectFromTheCommandBarOverSevenRestoredTabsTakesTheWorkspaceOver)
{
    std::vector<WorkspaceTab> tabs;
    protocol::Uuid oldProject;
    {
        // This app is destroyed at the end of the block, before the second one starts. Only the
        // tabs and the old project's id, declared outside, are carried over in memory.
        std::unique_ptr<MainApp> app = start();
        enter(*app);
        tabs = makeProject(*app, oldProject);
        showWorkspace(*app);
        for (const WorkspaceTab &tab : tabs) {
            // Each tab must be showing before the next is opened, so the opening order is fixed
            // and the world entry ends up active.
            workspace(*app).openTab(tab);
            ASSERT_TRUE(spinUntil([&] { return showsTab(*app, tab); })) << tab.id().toStdString();
        }
    }

    std::unique_ptr<MainApp> app = start();
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    showWorkspace(*app);
    ASSERT_EQ(workspace(*app).tabs().size(), tabs.size()) << "the start restores every tab";
    // A restore shows the tab that was in front, the world entry opened last; the author goes to
    // the first and back to the seventh from the keyboard.
    ASSERT_TRUE(spinUntil([&] { return showsTab(*app, tabs.back()); }));
    // Qt delivers shortcuts only to the active window, so the window is activated before any key
    // is sent.
    QApplication::setActiveWindow(&app->window());
    QTest::keyClick(&app->window(), Qt::Key_1, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return showsTab(*app, tabs.front()); }));
    QTest::keyClick(&app->window(), Qt::Key_7, Qt::ControlModifier);
    // Waits for the entry to be loaded as well as shown, so the project changes under a fully
    // built editor and not one still loading.
    ASSERT_TRUE(spinUntil([&] {
        auto *entry = find<WorldNodeEditor>(app->window(), QStringLiteral("worldNodeEditor"));
        return showsTab(*app, tabs.back()) && entry && entry->isLoaded();
    }));
    screenshot(app->window(), QStringLiteral("new-project-run-01-restored-tabs"));

    QTest::keyClick(&app->window(), Qt::Key_Space, Qt::ControlModifier);
    QPointer<PowerBarOverlay> bar;
    ASSERT_TRUE(spinUntil([&] { return (bar = app->window().findChild<PowerBarOverlay *>()) != nullptr; }));
    QTest::keyClicks(bar->field(), QStringLiteral("new project"));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    QPointer<BrevadineDialog> dialog;
    // The dialog is searched for again on each pass, and its type field must exist before keys can
    // go to it.
    ASSERT_TRUE(spinUntil([&] {
        dialog = app->window().findChild<BrevadineDialog *>();
        return dialog && dialog->isVisible() && dialog->findChild<QComboBox *>(QStringLiteral("typeField"));
    }));
    auto *type = dialog->findChild<QComboBox *>(QStringLiteral("typeField"));
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Down);   // Non-Fiction
    QTest::keyClick(type, Qt::Key_Down);   // Screenplay
    // Stops here if the two steps down landed on another type, for instance after the list was
    // reordered, before a project of the wrong type is made.
    ASSERT_EQ(type->currentText(), u"Screenplay");
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("nameField"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Harbour Lights"));
    QTest::keyClick(name, Qt::Key_Return);

    // The QPointer turns null only when the dialog is destroyed, so a merely hidden one keeps this
    // waiting. The new id must differ from the old project's and match the workspace's, which is
    // compared as a string; otherwise the checks below could run against the project being left.
    ASSERT_TRUE(spinUntil([&] {
        const std::optional<protocol::Uuid> current = currentProjectId(*app);
        return !dialog && current && *current != oldProject && workspace(*app).projectId() == current->toString()
            && !workspace(*app).isRestoring();
    }));
    // Read from the server's own records and not through the client, so it proves what was stored.
    // The wait above has shown that the current id is there to dereference.
    const std::optional<protocol::Project> made = app->bootstrap().embeddedServer().server()->records().find<protocol::Project>(*currentProjectId(*app));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, u"Harbour Lights");
    EXPECT_EQ(made->type, protocol::ProjectType::screenplay);
    for (const WorkspaceTab &tab : tabs)
        EXPECT_FALSE(workspace(*app).tab(tab.id())) << tab.id().toStdString() << " belongs to the project left";
    // Run while the app still lives, so the deletes happen in a working window and not during its
    // teardown.
    protocol::testing::settle();   // the old editors' deferred deletes
    screenshot(app->window(), QStringLiteral("new-project-run-02-screenplay-project"));
}

} // namespace
} // namespace brevadine::app
