// protocol/client/one_shot.h: an outcome settled once that any number of coroutines await.
// Single-flight work (the one connection attempt, the one token refresh) hands its outcome to
// every waiter through it. Owners settle what is pending before they go, so no waiter hangs.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace brevadine::protocol {

template<typename T = void>
class OneShot
{
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    struct State
    {
        bool settled = false;
        std::optional<Value> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    OneShot() = default;

    [[nodiscard]] bool isSettled() const { return m_state->settled; }

    // A handle: copies share one outcome. Later settlements are ignored.
    template<typename U = T>
        requires(!std::is_void_v<U>)
    void set(U value) const
    {
        if (m_state->settled)
            return;
        m_state->value.emplace(std::move(value));
        settle();
    }
    template<typename U = T>
        requires std::is_void_v<U>
    void set() const
    {
        if (m_state->settled)
            return;
        m_state->value.emplace();
        settle();
    }
    void fail(std::exception_ptr error) const
    {
        if (m_state->settled)
            return;
        m_state->error = std::move(error);
        settle();
    }

    // Awaits the outcome: the value, or the error rethrown.
    [[nodiscard]] auto wait() const
    {
        struct Awaiter
        {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->settled; }
            void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
            T await_resume() const
            {
                if (state->error)
                    std::rethrow_exception(state->error);
                if constexpr (!std::is_void_v<T>)
                    return *state->value;
            }
        };
        return Awaiter{m_state};
    }

private:
    void settle() const
    {
        m_state->settled = true;
        // Waiters resume from the event loop, not inside whoever settles: the settler is often
        // half-way through changing its own state (closing all streams, say).
        for (std::coroutine_handle<> waiter : std::exchange(m_state->waiters, {})) {
            if (QCoreApplication *application = QCoreApplication::instance())
                QMetaObject::invokeMethod(application, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
            else
                waiter.resume();   // no event loop to defer to
        }
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace brevadine::protocol
