// tests/app/timeline_normal_form_test.cpp: stored timelines with the older and the current fields
// mixed, each brought to the one form the timeline views read: the bounds and event places of
// the timeline's mode only, scene links in place of the single scene, the input left as it was.
#include "app/state/timeline_normal_form.h"
#include "common/json_text.h"
#include "tests/support/case_row_printer.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;
using protocol::RecordList;
using protocol::Timeline;
using protocol::TimelineCoordinateMode;
using protocol::TimelineEvent;
using protocol::TimelineEventSceneLink;
using protocol::Timestamp;
using protocol::Uuid;

const Timestamp kMarch = Timestamp::parse(u"2024-03-01T00:00:00Z");
const Timestamp kApril = Timestamp::parse(u"2024-04-01T00:00:00Z");
const Timestamp kMay = Timestamp::parse(u"2024-05-01T00:00:00Z");

struct Bounds
{
    std::optional<Timestamp> startTimestamp, endTimestamp;
    std::optional<double> startValue, endValue;
    friend bool operator==(const Bounds &, const Bounds &) = default;
};
struct TimelineCase
{
    const char *name;
    Timeline stored;
    Bounds expected;
};
using testing_support::PrintTo;

class TimelineBounds : public ::testing::TestWithParam<TimelineCase> {};
TEST_P(TimelineBounds, KeepOnlyTheTypedBoundsOfTheMode)
{
    const Timeline normal = normalizeTimelineForStudio(GetParam().stored);
    EXPECT_EQ((Bounds{normal.startTimestamp, normal.endTimestamp, normal.startValue, normal.endValue}), GetParam().expected);
    EXPECT_FALSE(normal.startDate || normal.endDate);
}
INSTANTIATE_TEST_SUITE_P(Mixed, TimelineBounds, ::testing::Values(
    TimelineCase{"legacy_dates_only", Timeline{.startDate = kMarch, .endDate = kMay}, Bounds{kMarch, kMay, {}, {}}},
    TimelineCase{"typed_wins_over_legacy", Timeline{.startTimestamp = kApril, .startDate = kMarch, .endDate = kMay}, Bounds{kApril, kMay, {}, {}}},
    TimelineCase{"timestamp_drops_numbers", Timeline{.startTimestamp = kMarch, .endTimestamp = kMay, .startValue = 1.0, .endValue = 2.0},
                 Bounds{kMarch, kMay, {}, {}}},
    TimelineCase{"numeric_drops_dates", Timeline{.coordinateMode = TimelineCoordinateMode::numeric, .startTimestamp = kMarch,
                                                 .startValue = -4.0, .endValue = 9.5, .startDate = kMarch, .endDate = kMay},
                 Bounds{{}, {}, -4.0, 9.5}},
    TimelineCase{"no_start_at_all_stays_missing", Timeline{.endDate = kMay}, Bounds{{}, kMay, {}, {}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TimelineNormalEvents, OlderPlacesAndScenesBecomeTheCurrentOnes)
{
    const Uuid scene = Uuid::random();
    const Uuid linkedScene = Uuid::random();
    Timeline stored{.name = u"T"_s};
    stored.events = RecordList<TimelineEvent>{
        TimelineEvent{.title = u"dated"_s, .date = kMarch, .sceneId = scene, .createdAt = kApril},
        TimelineEvent{.title = u"leftover date"_s, .startTimestamp = kApril, .endTimestamp = kMay, .date = kMarch},
        TimelineEvent{.title = u"ranged"_s, .startTimestamp = kMarch, .endTimestamp = kMay, .startValue = 3.0},
        TimelineEvent{.title = u"links win"_s, .startTimestamp = kMarch, .sceneId = scene,
                      .sceneLinks = RecordList<TimelineEventSceneLink>{TimelineEventSceneLink{.sceneId = linkedScene}}},
    };
    const std::string storedText = common::writeJson(stored.toJson());
    const Timeline normal = normalizeTimelineForStudio(stored);
    EXPECT_EQ(common::writeJson(stored.toJson()), storedText);   // the input is left as it was
    ASSERT_EQ(normal.events->size(), 4u);
    const TimelineEvent &dated = normal.events->at(0);
    EXPECT_EQ(dated.startTimestamp, kMarch);
    EXPECT_FALSE(dated.endTimestamp);
    ASSERT_EQ(dated.sceneLinks->size(), 1u);
    EXPECT_EQ(dated.sceneLinks->front().sceneId, scene);
    EXPECT_EQ(dated.sceneLinks->front().createdAt, kApril);
    const TimelineEvent &leftover = normal.events->at(1);
    EXPECT_EQ(leftover.startTimestamp, kApril);   // the typed start wins, and the leftover date makes it a point
    EXPECT_FALSE(leftover.endTimestamp);
    const TimelineEvent &ranged = normal.events->at(2);
    EXPECT_EQ(ranged.endTimestamp, kMay);
    EXPECT_FALSE(ranged.startValue);
    const TimelineEvent &links = normal.events->at(3);
    ASSERT_EQ(links.sceneLinks->size(), 1u);
    EXPECT_EQ(links.sceneLinks->front().sceneId, linkedScene);
    for (const TimelineEvent &event : *normal.events)
        EXPECT_FALSE(event.date || event.sceneId || event.scene) << event.title.toStdString();

    // A numeric timeline keeps its events' numbers and drops their instants.
    Timeline numeric = stored;
    numeric.coordinateMode = TimelineCoordinateMode::numeric;
    const Timeline normalNumeric = normalizeTimelineForStudio(numeric);
    EXPECT_EQ(normalNumeric.events->at(2).startValue, 3.0);
    EXPECT_FALSE(normalNumeric.events->at(0).startTimestamp || normalNumeric.events->at(2).endTimestamp);
    EXPECT_EQ(normalNumeric.events->at(0).sceneLinks->size(), 1u);
}

} // namespace
} // namespace brevadine::app
