// app/state/timeline_state.cpp
#include "app/state/timeline_state.h"

#include "app/local/cache_keys.h"
#include "app/local/cached_read.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/state/timeline_normal_form.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// Loads a project's timelines and picks out the events tied to one scene. Timelines are normalised
// on both ways in, after the server call and when rebuilt from JSON, so the scene lookup examines
// sceneLinks alone and not the older sceneId. The lookup takes its timelines from the list
// provider and makes no server call of its own.
Timeline timelineFrom(const common::Json &json) { return normalizeTimelineForStudio(Timeline::fromJson(json)); }
common::Json timelineJson(const Timeline &timeline) { return timeline.toJson(); }

bool linksScene(const TimelineEvent &event, const Uuid &sceneId)
{
    // Tests for the list before dereferencing it. The search compares each link's sceneId, not the
    // link's own id.
    return event.sceneLinks && std::ranges::find(*event.sceneLinks, sceneId, &TimelineEventSceneLink::sceneId) != event.sceneLinks->end();
}

} // namespace

const Family<FutureProvider<TimelineList>, Uuid> timelinesProvider = futureFamily<TimelineList, Uuid>(
    QStringLiteral("timelinesProvider"), [](Ref ref, Uuid projectId) -> QCoro::Task<TimelineList> {
        Client &server = *ref.read(clientProvider);
        // Kept in a named local because the inner coroutine reaches server and projectId through
        // this closure, which must stay alive until the awaited read below has finished.
        const std::function<QCoro::Task<std::vector<Timeline>>()> fetch = [&server, projectId]() -> QCoro::Task<std::vector<Timeline>> {
            const RecordList<Timeline> fetched = co_await server.timeline.getTimelinesForProject(projectId);
            std::vector<Timeline> timelines;
            for (const Timeline &timeline : fetched)
                timelines.push_back(normalizeTimelineForStudio(timeline));
            co_return timelines;
        };
        co_return TimelineList(co_await fetchListWithCache<Timeline>(ref.read(cacheStoreProvider), CK::timelines(projectId), fetch,
                                                                     timelineFrom, QStringLiteral("timelines"), timelineJson,
                                                                     retryPauses(ref)));
    });

const Family<Provider<std::vector<SceneTimelineEvent>>, std::optional<Uuid>> sceneTimelineEventsProvider =
    valueFamily<std::vector<SceneTimelineEvent>, std::optional<Uuid>>(
        QStringLiteral("sceneTimelineEventsProvider"), [](Ref &ref, const std::optional<Uuid> &sceneId) {
            std::vector<SceneTimelineEvent> pairs;
            if (!sceneId)
                return pairs;
            const AsyncValue<std::optional<Project>> project = ref.watch(initialLoadProvider);
            // hasData is tested before value is taken; a loaded value can still be an empty
            // optional, which means no current project.
            if (!project.hasData() || !project.value())
                return pairs;
            const AsyncValue<TimelineList> timelines = ref.watch(timelinesProvider(project.value()->id));
            if (!timelines.hasData())
                return pairs;
            // A timeline with two matching events gives two pairs, each with its own copy of the
            // timeline; an event linked twice to the scene gives one.
            for (const Timeline &timeline : timelines.value())
                for (const TimelineEvent &event : timeline.events.value_or(RecordList<TimelineEvent>{}))
                    if (linksScene(event, *sceneId))
                        pairs.push_back(SceneTimelineEvent{event, timeline});
            return pairs;
        });

Timeline replaceTimelineEvent(const Timeline &timeline, const TimelineEvent &event)
{
    Timeline copy = timeline;
    RecordList<TimelineEvent> events = timeline.events.value_or(RecordList<TimelineEvent>{});
    // With events a, b, c, a new b takes the second place and an unknown d goes to the end. The
    // event is stored as given, without being normalised.
    const auto it = std::ranges::find(events, event.id, &TimelineEvent::id);
    if (it != events.end())
        *it = event;
    else
        events.push_back(event);
    copy.events = std::move(events);
    return copy;
}

} // namespace brevadine::app
