// tests/picture_studio/studio_goals_fit_test.cpp: the Goals & Insights panel of the picture-book
// studio at 1280 by 800, at 800 by 600 and at the Larger interface scale: its cards, their words
// and buttons stand inside the panel, and the panel inside the studio; beside it the studio's top
// bar shows the book's title whole and every one of its buttons, and the empty canvas its words.
// Pictures go to build/screenshots/.
#include "app/theme/text_scaler.h"
#include "app/theme/appearance_state.h"
#include "app/theme/ui_scale.h"
#include "app/writing_panels/creative_goals_panel.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "app/writing_panels/width_box.h"
#include "tests/picture_studio/picture_studio_fixture.h"
#include "tests/support/tool_row_check.h"
#include "tests/support/widget_fit_check.h"

namespace brevadine::app::testing {
namespace {

struct GoalsFitCase
{
    const char *name;
    QSize window;
    UiScale scale;
};
class PictureStudioGoalsFit : public PictureStudio, public ::testing::WithParamInterface<GoalsFitCase> {};

TEST_P(PictureStudioGoalsFit, TheGoalsPanelStandsWholeInsideTheStudio)
{
    const GoalsFitCase &c = GetParam();
    // As the shell applies a scale: the panels' sizes read it, the text scaler grows the words.
    finish(uiScaleProvider.notifier(*container).setScale(c.scale));
    TextScaler scaler(&window);
    scaler.setFactor(uiScaleFactor(c.scale));
    window.resize(c.window);
    const PictureBookDocument book = makeBook(QStringLiteral("The Little Lantern Picture Book"));
    LoadedPictureBookStudio &s = openStudio(book.id);
    s.rightToolbar()->choose(QStringLiteral("goals"));
    CreativeGoalsPanel *goals = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        goals = s.findChild<CreativeGoalsPanel *>();
        return goals && goals->isVisible() && goals->todayCard() && goals->todayCard()->settingsButton() && !s.rightToolbar()->panelBox()->isAnimating();
    }));
    EditorRightToolbar &toolbar = *s.rightToolbar();
    QWidget &panel = *toolbar.panelBox();
    EXPECT_EQ(widgetsPastSides(panel), QStringList()) << "the panel's own content";
    EXPECT_EQ(widgetsPastSides(*studio, {panel.objectName(), toolbar.railBox()->objectName()}), QStringList()) << "the panel and rail in the studio";
    // A toolbar given less than it asks for lays its rail over the panel's right side.
    EXPECT_LE(panel.mapTo(&toolbar, QPoint(panel.width(), 0)).x(), toolbar.railBox()->x()) << "the panel runs under the rail";
    EXPECT_TRUE(toolbar.closeButton()->isVisible());

    // The top bar beside the panel: nothing of it out of sight, Save and Export least of all.
    auto *title = s.findChild<QLabel *>(QStringLiteral("pictureBookTitle"));
    EXPECT_GE(title->width(), title->sizeHint().width()) << "the title is cut";
    auto *bar = s.findChild<QWidget *>(QStringLiteral("pictureBookToolbar"));
    ASSERT_NE(bar, nullptr);
    for (QAbstractButton *button : bar->findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        const QRect shown(button->mapTo(&s, QPoint(0, 0)), button->size());
        EXPECT_TRUE(shown.left() >= 0 && shown.right() < toolbar.x())
            << button->objectName().toStdString() << " at " << shown.x() << " beside the panel at " << toolbar.x();
    }
    // One row, however narrow the tab: what does not fit is in the row's menu, none out of reach.
    EXPECT_EQ(toolRows(*bar), 1);
    auto *row = bar->findChild<OverflowRow *>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(toolsOutOfReach(*row), QStringList());
    // A tool in the menu does what its button does.
    if (auto *guides = s.findChild<QWidget *>(QStringLiteral("guidesButton")); row->overflowed().contains(guides)) {
        QAction *entry = row->moreButton()->menu()->findChild<QAction *>(QStringLiteral("guidesButton"));
        ASSERT_NE(entry, nullptr);
        const bool shown = s.showsGuides();
        entry->trigger();
        EXPECT_NE(s.showsGuides(), shown);
    }
    for (const char *name : {"saveButton", "pictureBookExportMenu"})
        EXPECT_TRUE(bar->findChild<QWidget *>(QString::fromLatin1(name))->isVisible()) << name << " stays in the row";
    // The canvas left beside the panel still says whole what an empty book needs.
    EXPECT_EQ(labelsCut(*s.findChild<QWidget *>(QStringLiteral("emptyDocument"))), QStringList());
    shot(QStringLiteral("studio-goals-picture-book-%1").arg(QString::fromLatin1(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureStudioGoalsFit,
                         ::testing::Values(GoalsFitCase{"1280x800", QSize(1280, 800), UiScale::normal},
                                           GoalsFitCase{"800x600", QSize(800, 600), UiScale::normal},
                                           GoalsFitCase{"1280x800_larger", QSize(1280, 800), UiScale::larger},
                                           GoalsFitCase{"800x600_larger", QSize(800, 600), UiScale::larger},
                                           // The tab's own room on those screens, beside the navigation and the tree.
                                           GoalsFitCase{"1280x800_tab", QSize(757, 768), UiScale::normal},
                                           GoalsFitCase{"800x600_tab", QSize(742, 568), UiScale::normal}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
