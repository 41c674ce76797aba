// tests/server/stream_wire_test.cpp: the method-stream WebSocket frame by frame, as a client that
// is not ours might write them: ping and pong, openings the server refuses and why, and frames it
// cannot read, which end the connection.
#include "server/storage/record_store.h"
#include "server/streams/stream_hub.h"
#include "tests/server/server_fixture.h"

#include <QTcpSocket>
#include <QWebSocket>

namespace brevadine::server::testing {
namespace {

// Sends hand-written text frames over the method-stream WebSocket and checks the type of the first
// reply, the result of an opening, the state of the connection and the number of streams left
// open. A table row holds a frame with markers. The parameterized test makes an author and a
// project, fills their token and id into the frame and sends it once the socket is connected. The
// tests after it use the same fixture or a raw TCP socket for what the table cannot express: a
// wrong path, an unmasked frame and connections that stay silent past the idle limit.
struct WireCase
{
    // Becomes the suffix of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores.
    const char *name;
    // The markers are filled in when the test runs, because neither the token nor the project
    // exists when the table is built.
    QString frame;          // %1: a valid token, %2: a project of the token's author
    QString replyType;
    // Empty skips the check of "res". The value also sets the expected stream count: one for
    // "success", none for anything else.
    QString openResult;     // the "res" of an "omsr" reply
    bool closes;
    bool passwordChangeRequired = false;   // the author is marked to set a new password first
};

class StreamWire : public ServerFixture, public ::testing::WithParamInterface<WireCase>
{
protected:
    // The signal is connected before the opening so that no reply is missed. The call returns
    // before the handshake is done, so connected() or closed() has to follow. Call it once per
    // test: a second call would connect the lambda again and record each text twice.
    void connectTo(const QString &path)
    {
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, &m_socket,
                         [this](const QString &text) { m_replies.push_back(text); });
        m_socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(server->port()).arg(path)));
    }
    bool connected()
    {
        return spinUntil([&] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }
    // A socket that was never opened is in this state too, so the answer means something only
    // after connectTo().
    bool closed()
    {
        return spinUntil([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; });
    }

    QWebSocket m_socket;
    std::vector<QString> m_replies;
};

// The arguments travel as a JSON text inside the JSON frame, so a broken text such as "{" still
// makes a readable frame and tests the refusal of the opening, not of the frame. An empty auth
// leaves the key out altogether.
QString openFrame(const QString &endpoint, const QString &arguments, const QString &auth)
{
    Json data = Json::object();
    data["cid"] = "c1";
    data["en"] = endpoint.toStdString();
    data["m"] = "connect";
    data["args"] = arguments.toStdString();
    if (!auth.isEmpty())
        data["auth"] = auth.toStdString();
    return QString::fromStdString(Json{{"type", "omsc"}, {"data", data}}.dump());
}

TEST_P(StreamWire, AnswersEachFrameInItsForm)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const Project project = finish(ann->client->projects.createProject(
        NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("P")}));
    // Marked after the sign-in and the creation of the project, so that the opening of the stream
    // is what meets the mark. The record keeps its id and owner.
    if (GetParam().passwordChangeRequired) {
        AuthorProfile marked = ann->profile;
        marked.mustChangePassword = true;
        server->records().put(marked, RecordPlace{.ownerId = marked.id});
    }
    connectTo(QStringLiteral("/v1/websocket"));
    ASSERT_TRUE(connected());

    QString frame = GetParam().frame;
    // replace() leaves a frame without markers as it is, which the "ping" and "brm" rows rely on.
    frame.replace(QStringLiteral("%1"), ann->sessions->session()->token).replace(QStringLiteral("%2"), project.id.toString());
    m_socket.sendTextMessage(frame);
    ASSERT_TRUE(spinUntil([&] { return !m_replies.empty(); }));
    const Json reply = Json::parse(m_replies.front().toStdString());
    EXPECT_EQ(reply["type"], GetParam().replyType.toStdString()) << m_replies.front().toStdString();
    if (!GetParam().openResult.isEmpty())
        EXPECT_EQ(reply["data"]["res"], GetParam().openResult.toStdString()) << m_replies.front().toStdString();
    if (GetParam().closes) {
        EXPECT_TRUE(closed());
    } else {
        // A check made at once could pass before a late close arrives, so the test waits a little
        // before it looks at the state.
        protocol::testing::settle();
        EXPECT_EQ(m_socket.state(), QAbstractSocket::ConnectedState);
    }
    EXPECT_EQ(server->openStreamCount(), GetParam().openResult == u"success" ? 1 : 0);
}

// The forged_token row appends an x to this text, so after the replacement the real token is
// followed by one character too many.
const QString kValidAuth = QStringLiteral("Bearer %1");
const QString kProjectArgs = QStringLiteral(R"({"projectId":"%2"})");

// The rows fall into two groups: an opening that is refused gets an "omsr" with the reason and the
// connection stays, while a frame that cannot be read gets a "brm" and the connection ends.
INSTANTIATE_TEST_SUITE_P(Frames, StreamWire, ::testing::Values(
    WireCase{"ping", QStringLiteral(R"({"type":"ping"})"), QStringLiteral("pong"), {}, false},
    WireCase{"opens", openFrame(QStringLiteral("projectUpdates"), kProjectArgs, kValidAuth), QStringLiteral("omsr"),
             QStringLiteral("success"), false},
    WireCase{"password_change_required", openFrame(QStringLiteral("projectUpdates"), kProjectArgs, kValidAuth),
             QStringLiteral("omsr"), QStringLiteral("authorizationDeclined"), false, true},
    WireCase{"unknown_stream", openFrame(QStringLiteral("weather"), QStringLiteral("{}"), kValidAuth),
             QStringLiteral("omsr"), QStringLiteral("endpointNotFound"), false},
    WireCase{"no_token", openFrame(QStringLiteral("releaseUpdates"), QStringLiteral("{}"), {}), QStringLiteral("omsr"),
             QStringLiteral("authenticationFailed"), false},
    WireCase{"forged_token", openFrame(QStringLiteral("releaseUpdates"), QStringLiteral("{}"), kValidAuth + u'x'),
             QStringLiteral("omsr"), QStringLiteral("authenticationFailed"), false},
    WireCase{"argument_not_a_uuid", openFrame(QStringLiteral("projectUpdates"), QStringLiteral(R"({"projectId":"p1"})"), kValidAuth),
             QStringLiteral("omsr"), QStringLiteral("invalidArguments"), false},
    WireCase{"arguments_not_json", openFrame(QStringLiteral("projectUpdates"), QStringLiteral("{"), kValidAuth),
             QStringLiteral("omsr"), QStringLiteral("invalidArguments"), false},
    WireCase{"not_json", QStringLiteral("hello"), QStringLiteral("brm"), {}, true},
    WireCase{"unknown_type", QStringLiteral(R"({"type":"shout"})"), QStringLiteral("brm"), {}, true},
    WireCase{"open_without_data", QStringLiteral(R"({"type":"omsc"})"), QStringLiteral("brm"), {}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StreamWire, OnlyTheStreamPathTakesAWebSocket)
{
    connectTo(QStringLiteral("/projects"));
    EXPECT_TRUE(closed());
    EXPECT_EQ(server->streams().connections(), 0);
}

// A text frame as a client writes it, masked or (as no client may) not.
QByteArray textFrame(const QByteArray &payload, bool masked)
{
    // 0x81 marks a final frame that holds text.
    QByteArray frame("\x81", 1);
    // The length shares its byte with the mask bit, so this form fits payloads of up to 125 bytes.
    // The 15 bytes of the ping give 0x8F masked and 0x0F unmasked.
    frame += char((masked ? 0x80 : 0) | payload.size());
    if (!masked)
        return frame + payload;
    // The key goes out in front of the payload, and byte i is XORed with key byte i % 4: the
    // opening brace 0x7B becomes 0x6A with 0x11, and the fifth byte uses 0x11 again.
    const QByteArray key("\x11\x22\x33\x44", 4);
    frame += key;
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame += char(payload[i] ^ key[i % 4]);
    return frame;
}

TEST_F(StreamWire, AFrameWithoutAMaskEndsTheConnection)
{
    // QWebSocket masks what it sends by itself, so the handshake and the frames are written by
    // hand on a plain socket.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server->port());
    socket.write("GET /v1/websocket HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
    QByteArray received;
    // The bytes pile up across reads, so a part split over two reads is still found. Nothing is
    // cleared, so each part waited for must not have occurred earlier.
    const auto receivedUntil = [&](const QByteArray &part) {
        return spinUntil([&] {
            received += socket.readAll();
            return received.contains(part);
        });
    };
    ASSERT_TRUE(receivedUntil("\r\n\r\n"));
    EXPECT_TRUE(received.startsWith("HTTP/1.1 101"));
    // The masked ping comes first to show that the handmade frame is readable. The close that
    // follows the second one can then be put down to the missing mask.
    socket.write(textFrame(R"({"type":"ping"})", true));
    EXPECT_TRUE(receivedUntil("pong"));

    socket.write(textFrame(R"({"type":"ping"})", false));
    // A close frame with a payload of two bytes, 0x03EA, which is status 1002.
    EXPECT_TRUE(receivedUntil(QByteArray("\x88\x02\x03\xea", 4))) << "closed as a protocol error";
    EXPECT_TRUE(spinUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(spinUntil([&] { return server->streams().connections() == 0; }));
}

// Closing a connection erases it from the hub at once: the sweep must not walk on past it.
TEST_F(StreamWire, SilentConnectionsAreClosedAfterTheIdleLimit)
{
    std::vector<std::unique_ptr<QWebSocket>> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(std::make_unique<QWebSocket>());
        silent.back()->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/websocket").arg(server->port())));
    }
    // Waits for the server's count rather than the clients' state: each of the three must be known
    // to the hub before the clock moves.
    ASSERT_TRUE(spinUntil([&] { return server->streams().connections() == 3; }));
    // The fixture's clock is moved by hand and the sweep is called directly, so the limit passes
    // without real waiting.
    clock.advance(StreamHub::kIdleLimit + std::chrono::seconds(1));
    server->streams().sweep();
    // Checked without spinning, because the hub must have dropped the connections by the time
    // sweep() returns. The clients learn of it through the event loop, hence the wait below.
    EXPECT_EQ(server->streams().connections(), 0);
    EXPECT_TRUE(spinUntil([&] {
        return std::ranges::all_of(silent, [](const auto &socket) { return socket->state() == QAbstractSocket::UnconnectedState; });
    }));
}

} // namespace
} // namespace brevadine::server::testing
