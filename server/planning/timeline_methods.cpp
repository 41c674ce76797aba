// server/planning/timeline_methods.cpp: the "timeline" endpoint: a project's timelines with
// their lanes and events, and each event's links to scenes and world-building entries, which
// the server makes from the id lists sent beside the event. Lanes and events sit below their
// timeline and links below their event, so deletes take what belongs to the record with it.
#include "server/planning/planning_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/planning/planning_access.h"

namespace brevadine::server {

using namespace protocol;
namespace timeline = protocol::methods::timeline;

namespace {

// The notice carries the timeline's id whatever was touched: the lane and event handlers pass
// their row's timeline here as well, so a listener learns which timeline to read again, not which
// lane or event changed.
void timelineChanged(CallContext &call, const Timeline &changed)
{
    call.projectChanged(changed.projectId, QStringLiteral("timeline"), changed.id);
}

// The timeline comes by value, so emptying its nested fields touches only this copy. Lanes and
// events are records of their own, written by storeLane and storeEvent, and timelineWithTree puts
// them back for answers.
void storeTimeline(RecordStore &records, Timeline stored, const RecordPlace &projectPlace)
{
    stored.project = std::nullopt;
    stored.lanes.reset();
    stored.events.reset();
    const QString search = stored.name;
    // Every timeline gets sort order 0, so its place says nothing of an order among a project's
    // timelines.
    records.put(stored, placeBelow(projectPlace, stored.projectId, 0, search));
}

// The lane's order goes into its place as well as its record, so a change of sortOrder has to pass
// through here to reach both.
void storeLane(RecordStore &records, TimelineLane lane, const RecordPlace &timelinePlace)
{
    lane.timeline = std::nullopt;
    records.put(lane, placeBelow(timelinePlace, lane.timelineId, lane.sortOrder));
}

// Writes the event alone. Its two link lists are dropped from the copy because links are records
// below the event; a caller that wants them changed must call replaceLinks afterwards.
void storeEvent(RecordStore &records, TimelineEvent event, const RecordPlace &timelinePlace)
{
    event.timeline = std::nullopt;
    event.scene = std::nullopt;
    event.sceneLinks.reset();
    event.worldNodeLinks.reset();
    records.put(event, placeBelow(timelinePlace, event.timelineId, 0, event.title));
}

// Overwrites whatever link lists the event came with by the stored ones, so a list sent by a
// caller is never echoed back.
TimelineEvent eventWithLinks(const RecordStore &records, TimelineEvent event)
{
    event.sceneLinks = RecordList<TimelineEventSceneLink>(records.children<TimelineEventSceneLink>(event.id));
    event.worldNodeLinks = RecordList<TimelineEventWorldNodeLink>(records.children<TimelineEventWorldNodeLink>(event.id));
    return event;
}

// Reads the tree one level at a time: one lookup for lanes, one for events, then two more for each
// event. A timeline with 10 events takes 22 child lookups.
Timeline timelineWithTree(const RecordStore &records, Timeline stored)
{
    stored.lanes = RecordList<TimelineLane>(records.children<TimelineLane>(stored.id));
    RecordList<TimelineEvent> events;
    for (TimelineEvent &event : records.children<TimelineEvent>(stored.id))
        events.push_back(eventWithLinks(records, std::move(event)));
    stored.events = std::move(events);
    return stored;
}

// A timeline with its place in the record table. The places of lanes, events and links are all
// derived from this one, so handlers pass the pair on instead of looking the place up again.
struct TimelineRow
{
    Timeline timeline;
    RecordPlace place;
};

// The access check for `act` happens in requireRecord. It must come first, because the place is
// then dereferenced without a test, relying on the record having just been found.
TimelineRow requireTimeline(const RecordStore &records, const CallContext &call, const Uuid &id, Act act)
{
    Timeline found = requireRecord<Timeline>(records, call, id, act);
    RecordPlace place = *records.placeOf(found.id);
    return TimelineRow{std::move(found), std::move(place)};
}

// An event may stand in no lane, so an empty id passes. A lane that is named has to be on the
// event's own timeline: deleteTimelineLane looks only through that timeline's events when it
// clears references to the lane.
void checkLane(const RecordStore &records, const CallContext &call, const std::optional<Uuid> &laneId, const Uuid &timelineId)
{
    if (laneId)
        (void)requireRelated<TimelineLane>(records, call, *laneId, Act::Read,
                                           [&](const TimelineLane &lane) { return lane.timelineId == timelineId; }, "lane");
}

// The event's links as the lists name them, each checked to be a scene or an entry of the
// timeline's project; the links it had before go.
void replaceLinks(RecordStore &records, const CallContext &call, const TimelineEvent &event, const TimelineRow &row,
                  const std::vector<Uuid> &sceneIds, const std::vector<Uuid> &worldNodeIds)
{
    // Only the project is compared here, not the kind of record. `what` goes into the message, as
    // in "The scene belongs to another project".
    const auto inProject = [&](const Uuid &id, const char *what) {
        const RecordPlace place = requirePlace(records, call, id, Act::Read);
        if (place.projectId != row.timeline.projectId)
            throw CallFailure::badRequest(QStringLiteral("The %1 belongs to another project").arg(QString::fromLatin1(what)));
    };
    // Both lists are checked to the end before any link is removed, so a bad id in either one
    // leaves the event's former links in place. The find is needed after inProject, which would
    // accept any record of the project.
    for (const Uuid &sceneId : sceneIds) {
        inProject(sceneId, "scene");
        if (!records.find<Scene>(sceneId))
            throw CallFailure::notFound();
    }
    for (const Uuid &nodeId : worldNodeIds) {
        inProject(nodeId, "world node");
        if (!records.find<WorldNode>(nodeId))
            throw CallFailure::notFound();
    }
    // The lists replace the links as a whole. With links to A and B stored, sending B and C drops
    // A and makes B and C anew, so B gets a fresh createdAt too; empty lists leave the event
    // without links.
    records.removeChildren<TimelineEventSceneLink>(event.id);
    records.removeChildren<TimelineEventWorldNodeLink>(event.id);
    const RecordPlace below = placeBelow(row.place, event.id, 0);
    // An id named twice makes one link: insert reports false for the repeat, so A, B, A stores
    // links to A and B.
    std::set<Uuid> seen;
    for (const Uuid &sceneId : sceneIds)
        if (seen.insert(sceneId).second)
            records.put(TimelineEventSceneLink{.eventId = event.id, .sceneId = sceneId, .createdAt = call.now()}, below);
    for (const Uuid &nodeId : worldNodeIds)
        if (seen.insert(nodeId).second)
            records.put(TimelineEventWorldNodeLink{.eventId = event.id, .worldNodeId = nodeId, .createdAt = call.now()}, below);
}

void addTimelines(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<timeline::createTimeline>([&](CallContext &call, const timeline::createTimeline::Args &args) {
        const ProjectRow project = requireProject(records, call, args.timeline.projectId, Act::Write);
        // The lanes and events it carries are created one by one by the caller, under the new id.
        Timeline created = args.timeline;
        // The id the caller sent is dropped, so the caller has to take the new one from the answer
        // before it can create lanes and events on the timeline.
        created.id = Uuid::random();
        created.name = requiredName(created.name, "timeline name");
        created.createdAt = call.now();
        created.updatedAt.reset();
        storeTimeline(records, created, project.place);
        timelineChanged(call, created);
        // Nothing is stored below the fresh id yet, so the lists in the answer are empty even if
        // the request carried some.
        return timelineWithTree(records, created);
    });

    dispatcher.on<timeline::getTimelinesForProject>([&](CallContext &call, const timeline::getTimelinesForProject::Args &args) {
        (void)requireProject(records, call, args.projectId, Act::Read);
        RecordList<Timeline> timelines;
        for (Timeline &stored : records.children<Timeline>(args.projectId))
            timelines.push_back(timelineWithTree(records, std::move(stored)));
        return timelines;
    });

    dispatcher.on<timeline::updateTimeline>([&](CallContext &call, const timeline::updateTimeline::Args &args) {
        const TimelineRow row = requireTimeline(records, call, args.timeline.id, Act::Write);
        // Compared with the stored record before anything is written, so a refused save leaves the
        // timeline as it was.
        refuseStaleSave(row.timeline, args.expectedLastUpdated, "timeline");
        Timeline saved = args.timeline;
        // Project and making time come from the stored record: a save can neither move a timeline
        // to another project nor change when it was made.
        saved.projectId = row.timeline.projectId;
        saved.createdAt = row.timeline.createdAt;
        saved.name = requiredName(saved.name, "timeline name");
        // The stamp is worked out from the stored version as well as the clock. The next save is
        // checked against it by refuseStaleSave.
        saved.updatedAt = nextStamp(versionOf(row.timeline), call.now());
        // storeTimeline wants the place of the parent, so the project's place is looked up here;
        // row.place is the timeline's own and would not do.
        storeTimeline(records, saved, *records.placeOf(saved.projectId));
        timelineChanged(call, saved);
        return timelineWithTree(records, saved);
    });

    dispatcher.on<timeline::deleteTimeline>([&](CallContext &call, const timeline::deleteTimeline::Args &args) {
        const TimelineRow row = requireTimeline(records, call, args.timelineId, Act::Write);
        records.removeTree(row.timeline.id);
        // The row is a copy read before the removal, so the project and the id are still at hand
        // for the notice.
        timelineChanged(call, row.timeline);
        return true;
    });
}

void addLanes(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<timeline::createTimelineLane>([&](CallContext &call, const timeline::createTimelineLane::Args &args) {
        const TimelineRow row = requireTimeline(records, call, args.lane.timelineId, Act::Write);
        TimelineLane lane = args.lane;
        lane.id = freeIdOr(records, lane.id);   // events made offline name the lane by this id
        // Counted before the lane is stored, so it goes last: the first lane gets 0, a fourth gets
        // 3. A sortOrder in the request is not used.
        lane.sortOrder = qint64(records.children<TimelineLane>(row.timeline.id).size());
        lane.createdAt = call.now();
        lane.updatedAt.reset();
        storeLane(records, lane, row.place);
        timelineChanged(call, row.timeline);
        // storeLane cleared this field only in its own copy. The answer is the local lane, not one
        // read back, so the field has to be cleared here too.
        lane.timeline = std::nullopt;
        return lane;
    });

    dispatcher.on<timeline::updateTimelineLane>([&](CallContext &call, const timeline::updateTimelineLane::Args &args) {
        const TimelineLane stored = requireRecord<TimelineLane>(records, call, args.lane.id, Act::Write);
        // The timeline is looked up by the stored lane's timelineId, not by the one in the
        // request, so the right to write is checked where the lane really is.
        const TimelineRow row = requireTimeline(records, call, stored.timelineId, Act::Write);
        refuseStaleSave(stored, args.expectedLastUpdated, "lane");
        // sortOrder is taken from the request as sent and the other lanes are not renumbered, so a
        // caller that reorders lanes has to save each one whose number changes.
        TimelineLane saved = args.lane;
        saved.timelineId = stored.timelineId;
        saved.createdAt = stored.createdAt;
        saved.updatedAt = nextStamp(versionOf(stored), call.now());
        storeLane(records, saved, row.place);
        timelineChanged(call, row.timeline);
        saved.timeline = std::nullopt;
        return saved;
    });

    dispatcher.on<timeline::deleteTimelineLane>([&](CallContext &call, const timeline::deleteTimelineLane::Args &args) {
        const TimelineLane lane = requireRecord<TimelineLane>(records, call, args.laneId, Act::Write);
        const TimelineRow row = requireTimeline(records, call, lane.timelineId, Act::Write);
        // Its events stay on the timeline, in no lane.
        for (TimelineEvent event : records.children<TimelineEvent>(row.timeline.id)) {
            // Events sit below the timeline, so removing the lane does not reach them; without
            // this step they would go on naming a lane that is gone. An event without a lane has
            // an empty laneId, which equals no id.
            if (event.laneId == lane.id) {
                event.laneId.reset();
                event.updatedAt = call.now();
                storeEvent(records, event, row.place);
            }
        }
        records.removeTree(lane.id);
        timelineChanged(call, row.timeline);
        return true;
    });
}

void addEvents(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<timeline::createTimelineEvent>([&](CallContext &call, const timeline::createTimelineEvent::Args &args) {
        const TimelineRow row = requireTimeline(records, call, args.event.timelineId, Act::Write);
        // Checked before the event is stored, so a wrong lane leaves nothing behind.
        checkLane(records, call, args.event.laneId, row.timeline.id);
        TimelineEvent event = args.event;
        event.id = freeIdOr(records, event.id);
        event.createdAt = call.now();
        event.updatedAt.reset();
        storeEvent(records, event, row.place);
        // Comes after storeEvent because the links are placed below the event, and needs event.id
        // to be final, since each link carries it.
        replaceLinks(records, call, event, row, args.sceneIds, args.worldNodeIds);
        timelineChanged(call, row.timeline);
        return eventWithLinks(records, *records.find<TimelineEvent>(event.id));
    });

    dispatcher.on<timeline::updateTimelineEvent>([&](CallContext &call, const timeline::updateTimelineEvent::Args &args) {
        const TimelineEvent stored = requireRecord<TimelineEvent>(records, call, args.event.id, Act::Write);
        const TimelineRow row = requireTimeline(records, call, stored.timelineId, Act::Write);
        refuseStaleSave(stored, args.expectedLastUpdated, "event");
        // The lane is tested against the timeline the event is stored on, as saved.timelineId is
        // set back to that one below. A save can change the lane but not the timeline.
        checkLane(records, call, args.event.laneId, row.timeline.id);
        TimelineEvent saved = args.event;
        saved.timelineId = stored.timelineId;
        saved.createdAt = stored.createdAt;
        saved.updatedAt = nextStamp(versionOf(stored), call.now());
        storeEvent(records, saved, row.place);
        // The id lists are the complete new set, not additions: a save that leaves them empty
        // removes the event's links.
        replaceLinks(records, call, saved, row, args.sceneIds, args.worldNodeIds);
        timelineChanged(call, row.timeline);
        return eventWithLinks(records, *records.find<TimelineEvent>(saved.id));
    });

    dispatcher.on<timeline::deleteTimelineEvent>([&](CallContext &call, const timeline::deleteTimelineEvent::Args &args) {
        const TimelineEvent event = requireRecord<TimelineEvent>(records, call, args.eventId, Act::Write);
        // Besides supplying the timeline for the notice, this asks for the right to write the
        // timeline itself, not only the event.
        const TimelineRow row = requireTimeline(records, call, event.timelineId, Act::Write);
        records.removeTree(event.id);   // its links with it
        timelineChanged(call, row.timeline);
        return true;
    });
}

} // namespace

// The handlers hold `records` by reference, so the store has to live as long as the dispatcher may
// call them.
void addTimelineMethods(Dispatcher &dispatcher, RecordStore &records)
{
    addTimelines(dispatcher, records);
    addLanes(dispatcher, records);
    addEvents(dispatcher, records);
}

} // namespace brevadine::server
