// tests/app/planning_replay_test.cpp: plots, timelines and world-building entries written
// offline reach the local server when the connection returns, under the server's ids and once
// each, and what is written online reads back through the state.
#include "app/state/planning_items.h"
#include "app/state/plot_actions.h"
#include "app/state/plot_state.h"
#include "app/state/timeline_actions.h"
#include "app/state/timeline_state.h"
#include "app/state/world_actions.h"
#include "app/state/world_state.h"
#include "app/events/state_events.h"
#include "tests/app/device_fixture.h"

namespace brevadine::app::testing {
namespace {

// Each test writes through the action classes on this device's container, lets the queue replay,
// then asks the server directly through author->client what arrived. Comparing the two sides shows
// whether temporary ids were replaced and whether a write was lost, doubled or laid over another
// one. The helpers here switch the connection and the server off and on, and projectId names the
// one project the records belong to.
class PlanningReplay : public DeviceFixture
{
protected:
    // serverTree() can be called in the initializer list because the DeviceFixture base is fully
    // constructed before this class's own members.
    PlanningReplay() : projectId(serverTree()->id) {}

    // Offline for real: the server is gone, so reads fall back to what the cache holds.
    void goOffline()
    {
        // The device is marked offline before the server stops. Tests in which a second client
        // must keep writing call setOnline(false) alone, because that client still needs a running
        // server.
        setOnline(false);
        stopServer();
    }
    // Ends an offline stretch and reports whether the replay left nothing behind. It serves both
    // ways of going offline: after goOffline() the server is restarted first, and after a bare
    // setOnline(false) it is still running and is left alone.
    bool replayedCleanly()
    {
        if (!server)
            restartServer();
        // The server has to be up before this call, since going online is what sets the replay
        // off.
        setOnline(true);
        // The && chain waits for the end of the replay first, so the other conditions look at its
        // outcome and not at a queue still being worked on. Both the pending list in the state and
        // the entries loaded from the queue itself must be empty; one alone could hide a leftover
        // in the other.
        return replayEnded() && !queue().lastError && queue().pending.empty() && writeQueue().queue().load().empty();
    }
    // Takes the first entry at each level without a check, so the cached tree must hold at least
    // one book, draft, chapter and scene.
    Uuid firstSceneId() { return cachedTree().books->front().drafts->front().chapters->front().scenes->front().id; }

    Uuid projectId;
};

// Returns the keys in the object's own iteration order. The plot test expects tempId, projectId,
// requestJson, which is not alphabetical, so its comparison covers the order of the keys as well
// as their names.
std::vector<QString> keysOf(const Json &object)
{
    std::vector<QString> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(QString::fromStdString(it.key()));
    return keys;
}

TEST_F(PlanningReplay, APlotOutlineMadeOfflineArrivesUnderServerIds)
{
    goOffline();
    Plot plot = finish(PlotActions::createPlot(*container, NewPlotRequest{.projectId = projectId, .name = QStringLiteral("Heist")}));
    // The newest entry is at the back of pending. The temporary id travels beside the request, in
    // a field of its own, and the exact list also fails if a key is added or dropped.
    EXPECT_EQ(keysOf(queue().pending.back().payload), (std::vector<QString>{"tempId", "projectId", "requestJson"}));
    // The new plot is in the cache under its temporary id straight away, which is what lets the
    // following offline edits and reads find it.
    EXPECT_TRUE(store->get(CK::plot(plot.id)));
    const PlotChapter chapter = finish(PlotActions::createChapter(
        *container, projectId, NewPlotChapterRequest{.plotId = plot.id, .title = QStringLiteral("Setup")}));
    // Not const, because the same card is renamed and saved again below while it still has its
    // temporary id. The replay then has to apply that update to whatever id the server gave the
    // card.
    PlotScene card = finish(PlotActions::createScene(*container, projectId, plot.id,
                                                     NewPlotSceneRequest{.plotChapterId = chapter.id, .title = QStringLiteral("Crew")}));
    card.title = QStringLiteral("The crew");
    finish(PlotActions::updateScene(*container, projectId, plot.id, card));
    const PlotPart part = finish(PlotPartActions::createPart(*container, projectId, NewPlotPartRequest{.plotId = plot.id, .title = QStringLiteral("Act I")}));
    finish(PlotPartActions::assignChapterToPart(*container, projectId, plot.id, chapter.id, part.id));
    const PlotBook level = finish(PlotBookActions::createBook(*container, projectId, NewPlotBookRequest{.plotId = plot.id, .title = QStringLiteral("Vol")}));
    finish(PlotBookActions::deleteBook(*container, projectId, plot.id, level.id));
    // The server is stopped, so this answer can come only from what the device holds. It must show
    // the writes above already applied, although none has been sent.
    const std::optional<Plot> patched = finish(futureOf(*container, plotProvider(plot.id)));   // the patched outline
    // The optionals are tested here because the lines below dereference them; a missing outline
    // should end the test with a failure and not a crash.
    ASSERT_TRUE(patched && patched->chapters && patched->chapters->front().scenes);
    // The patched outline replaces the bare plot from the first call, so the rename below starts
    // from a record that has its chapter, card and part.
    plot = *patched;
    EXPECT_EQ(plot.chapters->front().scenes->front().title, QStringLiteral("The crew"));
    EXPECT_EQ(plot.chapters->front().plotPartId, part.id);
    plot.name = QStringLiteral("The Heist");
    finish(PlotActions::updatePlot(*container, projectId, plot));
    // One entry for each write: create plot, chapter and card, update card, create part, assign
    // the chapter, create and delete the book level, update plot, which makes 9. The level's
    // create and delete do not cancel each other out in the queue.
    EXPECT_EQ(queue().count(), 9u);

    ASSERT_TRUE(replayedCleanly()) << queue().lastError.value_or(QString()).toStdString();
    // This read goes through the protocol client and not through the container, so the device's
    // cached outline cannot stand in for what the server has.
    const RecordList<Plot> onServer = finish(author->client->plot.getPlotsForProject(projectId));
    ASSERT_EQ(onServer.size(), 1u);
    const Plot &arrived = onServer.front();
    EXPECT_EQ(arrived.name, QStringLiteral("The Heist"));
    EXPECT_NE(arrived.id, plot.id);
    ASSERT_EQ(arrived.chapters->size(), 1u);
    ASSERT_EQ(arrived.parts->size(), 1u);
    // The assignment was queued with two temporary ids, the chapter's and the part's. The match
    // holds only if the replay translated the reference as well as the records' own ids.
    EXPECT_EQ(arrived.chapters->front().plotPartId, arrived.parts->front().id);
    EXPECT_EQ(arrived.chapters->front().scenes->front().title, QStringLiteral("The crew"));
    // The book level was created and deleted while offline. Both entries run, and the delete has
    // to reach the level under its new id, otherwise a stray level would stay on the server.
    EXPECT_TRUE(arrived.books->empty());
    // Once the server's ids are known, no cache file may still mention a temporary one; a later
    // read from the cache would otherwise bring back a record the server does not know.
    for (const Uuid &temporary : {plot.id, chapter.id, card.id, part.id})
        EXPECT_EQ(cacheFilesHolding(temporary.toString()), QStringList()) << temporary.toString().toStdString();

    // Deleted offline, gone after the replay; the plot list reads back what the server holds.
    finish(futureOf(*container, plotProvider(arrived.id)));   // cached while online
    goOffline();
    finish(PlotActions::deletePlot(*container, projectId, arrived.id));
    EXPECT_FALSE(store->get(CK::plot(arrived.id)));
    // Without the invalidation the provider could answer with the plot it loaded a moment ago.
    // Reading it afresh, with the server stopped and the cache entry gone, has to give an empty
    // optional.
    container->invalidate(plotProvider(arrived.id));
    EXPECT_FALSE(finish(futureOf(*container, plotProvider(arrived.id))));
    ASSERT_TRUE(replayedCleanly());
    EXPECT_TRUE(finish(author->client->plot.getPlotsForProject(projectId)).empty());
    // The server's answer and the app's own list are checked separately, since a right server with
    // a stale list would still show the deleted plot.
    EXPECT_TRUE(finish(futureOf(*container, plotsProvider(projectId))).empty());
}

TEST_F(PlanningReplay, PlotWritesOnlineReadBackAndAnnounceThemselves)
{
    // The listener captures this vector by reference. It is declared before the listening handle,
    // so it is destroyed after it.
    std::vector<QString> fired;
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) { fired.push_back(event->toString()); });
    const Plot plot = finish(PlotActions::createPlot(*container, NewPlotRequest{.projectId = projectId, .name = QStringLiteral("Online")}));
    const PlotChapter chapter = finish(PlotActions::createChapter(*container, projectId, NewPlotChapterRequest{.plotId = plot.id, .title = QStringLiteral("One")}));
    finish(PlotActions::createScene(*container, projectId, plot.id, NewPlotSceneRequest{.plotChapterId = chapter.id, .title = QStringLiteral("Card")}));
    const PlotList plots = finish(futureOf(*container, plotsProvider(projectId)));
    ASSERT_EQ(plots.size(), 1u);
    // The chapter and card were written by separate calls, yet they show up nested in the plot
    // list, so those writes must also refresh the list and not just the single plot.
    EXPECT_EQ(plots.front().chapters->front().scenes->front().title, QStringLiteral("Card"));
    EXPECT_TRUE(store->get(CK::plots(projectId)));   // written through

    finish(PlotActions::deleteChapter(*container, projectId, plot.id, chapter.id));
    EXPECT_TRUE(finish(futureOf(*container, plotProvider(plot.id)))->chapters->empty());
    // Three creates and one delete make at least four events. The lower bound leaves room for
    // further ones, but the next check needs the delete to be the latest.
    ASSERT_GE(fired.size(), 4u);
    EXPECT_EQ(fired.back(), QStringLiteral("Deleted plot chapter \"One\""));   // the title from the list read before

    // Threads are online only and refresh what they changed.
    finish(PlotThreadActions::create(*container, projectId, QStringLiteral("Romance"), QStringLiteral("#8E6DAD")));
    const RecordList<PlotThread> threads = finish(futureOf(*container, plotThreadsProvider(std::optional(projectId))));
    ASSERT_EQ(threads.size(), 1u);
    // A cell belongs to a pair of thread and scene, so this needs the thread just read back and a
    // scene of the cached tree. The next line reads the note through the cells provider, which
    // must have been refreshed by the write.
    finish(PlotThreadActions::setCell(*container, projectId, threads.front().id, firstSceneId(), QStringLiteral("Meet")));
    EXPECT_EQ(finish(futureOf(*container, plotThreadCellsProvider(std::optional(projectId)))).front().note, QStringLiteral("Meet"));
    // With no project the provider gives an empty list and not an error or the threads of the last
    // project.
    EXPECT_TRUE(finish(futureOf(*container, plotThreadsProvider(std::nullopt))).empty());
}

// Builds a whole timeline with one lane and one event on it, before anything is saved. The caller
// chooses the lane id so that it can recognise the lane later, and may pass world node ids for the
// event to link to.
Timeline timelineWithLaneAndEvent(const Uuid &projectId, const Uuid &laneId, std::vector<Uuid> worldNodeIds = {})
{
    Timeline timeline{.projectId = projectId, .name = QStringLiteral("Ages")};
    timeline.lanes = RecordList<TimelineLane>{TimelineLane{.id = laneId, .timelineId = timeline.id, .name = QStringLiteral("Main"),
                                                           .color = QStringLiteral("#112233")}};
    // The event is a named local because its links below need its id before it goes into the
    // timeline.
    TimelineEvent event{.timelineId = timeline.id, .laneId = laneId, .title = QStringLiteral("Founding")};
    RecordList<TimelineEventWorldNodeLink> links;
    for (const Uuid &nodeId : worldNodeIds)
        links.push_back(TimelineEventWorldNodeLink{.eventId = event.id, .worldNodeId = nodeId});
    // Assigned even when no ids were passed, so the event then has an empty list of links and not
    // an unset one.
    event.worldNodeLinks = links;
    timeline.events = RecordList<TimelineEvent>{event};
    return timeline;
}

TEST_F(PlanningReplay, ATimelineMadeOfflineArrivesWithItsLanesAndEvents)
{
    finish(futureOf(*container, timelinesProvider(projectId)));   // cached while online
    goOffline();
    const Uuid laneId = Uuid::random();
    // The timeline, its lane and its event go in with a single call, and the replay has to build
    // all three on the server from that one entry. The edits that follow build on the returned
    // copy.
    const Timeline local = finish(TimelineActions::addTimeline(*container, projectId, timelineWithLaneAndEvent(projectId, laneId)));
    const TimelineLane second = finish(TimelineActions::addLane(*container, projectId, local.id,
                                                                TimelineLane{.name = QStringLiteral("Second"), .color = QStringLiteral("#445566")}));
    // The event hangs on the lane that was itself made offline one call earlier, and links to a
    // scene the server already has, so the replay meets both new and known ids in one write.
    TimelineEvent battle = finish(TimelineActions::addEvent(*container, projectId, local.id,
                                                            TimelineEvent{.laneId = second.id, .title = QStringLiteral("Battle")}, {firstSceneId()}, {}));
    EXPECT_EQ(battle.sceneLinks->size(), 1u);
    battle.title = QStringLiteral("The battle");
    // The scene is passed again along with the new title, and after the replay the event must
    // still have exactly one scene link.
    finish(TimelineActions::updateEvent(*container, projectId, battle, {firstSceneId()}, {}));
    // Removes the event that came with the timeline. Of the two, Founding and Battle, one is left,
    // which is the count expected in the cache and on the server.
    finish(TimelineActions::deleteEvent(*container, projectId, local.id, local.events->front().id));
    // Forces a fresh read while the server is down, so the counts below describe the patched
    // cache: 1 lane + 1 added = 2 lanes, and 2 events - 1 deleted = 1.
    container->invalidate(timelinesProvider(projectId));
    const TimelineList cached = finish(futureOf(*container, timelinesProvider(projectId)));
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached.front().lanes->size(), 2u);
    ASSERT_EQ(cached.front().events->size(), 1u);
    EXPECT_EQ(cached.front().events->front().title, QStringLiteral("The battle"));

    ASSERT_TRUE(replayedCleanly()) << queue().lastError.value_or(QString()).toStdString();
    const RecordList<Timeline> onServer = finish(author->client->timeline.getTimelinesForProject(projectId));
    ASSERT_EQ(onServer.size(), 1u);
    // The timeline gets an id from the server, while the lane keeps the one it had offline, as the
    // laneId check below shows. Code that handles replayed timelines must not expect both to
    // change, or both to stay.
    EXPECT_NE(onServer.front().id, local.id);
    ASSERT_EQ(onServer.front().lanes->size(), 2u);
    ASSERT_EQ(onServer.front().events->size(), 1u);
    const TimelineEvent &arrived = onServer.front().events->front();
    EXPECT_EQ(arrived.title, QStringLiteral("The battle"));
    EXPECT_EQ(arrived.laneId, second.id);
    ASSERT_EQ(arrived.sceneLinks->size(), 1u);
    EXPECT_EQ(arrived.sceneLinks->front().sceneId, firstSceneId());
    EXPECT_EQ(cacheFilesHolding(local.id.toString()), QStringList());

    // The scene's panel lists the event; deleted offline, the timeline is gone after a replay.
    container->invalidate(timelinesProvider(projectId));
    finish(futureOf(*container, timelinesProvider(projectId)));
    finish(futureOf(*container, initialLoadProvider));   // the replay refreshed the current project
    // This read returns a plain list and waits for nothing, so the timelines and the project are
    // awaited first; otherwise the pairs could be worked out from data that has not arrived.
    const std::vector<SceneTimelineEvent> pairs = container->read(sceneTimelineEventsProvider(std::optional(firstSceneId())));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.front().event.title, QStringLiteral("The battle"));
    goOffline();
    // Uses the server's id, since the temporary one stopped being valid with the replay.
    finish(TimelineActions::deleteTimeline(*container, projectId, onServer.front().id));
    ASSERT_TRUE(replayedCleanly());
    EXPECT_TRUE(finish(author->client->timeline.getTimelinesForProject(projectId)).empty());
}

// A replay stopped after the server made the timeline and its lane: the next replay makes only
// what is missing.
TEST_F(PlanningReplay, AQueuedTimelineReplayedTwiceIsCreatedOnce)
{
    // The server keeps running here. This test is about an entry the server rejects halfway, not
    // about reads without a server.
    setOnline(false);
    const Uuid laneId = Uuid::random();
    // The random id belongs to no world node, so the server can accept the timeline and the lane
    // and then refuse the event that links to it.
    finish(TimelineActions::addTimeline(*container, projectId, timelineWithLaneAndEvent(projectId, laneId, {Uuid::random()})));
    setOnline(true);
    // replayedCleanly() would not do here, because the replay is expected to end with an error and
    // with its entry still queued.
    ASSERT_TRUE(replayEnded());
    ASSERT_TRUE(queue().lastError);   // the event names an entry the server does not know
    RecordList<Timeline> onServer = finish(author->client->timeline.getTimelinesForProject(projectId));
    // The replay is not undone as a whole: timeline and lane stay on the server without the event.
    // A retry that simply began again would make a second timeline.
    ASSERT_EQ(onServer.size(), 1u);
    EXPECT_EQ(onServer.front().lanes->size(), 1u);
    EXPECT_TRUE(onServer.front().events->empty());

    // The author removes the unknown link; the entry runs again.
    std::vector<OperationEntry> entries = writeQueue().queue().load();
    // The failed entry stays in the queue, so its payload can be corrected and run again.
    ASSERT_EQ(entries.size(), 1u);
    // The payload holds the timeline as a string of JSON inside the entry's JSON. It has to be
    // parsed, changed and written back as a string; editing the entry directly would not reach the
    // link.
    Json timelineJson = common::parseJson(entries.front().payload.at("timelineJson").get<std::string>());
    timelineJson["events"][0].erase("worldNodeLinks");
    entries.front().payload["timelineJson"] = common::writeJson(timelineJson);
    writeQueue().queue().save(entries);
    // The device is already online, so no change of connection will start a replay; the flush does
    // it by hand after the corrected entries are saved.
    finish(writeQueue().flush());
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    EXPECT_TRUE(queue().pending.empty());

    onServer = finish(author->client->timeline.getTimelinesForProject(projectId));
    // Still one timeline and one lane after two runs, and now the missing event. Two timelines
    // here would mean that the second run did not recognise what the first had made.
    ASSERT_EQ(onServer.size(), 1u);
    EXPECT_EQ(onServer.front().lanes->size(), 1u);
    ASSERT_EQ(onServer.front().events->size(), 1u);
    EXPECT_EQ(onServer.front().events->front().laneId, laneId);
}

TEST_F(PlanningReplay, WorldEntriesMadeOfflineArriveInTheirFolder)
{
    // Created before going offline, so the server knows this entry and the later delete is queued
    // against a real id.
    const WorldNode doomed = finish(WorldBuilderActions::createNode(
        *container, WorldNode{.projectId = projectId, .name = QStringLiteral("Doomed"), .type = WorldNodeType::location}));
    EXPECT_EQ(finish(futureOf(*container, locationNodesProvider(projectId))).size(), 1u);   // online, read back

    // Listening starts after the first entry was made, so its event is not in the list and the
    // exact comparison below can expect a single one.
    std::vector<QString> fired;
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) { fired.push_back(event->toString()); });
    goOffline();
    const WorldNode folder = finish(WorldBuilderActions::createNode(
        *container, WorldNode{.projectId = projectId, .name = QStringLiteral("People"), .type = WorldNodeType::folder}));
    EXPECT_EQ(fired, std::vector<QString>{QStringLiteral("Created world node \"People\"")});
    // The request must not carry the temporary id as the node's own, since the server is to assign
    // one.
    EXPECT_FALSE(common::parseJson(queue().pending.back().payload.at("nodeJson").get<std::string>()).contains("id"));
    // The parent is the folder's temporary id. The folder's create is queued earlier, so its
    // server id is known by the time this entry runs.
    WorldNode hero = finish(WorldBuilderActions::createNode(
        *container, WorldNode{.projectId = projectId, .parentId = folder.id, .name = QStringLiteral("Hero"), .type = WorldNodeType::character}));
    hero.name = QStringLiteral("Aragorn");
    finish(WorldBuilderActions::updateNode(*container, hero));
    EXPECT_TRUE(finish(WorldBuilderActions::deleteNode(*container, doomed)));
    // The upper-case AR has to match Aragorn whatever the case. It does not occur in Hero, so a
    // hit also proves that the offline rename reached the cached list.
    const WorldNodeSearchKey search{projectId, WorldNodeType::character, QStringLiteral("AR")};
    EXPECT_EQ(finish(futureOf(*container, searchWorldNodesProvider(search))).size(), 1u);   // the cached list, patched

    ASSERT_TRUE(replayedCleanly()) << queue().lastError.value_or(QString()).toStdString();
    const RecordList<WorldNode> onServer = finish(author->client->world.getAllNodes(projectId));
    // Three entries were made and one was deleted, which leaves the folder and the character.
    // There is one of each type, so searching by type below finds them without relying on ids or
    // order.
    ASSERT_EQ(onServer.size(), 2u);
    const auto folderOnServer = std::ranges::find(onServer, WorldNodeType::folder, &WorldNode::type);
    const auto heroOnServer = std::ranges::find(onServer, WorldNodeType::character, &WorldNode::type);
    ASSERT_TRUE(folderOnServer != onServer.end() && heroOnServer != onServer.end());
    EXPECT_NE(folderOnServer->id, folder.id);
    // The child must point to the folder's new id; with the temporary one it would have a parent
    // that does not exist on the server.
    EXPECT_EQ(heroOnServer->parentId, folderOnServer->id);
    EXPECT_EQ(heroOnServer->name, QStringLiteral("Aragorn"));
    EXPECT_EQ(cacheFilesHolding(folder.id.toString()), QStringList());
}

// This device renames a plot, a timeline and a lane offline; meanwhile another device changes
// another field of each. The queued saves name the version this device showed and the field
// they set, so after the reconnect both devices' changes are on the server, no older field
// written back over the other device's.
TEST_F(PlanningReplay, OfflineRenamesKeepWhatAnotherDeviceSavedMeanwhile)
{
    // The second device is played by a client that talks to the server directly. Its writes pass
    // by this device's container and queue, so the device's lists keep showing the older records.
    protocol::Client &elsewhere = *author->client;
    const NewPlotRequest request{.projectId = projectId, .name = QStringLiteral("Desk"), .description = QStringLiteral("before")};
    const Plot plot = finish(elsewhere.plot.createPlotFromRequest(request));
    const Timeline made = finish(elsewhere.timeline.createTimeline(
        Timeline{.projectId = projectId, .name = QStringLiteral("Desk"), .delineationsCount = 0, .eraLabel = QStringLiteral("before")}));
    finish(elsewhere.timeline.createTimelineLane(
        TimelineLane{.timelineId = made.id, .name = QStringLiteral("Desk"), .color = QStringLiteral("#000000"), .sortOrder = 0}));
    const PlotList plots = finish(futureOf(*container, plotsProvider(projectId)));
    // Taken from the container and not from the create call, because the save must be based on the
    // version this device displays.
    const Plot shownPlot = *std::ranges::find(plots, plot.id, &Plot::id);
    const TimelineList timelines = finish(futureOf(*container, timelinesProvider(projectId)));
    const Timeline shownTimeline = *std::ranges::find(timelines, made.id, &Timeline::id);
    const TimelineLane shownLane = shownTimeline.lanes->front();

    // Only the connection flag changes, as the other device goes on saving to the same server
    // below.
    setOnline(false);
    Plot renamedPlot = shownPlot;
    renamedPlot.name = QStringLiteral("Queued");
    // The action gets the record as shown and the record as edited, and the difference decides
    // which fields the queued save names. Here just the name differs, so the entry must list name
    // and nothing else.
    finish(PlotActions::savePlotFields(*container, projectId, shownPlot, renamedPlot));
    Timeline renamedTimeline = shownTimeline;
    renamedTimeline.name = QStringLiteral("Queued");
    finish(TimelineActions::saveTimelineFields(*container, projectId, shownTimeline, renamedTimeline));
    TimelineLane renamedLane = shownLane;
    renamedLane.name = QStringLiteral("Queued");
    finish(TimelineActions::saveLaneFields(*container, projectId, shownLane, renamedLane));
    ASSERT_EQ(queue().count(), 3u);
    for (const OperationEntry &entry : queue().pending) {
        EXPECT_TRUE(entry.payload.contains("basedOn")) << opTypeName(entry.type);
        // The exact text matters: a further field in the list would carry this device's older
        // value over the other device's change.
        EXPECT_EQ(common::writeJson(entry.payload.value("fields", Json())), R"(["name"])") << opTypeName(entry.type);
    }

    Plot otherPlot = *finish(elsewhere.plot.getPlot(plot.id));
    otherPlot.description = QStringLiteral("other");
    finish(elsewhere.plot.updatePlot(otherPlot));
    // Fetches the project's timelines anew on each call, so the same lambda serves before the
    // other device's edit and after the replay.
    const auto storedTimeline = [&] {
        const RecordList<Timeline> all = finish(elsewhere.timeline.getTimelinesForProject(projectId));
        return *std::ranges::find(all, made.id, &Timeline::id);
    };
    Timeline otherTimeline = storedTimeline();
    otherTimeline.eraLabel = QStringLiteral("other");
    finish(elsewhere.timeline.updateTimeline(otherTimeline));
    TimelineLane otherLane = otherTimeline.lanes->front();
    otherLane.color = QStringLiteral("#ffffff");
    finish(elsewhere.timeline.updateTimelineLane(otherLane));

    ASSERT_TRUE(replayedCleanly()) << queue().lastError.value_or(QString()).toStdString();
    const Plot plotNow = *finish(elsewhere.plot.getPlot(plot.id));
    // One string checks both devices at once. A save that wrote the whole old record back would
    // give "Queued before", and one that was dropped would give "Desk other".
    EXPECT_EQ(plotNow.name + u' ' + plotNow.description.value_or(QString()), QStringLiteral("Queued other"));
    const Timeline timelineNow = storedTimeline();
    EXPECT_EQ(timelineNow.name + u' ' + timelineNow.eraLabel.value_or(QString()), QStringLiteral("Queued other"));
    EXPECT_EQ(timelineNow.lanes->front().name + u' ' + timelineNow.lanes->front().color, QStringLiteral("Queued #ffffff"));
}

// This device renames a plot's book level, part, chapter and card offline and then picks the
// card's status; meanwhile another device changes another field of each. Each queued save names
// the version shown and the fields it sets (the card's two saves, compacted into one, both), so
// after the reconnect the server holds both devices' changes.
TEST_F(PlanningReplay, AnOutlineEditedOfflineKeepsWhatAnotherDeviceSavedMeanwhile)
{
    protocol::Client &elsewhere = *author->client;
    const Plot made = finish(elsewhere.plot.createPlotFromRequest(NewPlotRequest{.projectId = projectId, .name = QStringLiteral("Arc")}));
    finish(elsewhere.plot.createPlotBookFromRequest(NewPlotBookRequest{.plotId = made.id, .title = QStringLiteral("Desk"), .notes = QStringLiteral("before")}));
    finish(elsewhere.plot.createPlotPartFromRequest(NewPlotPartRequest{.plotId = made.id, .title = QStringLiteral("Desk"), .subtitle = QStringLiteral("before")}));
    const PlotChapter chapter = finish(elsewhere.plot.createPlotChapterFromRequest(
        NewPlotChapterRequest{.plotId = made.id, .title = QStringLiteral("Desk"), .summary = QStringLiteral("before")}));
    finish(elsewhere.plot.createPlotSceneFromRequest(
        NewPlotSceneRequest{.plotChapterId = chapter.id, .title = QStringLiteral("Desk"), .summary = QStringLiteral("before")}));
    // A single read gives the level, part, chapter and card in the versions that this device bases
    // its saves on.
    const Plot shown = *finish(futureOf(*container, plotProvider(made.id)));

    setOnline(false);
    PlotBook book = shown.books->front();
    book.title = QStringLiteral("Queued");
    finish(PlotBookActions::saveBookFields(*container, projectId, made.id, shown.books->front(), book));
    PlotPart part = shown.parts->front();
    part.title = QStringLiteral("Queued");
    finish(PlotPartActions::savePartFields(*container, projectId, made.id, shown.parts->front(), part));
    PlotChapter renamed = shown.chapters->front();
    renamed.title = QStringLiteral("Queued");
    finish(PlotActions::saveChapterFields(*container, projectId, made.id, shown.chapters->front(), renamed));
    const PlotScene card = shown.chapters->front().scenes->front();
    PlotScene titled = card;
    titled.title = QStringLiteral("Queued");
    finish(PlotActions::saveSceneFields(*container, projectId, made.id, card, titled));
    // The status is picked on the card as the tab shows it after the rename.
    PlotScene finished = titled;
    finished.status = QStringLiteral("final");
    finish(PlotActions::saveSceneFields(*container, projectId, made.id, titled, finished));
    // Level, part and chapter count once each and the card twice, 3 + 2 = 5, so at this point both
    // of the card's saves are still counted.
    ASSERT_EQ(queue().count(), 5u);
    for (const OperationEntry &entry : queue().pending)
        EXPECT_TRUE(entry.payload.contains("basedOn")) << opTypeName(entry.type);

    Plot other = *finish(elsewhere.plot.getPlot(made.id));
    PlotBook otherBook = other.books->front();
    otherBook.notes = QStringLiteral("other");
    finish(elsewhere.plot.updatePlotBook(otherBook));
    PlotPart otherPart = other.parts->front();
    otherPart.subtitle = QStringLiteral("other");
    finish(elsewhere.plot.updatePlotPart(otherPart));
    PlotChapter otherChapter = other.chapters->front();
    otherChapter.summary = QStringLiteral("other");
    // The chapter goes out without its cards, so this update concerns the chapter's own fields;
    // the card gets a separate update. That one reads from other, because otherChapter no longer
    // has any scenes.
    otherChapter.scenes.reset();
    finish(elsewhere.plot.updatePlotChapter(otherChapter));
    PlotScene otherCard = other.chapters->front().scenes->front();
    otherCard.summary = QStringLiteral("other");
    finish(elsewhere.plot.updatePlotScene(otherCard));

    ASSERT_TRUE(replayedCleanly()) << queue().lastError.value_or(QString()).toStdString();
    const Plot now = *finish(elsewhere.plot.getPlot(made.id));
    EXPECT_EQ(now.books->front().title + u' ' + now.books->front().notes.value_or(QString()), QStringLiteral("Queued other"));
    EXPECT_EQ(now.parts->front().title + u' ' + now.parts->front().subtitle.value_or(QString()), QStringLiteral("Queued other"));
    const PlotChapter chapterNow = now.chapters->front();
    EXPECT_EQ(chapterNow.title + u' ' + chapterNow.summary.value_or(QString()), QStringLiteral("Queued other"));
    const PlotScene cardNow = chapterNow.scenes->front();
    // Three sources meet in one card: the title from the first queued save, the status from the
    // second and the summary from the other device. Losing either queued save would change the
    // text.
    EXPECT_EQ(cardNow.title + u' ' + cardNow.status + u' ' + cardNow.summary.value_or(QString()), QStringLiteral("Queued final other"));
}

// This device renames a mind map and moves a research board offline, as the tree listed them;
// meanwhile another device saves new content into each. After the reconnect the name and the
// folder are on the other device's content, none of the older content written back.
TEST_F(PlanningReplay, AMapRenamedAndABoardMovedOfflineKeepAnotherDevicesContent)
{
    protocol::Client &elsewhere = *author->client;
    const MindMap made = finish(elsewhere.mindMap.createMindMap(MindMap{.projectId = projectId, .name = QStringLiteral("Desk"), .content = QStringLiteral("before")}));
    const ResearchBoard placed = finish(
        elsewhere.researchBoard.createResearchBoard(ResearchBoard{.projectId = projectId, .name = QStringLiteral("Wall"), .content = QStringLiteral("before")}));
    const PlanningFolder folder = finish(
        elsewhere.planningFolder.createFolder(PlanningFolder{.projectId = projectId, .category = PlanningCategory::researchBoard, .name = QStringLiteral("Pinned")}));
    // The records are taken from the lists the tree reads, before the other device saves, so their
    // content is still "before" when they are handed to the rename and the move.
    const RecordList<MindMap> maps = finish(futureOf(*container, mindMapsProvider(std::optional(projectId))));
    const MindMap listedMap = *std::ranges::find(maps, made.id, &MindMap::id);
    const RecordList<ResearchBoard> boards = finish(futureOf(*container, researchBoardsProvider(std::optional(projectId))));
    const ResearchBoard listedBoard = *std::ranges::find(boards, placed.id, &ResearchBoard::id);

    setOnline(false);
    finish(MindMapActions::renameMindMap(*container, listedMap, QStringLiteral("Queued")));
    finish(ResearchBoardActions::refileResearchBoard(*container, listedBoard, folder.id));
    ASSERT_EQ(queue().count(), 2u);

    // The record from the create call will do as a base here, since nothing else has changed the
    // map on the server since.
    MindMap otherMap = made;
    otherMap.content = QStringLiteral("other");
    finish(elsewhere.mindMap.updateMindMap(otherMap));
    ResearchBoard otherBoard = placed;
    otherBoard.content = QStringLiteral("other");
    finish(elsewhere.researchBoard.updateResearchBoard(otherBoard));

    ASSERT_TRUE(replayedCleanly()) << queue().lastError.value_or(QString()).toStdString();
    const RecordList<MindMap> mapsNow = finish(elsewhere.mindMap.getMindMapsForProject(projectId));
    const MindMap mapNow = *std::ranges::find(mapsNow, made.id, &MindMap::id);
    // "Queued before" would mean that the rename sent its old copy of the content along with the
    // new name.
    EXPECT_EQ(mapNow.name + u' ' + mapNow.content.value_or(QString()), QStringLiteral("Queued other"));
    const RecordList<ResearchBoard> boardsNow = finish(elsewhere.researchBoard.getResearchBoardsForProject(projectId));
    const ResearchBoard boardNow = *std::ranges::find(boardsNow, placed.id, &ResearchBoard::id);
    EXPECT_EQ(boardNow.folderId, std::optional(folder.id));
    EXPECT_EQ(boardNow.content, QStringLiteral("other"));
}

// The tab's offline saves of one map or board, each based on the version the tab then held, as
// the editor takes it from the list after each save.
template<typename Record, typename Save, typename ReadList>
void saveTwiceOffline(ProviderContainer &container, Record listed, Save save, ReadList readList)
{
    // Two rounds show that only the newest content counts in the end and that the second save,
    // which builds on the first, is not taken for another conflict.
    for (const char *content : {"mine 1", "mine 2"}) {
        Record shown = listed;
        shown.content = QString::fromLatin1(content);
        // The copy gets the container's present time as its change time, the way an edited record
        // would. The listed record keeps its older time, and the basis on the next line is taken
        // from that one.
        shown.updatedAt = container.read(clockProvider)->currentTime();
        finish(save(container, shown, PlanningItemActions<Record>::versionOf(listed).toIsoString()));
        const RecordList<Record> items = finish(readList());
        // The next round continues from the record as the list now has it, so "mine 2" is based on
        // the version that "mine 1" left behind and not on the one first shown.
        listed = *std::ranges::find(items, listed.id, &Record::id);
    }
}

// This device saves the content of a map and of a board offline, twice each; another device saved
// other content into each first. After the reconnect each keeps the other device's content and
// this device's newest is in a "(your version)" copy beside it, which the author is told of; a
// third map saved only here takes this device's content and makes no copy.
TEST_F(PlanningReplay, OfflineContentSavesKeepAnotherDevicesMapAndBoardAndCopyTheirOwn)
{
    protocol::Client &elsewhere = *author->client;
    const MindMap map = finish(elsewhere.mindMap.createMindMap(MindMap{.projectId = projectId, .name = QStringLiteral("Desk"), .content = QStringLiteral("before")}));
    const MindMap solo = finish(elsewhere.mindMap.createMindMap(MindMap{.projectId = projectId, .name = QStringLiteral("Solo"), .content = QStringLiteral("before")}));
    const ResearchBoard board = finish(
        elsewhere.researchBoard.createResearchBoard(ResearchBoard{.projectId = projectId, .name = QStringLiteral("Wall"), .content = QStringLiteral("before")}));
    // Each call asks the provider again, so these can be handed to the helper for its reads
    // between saves and used once more after the replay.
    const auto maps = [this] { return futureOf(*container, mindMapsProvider(std::optional(projectId))); };
    const auto boards = [this] { return futureOf(*container, researchBoardsProvider(std::optional(projectId))); };
    // Both lists are read before the other device saves, which fixes this device's basis at the
    // older version. Read later, they would already show "other" and there would be no conflict.
    const RecordList<MindMap> listedMaps = finish(maps());
    const RecordList<ResearchBoard> listedBoards = finish(boards());

    MindMap otherMap = map;
    otherMap.content = QStringLiteral("other");
    finish(elsewhere.mindMap.updateMindMap(otherMap));
    ResearchBoard otherBoard = board;
    otherBoard.content = QStringLiteral("other");
    finish(elsewhere.researchBoard.updateResearchBoard(otherBoard));
    goOffline();   // this device never heard of those saves
    saveTwiceOffline(*container, *std::ranges::find(listedMaps, map.id, &MindMap::id), &MindMapActions::saveMindMap, maps);
    saveTwiceOffline(*container, *std::ranges::find(listedMaps, solo.id, &MindMap::id), &MindMapActions::saveMindMap, maps);
    saveTwiceOffline(*container, *std::ranges::find(listedBoards, board.id, &ResearchBoard::id), &ResearchBoardActions::saveResearchBoard, boards);

    ASSERT_TRUE(replayedCleanly()) << queue().lastError.value_or(QString()).toStdString();
    const RecordList<MindMap> mapsNow = finish(elsewhere.mindMap.getMindMapsForProject(projectId));
    const RecordList<ResearchBoard> boardsNow = finish(elsewhere.researchBoard.getResearchBoardsForProject(projectId));
    // Generic so that it takes maps and boards alike. An item that is not there gives "missing"
    // and one without content gives "none", so a failed check tells the two apart.
    const auto contentOf = [](const auto &items, const QString &name) {
        const auto found = std::ranges::find(items, name, [](const auto &each) { return each.name; });
        return found != items.end() ? found->content.value_or(QStringLiteral("none")) : QStringLiteral("missing");
    };
    EXPECT_EQ(contentOf(mapsNow, QStringLiteral("Desk")), QStringLiteral("other")) << "the replay wrote over the other device's map";
    EXPECT_EQ(contentOf(mapsNow, QStringLiteral("Desk (your version)")), QStringLiteral("mine 2"));
    EXPECT_EQ(contentOf(boardsNow, QStringLiteral("Wall")), QStringLiteral("other")) << "the replay wrote over the other device's board";
    EXPECT_EQ(contentOf(boardsNow, QStringLiteral("Wall (your version)")), QStringLiteral("mine 2"));
    // Nobody else touched this map, so the device's save goes straight into it, and the second of
    // the two contents is the one that stays.
    EXPECT_EQ(contentOf(mapsNow, QStringLiteral("Solo")), QStringLiteral("mine 2"));
    // Desk, its copy and Solo make 3 maps, Wall and its copy make 2 boards, 5 in all. A copy for
    // each of the two saves, or one for Solo, would raise the number.
    EXPECT_EQ(mapsNow.size() + boardsNow.size(), 5u) << "a copy too many";
    const QString told = queue().notice.value_or(QString());
    EXPECT_TRUE(told.contains(QStringLiteral("“Desk” was changed on another device while this device was offline.")) && told.contains(QStringLiteral("“Desk (your version)”")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("“Wall (your version)”"))) << told.toStdString();
    // The list shows the other device's map, not what the cache was given offline.
    EXPECT_EQ(contentOf(finish(maps()), QStringLiteral("Desk")), QStringLiteral("other"));
}

// This device saves a world entry's page offline, twice, each based on the version the page
// showed, as the editor does; another device saved other notes into it first. After the
// reconnect the entry keeps the other device's notes and this device's newest page is in a
// "(your version)" entry beside it, of which the author is told; an entry changed only here
// takes this device's page and makes no copy.
TEST_F(PlanningReplay, AnEntrySavedOfflineKeepsAnotherDevicesNotesAndCopiesItsOwn)
{
    protocol::Client &elsewhere = *author->client;
    // Makes an entry from the other device's side with the same old notes each time, so Keeper and
    // Solo differ only in what happens to them afterwards.
    const auto made = [&](const char *name) {
        return finish(elsewhere.world.createNode(WorldNode{.projectId = projectId, .name = QString::fromLatin1(name),
                                                           .notes = QStringLiteral("before"), .type = WorldNodeType::character}));
    };
    const WorldNode keeper = made("Keeper");
    const WorldNode solo = made("Solo");
    const auto entries = [this] { return futureOf(*container, worldNodesProvider(projectId)); };
    // Read before the other device's update, so the Keeper shown here has the older version and
    // its saves will be found out of date.
    const WorldNodeList listed = finish(entries());
    WorldNode other = keeper;
    other.notes = QStringLiteral("other");
    finish(elsewhere.world.updateNode(other));
    goOffline();   // this device never heard of that save
    for (const WorldNode &shown : {*std::ranges::find(listed, keeper.id, &WorldNode::id), *std::ranges::find(listed, solo.id, &WorldNode::id)}) {
        // An entry that was never updated has no change time, and its creation time then stands
        // for its version.
        const QString basedOn = shown.updatedAt.value_or(shown.createdAt).toIsoString();
        for (const char *notes : {"mine 1", "mine 2"}) {
            // Both pages start from the same shown entry and name the same basis, unlike the maps
            // above, where the second save builds on the first. The replay must still end with one
            // copy that holds "mine 2".
            WorldNode page = shown;
            page.notes = QString::fromLatin1(notes);
            finish(WorldBuilderActions::updateNode(*container, page, basedOn));
        }
    }

    ASSERT_TRUE(replayedCleanly()) << queue().lastError.value_or(QString()).toStdString();
    const RecordList<WorldNode> now = finish(elsewhere.world.getAllNodes(projectId));
    const auto notesOf = [](const RecordList<WorldNode> &nodes, const QString &name) {
        const auto found = std::ranges::find(nodes, name, &WorldNode::name);
        return found != nodes.end() ? found->notes.value_or(QStringLiteral("none")) : QStringLiteral("missing");
    };
    EXPECT_EQ(notesOf(now, QStringLiteral("Keeper")), QStringLiteral("other")) << "the replay wrote over the other device's notes";
    EXPECT_EQ(notesOf(now, QStringLiteral("Keeper (your version)")), QStringLiteral("mine 2"));
    EXPECT_EQ(notesOf(now, QStringLiteral("Solo")), QStringLiteral("mine 2"));
    // Keeper, its copy and Solo make 3. A fourth entry would mean that the first save had left a
    // copy too, or that Solo was wrongly taken for a conflict.
    EXPECT_EQ(now.size(), 3u) << "a copy too many";
    const QString told = queue().notice.value_or(QString());
    EXPECT_TRUE(told.contains(QStringLiteral("“Keeper” was changed on another device while this device was offline.")) &&
                told.contains(QStringLiteral("“Keeper (your version)”")))
        << told.toStdString();
    // The list the open page reads again shows the other device's notes, not what the cache was given offline.
    EXPECT_EQ(notesOf(finish(entries()), QStringLiteral("Keeper")), QStringLiteral("other"));
}

// This device saves a note and a world entry offline that another device deleted meanwhile: the
// replay keeps each one's words in a new item of its name, says so, and goes on with the writes
// queued behind them.
TEST_F(PlanningReplay, WordsSavedOfflineIntoItemsDeletedElsewhereAreKeptAndTheReplayGoesOn)
{
    protocol::Client &elsewhere = *author->client;
    const Note note = finish(elsewhere.note.createNote(Note{.projectId = projectId, .name = QStringLiteral("Clues"), .content = QStringLiteral("before")}));
    const WorldNode entry = finish(elsewhere.world.createNode(
        WorldNode{.projectId = projectId, .name = QStringLiteral("Keeper"), .notes = QStringLiteral("before"), .type = WorldNodeType::character}));
    const RecordList<Note> notes = finish(futureOf(*container, notesProvider(std::optional(projectId))));
    const WorldNodeList entries = finish(futureOf(*container, worldNodesProvider(projectId)));
    // The deletes come after the lists were read, so this device still holds both items and can
    // save into them.
    finish(elsewhere.note.deleteNote(note.id));
    finish(elsewhere.world.deleteNode(entry.id));
    goOffline();   // this device never heard of those deletes
    Note words = *std::ranges::find(notes, note.id, &Note::id);
    // The basis is noted before the content changes, so it names the version that was read and not
    // the edited one.
    const QString noteBasis = NoteActions::versionOf(words).toIsoString();
    words.content = QStringLiteral("mine");
    finish(NoteActions::saveNote(*container, words, noteBasis));
    WorldNode page = *std::ranges::find(entries, entry.id, &WorldNode::id);
    const QString entryBasis = page.updatedAt.value_or(page.createdAt).toIsoString();
    page.notes = QStringLiteral("mine");
    finish(WorldBuilderActions::updateNode(*container, page, entryBasis));
    // A replay that stopped at either deleted item would leave this note in the queue, so its
    // arrival shows that the entries in front of it were dealt with.
    finish(NoteActions::createNote(*container, Note{.projectId = projectId, .name = QStringLiteral("Later")}));   // queued behind

    ASSERT_TRUE(replayedCleanly()) << queue().lastError.value_or(QString()).toStdString();
    const RecordList<Note> notesNow = finish(elsewhere.note.getNotesForProject(projectId));
    const auto noteNamed = std::ranges::find(notesNow, QStringLiteral("Clues"), &Note::name);
    // Must hold before the iterator is dereferenced on the next line. The search is by name
    // because the words now live in a new note with another id.
    ASSERT_NE(noteNamed, notesNow.end()) << "the note's words are nowhere";
    EXPECT_EQ(noteNamed->content, QStringLiteral("mine"));
    EXPECT_NE(std::ranges::find(notesNow, QStringLiteral("Later"), &Note::name), notesNow.end());
    const RecordList<WorldNode> entriesNow = finish(elsewhere.world.getAllNodes(projectId));
    // The original was deleted, so the one entry found here is the new one. Zero would mean that
    // the page was lost, two that it was kept more than once.
    ASSERT_EQ(entriesNow.size(), 1u) << "the entry's page is nowhere, or kept twice";
    EXPECT_EQ(entriesNow.front().name + u' ' + entriesNow.front().notes.value_or(QString()), QStringLiteral("Keeper mine"));
    const QString told = queue().notice.value_or(QString());
    // One notice has to name both items; a message for the entry that replaced the one for the
    // note would fail the first half.
    EXPECT_TRUE(told.contains(QStringLiteral("“Clues” was deleted on another device")) && told.contains(QStringLiteral("“Keeper”")))
        << told.toStdString();
}

} // namespace
} // namespace brevadine::app::testing
