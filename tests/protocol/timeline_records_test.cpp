// tests/protocol/timeline_records_test.cpp: timelines with their lanes, events and event links.
#include "tests/protocol/planning_record_cases.h"

#include <any>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace brevadine::protocol::testing::timeline_records {
namespace {

using namespace planning_cases;

// The same %-mark appears wherever the same value is needed: %1 is this timeline's id and also the
// timelineId of the events and lanes below. The mode is part of this text although the shortest
// input in the first table leaves it out, because a field with a default is written even when it
// was not given.
const std::string kTimelineMinimal = R"({"__className__":"Timeline","id":"%1","projectId":"%2","name":"Years","coordinateMode":"timestamp","delineationsCount":0,"createdAt":"%T"})";
// An event without timeline, scene or links. The link texts embed this one because an event holds
// links and a link holds an event, so a full event inside a link would nest without end.
const std::string kEventMinimal = R"({"__className__":"TimelineEvent","id":"%4","timelineId":"%1","title":"Flood","description":"","createdAt":"%T"})";
const std::string kWorldNodeMinimal = R"({"__className__":"WorldNode","id":"%9","projectId":"%2","name":"Mara","type":"character","sortOrder":0,"createdAt":"%T"})";
// %S stands without quotes because it takes the place of a whole JSON value, while %c is an id
// inside quotes. The string is built from kEventMinimal at program start, and strings of one
// source file are initialised from top to bottom, so it must stay below kEventMinimal and above
// kEventFull.
const std::string kSceneLinkFull = R"({"__className__":"TimelineEventSceneLink","id":"%5","eventId":"%4","event":)" + kEventMinimal
    + R"(,"sceneId":"%c","scene":%S,"createdAt":"%T"})";
// %9 is both the worldNodeId here and the id inside kWorldNodeMinimal, so the link and the node it
// embeds agree.
const std::string kWorldNodeLinkFull = R"({"__className__":"TimelineEventWorldNodeLink","id":"%6","eventId":"%4","event":)" + kEventMinimal
    + R"(,"worldNodeId":"%9","worldNode":)" + kWorldNodeMinimal + R"(,"createdAt":"%T"})";
// Embeds the minimal timeline, which lists no lanes, so lane and timeline do not nest in a circle.
// The sortOrder of 2 differs from the 0 of the short lane texts, so a lane that lost its value
// would show.
const std::string kLaneFull = R"({"__className__":"TimelineLane","id":"%3","timelineId":"%1","timeline":)" + kTimelineMinimal
    + R"(,"name":"Court","color":"#7C9C74","sortOrder":2,"createdAt":"%T","updatedAt":"%U"})";
// Fills both axes at once, timestamps and plain values, and keeps the older date and sceneId
// beside the newer sceneLinks, since a record may carry them together.
const std::string kEventFull = R"({"__className__":"TimelineEvent","id":"%4","timelineId":"%1","timeline":)" + kTimelineMinimal
    + R"(,"laneId":"%3","title":"Flood","description":"The river rises.","startTimestamp":"%T","endTimestamp":"%U","startValue":-3.0,"endValue":0.25,"date":"%T","sceneId":"%c","scene":%S,"sceneLinks":[)"
    + kSceneLinkFull + "],\"worldNodeLinks\":[" + kWorldNodeLinkFull + R"(],"createdAt":"%T","updatedAt":"%U"})";

// In each row the second text is the first plus what writing adds: the class name, and for
// Timeline also the default coordinateMode. The third text fills the optional fields too. The full
// timeline contains kEventFull and kLaneFull, so it also covers records nested several levels
// deep.
INSTANTIATE_TEST_SUITE_P(Timelines, PlanningRecordShape, ::testing::Values(
    recordCase<Timeline>(
        R"({"id":"%1","projectId":"%2","name":"Years","delineationsCount":0,"createdAt":"%T"})", kTimelineMinimal,
        R"({"__className__":"Timeline","id":"%1","projectId":"%2","project":%P,"folderId":"%8","name":"Years","thumbnailPath":"thumbs/t.png","coordinateMode":"numeric","startTimestamp":"%T","endTimestamp":"%U","startValue":0.5,"endValue":1200.0,"valuePrefix":"Year ","valueSuffix":" AE","startDate":"%T","endDate":"%U","delineationsCount":12,"eraLabel":"AE","events":[)"
            + kEventFull + "],\"lanes\":[" + kLaneFull + R"(],"createdAt":"%T","updatedAt":"%U"})"),
    recordCase<TimelineLane>(
        R"({"id":"%3","timelineId":"%1","name":"Court","color":"#7C9C74","sortOrder":0,"createdAt":"%T"})",
        R"({"__className__":"TimelineLane","id":"%3","timelineId":"%1","name":"Court","color":"#7C9C74","sortOrder":0,"createdAt":"%T"})",
        kLaneFull),
    recordCase<TimelineEvent>(
        R"({"id":"%4","timelineId":"%1","title":"Flood","description":"","createdAt":"%T"})", kEventMinimal, kEventFull),
    recordCase<TimelineEventSceneLink>(
        R"({"id":"%5","eventId":"%4","sceneId":"%c","createdAt":"%T"})",
        R"({"__className__":"TimelineEventSceneLink","id":"%5","eventId":"%4","sceneId":"%c","createdAt":"%T"})",
        kSceneLinkFull),
    recordCase<TimelineEventWorldNodeLink>(
        R"({"id":"%6","eventId":"%4","worldNodeId":"%9","createdAt":"%T"})",
        R"({"__className__":"TimelineEventWorldNodeLink","id":"%6","eventId":"%4","worldNodeId":"%9","createdAt":"%T"})",
        kWorldNodeLinkFull)),
    rowName<RecordCase>);

// Each row gives a text to read and the text expected back. A null mode becomes the default, and a
// null endTimestamp is left out. Reals keep a fraction or exponent, so 7 returns as 7.0 and 1e3 as
// 1000.0. The 23-digit value exceeds a double's precision and returns as the shortest text for the
// nearest double. The date 1704164645000 is milliseconds, which is 2024-01-02T03:04:05Z; it
// returns as text but is not moved to startTimestamp. Empty lists stay in the output, unlike unset
// ones.
INSTANTIATE_TEST_SUITE_P(Timelines, PlanningReading, ::testing::Values(
    ReadCase{"NullModeReadsAsTimestamp", &roundTrip<Timeline>,
             R"({"id":"%1","projectId":"%2","name":"Years","coordinateMode":null,"delineationsCount":0,"createdAt":"%T"})",
             kTimelineMinimal},
    ReadCase{"IntegerValuesAreWrittenAsReals", &roundTrip<Timeline>,
             R"({"id":"%1","projectId":"%2","name":"Years","coordinateMode":"numeric","startValue":7,"endValue":1e3,"delineationsCount":0,"createdAt":"%T"})",
             R"({"__className__":"Timeline","id":"%1","projectId":"%2","name":"Years","coordinateMode":"numeric","startValue":7.0,"endValue":1000.0,"delineationsCount":0,"createdAt":"%T"})"},
    ReadCase{"TinyAndHugeValuesKeepTheirDigits", &roundTrip<TimelineEvent>,
             R"({"id":"%4","timelineId":"%1","title":"Flood","description":"","startValue":1.25e-7,"endValue":12345678901234567890123.0,"createdAt":"%T"})",
             R"({"__className__":"TimelineEvent","id":"%4","timelineId":"%1","title":"Flood","description":"","startValue":1.25e-7,"endValue":1.2345678901234568e+22,"createdAt":"%T"})"},
    ReadCase{"PointEventWithStartOnly", &roundTrip<TimelineEvent>,
             R"({"id":"%4","timelineId":"%1","title":"Flood","description":"","startTimestamp":"2024-01-02T03:04:05.123456Z","endTimestamp":null,"createdAt":"%T"})",
             R"({"__className__":"TimelineEvent","id":"%4","timelineId":"%1","title":"Flood","description":"","startTimestamp":"2024-01-02T03:04:05.123456Z","createdAt":"%T"})"},
    ReadCase{"OlderFormIsKeptAsItCame", &roundTrip<TimelineEvent>,
             R"({"id":"%4","timelineId":"%1","title":"Flood","description":"","date":1704164645000,"sceneId":"%c","createdAt":"%T"})",
             R"({"__className__":"TimelineEvent","id":"%4","timelineId":"%1","title":"Flood","description":"","date":"%T","sceneId":"%c","createdAt":"%T"})"},
    ReadCase{"EmptyListsAreWritten", &roundTrip<Timeline>,
             R"({"id":"%1","projectId":"%2","name":"Years","delineationsCount":0,"events":[],"lanes":[],"createdAt":"%T"})",
             R"({"__className__":"Timeline","id":"%1","projectId":"%2","name":"Years","coordinateMode":"timestamp","delineationsCount":0,"events":[],"lanes":[],"createdAt":"%T"})"}),
    rowName<ReadCase>);

// Every text is complete apart from the fault its row names, so the error kind can be tied to that
// field. A missing required key is a type error, a wrongly spelled enum name an argument error,
// and a malformed id a format error. 9000000000000000 milliseconds lies past the limit of
// 8640000000000000, hence the range error. In the row with the failing event link, the missing
// sceneId sits two lists down and still makes the whole timeline fail.
INSTANTIATE_TEST_SUITE_P(Timelines, PlanningRefusal, ::testing::Values(
    FailureCase{"TimelineWithoutDelineationsCount", &decodeOnly<Timeline>,
                R"({"projectId":"%2","name":"Years","createdAt":"%T"})", Fails::Type},
    FailureCase{"TimelineWithCapitalisedMode", &decodeOnly<Timeline>,
                R"({"projectId":"%2","name":"Years","coordinateMode":"Numeric","delineationsCount":0,"createdAt":"%T"})",
                Fails::Argument},
    FailureCase{"TimelineWithValueText", &decodeOnly<Timeline>,
                R"({"projectId":"%2","name":"Years","startValue":"7","delineationsCount":0,"createdAt":"%T"})", Fails::Type},
    FailureCase{"TimelineWithStartBeyondTheRange", &decodeOnly<Timeline>,
                R"({"projectId":"%2","name":"Years","startTimestamp":9000000000000000,"delineationsCount":0,"createdAt":"%T"})",
                Fails::Range},
    FailureCase{"TimelineWhoseEventLinkFails", &decodeOnly<Timeline>,
                R"({"projectId":"%2","name":"Years","delineationsCount":0,"createdAt":"%T","events":[{"timelineId":"%1","title":"F","description":"","createdAt":"%T","sceneLinks":[{"eventId":"%4","createdAt":"%T"}]}]})",
                Fails::Type},
    FailureCase{"LaneWithoutColor", &decodeOnly<TimelineLane>,
                R"({"timelineId":"%1","name":"Court","sortOrder":0,"createdAt":"%T"})", Fails::Type},
    FailureCase{"LaneWithoutSortOrder", &decodeOnly<TimelineLane>,
                R"({"timelineId":"%1","name":"Court","color":"#7C9C74","createdAt":"%T"})", Fails::Type},
    FailureCase{"EventWithoutDescription", &decodeOnly<TimelineEvent>,
                R"({"timelineId":"%1","title":"Flood","createdAt":"%T"})", Fails::Type},
    FailureCase{"EventWithMalformedLaneId", &decodeOnly<TimelineEvent>,
                R"({"timelineId":"%1","laneId":"lane","title":"Flood","description":"","createdAt":"%T"})", Fails::Format},
    FailureCase{"WorldNodeLinkWithoutWorldNodeId", &decodeOnly<TimelineEventWorldNodeLink>,
                R"({"eventId":"%4","createdAt":"%T"})", Fails::Type}),
    rowName<FailureCase>);

// These are the exact wire names. Case matters, as the refused "Numeric" above shows.
INSTANTIATE_TEST_SUITE_P(Timelines, PlanningEnums, ::testing::Values(
    enumCase<TimelineCoordinateMode>({"timestamp", "numeric"})),
    rowName<EnumCase>);

TEST(TimelineBuilding, NewTimelineIsOnATimestampAxisWithNoDelineations)
{
    // Designated initialisers must follow the order in which the members are declared. Members
    // left out, here the id, the mode and the count, take their defaults.
    const Timeline timeline{.projectId = id('2'), .name = "Years", .createdAt = created()};
    EXPECT_EQ(timeline.coordinateMode, TimelineCoordinateMode::timestamp);
    // The defaults are checked in the JSON as well, because they must be written out and not
    // dropped like unset optionals.
    const Json json = timeline.toJson();
    EXPECT_EQ(json.at("coordinateMode"), "timestamp");
    EXPECT_EQ(json.at("delineationsCount"), 0);
}

TEST(TimelineCopy, DeepCopySharesNoLaneEventOrLink)
{
    // Every nested list gets one element, so each level has something that can be changed through
    // the copy.
    const Timeline timeline{
        .projectId = id('2'), .name = "Years",
        .events = std::vector<TimelineEvent>{TimelineEvent{
            .timelineId = id('1'), .title = "Flood", .description = "",
            .sceneLinks = std::vector<TimelineEventSceneLink>{
                TimelineEventSceneLink{.eventId = id('4'), .sceneId = id('c'), .createdAt = created()}},
            .createdAt = created()}},
        .lanes = std::vector<TimelineLane>{
            TimelineLane{.timelineId = id('1'), .name = "Court", .color = "#7C9C74", .createdAt = created()}},
        .createdAt = created(),
    };
    Timeline copy = timeline.copyWith();
    // An id that is not given is drawn at random, so equal ids here and in the nested link show
    // that copying keeps them and draws no new ones.
    EXPECT_EQ(copy.id, timeline.id);
    EXPECT_EQ(copy.events->front().sceneLinks->front().id, timeline.events->front().sceneLinks->front().id);
    // The lane made here keeps the id of the one it was copied from, because only the name and the
    // order are replaced.
    copy.lanes->push_back(copy.lanes->front().copyWith({.name = "Harbour", .sortOrder = 1}));
    copy.events->front().sceneLinks->clear();
    copy.events->front().title = "Drought";
    // With shared storage the original would now have two lanes, no scene link and the title
    // "Drought".
    EXPECT_EQ(timeline.lanes->size(), 1u);
    EXPECT_EQ(timeline.events->front().sceneLinks->size(), 1u);
    EXPECT_EQ(timeline.events->front().title, "Flood");
}

TEST(TimelineCopy, NullClearsTheOlderFieldsAndKeepsTheMode)
{
    const TimelineEvent event{.timelineId = id('1'), .title = "Flood", .description = "", .date = created(),
                              .sceneId = id('c'), .createdAt = created()};
    // Three meanings meet in one call: a value replaces, nullopt clears an optional field, and a
    // field left out is kept. Reading *event.date needs a date that is set, which the event above
    // guarantees.
    const TimelineEvent normalised = event.copyWith({.startTimestamp = *event.date, .date = std::nullopt,
                                                     .sceneId = std::nullopt});
    EXPECT_EQ(normalised.startTimestamp, created());
    EXPECT_FALSE(normalised.date.has_value());
    // A cleared optional is absent from the JSON, not written as null.
    EXPECT_FALSE(normalised.toJson().contains("sceneId"));

    // The mode must differ from the default here. With timestamp, a kept value could not be told
    // from one reset to its default.
    const Timeline numeric{.projectId = id('2'), .name = "Years", .coordinateMode = TimelineCoordinateMode::numeric,
                           .createdAt = created()};
    // The mode is not an optional field, so nullopt cannot clear it and counts as not given.
    EXPECT_EQ(numeric.copyWith({.coordinateMode = std::nullopt}).coordinateMode, TimelineCoordinateMode::numeric);
}

} // namespace
} // namespace brevadine::protocol::testing::timeline_records
