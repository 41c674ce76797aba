// app/writing_panels/writing_sprint.cpp
#include "app/writing_panels/writing_sprint.h"

#include <algorithm>

namespace brevadine::app {

using namespace std::chrono_literals;

// Runs a countdown to a fixed end on the clock, so late ticks do not lengthen it. start stores the
// baseline word count and the end, and schedule sets a one-shot timer. tick refreshes the words
// and schedules the next until no time remains, then complete counts once more and reports the
// result.
void WritingSprint::setMinutes(int minutes)
{
    if (m_running)
        return;
    m_minutes = minutes;
    m_finished = false;
    m_hooks.changed();
}

std::chrono::milliseconds WritingSprint::remaining() const
{
    if (!m_running)
        return std::chrono::minutes(m_minutes);
    return std::max(m_end - m_clock.elapsed(), 0ms);
}

double WritingSprint::progress() const
{
    // Cut to whole seconds: with 15 minutes set and 13:29.5 left, 809 of 900 seconds give about
    // 0.10.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining()).count();
    return std::clamp(1.0 - double(seconds) / double(m_minutes * 60), 0.0, 1.0);
}

void WritingSprint::start()
{
    m_baseline = m_hooks.currentWords();
    m_finished = false;
    m_words = 0;
    m_running = true;
    m_end = m_clock.elapsed() + std::chrono::minutes(m_minutes);
    m_timer.reset();
    schedule();
    m_hooks.changed();
}

void WritingSprint::cancel()
{
    m_timer.reset();
    m_running = false;
    m_finished = false;
    m_hooks.changed();
}

void WritingSprint::schedule()
{
    // The clock's timers fire once: each tick sets the next, a second on.
    m_timer = m_clock.startTimer(1s, [this] { tick(); });
}

void WritingSprint::tick()
{
    m_words = std::max<qint64>(m_hooks.currentWords() - m_baseline, 0);
    if (remaining() > 0ms) {
        schedule();
        m_hooks.changed();
        return;
    }
    complete();
}

void WritingSprint::complete()
{
    m_timer.reset();
    m_words = std::max<qint64>(m_hooks.currentWords() - m_baseline, 0);
    // The state is final before either hook runs, so both find the sprint finished.
    m_running = false;
    m_finished = true;
    m_hooks.changed();
    m_hooks.completed(m_minutes, m_words);
}

} // namespace brevadine::app
