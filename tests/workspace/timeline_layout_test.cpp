// tests/workspace/timeline_layout_test.cpp: a timeline laid out as geometry: which lanes show and
// in what order, the first-fit rows, markers, title and hit rectangles at and beyond the axis
// ends, the ticks whose labels fit, and the refusals of what cannot be laid out.
#include "app/timeline/timeline_layout.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;
using protocol::RecordList;
using protocol::Timeline;
using protocol::TimelineCoordinateMode;
using protocol::TimelineEvent;
using protocol::TimelineLane;
using protocol::Uuid;

// 10 pixels per unit on 0..100, titles and labels 6 pixels a character and 14 high.
constexpr double kAxis = 1000;
// A fixed width per character, independent of any installed font, lets every expected rectangle be
// worked out by hand: "Siege" is 5 characters, so 30 by 14. The layout calls this for event titles
// and estimate() for axis labels.
QSizeF measure(const QString &title) { return QSizeF(6.0 * title.size(), 14); }
double estimate(const QString &label) { return 6.0 * label.size(); }

// Without an end the event is a point, and without a lane it goes to "Main". An end equal to the
// start is not the same as no end: the first is drawn as a bar, the second as a point.
TimelineEvent event(const char *title, double start, std::optional<double> end = std::nullopt, std::optional<Uuid> lane = std::nullopt)
{
    return TimelineEvent{.laneId = lane, .title = QString::fromLatin1(title), .startValue = start, .endValue = end};
}

// The lanes field is assigned only when there are lanes, so a test without them lays out a
// timeline whose field was never set.
Timeline numeric(std::vector<TimelineEvent> events, std::vector<TimelineLane> lanes = {}, double first = 0, double last = 100)
{
    Timeline timeline{.name = u"Saga"_s, .coordinateMode = TimelineCoordinateMode::numeric, .startValue = first, .endValue = last};
    timeline.events = RecordList<TimelineEvent>(std::move(events));
    if (!lanes.empty())
        timeline.lanes = RecordList<TimelineLane>(std::move(lanes));
    return timeline;
}

// Both bounds are dereferenced here to build the scale, so the timeline must have them. The tests
// of missing bounds therefore call TimelineResolvedLayout::resolve with a scale of their own.
TimelineResolvedLayout resolve(const Timeline &timeline, bool showEmptyMainRow = false, double axis = kAxis)
{
    return TimelineResolvedLayout::resolve(timeline, TimelineScale::numeric(*timeline.startValue, *timeline.endValue), axis, showEmptyMainRow,
                                           u"#ff6f8a7a"_s, measure, estimate);
}

// Returns a reference into the layout, so the layout must outlive it; don't pass a temporary and
// keep the result. The first match wins, which is why titles within one test differ wherever they
// are looked up. A title not found throws, and the test fails with that title as the message.
const TimelineResolvedEvent &named(const TimelineResolvedLayout &layout, const char *title)
{
    for (const TimelineResolvedLane &lane : layout.lanes())
        for (const TimelineResolvedEvent &each : lane.events)
            if (each.event.title == QLatin1String(title))
                return each;
    throw std::runtime_error(title);
}

TEST(TimelineLayout, AnEmptyTimelineIsOneMainLaneWithoutRowsOrTicks)
{
    const TimelineResolvedLayout layout = resolve(numeric({}));
    ASSERT_EQ(layout.lanes().size(), 1u);
    EXPECT_EQ(layout.lanes()[0].name, u"Main"_s);
    EXPECT_FALSE(layout.lanes()[0].id);
    EXPECT_EQ(layout.lanes()[0].top, 0);
    // A lane is 40 high plus 52 for each row, so a lane without events keeps just its header.
    EXPECT_EQ(layout.lanes()[0].height, 40);
    EXPECT_EQ(layout.lanes()[0].rowCount, 0);
    EXPECT_TRUE(layout.indicators().empty());
    EXPECT_EQ(layout.height(), 40);
    // The axis starts 60 pixels into the canvas, so with a width of 1000 it runs from 60 to 1060.
    // Later expectations use x = 60 + 10 * value.
    EXPECT_EQ(layout.startIndicator().x, 60);
    EXPECT_EQ(layout.endIndicator().x, 1060);
}

// Rivers and Roads share sort order 1, so their ids decide: the one beginning with zeros goes
// first although it is given later. A negative sort order comes before both.
TEST(TimelineLayout, LanesGoBySortOrderThenIdAndTheMainLaneOnlyWhenAsked)
{
    const Uuid low = Uuid::parse(u"00000000-0000-4000-8000-000000000001"_s);
    const Uuid high = Uuid::parse(u"ffffffff-0000-4000-8000-000000000001"_s);
    // This id may be random because no other lane has sort order 5, so it never has to break a
    // tie.
    const Uuid middle = Uuid::random();
    const std::vector<TimelineLane> lanes{TimelineLane{.id = high, .name = u"Rivers"_s, .sortOrder = 1},
                                          TimelineLane{.id = middle, .name = u"Late"_s, .sortOrder = 5},
                                          TimelineLane{.id = low, .name = u"Roads"_s, .sortOrder = 1},
                                          TimelineLane{.id = Uuid::random(), .name = u"Early"_s, .sortOrder = -2}};
    const Timeline timeline = numeric({event("Flood", 5, std::nullopt, high)}, lanes);
    const auto names = [](const TimelineResolvedLayout &layout) {
        QStringList shown;
        for (const TimelineResolvedLane &lane : layout.lanes())
            shown << lane.name;
        return shown;
    };
    // The only event belongs to Rivers, so "Main" is empty and is left out until it is asked for.
    EXPECT_EQ(names(resolve(timeline)), (QStringList{u"Early"_s, u"Roads"_s, u"Rivers"_s, u"Late"_s}));
    const TimelineResolvedLayout withMain = resolve(timeline, true);
    EXPECT_EQ(names(withMain), (QStringList{u"Main"_s, u"Early"_s, u"Roads"_s, u"Rivers"_s, u"Late"_s}));
    EXPECT_EQ(withMain.lanes()[1].top, 52);   // 40 of the empty main lane and the gap of 12
    // A lane with one row: 40 + 52; the next starts 12 below it.
    EXPECT_EQ(withMain.lanes()[3].height, 92);
    EXPECT_EQ(withMain.lanes()[4].top, withMain.lanes()[3].top + 92 + 12);
    // No gap follows the last lane. The tops are 0, 52, 104, 156 and 260, since Rivers takes 92
    // and the others 40, which makes the whole layout 300 high.
    EXPECT_EQ(withMain.height(), withMain.lanes()[4].top + 40);

    // The lane of an event that was deleted: the event stands in "Main".
    const TimelineResolvedLayout orphaned = resolve(numeric({event("Lost", 5, std::nullopt, Uuid::random())}, lanes));
    // showEmptyMainRow is false here, so "Main" shows because it holds the event and not because
    // it was requested.
    EXPECT_EQ(orphaned.lanes().front().name, u"Main"_s);
    EXPECT_EQ(orphaned.lanes().front().events.size(), 1u);
    EXPECT_EQ(orphaned.laneOf(orphaned.lanes().front().events[0].event.id)->name, u"Main"_s);
}

struct RowsCase
{
    // Becomes the test's name suffix, so it may hold only letters, digits and underscores and must
    // be unique among the cases.
    const char *name;
    std::vector<std::pair<double, std::optional<double>>> events;
    std::vector<int> rows;   // by event, in the order given
};
using testing_support::PrintTo;

class FirstFitRows : public ::testing::TestWithParam<RowsCase> {};
// Rows are filled in order of start, not in the order given, and a row is free only if its last
// event ended before the new start. An end equal to the start still counts as taken.
TEST_P(FirstFitRows, AnEventTakesTheLowestRowThatEndedStrictlyBeforeIt)
{
    std::vector<TimelineEvent> events;
    for (size_t i = 0; i < GetParam().events.size(); ++i) {
        // The title is the index in the order given, so the placed event can be found again after
        // the layout has sorted the events.
        events.push_back(event(std::to_string(i).c_str(), GetParam().events[i].first, GetParam().events[i].second));
        // Ids in the order given: they break the tie of events at one place.
        events.back().id = Uuid::parse(QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')));
    }
    const TimelineResolvedLayout layout = resolve(numeric(events));
    int rows = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const TimelineResolvedEvent &placed = named(layout, std::to_string(i).c_str());
        // The first row lies directly below the 40 pixel header, so row 2 begins at 40 + 2 * 52 =
        // 144. "Main" is the only lane and starts at 0, so no lane offset comes in.
        EXPECT_EQ(placed.rowTop, 40 + 52 * GetParam().rows[i]) << "event " << i;
        // Rows count from 0, so the highest row used plus one is the expected row count.
        rows = std::max(rows, GetParam().rows[i] + 1);
    }
    EXPECT_EQ(layout.lanes()[0].rowCount, rows);
    EXPECT_EQ(layout.lanes()[0].height, rows * 52 + 40);
}
// In the freed row case 0..10 takes row 0 and 2..30 overlaps it, so it takes row 1; 12..14 finds
// row 0 ended at 10 and goes back there. In the last case the events are placed as 0..10, 5..55,
// 50..60, which gives rows 0, 1 and 0.
INSTANTIATE_TEST_SUITE_P(Rows, FirstFitRows, ::testing::Values(
    RowsCase{"touching_ranges_stack", {{0, 10}, {10, 20}}, {0, 1}},
    RowsCase{"a_gap_shares_the_row", {{0, 10}, {11, 20}}, {0, 0}},
    RowsCase{"three_points_at_one_place", {{5, {}}, {5, {}}, {5, {}}}, {0, 1, 2}},
    RowsCase{"a_freed_lower_row_is_taken_again", {{0, 10}, {2, 30}, {12, 14}}, {0, 1, 0}},
    RowsCase{"order_given_does_not_matter", {{50, 60}, {0, 10}, {5, 55}}, {0, 0, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TimelineLayout, MarkersLabelsAndHitRectangles)
{
    // None of these events touch or overlap in value, so they share the first row and one centre
    // line serves for all of them.
    const TimelineResolvedLayout layout = resolve(numeric({
        event("Narrow", 20, 20.3),                          // 3 pixels of range
        event("Same", 40, 40),                              // a stored end equal to its start: a bar
        event("A rather long title for a short war", 60, 62),
        event("Siege", 70, 95),                             // 250 wide: the title fits inside
        event("Dawn", 0),                                   // a point at the very start
        event("Before", -10),
        event("After", 130),
    }));
    // The sum is the lane header, the 82 pixels above the lanes on the canvas, and half of a 52
    // pixel row. Layout tops such as rowTop leave out the 82, while marker, label and hit
    // rectangles include it.
    const double cy = 40 + 82 + 26;   // the first row's centre line, canvas space
    const TimelineResolvedEvent &narrow = named(layout, "Narrow");
    // 20 and 20.3 lie at 260 and 263. The range is narrower than the minimum of 8, so the bar is
    // widened evenly around its middle, 261.5, and not from its start.
    EXPECT_EQ(narrow.markerRect, QRectF(261.5 - 4, cy - 10, 8, 20));
    EXPECT_TRUE(narrow.hasStoredEnd);
    EXPECT_EQ(named(layout, "Same").markerRect.width(), 8);
    EXPECT_TRUE(named(layout, "Same").hasStoredEnd);

    const TimelineResolvedEvent &war = named(layout, "A rather long title for a short war");
    ASSERT_TRUE(war.labelRect);
    // The bar is 20 wide and the title 35 * 6 = 210, so the title moves below the bar, 4 pixels
    // under it and centred on it. Centred on 670 it spans 565 to 775, well inside the axis, so it
    // isn't shifted.
    EXPECT_EQ(war.labelRect->top(), war.markerRect.bottom() + 4);
    EXPECT_DOUBLE_EQ(war.labelRect->center().x(), war.markerRect.center().x());
    // The label is part of the target, so a click on the title hits the event too; the 7 pixel
    // margin goes around both together.
    EXPECT_EQ(war.hitRect, war.markerRect.united(*war.labelRect).adjusted(-7, -7, 7, 7));

    const TimelineResolvedEvent &siege = named(layout, "Siege");
    EXPECT_FALSE(siege.labelRect);
    EXPECT_EQ(siege.hitRect, siege.markerRect.adjusted(-7, -7, 7, 7));

    const TimelineResolvedEvent &dawn = named(layout, "Dawn");
    // A point is a 14 pixel square centred on its place, here x 60, so half of it lies left of the
    // axis.
    EXPECT_EQ(dawn.markerRect, QRectF(53, cy - 7, 14, 14));
    ASSERT_TRUE(dawn.labelRect);
    // "Dawn" is 24 wide and centred would begin at 48; it is moved right to begin at the axis
    // start.
    EXPECT_EQ(dawn.labelRect->left(), 60);

    // Beyond the axis: the markers lie outside it, their titles are pushed back inside.
    EXPECT_LT(named(layout, "Before").markerRect.right(), 60);
    EXPECT_GE(named(layout, "Before").labelRect->left(), 60);
    EXPECT_GT(named(layout, "After").markerRect.left(), 1060);
    EXPECT_LE(named(layout, "After").labelRect->right(), 1060);
}

TEST(TimelineLayout, ATitleWiderThanTheAxisIsCutToIt)
{
    // The last argument is the x of the axis end, not its width: 60 + 100 = 160. The title of 500
    // is cut to the 100 between both ends, and its top is 100 + 14 + 4 = 118.
    const QRectF label = resolveTimelineAdjacentLabelRect(QRectF(90, 100, 14, 14), QSizeF(500, 14), 60 + 100);
    EXPECT_EQ(label, QRectF(60, 118, 100, 14));
}

TEST(TimelineLayout, TicksSkipTheBoundsAndHideLabelsThatWouldOverlap)
{
    // Labels are 6 pixels a character: "0" spans 57..63, "100" 1051..1069.
    const TimelineResolvedLayout layout = resolve(numeric({
        event("a", 0, 100),   // both ends are the bounds: no tick
        event("b", 0.5),      // x 65, "0.5" spans 56..74: over the start label
        event("c", 50),       // x 560, free
        event("d", 50.1),     // "50.1" spans 549..573: over "50"
        event("e", 99),       // "99" spans 1044..1056: over the end label
        event("f", 50),       // the same coordinate counts once
    }));
    // Hidden labels are collected as well: a tick whose label doesn't fit stays in the list and
    // loses only its text.
    std::vector<std::pair<QString, bool>> ticks;
    for (const TimelineAxisIndicator &tick : layout.indicators())
        ticks.emplace_back(tick.label, tick.labelVisible);
    // Ticks come in ascending order, and a label is tested against both end labels and those
    // already shown. "50" is accepted first, so "50.1" has to give way.
    EXPECT_EQ(ticks, (std::vector<std::pair<QString, bool>>{{u"0.5"_s, false}, {u"50"_s, true}, {u"50.1"_s, false}, {u"99"_s, false}}));

    // On a single point only the start's label is taken: a tick beside it may still show.
    const TimelineResolvedLayout point = resolve(numeric({event("g", 3)}, {}, 5, 5));
    // A scale of no length has no fraction to compute, so the middle of the axis is used: 60 +
    // 1000 / 2.
    EXPECT_EQ(point.startIndicator().x, 560);
    EXPECT_EQ(point.endIndicator().x, 560);
    ASSERT_EQ(point.indicators().size(), 1u);
    EXPECT_EQ(point.indicators()[0].x, 560);   // every coordinate sits in the middle
    EXPECT_FALSE(point.indicators()[0].labelVisible);
}

TEST(TimelineLayout, WhatCannotBeLaidOutIsRefusedWhole)
{
    // Gives the argument's name and the message, or two empty strings when nothing was refused. An
    // exception of another type passes through and fails the test.
    const auto refusal = [](const std::function<void()> &run) -> std::pair<QString, QString> {
        try {
            run();
        } catch (const TimelineArgumentError &error) {
            return {error.argument(), QString::fromUtf8(error.what())};
        }
        return {};
    };
    const Timeline fine = numeric({event("a", 5)});
    Timeline noEnd = fine;
    noEnd.endValue.reset();
    // The first event is valid, so this shows that a single bad event refuses the timeline as a
    // whole instead of being skipped.
    Timeline noStartEvent = numeric({event("a", 5), TimelineEvent{.title = u"b"_s}});
    Timeline calendar{.name = u"C"_s, .startTimestamp = protocol::Timestamp(), .endTimestamp = protocol::Timestamp()};
    calendar.events = RecordList<TimelineEvent>{TimelineEvent{.title = u"no date"_s}};
    const TimelineScale days = TimelineScale::timestamp(protocol::Timestamp(), protocol::Timestamp());
    // The scale is fixed at 0..100 and doesn't come from the timeline, so a missing bound is met
    // by the layout itself and not by the dereference in the helper above.
    const auto plain = [&](const Timeline &timeline, double axis) {
        (void)TimelineResolvedLayout::resolve(timeline, TimelineScale::numeric(0, 100), axis, false, {}, measure, estimate);
    };
    EXPECT_EQ(refusal([&] { plain(fine, 0); }), std::pair(u"axisWidth"_s, u"Must be a positive finite value"_s));
    // NaN needs its own case because every ordered comparison with it is false, so a check for
    // "zero or less" alone would let it through.
    EXPECT_EQ(refusal([&] { plain(fine, NAN); }), std::pair(u"axisWidth"_s, u"Must be a positive finite value"_s));
    EXPECT_EQ(refusal([&] { (void)TimelineResolvedLayout::resolve(fine, days, kAxis, false, {}, measure, estimate); }),
              std::pair(u"scale"_s, u"The scale mode must match the timeline coordinate mode"_s));
    EXPECT_EQ(refusal([&] { plain(noEnd, kAxis); }), std::pair(u"timeline"_s, u"Numeric timelines require endValue"_s));
    EXPECT_EQ(refusal([&] { plain(noStartEvent, kAxis); }), std::pair(u"event"_s, u"Numeric events require startValue"_s));
    EXPECT_EQ(refusal([&] { (void)TimelineResolvedLayout::resolve(calendar, days, kAxis, false, {}, measure, estimate); }),
              std::pair(u"event"_s, u"Timestamp events require startTimestamp"_s));
    // The caller's measuring function is checked as well: a negative width from it is refused
    // under the name of that parameter.
    EXPECT_EQ(refusal([&] { (void)TimelineResolvedLayout::resolve(fine, TimelineScale::numeric(0, 100), kAxis, false, {}, measure,
                                                                  [](const QString &) { return -1.0; }); }),
              std::pair(u"estimateLabelWidth"_s, u"Must be finite and non-negative"_s));
    EXPECT_EQ(refusal([&] { plain(numeric({event("inf", INFINITY)}), kAxis); }).first, u"event"_s);
    // Finite values too far apart for a double's difference give no NaN rectangle either.
    const Timeline extreme = numeric({event("far", 1e308)}, {}, 0, 1e-300);
    // Both numbers are finite, but 1e308 over a span of 1e-300 would be 1e608, far beyond the
    // largest double of about 1.8e308. The result must be a refusal, whichever argument it names.
    EXPECT_FALSE(refusal([&] { (void)resolve(extreme); }).first.isEmpty());
    // Asking for an unknown id is a different kind of error from a timeline that can't be laid
    // out, hence the other exception type.
    EXPECT_THROW((void)resolve(fine).eventById(Uuid::random()), TimelineStateError);
}

} // namespace
} // namespace brevadine::app
