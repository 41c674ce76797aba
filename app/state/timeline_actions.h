// app/state/timeline_actions.h: every write to a project's timelines, their lanes and their
// events. Online they call the server; offline they patch the cached timeline list and queue an
// entry, and items made offline carry a temporary id until the queue replays. An event travels
// with the ids of the scenes and world-building entries it is linked to, from which the server
// makes the links. Every action ends by invalidating the project's timelines; errors reach the
// caller.
#pragma once

#include "app/state/cached_lists.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <vector>

namespace brevadine::app {

class ProviderContainer;

// One change of a cached timeline's lanes or events; callers give one. Event changes win over
// lane changes, and within each kind add over update over remove.
struct TimelineChildEdit
{
    std::optional<protocol::TimelineEvent> addEvent;
    std::optional<protocol::TimelineLane> addLane;
    std::optional<protocol::Uuid> removeEventId;
    std::optional<protocol::Uuid> removeLaneId;
    std::optional<protocol::TimelineEvent> updateEvent;   // appended when the timeline lacks it
    std::optional<protocol::TimelineLane> updateLane;
};

class TimelineActions
{
public:
    static QCoro::Task<protocol::Timeline> addTimeline(ProviderContainer &container, protocol::Uuid projectId,
                                                       protocol::Timeline timeline);
    // A save naming the version it was based on (`basedOn`) is refused once the timeline changed
    // since; offline it is queued with that version and the keys it sets (`fields`), and replayed
    // so. Answers the timeline saved (offline: as the cache now holds it).
    static QCoro::Task<protocol::Timeline> updateTimeline(ProviderContainer &container, protocol::Uuid projectId,
                                                          protocol::Timeline timeline, std::optional<QString> basedOn = std::nullopt,
                                                          std::vector<QString> fields = {});
    // The timeline's own fields (name, axis and bounds, folder, thumbnail) as `edited` has them,
    // saved on the version `shown` is: refused because another device saved the timeline since,
    // the fields changed here go onto the stored timeline and are sent again (own_fields_save.h).
    static QCoro::Task<protocol::Timeline> saveTimelineFields(ProviderContainer &container, protocol::Uuid projectId,
                                                              protocol::Timeline shown, protocol::Timeline edited);
    // The timeline as the server holds it now, past the cache; nothing once it is gone.
    static QCoro::Task<std::optional<protocol::Timeline>> readStoredTimeline(ProviderContainer &container, protocol::Uuid projectId,
                                                                             protocol::Uuid timelineId);
    static QCoro::Task<> deleteTimeline(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid timelineId);

    static QCoro::Task<protocol::TimelineEvent> addEvent(ProviderContainer &container, protocol::Uuid projectId,
                                                         protocol::Uuid timelineId, protocol::TimelineEvent event,
                                                         std::vector<protocol::Uuid> sceneIds,
                                                         std::vector<protocol::Uuid> worldNodeIds);
    // Online a save naming the version of the event it was based on (`basedOn`) is refused once
    // the event changed since; a queued one names none and is saved as it comes.
    static QCoro::Task<protocol::TimelineEvent> updateEvent(ProviderContainer &container, protocol::Uuid projectId,
                                                            protocol::TimelineEvent event, std::vector<protocol::Uuid> sceneIds,
                                                            std::vector<protocol::Uuid> worldNodeIds,
                                                            std::optional<QString> basedOn = std::nullopt);
    // The event as the server holds it now, past the cache; nothing once it is gone.
    static QCoro::Task<std::optional<protocol::TimelineEvent>> readStoredEvent(ProviderContainer &container, protocol::Uuid projectId,
                                                                               protocol::TimelineEvent event);
    static QCoro::Task<> deleteEvent(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid timelineId,
                                     protocol::Uuid eventId);

    static QCoro::Task<protocol::TimelineLane> addLane(ProviderContainer &container, protocol::Uuid projectId,
                                                       protocol::Uuid timelineId, protocol::TimelineLane lane);
    // Based on a version as updateTimeline; answers the lane saved (offline: as sent).
    static QCoro::Task<protocol::TimelineLane> updateLane(ProviderContainer &container, protocol::Uuid projectId,
                                                          protocol::TimelineLane lane, std::optional<QString> basedOn = std::nullopt,
                                                          std::vector<QString> fields = {});
    // The lane's name and colour as `edited` has them, saved on the version `shown` is, as
    // saveTimelineFields does for the timeline.
    static QCoro::Task<protocol::TimelineLane> saveLaneFields(ProviderContainer &container, protocol::Uuid projectId,
                                                              protocol::TimelineLane shown, protocol::TimelineLane edited);
    static QCoro::Task<> deleteLane(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid timelineId,
                                    protocol::Uuid laneId);

    // The cache patches of the offline paths. The list patch always writes (an absent entry
    // becomes a list); the children patch writes nothing without the entry or the timeline.
    static void patchTimelineList(ProviderContainer &container, const protocol::Uuid &projectId,
                                  const ListEdit<protocol::Timeline> &edit);
    static void patchTimelineChildren(ProviderContainer &container, const protocol::Uuid &projectId,
                                      const protocol::Uuid &timelineId, const TimelineChildEdit &edit);

    // What addEvent sends online: the event under a new id in the timeline, without scene
    // reference or links (the server makes them from the id lists).
    [[nodiscard]] static protocol::TimelineEvent eventWithFreshId(const protocol::TimelineEvent &event,
                                                                  const protocol::Uuid &timelineId);
    // The event with exactly these links, each new, made now.
    [[nodiscard]] static protocol::TimelineEvent withRelationshipLinks(const protocol::TimelineEvent &event,
                                                                       const std::vector<protocol::Uuid> &sceneIds,
                                                                       const std::vector<protocol::Uuid> &worldNodeIds,
                                                                       protocol::Timestamp now);
};

} // namespace brevadine::app
