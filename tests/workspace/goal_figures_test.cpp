// tests/workspace/goal_figures_test.cpp: the goals panels' figures apart from their widgets: the
// reading time, typed targets (grouped digits, negatives), deadline days across daylight-saving
// changes, the sprint on a hand-driven clock, the open quests and the timeline coordinate labels.
#include "app/events/app_event.h"
#include "app/writing_panels/goal_figures.h"
#include "app/writing_panels/quest_tracker_panel.h"
#include "app/writing_panels/timeline_panel.h"
#include "app/writing_panels/writing_sprint.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace std::chrono_literals;
using protocol::Timestamp;
using testing_support::PrintTo;

struct ReadingCase
{
    // Becomes the last part of the test's name, so it must be unique in its list and hold only
    // letters, digits and underscores.
    const char *name;
    qint64 words;
    QString shown;
};

class ReadingTime : public ::testing::TestWithParam<ReadingCase> {};

// The expected texts follow 250 words a minute: 1234 / 250 = 4.936 is shown with all its decimals,
// 1000 / 250 = 4 still gets its ".0", and 249 words stay below one minute and get the fixed text.
TEST_P(ReadingTime, IsTheUnroundedMinutesWithAFraction)
{
    EXPECT_EQ(readingTimeText(GetParam().words), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Words, ReadingTime, ::testing::Values(
    ReadingCase{"none", 0, QStringLiteral("Less than 1 min")},
    ReadingCase{"just_under_a_minute", 249, QStringLiteral("Less than 1 min")},
    ReadingCase{"one_minute", 250, QStringLiteral("1.0 min")},
    ReadingCase{"four_minutes", 1000, QStringLiteral("4.0 min")},
    ReadingCase{"unrounded", 1234, QStringLiteral("4.936 min")}),
    [](const auto &info) { return std::string(info.param.name); });

// One typed text and its reading. An empty value has two meanings that the refused flag keeps
// apart: a text that could not be accepted, or a blank field that asks for no target.
struct TargetCase
{
    const char *name;
    QString typed;
    // The lowest number accepted: with 1 a typed zero is refused, with 0 it is a target like any
    // other.
    qint64 smallest;
    std::optional<qint64> value;
    bool refused;
};

class TypedTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TypedTarget, ReadsGroupedDigitsAndRefusesWhatItCannotRead)
{
    const TargetCase &row = GetParam();
    const TargetReading read = readTarget(row.typed, row.smallest);
    EXPECT_EQ(read.value, row.value);
    // Only the presence of an error is compared, not its wording; the message is printed when the
    // row fails.
    EXPECT_EQ(!read.error.isEmpty(), row.refused) << read.error.toStdString();
}

// Grouping marks must be of one kind and stand before groups of three digits, so "1,000" is read,
// while "1,00" and "1,000 000" are refused. Spaces around the number are dropped, and text of
// spaces alone is no error. The too_large row lies beyond the largest qint64, about 9.2e18, and
// has to be refused instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(Texts, TypedTarget, ::testing::Values(
    TargetCase{"plain", QStringLiteral(" 80000 "), 1, 80000, false},
    TargetCase{"comma_grouped", QStringLiteral("1,000"), 1, 1000, false},
    TargetCase{"space_grouped", QStringLiteral("80 000"), 1, 80000, false},
    TargetCase{"millions", QStringLiteral("1,250,000"), 1, 1250000, false},
    TargetCase{"bad_group", QStringLiteral("1,00"), 1, std::nullopt, true},
    TargetCase{"mixed_marks", QStringLiteral("1,000 000"), 1, std::nullopt, true},
    TargetCase{"words", QStringLiteral("lots"), 1, std::nullopt, true},
    TargetCase{"fraction", QStringLiteral("12.5"), 0, std::nullopt, true},
    TargetCase{"negative", QStringLiteral("-5"), 1, std::nullopt, true},
    TargetCase{"negative_where_zero_is_allowed", QStringLiteral("-5"), 0, std::nullopt, true},
    TargetCase{"zero_for_a_deadline", QStringLiteral("0"), 1, std::nullopt, true},
    TargetCase{"zero_for_a_document", QStringLiteral("0"), 0, 0, false},
    TargetCase{"empty_asks_for_none", QStringLiteral("  "), 0, std::nullopt, false},
    TargetCase{"too_large", QStringLiteral("99999999999999999999"), 0, std::nullopt, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Local midnights around a daylight-saving change are 23 or 25 hours apart; the days between two
// dates are still calendar days, and "today" is the zone's date of the instant.
struct DeadlineCase
{
    const char *name;
    const char *zone;
    const char *now;   // UTC
    QDate deadline;
    qint64 days;
};

class DeadlineDays : public ::testing::TestWithParam<DeadlineCase> {};

TEST_P(DeadlineDays, CountCalendarDaysInTheZone)
{
    const DeadlineCase &row = GetParam();
    const QTimeZone zone(row.zone);
    // The zone comes from the machine's time zone data. Without this check an unknown zone would
    // show up as a wrong number of days.
    ASSERT_TRUE(zone.isValid()) << row.zone;
    // The instant is turned into a date in the zone first, and the days are counted between dates
    // only, so the length of a day never enters.
    const QDate today = localDay(Timestamp::parse(QString::fromLatin1(row.now)), zone);
    EXPECT_EQ(daysUntil(today, row.deadline), row.days);
}

// In the first row 22:30 UTC is 23:30 in Berlin, still March 28. Only 47 hours lie between that
// day's midnight and the one of March 30, so dividing by 24 would give 1 instead of 2. In the late
// evening row 03:30 UTC is 23:30 of March 8 in New York, so one day is left although UTC already
// has March 9.
INSTANTIATE_TEST_SUITE_P(Zones, DeadlineDays, ::testing::Values(
    DeadlineCase{"berlin_spring_forward", "Europe/Berlin", "2026-03-28T22:30:00Z", QDate(2026, 3, 30), 2},
    DeadlineCase{"berlin_before_the_change", "Europe/Berlin", "2026-03-27T12:00:00Z", QDate(2026, 3, 30), 3},
    DeadlineCase{"berlin_fall_back", "Europe/Berlin", "2026-10-24T10:00:00Z", QDate(2026, 10, 26), 2},
    DeadlineCase{"new_york_spring_forward", "America/New_York", "2026-03-07T17:00:00Z", QDate(2026, 3, 9), 2},
    DeadlineCase{"new_york_late_evening_is_still_that_day", "America/New_York", "2026-03-09T03:30:00Z", QDate(2026, 3, 9), 1},
    DeadlineCase{"today", "Europe/Berlin", "2026-06-01T08:00:00Z", QDate(2026, 6, 1), 0},
    DeadlineCase{"yesterday", "Europe/Berlin", "2026-06-01T08:00:00Z", QDate(2026, 5, 31), -1}),
    [](const auto &info) { return std::string(info.param.name); });

// 1000 words over 3 days are 333.3 a day, rounded up to 334 so that the target is met in time.
// With 0 days left the division is by one day, which gives all 1200 words.
TEST(DeadlineFigures, WordsPerDayRoundUpAndTheLastDayCountsAsOne)
{
    EXPECT_EQ(wordsPerDay(1000, 3), 334);
    EXPECT_EQ(wordsPerDay(1200, 0), 1200);
    EXPECT_EQ(wordsPerDay(0, 5), 0);
}

TEST(DeadlineFigures, TheStoredDayReadsBackAndAnythingElseIsNoDeadline)
{
    EXPECT_EQ(deadlineDayText(QDate(2026, 3, 31)), QStringLiteral("2026-03-31T00:00:00.000"));
    EXPECT_EQ(parseDeadlineDay(deadlineDayText(QDate(2026, 3, 31))), QDate(2026, 3, 31));
    // The UTC mark does not shift the day: the date is the one written in the text, whatever zone
    // the machine is in.
    EXPECT_EQ(parseDeadlineDay(QStringLiteral("2026-03-31T00:00:00.000Z")), QDate(2026, 3, 31));
    EXPECT_EQ(parseDeadlineDay(QStringLiteral("next Tuesday")), std::nullopt);
    EXPECT_EQ(parseDeadlineDay(QString()), std::nullopt);
}

// Parts of a second are cut off, not rounded: 61900 ms is 1 minute and 1.9 seconds, shown as
// 01:01. A time below zero is shown as 00:00.
TEST(SprintClock, ShowsWholeMinutesAndSeconds)
{
    EXPECT_EQ(sprintClockText(15min), QStringLiteral("15:00"));
    EXPECT_EQ(sprintClockText(61900ms), QStringLiteral("01:01"));
    EXPECT_EQ(sprintClockText(25min + 59s), QStringLiteral("25:59"));
    EXPECT_EQ(sprintClockText(-3s), QStringLiteral("00:00"));
}

// ---- the sprint on a hand-driven clock

class Sprint : public ::testing::Test
{
protected:
    // The hooks look at the fixture when they are called, so a test writes by changing words and
    // then moving the clock.
    WritingSprint sprint{clock, WritingSprint::Hooks{.currentWords = [this] { return words; },
                                                     .changed = [this] { ++redraws; },
                                                     .completed = [this](int minutes, qint64 written) {
                                                         // The timer is gone before the result is told.
                                                         timersAtCompletion = clock.pendingTimers();
                                                         results.emplace_back(minutes, written);
                                                     }}};
    protocol::testing::ManualClock clock;
    qint64 words = 1000;
    int redraws = 0;
    // Starts above zero, so the 0 that a test expects can only have been stored by the completed
    // hook.
    size_t timersAtCompletion = 99;
    std::vector<std::pair<int, qint64>> results;
};

// Of the 300 seconds 150 + 1 have passed at the first check, which leaves 149 and a progress of 1
// - 149 / 300, about 0.503. The words are counted from the 1000 there were at the start, so 1120
// make 120. The last 149 seconds end the sprint exactly.
TEST_F(Sprint, RunsToItsEndAndTellsItsResultExactlyOnce)
{
    sprint.setMinutes(5);
    sprint.start();
    EXPECT_TRUE(sprint.isRunning());
    EXPECT_EQ(sprint.remaining(), 5min);
    clock.advance(150s);
    words = 1120;
    clock.advance(1s);
    EXPECT_EQ(sprint.words(), 120);
    EXPECT_EQ(sprint.remaining(), 149s);
    EXPECT_NEAR(sprint.progress(), 1.0 - 149.0 / 300.0, 1e-9);
    clock.advance(149s);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front(), std::make_pair(5, qint64(120)));
    EXPECT_EQ(timersAtCompletion, 0u);
    EXPECT_TRUE(sprint.isFinished());
    EXPECT_FALSE(sprint.isRunning());
    EXPECT_EQ(sprint.words(), 120);
    clock.advance(10min);   // nothing left to tick
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

// No length is set, so this also shows the default of 15 minutes, to which cancel() returns. The
// further 20 minutes go past the moment when the sprint would have ended.
TEST_F(Sprint, StoppedHalfwayReturnsToIdleWithoutAResult)
{
    sprint.start();
    clock.advance(7min);
    sprint.cancel();
    EXPECT_FALSE(sprint.isRunning());
    EXPECT_FALSE(sprint.isFinished());
    EXPECT_EQ(sprint.remaining(), 15min);
    EXPECT_EQ(clock.pendingTimers(), 0u);
    clock.advance(20min);
    EXPECT_TRUE(results.empty());
}

// 900 words after a start at 1000 would be -100; the result is held at 0.
TEST_F(Sprint, WordsThatWentDownCountAsNone)
{
    sprint.setMinutes(5);
    sprint.start();
    words = 900;
    clock.advance(5min);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().second, 0);
}

// Destroying a running sprint has to take its timer off the clock, or the clock would later call
// into an object that is gone. The completed hook adds an empty pair, so a single call would
// already show in results.
TEST_F(Sprint, DroppedWhileRunningTellsNothing)
{
    auto running = std::make_unique<WritingSprint>(clock, WritingSprint::Hooks{.currentWords = [] { return qint64(0); },
                                                                               .changed = [] {},
                                                                               .completed = [this](int, qint64) { results.emplace_back(); }});
    running->start();
    running.reset();
    clock.advance(30min);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

// Three starts give two results: the first and the third run their 10 minutes, the second is
// cancelled. The chosen length survives the cancel, and choosing another one leaves the finished
// state.
TEST_F(Sprint, AChipLeavesTheFinishedStateAndStartAnotherStartsAfresh)
{
    sprint.setMinutes(10);
    sprint.start();
    clock.advance(10min);
    ASSERT_TRUE(sprint.isFinished());
    sprint.start();
    EXPECT_FALSE(sprint.isFinished());
    EXPECT_EQ(sprint.words(), 0);
    sprint.cancel();
    sprint.start();
    clock.advance(10min);
    sprint.setMinutes(25);
    EXPECT_FALSE(sprint.isFinished());
    EXPECT_EQ(sprint.remaining(), 25min);
    EXPECT_EQ(results.size(), 2u);
}

// ---- quests

protocol::QuestBoardEntry entry(const char *name, qint64 done, qint64 repeatable)
{
    protocol::QuestBoardEntry made;
    made.quest = protocol::Quest{.name = QString::fromLatin1(name), .goalAmount = 5, .repeatable = repeatable};
    // Set against the quest's repeatable count, this decides whether the quest is still open.
    made.completionsThisPeriod = done;
    return made;
}

// A quest is open while its completions are below its repeatable count: "a" with 0 of 1 and "c"
// with 2 of 3 stay, "b" with 1 of 1 and "d" with 3 of 3 drop out.
TEST(OpenQuests, AreThoseWithCompletionsLeftInTheBoardsOrder)
{
    protocol::QuestBoard board;
    board.entries = {entry("a", 0, 1), entry("b", 1, 1), entry("c", 2, 3), entry("d", 3, 3)};
    std::vector<QString> names;
    for (const protocol::QuestBoardEntry &open : openQuests(board))
        names.push_back(open.quest->name);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));
}

// ---- timeline coordinate labels

struct CoordinateCase
{
    const char *name;
    protocol::Timeline timeline;
    protocol::TimelineEvent event;
    // Empty where the event has no place that can be shown.
    std::optional<QString> label;
};

// Start and end have defaults, so a row names them only when a missing bound is what it tests.
protocol::Timeline numericTimeline(std::optional<QString> prefix, std::optional<QString> suffix, std::optional<double> start = 0,
                                   std::optional<double> end = 100)
{
    return protocol::Timeline{.coordinateMode = protocol::TimelineCoordinateMode::numeric, .startValue = start, .endValue = end,
                              .valuePrefix = std::move(prefix), .valueSuffix = std::move(suffix)};
}

protocol::TimelineEvent numericEvent(std::optional<double> start, std::optional<double> end = std::nullopt)
{
    return protocol::TimelineEvent{.startValue = start, .endValue = end};
}

protocol::TimelineEvent datedEvent(const char *start, const char *end = nullptr)
{
    protocol::TimelineEvent event;
    event.startTimestamp = Timestamp::parse(QString::fromLatin1(start));
    if (end)
        event.endTimestamp = Timestamp::parse(QString::fromLatin1(end));
    return event;
}

class CoordinateLabel : public ::testing::TestWithParam<CoordinateCase> {};

// The zone is fixed, so the dated rows expect the same days on every machine.
TEST_P(CoordinateLabel, FollowsTheTimelinesMode)
{
    const CoordinateCase &row = GetParam();
    EXPECT_EQ(sceneTimelineCoordinateLabel(row.timeline, row.event, QTimeZone(QByteArrayLiteral("America/New_York"))), row.label);
}

// Prefix and suffix are trimmed, set off by one space and repeated on both ends of a span; a blank
// one counts as none. A numeric timeline lacking either bound gives no label, but -3 on a timeline
// from 0 to 100 is still labelled. A timeline with no mode set is read as dates.
INSTANTIATE_TEST_SUITE_P(Events, CoordinateLabel, ::testing::Values(
    CoordinateCase{"whole_number", numericTimeline(std::nullopt, std::nullopt), numericEvent(12.0), QStringLiteral("12")},
    CoordinateCase{"fraction", numericTimeline(std::nullopt, std::nullopt), numericEvent(12.5), QStringLiteral("12.5")},
    CoordinateCase{"prefix_span", numericTimeline(QStringLiteral(" Year "), std::nullopt), numericEvent(12, 15),
                   QStringLiteral("Year 12 – Year 15")},
    CoordinateCase{"suffix_span", numericTimeline(std::nullopt, QStringLiteral("AE")), numericEvent(12, 15), QStringLiteral("12 AE – 15 AE")},
    CoordinateCase{"blank_prefix", numericTimeline(QStringLiteral("  "), QStringLiteral("AE")), numericEvent(-3), QStringLiteral("-3 AE")},
    CoordinateCase{"timeline_without_end", numericTimeline(std::nullopt, std::nullopt, 0, std::nullopt), numericEvent(12), std::nullopt},
    CoordinateCase{"timeline_without_start", numericTimeline(std::nullopt, std::nullopt, std::nullopt, 10), numericEvent(12), std::nullopt},
    CoordinateCase{"event_without_start", numericTimeline(std::nullopt, std::nullopt), numericEvent(std::nullopt, 4), std::nullopt},
    CoordinateCase{"date", protocol::Timeline{}, datedEvent("2024-03-05T15:00:00Z"), QStringLiteral("March 5, 2024")},
    // 02:00 UTC is still the evening before in New York.
    CoordinateCase{"dates_in_local_time", protocol::Timeline{}, datedEvent("2024-03-05T15:00:00Z", "2024-04-01T02:00:00Z"),
                   QStringLiteral("March 5, 2024 – March 31, 2024")},
    CoordinateCase{"prefix_unused_on_dates", protocol::Timeline{.valuePrefix = QStringLiteral("Year")}, datedEvent("2024-03-05T15:00:00Z"),
                   QStringLiteral("March 5, 2024")},
    CoordinateCase{"no_date", protocol::Timeline{}, protocol::TimelineEvent{}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
