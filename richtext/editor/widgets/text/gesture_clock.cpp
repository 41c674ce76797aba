// richtext/editor/widgets/text/gesture_clock.cpp
#include "richtext/editor/widgets/text/gesture_clock.h"

#include <QDateTime>
#include <QTimer>

namespace brevadine::richtext {

SystemGestureClock::SystemGestureClock() = default;
// Defined here, where QTimer is a complete type, as destroying the map's unique_ptrs needs; timers
// still pending go without firing.
SystemGestureClock::~SystemGestureClock() = default;

qint64 SystemGestureClock::now() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

GestureClock::TimerId SystemGestureClock::startTimer(int ms, std::function<void()> fire)
{
    const TimerId id = m_nextId++;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [this, id, fire = std::move(fire)] {
        // The timer goes before the callback runs: the callback may start the next one.
        const auto found = m_timers.find(id);
        if (found == m_timers.end())
            return;
        // The timer is still emitting its timeout, and owns this running lambda and fire, so its
        // deletion is left to the event loop.
        found->second.release()->deleteLater();
        m_timers.erase(found);
        fire();
    });
    // Even at 0 ms the timeout waits for the event loop, so the map holds the timer by then.
    timer->start(ms);
    m_timers.emplace(id, std::move(timer));
    return id;
}

void SystemGestureClock::cancelTimer(TimerId id)
{
    m_timers.erase(id);
}

void GestureTimer::start(int ms, std::function<void()> fire)
{
    cancel();
    m_id = m_clock.startTimer(ms, [this, fire = std::move(fire)] {
        // Cleared first: after fire, this would wipe the id of a timer the callback had just
        // started.
        m_id.reset();
        fire();
    });
}

void GestureTimer::cancel()
{
    if (m_id)
        m_clock.cancelTimer(*m_id);
    m_id.reset();
}

} // namespace brevadine::richtext
