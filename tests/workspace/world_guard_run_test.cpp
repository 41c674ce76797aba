// tests/workspace/world_guard_run_test.cpp: the whole application, offscreen, with a newcomer
// signed up: leaving the Workspace while a world entry holds unsaved edits asks "Unsaved
// Changes", and Cancel stays, Discard drops the edits and leaves, Save writes them and leaves.
#include "app/shell/home_page.h"
#include "app/state/author_actions.h"
#include "app/state/auto_save_delay.h"
#include "app/state/world_state.h"
#include "app/world/world_node_editor.h"
#include "tests/workspace/workspace_run_fixture.h"

#include <QMessageBox>

namespace brevadine::app::workspace_run {
namespace {

// Both helpers look the box up afresh on each call, so a test never holds a pointer to a question
// that has been closed.
class WorldGuardRun : public WorkspaceRun
{
protected:
    // Gives the first visible message box below the main window, or null. Hidden ones are passed
    // over, because a box that was answered can exist for a while after it closes.
    static QMessageBox *question(MainApp &app)
    {
        for (QMessageBox *box : app.window().findChildren<QMessageBox *>())
            if (box->isVisible())
                return box;
        return nullptr;
    }
    // Returns nothing because ASSERT_NE needs a void function. A failure in here ends only the
    // helper; the caller goes on to its next wait.
    static void answer(MainApp &app, const QString &label)
    {
        QMessageBox *box = question(app);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *each : box->buttons())
            if (each->text() == label) {
                // The loop ends with the click, as the click can close the box and its buttons
                // should not be touched after that.
                each->click();
                return;
            }
        ADD_FAILURE() << "no button " << label.toStdString();
    }
};

TEST_F(WorldGuardRun, LeavingTheWorkspaceWithUnsavedChangesAsksAndEachAnswerDoesWhatItSays)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    const std::vector<protocol::Scene> scenes = makeProject(*app);
    ProviderContainer &container = app->container();
    // A long delay keeps the timer from saving the edits before the question is asked, which would
    // leave nothing to ask about.
    finish(autoSaveDelayProvider.notifier(container).setDelay(60));
    auto *home = app->window().findChild<MyHomePage *>();
    const ProjectList projects = finish(futureOf(container, projectFullListProvider));
    ASSERT_EQ(projects.size(), 1u);
    finish(AuthorActions::setActiveProject(container, projects.front()));   // as the project card's "Open in Workspace" does
    requestedSectionProvider.notifier(container).set(BrevadineSection::workspace);
    ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::workspace; }));
    ASSERT_TRUE(spinUntil([&] { return container.read(initialLoadProvider).hasData() && container.read(initialLoadProvider).value(); }));
    // The workspace must know its project and have finished restoring before a tab is opened in
    // it.
    ASSERT_TRUE(spinUntil([&] { return workspace(*app).projectId() && !workspace(*app).isRestoring(); }));
    const protocol::Uuid projectId = container.read(initialLoadProvider).value()->id;
    protocol::Client &client = *app->bootstrap().client();
    const protocol::WorldNode node = finish(client.world.createNode(
        protocol::WorldNode{.projectId = projectId, .name = QStringLiteral("Harbour"), .type = protocol::WorldNodeType::location}));
    // The entry was made straight through the client, so the container's list does not know it
    // yet; invalidating makes the next read fetch it.
    container.invalidate(worldNodesProvider(projectId));
    openWorldNodeTab(container, workspace(*app), node.id);
    // The title is left empty because the id depends only on kind and target.
    const QString tabId = WorkspaceTab(WorkspaceTabKind::worldNode, node.id.toString(), QString()).id();
    WorldNodeEditor *editor = nullptr;
    // The tab's content and the editor in it appear step by step, so each is looked up again on
    // every turn, and isLoaded() is awaited because the name field is used next.
    ASSERT_TRUE(spinUntil([&] {
        WorkspaceTabContent *content = workspacePage(*app)->dockingArea()->content(tabId);
        editor = content ? content->findChild<WorldNodeEditor *>() : nullptr;
        return editor && editor->isLoaded();
    }));
    // Asks the server each time, so it tells what was really written, whatever the editor shows.
    const auto storedName = [&] {
        for (const protocol::WorldNode &each : finish(client.world.getAllNodes(projectId)))
            if (each.id == node.id)
                return each.name;
        return QString();
    };

    type(editor->nameInput(), QStringLiteral("Harbour North"));
    requestedSectionProvider.notifier(container).set(BrevadineSection::tasks);
    ASSERT_TRUE(spinUntil([&] { return question(*app) != nullptr; }));
    EXPECT_EQ(question(*app)->text(), QStringLiteral("You have unsaved changes. Would you like to save them before leaving?"));
    screenshotWithDialog(app->window(), *question(*app), QStringLiteral("world_guard_question"));
    answer(*app, QStringLiteral("Cancel"));
    ASSERT_TRUE(spinUntil([&] { return question(*app) == nullptr; }));
    // A cancelled question leaves both sides as they were: the section has not changed and the
    // typed name is still an unsaved edit.
    EXPECT_EQ(home->currentSection(), BrevadineSection::workspace);
    EXPECT_TRUE(editor->isDirty());

    // The same section is requested once more, so a cancelled request must not keep the next one
    // from asking.
    requestedSectionProvider.notifier(container).set(BrevadineSection::tasks);
    ASSERT_TRUE(spinUntil([&] { return question(*app) != nullptr; }));
    answer(*app, QStringLiteral("Discard"));
    ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::tasks; }));
    // The stored entry again, read anew: no fields until it is back.
    ASSERT_TRUE(spinUntil([&] { return editor->nameInput() && editor->nameInput()->text() == QStringLiteral("Harbour"); }));
    EXPECT_FALSE(editor->hasUnsavedChanges());
    EXPECT_EQ(storedName(), QStringLiteral("Harbour"));

    requestedSectionProvider.notifier(container).set(BrevadineSection::workspace);   // nothing to ask
    ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::workspace; }));
    // Still the same editor object: leaving for the tasks and coming back has not replaced it.
    type(editor->nameInput(), QStringLiteral("Harbour Town"));
    requestedSectionProvider.notifier(container).set(BrevadineSection::tasks);
    ASSERT_TRUE(spinUntil([&] { return question(*app) != nullptr; }));
    answer(*app, QStringLiteral("Save"));
    ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::tasks; }));
    // Read as soon as the section has changed, without a further wait, so the write has to land
    // before the Workspace is left.
    EXPECT_EQ(storedName(), QStringLiteral("Harbour Town"));
    EXPECT_FALSE(container.read(worldBuildingGuardProvider));
    settleReads(*app, scenes);
}

} // namespace
} // namespace brevadine::app::workspace_run
