// export/work/on_worker.h: work handed to a worker thread and awaited on the calling thread.
#pragma once

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTask>

#include <exception>
#include <functional>
#include <variant>

namespace brevadine::exporter {

// Work for a worker thread; what it throws comes back to the awaiting coroutine as it was.
template<typename Result>
QCoro::Task<Result> onWorker(std::function<Result()> work)
{
    using Outcome = std::variant<Result, std::exception_ptr>;
    QFuture<Outcome> running = QtConcurrent::run([work = std::move(work)]() -> Outcome {
        try {
            return work();
        } catch (...) {
            return std::current_exception();
        }
    });
    Outcome outcome = co_await running;
    if (auto *failure = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*failure);
    co_return std::get<Result>(std::move(outcome));
}

} // namespace brevadine::exporter
