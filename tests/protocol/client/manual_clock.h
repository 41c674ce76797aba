// tests/protocol/client/manual_clock.h: a clock that moves only when a test says so; due timers
// fire in order of their deadlines, on the test's stack.
#pragma once

#include "protocol/clock.h"

#include <algorithm>
#include <list>
#include <memory>

namespace brevadine::protocol::testing {

// A timer's entry is shared between the clock's list and the handle given to the caller.
// Destroying the handle clears `live`, and advance() drops such entries before it picks the next
// one to fire, so a cancelled timer may stay listed for a while but does not run.
class ManualClock final : public Clock
{
public:
    std::chrono::milliseconds elapsed() const override { return m_now; }
    Timestamp currentTime() const override
    {
        return Timestamp::fromMillisecondsSinceEpoch(m_wallStart + m_now.count());
    }
    // The deadline counts from the current manual time, and the callback does not run here even
    // for a zero delay; it waits for the next advance(), which may be advance(0).
    std::unique_ptr<ClockTimer> startTimer(std::chrono::milliseconds delay, std::function<void()> callback) override
    {
        auto entry = std::make_shared<Entry>(Entry{m_now + delay, m_sequence++, std::move(callback), true});
        m_entries.push_back(entry);
        return std::make_unique<Handle>(entry);
    }

    // The earliest entry is looked up again on every round because a callback may start or cancel
    // timers. From 0, advance(30s) with a 20 s timer that starts itself again fires once at 20 s,
    // finds the next deadline at 40 s and stops at 30 s.
    void advance(std::chrono::milliseconds by)
    {
        const std::chrono::milliseconds target = m_now + by;
        for (;;) {
            std::erase_if(m_entries, [](const auto &entry) { return !entry->live; });
            const auto next = std::ranges::min_element(m_entries, [](const auto &a, const auto &b) {
                return a->deadline != b->deadline ? a->deadline < b->deadline : a->sequence < b->sequence;
            });
            if (next == m_entries.end() || (*next)->deadline > target)
                break;
            // This copy keeps the entry alive once it is off the list, even if the callback
            // destroys its own handle.
            const std::shared_ptr<Entry> entry = *next;
            m_entries.erase(next);
            m_now = entry->deadline;
            entry->live = false;
            entry->callback();
        }
        m_now = target;
    }

    // Pending timers, for tests that check nothing is left running.
    [[nodiscard]] size_t pendingTimers() const
    {
        return size_t(std::ranges::count_if(m_entries, [](const auto &entry) { return entry->live; }));
    }

    // Whether a timer is set to fire at this time.
    [[nodiscard]] bool hasTimerAt(std::chrono::milliseconds deadline) const
    {
        return std::ranges::any_of(m_entries, [&](const auto &entry) { return entry->live && entry->deadline == deadline; });
    }

    // Time already elapsed is taken off, so currentTime() returns `start` right now: with 5000 ms
    // elapsed and a start of 100000, the base becomes 95000.
    void setWallClock(Timestamp start) { m_wallStart = start.millisecondsSinceEpoch() - m_now.count(); }

private:
    struct Entry
    {
        std::chrono::milliseconds deadline;
        quint64 sequence;
        std::function<void()> callback;
        bool live;
    };
    struct Handle final : ClockTimer
    {
        explicit Handle(std::shared_ptr<Entry> entry) : entry(std::move(entry)) {}
        ~Handle() override { entry->live = false; }
        std::shared_ptr<Entry> entry;
    };

    std::chrono::milliseconds m_now{0};
    qint64 m_wallStart = 1'700'000'000'000;   // 2023-11-14, any fixed instant will do
    quint64 m_sequence = 0;
    std::list<std::shared_ptr<Entry>> m_entries;
};

} // namespace brevadine::protocol::testing
