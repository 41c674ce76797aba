// tests/protocol/client/memory_session_store.h: the session store of the tests.
#pragma once

#include "protocol/auth/session_store.h"

namespace brevadine::protocol::testing {

// The text is a plain optional that a test can set beforehand or look at afterwards, and the
// counters rise on each write or removal, even one that leaves the text as it was.
class MemorySessionStore final : public SessionStore
{
public:
    std::optional<QString> text;
    int writes = 0;
    int removals = 0;

    QCoro::Task<std::optional<QString>> read() override { co_return text; }
    QCoro::Task<> write(QString value) override
    {
        text = std::move(value);
        ++writes;
        co_return;
    }
    QCoro::Task<> remove() override
    {
        text.reset();
        ++removals;
        co_return;
    }
};

} // namespace brevadine::protocol::testing
