// tests/shell/embedded_server_test.cpp: the probe of the configured address before start-up
// decides whether to start the embedded server. How fast a refusal ends it is shown by
// bench/startup_bench.cpp; here, what it answers.
#include "app/shell/embedded_server.h"
#include "tests/protocol/client/async_support.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::testing::finish;

TEST(EmbeddedServerProbe, TellsAListeningAddressFromARefusingOne)
{
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    const quint16 open = listening.serverPort();
    EXPECT_TRUE(finish(EmbeddedServer::answers(QStringLiteral("127.0.0.1"), open, EmbeddedServer::kProbeLimit)));
    listening.close();
    EXPECT_FALSE(finish(EmbeddedServer::answers(QStringLiteral("127.0.0.1"), open, EmbeddedServer::kProbeLimit)));
}

} // namespace
} // namespace brevadine::app
