// app/state/scenes_held.cpp
#include "app/state/scenes_held.h"

namespace brevadine::app {

void ScenesHeld::add(const protocol::Uuid &sceneId)
{
    HeldScenes next = state();
    ++next[sceneId];
    setState(std::move(next));
}

void ScenesHeld::remove(const protocol::Uuid &sceneId)
{
    if (!state().contains(sceneId))
        return;
    HeldScenes next = state();
    if (--next[sceneId] <= 0)
        next.remove(sceneId);
    setState(std::move(next));
}

const NotifierProvider<ScenesHeld> sceneConflictsWaitingProvider(QStringLiteral("sceneConflictsWaitingProvider"));
const NotifierProvider<ScenesHeld> unsavedScenesProvider(QStringLiteral("unsavedScenesProvider"));

} // namespace brevadine::app
