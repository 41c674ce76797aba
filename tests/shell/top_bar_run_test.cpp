// tests/shell/top_bar_run_test.cpp: a newcomer meets the top bar's search and the command bar
// against the embedded server: Ctrl+Space and "pdf" leave the export command, a search finds
// the author's project and opens its section, the selector shows the current project, and a
// scene found from the command bar opens in the workspace.
#include "app/commands/power_bar.h"
#include "app/screens/sign_in_form.h"
#include "app/shell/notification_icon.h"
#include "app/shell/project_selector.h"
#include "app/shell/search_bar.h"
#include "app/shell/top_window_bar.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/workspace/workspace_controller.h"
#include "protocol/client/client.h"
#include "tests/server/first_chapter.h"
#include "tests/shell/shell_run_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace brevadine::app {
namespace {

using namespace shell_run;

class TopBarRun : public ShellRun
{
protected:
    // The author's current project "Winter Book" with a scene whose text speaks of a lighthouse.
    protocol::Scene makeProject(MainApp &app)
    {
        protocol::Client &client = *app.bootstrap().client();
        const protocol::AuthorProfile profile = *currentProfile(app.container().read(authorProfileProvider));
        const protocol::Project project = protocol::testing::finish(client.projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Winter Book")}));
        const protocol::Book book = protocol::testing::finish(
            client.projects.createBook(protocol::NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        protocol::testing::finish(client.projects.setAuthorCurrentProject(profile, project.id));
        const protocol::Scene scene = server::testing::addFirstChapter(client, book.drafts->front().id).scenes->front();
        protocol::testing::finish(client.projects.saveSceneContent(
            scene.id, QStringLiteral(R"([{"insert":"The lighthouse keeper waits.\n"}])"), 4, 4, 27));
        app.container().invalidate(authorProfileProvider);
        app.container().invalidate(projectListProvider);
        app.container().invalidate(initialLoadProvider);
        return scene;
    }

    static MyHomePage *home(MainApp &app) { return app.window().findChild<MyHomePage *>(); }
};

TEST_F(TopBarRun, ANewcomerFindsWritingFromTheSearchAndTheCommandBar)
{
    std::unique_ptr<MainApp> app = start();
    ShellWindow &window = app->window();
    enter(*app);
    const protocol::Scene scene = makeProject(*app);
    MyHomePage *page = home(*app);
    TopWindowBar *bar = page->topWindowBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(spinUntil([&] { return bar->projectSelector()->currentText() == u"Winter Book"; }));
    EXPECT_TRUE(bar->notificationIcon()->badgeText().isEmpty());
    screenshot(window, QStringLiteral("top-bar-01-selector"));

    // Ctrl+Space from wherever the focus is, then "pdf".
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    // Meta+Space opens the same bar, once.
    QTest::keyClick(focus, Qt::Key_Space, Qt::MetaModifier);
    ASSERT_TRUE(spinUntil([&] { return page->powerBar() && page->powerBar()->isVisible(); }));
    QTest::keyClick(page->powerBar()->field(), Qt::Key_Space, Qt::MetaModifier);
    EXPECT_EQ(window.findChildren<PowerBarOverlay *>().size(), 1);
    screenshot(window, QStringLiteral("top-bar-02-command-bar-meta-space"));
    QTest::keyClick(page->powerBar()->field(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !page->powerBar() && window.findChildren<PowerBarOverlay *>().isEmpty(); }));
    focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keyClick(focus, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return page->powerBar() && page->powerBar()->isVisible(); }));
    PowerBarOverlay *powerBar = page->powerBar();
    QTest::keyClick(powerBar->field(), Qt::Key_Space, Qt::ControlModifier);   // one bar at a time
    EXPECT_EQ(window.findChildren<PowerBarOverlay *>().size(), 1);
    QTest::keyClicks(powerBar->field(), QStringLiteral("pdf"));
    ASSERT_EQ(powerBar->rows().size(), 1u);
    EXPECT_EQ(powerBar->rows().front().title, u"Export PDF");
    screenshot(window, QStringLiteral("top-bar-02-command-bar-pdf"));
    QTest::keyClick(powerBar->field(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !page->powerBar(); }));

    // The search in the bar: the project found, chosen, and the Projects section shown.
    SearchBar *search = bar->searchBar();
    QTest::mouseClick(search, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == search->field(); }));
    QTest::keyClicks(search->field(), QStringLiteral("winter"));
    ASSERT_TRUE(spinUntil([&] { return search->panel() && search->panel()->isVisible(); }));
    screenshot(window, QStringLiteral("top-bar-03-search-panel"));
    QWidget *tile = search->panel()->findChild<QWidget *>(QStringLiteral("searchResultTile"));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return page->currentSection() == BrevadineSection::projects; }));
    ASSERT_TRUE(spinUntil([&] { return !search->isExpanded(); }));

    // The command bar's content hit: the scene opens in a workspace tab.
    page->openPowerBar();
    ASSERT_TRUE(spinUntil([&] { return page->powerBar(); }));
    QTest::keyClicks(page->powerBar()->field(), QStringLiteral("lighthouse"));
    ASSERT_TRUE(spinUntil([&] { return page->powerBar()->rows().size() == 1 && page->powerBar()->rows().front().searchResult; }));
    screenshot(window, QStringLiteral("top-bar-04-command-bar-scene"));
    QTest::keyClick(page->powerBar()->field(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return page->currentSection() == BrevadineSection::workspace; }));
    const std::shared_ptr<WorkspaceController> controller = app->container().read(workspaceControllerProvider);
    ASSERT_TRUE(spinUntil([&] { return controller->state().activeTabId == tabIdFor(QStringLiteral("scene"), scene.id); }));
    QTest::qWait(300);
    screenshot(window, QStringLiteral("top-bar-05-scene-open"));
}

TEST_F(TopBarRun, TheWordCountIsTheSavedOneFromTheFirstSaveOnAndAfterARestart)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    EXPECT_EQ(home(*app)->topWindowBar()->wordCountText(), QStringLiteral("0 words"));   // no project yet
    const protocol::Scene scene = makeProject(*app);   // a new project, its first scene saved with 4 words
    TopWindowBar *bar = home(*app)->topWindowBar();
    ASSERT_TRUE(spinUntil([&] { return bar->wordCountText() == u"4 words"; })) << bar->wordCountText().toStdString();
    screenshot(app->window(), QStringLiteral("top-bar-06-new-project-words"));

    // The editor's save: the bar moves with the save itself, not after the server's answer.
    const auto save = protocol::testing::start(ProjectActions::saveSceneContent(
        app->container(), scene.id, QStringLiteral(R"([{"insert":"The lighthouse keeper waits for the boat.
"}])"), 7, 3, 41));
    EXPECT_EQ(bar->wordCountText(), QStringLiteral("7 words"));
    ASSERT_TRUE(spinUntil([&] { return save->done; }));
    EXPECT_EQ(bar->wordCountText(), QStringLiteral("7 words"));

    app.reset();
    app = start();
    ASSERT_TRUE(spinUntil([&] { return app->bootstrap().phase() == AppBootstrap::Phase::Root && showsMainWindow(*app); }));
    ASSERT_TRUE(spinUntil([&] { return home(*app)->topWindowBar()->wordCountText() == u"7 words"; }))
        << home(*app)->topWindowBar()->wordCountText().toStdString();
    screenshot(app->window(), QStringLiteral("top-bar-07-words-after-restart"));
}

// The bar across the window widths an author has, from 800 by 600 up: its pieces side by side,
// none over another, each label's words whole, and a gap between the save state and the count.
TEST_F(TopBarRun, AtEveryWidthThePiecesStandApartAndTheirWordsWhole)
{
    std::unique_ptr<MainApp> app = start();
    ShellWindow &window = app->window();
    enter(*app);
    makeProject(*app);
    TopWindowBar *bar = home(*app)->topWindowBar();
    ASSERT_TRUE(spinUntil([&] { return bar->projectSelector()->currentText() == u"Winter Book"; }));
    for (const QSize size : {QSize(800, 600), QSize(900, 640), QSize(1024, 700), QSize(1180, 760), QSize(1280, 800)}) {
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        window.resize(size);
        ASSERT_TRUE(spinUntil([&] { return window.size() == size && bar->width() <= size.width(); })) << at;
        // What is wrong with the bar now; it refits once the pieces' sizes have settled.
        const auto faults = [&] {
            QStringList found;
            std::vector<std::pair<QString, QRect>> pieces;
            for (QWidget *child : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (child->isVisible() && child->width() > 0)
                    pieces.emplace_back(child->objectName().isEmpty() ? QString::fromLatin1(child->metaObject()->className()) : child->objectName(),
                                        child->geometry());
            for (size_t a = 0; a < pieces.size(); ++a) {
                if (!bar->rect().contains(pieces[a].second))
                    found << pieces[a].first + QStringLiteral(" leaves the bar");
                for (size_t b = a + 1; b < pieces.size(); ++b)
                    if (pieces[a].second.intersects(pieces[b].second))
                        found << pieces[a].first + QStringLiteral(" over ") + pieces[b].first;
            }
            for (QLabel *label : bar->findChildren<QLabel *>())
                if (label->isVisible() && !label->text().isEmpty() && label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
                    found << u'"' + label->text() + QStringLiteral("\" is cut");
            // A box or button narrower than its words draws its arrow or its edge over them.
            for (QWidget *each : bar->findChildren<QWidget *>())
                if (each->isVisible() && (qobject_cast<QComboBox *>(each) || qobject_cast<QAbstractButton *>(each))
                    && each->width() < each->sizeHint().width())
                    found << each->objectName() + QStringLiteral(" is squeezed");
            auto *saved = bar->findChild<QLabel *>(QStringLiteral("saveIndicatorText"));
            auto *words = bar->findChild<QLabel *>(QStringLiteral("wordCount"));
            if (saved && words && saved->isVisible() && words->isVisible()) {
                const int savedEnds = saved->mapTo(bar, QPoint(saved->fontMetrics().horizontalAdvance(saved->text()), 0)).x();
                if (words->mapTo(bar, QPoint(0, 0)).x() - savedEnds < 12)
                    found << u'"' + saved->text() + QStringLiteral("\" runs into \"") + words->text() + u'"';
            }
            return found;
        };
        EXPECT_TRUE(spinUntil([&] { return faults().isEmpty(); })) << at << ": " << faults().join(QStringLiteral("; ")).toStdString();
        screenshot(window, QStringLiteral("top-bar-08-at-%1").arg(QString::fromStdString(at)));
    }
}

} // namespace
} // namespace brevadine::app
