// richtext/editor/widgets/text/gesture_clock.h: the time and the one-shot timers of the selection
// gestures (the double-click window, the drag throttle, the long press). An editor uses the
// system's; a test passes one it steps by hand, so timings are checked without waiting.
#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QTimer;

namespace brevadine::richtext {

class GestureClock
{
public:
    using TimerId = quint64;
    virtual ~GestureClock() = default;
    [[nodiscard]] virtual qint64 now() const = 0;   // milliseconds
    virtual TimerId startTimer(int ms, std::function<void()> fire) = 0;
    virtual void cancelTimer(TimerId id) = 0;
};

// Wall time and QTimers on the UI thread's loop.
class SystemGestureClock final : public GestureClock
{
public:
    SystemGestureClock();
    ~SystemGestureClock() override;
    [[nodiscard]] qint64 now() const override;
    TimerId startTimer(int ms, std::function<void()> fire) override;
    void cancelTimer(TimerId id) override;

private:
    std::map<TimerId, std::unique_ptr<QTimer>> m_timers;
    TimerId m_nextId = 1;
};

// One timer of a gesture: running from start until it fires or is cancelled; cancelled when it goes.
class GestureTimer
{
public:
    explicit GestureTimer(GestureClock &clock) : m_clock(clock) {}
    GestureTimer(const GestureTimer &) = delete;
    GestureTimer &operator=(const GestureTimer &) = delete;
    ~GestureTimer() { cancel(); }
    void start(int ms, std::function<void()> fire);   // restarts a running one
    void cancel();
    [[nodiscard]] bool isActive() const { return m_id.has_value(); }

private:
    GestureClock &m_clock;
    std::optional<GestureClock::TimerId> m_id;
};

} // namespace brevadine::richtext
