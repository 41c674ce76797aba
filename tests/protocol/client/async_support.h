// tests/protocol/client/async_support.h: the test side of running tasks: task_runner.h, and a
// task's failure as a test reads it.
#pragma once

#include "tests/protocol/client/task_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace brevadine::protocol::testing {

// The exception a task ended with, rethrown as E; a failure when it ended otherwise. A task known
// to be long (a call of many megabytes) is given a deadline of its own.
template<typename E, typename T>
std::optional<E> failureOf(QCoro::Task<T> task, std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    try {
        finish(std::move(task), deadline);
        ADD_FAILURE() << "the task succeeded";
    } catch (const E &error) {
        return error;
    } catch (const std::exception &error) {
        ADD_FAILURE() << "the task failed otherwise: " << error.what();
    }
    return std::nullopt;
}

} // namespace brevadine::protocol::testing
