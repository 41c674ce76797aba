// tests/shell/embedded_server_test.cpp: the probe of the configured address before start-up
// decides whether to start the embedded server. How fast a refusal ends it is shown by
// bench/startup_bench.cpp; here, what it answers, and that a call made while the server is
// still starting waits for it and is answered.
#include "app/shell/embedded_server.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"
#include "server/local_server.h"
#include "tests/protocol/client/async_support.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QDir>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::testing::finish;
using protocol::testing::spinUntil;

TEST(EmbeddedServerProbe, TellsAListeningAddressFromARefusingOne)
{
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    const quint16 open = listening.serverPort();
    EXPECT_TRUE(finish(EmbeddedServer::answers(QStringLiteral("127.0.0.1"), open, EmbeddedServer::kProbeLimit)));
    listening.close();
    EXPECT_FALSE(finish(EmbeddedServer::answers(QStringLiteral("127.0.0.1"), open, EmbeddedServer::kProbeLimit)));
}

TEST(EmbeddedServerStart, ACallMadeWhileItStartsWaitsAndIsAnswered)
{
    const QTemporaryDir dir;
    QTcpServer free;
    ASSERT_TRUE(free.listen(QHostAddress::LocalHost, 0));
    const quint16 port = free.serverPort();
    free.close();
    server::ServerOptions options;
    options.dataDir = dir.path();
    options.logToStderr = false;
    EmbeddedServer embedded(options);
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    finish(embedded.ensureListening(url));
    ASSERT_TRUE(embedded.isStarting());
    ASSERT_NE(embedded.server(), nullptr);

    protocol::Client client(url);
    const auto signedIn = protocol::testing::start(client.modules.authCore.status.isSignedIn());
    // The port is held: a probe (the online flag's) is not refused, so the device is not offline.
    EXPECT_TRUE(finish(EmbeddedServer::answers(QStringLiteral("127.0.0.1"), port, EmbeddedServer::kProbeLimit)));
    EXPECT_FALSE(signedIn->done) << "nothing answers before the server has started";

    embedded.finishStart();
    EXPECT_FALSE(embedded.isStarting());
    ASSERT_TRUE(spinUntil([&] { return signedIn->done; }));
    try {
        signedIn->get();
    } catch (const protocol::ServerCallException &answer) {
        EXPECT_EQ(answer.statusCode(), 401) << "the server's own answer to a caller with no session";
    }
}

TEST(EmbeddedServerStart, AStartThatFailsLetsTheAddressGo)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("brevadine.sqlite")));   // no database opens there
    QTcpServer free;
    ASSERT_TRUE(free.listen(QHostAddress::LocalHost, 0));
    const quint16 port = free.serverPort();
    free.close();
    server::ServerOptions options;
    options.dataDir = dir.path();
    options.logToStderr = false;
    EmbeddedServer embedded(options);
    finish(embedded.ensureListening(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    ASSERT_TRUE(embedded.isStarting());
    EXPECT_ANY_THROW(embedded.finishStart());
    EXPECT_EQ(embedded.server(), nullptr);
    EXPECT_FALSE(finish(EmbeddedServer::answers(QStringLiteral("127.0.0.1"), port, EmbeddedServer::kProbeLimit)))
        << "a waiting caller is refused, not left waiting";
}

} // namespace
} // namespace brevadine::app
