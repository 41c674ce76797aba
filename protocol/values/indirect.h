// protocol/values/indirect.h: a nested record held on the heap, copied deeply, moved cheaply.
// Records nest each other in both directions (a project holds books, a book may carry its
// project), so a nested record cannot live inside its parent by value.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace brevadine::protocol {

template<typename T>
class Indirect
{
public:
    Indirect() = default;
    Indirect(std::nullopt_t) {}
    Indirect(const T &value) : m_value(std::make_unique<T>(value)) {}
    Indirect(T &&value) : m_value(std::make_unique<T>(std::move(value))) {}
    Indirect(const Indirect &other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    Indirect(Indirect &&other) noexcept = default;
    ~Indirect() = default;

    Indirect &operator=(const Indirect &other)
    {
        if (this != &other)
            m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    Indirect &operator=(Indirect &&other) noexcept = default;
    Indirect &operator=(std::nullopt_t)
    {
        m_value.reset();
        return *this;
    }
    Indirect &operator=(const T &value) { return *this = Indirect(value); }
    Indirect &operator=(T &&value) { return *this = Indirect(std::move(value)); }

    [[nodiscard]] bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }
    void reset() { m_value.reset(); }

    T &operator*() { return *m_value; }
    const T &operator*() const { return *m_value; }
    T *operator->() { return m_value.get(); }
    const T *operator->() const { return m_value.get(); }
    T &value() { return checked(); }
    const T &value() const { return const_cast<Indirect *>(this)->checked(); }

private:
    T &checked()
    {
        if (!m_value)
            throw std::bad_optional_access();
        return *m_value;
    }

    std::unique_ptr<T> m_value;
};

} // namespace brevadine::protocol
