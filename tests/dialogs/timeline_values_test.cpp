// tests/dialogs/timeline_values_test.cpp: the numbers, checks, widest dates and picking rule of the
// timeline dialogs, at a fixed instant, in the zones at both ends of the clock.
#include "app/dialogs/timeline_values.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brevadine::app::testing {
namespace {

// Checks the functions behind the timeline dialogs without opening a window. Numbers and messages
// run as tables, where a row holds an input and the exact answer expected. Dates run once for each
// of two fixed UTC offsets, from one fixed instant, so no result hangs on the machine's clock or
// zone. The parts lean on one another: a formatted number has to parse back to the same value, and
// the event checks write their bounds in the same number format.
struct ParseCase
{
    // Becomes part of the gtest name, so it may hold only letters, digits and underscores and must
    // differ within its table.
    const char *name;
    QString text;
    std::optional<double> expected;
};
class TimelineNumberParsing : public ::testing::TestWithParam<ParseCase> {};
TEST_P(TimelineNumberParsing, ReadsDecimalTextsAndRefusesWhatIsNotFinite)
{
    const std::optional<double> parsed = parseTimelineNumber(GetParam().text);
    ASSERT_EQ(parsed.has_value(), GetParam().expected.has_value()) << GetParam().text.toStdString();
    // A row that expects a refusal is finished with the check above; there is no value to compare.
    if (parsed) {
        EXPECT_EQ(*parsed, *GetParam().expected);
    }
}
// Too large is refused, too small is not: 1e400 gives no value, but 1e-400 reads as 0. The same
// limit holds without an exponent: a 2 with 308 zeros is above the largest double, about 1.8e308,
// while a 1 with 308 zeros still fits.
INSTANTIATE_TEST_SUITE_P(Texts, TimelineNumberParsing, ::testing::Values(
    ParseCase{"padded", QStringLiteral("  12.5  "), 12.5},
    ParseCase{"signs", QStringLiteral("-3"), -3.0},
    ParseCase{"plus", QStringLiteral("+3."), 3.0},
    ParseCase{"leading_point", QStringLiteral(".25"), 0.25},
    ParseCase{"exponent_text", QStringLiteral("1e-7"), 1e-7},
    ParseCase{"tiny", QStringLiteral("1e-13"), 1e-13},
    ParseCase{"below_the_smallest_double", QStringLiteral("1e-400"), 0.0},
    ParseCase{"beyond_the_largest_double", QStringLiteral("1e400"), std::nullopt},
    ParseCase{"long_mantissa_beyond", QStringLiteral("2") + QString(308, u'0'), std::nullopt},
    ParseCase{"long_mantissa_within", QStringLiteral("1") + QString(308, u'0'), 1e308},
    ParseCase{"huge_exponent", QStringLiteral("1e99999999999999999999"), std::nullopt},
    ParseCase{"tiny_huge_exponent", QStringLiteral("5e-99999999999999999999"), 0.0},
    ParseCase{"words", QStringLiteral("Infinity"), std::nullopt},
    ParseCase{"nan", QStringLiteral("NaN"), std::nullopt},
    ParseCase{"letters", QStringLiteral("abc"), std::nullopt},
    ParseCase{"grouping", QStringLiteral("1,000"), std::nullopt},
    ParseCase{"hexadecimal", QStringLiteral("0x10"), std::nullopt},
    ParseCase{"empty", QString(), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct FormatCase
{
    const char *name;
    double value;
    QString expected;
};
class TimelineNumberFormatting : public ::testing::TestWithParam<FormatCase> {};
TEST_P(TimelineNumberFormatting, WritesTheShortestTextThatReadsBack)
{
    const QString text = formatTimelineNumber(GetParam().value);
    EXPECT_EQ(text, GetParam().expected);
    EXPECT_EQ(parseTimelineNumber(text), std::optional(GetParam().value));   // saving unchanged keeps it
}
// Plain digits go down to 0.000001, and 1e-7 takes an exponent; upwards 1e21 is still written in
// full. The row for the largest double rests on reading the text back, and the length of that text
// is checked in the test below.
INSTANTIATE_TEST_SUITE_P(Values, TimelineNumberFormatting, ::testing::Values(
    FormatCase{"whole", 3.0, QStringLiteral("3")},
    FormatCase{"half", 2.5, QStringLiteral("2.5")},
    FormatCase{"tenth", 0.1, QStringLiteral("0.1")},
    FormatCase{"negative", -1234.75, QStringLiteral("-1234.75")},
    FormatCase{"one_millionth", 1e-6, QStringLiteral("0.000001")},
    FormatCase{"ten_millionth", 1e-7, QStringLiteral("1e-7")},
    FormatCase{"below_twelve_decimals", 1e-13, QStringLiteral("1e-13")},
    FormatCase{"many_decimals", 0.1234567890123456, QStringLiteral("0.1234567890123456")},
    FormatCase{"ten_to_the_21", 1e21, QStringLiteral("1000000000000000000000")},
    FormatCase{"year_minus_9999", -9999.0, QStringLiteral("-9999")},
    FormatCase{"largest", std::numeric_limits<double>::max(), formatTimelineNumber(std::numeric_limits<double>::max())}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TimelineNumberFormatting, NoValueIsAnEmptyTextAndZeroHasNoSign)
{
    EXPECT_EQ(formatTimelineNumber(std::nullopt), QString());
    // Negative zero compares equal to zero but carries a sign, which must not reach the field as
    // -0.
    EXPECT_EQ(formatTimelineNumber(-0.0), QStringLiteral("0"));
    // About 1.8e308 has 309 digits before the point, so the text has neither an exponent nor
    // separators.
    EXPECT_EQ(formatTimelineNumber(std::numeric_limits<double>::max()).size(), 309);
}

// An empty message means that the text passes.
struct CheckCase
{
    const char *name;
    QString start;
    QString end;
    QString startMessage;
    QString endMessage;
};
class TimelineBoundChecks : public ::testing::TestWithParam<CheckCase> {};
TEST_P(TimelineBoundChecks, AnswerTheFieldsMessages)
{
    EXPECT_EQ(checkTimelineNumber(GetParam().start), GetParam().startMessage);
    // The end check also takes the start's text, because the order can only be judged from both.
    EXPECT_EQ(checkTimelineEndValue(GetParam().end, GetParam().start), GetParam().endMessage);
}
// The three refusals: nothing typed, something that isn't a finite number, and an end below its
// start.
const QString kNumber = QStringLiteral("Enter a number");
const QString kFinite = QStringLiteral("Enter a finite number");
const QString kOrder = QStringLiteral("End value must be greater than or equal to start value");
// Spaces alone count as nothing typed, while words, NaN and 1e999 count as not finite. With the
// start unreadable, an end of -5 passes: there is no number to set it against, and the start has
// its own message.
INSTANTIATE_TEST_SUITE_P(Bounds, TimelineBoundChecks, ::testing::Values(
    CheckCase{"padded", QStringLiteral("  12.5  "), QStringLiteral("100"), {}, {}},
    CheckCase{"blank", QStringLiteral("   "), QString(), kNumber, kNumber},
    CheckCase{"not_finite", QStringLiteral("Infinity"), QStringLiteral("1e999"), kFinite, kFinite},
    CheckCase{"nan_and_words", QStringLiteral("NaN"), QStringLiteral("abc"), kFinite, kFinite},
    CheckCase{"earlier_end", QStringLiteral("10"), QStringLiteral("5"), {}, kOrder},
    CheckCase{"equal", QStringLiteral("5"), QStringLiteral("5"), {}, {}},
    CheckCase{"start_unreadable", QStringLiteral("x"), QStringLiteral("-5"), kFinite, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EventValueChecks, BoundsAreWrittenInTheAxisNumberFormat)
{
    const TimelineValueRange percent{0, 100};
    EXPECT_EQ(checkEventStartValue(QStringLiteral("150"), percent), QStringLiteral("Start must be between 0 and 100"));
    EXPECT_EQ(checkEventStartValue(QStringLiteral("150"), TimelineValueRange{0.5, 2.0}),
              QStringLiteral("Start must be between 0.5 and 2"));
    EXPECT_EQ(checkEventStartValue(QStringLiteral("1"), TimelineValueRange{1e-13, 1e21}), QString());
    // 0 misses the lower bound by only 1e-13 and is still refused, so there is no tolerance. A
    // bound rounded to 0 in the message would make the refusal look wrong.
    EXPECT_EQ(checkEventStartValue(QStringLiteral("0"), TimelineValueRange{1e-13, 1e21}),
              QStringLiteral("Start must be between 1e-13 and 1000000000000000000000"));
    EXPECT_EQ(checkEventStartValue(QString(), percent), QStringLiteral("Enter a finite start value"));
    // The bounds belong to the range, and padding around the number is ignored.
    EXPECT_EQ(checkEventStartValue(QStringLiteral(" 100 "), percent), QString());

    EXPECT_EQ(checkEventEndValue(QStringLiteral("1e400"), QStringLiteral("1"), true, percent),
              QStringLiteral("Enter a finite end value"));
    // The third argument says whether the event has an end. When it is false, even a text that
    // can't be read passes.
    EXPECT_EQ(checkEventEndValue(QStringLiteral("1e400"), QStringLiteral("1"), false, percent), QString());
    EXPECT_EQ(checkEventEndValue(QStringLiteral("101"), QStringLiteral("1"), true, percent),
              QStringLiteral("End must be between 0 and 100"));
    // 4 lies within 0 to 100, so it is refused only for coming before 5.
    EXPECT_EQ(checkEventEndValue(QStringLiteral("4"), QStringLiteral("5"), true, percent),
              QStringLiteral("End must be greater than or equal to start"));
    EXPECT_EQ(checkEventEndValue(QStringLiteral("5"), QStringLiteral("5"), true, percent), QString());
    // An unreadable start gives nothing to compare with, so the end is judged by the range alone.
    EXPECT_EQ(checkEventEndValue(QStringLiteral("4"), QStringLiteral("?"), true, percent), QString());
}

// Both ends of the world's clock: a day apart in calendar terms at the same instant.
class TimelineZones : public ::testing::TestWithParam<int> {
protected:
    // The parameter is in hours and QTimeZone takes seconds east of UTC: 14 gives 50,400 and -12
    // gives -43,200.
    QTimeZone zone() const { return QTimeZone(GetParam() * 3600); }
    // 2026-03-01T10:20:30.456Z, a fixed clock's reading.
    static protocol::Timestamp now() { return protocol::Timestamp::fromMillisecondsSinceEpoch(1772360430456); }
};

TEST_P(TimelineZones, TheWidestDatesAreLocalMidnightsOfYearsMinusAndPlus9999)
{
    const QDateTime first = timelineFirstDate(zone());
    const QDateTime last = timelineLastDate(zone());
    EXPECT_EQ(first.date(), QDate(-9999, 1, 1));
    EXPECT_EQ(last.date(), QDate(9999, 12, 31));
    EXPECT_EQ(first.time(), QTime(0, 0));
    // Stored in UTC and read back in the same zone, they stay the same local dates.
    EXPECT_EQ(localTime(instantOf(first), zone()), first);
    EXPECT_EQ(localTime(instantOf(last), zone()), last);
    // A zone with a fixed offset has no clock changes, so each day is exactly 86,400,000,000
    // microseconds long. The whole range comes to about 6.3e17, which fits in a qint64.
    EXPECT_EQ(instantOf(last).microsecondsSinceEpoch() - instantOf(first).microsecondsSinceEpoch(),
              qint64(first.daysTo(last)) * 86'400'000'000);
}

TEST_P(TimelineZones, ANewTimelineRunsThirtyDaysFromNowKeepingTheSeconds)
{
    const TimelineSpan span = defaultTimelineSpan(now(), zone());
    EXPECT_EQ(span.start.offsetFromUtc(), GetParam() * 3600);
    EXPECT_EQ(instantOf(span.start), now());
    EXPECT_EQ(instantOf(span.end).millisecondsSinceEpoch() - now().millisecondsSinceEpoch(), 2'592'000'000);
    // The fixed clock stands at 30 seconds past the minute, and an offset of whole hours leaves
    // that as it is.
    EXPECT_EQ(span.start.time().second(), 30);
}

TEST_P(TimelineZones, PickingKeepsTheOtherHalfAndAnEarlierEndIsDropped)
{
    const TimelineSpan span = defaultTimelineSpan(now(), zone());
    // Two days past the end, so that the new start overtakes it.
    const QDateTime laterStart = withPickedDate(span.start, span.end.date().addDays(2));
    // Picking a date keeps the hour and minute but drops the seconds. At +14 the span starts on 2
    // March at 00:20:30.456, and the picked start reads 00:20:00.
    EXPECT_EQ(laterStart.time(), QTime(span.start.time().hour(), span.start.time().minute()));
    EXPECT_EQ(laterStart.date(), span.end.date().addDays(2));
    // A start after the end pulls the end to exactly the new start.
    EXPECT_EQ(withPickedStart(span, laterStart), (TimelineSpan{laterStart, laterStart}));
    // An earlier start leaves the end where it was.
    const QDateTime earlierStart = withPickedTime(span.start, QTime(0, 5));
    // 0:05 comes before the start in both zones, 00:20 at +14 and 22:20 at -12, so the end has no
    // reason to move.
    EXPECT_EQ(withPickedStart(span, earlierStart), (TimelineSpan{earlierStart, span.end}));
    EXPECT_EQ(earlierStart.date(), span.start.date());
    // An end before the start is dropped; one equal to it is taken.
    EXPECT_EQ(withPickedEnd(span, withPickedDate(span.end, span.start.date().addDays(-1))), span);
    const QDateTime equal = span.start;
    EXPECT_EQ(withPickedEnd(span, equal), (TimelineSpan{span.start, equal}));
    // The widest dates can be picked, in either zone.
    const QDateTime farStart = withPickedDate(span.start, timelineFirstDate(zone()).date());
    // The date must survive the way to UTC and back even where the two disagree: at +14, 00:20 on
    // the first day is still the day before in UTC.
    EXPECT_EQ(localTime(instantOf(farStart), zone()).date(), QDate(-9999, 1, 1));
    const QDateTime farEnd = withPickedDate(span.end, timelineLastDate(zone()).date());
    EXPECT_EQ(withPickedEnd(span, farEnd).end.date(), QDate(9999, 12, 31));
}

// Changes one part of the same event at a time, so each message can be traced to a single rule.
TEST_P(TimelineZones, EventTimestampsAreCheckedRuleByRule)
{
    const TimelineSpan span = defaultTimelineSpan(now(), zone());
    // In order: the start, the end, whether there is an end, and the timeline's two bounds.
    EventTimestamps event{span.start, std::nullopt, false, span.start, span.end};
    EXPECT_EQ(checkEventTimestamps(event), QString());   // the timeline's own start, equal instants pass
    event.hasEnd = true;
    // Switching the end on without choosing one is an error of its own, reported before any
    // comparison.
    EXPECT_EQ(checkEventTimestamps(event), QStringLiteral("Choose an end date and time"));
    event.end = span.start.addSecs(-60);
    // This end is a minute before the timeline's start as well, so it breaks two rules; the order
    // message comes before the one about bounds.
    EXPECT_EQ(checkEventTimestamps(event), QStringLiteral("End must be greater than or equal to start"));
    event.end = span.end.addSecs(60);
    EXPECT_EQ(checkEventTimestamps(event), QStringLiteral("End must be within the timeline bounds"));
    event.end = span.end;
    EXPECT_EQ(checkEventTimestamps(event), QString());
    event.start = span.start.addSecs(-1);   // bounds narrowed after the event was placed
    EXPECT_EQ(checkEventTimestamps(event), QStringLiteral("Start must be within the timeline bounds"));
    // The same instant written in another zone compares equal.
    event.start = span.start.toTimeZone(QTimeZone(-GetParam() * 3600));
    // At +14 the start is now written at -14, with a clock reading 28 hours behind. Only the
    // instant may count, both against the bound and against the end.
    EXPECT_EQ(checkEventTimestamps(event), QString());
}

// The sign is spelled out because gtest names can't hold a plus or a minus.
INSTANTIATE_TEST_SUITE_P(Offsets, TimelineZones, ::testing::Values(14, -12),
                         [](const auto &info) { return info.param > 0 ? std::string("utc_plus_14") : std::string("utc_minus_12"); });

} // namespace
} // namespace brevadine::app::testing
