// tests/export/planning_diagrams_test.cpp: mind maps, research boards and timelines as Mermaid.
#include "export/project/planning_diagrams.h"
#include "export/project/planning_graph.h"

#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace brevadine::exporter {
namespace {

using testing_support::PrintTo;
using protocol::Timeline;
using protocol::TimelineEvent;
using protocol::Uuid;

// The content is optional so that a test can tell a map with no content at all (std::nullopt) from
// one whose content is blank or broken text.
protocol::MindMap mindMap(const char *name, std::optional<QString> content)
{
    protocol::MindMap map;
    map.name = QString::fromUtf8(name);
    map.content = std::move(content);
    return map;
}

protocol::ResearchBoard board(const char *name, QString content)
{
    protocol::ResearchBoard research;
    research.name = QString::fromUtf8(name);
    research.content = std::move(content);
    return research;
}

TEST(MindMapMermaid, UnreadableContentGivesTheNamedNodeAlone)
{
    // Four ways to have no usable nodes: no content, only spaces, JSON cut off in the middle, and
    // valid JSON whose top level is a list where an object with "nodes" is expected. They must all
    // end in the same fallback, one node n0 labelled with the map's name.
    for (const std::optional<QString> &content : {std::optional<QString>(), std::optional<QString>(QStringLiteral("  ")),
                                                  std::optional<QString>(QStringLiteral("{nodes")),
                                                  std::optional<QString>(QStringLiteral(R"([{"id":"a"}])"))}) {
        // The name is written twice under different rules. The %% comment line keeps its double
        // quotes, while the node label turns them into single quotes, because double quotes
        // delimit the label and one inside it would end it early.
        EXPECT_EQ(mindMapMermaid(mindMap("Plan \"A\"", content)), QStringLiteral("%% Plan \"A\"\nflowchart TD\n  n0[\"Plan 'A'\"]\n"));
    }
    // A name of only white space must not leak its newline, which would end the %% comment and
    // turn the rest into diagram source. The comment is left empty after "%% ", and the label
    // shrinks to one space rather than to nothing.
    EXPECT_EQ(mindMapMermaid(mindMap(" \n ", std::nullopt)), QStringLiteral("%% \nflowchart TD\n  n0[\" \"]\n"));
}

TEST(MindMapMermaid, NodesInOrderAndLinksWithBothEnds)
{
    // In the raw string the backslashes belong to JSON, so the first text holds real double
    // quotes, a newline and two spaces. Link 2 points at "gone", which no node carries.
    const QString content = QStringLiteral(
        R"({"nodes":[{"id":"a","text":"Say \"hi\"\n  now","x":0,"y":0},{"id":"7","text":"Seven","x":1,"y":1},{"id":"c","text":"","x":2.5,"y":2}],)"
        R"("links":[{"id":"1","fromNodeId":"a","toNodeId":"7"},{"id":"2","fromNodeId":"a","toNodeId":"gone"},{"id":"3","fromNodeId":"c","toNodeId":"a"}]})");
    // Node names come from the position in the list, not from the stored id: id "7" sits at index
    // 1 and becomes n1. A run of white space folds into one space, giving "Say 'hi' now", and
    // empty text becomes a single space. Link 2 is left out because one of its ends is unknown;
    // links 1 and 3 keep their stored order.
    EXPECT_EQ(mindMapMermaid(mindMap("Map", content)),
              QStringLiteral("%% Map\nflowchart TD\n  n0[\"Say 'hi' now\"]\n  n1[\"Seven\"]\n  n2[\" \"]\n  n0 --> n1\n  n2 --> n0\n"));
}

TEST(MindMapMermaid, RepeatedIdsTakeTheLaterPosition)
{
    const QString content = QStringLiteral(R"({"nodes":[{"id":"x","text":"One","x":0,"y":0},{"id":"x","text":"Two","x":0,"y":0}],"links":[{"id":"l","fromNodeId":"x","toNodeId":"x"}]})");
    // An id stands for one position, and the later entry replaces the earlier, so "x" means index
    // 1. Both node lines look their name up through the id and print n1, no n0 appears, and the
    // link from x to x becomes n1 --> n1.
    EXPECT_EQ(mindMapMermaid(mindMap("M", content)), QStringLiteral("%% M\nflowchart TD\n  n1[\"One\"]\n  n1[\"Two\"]\n  n1 --> n1\n"));
}

TEST(ResearchBoardMermaid, BlankContentShowsTheKindAndBlankLabelsAreDropped)
{
    // Elements p, q and s have blank content, so their labels must come from the numeric type: 1
    // gives "image", 4 gives "text" and 3 gives "group". Element r has content, which wins over
    // its type.
    const QString content = QStringLiteral(
        R"({"elements":[{"id":"p","type":1,"x":0,"y":0,"width":1,"height":1,"content":" "},)"
        R"({"id":"q","type":4,"x":0,"y":0,"width":1,"height":1,"content":""},)"
        R"({"id":"r","type":2,"x":0,"y":0,"width":1,"height":1,"content":"Quote"},)"
        R"({"id":"s","type":3,"x":0,"y":0,"width":1,"height":1,"content":""}],)"
        R"("connections":[{"id":"1","fromId":"p","toId":"q","label":"  "},{"id":"2","fromId":"q","toId":"r","label":"leads \"to\""},)"
        R"({"id":"3","fromId":"r","toId":"x"}]})");
    // Connection 1 has a label of only spaces and becomes a plain arrow, since an empty label
    // between the bars would say nothing. Connection 2 keeps its label, quoted and with the inner
    // quotes made single. Connection 3 ends at x, which is not an element, and is dropped.
    EXPECT_EQ(researchBoardMermaid(board("Board", content)),
              QStringLiteral("%% Board\nflowchart TD\n  n0[\"image\"]\n  n1[\"text\"]\n  n2[\"Quote\"]\n  n3[\"group\"]\n"
                             "  n0 --> n1\n  n1 -->|\"leads 'to'\"| n2\n"));
    // A readable board without elements falls back to one node with the board's name, so that the
    // flowchart has something to show.
    EXPECT_EQ(researchBoardMermaid(board("Empty", QStringLiteral(R"({"elements":[]})"))),
              QStringLiteral("%% Empty\nflowchart TD\n  n0[\"Empty\"]\n"));
}

// The editors refuse a text with values of the wrong kind whole; the export reads it as they do,
// as nothing (tests/mindmap/canvas_formats_test.cpp holds the table of both readers).
TEST(PlanningGraph, TextsTheEditorsRefuseReadAsEmpty)
{
    // A number, a null or a boolean is not turned into text: id 5 does not become "5", and the bad
    // nodes are not skipped one by one, the whole content reads as empty.
    const MindMapContent content = MindMapContent::deserialize(QStringLiteral(R"({"nodes":[{"id":5,"text":2.0},{"id":null,"text":true}],"links":[]})"));
    EXPECT_TRUE(content.nodes.empty());
    EXPECT_TRUE(content.links.empty());
    // The counterpart with the same values written as strings, and with coordinates, is accepted.
    // The text "2.0" stays as typed and is not shortened like a number.
    const MindMapContent fine = MindMapContent::deserialize(QStringLiteral(R"({"nodes":[{"id":"5","text":"2.0","x":0,"y":0}],"links":[]})"));
    // This has to be an ASSERT, because the next line indexes the first node and must not run on
    // an empty list.
    ASSERT_EQ(fine.nodes.size(), 1u);
    EXPECT_EQ(fine.nodes[0].text, QStringLiteral("2.0"));
}

// The name becomes the suffix of the generated test, so it must be unique in the list and hold
// only letters, digits and underscores; hence "negative_whole" and not "-12".
struct NumberCase { const char *name; double value; const char *text; };
class NumericLabel : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumericLabel, ShortestTextThatReadsBack)
{
    EXPECT_EQ(numericLabel(GetParam().value), QString::fromLatin1(GetParam().text));
}

// Whole values lose their fraction (3.0 gives "3"), and the exponent is not padded, so 1e-7 gives
// "1e-7" where printf would write "1e-07". The values that are not finite are spelled out as
// words.
INSTANTIATE_TEST_SUITE_P(Values, NumericLabel, ::testing::Values(
    NumberCase{"whole", 3.0, "3"}, NumberCase{"negative_whole", -12.0, "-12"}, NumberCase{"half", 2.5, "2.5"},
    NumberCase{"eighth", 0.125, "0.125"}, NumberCase{"tiny", 1e-7, "1e-7"},
    NumberCase{"infinity", std::numeric_limits<double>::infinity(), "Infinity"},
    NumberCase{"minus_infinity", -std::numeric_limits<double>::infinity(), "-Infinity"},
    NumberCase{"nan", std::numeric_limits<double>::quiet_NaN(), "NaN"}),
    [](const auto &info) { return std::string(info.param.name); });

// Without a start the event has no place on the axis and lands under "Unscheduled" in a numeric
// timeline. The id matters too, since it settles the order of events that share a start.
TimelineEvent event(const char *id, const char *title, std::optional<double> start = std::nullopt)
{
    TimelineEvent timelineEvent;
    timelineEvent.id = Uuid::parse(QString::fromLatin1(id));
    timelineEvent.title = QString::fromUtf8(title);
    timelineEvent.startValue = start;
    return timelineEvent;
}

// The newline in the name checks that the title is folded onto one line, as "War Years". The
// prefix is put before start and end values alike.
Timeline numericTimeline(std::vector<TimelineEvent> events)
{
    Timeline timeline;
    timeline.name = QStringLiteral("War\nYears");
    timeline.coordinateMode = protocol::TimelineCoordinateMode::numeric;
    timeline.valuePrefix = QStringLiteral("Day: ");
    timeline.events = protocol::RecordList<TimelineEvent>(std::move(events));
    return timeline;
}

TEST(TimelineMermaid, NoEventsGiveTheTitleAlone)
{
    // Neither a coordinate mode nor events are set, so only the header and the title line are
    // written.
    Timeline timeline;
    timeline.name = QStringLiteral("Empty");
    EXPECT_EQ(timelineMermaid(timeline), QStringLiteral("timeline\n    title Empty\n"));
}

TEST(TimelineMermaid, NumericPeriodsInOrderWithTiesByIdAndUnscheduledLast)
{
    TimelineEvent siege = event("00000000-0000-4000-8000-000000000003", "Siege", 3.0);
    siege.description = QStringLiteral("at dawn, 12:30");
    siege.endValue = 4.5;
    // The events are shuffled on purpose: Siege comes before Scout although its id is higher, and
    // the two without a start are neither last nor in id order. Output that merely kept the input
    // order would fail.
    Timeline timeline = numericTimeline({
        event("00000000-0000-4000-8000-000000000009", "Later"),
        siege,
        event("00000000-0000-4000-8000-000000000002", "Scout", 3.0),
        event("00000000-0000-4000-8000-000000000001", "Loose"),
        event("00000000-0000-4000-8000-000000000004", "Feast", 2.5),
    });
    // Feast at 2.5 comes first. Scout (id ending 2) and Siege (id ending 3) share start 3 and
    // therefore one line, lower id first; Loose (1) and Later (9) follow the same rule at the end.
    // In event text a colon becomes a hyphen, because a colon starts the next event in a Mermaid
    // timeline: 12:30 turns into 12-30. The lane reads "Main" although no event names a lane.
    EXPECT_EQ(timelineMermaid(timeline),
              QStringLiteral("timeline\n    title War Years\n"
                             "    Day: 2.5 : Feast [lane=Main]\n"
                             "    Day: 3 : Scout [lane=Main] : Siege (at dawn, 12-30) [end=Day- 4.5; lane=Main]\n"
                             "    Unscheduled : Loose [lane=Main] : Later [lane=Main]\n"));
}

TEST(TimelineMermaid, TimestampPeriodsLanesAndLinks)
{
    Timeline timeline;
    timeline.name = QStringLiteral("Saga");
    protocol::TimelineLane north;
    north.id = Uuid::parse(QStringLiteral("00000000-0000-4000-8000-0000000000aa"));
    north.name = QStringLiteral("North");
    timeline.lanes = protocol::RecordList<protocol::TimelineLane>({north});

    TimelineEvent crowning = event("00000000-0000-4000-8000-000000000001", "Crowning");
    // Only the date is set here, so the period 1204-05-06 has to come from it. The time lies close
    // to midnight UTC: shifted to a zone east of UTC, the day would read 7 May.
    crowning.date = protocol::Timestamp::parse(QStringLiteral("1204-05-06T23:30:00Z"));   // the older start field
    crowning.endTimestamp = protocol::Timestamp::parse(QStringLiteral("1204-05-06T23:00:00Z"));
    crowning.laneId = north.id;
    // One link carries its scene and can show the title; the other has only an id, which is
    // printed instead. The bare id is expected first although it is added second and has the
    // higher id, which matches the order of the printed texts.
    protocol::TimelineEventSceneLink named;
    named.sceneId = Uuid::parse(QStringLiteral("00000000-0000-4000-8000-0000000000b1"));
    protocol::Scene scene;
    scene.title = QStringLiteral("Throne");
    named.scene = scene;
    protocol::TimelineEventSceneLink bare;
    bare.sceneId = Uuid::parse(QStringLiteral("00000000-0000-4000-8000-0000000000b2"));
    crowning.sceneLinks = protocol::RecordList<protocol::TimelineEventSceneLink>({named, bare});
    protocol::TimelineEventWorldNodeLink node;
    node.worldNodeId = Uuid::parse(QStringLiteral("00000000-0000-4000-8000-0000000000c1"));
    protocol::WorldNode king;
    king.name = QStringLiteral("King");
    node.worldNode = king;
    crowning.worldNodeLinks = protocol::RecordList<protocol::TimelineEventWorldNodeLink>({node});

    TimelineEvent raid = event("00000000-0000-4000-8000-000000000002", "Raid");
    raid.startTimestamp = protocol::Timestamp::parse(QStringLiteral("0999-12-31T10:00:00Z"));
    // The lane lookup fails here, and the raw id is printed instead of a name or the default
    // "Main".
    raid.laneId = Uuid::parse(QStringLiteral("00000000-0000-4000-8000-0000000000ff"));   // no such lane
    timeline.events = protocol::RecordList<TimelineEvent>({crowning, raid});

    // Raid is second in the list but earlier in time, so it leads, and its year keeps the leading
    // zero. The time of day is dropped from periods and from the end value.
    EXPECT_EQ(timelineMermaid(timeline),
              QStringLiteral("timeline\n    title Saga\n"
                             "    0999-12-31 : Raid [lane=00000000-0000-4000-8000-0000000000ff]\n"
                             "    1204-05-06 : Crowning [end=1204-05-06; lane=North; "
                             "scenes=00000000-0000-4000-8000-0000000000b2, Throne; worldNodes=King]\n"));
}

} // namespace
} // namespace brevadine::exporter
