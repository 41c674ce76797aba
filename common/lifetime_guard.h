// common/lifetime_guard.h: tells a task, after each co_await, whether the object that started it
// is still there. For objects that are no QObject, where a QPointer cannot play that part.
#pragma once

#include <memory>

namespace brevadine::common {

// What a task keeps across its suspensions: it expires with the guard's object (or sooner, when
// the guard renews). Holds no share of the object's life. A default token is expired.
class LifetimeToken
{
public:
    LifetimeToken() = default;
    [[nodiscard]] bool expired() const { return m_alive.expired(); }

private:
    friend class LifetimeGuard;
    explicit LifetimeToken(std::weak_ptr<const void> alive) : m_alive(std::move(alive)) {}

    std::weak_ptr<const void> m_alive;
};

// Held by value as a member: `const LifetimeToken alive = m_alive.token();` before the first
// co_await, then `if (alive.expired()) co_return;` after each one.
class LifetimeGuard
{
public:
    LifetimeGuard() = default;
    // A copy is a different object with a life of its own: it never shares tokens.
    LifetimeGuard(const LifetimeGuard &) = delete;
    LifetimeGuard &operator=(const LifetimeGuard &) = delete;

    [[nodiscard]] LifetimeToken token() const { return LifetimeToken(m_alive); }
    // Expires every token handed out so far; later tokens live on.
    void renew() { m_alive = std::make_shared<const int>(0); }
    // Expires every token, those handed out later included, until the next renew.
    void end() { m_alive.reset(); }

private:
    std::shared_ptr<const void> m_alive = std::make_shared<const int>(0);
};

} // namespace brevadine::common
