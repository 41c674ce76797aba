// tests/first_hour/restored_writing_panel_test.cpp: the application started again over a scene
// tab: the writing toolbar beside it stands as the author left it from its first frame, its panel
// open or closed, instead of sliding the panel in over the restored text once the preferences
// answer and narrowing the tab under the author's eyes.
#include "app/workspace/workspace_layout_store.h"
#include "app/writing_panels/width_box.h"
#include "app/writing_panels/writing_right_toolbar.h"
#include "tests/first_hour/first_hour_fixture.h"

namespace brevadine::app {
namespace {

using namespace first_hour;

struct LeftCase
{
    const char *name;
    bool closedByTheAuthor;
};

// The panel's widths while the author can see it, from the toolbar's making on.
class SeenWidths : public QObject
{
public:
    explicit SeenWidths(QWidget *box) : m_box(box) { box->installEventFilter(this); }
    std::vector<int> widths;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::Resize && m_box->isVisible())
            widths.push_back(m_box->width());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_box;
};

class RestoredWritingPanel : public FirstHourRun, public ::testing::WithParamInterface<LeftCase>
{
protected:
    static WritingRightToolbar *toolbarOf(MainApp &app) { return app.window().findChild<WritingRightToolbar *>(); }
};

TEST_P(RestoredWritingPanel, StandsAsItWasLeftFromTheFirstFrame)
{
    const bool open = !GetParam().closedByTheAuthor;
    const QSize size(1280, 800);   // room for the panel beside the text: it narrows the tab
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    openProjectWithScenes(*app, 1);
    app->window().resize(size);
    ASSERT_TRUE(spinUntil([&] { return app->window().size() == size; }));
    const protocol::Scene &scene = m_scenes.front();
    workspace(*app).openTab(WorkspaceTab(WorkspaceTabKind::scene, scene.id.toString(), scene.title));
    ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(*app, tabIdOf(scene), scene.id); }));
    // A first run opens the goals panel once the preferences answer.
    ASSERT_TRUE(spinUntil([&] { return toolbarOf(*app) && toolbarOf(*app)->isPanelOpen(); }));
    if (!open)
        toolbarOf(*app)->closePanel();
    const QString key = WorkspaceLayoutStore::key(*workspace(*app).projectId());
    ASSERT_TRUE(spinUntil([&] { return finish(preferences->readText(key)).has_value(); }));

    app.reset();
    app = start();
    app->window().resize(size);
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app) && workspace(*app).projectId() && !workspace(*app).isRestoring(); }));
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::workspace);
    WritingRightToolbar *toolbar = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (toolbar = toolbarOf(*app)) != nullptr; }));
    const QPointer<WritingRightToolbar> made = toolbar;
    SeenWidths seen(toolbar->panelBox());
    ASSERT_TRUE(spinUntil([&] { return toolbar->isVisible(); }));
    settleReads(*app, m_scenes);
    ASSERT_EQ(made, toolbarOf(*app)) << "the toolbar was made anew";
    EXPECT_EQ(toolbar->isPanelOpen(), open);
    EXPECT_FALSE(toolbar->panelBox()->isAnimating());
    EXPECT_EQ(toolbar->panelBox()->width(), toolbar->panelBox()->targetWidth());
    // Shown at its width from the first frame: no slide in or out under the author's eyes.
    EXPECT_TRUE(seen.widths.empty() || std::ranges::all_of(seen.widths, [&](int width) { return width == seen.widths.front(); }))
        << "the panel moved through " << seen.widths.size() << " widths after the restored tab was shown";
    screenshot(app->window(), shotName(QStringLiteral("restored-writing-panel-%1").arg(QLatin1String(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Left, RestoredWritingPanel,
                         ::testing::Values(LeftCase{"open", false}, LeftCase{"closed", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
