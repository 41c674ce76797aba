// app/components/manuscript/scene_scan_timers.cpp
#include "app/components/manuscript/scene_scan_timers.h"

namespace brevadine::app {

void SceneScanTimers::schedule(const QUuid &sceneId)
{
    std::unique_ptr<QTimer> &timer = m_timers[sceneId];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        timer->setInterval(m_quiet);
        // The timer is this object's: it cannot fire once the timers are gone.
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, sceneId] { m_scan(sceneId); });
    }
    timer->start();
}

void SceneScanTimers::cancel(const QUuid &sceneId)
{
    if (const auto it = m_timers.find(sceneId); it != m_timers.end())
        it->second->stop();
}

void SceneScanTimers::cancelAll()
{
    for (auto &[scene, timer] : m_timers)
        timer->stop();
}

bool SceneScanTimers::isPending(const QUuid &sceneId) const
{
    const auto it = m_timers.find(sceneId);
    return it != m_timers.end() && it->second->isActive();
}

} // namespace brevadine::app
