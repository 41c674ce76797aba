// tests/workspace/workspace_run_test.cpp: a newcomer's first workspace, run offscreen against the
// embedded server: the project opened from the Projects section, two scenes side by side in split
// tabs, words typed into one, and after a restart the same tabs, splits and words.
#include "app/components/manuscript/document_editor.h"
#include "app/screens/sign_in_form.h"
#include "app/home/project_grid_model.h"
#include "app/home/projects_section_new.h"
#include "app/shell/project_selector.h"
#include "app/shell/top_window_bar.h"
#include "app/state/navigation_state.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "protocol/client/client.h"
#include "richtext/editor/rich_editor.h"
#include "tests/workspace/workspace_run_fixture.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace brevadine::app {
namespace {

using namespace workspace_run;

TEST_F(WorkspaceRun, ANewcomerOpensTwoScenesInSplitTabsAndFindsThemAgainAfterARestart)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    const std::vector<protocol::Scene> scenes = makeProject(*app);
    auto *home = app->window().findChild<MyHomePage *>();

    // The Projects section shows the project's card; the top bar's selector makes it current and
    // the rail leads to the Workspace.
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::projects);
    auto *projects = app->window().findChild<ProjectSectionNew *>();
    ASSERT_NE(projects, nullptr);
    ASSERT_TRUE(spinUntil([&] { return projects->filter()->rowCount() == 1; }));
    const protocol::Project project = projects->filter()->entry(projects->filter()->index(0, 0)).project;
    EXPECT_EQ(project.name, QStringLiteral("Winter Book"));
    screenshot(app->window(), QStringLiteral("workspace-01-projects"));
    ASSERT_NE(home->topWindowBar(), nullptr);
    // The selector lists the project once the list it reads has been read again.
    app->container().invalidate(projectListProvider);
    ASSERT_TRUE(spinUntil([&] { return home->topWindowBar()->projectSelector()->findText(project.name, Qt::MatchContains) >= 0; }));
    home->topWindowBar()->projectSelector()->choose(project.id);
    ASSERT_TRUE(spinUntil([&] { return home->topWindowBar()->projectSelector()->selectedId() == std::optional(project.id); }));
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::workspace);
    ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::workspace; }));
    ASSERT_TRUE(spinUntil([&] { return workspace(*app).projectId() && !workspace(*app).isRestoring(); }));
    ASSERT_TRUE(spinUntil([&] { return app->container().read(initialLoadProvider).hasData(); }));

    // In the tree the author walks down to the first scene, opening each row on the way, and
    // opens it with Return, then the second below it; the second then splits off right.
    const WorkspaceTab first(WorkspaceTabKind::scene, scenes[0].id.toString(), scenes[0].title);
    const WorkspaceTab second(WorkspaceTabKind::scene, scenes[1].id.toString(), scenes[1].title);
    auto *tree = app->window().findChild<WorkspaceTree *>();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(spinUntil([&] { return tree->isReady() && !tree->visibleNodes().empty(); }));
    tree->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < 40 && tree->selectedId() != scenes[0].id; ++step) {
        QTest::keyClick(tree, Qt::Key_Right);
        QTest::keyClick(tree, Qt::Key_Down);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(tree->selectedId(), std::optional<protocol::Uuid>(scenes[0].id));
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return workspace(*app).tab(first.id()).has_value(); }));
    tree->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->selectedId(), std::optional<protocol::Uuid>(scenes[1].id));
    QTest::keyClick(tree, Qt::Key_Return);
    const std::set<QString> expanded = tree->expandedKeys();
    EXPECT_FALSE(expanded.empty());
    ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(*app, second.id(), scenes[1].id); }));
    std::vector<DockTabGroup *> groups = workspacePage(*app)->dockingArea()->groups();
    ASSERT_EQ(groups.size(), 1U);
    QTabBar *bar = groups.front()->tabBar();
    EXPECT_EQ(bar->tabText(bar->currentIndex()), QStringLiteral("The Flood"));
    bar->setFocus();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, bar->tabRect(bar->currentIndex()).center());
    QApplication::sendEvent(bar, &menuKey);
    QMenu *menu = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (menu = find<QMenu>(*groups.front(), QStringLiteral("dockTabMenu"))) != nullptr; }));
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction()->text(), QStringLiteral("Split Right"));
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return workspacePage(*app)->dockingArea()->groups().size() == 2; }));
    ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(*app, first.id(), scenes[0].id) && showsLoadedEditor(*app, second.id(), scenes[1].id); }));
    EXPECT_EQ(workspace(*app).state().activeTabId, second.id());
    const QString arranged = workspace(*app).layout().toText();
    EXPECT_EQ(workspace(*app).layout().root()->kind, DockAreaKind::row);

    // Ctrl+Shift with the main row's 1 and 2 as a US and a German keyboard send them ("!" and
    // "\""): the first tab, then the second, whichever editor has the focus.
    const auto pressShiftedDigit = [&](int key, const QString &text, quint32 scanCode, quint32 keysym) {
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &app->window();
        const Qt::KeyboardModifiers held = Qt::ControlModifier | Qt::ShiftModifier;
        for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, held, scanCode, keysym, 0x5, text);
            QApplication::sendEvent(focus, &event);
        }
    };
    QApplication::setActiveWindow(&app->window());
    editorOf(*app, second.id())->sceneEditor(scenes[1].id)->rawEditor().setFocus();
    pressShiftedDigit(Qt::Key_Exclam, QStringLiteral("!"), 10, 0x21);
    ASSERT_TRUE(spinUntil([&] { return workspace(*app).state().activeTabId == first.id(); }));
    pressShiftedDigit(Qt::Key_QuoteDbl, QStringLiteral("\""), 11, 0x22);
    ASSERT_TRUE(spinUntil([&] { return workspace(*app).state().activeTabId == second.id(); }));
    EXPECT_FALSE(editorOf(*app, second.id())->state().hasUnsavedChanges());   // nothing typed into the scene

    // Words typed into the second scene, saved with Ctrl+S.
    richtext::RichRawEditor &raw = editorOf(*app, second.id())->sceneEditor(scenes[1].id)->rawEditor();
    QApplication::setActiveWindow(&app->window());
    QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(30, 20));
    ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("The river rose."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    // The keys may wait for the tab's place to come back after the split: the words must show.
    ASSERT_TRUE(spinUntil([&] {
        DocumentEditorState &state = editorOf(*app, second.id())->state();
        return state.controllerFor(scenes[1].id).document().toPlainText().contains(QStringLiteral("The river rose."))
               && !workspace(*app).hasUnsavedChanges(second.id()) && !state.isSaving(scenes[1].id);
    }));
    screenshot(app->window(), QStringLiteral("workspace-02-split-scenes"));

    // After a restart the same tabs stand in the same splits, the words in the second.
    settleReads(*app, scenes);
    app.reset();
    app = start();
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    home = app->window().findChild<MyHomePage *>();
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::workspace);
    ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::workspace; }));
    ASSERT_TRUE(spinUntil([&] { return workspace(*app).projectId() && !workspace(*app).isRestoring() && !workspace(*app).layout().isEmpty(); }));
    EXPECT_EQ(workspace(*app).layout().toText(), arranged);
    EXPECT_EQ(workspace(*app).tab(second.id())->title(), QStringLiteral("The Flood"));
    ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(*app, first.id(), scenes[0].id) && showsLoadedEditor(*app, second.id(), scenes[1].id); }));
    EXPECT_TRUE(editorOf(*app, second.id())->state().controllerFor(scenes[1].id).document().toPlainText().contains(QStringLiteral("The river rose.")));
    EXPECT_EQ(workspacePage(*app)->dockingArea()->groups().size(), 2U);
    tree = app->window().findChild<WorkspaceTree *>();
    ASSERT_TRUE(spinUntil([&] { return tree->isReady() && tree->expandedKeys() == expanded; }));
    screenshot(app->window(), QStringLiteral("workspace-03-after-restart"));

    // Closing a tab leaves its group; closing the last tab of a group removes the group.
    finish(workspace(*app).closeTab(first.id()));
    ASSERT_TRUE(spinUntil([&] { return workspacePage(*app)->dockingArea()->groups().size() == 1; }));
    EXPECT_EQ(workspace(*app).layout().itemIds(), QStringList{second.id()});
    EXPECT_EQ(workspacePage(*app)->dockingArea()->retainedCount(), 0);
    settleReads(*app, scenes);
}

} // namespace
} // namespace brevadine::app
