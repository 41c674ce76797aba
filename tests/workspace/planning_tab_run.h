// tests/workspace/planning_tab_run.h: a planning tab as an author opens it, offscreen, against the
// local server: preferences in the test's own folder, the workspace section shown with the tree
// beside the tabs, and an item opened from the tree's planning rows.
#pragma once

#include "app/state/preference_store.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QPointer>
#include <QTemporaryDir>

namespace brevadine::app::testing {

class PlanningTabRun : public DialogFixture
{
protected:
    PlanningTabRun()
    {
        container->overrideWithValue(preferenceStoreProvider,
                                     PreferenceStore::settingsFile(prefsFolder.filePath(QStringLiteral("prefs.ini"))));
    }
    ~PlanningTabRun() override { closeViews(); }

    void closeViews()
    {
        delete section.data();
        if (controller)
            controller->stopFollowing();
        controller.reset();
    }

    void showWorkspace()
    {
        container->invalidate(initialLoadProvider);
        controller = container->read(workspaceControllerProvider);
        ASSERT_TRUE(spinUntil([&] { return controller->projectId() && !controller->isRestoring(); }));
        section = new WorkspaceSection(*container, &window);
        section->setGeometry(0, 0, window.width(), window.height());
        section->show();
        tree = section->findChild<WorkspaceTree *>();
        area = section->dockingArea();
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(spinUntil([&] { return tree->isReady(); }));
    }

    QModelIndex rowOf(const QString &label, const QModelIndex &parent = {})
    {
        ProjectTreeModel &m = *tree->sectionView(WSSection::planning)->projectModel();
        for (int row = 0; row < m.rowCount(parent); ++row) {
            const QModelIndex index = m.index(row, 0, parent);
            if (m.nodeAt(index) && m.nodeAt(index)->label == label)
                return index;
            if (const QModelIndex below = rowOf(label, index); below.isValid())
                return below;
        }
        return {};
    }

    // As an author does: the category's row ("Plots", "Mind Maps", ...) opened, the item's row
    // selected, Enter. The caller waits for its editor.
    void openPlanningItem(const QString &category, const QString &name)
    {
        SectionTreeView *view = tree->sectionView(WSSection::planning);
        ASSERT_TRUE(spinUntil([&] { return rowOf(category).isValid(); }));
        const QModelIndex categoryRow = rowOf(category);
        if (!view->isExpanded(categoryRow))
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->chevronRect(categoryRow).center());
        ASSERT_TRUE(spinUntil([&] { return rowOf(name).isValid(); }));
        const QModelIndex row = rowOf(name);
        view->scrollTo(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center() + QPoint(40, 0));
        QTest::keyClick(tree, Qt::Key_Return);
    }

    QTemporaryDir prefsFolder;
    std::shared_ptr<WorkspaceController> controller;
    QPointer<WorkspaceSection> section;
    QPointer<WorkspaceTree> tree;
    QPointer<DockingArea> area;
};

} // namespace brevadine::app::testing
