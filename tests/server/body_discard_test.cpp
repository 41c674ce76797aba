// tests/server/body_discard_test.cpp: connections handed over after a refusal are read on the
// discard's thread until the client ends them, within a bound of bytes and of time.
#include "server/http/body_discard.h"

#include "tests/protocol/client/async_support.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace brevadine::server {
namespace {

using protocol::testing::spinUntil;
using namespace std::chrono_literals;

struct HandedOver
{
    QTcpServer listener;
    QTcpSocket client;
    bool ended = false;
    qint64 sent = 0;

    // A connection whose server side is taken by `discard` and closed here at once.
    bool connectTo(BodyDiscard &discard)
    {
        if (!listener.listen(QHostAddress::LocalHost))
            return false;
        QObject::connect(&client, &QTcpSocket::disconnected, [this] { ended = true; });
        QObject::connect(&client, &QTcpSocket::errorOccurred, [this] { ended = true; });
        QObject::connect(&client, &QTcpSocket::bytesWritten, [this](qint64 bytes) { sent += bytes; });
        client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        if (!spinUntil([&] { return listener.hasPendingConnections(); }))
            return false;
        std::unique_ptr<QTcpSocket> server(listener.nextPendingConnection());
        const bool taken = discard.take(server->socketDescriptor());
        server->abort();
        return taken;
    }
};

TEST(BodyDiscard, ReadsWhatComesUntilTheClientEndsOrABoundIsPassed)
{
    struct Case
    {
        const char *name;
        qint64 maxBytes;
        std::chrono::milliseconds timeLimit;
        qint64 bytesSent;
    };
    const std::vector<Case> cases{
        // All of it is read, and only the client's close ends the connection.
        {"a body within the bounds", 64 << 20, 60s, 8 << 20},
        {"more than the bound of bytes", 1 << 20, 60s, 64 << 20},
        {"a client that sends nothing", 64 << 20, 300ms, 0},
    };
    for (const Case &test : cases) {
        BodyDiscard discard(test.maxBytes, test.timeLimit);
        HandedOver connection;
        ASSERT_TRUE(connection.connectTo(discard)) << test.name;
        if (test.bytesSent > 0)
            connection.client.write(QByteArray(test.bytesSent, 'x'));
        const bool withinBounds = test.bytesSent <= test.maxBytes && test.timeLimit > 1s;
        if (withinBounds) {
            EXPECT_TRUE(spinUntil([&] { return connection.sent == test.bytesSent; })) << test.name;
            EXPECT_FALSE(connection.ended) << test.name;
            connection.client.disconnectFromHost();
        } else {
            EXPECT_TRUE(spinUntil([&] { return connection.ended; })) << test.name;
            EXPECT_LT(connection.sent, test.bytesSent / 2 + 1) << test.name;
        }
    }
}

// With its most connections being read, a further one is not taken; one ended frees its place.
TEST(BodyDiscard, TakesUpToItsMostConnections)
{
    BodyDiscard discard(64 << 20, 60s);
    std::vector<std::unique_ptr<HandedOver>> busy;
    for (int i = 0; i < BodyDiscard::kMaxConnections; ++i) {
        busy.push_back(std::make_unique<HandedOver>());
        ASSERT_TRUE(busy.back()->connectTo(discard));
    }
    HandedOver refused;
    EXPECT_FALSE(refused.connectTo(discard));
    busy.front()->client.disconnectFromHost();
    HandedOver later;
    EXPECT_TRUE(spinUntil([&] {
        later.listener.close();
        later.client.abort();
        return later.connectTo(discard);
    }));
}

} // namespace
} // namespace brevadine::server
