// server/dispatch/waiting_call.h: a call handed to something that runs it later (a reader
// thread, the turn's shared transaction) and the coroutine that waits for it.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace brevadine::server {

struct WaitingCall
{
    std::function<void()> call;
    std::coroutine_handle<> waiter;
    std::exception_ptr error;   // what the call threw, or the runner's own failure
    bool onDisk = false;        // a step's: its commit waits for the disk
};

// Awaitable: gives the call to `post` and resumes when the runner resumes the waiter; rethrows
// what it recorded.
template<typename Post>
[[nodiscard]] auto awaitCall(std::function<void()> call, Post post)
{
    struct Awaiter
    {
        Post post;
        std::shared_ptr<WaitingCall> waiting;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter)
        {
            waiting->waiter = waiter;
            post(waiting);
        }
        void await_resume() const
        {
            if (waiting->error)
                std::rethrow_exception(waiting->error);
        }
    };
    auto waiting = std::make_shared<WaitingCall>();
    waiting->call = std::move(call);
    return Awaiter{std::move(post), std::move(waiting)};
}

} // namespace brevadine::server
