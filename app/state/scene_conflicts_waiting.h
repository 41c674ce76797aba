// app/state/scene_conflicts_waiting.h: the scenes whose refused save waits on the author's answer
// to "Sync Conflict". Their words are on this device only: the top bar reads this so that it
// never says "Auto-saved" over them.
#pragma once

#include "app/providers/providers.h"
#include "protocol/values/uuid.h"

#include <QHash>

namespace brevadine::app {

// Each scene with the number of open editors whose save of it waits: a scene tab and a chapter
// tab can both hold it.
using WaitingConflicts = QHash<protocol::Uuid, int>;

class SceneConflictsWaiting final : public Notifier<WaitingConflicts>
{
public:
    WaitingConflicts build() override { return {}; }
    void add(const protocol::Uuid &sceneId);
    void remove(const protocol::Uuid &sceneId);   // one editor's; the scene goes with its last
};
extern const NotifierProvider<SceneConflictsWaiting> sceneConflictsWaitingProvider;

} // namespace brevadine::app
