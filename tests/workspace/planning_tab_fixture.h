// tests/workspace/planning_tab_fixture.h: the workspace section over a window, on a device signed
// in against the local server (the dialog fixture), for the planning tabs: rows of the tree found
// by their label and opened with the keyboard, the rich text of an editor typed into key by key,
// and pictures of the window with a dialog or not.
#pragma once

#include "app/spell_check/spell_checked_rich_editor.h"
#include "app/state/auto_save_delay.h"
#include "app/state/preference_store.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/tree/project_tree_model.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "richtext/editor/raw_editor/raw_editor.h"
#include "richtext/editor/rich_editor.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QScrollArea>

namespace brevadine::app::testing {

// Brings up a workspace section inside the dialog fixture's window and gives tests the means to
// reach a tab and type into it. The order of calls is fixed: showWorkspace() fills controller,
// section, tree and area, openFromTree() then uses the tree, and editorIn() looks in the area for
// the tab's content. Opening does not wait for the editor, so a test polls editorIn() until it
// stops giving null. closeViews() takes the views down again, from a test or from the destructor.
class PlanningTabFixture : public DialogFixture
{
protected:
    PlanningTabFixture()
    {
        // prefsFolder is a member, so it exists before this body runs and is removed only after
        // the destructor's body has closed the views.
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(QStringLiteral("prefs.ini"))));
        projectId = serverTree()->id;
    }
    // Runs before the base class is destroyed, so the section goes while the window and the
    // container it was built on still exist.
    ~PlanningTabFixture() override { closeViews(); }

    void closeViews()
    {
        // Deleting the section clears its QPointer, and the tree's with it, since the tree is its
        // child. A second call finds null pointers and does nothing.
        delete section.data();
        if (controller)
            controller->stopFollowing();
        controller.reset();
    }
    void useAutoSaveDelay(qint64 seconds) { finish(autoSaveDelayProvider.notifier(*container).setDelay(seconds)); }

    void showWorkspace()
    {
        container->invalidate(initialLoadProvider);
        controller = container->read(workspaceControllerProvider);
        // An ASSERT in this method ends only the method, not the test that called it.
        ASSERT_TRUE(spinUntil([&] { return controller->projectId() && !controller->isRestoring(); }));
        section = new WorkspaceSection(*container, &window);
        section->setGeometry(0, 0, window.width(), window.height());
        section->show();
        tree = section->findChild<WorkspaceTree *>();
        area = section->dockingArea();
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(spinUntil([&] { return tree->isReady(); }));
    }

    QModelIndex rowOf(WSSection in, const QString &label, const QModelIndex &parent = {})
    {
        ProjectTreeModel &model = *tree->sectionView(in)->projectModel();
        // Searches depth first: a row is compared before the rows below it, and the first match
        // wins. With the same label in two branches, the upper branch's row is returned.
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (model.nodeAt(index) && model.nodeAt(index)->label == label)
                return index;
            if (const QModelIndex below = rowOf(in, label, index); below.isValid())
                return below;
        }
        return {};
    }
    // The rows on the way opened by their chevrons, the row selected with a click, then Return.
    void openFromTree(WSSection in, const QStringList &path)
    {
        SectionTreeView *view = tree->sectionView(in);
        // Opens every entry but the last: a path of two runs this once, a path of one not at all.
        // The path must not be empty, as back() is read below.
        for (qsizetype n = 0; n + 1 < path.size(); ++n) {
            ASSERT_TRUE(spinUntil([&] { return rowOf(in, path[n]).isValid(); })) << path[n].toStdString();
            // Looked up again at each level rather than kept, because a QModelIndex may no longer
            // hold once the model has changed.
            const QModelIndex above = rowOf(in, path[n]);
            if (!view->isExpanded(above))
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->chevronRect(above).center());
        }
        ASSERT_TRUE(spinUntil([&] { return rowOf(in, path.back()).isValid(); })) << path.back().toStdString();
        const QModelIndex row = rowOf(in, path.back());
        // Scrolled first, since visualRect is in viewport coordinates and a click on a row outside
        // the viewport would miss.
        view->scrollTo(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center() + QPoint(40, 0));
        QTest::keyClick(tree, Qt::Key_Return);
    }

    template<typename Editor>
    Editor *editorIn(const QString &tabId)
    {
        WorkspaceTabContent *content = area ? area->content(tabId) : nullptr;
        auto *found = content ? content->findChild<Editor *>() : nullptr;
        // A hidden editor counts as none, so polling this waits until the editor can be used.
        return found && found->isVisible() ? found : nullptr;
    }

    // Clicks into the rich text at its start and types, key by key.
    static void typeIntoRich(richtext::RichEditor *editor, const QString &text, bool click = true)
    {
        ASSERT_NE(editor, nullptr);
        richtext::RichRawEditor &raw = editor->rawEditor();
        if (click) {
            QApplication::setActiveWindow(editor->window());
            QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(12, 12));
            ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
        }
        // With `click` false the text goes in where the caret stands, which lets a test continue
        // what it typed before.
        QTest::keyClicks(&raw, text);
    }

    void screenshotWindow(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window.grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }

    QTemporaryDir prefsFolder;
    Uuid projectId;
    std::shared_ptr<WorkspaceController> controller;
    // The window owns the section as its parent, and these pointers only watch: they turn null
    // when the widgets go.
    QPointer<WorkspaceSection> section;
    QPointer<WorkspaceTree> tree;
    QPointer<DockingArea> area;
};

} // namespace brevadine::app::testing
