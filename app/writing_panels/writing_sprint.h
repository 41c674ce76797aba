// app/writing_panels/writing_sprint.h: a timed writing sprint on a clock: idle, running, or
// finished with its result. It ticks once a second while it runs and completes when the time is
// up; the words are the project's words since the start, never below 0. Dropping the sprint drops
// its timer, so a sprint that goes away while running ends without a result.
#pragma once

#include "protocol/clock.h"

#include <chrono>
#include <functional>
#include <memory>

namespace brevadine::app {

class WritingSprint
{
public:
    struct Hooks
    {
        std::function<qint64()> currentWords;                 // the project's words now, read not watched
        std::function<void()> changed;                        // redraw
        std::function<void(int minutes, qint64 words)> completed;   // once per sprint, after its timer stopped
    };

    static constexpr int kDefaultMinutes = 15;

    WritingSprint(protocol::Clock &clock, Hooks hooks) : m_clock(clock), m_hooks(std::move(hooks)) {}

    [[nodiscard]] int minutes() const { return m_minutes; }
    // A new length leaves the finished state; ignored while a sprint runs.
    void setMinutes(int minutes);
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] bool isFinished() const { return m_finished; }
    [[nodiscard]] qint64 words() const { return m_words; }
    // The chosen length while idle; the time left while running, never below zero.
    [[nodiscard]] std::chrono::milliseconds remaining() const;
    // 1 − remaining whole seconds ÷ the length in seconds, limited to 0…1.
    [[nodiscard]] double progress() const;

    void start();
    void cancel();   // no result

private:
    void tick();
    void complete();
    void schedule();

    protocol::Clock &m_clock;
    Hooks m_hooks;
    int m_minutes = kDefaultMinutes;
    bool m_running = false;
    bool m_finished = false;
    std::chrono::milliseconds m_end{0};   // on the clock's monotonic time
    qint64 m_baseline = 0;
    qint64 m_words = 0;
    std::unique_ptr<protocol::ClockTimer> m_timer;
};

} // namespace brevadine::app
