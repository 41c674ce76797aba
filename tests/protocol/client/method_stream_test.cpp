// tests/protocol/client/method_stream_test.cpp: method streams against a WebSocket server in the
// test: frames both ways, one socket for all streams, the handshake, open answers, keep-alive,
// idle, close and error paths.
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/client_test_records.h"
#include "tests/protocol/client/fake_key_provider.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/protocol/client/test_socket_server.h"
#include "tests/support/qt_printers.h"

#include <QTcpServer>

namespace brevadine::protocol::testing {
namespace {

using namespace std::chrono_literals;

// An item as it travels in a frame: the class name beside its data. Listeners in these tests
// record its `text`, so its arrival shows up as "hello".
const Json kItem = Json::parse(R"({"className":"clienttest.StreamItem","data":{"text":"hello"}})");

// What one stream's listener saw.
struct Received
{
    std::vector<QString> items;
    // Kept as exception pointers so that the concrete type survives and error() can ask for it
    // later.
    std::vector<std::exception_ptr> errors;
    bool ended = false;
    bool live = false;   // the server's "success" was read

    [[nodiscard]] QString errorText() const { return errors.empty() ? QString() : protocol::errorText(errors.front()); }
    // The first error as E (a copy), none when it is something else.
    template<typename E>
    [[nodiscard]] std::optional<E> error() const
    {
        if (errors.empty())
            return std::nullopt;
        // Rethrowing lets the catch clauses test the type. An error of another type is swallowed
        // by the catch-all and gives nullopt, so a test that expected E fails on its own check
        // instead of on a stray exception.
        try {
            std::rethrow_exception(errors.front());
        } catch (const E &error) {
            return error;
        } catch (...) {
        }
        return std::nullopt;
    }
    // Empty in two cases: no error arrived, or the first one is not a StreamError.
    [[nodiscard]] std::optional<StreamError::Kind> streamErrorKind() const
    {
        const std::optional<StreamError> failure = error<StreamError>();
        return failure ? std::make_optional(failure->kind()) : std::nullopt;
    }
};

// The order of the members matters: the client is built from the server's address, the clock and
// the protocol, so it is declared after them and destroyed before them.
class MethodStreams : public ::testing::Test
{
protected:
    // One method stream as a test holds it: `incoming` is the end through which the test feeds the
    // input stream, `stream` is what comes back from the server, and `received` collects what the
    // listener saw.
    struct Opened
    {
        StreamController<QString> incoming;
        Stream<StreamItem> stream;
        std::shared_ptr<Received> received = std::make_shared<Received>();
    };

    // Opens a stream and listens to it without waiting for the server; tests follow with
    // openCommand() or waitOpen(). The item type is StreamItem whatever the endpoint name.
    Opened open(const QString &endpoint = QStringLiteral("chat"))
    {
        Opened opened;
        opened.stream = client.openStream<StreamItem>(endpoint, QStringLiteral("connect"), {arg("teamId", kTeam)},
                                                      {inputStream(QStringLiteral("incoming"), opened.incoming.stream())});
        listen(opened);
        return opened;
    }
    void listen(Opened &opened)
    {
        // The callbacks hold the shared record and not the Opened, which is a local of open() at
        // this point and may be gone while the client still reports to the listener.
        const std::shared_ptr<Received> received = opened.received;
        opened.stream.whenLive([received] { received->live = true; });
        opened.stream.listen(
            &context, [received](const StreamItem &item) { received->items.push_back(item.text); },
            [received](const std::exception_ptr &error) { received->errors.push_back(error); },
            [received] { received->ended = true; });
    }
    // The data of the n-th open command (1-based), once the server has it.
    Json openCommand(size_t n = 1)
    {
        // EXPECT is used because ASSERT cannot return from a function with a result. If the wait
        // runs out, at() throws on the missing index and the test fails there.
        EXPECT_TRUE(spinUntil([&] { return server.frames("omsc").size() >= n; }));
        return server.frames("omsc").at(n - 1);
    }
    // Waits until the client has read the open response (the server answers at once).
    void waitOpen(const Opened &opened, size_t n = 1)
    {
        // The command has to be at the server before its answer can exist. A failed ASSERT below
        // leaves just this helper, not the test that called it.
        openCommand(n);
        // The item sent after the answer arrives only once the answer has been read.
        ASSERT_TRUE(spinUntil([&] { return client.streamConnection() && client.streamConnection()->isOpen(); }));
        // isOpen() speaks for the connection that all streams share, so it can be true before this
        // stream's own answer has been read; settling gives that answer time to arrive.
        settle();
        (void)opened;
    }
    size_t framesOf(const char *type) const { return server.frames(type).size(); }
    // Counts all frames of the type the server has had so far, not those since the last wait, and
    // more than `count` passes too.
    bool waitFrames(const char *type, size_t count)
    {
        return spinUntil([&] { return server.frames(type).size() >= count; });
    }

    // Fixed because the expected argument texts below spell it out.
    const Uuid kTeam = Uuid::parse(u"11111111-2222-4333-8444-555555555555");
    TestSocketServer server;
    ManualClock clock;
    FakeKeyProvider keys;
    const Protocol protocol{clientTestRecordsModules()};   // knows the stand-in module's records
    Client client{server.baseUrl(), clock, protocol};
    QObject context;
};

TEST_F(MethodStreams, OpenCommandThenItemsBothWays)
{
    client.setKeyProvider(&keys);
    Opened chat = open();
    // Added before the event loop has had a chance to connect, so the item must be kept until the
    // stream is open and then sent, which the "msm" frame below confirms.
    chat.incoming.add(QStringLiteral("written before the stream opened"));

    const Json command = openCommand();
    EXPECT_EQ(server.paths(), std::vector<QString>{"/v1/websocket"});
    EXPECT_EQ(server.frames("ping").size(), 1u);   // the handshake
    std::vector<std::string> keys;
    // The keys are compared in the order they were written. That order is not alphabetical, so
    // Json has to keep insertion order for this to pass.
    for (const auto &[key, value] : command.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"en", "m", "cid", "args", "is", "auth"}));
    EXPECT_EQ(command["en"], "chat");
    EXPECT_EQ(command["m"], "connect");
    EXPECT_TRUE(Uuid::isValidText(QString::fromStdString(command["cid"].get<std::string>())));
    // The arguments travel as a string that itself holds JSON, not as a nested object, so the
    // comparison is with text.
    EXPECT_EQ(command["args"], R"({"teamId":"11111111-2222-4333-8444-555555555555"})");
    EXPECT_EQ(command["is"], Json::parse(R"(["incoming"])"));
    EXPECT_EQ(command["auth"], "Bearer first-token");

    ASSERT_TRUE(waitFrames("msm", 1));
    Json sent = server.frames("msm").front();
    // Comparing the whole text also pins the order of the fields and shows that there are no extra
    // ones.
    EXPECT_EQ(common::writeJson(sent), R"({"en":"chat","m":"connect","cid":)" + command["cid"].dump()
                                           + R"(,"p":"incoming","o":{"className":"String","data":"written before the stream opened"}})");

    server.sendItem(command, kItem);
    ASSERT_TRUE(spinUntil([&] { return !chat.received->items.empty(); }));
    EXPECT_EQ(chat.received->items, std::vector<QString>{"hello"});
    EXPECT_TRUE(chat.received->live);

    chat.incoming.close();
    ASSERT_TRUE(waitFrames("cmsc", 1));
    // The "p" field names the input stream being closed. A close without it is for the whole
    // method stream, as in the next test.
    EXPECT_EQ(common::writeJson(server.frames("cmsc").front()),
              R"({"en":"chat","m":"connect","cid":)" + command["cid"].dump() + R"(,"p":"incoming","cr":"done"})");
    EXPECT_FALSE(chat.received->ended);   // only the input stream ended
}

TEST_F(MethodStreams, TwoStreamsShareOneWebSocketThatClosesWithTheLast)
{
    Opened first = open();
    Opened second = open(QStringLiteral("projectUpdates"));
    // Both commands are awaited before the counts are checked; a second socket or handshake would
    // have shown up by then.
    const Json firstCommand = openCommand(1);
    openCommand(2);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(server.frames("ping").size(), 1u);
    waitOpen(second, 2);

    // Cancelling one of two streams must tell the server about that stream and leave the socket to
    // the other one.
    first.stream.cancel();
    ASSERT_TRUE(waitFrames("cmsc", 1));
    const Json close = server.frames("cmsc").front();
    EXPECT_EQ(close["cid"], firstCommand["cid"]);
    EXPECT_EQ(close["cr"], "done");
    EXPECT_FALSE(close.contains("p"));
    // Gives a mistaken disconnect time to happen, since the checks that follow are about something
    // that should not occur.
    settle();
    EXPECT_TRUE(client.streamConnection()->isOpen());
    EXPECT_EQ(server.disconnections(), 0);

    // With no stream left the socket has no more use, so this cancel must also disconnect it.
    second.stream.cancel();
    ASSERT_TRUE(spinUntil([&] { return server.disconnections() == 1; }));
    EXPECT_FALSE(client.streamConnection()->isOpen());
    EXPECT_TRUE(first.received->errors.empty());
    EXPECT_TRUE(second.received->errors.empty());

    // The next opening connects again.
    Opened third = open();
    // The server's frame list runs on across connections, so the first command on the new socket
    // is the third overall.
    openCommand(3);
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(MethodStreams, ASilentHandshakeFailsAfterItsLimit)
{
    // The server still records the ping but leaves it unanswered, so the socket connects while the
    // handshake stays unfinished.
    server.answerPings = false;
    Opened chat = open();
    // Time is moved by hand, so the attempt must be known to be under way first; a timer started
    // after the advance would count from the later time.
    ASSERT_TRUE(waitFrames("ping", 1));
    // Stops one millisecond short of the limit to show that the failure does not come early; the
    // second advance lands exactly on it.
    clock.advance(MethodStreamConnection::kConnectAttemptLimit - 1ms);
    settle();
    EXPECT_TRUE(chat.received->errors.empty());
    clock.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return chat.received->ended; }));
    EXPECT_EQ(chat.received->errorText(), u"Method stream connection attempt timed out");
    EXPECT_EQ(chat.received->streamErrorKind(), StreamError::Kind::ConnectTimeout);
    // No open command may go out before the handshake has been answered.
    EXPECT_EQ(framesOf("omsc"), 0u);
    EXPECT_TRUE(spinUntil([&] { return server.disconnections() == 1; }));
}

TEST_F(MethodStreams, AStreamMessageForNoOpenStreamIsAnsweredWithAnErrorClose)
{
    Opened chat = open();
    const Json command = openCommand();
    waitOpen(chat);
    Json stranger = command;
    // Just the connection id differs, while endpoint and method still match the open stream. This
    // shows that messages are matched by id.
    stranger["cid"] = "00000000-0000-4000-8000-000000000000";
    server.sendItem(stranger, kItem);
    ASSERT_TRUE(waitFrames("cmsc", 1));
    EXPECT_EQ(common::writeJson(server.frames("cmsc").front()),
              R"({"en":"chat","m":"connect","cid":"00000000-0000-4000-8000-000000000000","cr":"error"})");

    server.sendItem(command, kItem);   // the open stream goes on
    ASSERT_TRUE(spinUntil([&] { return chat.received->items.size() == 1; }));
    EXPECT_TRUE(chat.received->errors.empty());
}

// ---- frames that cannot be read ----

struct BadFrameCase
{
    // Used as the suffix of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char *name;
    const char *frame;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const BadFrameCase &row, std::ostream *out)
{
    *out << row.name;
}

class BadFrames : public MethodStreams, public ::testing::WithParamInterface<BadFrameCase> {};

// A frame that cannot be read cannot be tied to one stream with certainty, so both open streams
// are expected to fail and the socket to close.
TEST_P(BadFrames, AreAnsweredWithABadRequestMessageAndFailEveryStream)
{
    Opened first = open();
    Opened second = open(QStringLiteral("presence"));
    openCommand(2);
    waitOpen(second, 2);
    server.sendText(QString::fromUtf8(GetParam().frame));
    ASSERT_TRUE(spinUntil([&] { return first.received->ended && second.received->ended; }));
    ASSERT_TRUE(waitFrames("brm", 1));
    // The offending frame comes back as a string, character for character, even where it is not
    // valid JSON.
    EXPECT_EQ(server.frames("brm").front()["req"], GetParam().frame);
    for (const Opened *opened : {&first, &second}) {
        EXPECT_EQ(opened->received->streamErrorKind(), StreamError::Kind::ListenError);
        EXPECT_TRUE(opened->received->errorText().startsWith(u"Method stream WebSocket listen error: "));
    }
    EXPECT_TRUE(spinUntil([&] { return server.disconnections() == 1; }));
}

// The rows go from text that is not JSON, through JSON of the wrong shape, to known frame types
// with a missing id or an unknown close reason.
INSTANTIATE_TEST_SUITE_P(Frames, BadFrames, ::testing::Values(
    BadFrameCase{"unknown_type", R"({"type":"xyz","data":{}})"},
    BadFrameCase{"not_json", R"({"type":)"},
    BadFrameCase{"not_an_object", R"([1,2])"},
    BadFrameCase{"no_type", R"({"data":{}})"},
    BadFrameCase{"message_without_cid", R"({"type":"msm","data":{"en":"chat","m":"connect","o":{}}})"},
    BadFrameCase{"close_with_unknown_reason", R"({"type":"cmsc","data":{"en":"chat","m":"connect","cid":"x","cr":"maybe"}})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MethodStreams, TheServersBadRequestMessageFailsEveryStreamWithoutRepeatingTheToken)
{
    client.setKeyProvider(&keys);
    Opened chat = open();
    const Json command = openCommand();
    waitOpen(chat);
    // Rebuilds the client's own open command, bearer token included, as a server would quote it
    // back when complaining about it.
    Json echoed = Json::object();
    echoed["type"] = "omsc";
    echoed["data"] = command;
    Json data = Json::object();
    // The quoted command is stored as a string inside the frame, so its JSON is escaped a second
    // time. The token must be hidden in that nested form as well.
    data["req"] = common::writeJson(echoed);
    const QString raw = QString::fromStdString(common::writeJson(Json{{"type", "brm"}, {"data", data}}));
    server.sendText(raw);
    ASSERT_TRUE(spinUntil([&] { return chat.received->ended; }));
    const QString text = chat.received->errorText();
    EXPECT_TRUE(text.startsWith(u"Method stream WebSocket listen error: Bad request message: {\"type\":\"brm\"")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u", closing connection"));
    // Error texts can end up in logs or on screen, so the token must be gone from them while the
    // rest of the message is kept.
    EXPECT_FALSE(text.contains(u"first-token")) << text.toStdString();
    EXPECT_EQ(framesOf("brm"), 0u);   // not answered in kind
}

TEST_F(MethodStreams, AnItemThatCannotBeReadFailsOnlyItsStream)
{
    Opened broken = open();
    Opened wrongType = open(QStringLiteral("notificationUpdates"));
    Opened healthy = open(QStringLiteral("projectUpdates"));
    const Json brokenCommand = openCommand(1);
    const Json wrongTypeCommand = openCommand(2);
    const Json healthyCommand = openCommand(3);
    waitOpen(healthy, 3);

    // Two ways to be unreadable: this item names an unknown class, and the next one a class other
    // than the StreamItem its stream carries. Both must end as an ItemError.
    server.sendItem(brokenCommand, Json::parse(R"({"className":"clienttest.Unknown","data":{}})"));
    server.sendItem(wrongTypeCommand, Json::parse(R"({"className":"clienttest.OtherItem","data":{"count":1}})"));
    server.sendItem(healthyCommand, kItem);
    ASSERT_TRUE(spinUntil([&] { return broken.received->ended && wrongType.received->ended && !healthy.received->items.empty(); }));
    EXPECT_EQ(broken.received->streamErrorKind(), StreamError::Kind::ItemError);
    EXPECT_EQ(wrongType.received->streamErrorKind(), StreamError::Kind::ItemError);
    EXPECT_TRUE(healthy.received->errors.empty());
    EXPECT_FALSE(healthy.received->ended);
    ASSERT_TRUE(waitFrames("cmsc", 2));
    // All frames share one socket and keep their order, so the closes can be checked by position:
    // the first bad item is answered first.
    EXPECT_EQ(server.frames("cmsc")[0]["cid"], brokenCommand["cid"]);
    EXPECT_EQ(server.frames("cmsc")[0]["cr"], "error");
    EXPECT_EQ(server.frames("cmsc")[1]["cid"], wrongTypeCommand["cid"]);
    // The frames themselves were well formed. A bad request message would mean that the fault was
    // treated as one of the whole connection.
    EXPECT_EQ(framesOf("brm"), 0u);
    EXPECT_TRUE(client.streamConnection()->isOpen());
}

// ---- opening ----

TEST_F(MethodStreams, CancellingWhileOpeningClosesTheStreamAndTheUnusedSocket)
{
    // The server takes the open command and stays silent, which holds the stream in its opening
    // state while the test cancels it.
    server.answerOpens = false;
    Opened chat = open();
    const Json command = openCommand();
    chat.stream.cancel();
    ASSERT_TRUE(waitFrames("cmsc", 1));
    // The server already has the command, so it must be told about the cancel even though it has
    // not answered yet.
    EXPECT_EQ(server.frames("cmsc").front()["cid"], command["cid"]);
    EXPECT_EQ(server.frames("cmsc").front()["cr"], "done");
    ASSERT_TRUE(spinUntil([&] { return server.disconnections() == 1; }));
    EXPECT_TRUE(chat.received->errors.empty());
    EXPECT_EQ(clock.pendingTimers(), 0u);   // no open-response limit left running
}

TEST_F(MethodStreams, ASocketThatClosesWhileOpeningFailsTheOpening)
{
    server.answerOpens = false;
    Opened chat = open();
    openCommand();
    // The open command is known to have arrived, so the socket drops while its answer is pending
    // and not during the handshake.
    server.closeClients();
    ASSERT_TRUE(spinUntil([&] { return chat.received->ended; }));
    EXPECT_EQ(chat.received->errorText(), u"Method stream WebSocket connection closed");
}

TEST_F(MethodStreams, TheOpenResponseHasALimit)
{
    server.answerOpens = false;
    Opened chat = open();
    const Json command = openCommand();
    // One millisecond short of the limit the stream must still be waiting; the next advance
    // reaches the limit exactly.
    clock.advance(MethodStreamConnection::kOpenResponseLimit - 1ms);
    settle();
    EXPECT_FALSE(chat.received->ended);
    EXPECT_FALSE(chat.received->live) << "not before the server has answered";
    clock.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return chat.received->ended; }));
    EXPECT_EQ(chat.received->errorText(), u"Method stream open response timed out");
    EXPECT_FALSE(chat.received->live);
    // The server may still hold the stream it did not answer for, so the client closes it by id
    // before it drops the unused socket.
    ASSERT_TRUE(waitFrames("cmsc", 1));
    EXPECT_EQ(server.frames("cmsc").front()["cid"], command["cid"]);
    EXPECT_TRUE(spinUntil([&] { return server.disconnections() == 1; }));
}

struct RefusalCase
{
    const char *name;
    // The word the server puts in its open response; the status and message beside it are what the
    // caller must find in the exception.
    const char *result;
    int status;
    const char *message;
};

void PrintTo(const RefusalCase &row, std::ostream *out)
{
    *out << row.name;
}

class Refusals : public MethodStreams, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal is reported as the same exception type as a failed ordinary call, so callers can treat
// both alike. The socket goes too, because the refused stream was the only one.
TEST_P(Refusals, BecomeTheServerCallKindsAndEndTheStream)
{
    client.setKeyProvider(&keys);
    // With a working refresh the authentication case would be tried again, as in the retry test
    // below. A failed one lets the 401 through to the listener.
    keys.outcome = RefreshOutcome::FailedOther;
    server.openResult = [](const Json &) { return QString::fromLatin1(GetParam().result); };
    Opened chat = open();
    ASSERT_TRUE(spinUntil([&] { return chat.received->ended; }));
    EXPECT_FALSE(chat.received->live);
    const std::optional<ServerCallException> error = chat.received->error<ServerCallException>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode(), GetParam().status);
    EXPECT_EQ(error->message(), QString::fromLatin1(GetParam().message));
    EXPECT_TRUE(spinUntil([&] { return server.disconnections() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Results, Refusals, ::testing::Values(
    RefusalCase{"endpoint_not_found", "endpointNotFound", 404, "Not found"},
    RefusalCase{"authentication_failed", "authenticationFailed", 401, "Unauthorized"},
    RefusalCase{"authorization_declined", "authorizationDeclined", 403, "Forbidden"},
    RefusalCase{"invalid_arguments", "invalidArguments", 400, "Bad request"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MethodStreams, AFailedAuthenticationIsRetriedOnceAfterARefresh)
{
    client.setKeyProvider(&keys);
    int opens = 0;
    // The first open is refused and later ones succeed. The counter is captured by reference,
    // which works because the server is not asked again after the test body has ended.
    server.openResult = [&opens](const Json &) {
        return ++opens == 1 ? QStringLiteral("authenticationFailed") : QStringLiteral("success");
    };
    Opened chat = open();
    const Json first = openCommand(1);
    const Json second = openCommand(2);
    // The retry is a new stream on the wire with an id of its own, so an answer to the first try
    // cannot be mistaken for one to the second.
    EXPECT_NE(first["cid"], second["cid"]);
    EXPECT_EQ(first["auth"], "Bearer first-token");
    EXPECT_EQ(second["auth"], "Bearer second-token");
    // A single entry means a single refresh for the one refused opening.
    EXPECT_EQ(keys.refreshes, std::vector<bool>{true});
    EXPECT_EQ(server.connections(), 1);   // the second try kept the WebSocket
    waitOpen(chat, 2);
    // Sent to the second id, yet expected at the listener attached before the first try: the
    // caller does not notice the retry.
    server.sendItem(second, kItem);
    ASSERT_TRUE(spinUntil([&] { return chat.received->items.size() == 1; }));
}

TEST_F(MethodStreams, AStreamThatCannotConnectIsStillReturnedAtOnce)
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Closing the socket again leaves a port where
    // nothing listens, so connecting to it is refused.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    Client unreachable(QStringLiteral("http://127.0.0.1:%1/").arg(port), clock);
    const auto received = std::make_shared<Received>();
    unreachable.chat.connect(StreamController<QString>().stream(), kTeam)
        .listen(&context, [](const ChatMessage &) {}, [received](const std::exception_ptr &error) { received->errors.push_back(error); },
                [received] { received->ended = true; });
    // connect() must return a stream and not throw or fail on the spot; the error comes through
    // the listener once the event loop runs.
    EXPECT_FALSE(received->ended);
    ASSERT_TRUE(spinUntil([&] { return received->ended; }));
    EXPECT_EQ(received->streamErrorKind(), StreamError::Kind::ConnectError);
    EXPECT_TRUE(received->errorText().startsWith(u"Method stream WebSocket failed to connect with error: "));
}

// ---- keep-alive and idle ----

TEST_F(MethodStreams, PingsEveryTwentySecondsAndFailsEveryStreamAfterFortySilentOnes)
{
    Opened chat = open();
    openCommand();
    waitOpen(chat);   // the open response was the last frame
    server.answerPings = false;
    // Runs the first keep-alive interval out. The server's count starts at one for the handshake,
    // so the keep-alive ping is the second.
    clock.advance(MethodStreamConnection::kPingInterval);
    ASSERT_TRUE(waitFrames("ping", 2));
    // Silence counts from the open response, not from the unanswered ping. With the 20 s and 40 s
    // of the test's name, this goes from 20 s to 39.999 s, and the last millisecond reaches the
    // limit.
    clock.advance(MethodStreamConnection::kIdleTimeout - MethodStreamConnection::kPingInterval - 1ms);
    settle();
    EXPECT_FALSE(chat.received->ended);
    clock.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return chat.received->ended; }));
    EXPECT_EQ(chat.received->errorText(), u"Method stream connection idle timeout");
    EXPECT_TRUE(spinUntil([&] { return server.disconnections() == 1; }));
}

TEST_F(MethodStreams, AnyFrameKeepsTheConnectionAliveAndAPingGetsAPong)
{
    Opened chat = open();
    openCommand();
    waitOpen(chat);
    server.answerPings = false;
    clock.advance(30s);
    server.sendText(QStringLiteral(R"({"type":"ping"})"));
    // The pong proves that the client has read the ping while the clock still shows 30 s; moving
    // time before that would date the frame too late.
    ASSERT_TRUE(waitFrames("pong", 1));
    clock.advance(30s);   // 60 s after the open response, 30 s after the ping
    settle();
    EXPECT_FALSE(chat.received->ended);
    // Now 70 s after the open response and 40 s after the server's ping, the last frame read, so
    // the idle limit is reached.
    clock.advance(10s);
    ASSERT_TRUE(spinUntil([&] { return chat.received->ended; }));
    EXPECT_EQ(chat.received->streamErrorKind(), StreamError::Kind::IdleTimeout);
}

// ---- closing from the server ----

TEST_F(MethodStreams, TheServerClosesAStreamWithItsReason)
{
    Opened failed = open();
    Opened done = open(QStringLiteral("presence"));
    const Json failedCommand = openCommand(1);
    const Json doneCommand = openCommand(2);
    waitOpen(done, 2);
    // Builds a close for a whole stream by copying the fields that identify it from its open
    // command; "p" is left out, since that would address an input stream.
    auto close = [&](const Json &command, const char *reason) {
        Json data = Json::object();
        data["en"] = command["en"];
        data["m"] = command["m"];
        data["cid"] = command["cid"];
        data["cr"] = reason;
        server.sendFrame(Json{{"type", "cmsc"}, {"data", data}});
    };
    close(failedCommand, "error");
    // An "error" reason carries no details, so the listener gets a fixed text. The other stream
    // and the socket must survive it.
    ASSERT_TRUE(spinUntil([&] { return failed.received->ended; }));
    EXPECT_EQ(failed.received->errorText(), u"Method stream connection closed with an error");
    EXPECT_TRUE(failed.incoming.isClosed());   // its input stream is let go as well
    EXPECT_TRUE(client.streamConnection()->isOpen());

    close(doneCommand, "done");
    // A "done" reason ends the stream without an error, and as it was the last one, the socket
    // closes after it.
    ASSERT_TRUE(spinUntil([&] { return done.received->ended; }));
    EXPECT_TRUE(done.received->errors.empty());
    EXPECT_TRUE(spinUntil([&] { return server.disconnections() == 1; }));
}

TEST_F(MethodStreams, AStreamExceptionReachesItsStreamAsTheRecord)
{
    Opened chat = open();
    const Json command = openCommand();
    waitOpen(chat);
    Json data = Json::object();
    data["en"] = command["en"];
    data["m"] = command["m"];
    data["cid"] = command["cid"];
    data["ex"] = Json::parse(R"({"className":"clienttest.StreamFailure","data":{"reason":"banned"}})");
    // No "cmsc" frame follows, so the exception alone has to end the stream.
    server.sendFrame(Json{{"type", "msse"}, {"data", data}});
    ASSERT_TRUE(spinUntil([&] { return chat.received->ended; }));
    const std::optional<ServerException> error = chat.received->error<ServerException>();
    ASSERT_TRUE(error);
    // The exception holds the decoded record, and as() gives it back in its own type, so the
    // application can read its fields instead of parsing a message.
    ASSERT_TRUE(error->as<StreamFailure>());
    EXPECT_EQ(error->as<StreamFailure>()->reason, u"banned");
}

TEST_F(MethodStreams, InputStreamsEndByTheServerOrFailByTheApplication)
{
    Opened chat = open();
    Opened presence = open(QStringLiteral("presence"));
    const Json chatCommand = openCommand(1);
    const Json presenceCommand = openCommand(2);
    waitOpen(presence, 2);

    Json data = Json::object();
    data["en"] = chatCommand["en"];
    data["m"] = chatCommand["m"];
    data["cid"] = chatCommand["cid"];
    // With "p" the close is for this input stream alone; the same frame without it would end the
    // whole method stream.
    data["p"] = "incoming";
    data["cr"] = "done";
    server.sendFrame(Json{{"type", "cmsc"}, {"data", data}});
    ASSERT_TRUE(spinUntil([&] { return chat.incoming.isClosed(); }));
    EXPECT_FALSE(chat.received->ended);   // the stream itself goes on

    StreamFailure failure{.reason = QStringLiteral("gave up")};
    // The exception is given the record together with its class name, text and envelope; the
    // "msse" frame sent to the server must then name that class.
    presence.incoming.fail(std::make_exception_ptr(ServerException(
        std::any(failure), QStringLiteral("clienttest.StreamFailure"), failure.toString(),
        Protocol::standard().wrapInEnvelope(failure))));
    // Failing an input stream takes two frames: "msse" carries the exception and "cmsc" closes the
    // stream, as a close has room for a reason word but not for details.
    ASSERT_TRUE(waitFrames("msse", 1));
    ASSERT_TRUE(waitFrames("cmsc", 1));
    EXPECT_EQ(server.frames("msse").front()["p"], "incoming");
    EXPECT_EQ(server.frames("msse").front()["ex"]["className"], "clienttest.StreamFailure");
    // The first close belongs to presence, which also shows that chat's input stream, ended by the
    // server, was not answered with a close of its own.
    EXPECT_EQ(server.frames("cmsc").front()["cid"], presenceCommand["cid"]);
    EXPECT_EQ(server.frames("cmsc").front()["p"], "incoming");
    EXPECT_EQ(server.frames("cmsc").front()["cr"], "error");
}

// ---- the five streaming endpoints ----

struct ConnectCase
{
    const char *name;
    // Takes the client as an argument because the rows are built before a fixture, and with it a
    // client, exists.
    std::function<void(Client &, const Uuid &)> connect;
    const char *endpoint;
    // A std::string and not a literal pointer like its neighbours, because idArguments() puts the
    // text together at run time and the row must own it.
    std::string arguments;
};

void PrintTo(const ConnectCase &row, std::ostream *out)
{
    *out << row.name;
}

class StreamingEndpoints : public MethodStreams, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(StreamingEndpoints, OpenConnectWithTheirArgumentMapAndOneIncomingStream)
{
    // The test looks at the open command alone, so the server need not answer.
    server.answerOpens = false;
    // The returned stream is dropped at once and has no listener, yet the command must still go
    // out.
    GetParam().connect(client, kTeam);
    const Json command = openCommand();
    EXPECT_EQ(command["en"], GetParam().endpoint);
    EXPECT_EQ(command["m"], "connect");
    EXPECT_EQ(command["args"], GetParam().arguments);
    EXPECT_EQ(command["is"], Json::parse(R"(["incoming"])"));
    EXPECT_FALSE(command.contains("auth"));   // no session, no header
}

// The id is the text of kTeam, which the test passes to each endpoint: "teamId" gives
// {"teamId":"11111111-2222-4333-8444-555555555555"}.
std::string idArguments(const char *key)
{
    return std::string(R"({")") + key + R"(":"11111111-2222-4333-8444-555555555555"})";
}

// Endpoints that take an id differ in what they call it. Those without one must send "{}" and not
// leave the arguments out.
INSTANTIATE_TEST_SUITE_P(Endpoints, StreamingEndpoints, ::testing::Values(
    ConnectCase{"chat", [](Client &c, const Uuid &id) { c.chat.connect(StreamController<QString>().stream(), id); },
                "chat", idArguments("teamId")},
    ConnectCase{"notification_updates",
                [](Client &c, const Uuid &id) { c.notificationUpdates.connect(StreamController<QString>().stream(), id); },
                "notificationUpdates", idArguments("authorProfileId")},
    ConnectCase{"presence", [](Client &c, const Uuid &) { c.presence.connect(StreamController<PresenceMessage>().stream()); },
                "presence", "{}"},
    ConnectCase{"project_updates",
                [](Client &c, const Uuid &id) { c.projectUpdates.connect(StreamController<QString>().stream(), id); },
                "projectUpdates", idArguments("projectId")},
    ConnectCase{"release_updates",
                [](Client &c, const Uuid &) { c.releaseUpdates.connect(StreamController<QString>().stream()); },
                "releaseUpdates", "{}"}),
    [](const auto &info) { return std::string(info.param.name); });

// The socket lives at a fixed path on the host, so the base address's own path and query are
// dropped: "/api/v2/" in the first case, "/base/?x=1" in the second. A given port stays, http
// becomes ws and https becomes wss.
TEST(StreamSocketUrl, KeepsHostAndPortAndReplacesSchemeAndPath)
{
    EXPECT_EQ(MethodStreamConnection::socketUrlFor(QUrl(QStringLiteral("http://127.0.0.1:8080/api/v2/"))).toString(),
              u"ws://127.0.0.1:8080/v1/websocket");
    EXPECT_EQ(MethodStreamConnection::socketUrlFor(QUrl(QStringLiteral("https://studio.example.com/base/?x=1"))).toString(),
              u"wss://studio.example.com/v1/websocket");
}

} // namespace
} // namespace brevadine::protocol::testing
