// tests/commands/home_figures_test.cpp: the figures the home screens compute on the device: the
// dashboard's number form, heat levels, heat map calendar in a zone away from UTC, task order,
// the card figures, every age text, and a component this build does not know.
#include "app/home/component_presentation.h"
#include "app/home/dashboard_figures.h"
#include "app/home/home_time.h"
#include "app/home/project_card_figures.h"
#include "app/theme/brevadine_colors.h"
#include "protocol/registry.h"
#include "tests/support/qt_printers.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace protocol;

// The strings passed in end in Z, so each is a fixed instant in UTC whatever zone the machine runs
// in; a local day comes only from the zone a test passes on.
Timestamp at(const char *iso)
{
    return Timestamp::parse(QString::fromLatin1(iso));
}

TEST(HomeFigures, DashboardNumbersGroupThousandsWhateverTheLocale)
{
    // German groups with a full stop, so a form that followed the default locale would show 1.000
    // here and fail the row that expects 1,000.
    QLocale::setDefault(QLocale(QLocale::German));
    const struct { qint64 value; const char *shown; } rows[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {1234567, "1,234,567"}, {100000, "100,000"}};
    // The checks in the loop are EXPECTs and don't leave the test, so a failing row still reaches
    // the line that resets the locale.
    for (const auto &row : rows)
        EXPECT_EQ(dashboardNumber(row.value), QString::fromLatin1(row.shown)) << row.value;
    // The default locale belongs to the whole process; left at German, it would reach the tests
    // that run after this one.
    QLocale::setDefault(QLocale::c());
}

TEST(HomeFigures, HeatLevelsSplitTheLargestDayInQuarters)
{
    // Each quarter includes its upper edge: 25 of 100 is still level 1 and 26 is level 2. One word
    // out of one is a full level 4, 0 of 0 is level 0 although there is nothing to divide by, and
    // 300 of 100 stays at 4.
    const struct { qint64 words, largest; int level; } rows[] = {
        {0, 100, 0}, {25, 100, 1}, {26, 100, 2}, {50, 100, 2}, {51, 100, 3}, {76, 100, 4}, {100, 100, 4},
        {1, 1, 4}, {0, 0, 0}, {300, 100, 4}};
    for (const auto &row : rows)
        EXPECT_EQ(heatLevel(row.words, row.largest), row.level) << row.words << "/" << row.largest;
}

// A Wednesday in a zone nine hours behind UTC, worked out by hand: the grid starts on Monday
// 2026-08-10 (19 weeks before Monday 2026-12-21); Thursday to Sunday of this week are empty.
TEST(HomeFigures, TheHeatMapCountsLocalDaysOfTheStoredTimes)
{
    const QTimeZone anchorage("America/Anchorage");
    // The zone is looked up by name in the system's time zone data. Where it is not found, the
    // test stops here, before it compares days counted in no real zone.
    ASSERT_TRUE(anchorage.isValid());
    const QDate today(2026, 12, 23);
    RecordList<AuthorWordGoal> history;
    const auto goal = [&](const char *created, qint64 words) {
        AuthorWordGoal made;
        made.createdAt = at(created);
        made.currentWordCount = words;
        history.push_back(made);
    };
    goal("2026-12-23T05:00:00Z", 40);    // still the 22nd in Anchorage
    goal("2026-12-22T20:00:00Z", 60);    // the 22nd too: one cell of 100
    goal("2026-12-23T18:00:00Z", 25);    // today
    goal("2026-01-02T12:00:00Z", 400);   // long before the grid: still the largest day
    goal("2026-08-12T08:30:00Z", 7);      // summer time: past midnight on the 12th there
    history.push_back(AuthorWordGoal{});  // no date: off the calendar
    const Heatmap map = writingHeatmap(history, today, anchorage);
    // The largest day is taken over the whole history, not just over the weeks the grid shows.
    EXPECT_EQ(map.largest, 400);
    EXPECT_EQ(map.cells.front().date, QDate(2026, 8, 10));
    // Cells lie week by week with Monday as row 0. Column 19, row 1 is cell 7 * 19 + 1 = 134, and
    // 134 days after 2026-08-10 is Tuesday 2026-12-22.
    const auto cell = [&](int column, int row) { return map.cells[size_t(7 * column + row)]; };
    // 08:30 UTC is 00:30 on the 12th at the summer offset of eight hours. With the winter offset
    // of nine it would be 23:30 on the 11th, so the 7 words would land in row 1, which the next
    // check expects to be empty.
    EXPECT_EQ(cell(0, 2).words, 7);
    EXPECT_EQ(cell(0, 1).words, 0);
    EXPECT_EQ(cell(19, 1).date, QDate(2026, 12, 22));
    EXPECT_EQ(cell(19, 1).words, 100);
    // 100 of 400 is exactly a quarter, hence level 1. Measured against the busiest day on the grid
    // alone, it would be level 4.
    EXPECT_EQ(cell(19, 1).level, 1);
    EXPECT_EQ(cell(19, 2).words, 25);
    EXPECT_FALSE(cell(19, 2).future);
    for (int row = 3; row < 7; ++row)
        EXPECT_TRUE(cell(19, row).future) << row;
    // The tooltip takes its words from the cell alone, and a day with none says so rather than
    // showing a zero.
    EXPECT_EQ(heatTooltip(cell(19, 1)), u"100 words \u00B7 Dec 22");
    EXPECT_EQ(heatTooltip(cell(19, 0)), u"No words \u00B7 Dec 21");
}

TEST(HomeFigures, TasksSortByPriorityThenDueDateThenTitleAndDueTodayIsALocalDay)
{
    const QTimeZone tokyo("Asia/Tokyo");
    // The due date is optional because an undated task has its own place in the order: after the
    // dated ones of the same priority.
    const auto task = [](const char *title, const char *status, const char *priority, std::optional<const char *> due) {
        Task made;
        made.title = QString::fromLatin1(title);
        made.status = QString::fromLatin1(status);
        made.priority = QString::fromLatin1(priority);
        if (due)
            made.dueDate = at(*due);
        return made;
    };
    // The order here differs from the expected one, so a list passed through unsorted fails. The
    // completed task is due on the day asked for and must still be in neither card. 16:00 UTC on
    // the 23rd is 01:00 on the 24th in Tokyo, which keeps the last task out of today although its
    // UTC date matches.
    const RecordList<Task> tasks{
        task("no priority", "in_progress", "", std::nullopt),
        task("medium", "in_progress", "medium", std::nullopt),
        task("high next week", "in_progress", "high", "2026-12-30T10:00:00Z"),
        task("high, no date", "in_progress", "high", std::nullopt),
        task("high tomorrow", "in_progress", "high", "2026-12-24T10:00:00Z"),
        task("Beta low", "todo", "low", "2026-12-22T16:00:00Z"),         // the 23rd in Tokyo
        task("alpha low", "todo", "low", "2026-12-23T10:00:00Z"),
        task("done today", "completed", "high", "2026-12-23T01:00:00Z"),
        task("Tokyo tomorrow", "todo", "high", "2026-12-23T16:00:00Z")};
    const TaskCards cards = taskCards(tasks, QDate(2026, 12, 23), tokyo);
    QStringList progress, today;
    for (const Task &each : cards.inProgress)
        progress << each.title;
    for (const Task &each : cards.dueToday)
        today << each.title;
    // Priority decides first, and within high the nearer date leads and the undated task closes
    // the group.
    EXPECT_EQ(progress, (QStringList{"high tomorrow", "high next week", "high, no date", "medium", "no priority"}));
    // Both are low, so the due time decides: 01:00 in Tokyo comes before 19:00, although by title
    // alpha would come before Beta.
    EXPECT_EQ(today, (QStringList{"Beta low", "alpha low"}));
}

TEST(HomeFigures, CardFiguresComeFromTheActiveDraftsAndAllTargets)
{
    // Makes a book with a single draft. The scene count is per chapter, so 2 chapters with 3
    // scenes each give the 6 scenes expected below.
    const auto book = [](std::optional<QString> genre, std::optional<qint64> target, bool active, qint64 words, int chapters, int scenes) {
        Book made;
        made.title = QStringLiteral("Book");
        made.genre = std::move(genre);
        made.targetWordCount = target;
        Draft draft;
        draft.isActive = active;
        draft.wordCount = words;
        RecordList<Chapter> chapterList;
        for (int c = 0; c < chapters; ++c) {
            Chapter chapter;
            RecordList<Scene> sceneList;
            for (int n = 0; n < scenes; ++n)
                sceneList.push_back(Scene{});
            chapter.scenes = sceneList;
            chapterList.push_back(chapter);
        }
        draft.chapters = chapterList;
        made.drafts = RecordList<Draft>{draft};
        return made;
    };
    // The target is the sum of the book's 12,000 and the creative progress entry's 3,000, so 4,500
    // words give 4,500 / 15,000 = 0.3. 23:30 UTC on 5 March is 08:30 on the 6th in Tokyo, the date
    // the card shows.
    Project targets;
    targets.books = RecordList<Book>{book(QStringLiteral("Fantasy"), 12000, true, 4500, 2, 3)};
    CreativeProgress progress;
    progress.wordTarget = 3000;
    targets.creativeProgress = RecordList<CreativeProgress>{progress};
    targets.updatedAt = at("2026-03-05T23:30:00Z");
    // A genre shared by two books is named once. The 999 and 50 words sit in inactive drafts and
    // don't count, nor do their chapters and scenes, while the 2,000 target counts although its
    // book has no active draft: 10 / 2,000 = 0.005.
    Project genres;
    genres.books = RecordList<Book>{book(QStringLiteral("Fantasy"), std::nullopt, true, 10, 1, 1),
                                    book(QStringLiteral("Fantasy"), std::nullopt, false, 999, 5, 5),
                                    book(std::nullopt, 2000, false, 50, 1, 1)};
    Project over;
    // Progress is not capped at 1: 250 of 100 gives 2.5.
    over.books = RecordList<Book>{book(QStringLiteral("Poetry"), 100, true, 250, 0, 0)};
    const QTimeZone tokyo("Asia/Tokyo");
    const QLocale numbers(QLocale::English, QLocale::UnitedStates);
    const struct { const char *name; Project project; const char *genre; const char *words; double progress; qint64 chapters, scenes; const char *edited; } rows[] = {
        {"targets", targets, "Fantasy", "4,500 / 15,000", 0.3, 2, 6, "Mar 6, 2026"},
        {"inactive_drafts", genres, "Fantasy", "10 / 2,000", 0.005, 1, 1, ""},
        {"no_books", Project{}, "No genres specified", "0 / 0", 0.0, 0, 0, ""},
        {"over_target", over, "Poetry", "250 / 100", 2.5, 0, 0, ""}};
    for (const auto &row : rows) {
        const ProjectCardFigures figures = projectCardFigures(row.project, numbers, tokyo);
        EXPECT_EQ(figures.overview.genreLine, QString::fromLatin1(row.genre)) << row.name;
        EXPECT_EQ(figures.overview.wordProgressText, QString::fromLatin1(row.words)) << row.name;
        // With no target the figure has to be a plain 0; a NaN from 0 / 0 would fail this
        // comparison. The tolerance is there because 0.3 and 0.005 have no exact binary form.
        EXPECT_NEAR(figures.overview.progress, row.progress, 1e-9) << row.name;
        EXPECT_EQ(figures.overview.chapterCount, row.chapters) << row.name;
        EXPECT_EQ(figures.overview.sceneCount, row.scenes) << row.name;
        EXPECT_EQ(figures.lastEdited, QString::fromLatin1(row.edited)) << row.name;
    }
    // Zero takes the singular, like one; the plural is first seen at two.
    EXPECT_EQ(cardCount(0, "Book", "Books"), u"0 Book");
    EXPECT_EQ(cardCount(1, "Book", "Books"), u"1 Book");
    EXPECT_EQ(cardCount(2, "Book", "Books"), u"2 Books");
}

TEST(HomeFigures, TheProjectFilterIsAPlainSubstringTestOfNameTitleAndGenre)
{
    Project project;
    project.name = QStringLiteral("Winter Book");
    Book book;
    book.title = QStringLiteral("The Frozen Sea");
    book.genre = QStringLiteral("Fantasy");
    project.books = RecordList<Book>{book};
    // The searchable texts are made from the project once and then tested against each query.
    const ProjectSearchTexts texts = projectSearchTexts(project);
    // Case is ignored but blanks are not trimmed: "winter " finds the blank inside "Winter Book",
    // while "book " fails because the name ends there. "sea fantasy" fails because a match may not
    // run from the title into the genre.
    const struct { const char *query; bool matches; } rows[] = {
        {"", true}, {"winter", true}, {"book", true}, {"frozen", true}, {"fanta", true},
        {" winter", false}, {"winter ", true}, {"book ", false}, {"sea fantasy", false}, {"poetry", false}};
    for (const auto &row : rows)
        EXPECT_EQ(projectMatches(texts, QString::fromLatin1(row.query)), row.matches) << row.query;
}

TEST(HomeFigures, AgeTextsCountWholeUnitsAndThenShowTheDate)
{
    const Timestamp now = at("2025-03-20T12:00:00Z");
    // Counts back from now; a negative number of seconds gives a time still to come, as the last
    // row needs.
    const auto before = [&](qint64 seconds) { return Timestamp::fromMillisecondsSinceEpoch(now.millisecondsSinceEpoch() - seconds * 1000); };
    // Units are cut, not rounded: 23 hours 59 minutes is still 23h. From exactly seven days on a
    // date appears instead, 20 March minus 7 being 13 March, with the day before the month in
    // notifications. A time ahead of now reads as just now, never as a negative age.
    const struct { const char *name; qint64 seconds; const char *activity; const char *notification; } rows[] = {
        {"59s", 59, "Just now", "Just now"},
        {"61s", 61, "1m ago", "1m ago"},
        {"59m", 59 * 60, "59m ago", "59m ago"},
        {"60m", 60 * 60, "1h ago", "1h ago"},
        {"23h59m", 23 * 3600 + 59 * 60, "23h ago", "23h ago"},
        {"6d", 6 * 86400, "6d ago", "6d ago"},
        {"6d23h", 6 * 86400 + 23 * 3600, "6d ago", "6d ago"},
        {"7d", 7 * 86400, "Mar 13", "13/3/2025"},
        {"15d", 15 * 86400, "Mar 5", "5/3/2025"},
        {"in_the_future", -30, "Just now", "Just now"}};
    for (const auto &row : rows) {
        EXPECT_EQ(activityAgeText(before(row.seconds), now), QString::fromLatin1(row.activity)) << row.name;
        EXPECT_EQ(notificationAgeText(before(row.seconds), now), QString::fromLatin1(row.notification)) << row.name;
    }
    EXPECT_EQ(activityAgeText(std::nullopt, now), u"");
    EXPECT_EQ(activityLogTimeText(at("2025-01-05T15:07:00Z"), QTimeZone::utc()), u"Jan 5, 2025 \u00B7 3:07 PM");
    // Nine hours on, 15:07 becomes 00:07 of the next day, which the twelve-hour clock writes as
    // 12:07 AM.
    EXPECT_EQ(activityLogTimeText(at("2025-01-05T15:07:00Z"), QTimeZone("Asia/Tokyo")), u"Jan 6, 2025 \u00B7 12:07 AM");
    // An entry without a time gets a dash in the log.
    EXPECT_EQ(activityLogTimeText(std::nullopt, QTimeZone::utc()), u"\u2014");
}

TEST(HomeFigures, AComponentThisBuildLacksReadsAsUnsetAndShowsANeutralLook)
{
    // A valid entry is written out and only its component replaced, so whatever the reader does
    // differently is due to that one value.
    Json entry = ActivityLog{.component = EventComponent::scene, .description = QStringLiteral("Wrote"), .authorId = Uuid::random()}.toJson();
    entry["component"] = "aComponentFromANewerServer";
    const ActivityLog read = ActivityLog::fromJson(entry);
    // An unknown name leaves the component unset and is no error; the description next to it has
    // to survive.
    EXPECT_FALSE(read.component.has_value());
    EXPECT_EQ(read.description, u"Wrote");
    EXPECT_EQ(activityLook(read.component).label, u"Other");
    EXPECT_EQ(activityLook(EventComponent::worldNode).label, u"World");
    EXPECT_EQ(activityLook(EventComponent::plot).icon, u"menu_book");
    const BrevadineColors colors;
    EXPECT_EQ(notificationLook(EventComponent::chapter, colors).color, QColor::fromRgba(colors.info));
    EXPECT_EQ(notificationLook(std::nullopt, colors).icon, u"notifications");
    Json notification = AppNotification{.authorId = Uuid::random(), .component = EventComponent::task, .title = QStringLiteral("T"),
                                        .createdAt = at("2025-01-01T00:00:00Z")}.toJson();
    // A value of the wrong type must end the same way as an unknown name, with the component unset
    // and the notification still read.
    notification["component"] = 7;   // not even a name
    EXPECT_FALSE(AppNotification::fromJson(notification).component.has_value());
}

} // namespace
} // namespace brevadine::app
