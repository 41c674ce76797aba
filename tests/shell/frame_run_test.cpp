// tests/shell/frame_run_test.cpp: the window's frame as a newcomer meets it: every section from
// the rail and from the drawer, by mouse and by keyboard, at 1200 and at 580 pixels; the offline
// banner while the local server is switched off and on; a conflicting scene save put to the
// author; and a release published on the local server.
#include "app/components/snack_bar.h"
#include "app/local/connectivity.h"
#include "app/local/recovery_copies.h"
#include "app/local/write_queue.h"
#include "app/screens/sign_in_form.h"
#include "app/shell/mobile_top_bar.h"
#include "app/shell/navigation_drawer.h"
#include "app/shell/navigation_rail.h"
#include "app/shell/offline_banner.h"
#include "app/shell/top_window_bar.h"
#include "app/shell/update_banner.h"
#include "app/state/navigation_state.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/state/update_state.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "server/storage/record_store.h"
#include "tests/app/switchable_connectivity.h"
#include "tests/server/first_chapter.h"
#include "tests/shell/shell_run_fixture.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

namespace brevadine::app {
namespace {

using namespace shell_run;

// Runs the whole application with its embedded server, drives it by key and mouse events, and
// checks the widgets, the providers and what the server has stored. Each test calls start() and
// then enter(); values that the page must see from its beginning are overridden between the two.
// Much of what follows a click, a resize or a switched server happens later in the event loop, so
// the tests wait with spinUntil for the resulting state before they take the next step. Where
// nothing should happen there is no state to wait for, and settle lets a fixed time pass instead.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// The release goes to whatever has the focus after the press, since Tab or Return may have moved
// it, and to the first target if nothing has.
void press(Qt::Key key)
{
    QWidget *target = focused();
    ASSERT_NE(target, nullptr) << "nothing has the focus";
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(focused() ? focused() : target, &up);
}

// Gives up after 60 presses, so a widget outside the tab order gives false and not an endless
// loop. A widget that already has the focus gives true without a press.
bool tabTo(QWidget *wanted)
{
    for (int step = 0; step < 60 && focused() != wanted; ++step)
        press(Qt::Key_Tab);
    return focused() == wanted;
}

// Through the window, as the system delivers a click.
void click(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    QApplication::processEvents();   // what just appeared is laid out first
    // The window handle exists once the top-level widget has a native window, so the widget's
    // window has to be shown before this is called.
    QWindow *window = widget->window()->windowHandle();
    // The centre is given in the window's coordinates and the window itself finds what lies there.
    // A widget covered by a dialog or a drawer therefore does not get the click, which sending it
    // straight to the widget would hide.
    const QPointF at = widget->mapTo(widget->window(), QRectF(widget->rect()).center());
    QMouseEvent down(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &down);
    // At the release the left button is the cause but no longer held, so the held buttons are
    // none, unlike in the press.
    QMouseEvent up(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &up);
}

// Runs the event loop for the whole time given, whatever happens. It serves where an animation
// should end before a picture is taken, or where something unwanted gets time to appear.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Compares the "section" property that each item carries, so it works for the rail and the drawer
// alike. It gives null when the list has no such item: click reports that, but a caller that goes
// on to isSelected() relies on the item being there.
RailItem *itemFor(const std::vector<RailItem *> &items, BrevadineSection section)
{
    for (RailItem *item : items)
        if (item->property("section").toString() == sectionName(section))
            return item;
    return nullptr;
}

// Adds to the fixture what several tests here share: the way to the main page, the name of the
// pane on show, and a project with a scene in it.
class FrameRun : public ShellRun
{
protected:
    static MyHomePage *home(MainApp &app) { return app.window().findChild<MyHomePage *>(); }
    // Read from the pane itself and not from currentSection(), so a test can tell when the chosen
    // section and the pane on show differ.
    static QString shownPane(MainApp &app) { return home(app)->content()->currentWidget()->property("section").toString(); }

    // The author's project with one scene, made through the application's client.
    protocol::Scene makeProjectWithScene(MainApp &app)
    {
        protocol::Client &client = *app.bootstrap().client();
        const protocol::AuthorProfile profile = *currentProfile(app.container().read(authorProfileProvider));
        const protocol::Project project = protocol::testing::finish(client.projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Winter Book")}));
        const protocol::Book book = protocol::testing::finish(
            client.projects.createBook(protocol::NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        // The new project has to be the author's current one for the load below to bring it in.
        protocol::testing::finish(client.projects.setAuthorCurrentProject(profile, project.id));
        const protocol::Uuid chapterId = server::testing::addFirstChapter(client, book.drafts->front().id).id;
        // The records so far were made through the client, past the providers. The load is dropped
        // and awaited, so that createScene works on a state that knows the project and its
        // chapter.
        app.container().invalidate(initialLoadProvider);
        protocol::testing::finish(futureOf(app.container(), initialLoadProvider));
        const std::optional<protocol::Scene> scene = protocol::testing::finish(ProjectActions::createScene(
            app.container(), protocol::NewSceneRequest{.chapterId = chapterId, .name = QStringLiteral("The Thaw")}));
        // Creating the scene can start another load; waiting for it means the caller begins with
        // the scene in place.
        protocol::testing::finish(futureOf(app.container(), initialLoadProvider));
        return *scene;
    }
};

// One long walk in which each part begins where the last one ended. Each loop over the rail's
// entries ends on Settings, and later checks count on that.
TEST_F(FrameRun, ANewcomerReachesEverySectionFromTheRailAndTheDrawerByMouseAndKeyboard)
{
    std::unique_ptr<MainApp> app = start();
    ShellWindow &window = app->window();
    enter(*app);
    MyHomePage *page = home(*app);
    ASSERT_FALSE(page->isMobileLayout());
    ASSERT_NE(page->topWindowBar(), nullptr);
    // The two bars never exist together: the one that does not belong to the current width is
    // null.
    EXPECT_EQ(page->mobileTopBar(), nullptr);
    BrevadineNavigationRail *rail = page->rail();
    ASSERT_TRUE(rail->isVisible());
    // A fresh profile has quests and AI on: every item of the rail, in its order.
    QStringList labels;
    for (RailItem *item : rail->items())
        labels << item->label();
    EXPECT_EQ(labels, (QStringList{"Dashboard", "Projects", "Workspace", "Tasks", "Collaboration", "Social", "Quests", "Tools",
                                   "Import / Export", "Settings"}));
    screenshot(window, QStringLiteral("frame-01-rail-1200"));

    // By mouse: each item shows its section, lit in the rail.
    for (const RailEntry &entry : kRailEntries) {
        click(itemFor(rail->items(), entry.section));
        // Three things must agree after a click: the page's section, the pane on show and the lit
        // item. They are checked with no wait, so the change has to happen within the click.
        ASSERT_EQ(page->currentSection(), entry.section) << sectionName(entry.section).toStdString();
        EXPECT_EQ(shownPane(*app), sectionName(entry.section));
        EXPECT_TRUE(itemFor(rail->items(), entry.section)->isSelected());
    }
    // Social opens its sub-menu; a tab is chosen there without leaving Social, and the Social
    // item opens it on Authors again.
    click(itemFor(rail->items(), BrevadineSection::social));
    ASSERT_TRUE(rail->socialSubMenu()->isVisible());
    ASSERT_EQ(rail->socialSubMenu()->items().size(), 3u) << "no Moderation for an author who is no moderator";
    // The sub-menu's items are taken by position: 1 is Discussions, and 2, used in the drawer
    // further down, is the author's blog.
    click(rail->socialSubMenu()->items()[1]);
    EXPECT_EQ(app->container().read(socialSubSectionProvider), SocialSubSection::discussions);
    EXPECT_EQ(page->currentSection(), BrevadineSection::social);
    screenshot(window, QStringLiteral("frame-02-social-sub-menu-1200"));
    // Another section comes in between, so that the next click enters Social anew after
    // Discussions was the last tab chosen.
    click(itemFor(rail->items(), BrevadineSection::dashboard));
    click(itemFor(rail->items(), BrevadineSection::social));
    EXPECT_EQ(app->container().read(socialSubSectionProvider), SocialSubSection::authors);

    // By keyboard: Tab reaches each item, Return or Space opens its section.
    itemFor(rail->items(), BrevadineSection::dashboard)->setFocus(Qt::TabFocusReason);
    // Return and Space take turns from item to item: each item is opened by one of them, and both
    // keys are tried along the rail.
    bool useSpace = false;
    for (const RailEntry &entry : kRailEntries) {
        RailItem *item = itemFor(rail->items(), entry.section);
        ASSERT_TRUE(tabTo(item)) << sectionName(entry.section).toStdString();
        press(useSpace ? Qt::Key_Space : Qt::Key_Return);
        useSpace = !useSpace;
        ASSERT_EQ(page->currentSection(), entry.section) << sectionName(entry.section).toStdString();
    }

    // Collapsed, the rail is an icon strip with tooltips; the choice outlives the rail.
    click(rail->collapseToggle());
    // The width need only come within 20 pixels of the collapsed one, so this can pass while the
    // rail is still sliding.
    ASSERT_TRUE(spinUntil([&] { return rail->width() <= BrevadineNavigationRail::kCollapsedWidth + 20; }));
    EXPECT_TRUE(rail->items().front()->isIconOnly());
    EXPECT_EQ(rail->items().front()->toolTip(), QStringLiteral("Dashboard"));
    EXPECT_EQ(rail->collapseToggle()->toolTip(), QStringLiteral("Expand sidebar"));
    screenshot(window, QStringLiteral("frame-03-rail-collapsed-1200"));
    // Read back from the stored preferences, which shows that the choice was written and is not
    // just held by the rail.
    EXPECT_EQ(protocol::testing::finish(preferences->readBool(QStringLiteral("nav_rail_collapsed"))), true);
    // The rail is opened again because later parts of the walk expect it wide.
    click(rail->collapseToggle());
    ASSERT_TRUE(spinUntil([&] { return !rail->items().front()->isIconOnly(); }));

    // Narrow: the mobile bar and the drawer take the place of the top bar and the rail.
    window.resize(580, 780);
    ASSERT_TRUE(spinUntil([&] { return page->isMobileLayout(); }));
    EXPECT_EQ(page->topWindowBar(), nullptr);
    ASSERT_NE(page->mobileTopBar(), nullptr);
    // The rail is only hidden in the narrow layout, while the top bar is removed. That is why the
    // rail pointer taken at the start stays in use to the end.
    EXPECT_FALSE(rail->isVisible());
    screenshot(window, QStringLiteral("frame-04-mobile-580"));

    // By mouse: the menu button opens the drawer, an item closes it on its section.
    click(itemFor(rail->items(), BrevadineSection::dashboard));   // hidden: no effect
    for (const RailEntry &entry : kRailEntries) {
        click(page->mobileTopBar()->menuButton());
        // The panel slides in from the side and has arrived when its x is 0. A click sent earlier
        // would be aimed at an item still on the move.
        ASSERT_TRUE(spinUntil([&] { return page->drawer() && page->drawer()->panel()->x() == 0; }));
        if (entry.section == BrevadineSection::dashboard)
            screenshot(window, QStringLiteral("frame-05-drawer-580"));
        click(itemFor(page->drawer()->items(), entry.section));
        ASSERT_TRUE(spinUntil([&] { return !page->drawer(); })) << "choosing a section closes the drawer";
        ASSERT_EQ(page->currentSection(), entry.section) << sectionName(entry.section).toStdString();
        EXPECT_EQ(shownPane(*app), sectionName(entry.section));
    }
    // The drawer opens on the current section; a Social tab keeps it open, Escape closes it.
    click(page->mobileTopBar()->menuButton());
    ASSERT_TRUE(spinUntil([&] { return page->drawer() && page->drawer()->panel()->x() == 0; }));
    // Settings was the last section the loop chose, so the newly made drawer has to light it.
    EXPECT_TRUE(itemFor(page->drawer()->items(), BrevadineSection::settings)->isSelected());
    click(itemFor(page->drawer()->items(), BrevadineSection::social));
    click(page->mobileTopBar()->menuButton());
    ASSERT_TRUE(spinUntil([&] { return page->drawer() && page->drawer()->panel()->x() == 0; }));
    ASSERT_TRUE(page->drawer()->socialSubMenu()->isVisible());
    click(page->drawer()->socialSubMenu()->items()[2]);
    EXPECT_EQ(app->container().read(socialSubSectionProvider), SocialSubSection::myBlog);
    ASSERT_NE(page->drawer(), nullptr) << "a Social tab leaves the drawer open";
    screenshot(window, QStringLiteral("frame-06-drawer-social-580"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !page->drawer(); }));

    // By keyboard: Tab to the menu button, Space opens the drawer with its first item focused.
    for (const RailEntry &entry : kRailEntries) {
        ASSERT_TRUE(tabTo(page->mobileTopBar()->menuButton()));
        press(Qt::Key_Space);
        // It is enough here that the drawer exists: keys go to the focused item wherever the panel
        // is, while the mouse part had to wait for the slide to end.
        ASSERT_TRUE(spinUntil([&] { return page->drawer() != nullptr; }));
        ASSERT_TRUE(tabTo(itemFor(page->drawer()->items(), entry.section))) << sectionName(entry.section).toStdString();
        press(Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return !page->drawer(); }));
        ASSERT_EQ(page->currentSection(), entry.section) << sectionName(entry.section).toStdString();
    }

    // Wide again: the rail shows the section the drawer chose.
    window.resize(1200, 780);
    ASSERT_TRUE(spinUntil([&] { return !page->isMobileLayout(); }));
    EXPECT_TRUE(rail->isVisible());
    // Settings was chosen in the drawer while the rail was hidden, so the rail must have followed
    // a choice it took no part in.
    EXPECT_TRUE(itemFor(rail->items(), BrevadineSection::settings)->isSelected());
    // The top bar was null in the narrow layout, so it has to be asked for again and not kept from
    // before the resize.
    ASSERT_NE(page->topWindowBar(), nullptr);
    EXPECT_EQ(page->topWindowBar()->wordCountText(), QStringLiteral("0 words"));
    screenshot(window, QStringLiteral("frame-07-back-to-1200"));
    app.reset();
}

// On a laptop's screen each item of the rail, chosen, reads its whole label, and the profile card
// of an author with no pen name yet shows a whole placeholder, not a cut word.
TEST_F(FrameRun, TheRailsLabelsAndTheProfileCardReadWhole)
{
    std::unique_ptr<MainApp> app = start();
    ShellWindow &window = app->window();
    enter(*app);
    // At both sizes the rail must still be on show; the narrow layout with its drawer has no part
    // in this test.
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        ASSERT_TRUE(spinUntil([&] { return window.size() == size; }));
        BrevadineNavigationRail *rail = home(*app)->rail();
        ASSERT_TRUE(rail->isVisible());
        for (RailItem *item : rail->items()) {
            click(item);
            ASSERT_TRUE(spinUntil([&] { return item->isSelected(); })) << item->label().toStdString();
            // An item shown as an icon has no written label that could be cut.
            if (!item->isIconOnly())
                EXPECT_EQ(item->shownLabel(), item->label());
        }
        // Back to one fixed section, so that the pictures of the two sizes show the same page.
        click(itemFor(rail->items(), BrevadineSection::importExport));
        auto *name = rail->findChild<QLabel *>(QStringLiteral("profileCardName"));
        ASSERT_NE(name, nullptr);
        if (name->isVisible()) {
            // 0x2026 is the ellipsis character, the mark of a shortened text. The width check
            // after it catches the other case, a text drawn whole but wider than its label.
            EXPECT_FALSE(name->text().contains(QChar(0x2026))) << name->text().toStdString();
            EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width()) << name->text().toStdString();
            EXPECT_EQ(name->text(), QStringLiteral("Author")) << "no pen name yet";
        }
        screenshot(window, QStringLiteral("screens118/rail_%1x%2").arg(size.width()).arg(size.height()));
    }
}

// The server is switched off and on twice. The first time two writes wait and are accepted, the
// second time one waits that the server refuses, so the strip passes through each of its kinds.
TEST_F(FrameRun, ALocalServerSwitchedOffAndOnShowsEveryBannerTextAndTheQueueEmpties)
{
    // Set before start(), since these options are the ones the application starts with.
    adjust = [](StartOptions &options) {
        // A check every 200 ms lets the lost and the returned server be noticed soon enough for
        // the waits below.
        options.shell.reachabilityInterval = std::chrono::milliseconds(200);
        options.shell.embeddedServer.maxBodyBytes = 256 * 1024;   // a scene of 300 KB is refused
    };
    std::unique_ptr<MainApp> app = start();
    ShellWindow &window = app->window();
    enter(*app);
    const protocol::Scene scene = makeProjectWithScene(*app);
    OfflineBanner *banner = home(*app)->offlineBanner();
    QStringList seen;
    // Each new text is noted as it comes, because "Syncing 2 changes..." can be gone before the
    // test looks at the strip. Empty lines and direct repeats are left out.
    QObject::connect(banner, &OfflineBanner::lineChanged, banner, [&seen](const OfflineBannerLine &line) {
        if (!line.text.isEmpty() && (seen.isEmpty() || seen.back() != line.text))
            seen << line.text;
    });
    EXPECT_EQ(banner->height(), 0) << "online with nothing queued: no strip";
    // Gives a copy of the state at the moment of the call, so each wait below sees the queue as it
    // is by then.
    const auto queue = [&] { return writeQueueProvider.notifier(app->container()).state(); };
    // The address is kept, so that the server can be started again where the client expects it.
    const QString apiUrl = app->container().read(appConfigProvider).apiUrl;

    app->bootstrap().embeddedServer().stop();
    ASSERT_TRUE(spinUntil([&] { return !readIsOnline(app->container()); }));
    ASSERT_TRUE(spinUntil([&] { return banner->height() == 32; })) << "the strip slides open";
    EXPECT_EQ(banner->line().text, QStringLiteral("No internet connection — your changes will be saved when you reconnect."));
    ASSERT_NE(home(*app)->topWindowBar(), nullptr);
    EXPECT_EQ(home(*app)->topWindowBar()->indicator()->text(), QStringLiteral("Offline"));
    screenshot(window, QStringLiteral("banner-01-offline"));

    // With the server off, the save still completes for its caller: the write goes into the queue.
    protocol::testing::finish(ProjectActions::saveSceneContent(app->container(), scene.id,
                                                               QStringLiteral(R"([{"insert":"Snow.\n"}])"), 1, 1, 5));
    ASSERT_TRUE(spinUntil([&] { return queue().count() == 1; }));
    EXPECT_EQ(banner->line().text, QStringLiteral("No internet connection — 1 change queued."));
    // A save and a rename of the same scene are not merged: they stay two entries and the count
    // goes to 2.
    protocol::testing::finish(ProjectActions::renameScene(app->container(), scene.id, QStringLiteral("The Melt")));
    ASSERT_TRUE(spinUntil([&] { return queue().count() == 2; }));
    EXPECT_EQ(banner->line().text, QStringLiteral("No internet connection — 2 changes queued."));
    screenshot(window, QStringLiteral("banner-02-two-queued"));

    protocol::testing::finish(app->bootstrap().embeddedServer().ensureRunning(apiUrl));
    // Both conditions are needed for the replay to be over: nothing left in the queue and no run
    // still going.
    ASSERT_TRUE(spinUntil([&] { return queue().count() == 0 && !queue().syncing; }));
    ASSERT_TRUE(spinUntil([&] { return banner->line().text == QStringLiteral("Back online."); }));
    settle(250);
    screenshot(window, QStringLiteral("banner-03-back-online"));
    // Checked in the noted texts, as the strip itself has moved on to "Back online." by now.
    EXPECT_TRUE(seen.contains(QStringLiteral("Syncing 2 changes..."))) << seen.join(u" | ").toStdString();
    protocol::Client &client = *app->bootstrap().client();
    // Asked of the server through the client, so this shows that the queued text arrived and was
    // not just kept on the device.
    EXPECT_EQ(protocol::testing::finish(client.projects.getSceneContent(scene.id)), QStringLiteral(R"([{"insert":"Snow.\n"}])"));
    ASSERT_TRUE(spinUntil([&] { return banner->line().kind == OfflineBannerLine::Kind::nothing; }))
        << "\"Back online.\" for four seconds, then nothing";
    ASSERT_TRUE(spinUntil([&] { return banner->height() == 0; }));

    // A replay the server refuses shows the failure with Retry, once the device is online. A
    // rename, not a scene's text: a scene save refused for good leaves the queue, its words kept.
    app->bootstrap().embeddedServer().stop();
    ASSERT_TRUE(spinUntil([&] { return !readIsOnline(app->container()); }));
    // The name has 300 * 1024 = 307,200 characters and the server takes bodies of 256 * 1024 =
    // 262,144 bytes, so each try is refused, however often it is repeated.
    protocol::testing::finish(ProjectActions::renameScene(app->container(), scene.id, QString(300 * 1024, u'x')));
    ASSERT_TRUE(spinUntil([&] { return queue().count() == 1; }));
    protocol::testing::finish(app->bootstrap().embeddedServer().ensureRunning(apiUrl));
    ASSERT_TRUE(spinUntil([&] { return queue().lastError.has_value(); }));
    ASSERT_TRUE(spinUntil([&] { return banner->line().kind == OfflineBannerLine::Kind::failed; }));
    EXPECT_EQ(banner->line().text, QStringLiteral("Sync failed — will retry when reconnected."));
    ASSERT_TRUE(banner->retryButton()->isVisible());
    settle(250);
    screenshot(window, QStringLiteral("banner-04-sync-failed"));
    // Retry sends the same oversized name again, so the refusal comes back and the entry is not
    // dropped.
    click(banner->retryButton());
    ASSERT_TRUE(spinUntil([&] { return !queue().syncing && queue().lastError; }));
    EXPECT_EQ(queue().count(), 1u) << "still refused: it stays queued";
    EXPECT_TRUE(seen.contains(QStringLiteral("Syncing 1 change..."))) << seen.join(u" | ").toStdString();
    // The application ends while the list of seen texts still exists. Left to the end of the
    // scope, the list would go first, and the strip's signal writes to it.
    app.reset();
}

// A queued save of a scene too large for the server leaves the queue: the save queued behind it
// reaches the server, the author is told where the words are, and no failure stays on the strip.
TEST_F(FrameRun, AQueuedSceneSaveTooLargeForTheServerLetsTheSaveBehindItGoAndKeepsItsWords)
{
    adjust = [](StartOptions &options) {
        options.shell.reachabilityInterval = std::chrono::milliseconds(200);
        options.shell.embeddedServer.maxBodyBytes = 256 * 1024;
    };
    std::unique_ptr<MainApp> app = start();
    ShellWindow &window = app->window();
    enter(*app);
    const protocol::Scene scene = makeProjectWithScene(*app);
    // A second scene in the same chapter, whose save is small enough to be accepted.
    const std::optional<protocol::Scene> behind = protocol::testing::finish(ProjectActions::createScene(
        app->container(), protocol::NewSceneRequest{.chapterId = scene.chapterId, .name = QStringLiteral("Frost")}));
    ASSERT_TRUE(behind);
    OfflineBanner *banner = home(*app)->offlineBanner();
    const auto queue = [&] { return writeQueueProvider.notifier(app->container()).state(); };
    const QString apiUrl = app->container().read(appConfigProvider).apiUrl;

    app->bootstrap().embeddedServer().stop();
    ASSERT_TRUE(spinUntil([&] { return !readIsOnline(app->container()); }));
    // The letters alone are 307,200 bytes, above the limit of 262,144 set at the start of the
    // test.
    const QString tooLong = QStringLiteral(R"([{"insert":"%1\n"}])").arg(QString(300 * 1024, u'x'));
    const QString frost = QStringLiteral(R"([{"insert":"Frost on the glass.\n"}])");
    // The order matters: the save that will be refused goes in first, so the other one reaches the
    // server only if the refused one makes way for it.
    protocol::testing::finish(ProjectActions::saveSceneContent(app->container(), scene.id, tooLong, 1, 1, 300 * 1024));
    protocol::testing::finish(ProjectActions::saveSceneContent(app->container(), behind->id, frost, 4, 4, 18));
    ASSERT_TRUE(spinUntil([&] { return queue().count() == 2; }));

    protocol::testing::finish(app->bootstrap().embeddedServer().ensureRunning(apiUrl));
    // This wait would run out if the refused save stayed at the head of the queue; the last error
    // is then printed with the failure.
    ASSERT_TRUE(spinUntil([&] { return readIsOnline(app->container()) && queue().count() == 0 && !queue().syncing; }))
        << queue().lastError.value_or(QString()).toStdString();
    EXPECT_FALSE(queue().lastError);
    protocol::Client &client = *app->bootstrap().client();
    EXPECT_EQ(protocol::testing::finish(client.projects.getSceneContent(behind->id)), frost);
    // It only has to differ from the long text: what the server does hold for this scene is not
    // the point here.
    EXPECT_NE(protocol::testing::finish(client.projects.getSceneContent(scene.id)), tooLong);
    // The copy is looked up under the scene's own id, and it must hold the refused text in full,
    // not a shortened one.
    const std::optional<RecoveryCopy> kept = readRecoveryCopy(*app->container().read(cacheStoreProvider), scene.id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->content, tooLong);
    ASSERT_TRUE(spinUntil([&] { return SnackBar::current(&window) != nullptr; }));
    // Only the beginning and the end of the message are compared; the reason that stands between
    // them is left open.
    EXPECT_TRUE(SnackBar::current(&window)->text().startsWith(QStringLiteral("The server did not take your words in “The Thaw”: ")))
        << SnackBar::current(&window)->text().toStdString();
    EXPECT_TRUE(SnackBar::current(&window)->text().endsWith(
        QStringLiteral("They are kept in this device's recovery copy, offered when you open the scene.")));
    ASSERT_TRUE(spinUntil([&] { return banner->line().kind == OfflineBannerLine::Kind::nothing; }))
        << banner->line().text.toStdString();
    settle(250);
    screenshot(window, QStringLiteral("refused-scene-save-words-kept"));
    app.reset();
}

// A replay that begins and ends before the strip has moved (one quick queued write at sign-in)
// leaves no strip behind: it stayed open, empty, over the sections.
TEST_F(FrameRun, AStripWithNothingLeftToSayFoldsAwayEvenBeforeItOpened)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    OfflineBanner *banner = home(*app)->offlineBanner();
    // What sign-in itself put in motion has to be over first, or it could change the strip while
    // the test sets the queue by hand.
    ASSERT_TRUE(spinUntil([&] { return banner->height() == 0 && banner->line().kind == OfflineBannerLine::Kind::nothing; }));
    WriteQueueNotifier &queue = writeQueueProvider.notifier(app->container());
    // A copy of the real state with one flag changed, so everything else in the queue stays as it
    // was.
    WriteQueueState syncing = queue.state();
    syncing.syncing = true;
    queue.setState(syncing);
    // No event runs between the two setState calls, so the slide gets no turn in between. The line
    // itself changes at once, without waiting for the animation.
    EXPECT_EQ(banner->line().kind, OfflineBannerLine::Kind::syncing);
    WriteQueueState done = syncing;
    done.syncing = false;
    queue.setState(done);
    EXPECT_EQ(banner->line().kind, OfflineBannerLine::Kind::nothing);
    settle(400);   // longer than the strip's slide
    // A slide begun for the first state and not turned back for the second would have ended at the
    // open height by now.
    EXPECT_EQ(banner->height(), 0);
    screenshot(app->window(), QStringLiteral("banner-05-nothing-to-say"));
    app.reset();
}

TEST_F(FrameRun, AConflictingSceneSaveAsksOnceForEachConflictAndBothChoicesStand)
{
    // This switch changes only what the application believes about the network. The server keeps
    // running, so the other device can save while this one holds its writes back.
    auto connectivity = std::make_shared<app::testing::SwitchableConnectivity>();
    std::unique_ptr<MainApp> app = start();
    // Put in place before enter(), so that the page starts out on the switch and not on the real
    // check.
    app->container().overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(connectivity));
    ShellWindow &window = app->window();
    enter(*app);
    const protocol::Scene scene = makeProjectWithScene(*app);
    // A first text saved online gives both devices a common version to depart from.
    protocol::testing::finish(ProjectActions::saveSceneContent(app->container(), scene.id,
                                                               QStringLiteral(R"([{"insert":"First.\n"}])"), 1, 1, 6));
    // The same author on another device.
    server::LocalServer &embedded = *app->bootstrap().embeddedServer().server();
    protocol::Client other(embedded.baseUrl());
    // The second client gets a session store of its own, so its sign-in leaves the application's
    // session alone.
    protocol::testing::MemorySessionStore otherStore;
    protocol::SessionManager otherSessions(otherStore);
    // The manager is attached to the client before the sign-in, so that the calls made afterwards
    // go out with the new session.
    otherSessions.attach(other);
    protocol::EmailSignIn signIn(other, otherSessions);
    protocol::testing::finish(signIn.login(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
    const auto queue = [&] { return writeQueueProvider.notifier(app->container()).state(); };
    // Only visible dialogs count: one that has been answered can remain a child of the window
    // until it is deleted.
    const auto dialogs = [&] {
        std::vector<SceneConflictDialog *> shown;
        for (SceneConflictDialog *dialog : window.findChildren<SceneConflictDialog *>())
            if (dialog->isVisible())
                shown.push_back(dialog);
        return shown;
    };
    const auto &stamp = sceneLastUpdatedProvider(std::optional<protocol::Uuid>(scene.id));

    // One conflict: the text saved on each device and the answer the author gives. The two rounds
    // use different texts, so a leftover of the first cannot pass for the result of the second.
    struct Round
    {
        bool keepMine;
        QString mine;
        QString theirs;
    };
    const std::vector<Round> rounds{{true, QStringLiteral(R"([{"insert":"Mine.\n"}])"), QStringLiteral(R"([{"insert":"Theirs.\n"}])")},
                                    {false, QStringLiteral(R"([{"insert":"Mine again.\n"}])"),
                                     QStringLiteral(R"([{"insert":"Theirs again.\n"}])")}};
    for (const Round &round : rounds) {
        // The scene's last change is read afresh in each round, because the round before moved it
        // on. With an old value the offline save would be judged against the wrong version.
        app->container().invalidate(stamp);
        ASSERT_TRUE(protocol::testing::finish(futureOf(app->container(), stamp)));
        connectivity->setOnline(false);
        protocol::testing::finish(ProjectActions::saveSceneContent(app->container(), scene.id, round.mine, 1, 0, 5));
        // The save must be waiting in the queue before the other device writes; sent at once, it
        // would meet no conflict.
        ASSERT_EQ(queue().count(), 1u);
        settle(1100);   // the other device saves later, by the server's clock
        protocol::testing::finish(other.projects.saveSceneContent(scene.id, round.theirs, 1, 0, 7));
        // Going online starts the replay, which finds the other device's newer text and has to
        // ask.
        connectivity->setOnline(true);
        ASSERT_TRUE(spinUntil([&] { return dialogs().size() == 1; }));
        // A second dialog for the same conflict might come a little later than the first, so some
        // time passes before they are counted again.
        settle(300);
        ASSERT_EQ(dialogs().size(), 1u) << "one dialog per conflict";
        SceneConflictDialog *dialog = dialogs().front();
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("conflictQuestion"))->text(),
                  QStringLiteral("\"The Thaw\" was edited on another device while you were offline. "
                                 "Which version would you like to keep?"));
        screenshotWithDialog(window, *dialog, round.keepMine ? QStringLiteral("conflict-01-keep-mine")
                                                             : QStringLiteral("conflict-02-use-server"));
        press(Qt::Key_Escape);
        ASSERT_EQ(dialogs().size(), 1u) << "only an answer ends the question";
        // The cast gives both branches of the choice one common type, a plain widget, which is
        // what click takes.
        click(round.keepMine ? static_cast<QWidget *>(dialog->keepMineButton()) : dialog->useServerButton());
        // The conflict must be settled and the queue empty before the text is read, or the other
        // device could still get the old one.
        ASSERT_TRUE(spinUntil([&] { return !queue().pendingConflict && queue().count() == 0 && !queue().syncing; }));
        // Read through the other device, so it is the server's text: "Mine." after the first
        // round, "Theirs again." after the second.
        EXPECT_EQ(protocol::testing::finish(other.projects.getSceneContent(scene.id)), round.keepMine ? round.mine : round.theirs);
        EXPECT_TRUE(dialogs().empty());
    }
    app.reset();
}

TEST_F(FrameRun, AReleasePublishedOnTheLocalServerShowsTheBannerAndARequiredOneHasNoLater)
{
    std::unique_ptr<MainApp> app = start();
    std::vector<QUrl> opened;
    // Fixes the build that releases are compared with. Version 1.6.0 further down comes with build
    // number 1, lower than 57, and is still offered: the version counts before the build number.
    app->container().overrideWithValue(installedBuildProvider, InstalledBuild{QStringLiteral("1.4.2"), QStringLiteral("57")});
    // Takes the place of the system's browser: the address is noted and reported as opened, and
    // nothing is started.
    app->container().overrideWithValue(urlOpenerProvider, std::function<bool(const QUrl &)>([&opened](const QUrl &url) {
        opened.push_back(url);
        return true;
    }));
    ShellWindow &window = app->window();
    enter(*app);
    UpdateBanner *banner = home(*app)->updateBanner();
    server::LocalServer &embedded = *app->bootstrap().embeddedServer().server();
    // A release is announced over open streams. Published before the application listens, it could
    // be missed, so the test first waits for the streams to be there.
    ASSERT_TRUE(spinUntil([&] { return embedded.openStreamCount() >= 3; }));
    EXPECT_EQ(banner->height(), 0);

    const protocol::DownloadLinks links{.windowsUrl = QStringLiteral("https://example.com/brevadine-setup.exe")};
    embedded.publishRelease(protocol::LatestReleaseInfo{.version = QStringLiteral("1.5.0"), .buildNumber = 60,
                                                        .releaseNotes = QStringLiteral("- Faster export\n- <b>Bold?</b> [link](https://example.com)"),
                                                        .isRequired = false},
                            links);
    ASSERT_TRUE(spinUntil([&] { return banner->text() == QStringLiteral("Brevadine Studio 1.5.0 is available"); }));
    ASSERT_TRUE(spinUntil([&] { return banner->height() == 36; }));
    EXPECT_TRUE(banner->laterButton()->isVisible());
    EXPECT_TRUE(banner->notesButton()->isVisible());
    screenshot(window, QStringLiteral("update-01-available"));
    BrevadineDialog *notes = banner->showReleaseNotes();
    ASSERT_NE(notes, nullptr);
    // The notes contain tags and a link in markup on purpose: the dialog has to show these
    // characters as they are.
    EXPECT_EQ(notes->findChild<QPlainTextEdit *>(QStringLiteral("releaseNotesText"))->toPlainText(),
              QStringLiteral("- Faster export\n- <b>Bold?</b> [link](https://example.com)")) << "plain text, no markup";
    screenshotWithDialog(window, *notes, QStringLiteral("update-02-release-notes"));
    // Closed without an answer; reading the notes must not count as putting the release off, which
    // the click on Later then does.
    notes->closeWith(std::nullopt);
    click(banner->laterButton());
    ASSERT_TRUE(spinUntil([&] { return banner->height() == 0; }));
    // What is stored is the version that was put off and not a plain yes, so a later release can
    // still show its banner.
    EXPECT_EQ(protocol::testing::finish(preferences->readText(QStringLiteral("update_dismissed_version"))), u"1.5.0");

    // Required and without notes: the two buttons that the first release showed must both be
    // missing this time.
    embedded.publishRelease(protocol::LatestReleaseInfo{.version = QStringLiteral("1.6.0"), .buildNumber = 1,
                                                        .releaseNotes = QString(), .isRequired = true},
                            links);
    const bool shown = spinUntil([&] { return banner->text() == QStringLiteral("Brevadine Studio 1.6.0 is available"); });
    ASSERT_TRUE(shown);
    ASSERT_TRUE(spinUntil([&] { return banner->height() == 36; }));
    EXPECT_FALSE(banner->laterButton()->isVisible()) << "a required release cannot be postponed";
    EXPECT_FALSE(banner->notesButton()->isVisible()) << "no notes, no What's New";
    EXPECT_TRUE(banner->downloadButton()->isVisible());
    screenshot(window, QStringLiteral("update-03-required"));
    click(banner->downloadButton());
    // The address opens some time after the click, so the list is awaited before its first entry
    // is read.
    ASSERT_TRUE(spinUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://example.com/brevadine-setup.exe")));
    EXPECT_TRUE(banner->downloadButton()->isVisible()) << "after Download the banner stays";
    // Ends the application while the list of opened addresses still exists. The opener holds a
    // reference to that list, which is declared after the application and would otherwise be
    // destroyed before it.
    app.reset();
}

TEST_F(FrameRun, TheSetupWizardIsOfferedOnceAtTheProfilesStepAndFinishingItOpensTheWorkspace)
{
    std::unique_ptr<MainApp> app = start();
    // Shared by the test and the wizard function, so the list lives for as long as either of them
    // needs it.
    auto steps = std::make_shared<std::vector<int>>();
    // Stands in for the real wizard: it notes the step it was opened at and answers true at once,
    // as if the author had finished it.
    app->container().overrideWithValue(setupWizardProvider, SetupWizard([steps](QWidget *, int step) -> QCoro::Task<bool> {
        steps->push_back(step);
        co_return true;
    }));
    // A new account has done none of the set-up: the wizard opens at step 0, once, and leads to the Workspace.
    enter(*app);
    ASSERT_TRUE(spinUntil([&] { return steps->size() == 1; }));
    EXPECT_EQ(steps->front(), 0);
    // The answer true is what leads here: with no click on the rail, the page goes to the
    // Workspace by itself.
    ASSERT_TRUE(spinUntil([&] { return home(*app)->currentSection() == BrevadineSection::workspace; }));
    EXPECT_TRUE(itemFor(home(*app)->rail()->items(), BrevadineSection::workspace)->isSelected());
    // The profile reloads still below step 4: the page does not offer it again.
    server::RecordStore &records = app->bootstrap().embeddedServer().server()->records();
    const protocol::Uuid profileId = currentProfile(app->container().read(authorProfileProvider))->id;
    // A copy of the stored profile is changed and put back in the same place. This goes past the
    // application, which learns of it only through the reload below.
    protocol::AuthorProfile stored = *records.find<protocol::AuthorProfile>(profileId);
    // Step 3 still counts as unfinished, so a page that looked at the step alone would open the
    // wizard again.
    stored.setupStep = 3;
    records.put(stored, *records.placeOf(profileId));
    app->container().invalidate(authorProfileProvider);
    ASSERT_TRUE(spinUntil([&] { return currentProfile(app->container().read(authorProfileProvider)).has_value(); }));
    // A second offer would come a little after the reload. There is nothing to wait for when it
    // stays away, so a fixed time passes before the count is checked.
    settle(200);
    EXPECT_EQ(steps->size(), 1u) << "offered once per page";
    app.reset();
}

} // namespace
} // namespace brevadine::app
