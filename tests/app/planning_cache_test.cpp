// tests/app/planning_cache_test.cpp: what the offline planning writes change in the cached
// plots, timelines and world entries, on small cached entries; the normal form of timelines;
// and the world-node lists filtered from the cached list.
#include "app/local/cache_keys.h"
#include "app/providers/provider_container.h"
#include "app/state/plot_tree_cache.h"
#include "app/state/timeline_actions.h"
#include "app/state/timeline_normal_form.h"
#include "app/state/world_actions.h"
#include "app/state/world_state.h"
#include "tests/protocol/client/async_support.h"
#include "tests/support/qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace protocol;
using protocol::testing::finish;

// A single random project id shared by all tests in the file. Cache keys built from it cannot
// collide between tests, because each test that touches the cache opens a store of its own.
const Uuid kProject = Uuid::random();

// GoogleTest builds a new fixture object for each test, so each starts with an empty folder, store
// and container. The override hands the container the very store the test holds: a test seeds and
// reads entries through store, while the patch functions reach the same entries through container.
class PlanningCache : public ::testing::Test
{
protected:
    PlanningCache() { container.overrideWithValue(cacheStoreProvider, store); }

    // The declaration order matters. The folder must exist before store opens in its path, and
    // since members are destroyed in reverse, the container and this pointer to the store are
    // released before the directory is deleted.
    QTemporaryDir folder;
    std::shared_ptr<CacheStore> store = CacheStore::open(folder.path());
    ProviderContainer container;
};

// ---- plots

// A plot with top-level chapters c1 (in part pa) and c2, a book level b1 holding c3 (in pa,
// with card s3), and the part pa.
struct Outline
{
    // The ids are drawn once per Outline object, so a check can look records up by the same ids
    // that build() put into the tree.
    Uuid plot = Uuid::random(), c1 = Uuid::random(), c2 = Uuid::random(), c3 = Uuid::random(), s3 = Uuid::random(),
         b1 = Uuid::random(), pa = Uuid::random();

    // Repeated calls on one Outline give trees with equal ids and contents. The parameterized test
    // relies on this to seed the list entry and the single-plot entry with the same plot.
    Plot build() const
    {
        const auto chapter = [&](const Uuid &id, const char *title, std::optional<Uuid> part) {
            return PlotChapter{.id = id, .plotId = plot, .plotPartId = part, .title = QString::fromLatin1(title)};
        };
        Plot tree{.id = plot, .projectId = kProject, .name = QStringLiteral("P")};
        tree.chapters = RecordList<PlotChapter>{chapter(c1, "c1", pa), chapter(c2, "c2", std::nullopt)};
        // c3 goes only into the level's own chapter list, never into tree.chapters, and its
        // plotBookId stays unset. Its place in b1 therefore comes from the nesting alone.
        PlotChapter inLevel = chapter(c3, "c3", pa);
        inLevel.scenes = RecordList<PlotScene>{PlotScene{.id = s3, .plotChapterId = c3, .title = QStringLiteral("s3")}};
        PlotBook level{.id = b1, .plotId = plot, .title = QStringLiteral("b1")};
        level.chapters = RecordList<PlotChapter>{inLevel};
        tree.books = RecordList<PlotBook>{level};
        // Chapters refer to a part by id and are not nested in it, so c1 and c3 can share pa
        // although they sit at different depths.
        tree.parts = RecordList<PlotPart>{PlotPart{.id = pa, .plotId = plot, .title = QStringLiteral("pa")}};
        return tree;
    }
};

// One row of the table: patch runs once against the container, and check then runs twice, once per
// cached copy. A check must therefore depend only on the plot it is given and the ids of the
// outline.
struct OutlineCase
{
    const char *name;
    std::function<void(ProviderContainer &, const Outline &)> patch;
    std::function<void(const Plot &, const Outline &)> check;
};

class PlotPatch : public PlanningCache, public ::testing::WithParamInterface<OutlineCase> {};

// A plot is cached twice, inside the project's list and as its own entry. One patch must change
// both copies, so the same check is applied to each; a patch that wrote only one of them would
// fail on the other.
TEST_P(PlotPatch, ChangesBothEntriesAlike)
{
    const Outline o;
    store->put(CK::plots(kProject), encodedList(std::vector{o.build(), Plot{.id = Uuid::random(), .projectId = kProject, .name = QStringLiteral("Q")}}));
    store->put(CK::plot(o.plot), encodedRecord(o.build()));
    GetParam().patch(container, o);
    const std::vector<Plot> list = decodedList<Plot>(*store->get(CK::plots(kProject)), &Plot::fromJson, "plots");
    // An assertion rather than an expectation, because the next lines index the list and would
    // read past its end if it were shorter.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].name, QStringLiteral("Q"));   // the other plot untouched
    GetParam().check(list[0], o);
    GetParam().check(decodedRecord<Plot>(*store->get(CK::plot(o.plot))), o);
}

// Searches top-level chapters and those inside levels alike. The result refers into the given
// plot, so a temporary plot may be passed only if the reference is used within the same full
// expression, as the rename case does.
const PlotChapter &chapterIn(const Plot &plot, const Uuid &id)
{
    for (const PlotChapter *chapter : candidateChapters(plot))
        if (chapter->id == id)
            return *chapter;
    // There is no chapter to refer to here, so the lookup throws, which GoogleTest reports as a
    // failure of the running test.
    throw std::runtime_error("no such chapter");
}

INSTANTIATE_TEST_SUITE_P(Outlines, PlotPatch, ::testing::Values(
    OutlineCase{"an_update_of_an_unknown_chapter_changes_nothing",
                [](ProviderContainer &c, const Outline &o) {
                    // An update whose id matches no chapter is dropped, not appended: the plot
                    // keeps its two top-level chapters. Timeline events behave differently, as the
                    // timeline test below shows.
                    patchPlotChapter(c, kProject, o.plot, {.update = PlotChapter{.id = Uuid::random(), .title = QStringLiteral("x")}}, std::nullopt);
                },
                [](const Plot &p, const Outline &) { EXPECT_EQ(p.chapters->size(), 2u); EXPECT_EQ(p.chapters->front().title, QStringLiteral("c1")); }},
    OutlineCase{"a_chapter_in_a_level_is_reached_only_through_its_level",
                [](ProviderContainer &c, const Outline &o) {
                    // The record names b1 in plotBookId, yet that does not steer the patch; only
                    // the last argument does. With nullopt c3 keeps its title, and with b1 it is
                    // renamed. The state between the two calls has to be read here, since check
                    // sees only the final result.
                    PlotChapter renamed{.id = o.c3, .plotId = o.plot, .plotBookId = o.b1, .title = QStringLiteral("renamed")};
                    patchPlotChapter(c, kProject, o.plot, {.update = renamed}, std::nullopt);
                    EXPECT_EQ(chapterIn(decodedRecord<Plot>(*c.read(cacheStoreProvider)->get(CK::plot(o.plot))), o.c3).title, QStringLiteral("c3"));
                    patchPlotChapter(c, kProject, o.plot, {.update = renamed}, o.b1);
                },
                [](const Plot &p, const Outline &o) { EXPECT_EQ(chapterIn(p, o.c3).title, QStringLiteral("renamed")); }},
    OutlineCase{"a_card_finds_its_chapter_in_a_level",
                [](ProviderContainer &c, const Outline &o) {
                    // Only the chapter id is passed, with no level, so the patch has to find c3
                    // inside b1 itself. The new card is expected after s3, hence the look at the
                    // last scene.
                    patchPlotScene(c, kProject, o.plot, o.c3, {.add = PlotScene{.plotChapterId = o.c3, .title = QStringLiteral("new")}});
                },
                [](const Plot &p, const Outline &o) { EXPECT_EQ(chapterIn(p, o.c3).scenes->back().title, QStringLiteral("new")); }},
    OutlineCase{"clearing_a_part_keeps_its_chapters_everywhere",
                [](ProviderContainer &c, const Outline &o) {
                    // Clearing the references and removing the part record are two separate
                    // patches. The first must reach c1 at the top level and c3 inside b1; the
                    // second empties the part list. All three chapters remain.
                    clearPartFromChapters(c, kProject, o.plot, o.pa);
                    patchPlotPartList(c, kProject, o.plot, {.removeId = o.pa});
                },
                [](const Plot &p, const Outline &o) {
                    EXPECT_TRUE(p.parts->empty());
                    EXPECT_EQ(candidateChapters(p).size(), 3u);
                    EXPECT_FALSE(chapterIn(p, o.c1).plotPartId);
                    EXPECT_FALSE(chapterIn(p, o.c3).plotPartId);
                }},
    OutlineCase{"a_chapter_moves_out_of_every_part_or_into_any_id",
                [](ProviderContainer &c, const Outline &o) {
                    // The chapter is named by id alone although it lies in a level. c1 is not
                    // touched and serves as the control that keeps pa.
                    patchChapterPart(c, kProject, o.plot, o.c3, std::nullopt);
                    patchChapterPart(c, kProject, o.plot, o.c2, o.c2);   // an id the plot holds no part for
                },
                [](const Plot &p, const Outline &o) {
                    EXPECT_FALSE(chapterIn(p, o.c3).plotPartId);
                    EXPECT_EQ(chapterIn(p, o.c2).plotPartId, o.c2);
                    EXPECT_EQ(chapterIn(p, o.c1).plotPartId, o.pa);
                }},
    OutlineCase{"removing_a_level_takes_its_chapters_and_leaves_the_parts",
                [](ProviderContainer &c, const Outline &o) { patchPlotBookList(c, kProject, o.plot, {.removeId = o.b1}); },
                [](const Plot &p, const Outline &) {
                    // The chapter count falls from three to two because c3 goes with b1. The part
                    // pa stays, although one of the chapters naming it is gone.
                    EXPECT_TRUE(p.books->empty());
                    EXPECT_EQ(candidateChapters(p).size(), 2u);
                    EXPECT_EQ(p.parts->size(), 1u);
                }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlanningCache, APlotInNeitherEntryIsNotWrittenButTheListIsMadeWhenMissing)
{
    // With neither the list nor the plot cached, a chapter patch has nothing to apply to and must
    // not create the list entry.
    patchPlotChapter(container, kProject, Uuid::random(), {.add = PlotChapter{.title = QStringLiteral("c")}}, std::nullopt);
    EXPECT_FALSE(store->get(CK::plots(kProject)));
    // A list patch does create the entry, but an update that matches no plot adds none, so what is
    // written is an empty array. The add that follows then brings the count to one.
    patchPlotList(container, kProject, {.update = Plot{.name = QStringLiteral("x")}});
    EXPECT_EQ(store->get(CK::plots(kProject)), QStringLiteral("[]"));
    patchPlotList(container, kProject, {.add = Plot{.projectId = kProject, .name = QStringLiteral("x")}});
    EXPECT_EQ(decodedList<Plot>(*store->get(CK::plots(kProject)), &Plot::fromJson, "plots").size(), 1u);

    store->put(CK::plots(kProject), QStringLiteral("{}"));   // no list: the action fails before it queues
    EXPECT_THROW(patchPlotList(container, kProject, {.removeId = Uuid::random()}), TypeError);
}

// ---- timelines

TEST_F(PlanningCache, TimelineChildrenPatchOnlyACachedTimeline)
{
    const Uuid timelineId = Uuid::random();
    const Uuid laneId = Uuid::random();
    TimelineChildEdit addEvent;
    addEvent.addEvent = TimelineEvent{.timelineId = timelineId, .laneId = laneId, .title = QStringLiteral("e")};
    TimelineActions::patchTimelineChildren(container, kProject, timelineId, addEvent);
    EXPECT_FALSE(store->get(CK::timelines(kProject)));   // no entry: nothing written

    // The timeline is cached with one lane and no event list, so the first event added must also
    // work when that list is unset.
    Timeline timeline{.id = timelineId, .projectId = kProject, .name = QStringLiteral("T")};
    timeline.lanes = RecordList<TimelineLane>{TimelineLane{.id = laneId, .timelineId = timelineId, .name = QStringLiteral("L"), .color = QStringLiteral("#000000")}};
    TimelineActions::patchTimelineList(container, kProject, {.add = timeline});
    // The final count of two events proves this call had no effect: one event comes from the next
    // call and one from the update after it.
    TimelineActions::patchTimelineChildren(container, kProject, Uuid::random(), addEvent);   // another timeline: nothing
    TimelineActions::patchTimelineChildren(container, kProject, timelineId, addEvent);
    TimelineChildEdit updateUnknown;
    // No cached event has this id, and the update is then appended as a new event instead of being
    // dropped.
    updateUnknown.updateEvent = TimelineEvent{.timelineId = timelineId, .title = QStringLiteral("appended")};
    TimelineActions::patchTimelineChildren(container, kProject, timelineId, updateUnknown);
    TimelineChildEdit removeLane;
    // The lane is removed last, while an event still names it, so the checks below can show that
    // the removal does not reach into the events.
    removeLane.removeLaneId = laneId;
    TimelineActions::patchTimelineChildren(container, kProject, timelineId, removeLane);

    const std::vector<Timeline> cached = decodedList<Timeline>(*store->get(CK::timelines(kProject)), &Timeline::fromJson, "timelines");
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_TRUE(cached.front().lanes->empty());
    ASSERT_EQ(cached.front().events->size(), 2u);
    EXPECT_EQ(cached.front().events->front().laneId, laneId);   // the lane's events keep naming it
    EXPECT_EQ(cached.front().events->back().title, QStringLiteral("appended"));
}

TEST(TimelineRelationshipLinks, ReplaceEveryLinkAndFreshIdsDropThem)
{
    TimelineEvent event{.timelineId = Uuid::random(), .title = QStringLiteral("e"), .sceneId = Uuid::random()};
    // The event starts with a link to some other scene. Finding exactly one link afterwards, to
    // the new scene, shows that the links were replaced and not added to.
    event.sceneLinks = RecordList<TimelineEventSceneLink>{TimelineEventSceneLink{.eventId = event.id, .sceneId = Uuid::random()}};
    const Uuid scene = Uuid::random();
    const Uuid node = Uuid::random();
    const TimelineEvent linked = TimelineActions::withRelationshipLinks(event, {scene}, {node}, Timestamp::now());
    ASSERT_EQ(linked.sceneLinks->size(), 1u);
    EXPECT_EQ(linked.sceneLinks->front().sceneId, scene);
    EXPECT_EQ(linked.sceneLinks->front().eventId, event.id);
    EXPECT_EQ(linked.worldNodeLinks->front().worldNodeId, node);

    const Uuid timeline = Uuid::random();
    // The links of the source name it by eventId, and the copy has a new id. The copy carries
    // neither them nor the single sceneId, while plain content such as the title is kept.
    const TimelineEvent fresh = TimelineActions::eventWithFreshId(linked, timeline);
    EXPECT_NE(fresh.id, event.id);
    EXPECT_EQ(fresh.timelineId, timeline);
    EXPECT_FALSE(fresh.sceneId);
    EXPECT_FALSE(fresh.sceneLinks);
    EXPECT_FALSE(fresh.worldNodeLinks);
    EXPECT_EQ(fresh.title, QStringLiteral("e"));
}

// ---- the normal form of timelines

const Timestamp kMay2020 = Timestamp::parse(u"2020-05-01T10:00:00Z");
const Timestamp kJune = Timestamp::parse(u"2020-06-01T10:00:00Z");

TEST(TimelineNormalForm, KeepsTheBoundsOfItsModeOnly)
{
    // No coordinate mode is given, and the result is bounded by timestamps: startDate and endDate
    // move into startTimestamp and endTimestamp, and the numeric startValue is dropped. A missing
    // event list becomes an empty one, whereas missing lanes stay unset.
    Timeline legacy{.name = QStringLiteral("T"), .startValue = 1.0, .startDate = kMay2020, .endDate = kJune};
    const Timeline normal = normalizeTimelineForStudio(legacy);
    EXPECT_EQ(normal.startTimestamp, kMay2020);
    EXPECT_EQ(normal.endTimestamp, kJune);
    EXPECT_FALSE(normal.startDate || normal.endDate || normal.startValue);
    EXPECT_TRUE(normal.events && normal.events->empty());
    EXPECT_FALSE(normal.lanes);

    // The opposite case: in numeric mode the values 3 and 9 survive, and both the timestamp and
    // the date are dropped.
    Timeline numeric{.name = QStringLiteral("N"), .coordinateMode = TimelineCoordinateMode::numeric, .startTimestamp = kMay2020,
                     .startValue = 3.0, .endValue = 9.0, .startDate = kMay2020};
    const Timeline normalNumeric = normalizeTimelineForStudio(numeric);
    EXPECT_FALSE(normalNumeric.startTimestamp || normalNumeric.startDate);
    EXPECT_EQ(normalNumeric.startValue, 3.0);
    EXPECT_EQ(normalNumeric.endValue, 9.0);
}

TEST(TimelineNormalForm, LegacyEventsBecomePointsWithOneSceneLinkOnce)
{
    const Uuid scene = Uuid::random();
    Timeline timeline{.name = QStringLiteral("T")};
    // The first event has only a date, which becomes its start. The second already has a start, so
    // May is kept over its June date, and its end is removed as well, leaving a point.
    timeline.events = RecordList<TimelineEvent>{
        TimelineEvent{.title = QStringLiteral("dated"), .date = kMay2020, .sceneId = scene},
        TimelineEvent{.title = QStringLiteral("leftover"), .startTimestamp = kMay2020, .endTimestamp = kJune, .date = kJune}};
    const Timeline once = normalizeTimelineForStudio(timeline);
    const TimelineEvent &dated = once.events->at(0);
    EXPECT_EQ(dated.startTimestamp, kMay2020);
    EXPECT_FALSE(dated.endTimestamp || dated.date || dated.sceneId);
    ASSERT_EQ(dated.sceneLinks->size(), 1u);
    EXPECT_EQ(dated.sceneLinks->front().sceneId, scene);
    EXPECT_EQ(dated.sceneLinks->front().eventId, dated.id);
    const TimelineEvent &leftover = once.events->at(1);
    EXPECT_EQ(leftover.startTimestamp, kMay2020);
    EXPECT_FALSE(leftover.endTimestamp);

    // Normalizing must be idempotent. The first pass clears sceneId when it makes the link, so a
    // second pass has no scene to link again, and the JSON texts of both results must match in
    // full.
    const Timeline twice = normalizeTimelineForStudio(once);
    EXPECT_EQ(common::writeJson(twice.toJson()), common::writeJson(once.toJson()));
}

// ---- world entries

TEST_F(PlanningCache, WorldListsFilterTheCachedListByTypeAndName)
{
    const auto node = [](const char *name, WorldNodeType type) {
        return WorldNode{.projectId = kProject, .name = QString::fromLatin1(name), .type = type};
    };
    const WorldNodeList all{node("Aragorn", WorldNodeType::character), node("Mars", WorldNodeType::character),
                            node("Frodo Baggins", WorldNodeType::character), node("Mordor", WorldNodeType::location)};
    // The project's node list is supplied as ready data, so the lookups below are answered from
    // these four nodes without seeding the store.
    container.overrideWithValue(worldNodesProvider(kProject), AsyncValue<WorldNodeList>::data(all));
    const auto names = [&](const WorldNodeSearchKey &key) {
        std::vector<QString> found;
        for (const WorldNode &n : finish(futureOf(container, searchWorldNodesProvider(key))))
            found.push_back(n.name);
        return found;
    };
    // Matching ignores case and accepts the text anywhere in the name: AR is found at the start of
    // Aragorn and inside Mars. Results keep the order of the cached list.
    EXPECT_EQ(names({kProject, WorldNodeType::character, QStringLiteral("AR")}), (std::vector<QString>{"Aragorn", "Mars"}));
    // A single space is not trimmed away; it is searched for literally and matches only the name
    // that contains one.
    EXPECT_EQ(names({kProject, WorldNodeType::character, QStringLiteral(" ")}), std::vector<QString>{"Frodo Baggins"});
    // With a null search text no name is filtered out, so the count equals that of the plain
    // character list, which is three here.
    EXPECT_EQ(names({kProject, WorldNodeType::character, QString()}).size(),
              finish(futureOf(container, characterNodesProvider(kProject))).size());
    EXPECT_EQ(finish(futureOf(container, locationNodesProvider(kProject))).front().name, QStringLiteral("Mordor"));
    EXPECT_TRUE(finish(futureOf(container, linkedWorldNodesProvider(std::nullopt))).empty());   // no call made
}

TEST_F(PlanningCache, DeletingANodeLeavesTheNodesBelowIt)
{
    const WorldNode folder{.projectId = kProject, .name = QStringLiteral("F"), .type = WorldNodeType::folder};
    const WorldNode child{.projectId = kProject, .parentId = folder.id, .name = QStringLiteral("C"), .type = WorldNodeType::character};
    WorldBuilderActions::patchWorldNodeList(container, kProject, {.add = folder});
    WorldBuilderActions::patchWorldNodeList(container, kProject, {.add = child});
    // Removing a node does not cascade, unlike removing a plot level. The child stays in the list
    // with a parentId that matches no cached node, so code that builds a tree from this list must
    // cope with such a parent.
    WorldBuilderActions::patchWorldNodeList(container, kProject, {.removeId = folder.id});
    const std::vector<WorldNode> left = decodedList<WorldNode>(*store->get(CK::worldNodes(kProject)), &WorldNode::fromJson, "nodes");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().parentId, folder.id);
}

} // namespace
} // namespace brevadine::app
