// tests/support/wait.h: the one wait of every test. The event loop runs until a condition holds,
// looked at each time the loop has run what was due and is about to sleep; one generous deadline
// turns a hang into a failure, long enough for a machine busy with other work. No test measures
// time with it, and none waits a fixed time for something to happen.
#pragma once

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace brevadine::test_support {

inline constexpr std::chrono::milliseconds kWaitDeadline{60'000};

// Runs the event loop until the condition holds; false when the deadline passed first.
inline bool waitUntil(const std::function<bool()> &condition)
{
    if (condition())
        return true;
    QEventLoop loop;
    bool met = false;
    bool checking = false;   // a condition that runs a loop of its own must not be asked again from inside it
    const auto check = [&] {
        if (met || checking)
            return;
        checking = true;
        met = condition();
        checking = false;
        if (met)
            loop.quit();
    };
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, check);
    // What changes outside this process (a child's output, a file, a clock) wakes no loop here.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, check);
    tick.start(10);
    QTimer::singleShot(kWaitDeadline, &loop, &QEventLoop::quit);
    loop.exec();
    return met;
}

} // namespace brevadine::test_support
