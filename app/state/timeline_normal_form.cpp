// app/state/timeline_normal_form.cpp
#include "app/state/timeline_normal_form.h"

namespace brevadine::app {

using namespace protocol;

// Timestamps are held in UTC already, so an instant needs no conversion of its own here.
TimelineEvent normalizeEventForStudio(const TimelineEvent &event, bool isTimestampMode)
{
    // Starts from a full copy, so a field that is not named below comes through unchanged. The
    // values are read from event, not from the copy, so the resets further down cannot disturb
    // them.
    TimelineEvent normal = event;
    RecordList<TimelineEventSceneLink> links = event.sceneLinks.value_or(RecordList<TimelineEventSceneLink>{});
    // The older single scene becomes a link only when there are no links; otherwise the links win
    // and sceneId is dropped.
    if (links.empty() && event.sceneId) {
        // The link's id is new on each call, so two runs over the same older event give links with
        // different ids.
        TimelineEventSceneLink link{.id = Uuid::random(), .eventId = event.id, .sceneId = *event.sceneId,
                                    .createdAt = event.createdAt};
        if (event.scene)
            link.scene = *event.scene;
        links.push_back(std::move(link));
    }
    if (isTimestampMode) {
        normal.startTimestamp = event.startTimestamp ? event.startTimestamp : event.date;
        // An event that still carries its older single date is a point in time.
        normal.endTimestamp = event.date ? std::nullopt : event.endTimestamp;
        normal.startValue.reset();
        normal.endValue.reset();
    } else {
        normal.startTimestamp.reset();
        normal.endTimestamp.reset();
    }
    normal.date.reset();
    normal.sceneId.reset();
    normal.scene = std::nullopt;
    // Set even when there are no links, so a normalised event holds an empty list, not an absent
    // one.
    normal.sceneLinks = std::move(links);
    return normal;
}

Timeline normalizeTimelineForStudio(const Timeline &timeline)
{
    Timeline normal = timeline;
    const bool timestampMode = timeline.coordinateMode == TimelineCoordinateMode::timestamp;
    // Each bound falls back by itself: a start timestamp of 10 May with only an older end date of
    // 20 May gives 10 to 20 May.
    if (timestampMode) {
        normal.startTimestamp = timeline.startTimestamp ? timeline.startTimestamp : timeline.startDate;
        normal.endTimestamp = timeline.endTimestamp ? timeline.endTimestamp : timeline.endDate;
        normal.startValue.reset();
        normal.endValue.reset();
    } else {
        normal.startTimestamp.reset();
        normal.endTimestamp.reset();
    }
    normal.startDate.reset();
    normal.endDate.reset();
    RecordList<TimelineEvent> events;
    for (const TimelineEvent &event : timeline.events.value_or(RecordList<TimelineEvent>{}))
        events.push_back(normalizeEventForStudio(event, timestampMode));
    normal.events = std::move(events);
    return normal;
}

} // namespace brevadine::app
