// tests/protocol/client/http_transport_test.cpp: server calls over kept-alive connections,
// against a raw TCP server in the test that answers each request as the test says: reuse, a
// connection the server closed, the one resend, the connection limit, answers that are no HTTP.
#include "protocol/client/call_errors.h"
#include "protocol/client/server_client.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/support/qt_printers.h"

#include <QFile>
#include <QPointer>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brevadine::protocol::testing {
namespace {

const QByteArray kHello = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 7\r\n\r\n\"hello\"";

// Reads whole requests (headers and a Content-Length body) and hands each to the script with
// its socket and its number, counted from 0 over all connections.
class RawHttpServer
{
public:
    using Script = std::function<void(QTcpSocket &socket, int request)>;

    // With a TLS configuration, connections are handed over once through the handshake.
    explicit RawHttpServer(Script script, const std::optional<QSslConfiguration> &tls = std::nullopt)
        : m_server(tls ? new QSslServer : new QTcpServer), m_script(std::move(script))
    {
        if (tls)
            static_cast<QSslServer &>(*m_server).setSslConfiguration(*tls);
        m_server->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(), [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                ++m_connections;
                m_sockets.emplace_back(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(*socket); });
            }
        });
    }

    [[nodiscard]] QString baseUrl() const
    {
        return QStringLiteral("%1://127.0.0.1:%2/").arg(qobject_cast<QSslServer *>(m_server.get()) ? u"https" : u"http")
            .arg(m_server->serverPort());
    }
    [[nodiscard]] int connections() const { return m_connections; }
    [[nodiscard]] int requests() const { return m_requests; }

private:
    void read(QTcpSocket &socket)
    {
        QByteArray &buffer = m_buffers[&socket];
        buffer += socket.readAll();
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const qsizetype lengthAt = buffer.toLower().indexOf("content-length:");
            const qsizetype length = lengthAt < 0 || lengthAt > end
                                         ? 0
                                         : buffer.mid(lengthAt + 15, buffer.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
            if (buffer.size() < end + 4 + length)
                return;
            buffer.remove(0, end + 4 + length);
            m_script(socket, m_requests++);
        }
    }

    std::unique_ptr<QTcpServer> m_server;
    Script m_script;
    std::vector<QPointer<QTcpSocket>> m_sockets;
    std::map<QTcpSocket *, QByteArray> m_buffers;
    int m_connections = 0;
    int m_requests = 0;
};

class KeptConnections : public ::testing::Test
{
protected:
    QCoro::Task<QString> hello(ServerClient &client)
    {
        return client.call<QString>(QStringLiteral("author"), QStringLiteral("hello"), {});
    }

    ManualClock clock;
};

TEST_F(KeptConnections, CallsOneAfterAnotherShareOneConnection)
{
    RawHttpServer server([](QTcpSocket &socket, int) { socket.write(kHello); });
    ServerClient client(server.baseUrl(), clock);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(finish(hello(client)), u"hello");
    EXPECT_EQ(server.requests(), 3);
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(KeptConnections, ChunkedAnswersAndAnswersThatCloseTheConnectionAreRead)
{
    RawHttpServer server([](QTcpSocket &socket, int request) {
        if (request == 0) {
            socket.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n\"he\r\n4\r\nllo\"\r\n0\r\n\r\n");
        } else {
            socket.write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n\"bye\"");
            socket.disconnectFromHost();
        }
    });
    ServerClient client(server.baseUrl(), clock);
    EXPECT_EQ(finish(hello(client)), u"hello");
    EXPECT_EQ(finish(hello(client)), u"bye");
    EXPECT_EQ(finish(hello(client)), u"bye");   // on a new connection: the last one was closed
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(KeptConnections, AConnectionTheServerClosedWhileIdleIsReplaced)
{
    RawHttpServer server([](QTcpSocket &socket, int) {
        socket.write(kHello);
        socket.disconnectFromHost();   // an idle limit of nothing at all
    });
    ServerClient client(server.baseUrl(), clock);
    EXPECT_EQ(finish(hello(client)), u"hello");
    settle();
    EXPECT_EQ(finish(hello(client)), u"hello");
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(KeptConnections, AKeptConnectionClosedBeforeAnyAnswerSendsTheCallOnceMoreOnANewOne)
{
    // The second request meets the server's idle limit: closed unanswered. The resend answers.
    RawHttpServer server([](QTcpSocket &socket, int request) {
        if (request == 1)
            socket.abort();
        else
            socket.write(kHello);
    });
    ServerClient client(server.baseUrl(), clock);
    EXPECT_EQ(finish(hello(client)), u"hello");
    EXPECT_EQ(finish(hello(client)), u"hello");
    EXPECT_EQ(server.requests(), 3);
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(KeptConnections, AConnectionClosedBeforeAnyAnswerFailsTheCallWhenNothingSaysItWasTheIdleLimit)
{
    // Only a connection that carried an answer before is worth a resend, and only one.
    RawHttpServer server([](QTcpSocket &socket, int request) {
        if (request == 0)
            socket.write(kHello);
        else
            socket.abort();
    });
    ServerClient client(server.baseUrl(), clock);
    EXPECT_EQ(finish(hello(client)), u"hello");
    const std::optional<ServerCallException> error = failureOf<ServerCallException>(hello(client));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode(), -1);
    EXPECT_EQ(server.requests(), 3);   // the call and its one resend

    const std::optional<ServerCallException> fresh = failureOf<ServerCallException>(hello(client));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(server.requests(), 4);   // a new connection: no resend
}

TEST_F(KeptConnections, BytesThatAreNoHttpAnswerFailTheCallAsAProtocolError)
{
    RawHttpServer server([](QTcpSocket &socket, int) { socket.write("SSH-2.0-OpenSSH_9.2\r\n"); });
    ServerClient client(server.baseUrl(), clock);
    EXPECT_TRUE(failureOf<HttpProtocolError>(hello(client)));
}

TEST_F(KeptConnections, AtMostSixConnectionsToTheServerAndTheOtherCallsWaitForOne)
{
    std::vector<QPointer<QTcpSocket>> held;
    RawHttpServer server([&held](QTcpSocket &socket, int) { held.emplace_back(&socket); });
    ServerClient client(server.baseUrl(), clock);
    std::vector<std::shared_ptr<Outcome<QString>>> calls;
    for (int i = 0; i < 9; ++i)
        calls.push_back(start(hello(client)));
    ASSERT_TRUE(spinUntil([&] { return server.requests() == HttpTransport::kConnectionsPerServer; }));
    settle();
    EXPECT_EQ(server.connections(), HttpTransport::kConnectionsPerServer);

    // Each answer frees a connection for a waiting call.
    ASSERT_TRUE(spinUntil([&] {
        for (const QPointer<QTcpSocket> &socket : std::exchange(held, {})) {
            if (socket)
                socket->write(kHello);
        }
        return std::ranges::all_of(calls, [](const auto &call) { return call->done; });
    }));
    for (const auto &call : calls)
        EXPECT_EQ(call->get(), u"hello");
    EXPECT_EQ(server.connections(), HttpTransport::kConnectionsPerServer);
}

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(CLIENT_FIXTURES "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The client checks the certificate as for any https server: trusted only once the fixture's
// certificate is among the authorities (the default configuration is put back after).
TEST_F(KeptConnections, HttpsCallsGoOverTlsAndAnUntrustedCertificateFailsThem)
{
    const QSslCertificate certificate(fixture("loopback_tls_cert.pem"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(QSslKey(fixture("loopback_tls_key.pem"), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);   // the server asks no certificate of the client
    RawHttpServer server([](QTcpSocket &socket, int) { socket.write(kHello); }, tls);

    ServerClient untrusting(server.baseUrl(), clock);
    const std::optional<ServerCallException> refused = failureOf<ServerCallException>(hello(untrusting));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), -1);

    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    ServerClient client(server.baseUrl(), clock);
    const auto first = start(hello(client));
    const bool done = spinUntil([&] { return first->done; });
    QSslConfiguration::setDefaultConfiguration(original);
    ASSERT_TRUE(done);
    EXPECT_EQ(first->get(), u"hello");
    EXPECT_EQ(finish(hello(client)), u"hello");
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(server.connections(), 1);   // one kept connection; the refused handshake never came through
}

} // namespace
} // namespace brevadine::protocol::testing
