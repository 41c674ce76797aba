// tests/workspace/workspace_section_test.cpp: the Workspace section offscreen: where the context
// toolbar stands (wide and narrow), the collapsed tree's bar, distraction-free mode, and
// pictures of the section with the writing toolbar beside a scene.
#include "app/state/navigation_state.h"
#include "app/workspace/context_toolbar.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_section.h"
#include "tests/workspace/controller_fixture.h"
#include "tests/workspace/recording_toolbar.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

namespace brevadine::app {
namespace {

using namespace testing;

class Section : public Controller
{
protected:
    Section()
    {
        container.overrideWithValue(writingToolbarFactoryProvider, toolbars.factory());
        container.overrideWithValue(tabSceneSaveProvider, heldSave());
    }
    WorkspaceSection &show(int width = 1200)
    {
        WorkspaceController &workspace = controller();
        Q_UNUSED(workspace);
        section = std::make_unique<WorkspaceSection>(container);
        section->resize(width, 700);
        section->show();
        QApplication::processEvents();
        return *section;
    }
    void screenshot(const QString &name)
    {
        QApplication::processEvents();
        const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        dir.mkpath(QStringLiteral("."));
        EXPECT_TRUE(section->grab().save(dir.filePath(name + QStringLiteral(".png"))));
    }
    [[nodiscard]] bool toolbarShown() const { return section->contextToolbar() && section->contextToolbar()->isVisible(); }

    RecordingToolbars toolbars;
    std::unique_ptr<WorkspaceSection> section;   // before the container goes
    ~Section() override
    {
        savesReleased = true;
        section.reset();
    }
};

TEST_F(Section, TheContextToolbarStandsBesideSceneAndChapterTabsOnly)
{
    WorkspaceSection &shown = show();
    WorkspaceController &workspace = shown.controller();
    ASSERT_NE(shown.contextToolbar(), nullptr);   // wide: always there
    EXPECT_FALSE(toolbarShown());
    workspace.openTab(noteTab("n"));
    QApplication::processEvents();
    EXPECT_FALSE(toolbarShown());
    EXPECT_NE(shown.contextToolbar(), nullptr);
    workspace.openTab(sceneTab(0));
    QApplication::processEvents();
    EXPECT_TRUE(toolbarShown());
    EXPECT_TRUE(shown.treeArea()->isVisible());
    EXPECT_FALSE(shown.collapsedTreeBar()->isVisible());

    // Narrow: the tree gives way to its bar, and the toolbar is there only beside a manuscript.
    shown.resize(560, 700);
    QApplication::processEvents();
    EXPECT_FALSE(shown.treeArea()->isVisible());
    EXPECT_TRUE(shown.collapsedTreeBar()->isVisible());
    EXPECT_EQ(shown.collapsedTreeBar()->findChild<QToolButton *>()->toolTip(), QStringLiteral("Open file tree"));
    EXPECT_TRUE(toolbarShown());
    EXPECT_TRUE(static_cast<RecordingToolbar *>(shown.contextToolbar()->writingToolbar())->setup.defaultRailCollapsed);
    workspace.activate(noteTab("n").id());
    QApplication::processEvents();
    EXPECT_EQ(shown.contextToolbar(), nullptr);
}

TEST_F(Section, TheTreeCollapsesToABarAndDistractionFreeLeavesTheTabsAlone)
{
    WorkspaceSection &shown = show();
    shown.controller().openTab(sceneTab(0));
    QApplication::processEvents();
    treeCollapsedProvider.notifier(container).toggle();
    QApplication::processEvents();
    EXPECT_FALSE(shown.treeArea()->isVisible());
    ASSERT_TRUE(shown.collapsedTreeBar()->isVisible());
    auto *expand = shown.collapsedTreeBar()->findChild<QToolButton *>();
    EXPECT_EQ(expand->toolTip(), QStringLiteral("Expand sidebar"));
    QTest::mouseClick(expand, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(shown.treeArea()->isVisible());
    EXPECT_FALSE(shown.collapsedTreeBar()->isVisible());

    distractionFreeModeProvider.notifier(container).toggle();
    QApplication::processEvents();
    EXPECT_FALSE(shown.treeArea()->isVisible());
    EXPECT_FALSE(shown.collapsedTreeBar()->isVisible());
    EXPECT_FALSE(toolbarShown());
    EXPECT_TRUE(shown.dockingArea()->isVisible());
}

} // namespace
} // namespace brevadine::app
