// app/state/scene_conflicts_waiting.cpp
#include "app/state/scene_conflicts_waiting.h"

namespace brevadine::app {

// Counts one more open editor for the scene: operator[] starts a missing scene at 0, so the first
// add makes it 1.
void ScenesHeld::add(const protocol::Uuid &sceneId)
{
    WaitingConflicts next = state();
    ++next[sceneId];
    setState(std::move(next));
}

void ScenesHeld::remove(const protocol::Uuid &sceneId)
{
    if (!state().contains(sceneId))
        return;
    WaitingConflicts next = state();
    // At 0 the scene leaves the map, so contains() means that at least one editor holds it.
    if (--next[sceneId] <= 0)
        next.remove(sceneId);
    setState(std::move(next));
}

const NotifierProvider<ScenesHeld> sceneConflictsWaitingProvider(QStringLiteral("sceneConflictsWaitingProvider"));
const NotifierProvider<ScenesHeld> unsavedScenesProvider(QStringLiteral("unsavedScenesProvider"));

} // namespace brevadine::app
