// app/providers/async_value.h: what a future or stream provider holds: loading, data or error.
// An error and a new load keep the value before them, so a reader can go on showing it.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace brevadine::app {

template<typename T>
class AsyncValue
{
public:
    AsyncValue() = default;                            // loading, nothing known yet

    static AsyncValue data(T value)
    {
        AsyncValue result;
        result.m_value = std::move(value);
        result.m_loading = false;
        return result;
    }
    static AsyncValue error(std::exception_ptr error, std::optional<T> previous = std::nullopt)
    {
        AsyncValue result;
        result.m_value = std::move(previous);
        result.m_error = std::move(error);
        result.m_loading = false;
        return result;
    }
    // Loading again, keeping the last value and dropping the error.
    [[nodiscard]] AsyncValue reloading() const
    {
        AsyncValue result;
        result.m_value = m_value;
        return result;
    }

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool hasValue() const { return m_value.has_value(); }
    [[nodiscard]] bool hasError() const { return m_error != nullptr; }
    [[nodiscard]] bool hasData() const { return !m_loading && !m_error && m_value; }
    [[nodiscard]] const T *valueOrNull() const { return m_value ? &*m_value : nullptr; }
    [[nodiscard]] std::exception_ptr errorPtr() const { return m_error; }

    // The value; the error rethrown; a logic_error while loading without one.
    [[nodiscard]] const T &value() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
        if (!m_value)
            throw std::logic_error("the value is still loading");
        return *m_value;
    }

private:
    std::optional<T> m_value;
    std::exception_ptr m_error;
    bool m_loading = true;
};

} // namespace brevadine::app
