// tests/protocol/client/task_runner.h: running tasks to their end from a test or a benchmark, on
// its event loop. The loop is driven until a condition holds; a generous guard turns a hang into
// a failure instead of a stuck test run (no test measures time with it).
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace brevadine::protocol::testing {

template<typename T>
struct Outcome
{
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    bool done = false;
    std::optional<Value> value;
    std::exception_ptr error;

    // The value; the task's exception rethrown.
    Value get() const
    {
        if (error)
            std::rethrow_exception(error);
        return *value;
    }
};

namespace detail {
template<typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value.emplace();
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}
} // namespace detail

// Starts watching a task; it runs on by itself.
template<typename T>
std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<Outcome<T>>();
    detail::drive(std::move(task), outcome);
    return outcome;
}

// Runs the event loop until the condition holds; false when the hang guard (20 s, or the
// deadline given for work known to be long) stopped it.
inline bool spinUntil(const std::function<bool()> &condition, std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    if (condition())
        return true;
    QEventLoop loop;
    bool met = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            met = true;
            loop.quit();
        }
    });
    poll.start(1);
    QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
    loop.exec();
    return met;
}

// Lets queued work run (resumptions, deleteLater) without waiting for anything in particular.
inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Runs the task to its end: its value, or its exception rethrown.
template<typename T>
auto finish(QCoro::Task<T> task, std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    const auto outcome = start(std::move(task));
    if (!spinUntil([&] { return outcome->done; }, deadline))
        throw std::runtime_error("the task never finished");
    return outcome->get();
}

} // namespace brevadine::protocol::testing
