// tests/protocol/client/session_fixture.h: a client with its session manager and an in-memory
// session store, against an HTTP server in the test, on a clock the test moves.
#pragma once

#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/protocol/client/test_http_server.h"

#include <gtest/gtest.h>

namespace brevadine::protocol::testing {

class SessionFixture : public ::testing::Test
{
protected:
    void SetUp() override { sessions.attach(client); }

    TestHttpServer server;
    ManualClock clock;
    Client client{server.baseUrl(), clock};
    MemorySessionStore store;
    SessionManager sessions{store, clock};
};

} // namespace brevadine::protocol::testing
