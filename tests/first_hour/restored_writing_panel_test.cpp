// tests/first_hour/restored_writing_panel_test.cpp: the application started again over a scene
// tab: the writing toolbar beside it stands as the author left it from its first frame, its panel
// open or closed, instead of sliding the panel in over the restored text once the preferences
// answer and narrowing the tab under the author's eyes.
#include "app/workspace/workspace_layout_store.h"
#include "app/writing_panels/width_box.h"
#include "app/writing_panels/writing_right_toolbar.h"
#include "tests/first_hour/first_hour_fixture.h"

#include <coroutine>
#include <optional>

namespace brevadine::app {
namespace {

using namespace first_hour;

struct LeftCase
{
    const char *name;
    bool closedByTheAuthor;
};

// The preferences of a store that answers later: reads of the toolbar's layout wait until
// released, everything else goes straight through.
class HeldToolbarReads final : public PreferenceStore
{
public:
    explicit HeldToolbarReads(std::shared_ptr<PreferenceStore> inner) : m_inner(std::move(inner)) {}
    [[nodiscard]] bool waits() const { return !m_waiting.empty(); }
    void release()
    {
        m_hold = false;
        for (std::coroutine_handle<> handle : std::exchange(m_waiting, {}))
            handle.resume();
    }

    QCoro::Task<std::optional<bool>> readBool(QString key) override
    {
        co_await held(key);
        co_return co_await m_inner->readBool(key);
    }
    QCoro::Task<std::optional<qint64>> readInt(QString key) override
    {
        co_await held(key);
        co_return co_await m_inner->readInt(key);
    }
    QCoro::Task<> writeBool(QString key, bool value) override { co_await m_inner->writeBool(key, value); }
    QCoro::Task<std::optional<QString>> readText(QString key) override { co_return co_await m_inner->readText(key); }
    QCoro::Task<> writeText(QString key, QString value) override { co_await m_inner->writeText(key, value); }
    QCoro::Task<> writeInt(QString key, qint64 value) override { co_await m_inner->writeInt(key, value); }
    QCoro::Task<std::optional<QStringList>> readTextList(QString key) override { co_return co_await m_inner->readTextList(key); }
    QCoro::Task<> writeTextList(QString key, QStringList value) override { co_await m_inner->writeTextList(key, value); }
    QCoro::Task<> remove(QString key) override { co_await m_inner->remove(key); }

private:
    struct Hold
    {
        HeldToolbarReads &store;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> handle) { store.m_waiting.push_back(handle); }
        void await_resume() const {}
    };
    QCoro::Task<> held(const QString &key)
    {
        if (m_hold && key.startsWith(QStringLiteral("toolbar_")))
            co_await Hold{*this};
    }

    std::shared_ptr<PreferenceStore> m_inner;
    bool m_hold = true;
    std::vector<std::coroutine_handle<>> m_waiting;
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
    // The restarted run's preferences answer the toolbar only later.
    const auto held = std::make_shared<HeldToolbarReads>(preferences);
    preferences = held;
    app = start();
    app->window().resize(size);
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app) && workspace(*app).projectId(); }));
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::workspace);
    // The answer comes once someone waits for it: the restore, or a toolbar already on screen.
    ASSERT_TRUE(spinUntil([&] {
        WritingRightToolbar *shown = toolbarOf(*app);
        return held->waits() && (workspace(*app).isRestoring() || (shown && shown->isVisible()));
    }));
    WritingRightToolbar *toolbar = toolbarOf(*app);
    std::optional<SeenWidths> seen;
    if (toolbar)
        seen.emplace(toolbar->panelBox());
    held->release();
    ASSERT_TRUE(spinUntil([&] { return !workspace(*app).isRestoring() && toolbarOf(*app) && toolbarOf(*app)->isVisible(); }));
    if (!toolbar) {
        toolbar = toolbarOf(*app);
        seen.emplace(toolbar->panelBox());
    }
    const QPointer<WritingRightToolbar> made = toolbar;
    settleReads(*app, m_scenes);
    ASSERT_EQ(made, toolbarOf(*app)) << "the toolbar was made anew";
    EXPECT_EQ(toolbar->isPanelOpen(), open);
    EXPECT_FALSE(toolbar->panelBox()->isAnimating());
    EXPECT_EQ(toolbar->panelBox()->width(), toolbar->panelBox()->targetWidth());
    // Shown at its width from the first frame: no slide in or out under the author's eyes.
    EXPECT_TRUE(std::ranges::all_of(seen->widths, [&](int width) { return width == toolbar->panelBox()->targetWidth(); }))
        << "the panel moved through " << seen->widths.size() << " widths after the restored tab was shown";
    screenshot(app->window(), shotName(QStringLiteral("restored-writing-panel-%1").arg(QLatin1String(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Left, RestoredWritingPanel,
                         ::testing::Values(LeftCase{"open", false}, LeftCase{"closed", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
