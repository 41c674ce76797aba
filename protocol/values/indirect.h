// protocol/values/indirect.h: a nested record held on the heap, copied deeply, moved cheaply.
// Records nest each other in both directions (a project holds books, a book may carry its
// project), so a nested record cannot live inside its parent by value.
//
// Copying, moving and destroying are defined once, in the record's own generated source
// (indirect_impl.h): a record's inline copy then stops at its nested records instead of
// pulling the whole graph of records into every file that copies one.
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
    Indirect() noexcept = default;
    Indirect(std::nullopt_t) noexcept {}
    Indirect(const T &value);
    Indirect(T &&value);
    Indirect(const Indirect &other);
    Indirect(Indirect &&other) noexcept;
    ~Indirect();

    Indirect &operator=(const Indirect &other);
    Indirect &operator=(Indirect &&other) noexcept;
    Indirect &operator=(std::nullopt_t) noexcept;
    Indirect &operator=(const T &value);
    Indirect &operator=(T &&value);

    [[nodiscard]] bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }
    void reset() noexcept;

    T &operator*() { return *m_value; }
    const T &operator*() const { return *m_value; }
    T *operator->() { return m_value; }
    const T *operator->() const { return m_value; }
    T &value()
    {
        if (!m_value)
            throw std::bad_optional_access();
        return *m_value;
    }
    const T &value() const { return const_cast<Indirect *>(this)->value(); }

private:
    T *m_value = nullptr;   // owned
};

} // namespace brevadine::protocol
