// app/state/timeline_normal_form.h: timelines in the form the application works with. Older
// timelines keep their bounds in startDate and endDate, an event's instant in date and its one
// scene in sceneId; the normal form keeps only the bounds of the timeline's mode and a list of
// scene links per event. Pure: the input is left as it is.
#pragma once

#include "protocol/records.h"

namespace brevadine::app {

[[nodiscard]] protocol::Timeline normalizeTimelineForStudio(const protocol::Timeline &timeline);
[[nodiscard]] protocol::TimelineEvent normalizeEventForStudio(const protocol::TimelineEvent &event, bool isTimestampMode);

} // namespace brevadine::app
