// tests/first_hour/restored_window_test.cpp: the application started again over the tabs it was
// left with, in a small window and a laptop's: the tab strip shows every tab that fits and the
// top bar its wordmark as they stand, not only once the window is resized by a pixel; and a tab
// whose scene or chapter was deleted meanwhile does not come back. Pictures go to
// build/screenshots/.
#include "app/components/tab_content_message.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_layout_store.h"
#include "tests/first_hour/first_hour_fixture.h"

#include <QTabBar>

namespace brevadine::app {
namespace {

using namespace first_hour;

struct RestartCase
{
    const char *name;
    QSize window;
    int leastTabs;   // of the three: how many the strip has room for side by side at least
};

class RestoredWindow : public FirstHourRun, public ::testing::WithParamInterface<RestartCase>
{
protected:
    // What the author sees of the strip and the bar: the tabs shown, the wordmark, its place.
    struct Seen
    {
        QStringList tabs;
        bool roomForAnother = false;   // beside the tabs shown, while some are hidden
        int stripWidth = 0;
        bool wordmark = false;
        friend bool operator==(const Seen &, const Seen &) = default;
    };
    static Seen seen(MainApp &app)
    {
        Seen now;
        QApplication::processEvents();
        if (DockingArea *area = workspacePage(app) ? workspacePage(app)->dockingArea() : nullptr; area && !area->groups().empty())
        {
            QTabBar *bar = area->groups().front()->tabBar();
            now.stripWidth = bar->width();
            int used = 0;
            int widest = 0;
            for (int index = 0; index < bar->count(); ++index)
                if (bar->isTabVisible(index) && !bar->tabRect(index).isEmpty()) {
                    now.tabs << bar->tabText(index);
                    used += bar->tabRect(index).width();
                    widest = std::max(widest, bar->tabRect(index).width());
                }
            // The titles are short: every tab is as wide as the strip's narrowest tab.
            const int steppers = 2 * 28;
            now.roomForAnother = now.tabs.size() < bar->count() && used + widest <= bar->width() - steppers;
        }
        auto *wordmark = app.window().findChild<QLabel *>(QStringLiteral("brandName"));
        now.wordmark = wordmark && wordmark->isVisible() && wordmark->width() >= wordmark->sizeHint().width();
        return now;
    }
    static std::string told(const Seen &what)
    {
        return "tabs [" + what.tabs.join(QStringLiteral(", ")).toStdString() + "] in " + std::to_string(what.stripWidth) + " px"
               + (what.roomForAnother ? " with room for another" : "")
               + ", wordmark " + (what.wordmark ? "shown" : "missing");
    }
};

TEST_P(RestoredWindow, ShowsTheTabsAndTheWordmarkWithoutAResize)
{
    const RestartCase &row = GetParam();
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    openProjectWithScenes(*app, 3);
    app->window().resize(row.window);
    ASSERT_TRUE(spinUntil([&] { return app->window().size() == row.window; }));
    for (const protocol::Scene &scene : m_scenes)
        workspace(*app).openTab(WorkspaceTab(WorkspaceTabKind::scene, scene.id.toString(), scene.title));
    ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(*app, tabIdOf(m_scenes.back()), m_scenes.back().id); }));
    settleReads(*app, m_scenes);
    const Seen before = seen(*app);
    ASSERT_GE(before.tabs.size(), row.leastTabs) << told(before);
    ASSERT_FALSE(before.roomForAnother) << told(before);
    ASSERT_TRUE(before.wordmark) << told(before);

    // The stored layout written, the application quits and starts again, the window at the size it had.
    const QString key = WorkspaceLayoutStore::key(*workspace(*app).projectId());
    ASSERT_TRUE(spinUntil([&] {
        const std::optional<QString> stored = finish(preferences->readText(key));
        const std::optional<WorkspaceLayoutSnapshot> layout = stored ? WorkspaceLayoutStore::decode(*stored) : std::nullopt;
        return layout && layout->tabs.size() == m_scenes.size();
    }));
    app.reset();
    app = start();
    app->window().resize(row.window);
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app) && workspace(*app).projectId() && !workspace(*app).isRestoring(); }));
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::workspace);
    ASSERT_TRUE(spinUntil([&] { return app->window().findChild<MyHomePage *>()->currentSection() == BrevadineSection::workspace; }));
    ASSERT_TRUE(spinUntil([&] {
        DockingArea *area = workspacePage(*app) ? workspacePage(*app)->dockingArea() : nullptr;
        return area && !area->groups().empty() && area->groups().front()->tabBar()->count() == 3 && area->groups().front()->isVisible();
    }));
    ASSERT_TRUE(spinUntil([&] { return app->window().size() == row.window; }));
    // Everything the restart starts has come and gone: the restored tab's text, the save state.
    settleReads(*app, m_scenes);
    const Seen restored = seen(*app);
    screenshot(app->window(), shotName(QStringLiteral("restored-%1").arg(QLatin1String(row.name))));
    EXPECT_GE(restored.tabs.size(), row.leastTabs) << told(restored);
    EXPECT_FALSE(restored.roomForAnother) << told(restored);
    EXPECT_TRUE(restored.wordmark) << told(restored);

    // A pixel more and back changes nothing the author sees.
    app->window().resize(row.window + QSize(1, 0));
    ASSERT_TRUE(spinUntil([&] { return app->window().size() == row.window + QSize(1, 0); }));
    app->window().resize(row.window);
    ASSERT_TRUE(spinUntil([&] { return app->window().size() == row.window; }));
    EXPECT_EQ(seen(*app), restored) << "after a resize: " << told(seen(*app)) << "; before: " << told(restored);
}

INSTANTIATE_TEST_SUITE_P(Windows, RestoredWindow,
                         ::testing::Values(RestartCase{"800x600", {800, 600}, 2}, RestartCase{"1280x800", {1280, 800}, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// The tab of a scene or chapter deleted here or on another device came back at every start,
// saying only "Scene not found". The tabs of what the project still holds come back as before.
enum class Deleted { sceneHere, sceneElsewhere, chapterElsewhere };

struct DeletedItemCase
{
    const char *name;
    Deleted deleted;
};

class RestoredTabOfADeletedItem : public FirstHourRun, public ::testing::WithParamInterface<DeletedItemCase>
{
protected:
    // The tabs the stored layout names.
    QStringList storedTabs(MainApp &app)
    {
        const std::optional<QString> stored = finish(preferences->readText(WorkspaceLayoutStore::key(*workspace(app).projectId())));
        const std::optional<WorkspaceLayoutSnapshot> layout = stored ? WorkspaceLayoutStore::decode(*stored) : std::nullopt;
        QStringList ids;
        if (layout)
            for (const WorkspaceTab &tab : layout->tabs)
                ids << tab.id();
        return ids;
    }
    static QStringList openTabs(MainApp &app)
    {
        QStringList ids;
        for (const WorkspaceTab &tab : workspace(app).tabs())
            ids << tab.id();
        return ids;
    }
    static bool saysNotFound(MainApp &app)
    {
        for (TabContentMessage *message : app.window().findChildren<TabContentMessage *>())
            if (message->isVisible() && message->text().contains(QStringLiteral("not found")))
                return true;
        return false;
    }
};

TEST_P(RestoredTabOfADeletedItem, DoesNotComeBack)
{
    const DeletedItemCase &row = GetParam();
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    openProjectWithScenes(*app, 2);
    protocol::Client &client = *app->bootstrap().client();
    const protocol::Scene &kept = m_scenes.front();
    WorkspaceTab gone(WorkspaceTabKind::scene, m_scenes.back().id.toString(), m_scenes.back().title);
    if (row.deleted == Deleted::chapterElsewhere) {
        const std::optional<protocol::Project> project = *app->container().read(initialLoadProvider).valueOrNull();
        const std::optional<protocol::Chapter> first = findChapter(*project, kept.chapterId.toString());
        ASSERT_TRUE(first);
        const protocol::Chapter spring = finish(client.projects.createChapter(
            protocol::NewChapterRequest{.draftId = first->draftId, .title = QStringLiteral("Spring")}));
        app->container().invalidate(initialLoadProvider);
        ASSERT_TRUE(bookRow(spring.id).isValid());
        gone = WorkspaceTab(WorkspaceTabKind::chapter, spring.id.toString(), spring.title);
    }
    workspace(*app).openTab(WorkspaceTab(WorkspaceTabKind::scene, kept.id.toString(), kept.title));
    workspace(*app).openTab(gone);
    ASSERT_TRUE(spinUntil([&] { return editorOf(*app, gone.id()) != nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return storedTabs(*app).contains(gone.id()) && storedTabs(*app).contains(tabIdOf(kept)); }));

    switch (row.deleted) {
    case Deleted::sceneHere: {
        // From the tree, as the author deletes it: its row, Delete, and the question's answer.
        SectionTreeView *view = m_tree->sectionView(WSSection::books);
        const QModelIndex sceneAt = sceneRow(m_scenes.back());
        ASSERT_TRUE(sceneAt.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(sceneAt).center() + QPoint(40, 0));
        ASSERT_TRUE(spinUntil([&] { return m_tree->selectedId() == std::optional(m_scenes.back().id); }));
        press(Qt::Key_Delete);
        ConfirmDeleteDialog *question = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (question = app->window().findChild<ConfirmDeleteDialog *>()) && question->isVisible(); }));
        find<QPushButton>(*question, QStringLiteral("deleteButton"))->click();
        break;
    }
    case Deleted::sceneElsewhere:
        finish(client.projects.deleteScene(m_scenes.back().id));
        break;
    case Deleted::chapterElsewhere:
        finish(client.projects.deleteChapter(protocol::Uuid::parse(gone.targetId())));
        break;
    }
    ASSERT_TRUE(spinUntil([&] { return !editorOf(*app, gone.id()); })) << "the tab's editor went with its item";
    settleReads(*app, {kept});

    app.reset();
    app = start();
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app) && workspace(*app).projectId() && !workspace(*app).isRestoring(); }));
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::workspace);
    ASSERT_TRUE(spinUntil([&] { return workspacePage(*app) && showsLoadedEditor(*app, tabIdOf(kept), kept.id); }));
    settleReads(*app, {kept});
    screenshot(app->window(), shotName(QStringLiteral("restored-without-%1").arg(QLatin1String(row.name))));
    EXPECT_EQ(openTabs(*app), QStringList{tabIdOf(kept)});
    EXPECT_FALSE(saysNotFound(*app));
    EXPECT_TRUE(spinUntil([&] { return storedTabs(*app) == QStringList{tabIdOf(kept)}; }))
        << "stored: " << storedTabs(*app).join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Deletes, RestoredTabOfADeletedItem,
                         ::testing::Values(DeletedItemCase{"SceneDeletedHere", Deleted::sceneHere},
                                           DeletedItemCase{"SceneDeletedElsewhere", Deleted::sceneElsewhere},
                                           DeletedItemCase{"ChapterDeletedElsewhere", Deleted::chapterElsewhere}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
