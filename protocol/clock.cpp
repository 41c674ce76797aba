// protocol/clock.cpp
#include "protocol/clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace brevadine::protocol {
namespace {

class SystemTimer : public ClockTimer
{
public:
    SystemTimer(std::chrono::milliseconds delay, std::function<void()> callback, std::shared_ptr<const bool> clockRunning)
    {
        m_timer->setSingleShot(true);
        // A coarse timer may fire up to 5% early: a 5 s limit would end a call at 4.75 s.
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [live = m_live, clockRunning = std::move(clockRunning), callback = std::move(callback)] {
            if (*live && *clockRunning)
                callback();
        });
        m_timer->start(delay);
    }
    ~SystemTimer() override
    {
        // The callback may be what drops this timer: the QTimer goes later, the flag at once.
        *m_live = false;
        m_timer->stop();
        m_timer->deleteLater();
    }

private:
    std::shared_ptr<bool> m_live = std::make_shared<bool>(true);
    QTimer *m_timer = new QTimer;   // deleted through deleteLater, never while it is signalling
};

} // namespace

SystemClock::SystemClock()
{
    QElapsedTimer monotonic;
    monotonic.start();
    m_started = monotonic.msecsSinceReference();
}

SystemClock::~SystemClock()
{
    *m_running = false;
}

std::chrono::milliseconds SystemClock::elapsed() const
{
    QElapsedTimer monotonic;
    monotonic.start();
    return std::chrono::milliseconds(monotonic.msecsSinceReference() - m_started);
}

Timestamp SystemClock::currentTime() const
{
    return Timestamp::now();
}

std::unique_ptr<ClockTimer> SystemClock::startTimer(std::chrono::milliseconds delay, std::function<void()> callback)
{
    return std::make_unique<SystemTimer>(delay, std::move(callback), m_running);
}

} // namespace brevadine::protocol
