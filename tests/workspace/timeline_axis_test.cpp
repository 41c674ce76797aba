// tests/workspace/timeline_axis_test.cpp: the values of a timeline's axis on both kinds of scale:
// fractions and their way back with the rounding of instants, moves that keep a range's length
// inside the bounds, labels, and the errors that name what was mixed or out of order.
#include "app/timeline/timeline_axis.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;
using protocol::Timestamp;

// Raw microseconds let a test set instants one tick apart, which the rounding checks need.
Timestamp at(qint64 micros) { return Timestamp::fromMicrosecondsSinceEpoch(micros); }
Timestamp iso(const char16_t *text) { return Timestamp::parse(QStringView(text)); }
// One hour in microseconds, 3,600 seconds times 1,000,000.
constexpr qint64 kHour = 3'600'000'000;

// The argument and message of what `run` throws.
std::pair<QString, QString> refusal(const std::function<void()> &run)
{
    // Catches one error type on purpose: any other exception escapes to the test framework and
    // fails the test there.
    try {
        run();
    } catch (const TimelineArgumentError &error) {
        return {error.argument(), QString::fromUtf8(error.what())};
    }
    // Nothing thrown gives two empty strings. They match no row of the refusal table, where both
    // the argument and the message are filled in, so a call that should fail and doesn't is
    // reported.
    return {};
}

TEST(TimelineScale, FractionsAreUnclampedAndASinglePointIsTheMiddle)
{
    const TimelineScale numeric = TimelineScale::numeric(10, 20);
    // On the scale from 10 to 20 a value v gives (v - 10) / 10, so 0 gives -1 and 25 gives 1.5.
    // Values outside the bounds are not pulled in, and the way back from -0.5 gives 10 - 5 = 5.
    EXPECT_EQ(numeric.fractionFor(NumericCoordinate{10}), 0);
    EXPECT_EQ(numeric.fractionFor(NumericCoordinate{20}), 1);
    EXPECT_EQ(numeric.fractionFor(NumericCoordinate{0}), -1);
    EXPECT_EQ(numeric.fractionFor(NumericCoordinate{25}), 1.5);
    EXPECT_EQ(numeric.coordinateForFraction(-0.5), TimelineCoordinate::numeric(5));

    // A scale of zero length has no span to divide by. Whatever value goes in, the fraction is
    // 0.5, and a fraction leads back to the one point there is.
    const TimelineScale point = TimelineScale::numeric(7, 7);
    EXPECT_EQ(point.fractionFor(NumericCoordinate{-100}), 0.5);
    EXPECT_EQ(point.coordinateForFraction(0.9), TimelineCoordinate::numeric(7));

    // The span is ten days. Noon on 3 January lies 2.5 days in, hence 0.25, and 22 December lies
    // ten days before the start, hence -1.
    const TimelineScale days = TimelineScale::timestamp(iso(u"2024-01-01T00:00:00Z"), iso(u"2024-01-11T00:00:00Z"));
    EXPECT_DOUBLE_EQ(days.fractionFor(TimestampCoordinate{iso(u"2024-01-03T12:00:00Z")}), 0.25);
    EXPECT_EQ(days.fractionFor(TimestampCoordinate{iso(u"2023-12-22T00:00:00Z")}), -1);
}

TEST(TimelineScale, InstantsRoundToTheNearestMicrosecondHalvesAwayFromZero)
{
    // A span of three microseconds puts the fraction 0.5 exactly between two ticks, the one spot
    // where the direction of rounding shows.
    const TimelineScale three = TimelineScale::timestamp(at(1000), at(1003));
    EXPECT_EQ(three.coordinateForFraction(0.5), TimelineCoordinate::timestamp(at(1002)));   // 1.5 rounds up
    EXPECT_EQ(three.coordinateForFraction(-0.5), TimelineCoordinate::timestamp(at(998)));   // -1.5 rounds down
    EXPECT_EQ(three.coordinateForFraction(1), TimelineCoordinate::timestamp(at(1003)));
    // The widest bounds the wire carries still give fractions and instants, not overflow.
    const qint64 widest = Timestamp::kMaxMilliseconds * 1000;
    // The span is twice `widest`, so this covers the difference between the bounds as well as the
    // bounds themselves.
    const TimelineScale wide = TimelineScale::timestamp(at(-widest), at(widest));
    EXPECT_DOUBLE_EQ(wide.fractionFor(TimestampCoordinate{at(0)}), 0.5);
    EXPECT_EQ(wide.coordinateForFraction(1), TimelineCoordinate::timestamp(at(widest)));
    // Unheld, the result would be -widest + 40 * 2 * widest, or 79 times `widest`. An instant must
    // still be one the wire can carry, so it stops there, although the fraction itself is
    // accepted.
    EXPECT_EQ(wide.coordinateForFraction(40), TimelineCoordinate::timestamp(at(widest)));   // held at the wire's edge
}

struct MoveCase
{
    const char *name;
    double rangeStart;
    double rangeEnd;
    double newStart;
    // The start asked for, which may lie outside the scale; the expected fields tell where the
    // range ends up.
    double expectedStart;
    double expectedEnd;
};
using testing_support::PrintTo;

class NumericMove : public ::testing::TestWithParam<MoveCase> {};
TEST_P(NumericMove, KeepsTheLengthInsideTheScale)
{
    // The rows below are worked out for these bounds and must change with them.
    const TimelineScale scale = TimelineScale::numeric(0, 100);
    const MoveCase &row = GetParam();
    // The new start is held between 0 and 100 minus the range's length, and the end follows from
    // the length. Moving 0 to 10 to start at 95 gives a latest start of 90, so the result is 90 to
    // 100; a point has no length and may sit at 100 itself.
    EXPECT_EQ(scale.moveRangePreservingDuration(TimelineRange::numeric(row.rangeStart, row.rangeEnd), NumericCoordinate{row.newStart}),
              TimelineRange::numeric(row.expectedStart, row.expectedEnd));
}
// The row's name becomes part of the test's name, so names must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Moves, NumericMove, ::testing::Values(
    MoveCase{"past_the_end", 0, 10, 95, 90, 100},
    MoveCase{"before_the_start", 30, 40, -5, 0, 10},
    MoveCase{"inside", 30, 40, 50, 50, 60},
    MoveCase{"as_long_as_the_scale", 0, 100, 40, 0, 100},
    MoveCase{"point_past_the_end", 5, 5, 140, 100, 100},
    MoveCase{"point_before_the_start", 5, 5, -1, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TimelineScale, MovesOfTimestampRangesKeepTheirLength)
{
    const TimelineScale scale = TimelineScale::timestamp(iso(u"2024-01-01T00:00:00Z"), iso(u"2024-02-01T00:00:00Z"));
    // 1 March is past the scale's end, so the latest start that fits ten days counts: 1 February
    // less ten days, 22 January.
    const TimelineRange tenDays = TimelineRange::timestamp(iso(u"2024-01-02T00:00:00Z"), iso(u"2024-01-12T00:00:00Z"));
    EXPECT_EQ(scale.moveRangePreservingDuration(tenDays, TimestampCoordinate{iso(u"2024-03-01T00:00:00Z")}),
              TimelineRange::timestamp(iso(u"2024-01-22T00:00:00Z"), iso(u"2024-02-01T00:00:00Z")));
}

TEST(TimelineScale, RefusalsNameTheArgumentAndSayWhy)
{
    // The rows below capture both scales by reference, so these must live until the last row has
    // run.
    const TimelineScale numeric = TimelineScale::numeric(0, 100);
    const TimelineScale days = TimelineScale::timestamp(at(0), at(24 * kHour));
    // Shared by the rows that hand a scale a coordinate of the other kind. Comparing two
    // coordinates has its own message and names `other` instead.
    const std::pair<QString, QString> mixed{u"coordinate"_s, u"Timeline coordinates from different modes cannot be mixed"_s};
    struct Row
    {
        const char *name;
        // Deferred, so that building the table throws nothing and each call fails inside
        // `refusal`.
        std::function<void()> run;
        std::pair<QString, QString> expected;
    };
    const std::vector<Row> rows{
        {"compare across kinds", [] { (void)TimelineCoordinate::numeric(1).compareTo(TimestampCoordinate{at(0)}); },
         {u"other"_s, u"Timeline coordinates from different modes cannot be compared"_s}},
        {"less across kinds", [] { (void)(TimelineCoordinate::numeric(1) < TimelineCoordinate::timestamp(at(0))); },
         {u"other"_s, u"Timeline coordinates from different modes cannot be compared"_s}},
        {"fraction of the other kind", [&] { (void)numeric.fractionFor(TimestampCoordinate{at(0)}); }, mixed},
        {"format of the other kind", [&] { (void)days.format(NumericCoordinate{1}); }, mixed},
        {"move with the other kind", [&] { (void)numeric.moveRangePreservingDuration(TimelineRange::numeric(0, 1), TimestampCoordinate{at(0)}); }, mixed},
        {"range backwards", [] { (void)TimelineRange::numeric(5, 4); }, {u"end"_s, u"A timeline range end cannot precede its start"_s}},
        {"scale backwards", [] { (void)TimelineScale::numeric(5, 4); }, {u"end"_s, u"A timeline scale end cannot precede its start"_s}},
        {"infinite start", [] { (void)TimelineScale::numeric(-INFINITY, 4); }, {u"start"_s, u"Must be finite"_s}},
        {"NaN end", [] { (void)TimelineRange::numeric(0, NAN); }, {u"end"_s, u"Must be finite"_s}},
        {"NaN fraction", [&] { (void)numeric.coordinateForFraction(NAN); }, {u"fraction"_s, u"Must be finite"_s}},
        {"numeric range longer than the scale", [&] { (void)numeric.moveRangePreservingDuration(TimelineRange::numeric(0, 101), NumericCoordinate{0}); },
         {u"range"_s, u"Range duration (101.0) exceeds scale span (100.0)"_s}},
        {"timestamp range longer than the scale",
         [&] { (void)days.moveRangePreservingDuration(TimelineRange::timestamp(at(0), at(26 * kHour)), TimestampCoordinate{at(0)}); },
         {u"range"_s, u"Range duration (26:00:00.000000) exceeds scale span (24:00:00.000000)"_s}},
    };
    for (const Row &row : rows) {
        // The rows share one assertion, so the trace is what tells which of them failed.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(refusal(row.run), row.expected);
    }
}

TEST(TimelineCoordinate, EqualityNeverFailsAndFollowsTheInstant)
{
    // Equality answers false across kinds, whereas `compareTo` and `<` throw for the same pair.
    EXPECT_FALSE(TimelineCoordinate::numeric(0) == TimelineCoordinate::timestamp(at(0)));
    // 16:30 at +02:00 is 14:30 UTC, so the two texts name one instant. Being equal they must hash
    // alike too, or a hashed container would hold them as two keys.
    const TimelineCoordinate utc = TimestampCoordinate{iso(u"2024-03-05T14:30:00Z")};
    const TimelineCoordinate offset = TimestampCoordinate{iso(u"2024-03-05T16:30:00+02:00")};
    EXPECT_EQ(utc, offset);
    EXPECT_EQ(utc.compareTo(offset), 0);
    EXPECT_EQ(utc.hash(), offset.hash());
    EXPECT_TRUE(TimelineRange::numeric(3, 3).isPoint());
    EXPECT_FALSE(TimelineRange::numeric(3, 3.5).isPoint());
}

struct LabelCase
{
    const char *name;
    QString prefix;
    QString suffix;
    double value;
    QString expected;
};

class NumericLabel : public ::testing::TestWithParam<LabelCase> {};
TEST_P(NumericLabel, JoinsTheTrimmedPartsThatAreThere)
{
    const LabelCase &row = GetParam();
    // Prefix and suffix are trimmed, and a blank one vanishes together with its space: " Year "
    // and "AE " around 12 give "Year 12 AE", while a prefix of two spaces gives just "12".
    EXPECT_EQ(TimelineScale::numeric(0, 100, row.prefix, row.suffix).format(NumericCoordinate{row.value}), row.expected);
}
INSTANTIATE_TEST_SUITE_P(Labels, NumericLabel, ::testing::Values(
    LabelCase{"whole_number_without_point", u"  "_s, QString(), 12.0, u"12"_s},
    LabelCase{"prefix_and_half", u"Day"_s, QString(), 2.5, u"Day 2.5"_s},
    LabelCase{"prefix_and_suffix", u" Year "_s, u"AE "_s, 12, u"Year 12 AE"_s},
    LabelCase{"negative", QString(), u"BC"_s, -3, u"-3 BC"_s},
    LabelCase{"shortest_decimal", QString(), QString(), 0.1, u"0.1"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TimelineScale, CalendarLabelsAreLocalTimeWithTheEraAfter)
{
    // Berlin is one hour ahead of UTC in early March, so 23:30 on the 5th is 00:30 on the 6th: the
    // date has to be converted along with the time.
    const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
    EXPECT_EQ(formatTimelineTimestamp(iso(u"2024-03-05T14:30:00Z"), QTimeZone::utc()), u"Mar 5, 2024 14:30"_s);
    EXPECT_EQ(formatTimelineTimestamp(iso(u"2024-03-05T23:30:00Z"), berlin), u"Mar 6, 2024 00:30"_s);
    // The era's name is trimmed as well and joined with one space.
    const TimelineScale era = TimelineScale::timestamp(at(0), iso(u"2030-01-01T00:00:00Z"), u" Third Age "_s);
    EXPECT_EQ(era.format(TimestampCoordinate{iso(u"2024-03-05T14:30:00Z")}, QTimeZone::utc()), u"Mar 5, 2024 14:30 Third Age"_s);
}

} // namespace
} // namespace brevadine::app
