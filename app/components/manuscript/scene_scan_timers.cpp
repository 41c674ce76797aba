// app/components/manuscript/scene_scan_timers.cpp
#include "app/components/manuscript/scene_scan_timers.h"

namespace brevadine::app {

void SceneScanTimers::schedule(const QUuid &sceneId)
{
    m_timers[sceneId] = m_clock.startTimer(m_quiet, [this, sceneId] {
        const QUuid scene = sceneId;
        m_timers.erase(scene);   // a clock allows this from inside the timer's own callback
        m_scan(scene);
    });
}

void SceneScanTimers::cancel(const QUuid &sceneId)
{
    m_timers.erase(sceneId);
}

void SceneScanTimers::cancelAll()
{
    m_timers.clear();
}

bool SceneScanTimers::isPending(const QUuid &sceneId) const
{
    return m_timers.contains(sceneId);
}

} // namespace brevadine::app
