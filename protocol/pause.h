// protocol/pause.h: co_await pause(clock, delay) resumes the coroutine after the delay on the
// clock's timers, so tests move time by hand instead of sleeping.
#pragma once

#include "protocol/clock.h"

#include <chrono>
#include <coroutine>
#include <memory>

namespace brevadine::protocol {

class Pause
{
public:
    Pause(Clock &clock, std::chrono::milliseconds delay) : m_clock(clock), m_delay(delay) {}
    bool await_ready() const { return m_delay.count() <= 0; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_timer = m_clock.startTimer(m_delay, [handle] { handle.resume(); });
    }
    void await_resume() { m_timer.reset(); }

private:
    Clock &m_clock;
    std::chrono::milliseconds m_delay;
    std::unique_ptr<ClockTimer> m_timer;   // dropped with the coroutine: no late resume
};

[[nodiscard]] inline Pause pause(Clock &clock, std::chrono::milliseconds delay)
{
    return Pause(clock, delay);
}

} // namespace brevadine::protocol
