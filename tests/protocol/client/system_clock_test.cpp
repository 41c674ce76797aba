// tests/protocol/client/system_clock_test.cpp: the real clock's timers, which every limit of
// calls and streams runs on (connect attempt, keep-alive, idle): none fires before its time.
#include "protocol/clock.h"
#include "tests/protocol/client/async_support.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace brevadine::protocol::testing {
namespace {

using namespace std::chrono_literals;

TEST(SystemClockTimers, NeverFireEarly)
{
    // Several lengths, so that a timer rounded to a coarse boundary would show among them.
    const std::vector<std::chrono::milliseconds> delays{1000ms, 1037ms, 1074ms, 1111ms, 1148ms, 1185ms};
    std::vector<std::unique_ptr<ClockTimer>> timers;
    std::vector<qint64> firedAfter(delays.size(), -1);
    SystemClock clock;
    QElapsedTimer started;
    started.start();
    for (size_t index = 0; index < delays.size(); ++index)
        timers.push_back(clock.startTimer(delays[index], [&, index] { firedAfter[index] = started.elapsed(); }));
    ASSERT_TRUE(spinUntil([&] { return std::ranges::none_of(firedAfter, [](qint64 at) { return at < 0; }); }));
    for (size_t index = 0; index < delays.size(); ++index)
        EXPECT_GE(firedAfter[index], delays[index].count()) << "the timer of " << delays[index].count() << " ms";
}

TEST(SystemClockTimers, DieWithTheirClock)
{
    // A paused retry keeps its timer in a coroutine frame that may outlive the clock's owner.
    bool fired = false;
    bool later = false;
    auto clock = std::make_unique<SystemClock>();
    const std::unique_ptr<ClockTimer> timer = clock->startTimer(20ms, [&] { fired = true; });
    clock.reset();
    SystemClock other;
    const std::unique_ptr<ClockTimer> witness = other.startTimer(200ms, [&] { later = true; });
    ASSERT_TRUE(spinUntil([&] { return later; }));
    EXPECT_FALSE(fired);
}

} // namespace
} // namespace brevadine::protocol::testing
