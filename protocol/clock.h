// protocol/clock.h: time and one-shot timers behind every time limit of calls, streams
// and sessions, so that tests drive them by hand instead of waiting.
#pragma once

#include "protocol/values/timestamp.h"

#include <chrono>
#include <functional>
#include <memory>

namespace brevadine::protocol {

// A scheduled callback; dropping it cancels the callback, also from inside the callback.
class ClockTimer
{
public:
    virtual ~ClockTimer() = default;
};

class Clock
{
public:
    virtual ~Clock() = default;

    // Monotonic time, for limits and idle checks.
    [[nodiscard]] virtual std::chrono::milliseconds elapsed() const = 0;
    // Wall-clock time, for token expiry.
    [[nodiscard]] virtual Timestamp currentTime() const = 0;
    // Runs the callback once, on the event loop, after the delay.
    [[nodiscard]] virtual std::unique_ptr<ClockTimer> startTimer(std::chrono::milliseconds delay,
                                                                 std::function<void()> callback) = 0;
};

// Real time and Qt timers. Each owner of calls, streams or sessions holds its own, so that no
// two of them share a clock.
class SystemClock : public Clock
{
public:
    SystemClock();
    ~SystemClock() override;
    SystemClock(const SystemClock &) = delete;
    SystemClock &operator=(const SystemClock &) = delete;
    [[nodiscard]] std::chrono::milliseconds elapsed() const override;
    [[nodiscard]] Timestamp currentTime() const override;
    [[nodiscard]] std::unique_ptr<ClockTimer> startTimer(std::chrono::milliseconds delay, std::function<void()> callback) override;

private:
    qint64 m_started;   // the monotonic reading at construction, in milliseconds
    // False once the clock is gone: a timer that outlives its owner (a retry paused in a
    // coroutine that runs on by itself) must not call back into what the owner held.
    std::shared_ptr<bool> m_running = std::make_shared<bool>(true);
};

} // namespace brevadine::protocol
