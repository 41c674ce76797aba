// app/state/timeline_actions.cpp
#include "app/state/timeline_actions.h"

#include "app/events/state_events.h"
#include "app/local/cache_keys.h"
#include "app/local/connectivity.h"
#include "app/local/write_queue.h"
#include "app/state/action_support.h"
#include "app/state/live_reload.h"
#include "app/state/own_fields_save.h"
#include "app/state/timeline_normal_form.h"
#include "app/state/timeline_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// Writes timelines, lanes and events along one of two paths, chosen by readIsOnline when the
// action starts. Online the server is called and its answer returned; offline the project's cached
// timeline list is patched first and an entry queued for the server after. A refresh closure made
// at the start runs at the end of both paths, so readers of timelinesProvider load the list again.
// saveTimelineFields and saveLaneFields sit on top: they hand an update action and a reader of the
// stored record to saveOwnFields. The cache entry under CK::timelines is the state shared by the
// offline paths.
constexpr const char *kUpdateTimelineError = "Error updating timeline: ";

// The closure copies the project id but refers to the container, which must therefore outlive the
// action holding it. Actions keep it in a local, because they both call it at the end and pass it
// to invalidatingOnFailure.
Refresh refreshTimelines(ProviderContainer &container, const Uuid &projectId)
{
    return [&container, projectId] { container.invalidate(timelinesProvider(projectId)); };
}

// Used by the offline branches that change an existing timeline, its lanes or its events; their
// online counterparts go through asOwnSave instead. It takes the id of the timeline, also when a
// lane or an event is what changes.
void markTimelineSaved(ProviderContainer &container, const Uuid &timelineId)
{
    liveReloadProvider.notifier(container).markSelfSaved(timelineId);
}

QString timelineJsonText(const Json &json) { return QString::fromStdString(common::writeJson(json)); }

QString kindName(OpType type)
{
    const std::string_view name = opTypeName(type);
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Each record is normalized on its way out of the cache, so the patches edit and write back
// timelines in the same form the actions give to callers.
std::vector<Timeline> cachedTimelines(const QString &text)
{
    return decodedList<Timeline>(text, [](const common::Json &json) { return normalizeTimelineForStudio(Timeline::fromJson(json)); },
                                 "timelines");
}

// Keeps the order of the links and any repeated id; an event without a link list gives an empty
// vector.
std::vector<Uuid> worldNodeIdsOf(const TimelineEvent &event)
{
    std::vector<Uuid> ids;
    for (const TimelineEventWorldNodeLink &link : event.worldNodeLinks.value_or(RecordList<TimelineEventWorldNodeLink>{}))
        ids.push_back(link.worldNodeId);
    return ids;
}

QCoro::Task<> enqueueEntry(ProviderContainer &container, OperationEntry entry)
{
    co_await writeQueueProvider.notifier(container).enqueue(std::move(entry));
}

// The entry carries the id lists beside the event, as the online calls do. The arguments are
// references held across a suspension, so a caller must await the task while its event and lists
// are still alive.
QCoro::Task<> enqueueEventWrite(ProviderContainer &container, OpType type, const TimelineEvent &event,
                                const std::vector<Uuid> &sceneIds, const std::vector<Uuid> &worldNodeIds)
{
    const OperationQueue &queue = writeQueueProvider.notifier(container).queue();
    // The queue supplies both the entry id and the time, and the kind's name goes into the id.
    OperationEntry entry = OperationEntry::timelineEvent(queue.newEntryId(kindName(type)), type, event,
                                                         sceneIds, worldNodeIds, queue.nowMilliseconds());
    co_await enqueueEntry(container, std::move(entry));
}

// The entries of the lane and event kinds end in "_" and the kind's name.
template<OpType Kind>
QCoro::Task<> queueChildWrite(ProviderContainer &container, const OpTypeRecordOf<Kind> &payload)
{
    return queueWrite<Kind>(container, kindName(Kind), payload);
}

// The lane as the server holds it now; none once it or its timeline is gone.
QCoro::Task<std::optional<TimelineLane>> readStoredLane(ProviderContainer &container, Uuid projectId, Uuid timelineId, Uuid laneId)
{
    // There is no read for a single lane here, so the whole timeline is fetched and searched. The
    // lane thus comes from the normalized timeline.
    const std::optional<Timeline> timeline = co_await TimelineActions::readStoredTimeline(container, projectId, timelineId);
    std::optional<TimelineLane> stored;
    if (timeline)
        for (const TimelineLane &lane : timeline->lanes.value_or(RecordList<TimelineLane>{}))
            if (lane.id == laneId)
                stored = lane;
    co_return stored;
}

} // namespace

// ---- cache patches

void TimelineActions::patchTimelineList(ProviderContainer &container, const Uuid &projectId, const ListEdit<Timeline> &edit)
{
    // Reads, edits and rewrites the whole list. With no entry cached, an added timeline gives a
    // list of one, so a timeline made offline shows up even in a project whose list was never
    // loaded.
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    const std::optional<QString> text = store->get(CK::timelines(projectId));
    const RecordList<Timeline> cached = text ? RecordList<Timeline>(cachedTimelines(*text)) : RecordList<Timeline>{};
    store->put(CK::timelines(projectId), encodedList<Timeline>(editedList(std::optional(cached), edit)));
}

void TimelineActions::patchTimelineChildren(ProviderContainer &container, const Uuid &projectId, const Uuid &timelineId,
                                            const TimelineChildEdit &edit)
{
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    const std::optional<QString> text = store->get(CK::timelines(projectId));
    // Without a cached list there is nothing to hang a lane or event on. The action still queues
    // its write after this return, so the change is missing from the cache but not from the queue.
    if (!text)
        return;
    std::vector<Timeline> timelines = cachedTimelines(*text);
    const auto it = std::ranges::find(timelines, timelineId, &Timeline::id);
    if (it == timelines.end())
        return;
    // One event field being set sends the whole edit down this branch, and lane fields in the same
    // edit are then ignored. With addEvent and updateLane both set, the event is added and the
    // lane stays as it was.
    if (edit.addEvent || edit.updateEvent || edit.removeEventId) {
        if (edit.addEvent) {
            it->events = editedList(it->events, ListEdit<TimelineEvent>{.add = edit.addEvent});
        } else if (edit.updateEvent) {
            *it = replaceTimelineEvent(*it, *edit.updateEvent);
        } else {
            it->events = editedList(it->events, ListEdit<TimelineEvent>{.removeId = edit.removeEventId});
        }
    } else {
        // A removed lane's events keep naming it until the server's list replaces the cache.
        it->lanes = editedList(it->lanes, ListEdit<TimelineLane>{.add = edit.addLane, .update = edit.updateLane,
                                                                 .removeId = edit.removeLaneId});
    }
    // The list is stored again in full, with the other timelines as they were decoded and
    // normalized above.
    store->put(CK::timelines(projectId), encodedList(timelines));
}

// ---- helpers

TimelineEvent TimelineActions::eventWithFreshId(const TimelineEvent &event, const Uuid &timelineId)
{
    // Goes through JSON so that the id can be left out altogether: a copied record would still
    // carry the old one. The scene reference and both link lists are dropped too, since links made
    // for the old event name its id.
    Json json = event.toJson();
    for (const char *key : {"id", "sceneId", "scene", "sceneLinks", "worldNodeLinks"})
        json.erase(key);
    // Set after the erasing and regardless of what the event held, so an event copied from another
    // timeline lands in this one.
    json["timelineId"] = idText(timelineId);
    return TimelineEvent::fromJson(json);   // a record read without an id draws a new one
}

TimelineEvent TimelineActions::withRelationshipLinks(const TimelineEvent &event, const std::vector<Uuid> &sceneIds,
                                                     const std::vector<Uuid> &worldNodeIds, Timestamp now)
{
    // The new lists replace the old ones rather than adding to them. Two scene ids and no node ids
    // give two scene links and a world node list that is present but empty, which clears earlier
    // node links. An id given twice gives two links. The event's id must be final before the call,
    // as each link copies it.
    TimelineEvent linked = event;
    RecordList<TimelineEventSceneLink> scenes;
    for (const Uuid &sceneId : sceneIds)
        scenes.push_back(TimelineEventSceneLink{.id = Uuid::random(), .eventId = event.id, .sceneId = sceneId, .createdAt = now});
    RecordList<TimelineEventWorldNodeLink> nodes;
    for (const Uuid &nodeId : worldNodeIds)
        nodes.push_back(TimelineEventWorldNodeLink{.id = Uuid::random(), .eventId = event.id, .worldNodeId = nodeId, .createdAt = now});
    linked.sceneLinks = std::move(scenes);
    linked.worldNodeLinks = std::move(nodes);
    return linked;
}

// ---- timelines

QCoro::Task<Timeline> TimelineActions::addTimeline(ProviderContainer &container, Uuid projectId, Timeline timeline)
{
    const Refresh refresh = refreshTimelines(container, projectId);
    const Timeline normal = normalizeTimelineForStudio(timeline);
    // Connectivity is read once, so a connection lost during the calls below surfaces as a failure
    // and does not switch to the queue.
    if (readIsOnline(container)) {
        Client &client = serverClient(container);
        std::exception_ptr failure;
        Timeline created;
        try {
            // The server's answer supplies the id that the lanes and events below are placed
            // under. It is also what the caller gets, so it reflects this first call and not the
            // ones that follow.
            created = normalizeTimelineForStudio(co_await client.timeline.createTimeline(normal));
            // The events name their lanes: the lanes go first, each under the new timeline.
            for (TimelineLane lane : normal.lanes.value_or(RecordList<TimelineLane>{})) {
                lane.timelineId = created.id;
                co_await client.timeline.createTimelineLane(lane);
            }
            for (TimelineEvent event : normal.events.value_or(RecordList<TimelineEvent>{})) {
                event.timelineId = created.id;
                // The ids are taken out of the event's own links, because the call wants them as
                // separate lists.
                const std::vector<Uuid> sceneIds = timelineEventSceneIds(event);
                const std::vector<Uuid> nodeIds = worldNodeIdsOf(event);
                co_await client.timeline.createTimelineEvent(event, sceneIds, nodeIds);
            }
            AppEvent::fire<TimelineCreatedEvent>(container, created);
        } catch (...) {
            // Any exception from the calls is kept and handled after the handler: reported,
            // followed by a refresh, then thrown on unchanged. The refresh matters here because
            // the timeline and some of its lanes may already be stored when a later call fails.
            failure = std::current_exception();
        }
        if (failure) {
            reportActionFailure("Error adding timeline: ", failure);
            refresh();
            std::rethrow_exception(failure);
        }
        refresh();
        co_return created;
    }
    // The given id is replaced even if the timeline had one, so adding a copy of a cached timeline
    // offline does not collide with the original.
    const Uuid tempId = Uuid::random();
    // The JSON with the new id serves twice: decoded for the cache and as text in the queued
    // payload, so both name the same timeline. Lanes and events travel inside it, and no entries
    // of their own are queued for them.
    Json json = normal.toJson();
    json["id"] = idText(tempId);
    const Timeline local = normalizeTimelineForStudio(Timeline::fromJson(json));
    const ListEdit<Timeline> edit{.add = local};
    patchTimelineList(container, projectId, edit);
    const NewTimelinePayload payload{.tempId = tempId, .projectId = projectId, .timelineJson = timelineJsonText(json)};
    // The cache is patched before this suspension, and the refresh waits until the entry is
    // queued.
    co_await queueWrite<OpType::createTimeline>(container, QStringLiteral("create_timeline"), payload);
    refresh();
    co_return local;
}

QCoro::Task<Timeline> TimelineActions::updateTimeline(ProviderContainer &container, Uuid projectId, Timeline timeline,
                                                      std::optional<QString> basedOn, std::vector<QString> fields)
{
    const Refresh refresh = refreshTimelines(container, projectId);
    const Timeline normal = normalizeTimelineForStudio(timeline);
    Timeline answer = normal;
    if (readIsOnline(container)) {
        // The lambda captures by reference, which holds because the task is awaited in the same
        // expression while this coroutine's locals live on. A failure leaves through the co_await,
        // past the event and the refresh below, so invalidatingOnFailure is given the refresh.
        const Timeline saved = co_await asOwnSave(container, normal.id, [&] {
            return invalidatingOnFailure(refresh, unlessOnVersion(kUpdateTimelineError, basedOn),
                                         serverClient(container).timeline.updateTimeline(normal, basedOn));
        });
        answer = normalizeTimelineForStudio(saved);
        AppEvent::fire<TimelineUpdatedEvent>(container, normal);
    } else {
        markTimelineSaved(container, normal.id);
        // As on the server: the timeline's own fields only. Its lanes and events have writes of
        // their own, and a record older than those (or one sent without them) must not undo them.
        Timeline patched = normal;
        // For example, a save sent without lanes for a timeline cached with three keeps those
        // three in the patched copy. If the timeline is not in the cache, the lanes and events
        // stay as given.
        const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
        if (const std::optional<QString> text = store->get(CK::timelines(projectId))) {
            const std::vector<Timeline> cached = cachedTimelines(*text);
            if (const auto it = std::ranges::find(cached, normal.id, &Timeline::id); it != cached.end()) {
                patched.lanes = it->lanes;
                patched.events = it->events;
            }
        }
        // The merged copy goes to the cache and to the caller, while the queued JSON below is made
        // from the record as sent. With a version named and no fields listed, the cache is still
        // patched and refreshed but nothing is queued.
        const ListEdit<Timeline> edit{.update = patched};
        patchTimelineList(container, projectId, edit);
        // A save on a version that changes none of the timeline's own fields has nothing to send.
        if (!basedOn || !fields.empty()) {
            const TimelinePayload payload{
                .id = normal.id, .projectId = projectId, .timelineJson = timelineJsonText(normal.toJson()), .basedOn = basedOn, .fields = fields};
            co_await queueWrite<OpType::updateTimeline>(container, QStringLiteral("update_timeline"), payload);
        }
        answer = patched;
    }
    refresh();
    co_return answer;
}

QCoro::Task<Timeline> TimelineActions::saveTimelineFields(ProviderContainer &container, Uuid projectId, Timeline shown,
                                                          Timeline edited)
{
    const Uuid timelineId = edited.id;
    // Its lanes and events have writes of their own; the server keeps the timeline's place and making.
    std::vector<std::string> ignored{"projectId", "project", "createdAt", "updatedAt", "lanes", "events"};
    // This function is no coroutine: its parameters end when it returns the task. The lambdas
    // therefore hold the ids by value.
    const auto send = [&container, projectId](Timeline timeline, std::optional<QString> basedOn, std::vector<QString> fields) {
        return updateTimeline(container, projectId, std::move(timeline), std::move(basedOn), std::move(fields));
    };
    const auto readStored = [&container, projectId, timelineId] { return readStoredTimeline(container, projectId, timelineId); };
    // Both sides are normalized before they are compared, so a difference that normalizing removes
    // does not count as an edit. The reporting wraps the whole exchange, including a second send
    // after a refusal.
    return reportingFailure(kUpdateTimelineError, saveOwnFields(normalizeTimelineForStudio(shown), normalizeTimelineForStudio(edited),
                                                                std::move(ignored), send, readStored));
}

QCoro::Task<std::optional<Timeline>> TimelineActions::readStoredTimeline(ProviderContainer &container, Uuid projectId, Uuid timelineId)
{
    // Fetches the whole list of the project and picks the timeline by id. A failed request throws;
    // an empty result means the list arrived without this id.
    const RecordList<Timeline> timelines = co_await serverClient(container).timeline.getTimelinesForProject(projectId);
    const auto found = std::ranges::find(timelines, timelineId, &Timeline::id);
    if (found == timelines.end())
        co_return std::nullopt;
    std::optional<Timeline> stored = normalizeTimelineForStudio(*found);
    co_return stored;
}

QCoro::Task<> TimelineActions::deleteTimeline(ProviderContainer &container, Uuid projectId, Uuid timelineId)
{
    const Refresh refresh = refreshTimelines(container, projectId);
    if (readIsOnline(container)) {
        QString name;
        // The name has to be read before the delete, as the event carries it and the timeline is
        // gone afterwards. If the list has not loaded or lacks the id, the name stays empty and
        // the delete goes ahead.
        const AsyncValue<TimelineList> listed = container.read(timelinesProvider(projectId));
        if (listed.hasValue())
            if (const auto it = std::ranges::find(listed.value(), timelineId, &Timeline::id); it != listed.value().end())
                name = it->name;
        co_await invalidatingOnFailure(refresh, "Error deleting timeline: ", serverClient(container).timeline.deleteTimeline(timelineId));
        // Reached only when the server call succeeded. The offline branch fires no event, here as
        // in addTimeline and updateTimeline.
        AppEvent::fire<TimelineDeletedEvent>(container, name);
    } else {
        // Removing the timeline takes its cached lanes and events with it, since they are stored
        // inside its record.
        const ListEdit<Timeline> edit{.removeId = timelineId};
        patchTimelineList(container, projectId, edit);
        const ItemPayload payload{.id = timelineId, .projectId = projectId};
        co_await queueWrite<OpType::deleteTimeline>(container, QStringLiteral("delete_timeline"), payload);
    }
    refresh();
}

// ---- events

QCoro::Task<TimelineEvent> TimelineActions::addEvent(ProviderContainer &container, Uuid projectId, Uuid timelineId,
                                                     TimelineEvent event, std::vector<Uuid> sceneIds, std::vector<Uuid> worldNodeIds)
{
    const Refresh refresh = refreshTimelines(container, projectId);
    if (readIsOnline(container)) {
        // Links are stripped from the event and travel as the two id lists, so links held by the
        // passed event count for nothing unless their ids are in those lists.
        const TimelineEvent fresh = eventWithFreshId(event, timelineId);
        const TimelineEvent created = co_await asOwnSave(container, timelineId, [&] {
            return invalidatingOnFailure(refresh, nullptr,
                                         serverClient(container).timeline.createTimelineEvent(fresh, sceneIds, worldNodeIds));
        });
        refresh();
        co_return created;
    }
    markTimelineSaved(container, timelineId);
    TimelineEvent placed = event;
    // The id is set before the links are built, because they copy it. Afterwards the same record
    // goes to the cache and to the queue, so the event shown and the event replayed share one id.
    placed.id = Uuid::random();
    placed.timelineId = timelineId;
    const TimelineEvent local = withRelationshipLinks(placed, sceneIds, worldNodeIds, actionTime(container));
    TimelineChildEdit edit;
    edit.addEvent = local;
    patchTimelineChildren(container, projectId, timelineId, edit);
    co_await enqueueEventWrite(container, OpType::createTimelineEvent, local, sceneIds, worldNodeIds);
    refresh();
    co_return local;
}

QCoro::Task<TimelineEvent> TimelineActions::updateEvent(ProviderContainer &container, Uuid projectId, TimelineEvent event,
                                                        std::vector<Uuid> sceneIds, std::vector<Uuid> worldNodeIds,
                                                        std::optional<QString> basedOn)
{
    const Refresh refresh = refreshTimelines(container, projectId);
    if (readIsOnline(container)) {
        const TimelineEvent saved = co_await asOwnSave(container, event.timelineId, [&] {
            return invalidatingOnFailure(refresh, nullptr,
                                         serverClient(container).timeline.updateTimelineEvent(event, sceneIds, worldNodeIds, basedOn));
        });
        refresh();
        co_return saved;
    }
    markTimelineSaved(container, event.timelineId);
    // The lists state the complete set of links: a caller changing only the title must still pass
    // the current ids, or the cached event loses its links.
    const TimelineEvent local = withRelationshipLinks(event, sceneIds, worldNodeIds, actionTime(container));
    TimelineChildEdit edit;
    edit.updateEvent = local;
    // The timeline is found through the event's own timelineId. If that names a timeline that is
    // not cached, the patch does nothing and the write is still queued.
    patchTimelineChildren(container, projectId, event.timelineId, edit);
    co_await enqueueEventWrite(container, OpType::updateTimelineEvent, local, sceneIds, worldNodeIds);
    refresh();
    co_return local;
}

QCoro::Task<std::optional<TimelineEvent>> TimelineActions::readStoredEvent(ProviderContainer &container, Uuid projectId,
                                                                          TimelineEvent event)
{
    // Searches all the project's timelines and not just the one the event names, so an event moved
    // to another timeline meanwhile is still found. Unlike readStoredTimeline, it returns the
    // record without normalizing it.
    const RecordList<Timeline> timelines = co_await serverClient(container).timeline.getTimelinesForProject(projectId);
    std::optional<TimelineEvent> stored;
    for (const Timeline &timeline : timelines)
        for (const TimelineEvent &each : timeline.events.value_or(RecordList<TimelineEvent>{}))
            if (each.id == event.id)
                stored = each;
    co_return stored;
}

QCoro::Task<> TimelineActions::deleteEvent(ProviderContainer &container, Uuid projectId, Uuid timelineId, Uuid eventId)
{
    const Refresh refresh = refreshTimelines(container, projectId);
    if (readIsOnline(container)) {
        co_await asOwnSave(container, timelineId, [&] {
            return invalidatingOnFailure(refresh, nullptr, serverClient(container).timeline.deleteTimelineEvent(eventId));
        });
    } else {
        markTimelineSaved(container, timelineId);
        TimelineChildEdit edit;
        edit.removeEventId = eventId;
        patchTimelineChildren(container, projectId, timelineId, edit);
        const ItemPayload payload{.id = eventId};
        // The payload names the event alone; the timeline id was needed just for the mark and the
        // cache patch.
        co_await queueChildWrite<OpType::deleteTimelineEvent>(container, payload);
    }
    refresh();
}

// ---- lanes

QCoro::Task<TimelineLane> TimelineActions::addLane(ProviderContainer &container, Uuid projectId, Uuid timelineId, TimelineLane lane)
{
    const Refresh refresh = refreshTimelines(container, projectId);
    // Set ahead of the branch, so whatever timeline the lane named before, both paths place it in
    // this one.
    lane.timelineId = timelineId;
    if (readIsOnline(container)) {
        const TimelineLane created = co_await asOwnSave(container, timelineId, [&] {
            return invalidatingOnFailure(refresh, nullptr, serverClient(container).timeline.createTimelineLane(lane));
        });
        refresh();
        co_return created;
    }
    markTimelineSaved(container, timelineId);
    TimelineLane local = lane;
    // Only the offline path replaces the id; online the lane is sent with the id it came with. The
    // cache and the queued JSON take the same local copy.
    local.id = Uuid::random();
    TimelineChildEdit edit;
    edit.addLane = local;
    patchTimelineChildren(container, projectId, timelineId, edit);
    const TimelineLanePayload payload{.laneJson = timelineJsonText(local.toJson())};
    co_await queueChildWrite<OpType::createTimelineLane>(container, payload);
    refresh();
    co_return local;
}

QCoro::Task<TimelineLane> TimelineActions::updateLane(ProviderContainer &container, Uuid projectId, TimelineLane lane,
                                                      std::optional<QString> basedOn, std::vector<QString> fields)
{
    const Refresh refresh = refreshTimelines(container, projectId);
    // Offline this copy is the answer; online the server's lane replaces it.
    TimelineLane answer = lane;
    if (readIsOnline(container)) {
        answer = co_await asOwnSave(container, lane.timelineId, [&] {
            return invalidatingOnFailure(refresh, nullptr, serverClient(container).timeline.updateTimelineLane(lane, basedOn));
        });
    } else {
        markTimelineSaved(container, lane.timelineId);
        TimelineChildEdit edit;
        edit.updateLane = lane;
        patchTimelineChildren(container, projectId, lane.timelineId, edit);
        // A save without a version is queued whatever its fields. One with a version and an empty
        // field list changes nothing of the lane, so it stops at the cache patch.
        if (!basedOn || !fields.empty()) {
            const LaneSavePayload payload{.laneJson = timelineJsonText(lane.toJson()), .projectId = projectId, .basedOn = basedOn, .fields = fields};
            co_await queueChildWrite<OpType::updateTimelineLane>(container, payload);
        }
    }
    refresh();
    co_return answer;
}

QCoro::Task<TimelineLane> TimelineActions::saveLaneFields(ProviderContainer &container, Uuid projectId, TimelineLane shown,
                                                          TimelineLane edited)
{
    // These keys are left out of the comparison: the lane's place and its times are not edits a
    // user makes to its name or colour.
    std::vector<std::string> ignored{"timelineId", "timeline", "createdAt", "updatedAt"};
    const auto send = [&container, projectId](TimelineLane lane, std::optional<QString> basedOn, std::vector<QString> fields) {
        return updateLane(container, projectId, std::move(lane), std::move(basedOn), std::move(fields));
    };
    // The ids are copied out here, before edited is moved into the call below.
    const auto readStored = [&container, projectId, timelineId = edited.timelineId, laneId = edited.id] {
        return readStoredLane(container, projectId, timelineId, laneId);
    };
    // No error prefix is added here, in contrast to saveTimelineFields; a failure simply reaches
    // the caller.
    return saveOwnFields(std::move(shown), std::move(edited), std::move(ignored), send, readStored);
}

QCoro::Task<> TimelineActions::deleteLane(ProviderContainer &container, Uuid projectId, Uuid timelineId, Uuid laneId)
{
    const Refresh refresh = refreshTimelines(container, projectId);
    if (readIsOnline(container)) {
        co_await asOwnSave(container, timelineId, [&] {
            return invalidatingOnFailure(refresh, nullptr, serverClient(container).timeline.deleteTimelineLane(laneId));
        });
    } else {
        markTimelineSaved(container, timelineId);
        TimelineChildEdit edit;
        edit.removeLaneId = laneId;
        // Takes the lane out of the cached timeline but leaves its events there.
        patchTimelineChildren(container, projectId, timelineId, edit);
        const ItemPayload payload{.id = laneId};
        co_await queueChildWrite<OpType::deleteTimelineLane>(container, payload);
    }
    refresh();
}

} // namespace brevadine::app
