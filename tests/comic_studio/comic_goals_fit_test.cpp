// tests/comic_studio/comic_goals_fit_test.cpp: the Goals & Insights panel of the comic studio at
// 1280 by 800, at 800 by 600 and at the Larger interface scale: its cards stand inside the panel,
// and the panel beside the rail inside the studio; beside it the studio's top bar shows every one
// of its buttons. Pictures go to build/screenshots/.
#include "app/theme/text_scaler.h"
#include "app/theme/appearance_state.h"
#include "app/theme/ui_scale.h"
#include "app/writing_panels/creative_goals_panel.h"
#include "app/writing_panels/width_box.h"
#include "tests/comic_studio/comic_studio_fixture.h"
#include "tests/support/tool_row_check.h"
#include "tests/support/widget_fit_check.h"

namespace brevadine::app::testing {
namespace {

struct ComicGoalsCase
{
    const char *name;
    QSize window;
    UiScale scale;
};
class ComicGoalsFit : public ComicStudioFixture, public ::testing::WithParamInterface<ComicGoalsCase> {};

TEST_P(ComicGoalsFit, TheGoalsPanelStandsWholeInsideTheStudio)
{
    const ComicGoalsCase &c = GetParam();
    // As the shell applies a scale: the panels' sizes read it, the text scaler grows the words.
    finish(uiScaleProvider.notifier(*container).setScale(c.scale));
    TextScaler scaler(&window);
    scaler.setFactor(uiScaleFactor(c.scale));
    window.resize(c.window);
    ASSERT_NO_FATAL_FAILURE(open());
    openPanel(u"goals"_s);
    EditorRightToolbar &toolbar = *entry->loaded()->rightToolbar();
    ASSERT_TRUE(spinUntil([&] {
        auto *goals = entry->findChild<CreativeGoalsPanel *>();
        return goals && goals->isVisible() && goals->documentCard() && !toolbar.panelBox()->isAnimating();
    }));
    QWidget &panel = *toolbar.panelBox();
    EXPECT_EQ(widgetsPastSides(panel), QStringList()) << "the panel's own content";
    EXPECT_EQ(widgetsPastSides(*entry, {panel.objectName(), toolbar.railBox()->objectName()}), QStringList()) << "the panel and rail in the studio";
    EXPECT_LE(panel.mapTo(&toolbar, QPoint(panel.width(), 0)).x(), toolbar.railBox()->x()) << "the panel runs under the rail";

    // The top bar beside the panel: nothing of it out of sight, Save and Export least of all.
    auto *bar = entry->findChild<QWidget *>(u"comicStudioToolbar"_s);
    ASSERT_NE(bar, nullptr);
    for (QAbstractButton *button : bar->findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        const QRect shown(button->mapTo(entry, QPoint(0, 0)), button->size());
        EXPECT_TRUE(shown.left() >= 0 && shown.right() < toolbar.mapTo(entry, QPoint(0, 0)).x())
            << button->objectName().toStdString() << " at " << shown.x() << " beside the panel at " << toolbar.mapTo(entry, QPoint(0, 0)).x();
    }
    // One row, however narrow the tab: what does not fit is in the row's menu, none out of reach.
    EXPECT_EQ(toolRows(*bar), 1);
    EXPECT_LE(bar->height(), 57) << "the bar stands as high as it always has";
    auto *row = bar->findChild<OverflowRow *>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(toolsOutOfReach(*row), QStringList());
    for (const char *name : {"saveButton", "comicExportMenu"})
        EXPECT_TRUE(bar->findChild<QWidget *>(QString::fromLatin1(name))->isVisible()) << name << " stays in the row";
    picture(u"studio-goals-comic-%1"_s.arg(QString::fromLatin1(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Screens, ComicGoalsFit,
                         ::testing::Values(ComicGoalsCase{"1280x800", QSize(1280, 800), UiScale::normal},
                                           ComicGoalsCase{"800x600", QSize(800, 600), UiScale::normal},
                                           ComicGoalsCase{"1280x800_larger", QSize(1280, 800), UiScale::larger},
                                           ComicGoalsCase{"800x600_larger", QSize(800, 600), UiScale::larger},
                                           // The tab's own room on those screens, beside the navigation and the tree.
                                           ComicGoalsCase{"1280x800_tab", QSize(757, 768), UiScale::normal},
                                           ComicGoalsCase{"800x600_tab", QSize(742, 568), UiScale::normal}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
