// protocol/values/patch.h: one argument of a record's copyWith.
// C++ has no named arguments, so a patch field tells three cases apart: not given (keep),
// given as unset (clear an optional field) and given a value.
#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>

namespace brevadine::protocol {

template<typename T>
class Patch
{
public:
    Patch() = default;
    Patch(std::nullopt_t) : m_state(State::Unset) {}
    template<typename U>
        requires(!std::same_as<std::remove_cvref_t<U>, Patch> && !std::same_as<std::remove_cvref_t<U>, std::nullopt_t>
                 && std::constructible_from<T, U &&>)
    Patch(U &&value) : m_state(State::Value), m_value(std::make_unique<T>(std::forward<U>(value)))
    {}
    Patch(const Patch &other) : m_state(other.m_state), m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    Patch(Patch &&other) noexcept = default;

    [[nodiscard]] bool isGiven() const { return m_state != State::NotGiven; }
    [[nodiscard]] bool isUnset() const { return m_state == State::Unset; }
    [[nodiscard]] bool hasValue() const { return m_state == State::Value; }
    [[nodiscard]] const T &value() const { return *m_value; }

private:
    enum class State : unsigned char { NotGiven, Unset, Value };
    State m_state = State::NotGiven;
    std::unique_ptr<T> m_value;   // on the heap: a patch may name a record that is not complete yet
};

// Applies a patch to a required or defaulted field: "unset" keeps the current value.
template<typename F, typename T>
void applyPatch(F &field, const Patch<T> &patch)
{
    if (patch.hasValue())
        field = patch.value();
}

// Applies a patch to an optional field (std::optional or Indirect): "unset" clears it.
template<typename F, typename T>
void applyOptionalPatch(F &field, const Patch<T> &patch)
{
    if (patch.hasValue())
        field = patch.value();
    else if (patch.isUnset())
        field = std::nullopt;
}

} // namespace brevadine::protocol
