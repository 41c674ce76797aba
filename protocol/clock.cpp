// protocol/clock.cpp
#include "protocol/clock.h"

#include <QElapsedTimer>
#include <QThread>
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
        QObject::connect(m_timer, &QTimer::timeout, m_timer,
                         [live = m_live, firing = m_firing, clockRunning = std::move(clockRunning), callback = std::move(callback)] {
                             if (!*live || !*clockRunning)
                                 return;
                             *firing = true;
                             callback();
                             *firing = false;
                         });
        m_timer->start(delay);
    }
    ~SystemTimer() override
    {
        // The callback may be what drops this timer: then the QTimer goes later, the flag at once.
        // Most timers are dropped unfired (a call's limits): those go at once, with no event.
        *m_live = false;
        m_timer->stop();
        if (*m_firing || m_timer->thread() != QThread::currentThread())
            m_timer->deleteLater();
        else
            delete m_timer;
    }

private:
    std::shared_ptr<bool> m_live = std::make_shared<bool>(true);
    std::shared_ptr<bool> m_firing = std::make_shared<bool>(false);
    QTimer *m_timer = new QTimer;   // never deleted while it is signalling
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
