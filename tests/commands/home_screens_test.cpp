// tests/commands/home_screens_test.cpp: the dashboard, the activity log and the notification panel
// over a signed-in window against the local server, on a hand-set clock in a zone nine hours
// behind UTC: the library, heat map, task and community figures (for an author and for a
// moderator), the log's search and chips together with an entry of a component this build does
// not know, and the panel's reading, marking and deleting, each seen on the server.
#include "app/home/activity_list_view.h"
#include "app/home/activity_log_model.h"
#include "app/home/activity_log_section.h"
#include "app/home/dashboard_section.h"
#include "app/home/dashboard_views.h"
#include "app/home/filter_chip.h"
#include "app/home/home_time.h"
#include "app/home/notification_panel.h"
#include "app/home/project_search_box.h"
#include "app/quests/quests_section.h"
#include "app/state/author_profile_state.h"
#include "app/state/navigation_state.h"
#include "app/state/notification_state.h"
#include "app/state/notification_stream.h"
#include "app/state/project_state.h"
#include "app/theme/appearance_state.h"
#include "server/storage/record_store.h"
#include "tests/commands/command_fixture.h"
#include "tests/protocol/client/manual_clock.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app::testing {
namespace {

// As in the figures test, the times are written in UTC, and the comments beside them give the
// Anchorage day.
Timestamp atTime(const char *iso)
{
    return Timestamp::parse(QString::fromLatin1(iso));
}

// Sets up the signed-in app at a fixed moment in Anchorage and holds the helpers of the screen
// tests. Goals and log entries go straight into the server's store, where a test can choose their
// times; tasks are created through the author's client.
class HomeScreens : public CommandFixture
{
protected:
    // The order matters. The clock is in place before startApp, so the app begins on the hand-set
    // time. The zone and the profile come after it, because they are set on the container and a
    // restart replaces that; a test that calls startApp again has to set both again.
    HomeScreens()
    {
        appTime.setWallClock(atTime("2026-12-23T20:00:00Z"));   // Wednesday 11:00 in Anchorage
        appClock = &appTime;
        startApp();
        container->overrideWithValue(localTimeZoneProvider, QTimeZone("America/Anchorage"));
        appContext(*container).authorProfile = author->profile;
        window.resize(1200, 800);
    }

    // Puts a screen into the window and returns it. The window's layout is made on the first call
    // and reused later, so a second screen is added below the first unless that one was deleted.
    // The window becomes the screen's parent and deletes it in the end. The events are processed
    // so that the screen is laid out before the caller looks at it.
    template<typename W>
    W *show(W *screen)
    {
        auto *layout = qobject_cast<QVBoxLayout *>(window.layout());
        if (!layout) {
            layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(screen);
        window.show();
        QApplication::processEvents();
        return screen;
    }
    // Saves a picture of the whole window, after pending layout and paint events have run. The
    // folder is made when it is missing, and a picture that can't be saved fails the test.
    void shoot(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window.grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }
    // Written to the store directly because the heat map counts by creation time, which the tests
    // set to days in the past. The profile is both the goal's author and the owner under which it
    // is stored.
    void storeGoal(const char *created, qint64 words)
    {
        AuthorWordGoal goal{.currentWordCount = words, .authorId = author->profile.id};
        goal.createdAt = atTime(created);
        server->records().put(goal, server::RecordPlace{.ownerId = author->profile.id});
    }
    // Goes through the author's client as the app would, and finish waits for the answer, so the
    // task is on the server when this returns.
    void makeTask(const char *title, const char *status, const char *priority, std::optional<const char *> due)
    {
        Task task{.title = QString::fromLatin1(title), .status = QString::fromLatin1(status), .priority = QString::fromLatin1(priority),
                  .authorProfileId = author->profile.id, .createdAt = appTime.currentTime()};
        if (due)
            task.dueDate = atTime(*due);
        finish(author->client->task.createTask(task, author->profile.id));
    }
    // Stores an entry at a chosen time; the optional second text is the entry's other line, which
    // the log's search covers as well.
    ActivityLog logged(EventComponent component, const char *description, const char *when, std::optional<QString> second = std::nullopt)
    {
        ActivityLog entry{.component = component, .description = QString::fromLatin1(description), .authorId = author->profile.id};
        entry.timestamp = atTime(when);
        entry.subDescription = std::move(second);
        server->records().put(entry, server::RecordPlace{.ownerId = author->profile.id});
        return entry;
    }
    // Turns each card into one string, with the subtitle in brackets when there is one, such as
    // "Comments=0 (across your posts)", so that a whole group compares with one list and a failure
    // prints all of it.
    static QStringList values(DashboardStatGroup *group)
    {
        QStringList shown;
        for (DashboardStatCard *card : group->cards())
            shown << card->label() + QStringLiteral("=") + card->value() + (card->subtitle().isEmpty() ? QString() : QStringLiteral(" (") + card->subtitle() + u')');
        return shown;
    }
    // Hands the move to the widget directly, so the real pointer plays no part. sendEvent returns
    // after the widget has handled it, which lets a caller read the hovered row at once.
    static void moveOver(QWidget *widget, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    // Waits for the dialog, presses the button with this label and waits until the dialog is gone.
    // A failed ASSERT leaves only this helper: the test is marked as failed but goes on with its
    // next line.
    void confirm(const QString &label)
    {
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
        click(button(label));
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    }

    // The time the app reads through appClock, which holds this member's address. It is separate
    // from the fixture's clock: moving one does not move the other, and the notification test sets
    // them equal itself.
    protocol::testing::ManualClock appTime;
};

// Nothing a Recent Activity row paints falls below the row: a description the row measured on
// one line but painted on two (beside the sidebar's dot) pushed its "Just now" into the next row.
// Descriptions of every length from one word to three lines go through the sidebar's rows.
TEST(ActivitySidebarRows, EachRowHoldsItsDescriptionAndItsTime)
{
    // One moment serves both as the time of the entries and as the list's present, so each row has
    // the short "Just now" below its description.
    const Timestamp now = atTime("2026-12-23T20:00:00Z");
    protocol::RecordList<ActivityLog> entries;
    // Grows by one word per entry: "Wrote", "Wrote in", "Wrote in chapter" and so on up to thirty
    // words. Row lengths thus rise in small steps and pass through the points where a line breaks.
    QString description;
    for (int words = 1; words <= 30; ++words) {
        description += QLatin1String(words == 1 ? "" : " ") + QLatin1String(words % 3 == 0 ? "chapter" : words % 3 == 1 ? "Wrote" : "in");
        ActivityLog entry{.component = EventComponent::scene, .description = description};
        entry.timestamp = now;
        entries.push_back(entry);
    }
    ActivityLogModel model;
    model.setEntries(entries);
    QWidget frame;
    // The list is declared after the model it shows and after its parent frame, so it is destroyed
    // first and takes itself out of the frame. The other way round, the frame would try to delete
    // an object that lives on the stack.
    ActivityListView list(model, ActivityRowDelegate::Look::sidebar, 0xFF1A1C29, 0xFF6B6E80, QTimeZone::utc(), [now] { return now; }, &frame);
    frame.resize(400, 600);
    frame.show();
    // Sidebar widths two pixels apart: some line break falls in the dot's ten pixels at one of them.
    for (int width = 240; width <= 300; width += 2) {
    list.resize(width, 600);
    ASSERT_TRUE(spinUntil([&] { return list.isVisible() && list.viewport()->width() > 0 && list.visualRect(model.index(0, 0)).width() <= width; }));
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const QRect shown = list.visualRect(index);
        // The options start from the viewport, for its font and palette. The rectangle keeps the
        // size the view gave the row but moves to the origin, so that y in the picture is y within
        // the row.
        QStyleOptionViewItem option;
        option.initFrom(list.viewport());
        option.rect = QRect(0, 0, shown.width(), shown.height());
        // Sixty more pixel lines than the row is high. The delegate is called directly on this
        // picture, so what it paints too low lands in that strip, where it can be counted instead
        // of being covered by the next row.
        QImage painted(shown.width(), shown.height() + 60, QImage::Format_ARGB32);
        painted.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished with the picture before
            // the pixels are read.
            QPainter painter(&painted);
            list.itemDelegate()->paint(&painter, option, index);
        }
        // Counts the pixels below the row that are no longer pure white. Even a faint edge of a
        // letter counts, and the expected number is zero.
        int below = 0;
        for (int y = shown.height(); y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                below += painted.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        EXPECT_EQ(below, 0) << "row " << row << " (" << model.entry(row).description.size() << " letters) paints below itself at "
                            << width;
    }
    }
    const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    list.grab().save(folder.filePath(QStringLiteral("recent-activity-rows.png")));
}

TEST_F(HomeScreens, TheDashboardShowsTheLibraryHeatMapTasksAndCommunityForAnAuthorAndAModerator)
{
    // A second project and book make the totals span more than one project; the wait below looks
    // for the 2 they produce.
    const Project second = finish(author->client->projects.createProject(NewProjectRequest{.authorProfile = author->profile, .name = QStringLiteral("Second")}));
    finish(author->client->projects.createBook(NewBookRequest{.project = second, .title = QStringLiteral("Sequel")}));
    // The data is in place before the dashboard is built, since goals put straight into the store
    // reach the app only when it loads them.
    storeGoal("2026-12-23T05:00:00Z", 40);   // the 22nd in Anchorage
    storeGoal("2026-12-22T20:00:00Z", 60);   // the 22nd as well
    storeGoal("2026-12-23T18:00:00Z", 25);   // today
    storeGoal("2026-01-02T12:00:00Z", 400);  // the largest day, off the grid
    makeTask("Outline the sequel", "in_progress", "low", std::nullopt);
    makeTask("Fix chapter two", "in_progress", "high", "2026-12-30T10:00:00Z");
    makeTask("Call the editor", "todo", "medium", "2026-12-23T22:00:00Z");   // today in Anchorage
    makeTask("Send the draft", "todo", "high", "2026-12-24T02:00:00Z");      // the 23rd in Anchorage too
    makeTask("Yesterday's", "todo", "high", "2026-12-23T06:00:00Z");         // the 22nd there
    finish(author->client->discussion.createPost(author->profile.id, QStringLiteral("On maps"), QStringLiteral("Body"), {}));
    // The other author's post separates the two views: the author's own figure stays at 1, while
    // the moderator's queue further down counts 2.
    auto other = registerAuthor(QStringLiteral("mo@example.org"));
    finish(other->client->discussion.createPost(other->profile.id, QStringLiteral("Hello"), QStringLiteral("Body"), {}));

    DashboardSection *dashboard = show(new DashboardSection(*container));
    // Waits for the figure as well as for the idle flag, because the flag alone does not tell that
    // the second project has been counted.
    ASSERT_TRUE(spinUntil([&] { return !dashboard->isBusy() && dashboard->libraryGroup()->cards().front()->value() == u"2"; }));
    EXPECT_EQ(values(dashboard->libraryGroup()),
              (QStringList{"Projects=2", "Books=2", "Drafts=2", "Chapters=1", "Scenes=1", "Words Written=0 (~0 per scene)"}));
    EXPECT_TRUE(dashboard->greeting().startsWith(u"Welcome back, "));
    EXPECT_TRUE(dashboard->greeting().endsWith(u". Here's a snapshot of your writing."));

    // The heat map on the hand-worked calendar.
    ASSERT_TRUE(spinUntil([&] { return dashboard->heatmap()->heatmap().largest == 400; }));
    const Heatmap &map = dashboard->heatmap()->heatmap();
    EXPECT_EQ(map.cells.front().date, QDate(2026, 8, 10));
    // Column 19, row 1 is Tuesday the 22nd: the 40 and 60 words fall on one Anchorage day,
    // although their UTC dates differ.
    EXPECT_EQ(map.cells[7 * 19 + 1].words, 100);
    EXPECT_EQ(map.cells[7 * 19 + 2].words, 25);
    // 25 of 400 is far below a quarter, yet a day with words still gets the first level and not 0.
    EXPECT_EQ(map.cells[7 * 19 + 2].level, 1);
    EXPECT_TRUE(map.cells[7 * 19 + 3].future);

    ASSERT_TRUE(spinUntil([&] { return dashboard->inProgressCard()->titles().size() == 2; }));
    // High comes before low, although the low one was created first.
    EXPECT_EQ(dashboard->inProgressCard()->titles(), (QStringList{"Fix chapter two", "Outline the sequel"}));
    // Both are due on the 23rd in Anchorage, at 17:00 and 13:00. Priority goes before time, so the
    // later one leads. The task due at 21:00 on the 22nd is missing, although its UTC date is the
    // 23rd.
    EXPECT_EQ(dashboard->dueTodayCard()->titles(), (QStringList{"Send the draft", "Call the editor"}));
    ASSERT_TRUE(spinUntil([&] { return values(dashboard->communityGroup()).front() == u"Discussion Posts=1"; }));
    EXPECT_EQ(values(dashboard->communityGroup()),
              (QStringList{"Discussion Posts=1", "Comments=0 (across your posts)", "Upvotes Received=0"}));
    // Asks about visibility within the dashboard, so the answer depends on the group and what lies
    // between the two, not on the window.
    ASSERT_TRUE(spinUntil([&] { return dashboard->questGroup()->isVisibleTo(dashboard); }));
    // The quest group's banner is the level card, never wider than 720.
    auto *banner = dashboard->questGroup()->findChild<QuestLevelBanner *>();
    ASSERT_NE(banner, nullptr);
    EXPECT_LE(banner->width(), 720);
    // The expected level and points are fetched from the server, so the check does not depend on
    // how many points the steps above have earned.
    const QuestBoard board = finish(author->client->quest.getQuestBoard());
    EXPECT_EQ(banner->findChild<QLabel *>(QStringLiteral("levelText"))->text(), QStringLiteral("Level %1").arg(board.questLevel));
    EXPECT_EQ(banner->findChild<QLabel *>(QStringLiteral("levelPoints"))->text(),
              QStringLiteral("%1 / %2 pts").arg(board.questPoints).arg(board.nextLevelAt));
    shoot(QStringLiteral("dashboard-01-wide"));

    // "View all" leads to the Activity log.
    dashboard->viewAllButton()->setFocus();
    QTest::keyClick(dashboard->viewAllButton(), Qt::Key_Space);
    EXPECT_EQ(container->read(requestedSectionProvider), std::optional(BrevadineSection::activityLog));
    // The request is still set after the click; it is cleared so that it doesn't linger in the
    // container during the steps that follow.
    requestedSectionProvider.notifier(*container).clear();

    // Opened again after scenes were made elsewhere (an import, say): the library is counted anew.
    dashboard->hide();
    // The chapter and the scene are made through the client while the dashboard is hidden, so the
    // section has to count again when it is shown; the figures it held are out of date.
    const Chapter chapter = server::testing::addFirstChapter(*author->client, draftId);
    finish(author->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Imported")}));
    dashboard->show();
    ASSERT_TRUE(spinUntil([&] { return values(dashboard->libraryGroup()).contains(QStringLiteral("Chapters=2")); }))
        << values(dashboard->libraryGroup()).join(u", ").toStdString();
    // The check only says that the old count is gone; the exact number of scenes is left open.
    EXPECT_FALSE(values(dashboard->libraryGroup()).contains(QStringLiteral("Scenes=1")));

    window.resize(480, 900);
    ASSERT_TRUE(spinUntil([&] { return dashboard->isNarrow(); }));
    shoot(QStringLiteral("dashboard-02-narrow"));
    delete dashboard;   // it reads the container that a restart replaces

    // A moderator, signed in anew: the two queue cards, which open the moderation queue.
    AuthorProfile moderator = *server->records().find<AuthorProfile>(author->profile.id);
    // The flag is set in two places: in the stored record, which the server reads, and in the
    // fixture's own profile, which is copied into the new app's context below.
    moderator.isModerator = true;
    server->records().put(moderator, server::RecordPlace{.ownerId = moderator.id});
    author->profile.isModerator = true;
    // A restart gives a new container, so the zone and the profile are set once more before the
    // new dashboard is built.
    startApp();
    container->overrideWithValue(localTimeZoneProvider, QTimeZone("America/Anchorage"));
    appContext(*container).authorProfile = author->profile;
    window.resize(1200, 800);
    dashboard = show(new DashboardSection(*container));
    // Five cards are the author's three plus two queue cards. The size is tested first, which
    // keeps the look at the fourth card within the list while there are still only three.
    ASSERT_TRUE(spinUntil([&] { return dashboard->communityGroup()->cards().size() == 5 && !dashboard->isBusy()
                                       && dashboard->communityGroup()->cards()[3]->value() == u"2"; }));
    EXPECT_EQ(values(dashboard->communityGroup()).mid(3), (QStringList{"Posts Pending=2 (review queue)", "Comments Pending=0 (review queue)"}));
    DashboardStatCard *queue = dashboard->communityGroup()->cards()[4];
    EXPECT_TRUE(queue->hasAction());
    queue->setFocus();
    // The card is opened from the keyboard. It has to set both the part of the social section and
    // the section itself; the section alone would not lead to the queue.
    QTest::keyClick(queue, Qt::Key_Return);
    EXPECT_EQ(container->read(socialSubSectionProvider), SocialSubSection::moderation);
    EXPECT_EQ(container->read(requestedSectionProvider), std::optional(BrevadineSection::social));
    shoot(QStringLiteral("dashboard-03-moderator"));
}

TEST_F(HomeScreens, TheHeatMapsBusiestDaysTakeTheAccentWhileTheDashboardIsOpen)
{
    // The only goal in the store is also the largest day, so its cell has the top level whatever
    // its number of words.
    storeGoal("2026-12-23T18:00:00Z", 900);   // today: the busiest day, drawn in the accent itself too
    DashboardSection *dashboard = show(new DashboardSection(*container));
    WritingHeatmap *heatmap = dashboard->heatmap();
    ASSERT_TRUE(spinUntil([&] { return heatmap->heatmap().largest == 900; }));
    // Takes a new picture at each call and looks for one pixel of exactly this colour. Blended
    // edges don't match, so a hit means an area really filled with it.
    const auto drawsIn = [&](QRgb rgb) {
        const QColor color = QColor::fromRgb(rgb);
        const QImage picture = heatmap->grab().toImage();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) == color)
                    return true;
        return false;
    };
    // Chosen on the settings page meanwhile; the legend's last square is the accent at full strength.
    finish(accentColorProvider.notifier(*container).setColor(0xFF62A5A3));
    // Nothing reopens or reloads the dashboard here: the open heat map has to notice the new
    // accent and repaint by itself.
    ASSERT_TRUE(spinUntil([&] { return drawsIn(0xFF62A5A3); }));
    // Checked after the new colour has appeared: neither of these two shades may be left in a cell
    // or in the legend.
    EXPECT_FALSE(drawsIn(0xFF6366F1));
    EXPECT_FALSE(drawsIn(0xFF4F46E5));
    shoot(QStringLiteral("dashboard-04-heat-map-teal"));
}

TEST_F(HomeScreens, TheActivityLogSearchAndChipsFilterTogetherAndAnUnknownComponentKeepsItsEntry)
{
    // Five entries with known components. Four have the word in one of their two lines, the second
    // entry only in its lower line, and the book entry has it in neither.
    logged(EventComponent::scene, "Created scene Harbour", "2026-12-23T10:00:00Z");
    logged(EventComponent::scene, "Renamed scene", "2026-12-23T09:00:00Z", QStringLiteral("Harbour at dawn"));
    logged(EventComponent::chapter, "Created chapter Harbour", "2026-12-23T08:00:00Z");
    logged(EventComponent::book, "Exported book Winter", "2026-12-22T08:00:00Z");
    logged(EventComponent::scene, "Deleted scene harbour", "2026-12-21T08:00:00Z");
    // One of a component this build does not know, stored as a newer server would send it.
    ActivityLog future{.component = EventComponent::server, .description = QStringLiteral("Synced with the harbour service"),
                       .authorId = author->profile.id};
    future.timestamp = atTime("2026-12-23T11:00:00Z");
    // The typed record can't hold a name outside the enum, so the entry is written out, the name
    // replaced and the result stored as plain JSON.
    Json body = future.toJson();
    body["component"] = "harbourService";
    server->records().putJson("ActivityLog", future.id, server::RecordPlace{.ownerId = author->profile.id}, body);
    // The entries went into the store without the app's knowledge, so whatever it may already have
    // loaded is dropped and read anew.
    container->invalidate(authorActivityLogProvider);

    ActivityLogSection *log = show(new ActivityLogSection(*container));
    ASSERT_TRUE(spinUntil([&] { return log->model()->totalCount() == 6; }));
    EXPECT_EQ(log->countLine(), u"Showing 6 of 6 entries");
    // The newest entry is on top. It keeps its text and its place, with the component unset.
    EXPECT_EQ(log->model()->entry(0).description, u"Synced with the harbour service");
    EXPECT_FALSE(log->model()->entry(0).component.has_value());
    // Finds a chip by the component name it carries as a property. An unknown name gives a null
    // pointer, which the calls below use without a check, so pass only names that have a chip.
    const auto chip = [&](const char *component) {
        for (FilterChip *each : log->chips())
            if (each->property("component").toString() == QLatin1String(component))
                return each;
        return static_cast<FilterChip *>(nullptr);
    };
    // The total includes the entry with the unknown component. The task chip is there with a count
    // of 0, so a component without entries keeps its chip.
    EXPECT_EQ(chip("all")->count(), 6);
    EXPECT_EQ(chip("scene")->count(), 3);
    EXPECT_EQ(chip("task")->count(), 0);
    EXPECT_EQ(log->chips().size(), 15U);
    shoot(QStringLiteral("activity-log-01-all"));

    // A word in capitals finds it in any case, in either line; a blank after it ends a match.
    log->searchBox()->setFocus();
    // Four of the known entries and the unknown one match; only the book entry drops out. The
    // count line is read right after the keys, so the filter has to follow each change of the text
    // without delay.
    QTest::keyClicks(log->searchBox(), QStringLiteral("HARBOUR"));
    EXPECT_EQ(log->countLine(), u"Showing 5 of 6 entries");
    QTest::keyClicks(log->searchBox(), QStringLiteral(" "));
    EXPECT_EQ(log->countLine(), u"Showing 2 of 6 entries");   // "harbour at dawn" and "harbour service"
    QTest::keyClick(log->searchBox(), Qt::Key_Backspace);

    // The scene chip from the keyboard: both filters apply, and the counts stay.
    chip("scene")->setFocus();
    // All three scene entries contain the word, one of them in its second line, so both filters
    // together leave 3.
    QTest::keyClick(chip("scene"), Qt::Key_Space);
    EXPECT_EQ(log->componentFilter(), std::optional(EventComponent::scene));
    EXPECT_EQ(log->countLine(), u"Showing 3 of 6 entries");
    EXPECT_EQ(chip("scene")->count(), 3);
    shoot(QStringLiteral("activity-log-02-scene-and-search"));
    QTest::keyClick(chip("scene"), Qt::Key_Space);   // again: all components
    EXPECT_FALSE(log->componentFilter().has_value());
    // The word is still in the search box and there are no task entries, so the list is empty and
    // its place is taken by a text.
    QTest::keyClick(chip("task"), Qt::Key_Space);
    EXPECT_EQ(log->bodyText(), u"No results for the current search or filter.");
    chip("all")->setFocus();
    QTest::keyClick(chip("all"), Qt::Key_Space);
    // The "all" chip lifts only the component filter; the search text stays until Escape clears it
    // below.
    EXPECT_FALSE(log->componentFilter().has_value());
    log->searchBox()->setFocus();
    QTest::keyClick(log->searchBox(), Qt::Key_Escape);   // clears the search
    EXPECT_EQ(log->countLine(), u"Showing 6 of 6 entries");

    window.resize(480, 860);
    QApplication::processEvents();
    shoot(QStringLiteral("activity-log-03-narrow"));
}

TEST_F(HomeScreens, TheNotificationPanelReadsMarksAndDeletesOnTheServer)
{
    appTime.setWallClock(clock.currentTime());   // the ages against the server's own times
    // Held to the end of the test, so that the stream has a listener while the panel is open. The
    // callback is empty because the test looks at the panel, not at the events.
    Subscription stream = container->listen(notificationStreamProvider, [](const auto *, const auto &) {});
    // Creates a notification through the server, which both stores and publishes it, and returns
    // the stored one. The clock moves on by a second after each, so no two share a time and their
    // order is certain.
    const auto notify = [&](EventComponent component, const char *title, std::optional<QString> body = std::nullopt) {
        AppNotification made{.authorId = author->profile.id, .component = component, .title = QString::fromLatin1(title),
                             .createdAt = appTime.currentTime()};
        made.body = std::move(body);
        const AppNotification stored = finish(author->client->notifications.createNotification(made));
        clock.advance(std::chrono::seconds(1));   // the server lists the newest first
        return stored;
    };
    notify(EventComponent::task, "Task assigned", QStringLiteral("Bob assigned you \"Map\""));
    notify(EventComponent::collaboration, "Invited to a team");
    // Reads the store anew at each call, which lets the waits below see what has really reached
    // the server and not just what the panel shows.
    const auto onServer = [&] { return server->records().ofOwner<AppNotification>(author->profile.id); };

    NotificationPanel *panel = show(new NotificationPanel(*container));
    ASSERT_TRUE(spinUntil([&] { return panel->model()->rowCount() == 2; }));
    // Published while the panel is open: on top.
    notify(EventComponent::backup, "Backup finished");   // stored, then pushed on the author's stream
    ASSERT_TRUE(spinUntil([&] { return panel->model()->rowCount() == 3; }));
    EXPECT_EQ(panel->model()->notification(0).title, u"Backup finished");
    shoot(QStringLiteral("notifications-01-panel"));

    // A click on an unread tile marks it read on the server.
    NotificationListView *list = panel->list();
    // The id is noted before the click, because row numbers can change when the list reloads and
    // the id can't.
    const Uuid first = panel->model()->notification(0).id;
    // An item view takes its mouse events on the viewport, and visualRect is in the viewport's
    // coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(panel->model()->index(0)).center());
    ASSERT_TRUE(spinUntil([&] { return server->records().find<AppNotification>(first)->isRead; }));
    // The panel is awaited separately from the server. Reading a notification changes its flag
    // only: it keeps its row, and the number of rows stays 3.
    ASSERT_TRUE(spinUntil([&] { return panel->model()->rowCount() == 3 && panel->model()->notification(0).id == first
                                       && panel->model()->notification(0).isRead; }));

    click(panel->findChild<QPushButton *>(QStringLiteral("markAllRead")));
    ASSERT_TRUE(spinUntil([&] { return std::ranges::all_of(onServer(), &AppNotification::isRead); }));
    // Each row is looked at as well, since the server may be done before the panel has taken over
    // the change.
    ASSERT_TRUE(spinUntil([&] {
        for (int row = 0; row < panel->model()->rowCount(); ++row)
            if (!panel->model()->notification(row).isRead)
                return false;
        return true;
    }));

    // The × shows only while the pointer is over a tile; cancelling keeps the notification.
    const QModelIndex second = panel->model()->index(1);
    // Taken now, because after the deletion the row holds another notification or none. The index
    // above can be used again after Cancel, as cancelling leaves the model unchanged.
    const Uuid secondId = panel->model()->notification(1).id;
    moveOver(list->viewport(), list->visualRect(second).center());
    // An ASSERT, because the clicks below aim at the tile's ×, which is there only while this row
    // is hovered.
    ASSERT_EQ(list->hoveredRow(), 1);
    shoot(QStringLiteral("notifications-02-hovered"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->closeRectOf(second).center());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    screenshot(QStringLiteral("notifications-03-delete-one"));
    click(button(QStringLiteral("Cancel")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    // Cancel must not have sent anything: all three are still stored.
    EXPECT_EQ(onServer().size(), 3U);
    // The dialog came between, so the pointer is moved over the tile again to bring the × back
    // before the second click.
    moveOver(list->viewport(), list->visualRect(second).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->closeRectOf(second).center());
    confirm(QStringLiteral("Delete"));
    // Waits for both sides: the record is gone from the store and the panel has dropped its row.
    ASSERT_TRUE(spinUntil([&] { return !server->records().find<AppNotification>(secondId) && panel->model()->rowCount() == 2; }));

    // Delete all, after its confirmation.
    click(panel->findChild<QToolButton *>(QStringLiteral("deleteAllNotifications")));
    // The wait is here for the picture. The one inside confirm then finds the dialog already open
    // and goes straight on to the button.
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    screenshot(QStringLiteral("notifications-04-delete-all"));
    confirm(QStringLiteral("Delete all"));
    // An empty store is not enough; the panel has to show its text for an empty list too.
    ASSERT_TRUE(spinUntil([&] { return onServer().empty() && panel->stateText() == u"No notifications yet"; }));
    shoot(QStringLiteral("notifications-05-empty"));

    // One of a component this build does not know, beside a known one: both are listed.
    notify(EventComponent::task, "Known");
    // The clock has moved on a second since the known notification was made, so this one is newer
    // and belongs in row 0.
    AppNotification future{.authorId = author->profile.id, .component = EventComponent::server, .title = QStringLiteral("From the future"),
                           .createdAt = clock.currentTime()};
    Json body = future.toJson();
    body["component"] = "satelliteLink";
    // Stored as JSON for the same reason as the log entry above. This way round createNotification
    // nothing is announced to the panel, so the list has to be invalidated by hand.
    server->records().putJson("AppNotification", future.id, server::RecordPlace{.ownerId = author->profile.id}, body);
    container->invalidate(notificationsProvider);
    ASSERT_TRUE(spinUntil([&] { return panel->model()->rowCount() == 2; }));
    // Being listed is the point: the unknown name costs the notification its component, but
    // neither its title nor its place at the top.
    EXPECT_FALSE(panel->model()->notification(0).component.has_value());
    EXPECT_EQ(panel->model()->notification(0).title, u"From the future");
}

} // namespace
} // namespace brevadine::app::testing
