// tests/first_hour/studio_beside_navigation_test.cpp: the comic and picture-book studios in the
// application as main() starts it, in the tab the workspace leaves them beside its navigation at
// the window sizes authors use: each panel of the right toolbar stands whole inside the tab, its
// title and close button in sight, beside the rail and not under it, and the empty book's "Add
// first spread" whole; where the tab is too narrow for the pages as well, they step aside while
// a panel is open and come back when it closes. Pictures go to build/screenshots/.
#include "app/comic_studio/comic_book_studio.h"
#include "app/picture_studio/loaded_picture_book_studio.h"
#include "app/state/visual_books.h"
#include "app/workspace/workspace_layout_store.h"
#include "app/writing_panels/creative_goals_panel.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "app/writing_panels/width_box.h"
#include "tests/first_hour/first_hour_fixture.h"
#include "tests/support/widget_fit_check.h"

#include <QAbstractButton>
#include <QLabel>

namespace brevadine::app {
namespace {

using namespace first_hour;

struct StudioCase
{
    const char *name;
    QSize window;
    WorkspaceTabKind kind;
    const char *pages;         // the object name of the studio's pages column
    bool pagesBeside;          // whether the pages stay beside an open panel
    const char *firstSpread;   // the object name of the empty book's one button
};

class StudioBesideTheNavigation : public FirstHourRun, public ::testing::WithParamInterface<StudioCase>
{
protected:
    // A new book of the row's kind made through the client, opened in its tab.
    void openBook(MainApp &app, WorkspaceTabKind kind)
    {
        const protocol::Uuid projectId = protocol::Uuid::parse(*workspace(app).projectId());
        const QString title = QStringLiteral("The Little Lantern");
        QString id;
        if (kind == WorkspaceTabKind::comicBook)
            id = finish(ComicBookActions::createDocument(app.container(), protocol::ComicBookDocument{
                            .projectId = projectId, .title = title, .trimWidthPt = 432, .trimHeightPt = 648}))
                     .id.toString();
        else
            id = finish(PictureBookActions::createDocument(app.container(), protocol::PictureBookDocument{
                            .projectId = projectId, .title = title, .trimWidthPt = 612, .trimHeightPt = 612}))
                     .id.toString();
        workspace(app).openTab(WorkspaceTab(kind, id, title));
    }
    // The rect of a widget in the window's coordinates.
    static QRect inWindow(const QWidget &widget) { return {widget.mapTo(widget.window(), QPoint(0, 0)), widget.size()}; }
};

TEST_P(StudioBesideTheNavigation, EveryPanelStandsWholeWithItsCloseButton)
{
    const StudioCase &row = GetParam();
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    openProjectWithScenes(*app, 1);
    ShellWindow &window = app->window();
    window.resize(row.window);
    ASSERT_TRUE(spinUntil([&] { return window.size() == row.window; }));
    openBook(*app, row.kind);

    // The studio's toolbar once the studio shows its book.
    EditorRightToolbar *toolbar = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        toolbar = nullptr;
        for (EditorRightToolbar *each : window.findChildren<EditorRightToolbar *>())
            if (each->isVisible())
                toolbar = each;
        return toolbar != nullptr;
    }));
    // The tab's own room: the studio's parent, which clips whatever the studio lays out past it.
    QWidget *studio = toolbar->parentWidget();
    ASSERT_NE(studio, nullptr);
    ASSERT_NE(studio->parentWidget(), nullptr);
    const auto tabRoom = [&] { return inWindow(*studio->parentWidget()) & inWindow(*studio); };
    auto *pages = studio->findChild<QWidget *>(QString::fromLatin1(row.pages));
    ASSERT_NE(pages, nullptr);

    for (QAbstractButton *entry : toolbar->findChildren<QAbstractButton *>()) {
        if (!entry->objectName().startsWith(QStringLiteral("editor-toolbar-")))
            continue;
        const QString id = entry->objectName().mid(QStringLiteral("editor-toolbar-").size());
        SCOPED_TRACE(id.toStdString());
        toolbar->choose(id);
        ASSERT_TRUE(spinUntil([&] {
            return toolbar->panelBox()->isVisible() && !toolbar->panelBox()->isAnimating() && !toolbar->railBox()->isAnimating();
        }));
        // The goals come from the server: their cards, not the line that waits for them.
        if (id == QStringLiteral("goals"))
            ASSERT_TRUE(spinUntil([&] {
                auto *goals = toolbar->findChild<CreativeGoalsPanel *>();
                return goals && goals->isVisible() && goals->documentCard();
            }));
        QApplication::processEvents();
        const QRect room = tabRoom();
        const QRect panel = inWindow(*toolbar->panelBox());
        const QRect rail = inWindow(*toolbar->railBox());
        EXPECT_TRUE(room.contains(panel)) << "the panel at " << panel.x() << "+" << panel.width() << " in the tab's " << room.x() << "+"
                                          << room.width();
        EXPECT_TRUE(room.contains(rail)) << "the rail at " << rail.x() << " in the tab's " << room.x() << "+" << room.width();
        EXPECT_LE(panel.right(), rail.left()) << "the panel runs under the rail";
        EXPECT_GE(panel.width(), 200) << "too narrow for its cards";
        QAbstractButton *close = toolbar->closeButton();
        ASSERT_TRUE(close->isVisible());
        EXPECT_TRUE(panel.contains(inWindow(*close))) << "the close button is out of its panel";
        EXPECT_EQ(close->visibleRegion().boundingRect(), close->rect()) << "the close button is hidden in part";
        EXPECT_EQ(labelsCut(*toolbar->titleLabel()->parentWidget()), QStringList()) << "the title";
        EXPECT_EQ(widgetsPastSides(*toolbar->panelBox()), QStringList()) << "the panel's own content";
        EXPECT_EQ(pages->isVisible(), row.pagesBeside) << "the pages beside the panel";
        screenshot(window, shotName(QStringLiteral("studio-%1-%2").arg(QLatin1String(row.name), id)));
    }

    // The empty book's one button: whole, in the canvas beside the panel.
    auto *first = studio->findChild<QAbstractButton *>(QString::fromLatin1(row.firstSpread));
    ASSERT_TRUE(first && first->isVisible());
    const QRect button = inWindow(*first);
    EXPECT_TRUE(tabRoom().contains(button)) << "the first spread's button at " << button.x() << "+" << button.width();
    EXPECT_GE(first->width(), first->sizeHint().width()) << "the first spread's button is cut";
    EXPECT_LE(button.right(), inWindow(*toolbar).left()) << "the first spread's button under the toolbar";

    // A closed panel brings the pages back, the rail whole.
    QTest::mouseClick(toolbar->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !toolbar->panelBox()->isAnimating() && toolbar->panelBox()->width() == 0; }));
    QApplication::processEvents();
    EXPECT_TRUE(pages->isVisible()) << "the pages after the panel closed";
    EXPECT_TRUE(tabRoom().contains(inWindow(*pages)));
    EXPECT_TRUE(tabRoom().contains(inWindow(*toolbar->railBox())));
    screenshot(window, shotName(QStringLiteral("studio-%1-closed").arg(QLatin1String(row.name))));
}

// Restored behind another tab: the studio is made out of sight, and fits its width once the
// author brings its tab to the front.
TEST_P(StudioBesideTheNavigation, RestoredBehindAnotherTabFitsOnceShown)
{
    const StudioCase &row = GetParam();
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    openProjectWithScenes(*app, 1);
    app->window().resize(row.window);
    ASSERT_TRUE(spinUntil([&] { return app->window().size() == row.window; }));
    const protocol::Scene &scene = m_scenes.front();
    workspace(*app).openTab(WorkspaceTab(WorkspaceTabKind::scene, scene.id.toString(), scene.title));
    openBook(*app, row.kind);
    const QString studioTab = *workspace(*app).state().activeTabId;
    const QString key = WorkspaceLayoutStore::key(*workspace(*app).projectId());
    ASSERT_TRUE(spinUntil([&] {
        const std::optional<QString> stored = finish(preferences->readText(key));
        const std::optional<WorkspaceLayoutSnapshot> layout = stored ? WorkspaceLayoutStore::decode(*stored) : std::nullopt;
        return layout && layout->tabs.size() == 2;
    }));

    app.reset();
    app = start();
    app->window().resize(row.window);
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app) && workspace(*app).projectId() && !workspace(*app).isRestoring(); }));
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::workspace);
    ASSERT_TRUE(spinUntil([&] { return app->window().size() == row.window && workspace(*app).tab(studioTab).has_value(); }));
    workspace(*app).activate(studioTab);
    EditorRightToolbar *toolbar = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        toolbar = app->window().findChild<EditorRightToolbar *>();
        return toolbar && toolbar->isVisible() && toolbar->isPanelOpen() && !toolbar->panelBox()->isAnimating();
    }));
    QApplication::processEvents();
    QWidget *studio = toolbar->parentWidget();
    auto *pages = studio->findChild<QWidget *>(QString::fromLatin1(row.pages));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->isVisible(), row.pagesBeside) << "the pages beside the open panel";
    auto *first = studio->findChild<QAbstractButton *>(QString::fromLatin1(row.firstSpread));
    ASSERT_TRUE(first && first->isVisible());
    EXPECT_GE(first->width(), first->sizeHint().width()) << "the first spread's button is cut";
    EXPECT_LE(inWindow(*first).right(), inWindow(*toolbar).left()) << "the first spread's button under the toolbar";
    screenshot(app->window(), shotName(QStringLiteral("studio-%1-restored-behind").arg(QLatin1String(row.name))));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, StudioBesideTheNavigation,
    ::testing::Values(StudioCase{"comic_800x600", {800, 600}, WorkspaceTabKind::comicBook, "comicPageRail", false, "addFirstSpreadButton"},
                      StudioCase{"comic_1280x800", {1280, 800}, WorkspaceTabKind::comicBook, "comicPageRail", true, "addFirstSpreadButton"},
                      StudioCase{"picture_800x600", {800, 600}, WorkspaceTabKind::pictureBook, "spreadThumbnailRail", false, "addFirstSpread"},
                      StudioCase{"picture_1280x800", {1280, 800}, WorkspaceTabKind::pictureBook, "spreadThumbnailRail", true, "addFirstSpread"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
