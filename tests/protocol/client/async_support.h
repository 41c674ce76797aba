// tests/protocol/client/async_support.h: the test side of running tasks: task_runner.h, and a
// task's failure as a test reads it.
#pragma once

#include "tests/protocol/client/task_runner.h"

#include <gtest/gtest.h>

#include <optional>

namespace brevadine::protocol::testing {

// The exception a task ended with, rethrown as E; a failure when it ended otherwise.
template<typename E, typename T>
std::optional<E> failureOf(QCoro::Task<T> task)
{
    try {
        finish(std::move(task));
        ADD_FAILURE() << "the task succeeded";
    } catch (const E &error) {
        return error;
    } catch (const std::exception &error) {
        ADD_FAILURE() << "the task failed otherwise: " << error.what();
    }
    return std::nullopt;
}

} // namespace brevadine::protocol::testing
