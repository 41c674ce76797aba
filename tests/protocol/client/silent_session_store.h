// tests/protocol/client/silent_session_store.h: a session store that never answers, as a desktop
// keychain does when its service is installed but hung.
#pragma once

#include "protocol/auth/session_store.h"
#include "protocol/client/one_shot.h"

namespace brevadine::protocol::testing {

class SilentSessionStore final : public SessionStore
{
public:
    int calls = 0;

    QCoro::Task<std::optional<QString>> read() override
    {
        ++calls;
        co_await m_never.wait();
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString) override
    {
        ++calls;
        co_await m_never.wait();
    }
    QCoro::Task<> remove() override
    {
        ++calls;
        co_await m_never.wait();
    }

private:
    OneShot<> m_never;   // its waiters are simply never resumed
};

} // namespace brevadine::protocol::testing
