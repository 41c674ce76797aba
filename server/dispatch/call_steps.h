// server/dispatch/call_steps.h: a call made of steps, for a handler that waits for something
// outside the database between its reads and its writes (a model provider's answer, or work on a
// worker, on_worker.h: a script's PDF drawn, a file parsed): each step is a transaction of its own, and
// between steps the call holds no transaction, no lock and no connection, so other calls are
// answered meanwhile. See Dispatcher::onSteps.
#pragma once

#include "server/dispatch/call_context.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace brevadine::server {

class CallSteps
{
public:
    enum class Kind { Read, Write, InterimWrite };
    // Runs one step in a transaction of its kind and resumes on the event loop; rethrows what the
    // step threw (then a write step wrote nothing).
    using StepRunner = std::function<QCoro::Task<>(Kind kind, std::function<void(CallContext &)> step)>;

    CallSteps(std::optional<Identity> identity, Timestamp now, QHostAddress peer, StepRunner runner)
        : m_context(std::move(identity), now, std::move(peer)), m_runner(std::move(runner))
    {
    }

    // step(CallContext &) in a read transaction, perhaps on a reader thread; its value.
    template<typename F>
    QCoro::Task<std::invoke_result_t<F &, CallContext &>> read(F step)
    {
        return run(Kind::Read, std::move(step));
    }
    // step(CallContext &) in a write transaction of its own, grouped with the calls that arrive
    // with it; resumes once that is on disk, and what the step noted goes to the streams then.
    template<typename F>
    QCoro::Task<std::invoke_result_t<F &, CallContext &>> write(F step)
    {
        return run(Kind::Write, std::move(step));
    }

    // A write step of a long call that is not its last (a delete's leaves, an import's blocks):
    // in a lane of its own that lets the calls that came meanwhile go first, and committed
    // without waiting for the disk. A later write() of the call puts it there before the call is
    // answered; until then the machine going down may undo it (the server's own end never does),
    // so what it leaves must be a state the call may stop in.
    template<typename F>
    QCoro::Task<std::invoke_result_t<F &, CallContext &>> writeInterim(F step)
    {
        return run(Kind::InterimWrite, std::move(step));
    }

    [[nodiscard]] const Identity &identity() const { return m_context.identity(); }
    [[nodiscard]] const std::optional<Identity> &optionalIdentity() const { return m_context.optionalIdentity(); }
    [[nodiscard]] Timestamp now() const { return m_context.now(); }
    [[nodiscard]] const QHostAddress &peer() const { return m_context.peer(); }

private:
    template<typename F>
    QCoro::Task<std::invoke_result_t<F &, CallContext &>> run(Kind kind, F step)
    {
        using Result = std::invoke_result_t<F &, CallContext &>;
        if constexpr (std::is_void_v<Result>) {
            std::function<void(CallContext &)> body = [&step](CallContext &context) { step(context); };
            co_await m_runner(kind, std::move(body));
        } else {
            std::optional<Result> result;
            std::function<void(CallContext &)> body = [&step, &result](CallContext &context) { result.emplace(step(context)); };
            co_await m_runner(kind, std::move(body));
            co_return std::move(*result);
        }
    }

    CallContext m_context;   // who, when and from where; each step gets a fresh context of its own
    StepRunner m_runner;
};

} // namespace brevadine::server
