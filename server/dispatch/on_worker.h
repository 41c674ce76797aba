// server/dispatch/on_worker.h: the slow part of a call (decoding, drawing, parsing) on a worker
// thread, so that the event loop only routes meanwhile. Between the steps of a call of steps
// (call_steps.h), or in a preparation; never inside a transaction, whose connection is the
// event loop's.
#pragma once

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace brevadine::server {

// work() on a worker; its value, or what it threw (a CallFailure answers the call as ever). It
// touches only what it owns: capture by value, and pass a named std::function or lambda (g++ 12
// destroys a temporary that lives across a co_await twice).
template<typename F>
QCoro::Task<std::invoke_result_t<F &>> onWorker(F work)
{
    using Result = std::invoke_result_t<F &>;
    struct Done
    {
        std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> value;
        std::exception_ptr failed;
    };
    // Handed back by pointer: a future gives out copies, and a parsed script or a PDF is big.
    QFuture<std::shared_ptr<Done>> running = QtConcurrent::run([work = std::move(work)]() mutable {
        auto done = std::make_shared<Done>();
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                done->value = true;
            } else {
                done->value.emplace(work());
            }
        } catch (...) {
            done->failed = std::current_exception();
        }
        return done;
    });
    const std::shared_ptr<Done> done = co_await running;
    if (done->failed)
        std::rethrow_exception(done->failed);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*done->value);
}

} // namespace brevadine::server
