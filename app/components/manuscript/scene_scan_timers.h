// app/components/manuscript/scene_scan_timers.h: the pause after a scene's last change before its
// world nodes are scanned again. Each scene has a timer of its own, so typing in one scene never
// puts off or drops the pending scan of another (a world-node list change schedules them all).
#pragma once

#include "protocol/clock.h"

#include <QUuid>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace brevadine::app {

class SceneScanTimers
{
public:
    static constexpr std::chrono::milliseconds kQuietTime{800};

    SceneScanTimers(protocol::Clock &clock, std::function<void(const QUuid &sceneId)> scan,
                    std::chrono::milliseconds quiet = kQuietTime)
        : m_clock(clock), m_scan(std::move(scan)), m_quiet(quiet) {}

    void schedule(const QUuid &sceneId);   // restarts the scene's pause
    void cancel(const QUuid &sceneId);
    void cancelAll();
    [[nodiscard]] bool isPending(const QUuid &sceneId) const;

private:
    protocol::Clock &m_clock;
    std::function<void(const QUuid &)> m_scan;
    std::chrono::milliseconds m_quiet;
    std::map<QUuid, std::unique_ptr<protocol::ClockTimer>> m_timers;   // dropping one cancels it
};

} // namespace brevadine::app
