// app/state/timeline_state.h: a project's timelines, each with its lanes and events nested,
// read through the cache so that they stay readable offline, and the timeline events linked to
// one scene. Every timeline here is in its normal form (timeline_normal_form.h).
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

namespace brevadine::app {

using TimelineList = protocol::RecordList<protocol::Timeline>;

extern const Family<FutureProvider<TimelineList>, protocol::Uuid> timelinesProvider;

// An event linked to a scene and the timeline that holds it.
struct SceneTimelineEvent
{
    protocol::TimelineEvent event;
    protocol::Timeline timeline;
};
// The current project's events linked to the scene, timeline by timeline, event by event; empty
// without a scene, without a current project and while the timelines load or failed.
extern const Family<Provider<std::vector<SceneTimelineEvent>>, std::optional<protocol::Uuid>> sceneTimelineEventsProvider;

// A copy of the timeline with the event in place of the one with its id, or appended.
[[nodiscard]] protocol::Timeline replaceTimelineEvent(const protocol::Timeline &timeline, const protocol::TimelineEvent &event);

} // namespace brevadine::app
