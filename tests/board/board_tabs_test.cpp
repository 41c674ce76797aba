// tests/board/board_tabs_test.cpp: a draft's corkboard and plot-grid tabs, as the workspace
// builds them from the tab alone: each shows its board of the tab's draft, and a tab whose
// target is no id says so.
#include "app/plot_grid/corkboard_view.h"
#include "app/plot_grid/plot_grid_view.h"
#include "app/plot_grid/scene_card.h"
#include "app/workspace/workspace_content_factory.h"
#include "tests/board/board_fixture.h"

namespace brevadine::app::testing {
namespace {

class BoardTabs : public BoardFixture
{
protected:
    WorkspaceTabContent *open(WorkspaceTabKind kind, const QString &target)
    {
        return show(buildWorkspaceTabContent(*container, *controller, WorkspaceTab(kind, target, QStringLiteral("One"))));
    }
    std::shared_ptr<WorkspaceController> controller = container->read(workspaceControllerProvider);
};

TEST_F(BoardTabs, EachKindShowsItsBoardOfTheTabsDraft)
{
    auto *board = qobject_cast<CorkboardView *>(open(WorkspaceTabKind::corkboard, draftId.toString())->view());
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(spinUntil([&] { return board->card(frost.id) != nullptr; }));

    auto *grid = qobject_cast<PlotGridView *>(open(WorkspaceTabKind::plotGrid, draftId.toString())->view());
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(findShown<QPushButton>(QStringLiteral("addThreadButton")), nullptr);

    auto *message = qobject_cast<TabContentMessage *>(open(WorkspaceTabKind::plotGrid, QStringLiteral("not-an-id"))->view());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Draft not found"));
}

} // namespace
} // namespace brevadine::app::testing
