// tests/app/planning_offline_test.cpp: what the planning actions leave in the cache and the
// queue while offline, how they fail online, and that writes started together keep every
// change in the cache.
#include "app/state/live_reload.h"
#include "app/state/plot_actions.h"
#include "app/state/plot_state.h"
#include "app/state/timeline_actions.h"
#include "app/state/timeline_state.h"
#include "app/state/world_actions.h"
#include "app/events/state_events.h"
#include "app/state/cached_lists.h"
#include "protocol/client/call_errors.h"
#include "tests/app/device_fixture.h"

namespace brevadine::app::testing {
namespace {

using protocol::testing::failureOf;

// Gives each test a plot that is cached twice: as its own outline and as an entry in the project's
// plot list. Plot actions have to keep both in step, so the tests read them back separately
// through cachedOutline and listedPlot.
class PlanningOffline : public DeviceFixture
{
protected:
    PlanningOffline() : projectId(serverTree()->id)
    {
        plot = finish(author->client->plot.createPlotFromRequest(NewPlotRequest{.projectId = projectId, .name = QStringLiteral("Heist")}));
        finish(futureOf(*container, plotsProvider(projectId)));   // both entries cached while online
        finish(futureOf(*container, plotProvider(plot.id)));
    }
    Plot cachedOutline() { return decodedRecord<Plot>(*store->get(CK::plot(plot.id))); }
    // Takes the first plot in the list, which is right only while the fixture's plot is the
    // project's only one.
    Plot listedPlot() { return decodedList<Plot>(*store->get(CK::plots(projectId)), &Plot::fromJson, "plots").front(); }
    // The newest queued operation, so call it straight after the action under test and never on an
    // empty queue.
    Json lastPayload() { return queue().pending.back().payload; }
    std::vector<std::string> keysOfPayload()
    {
        std::vector<std::string> keys;
        // Kept in a local because lastPayload returns a copy: begin() and end() from two calls
        // would belong to different objects.
        const Json payload = lastPayload();
        for (auto it = payload.begin(); it != payload.end(); ++it)
            keys.push_back(it.key());
        return keys;
    }

    Uuid projectId;
    Plot plot;
};

// Each action reads the cached plot, changes it and stores it again. If one stored a copy it had
// read before another saved, the other's chapter or part would be lost.
TEST_F(PlanningOffline, WritesStartedTogetherKeepEveryChangeInTheCache)
{
    setOnline(false);
    // A QCoro task starts running when it is called, so all three writes are under way before the
    // first is waited for.
    QCoro::Task<PlotChapter> first = PlotActions::createChapter(*container, projectId, NewPlotChapterRequest{.plotId = plot.id, .title = QStringLiteral("One")});
    QCoro::Task<PlotChapter> second = PlotActions::createChapter(*container, projectId, NewPlotChapterRequest{.plotId = plot.id, .title = QStringLiteral("Two")});
    QCoro::Task<PlotPart> third = PlotPartActions::createPart(*container, projectId, NewPlotPartRequest{.plotId = plot.id, .title = QStringLiteral("Act")});
    finish(std::move(first));
    finish(std::move(second));
    finish(std::move(third));
    // Both cached forms must hold two chapters and one part, with "Two" last because it was
    // started second.
    for (const Plot &cached : {cachedOutline(), listedPlot()}) {
        ASSERT_EQ(cached.chapters->size(), 2u);
        EXPECT_EQ(cached.chapters->back().title, QStringLiteral("Two"));
        EXPECT_EQ(cached.parts->size(), 1u);
    }
    EXPECT_EQ(queue().count(), 3u);
}

TEST_F(PlanningOffline, PayloadsAndLocalRecordsAreWhatTheReplayExpects)
{
    setOnline(false);
    // The first book of the plot is numbered 1 in the local record, but the queued request leaves
    // the number out.
    const PlotBook level = finish(PlotBookActions::createBook(*container, projectId, NewPlotBookRequest{.plotId = plot.id, .title = QStringLiteral("Vol")}));
    EXPECT_EQ(level.bookNumber, 1);
    EXPECT_FALSE(common::parseJson(lastPayload().at("requestJson").get<std::string>()).contains("bookNumber"));
    const PlotChapter chapter = finish(PlotActions::createChapter(
        *container, projectId, NewPlotChapterRequest{.plotId = plot.id, .plotBookId = level.id, .title = QStringLiteral("In level")}));
    // A chapter created with a plotBookId is cached inside that book.
    EXPECT_EQ(listedPlot().books->front().chapters->front().id, chapter.id);

    // Taking a chapter out of its part is queued as an explicit null. The key is checked first,
    // because a missing partId would not say the same thing and at() would throw.
    finish(PlotPartActions::assignChapterToPart(*container, projectId, plot.id, chapter.id, std::nullopt));
    ASSERT_TRUE(lastPayload().contains("partId"));
    EXPECT_TRUE(lastPayload().at("partId").is_null());
    EXPECT_TRUE(liveReloadProvider.notifier(*container).isSavedBySelf(plot.id));

    // A card whose chapter the list does not show: queued, the outline left as it was.
    const QString before = *store->get(CK::plot(plot.id));
    // A random id matches no scene in the outline, yet the delete is still queued. Comparing the
    // stored text shows that the entry did not change at all.
    finish(PlotActions::deleteScene(*container, projectId, plot.id, Uuid::random()));
    EXPECT_EQ(queue().pending.back().type, OpType::deletePlotScene);
    EXPECT_EQ(*store->get(CK::plot(plot.id)), before);

    // Saving the plot replaces the whole outline with the record given.
    Plot bare = plot;
    bare.name = QStringLiteral("Bare");
    // The fixture's plot was read before "Vol" was created. The explicit empty list has to replace
    // the cached books, so the outline goes from one book to none.
    bare.books = RecordList<PlotBook>{};
    finish(PlotActions::updatePlot(*container, projectId, bare));
    EXPECT_TRUE(cachedOutline().books->empty());
    EXPECT_EQ(listedPlot().name, QStringLiteral("Bare"));

    // Lanes go to the queue under the id the cache shows, and nothing else carries it.
    finish(futureOf(*container, timelinesProvider(projectId)));
    const Timeline timeline = finish(TimelineActions::addTimeline(*container, projectId, Timeline{.projectId = projectId, .name = QStringLiteral("T")}));
    EXPECT_EQ(common::parseJson(lastPayload().at("timelineJson").get<std::string>()).at("id"), timeline.id.toString().toStdString());
    const TimelineLane lane = finish(TimelineActions::addLane(*container, projectId, timeline.id, TimelineLane{.name = QStringLiteral("L"), .color = QStringLiteral("#000000")}));
    // The payload has a single key, so the lane's id can be found only inside laneJson.
    EXPECT_EQ(keysOfPayload(), std::vector<std::string>{"laneJson"});
    EXPECT_EQ(common::parseJson(lastPayload().at("laneJson").get<std::string>()).at("id"), lane.id.toString().toStdString());
    EXPECT_TRUE(queue().pending.back().id.endsWith(QStringLiteral("_createTimelineLane")));
}

// The cache must be decoded before anything is queued. In the other order the caller would see a
// failure while the operation still waited to be replayed.
TEST_F(PlanningOffline, AnUndecodableCacheFailsTheActionBeforeItQueues)
{
    // Only the list is spoiled; the plot's own entry can still be read. One unreadable entry is
    // enough to stop the action.
    store->put(CK::plots(projectId), QStringLiteral("not json"));
    setOnline(false);
    EXPECT_ANY_THROW(finish(PlotActions::createChapter(*container, projectId, NewPlotChapterRequest{.plotId = plot.id, .title = QStringLiteral("x")})));
    // This is valid JSON but an object where a list is expected, so the shape has to be checked as
    // well as the syntax.
    store->put(CK::worldNodes(projectId), QStringLiteral("{}"));
    EXPECT_ANY_THROW(finish(WorldBuilderActions::createNode(*container, WorldNode{.projectId = projectId, .name = QStringLiteral("n"), .type = WorldNodeType::food})));
    EXPECT_EQ(queue().count(), 0u);
}

TEST_F(PlanningOffline, OnlineFailuresRefreshAndReachTheCaller)
{
    std::vector<QString> fired;
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) { fired.push_back(event->toString()); });
    // The plot exists but the chapter id is random, so the server answers that it was not found.
    const PlotChapter unknown{.id = Uuid::random(), .plotId = plot.id, .title = QStringLiteral("x")};
    EXPECT_TRUE(failureOf<ServerCallNotFound>(PlotActions::updateChapter(*container, projectId, plot.id, unknown)));
    EXPECT_TRUE(container->read(plotsProvider(projectId)).isLoading());   // refreshed all the same
    // A call the server has refused is reported to the caller and not kept for a replay.
    EXPECT_EQ(queue().count(), 0u);

    // The timeline is made by the author's client and the device never reads the timeline list in
    // this test, so there is no name to put in the event and the quotes stay empty.
    finish(TimelineActions::deleteTimeline(*container, projectId,
                                           finish(author->client->timeline.createTimeline(Timeline{.projectId = projectId, .name = QStringLiteral("T")})).id));
    EXPECT_EQ(fired.back(), QStringLiteral("Deleted timeline \"\""));   // the list never loaded
    // The test never created this template on the server, and the failed delete has to reach the
    // caller as an exception.
    EXPECT_ANY_THROW(finish(WorldBuilderActions::deleteTemplate(*container, WorldNodeTemplate{.name = QStringLiteral("t"), .type = WorldNodeType::food})));
}

} // namespace
} // namespace brevadine::app::testing
