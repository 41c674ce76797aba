// tests/protocol/client/server_call_test.cpp: server calls against an HTTP server in the test:
// what is sent, how answers and failures come back, the time limits, refresh and retry.
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"
#include "protocol/client/client.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/client_test_records.h"
#include "tests/protocol/client/fake_key_provider.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/protocol/client/test_http_server.h"
#include "tests/support/qt_printers.h"

#include <QTcpServer>

#include <functional>

namespace brevadine::protocol::testing {
namespace {

using namespace std::chrono_literals;

// The envelope names the class of the exception record and carries its fields under data.
// StreamFailure is among the records of clientTestRecordsModules(), so a client or Protocol built
// with those modules can decode it. A class they don't know falls back to the failure of the plain
// status, as envelope_of_unknown_class shows.
const QByteArray kFailureEnvelope = R"({"className":"clienttest.StreamFailure","data":{"reason":"quota"}})";

class ServerCalls : public ::testing::Test
{
protected:
    // With the default session auth the call asks the client's key provider for its header. No
    // provider is set until a test calls setKeyProvider, so until then the call goes out without
    // an authorization header and a 401 is final.
    QCoro::Task<QString> callText(CallAuth auth = CallAuth::session())
    {
        return client.call<QString>(QStringLiteral("author"), QStringLiteral("ping"), {}, std::move(auth));
    }

    TestHttpServer server;
    ManualClock clock;
    FakeKeyProvider keys;
    const Protocol protocol{clientTestRecordsModules()};   // knows the stand-in module's records
    // Members are built in the order they are declared and destroyed in reverse. The client takes
    // the server's address, the clock and the protocol, so it has to stay below them: it is then
    // built last and gone before anything it was given.
    ServerClient client{server.baseUrl(), clock, protocol};
};

TEST_F(ServerCalls, PostsTheArgumentsThenTheMethodAsCompactJson)
{
    server.script(QStringLiteral("/author"), Answer{200, {}});
    const Uuid id = Uuid::parse(u"6f1c8d52-0b7a-4c1e-9d3f-2a4b5c6d7e8f");
    // The arguments differ in kind to pin the encoding of each: the id goes as text, the empty
    // optional as an explicit null instead of being left out, and the two bytes 01 and ff as the
    // number array [1,255]. The keys keep the order of the arguments, and method comes last.
    finish(client.call<void>(QStringLiteral("author"), QStringLiteral("updateProfile"),
                             {arg("authorId", id), arg("penName", QStringLiteral("Ann")),
                              arg("bio", std::optional<QString>()), arg("fileBytes", QByteArray("\x01\xff", 2))}));
    finish(client.call<void>(QStringLiteral("author"), QStringLiteral("noArguments"), {}));

    ASSERT_EQ(server.requests().size(), 2u);
    const RecordedRequest &first = server.requests()[0];
    EXPECT_EQ(first.body.toStdString(),
              R"({"authorId":"6f1c8d52-0b7a-4c1e-9d3f-2a4b5c6d7e8f","penName":"Ann","bio":null,"fileBytes":[1,255],)"
              R"("method":"updateProfile"})");
    EXPECT_EQ(first.header("content-type"), QByteArray("application/json"));
    EXPECT_EQ(first.header("content-length"), QByteArray::number(first.body.size()));
    EXPECT_EQ(first.header("authorization"), std::nullopt);   // no key provider
    // Without arguments the body is still an object holding the method, not an empty body.
    EXPECT_EQ(server.requests()[1].body.toStdString(), R"({"method":"noArguments"})");
}

TEST_F(ServerCalls, BaseUrlsWithAndWithoutTheSlashAndWithAPathMakeTheSameKindOfUrl)
{
    server.script(QStringLiteral("/projects"), Answer{200, {}});
    server.script(QStringLiteral("/api/projects"), Answer{200, {}});
    QString bare = server.baseUrl();
    // The server's own address ends in a slash, so cutting one character gives the bare form. The
    // four bases then come in two pairs: the first two must both reach /projects and the last two
    // /api/projects, with no slash doubled or missing where the endpoint is joined on.
    bare.chop(1);
    for (const QString &base : {server.baseUrl(), bare, server.baseUrl() + QStringLiteral("api"), server.baseUrl() + QStringLiteral("api/")}) {
        ServerClient other(base, clock);
        finish(other.call<void>(QStringLiteral("projects"), QStringLiteral("m"), {}));
    }
    ASSERT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(server.requests()[0].path, u"/projects");
    EXPECT_EQ(server.requests()[1].path, u"/projects");
    EXPECT_EQ(server.requests()[2].path, u"/api/projects");
    EXPECT_EQ(server.requests()[3].path, u"/api/projects");
}

TEST_F(ServerCalls, DecodesResultsByTheirTypeAndIgnoresTheBodyOfAVoidResult)
{
    server.script(QStringLiteral("/item"), Answer{200, R"({"__className__":"clienttest.StreamItem","text":"x"})"});
    server.script(QStringLiteral("/none"), Answer{200, "null"});
    server.script(QStringLiteral("/void"), Answer{200, "<html>not json</html>", "text/html"});
    EXPECT_EQ(finish(client.call<StreamItem>(QStringLiteral("item"), QStringLiteral("m"), {})).text, u"x");
    // The body null is a valid answer for an optional result and gives an empty optional, not a
    // decoding failure.
    EXPECT_EQ(finish(client.call<std::optional<StreamItem>>(QStringLiteral("none"), QStringLiteral("m"), {})), std::nullopt);
    // A void call looks at the status but doesn't decode the body. The same kind of HTML page
    // under a 200 fails a call that expects a QString with a FormatError, as
    // MalformedAnswersReachTheCallerAsDecodeErrors shows.
    EXPECT_NO_THROW(finish(client.call<void>(QStringLiteral("void"), QStringLiteral("m"), {})));
}

// ---- failures by status ----

struct StatusCase
{
    const char *name;
    int status;
    QByteArray body;
    int expectedStatus;
    const char *message;
    const char *text;
    // Each row points to an instance of is<> for its exception class, because a type can't itself
    // be stored in a table of values.
    bool (*isKind)(const ServerCallException &);
};

template<typename Kind>
bool is(const ServerCallException &error)
{
    // Comparing typeid asks for exactly this class. A catch or dynamic_cast for
    // ServerCallException would also accept its subclasses, so the teapot and proxy_html rows
    // could not show that an unlisted status gets the base class itself.
    return typeid(error) == typeid(Kind);
}

class StatusMapping : public ServerCalls, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusMapping, GivesTheKindItsMessageAndTextForm)
{
    // All rows answer as text/html, even those whose body is JSON, so the expected failures follow
    // from status and body and not from the declared content type.
    server.script(QStringLiteral("/author"), Answer{GetParam().status, GetParam().body, "text/html"});
    try {
        finish(callText());
        // Without this line a call that wrongly succeeded would skip the handler below, and the
        // test would pass without having checked anything. An exception of another type leaves the
        // test body, which GoogleTest reports as a failure.
        ADD_FAILURE() << "the call succeeded";
    } catch (const ServerCallException &error) {
        EXPECT_EQ(error.statusCode(), GetParam().expectedStatus);
        EXPECT_EQ(error.message().toStdString(), GetParam().message);
        EXPECT_EQ(std::string(error.what()), GetParam().text);
        EXPECT_TRUE(GetParam().isKind(error)) << typeid(error).name();
    }
}

void PrintTo(const StatusCase &row, std::ostream *out)
{
    *out << row.name;
}

// The body is used differently by status. A 400 appends it as the reason, 403 and 500 drop it, and
// a status without a class of its own quotes it as data. In proxy_html the message keeps the
// body's closing line break while the text form loses it. An envelope that holds no exception
// record, like StreamItem, counts as ordinary body text.
INSTANTIATE_TEST_SUITE_P(Statuses, StatusMapping, ::testing::Values(
    StatusCase{"not_found_empty", 404, "", 404, "Not found", "ServerCallException: Not found, statusCode = 404", &is<ServerCallNotFound>},
    StatusCase{"bad_request_body", 400, "no title", 400, "Bad request: no title",
               "ServerCallException: Bad request: no title, statusCode = 400", &is<ServerCallBadRequest>},
    StatusCase{"bad_request_empty", 400, "", 400, "Bad request", "ServerCallException: Bad request, statusCode = 400", &is<ServerCallBadRequest>},
    StatusCase{"unauthorized", 401, "", 401, "Unauthorized", "ServerCallException: Unauthorized, statusCode = 401", &is<ServerCallUnauthorized>},
    StatusCase{"forbidden", 403, "denied", 403, "Forbidden", "ServerCallException: Forbidden, statusCode = 403", &is<ServerCallForbidden>},
    StatusCase{"html_error_page", 500, "<html><body>Oops</body></html>", 500, "Internal server error",
               "ServerCallException: Internal server error, statusCode = 500", &is<ServerCallInternalServerError>},
    StatusCase{"teapot", 418, "tea", 418, "Unknown error, data: tea",
               "ServerCallException: Unknown error, data: tea, statusCode = 418", &is<ServerCallException>},
    StatusCase{"proxy_html", 502, "<h1>Bad Gateway</h1>\n", 502, "Unknown error, data: <h1>Bad Gateway</h1>\n",
               "ServerCallException: Unknown error, data: <h1>Bad Gateway</h1>, statusCode = 502", &is<ServerCallException>},
    StatusCase{"envelope_of_no_exception", 400, R"({"className":"clienttest.StreamItem","data":{"text":"t"}})", 400,
               R"(Bad request: {"className":"clienttest.StreamItem","data":{"text":"t"}})",
               R"(ServerCallException: Bad request: {"className":"clienttest.StreamItem","data":{"text":"t"}}, statusCode = 400)",
               &is<ServerCallBadRequest>},
    StatusCase{"envelope_of_unknown_class", 500, R"({"className":"Nope","data":{}})", 500, "Internal server error",
               "ServerCallException: Internal server error, statusCode = 500", &is<ServerCallInternalServerError>}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ServerCalls, AnExceptionEnvelopeFailsTheCallWithTheRecordWhateverTheStatus)
{
    // 400 and 500 have exception classes of their own and 418 has none, yet a decodable envelope
    // wins over the status in all three cases. The status stays readable through statusCode().
    for (const int status : {400, 418, 500}) {
        server.script(QStringLiteral("/author"), Answer{status, kFailureEnvelope});
        const std::optional<ServerException> error = failureOf<ServerException>(callText());
        ASSERT_TRUE(error) << status;
        // These assertions end the test at the first failure, because the lines after them
        // dereference the optional and the record pointer.
        ASSERT_TRUE(error->as<StreamFailure>());
        EXPECT_EQ(error->as<StreamFailure>()->reason, u"quota");
        EXPECT_EQ(error->className(), u"clienttest.StreamFailure");
        EXPECT_EQ(error->statusCode(), status);
        EXPECT_EQ(error->text(), error->as<StreamFailure>()->toString());
    }
}

// What a notice tells the author: a call that never reached the server in plain words, a
// refusal by the server's own reason, or in plain words for its status when it gave none.
struct NoticeCase
{
    const char *name;
    std::function<std::exception_ptr()> error;   // made when the test runs: the registry is ready then
    std::string expected;                          // empty: the error's own text
};

class NoticeTexts : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(NoticeTexts, TellTheUnreachableServerApartFromItsAnswers)
{
    const std::exception_ptr error = GetParam().error();
    // A row with an empty expected text takes errorText() of the same error as its measure. For
    // the null exception pointer of the row none this means that both functions have to accept it
    // and agree on the result.
    const QString expected = GetParam().expected.empty() ? errorText(error) : QString::fromStdString(GetParam().expected);
    EXPECT_EQ(noticeText(error), expected);
}

void PrintTo(const NoticeCase &row, std::ostream *out)
{
    *out << row.name;
}

// The rows for a status of -1 carry different socket messages, and the two time-outs name
// different stages, but all of them must give this one sentence. A notice that let the technical
// text through would fail.
const std::string kUnreachable = "Can't reach the server. Check your connection and try again.";

// The failure a call gets for an answer of this status and body.
std::exception_ptr refusal(int status, const char *body)
{
    // The failure is made by the same function that turns status and body into an exception, so
    // the notice is tested on the class a real answer leads to. Catching everything and taking
    // current_exception() keeps that exact class, and the pointer keeps the exception alive after
    // the handler ends.
    try {
        throwServerCallFailure(status, QString::fromUtf8(body));
    } catch (...) {
        return std::current_exception();
    }
}

// The server's own reason is shown for 400, 409 and 418 when the body has one, and a fixed
// sentence stands in when it is empty. The bodies of 500 and 502 are never shown, since they may
// be a trace or a proxy's page. A 400 whose body is an envelope of an unknown class also gets the
// fixed sentence, so raw JSON doesn't reach the author.
INSTANTIATE_TEST_SUITE_P(Errors, NoticeTexts, ::testing::Values(
    NoticeCase{"refused", [] { return std::make_exception_ptr(ServerCallException(QStringLiteral("Connection refused"), -1)); }, kUnreachable},
    NoticeCase{"host_not_found", [] { return std::make_exception_ptr(ServerCallException(QStringLiteral("Host nowhere.invalid not found"), -1)); },
               kUnreachable},
    NoticeCase{"socket_timeout", [] { return std::make_exception_ptr(ServerCallException(QStringLiteral("Socket operation timed out"), -1)); },
               kUnreachable},
    NoticeCase{"connect_limit", [] { return std::make_exception_ptr(CallTimeoutError(QStringLiteral("connecting"))); }, kUnreachable},
    NoticeCase{"answer_limit", [] { return std::make_exception_ptr(CallTimeoutError(QStringLiteral("waiting for the answer"))); }, kUnreachable},
    NoticeCase{"not_found", [] { return refusal(404, ""); }, "It no longer exists on the server."},
    NoticeCase{"bad_request", [] { return refusal(400, "no title"); }, "no title"},
    NoticeCase{"bad_request_without_reason", [] { return refusal(400, ""); }, "The server refused the request."},
    NoticeCase{"bad_request_of_an_unknown_record", [] { return refusal(400, R"({"className":"Nope","data":{}})"); },
               "The server refused the request."},
    NoticeCase{"stale_save", [] { return refusal(409, "The screenplay was changed elsewhere"); }, "The screenplay was changed elsewhere"},
    NoticeCase{"conflict_without_reason", [] { return refusal(409, ""); }, "It was changed elsewhere. Reload it and try again."},
    NoticeCase{"too_many", [] { return refusal(429, ""); }, "Too many requests. Wait a moment and try again."},
    NoticeCase{"unauthorized", [] { return refusal(401, ""); }, "Your session has ended. Sign in again."},
    NoticeCase{"forbidden", [] { return refusal(403, ""); }, "You don't have permission to do that."},
    NoticeCase{"internal_with_a_trace", [] { return refusal(500, "at Storage::write line 12"); }, "The server ran into a problem. Try again later."},
    NoticeCase{"proxy_page", [] { return refusal(502, "<h1>Bad Gateway</h1>\n"); }, "The server is not available right now. Try again later."},
    NoticeCase{"teapot", [] { return refusal(418, "tea"); }, "tea"},
    NoticeCase{"teapot_without_reason", [] { return refusal(418, ""); }, "The server refused the request (status 418)."},
    NoticeCase{"server_exception", [] {
        const Protocol protocol{clientTestRecordsModules()};
        // fromEnvelope gives an optional. Dereferencing it relies on the class in the envelope
        // being known to the protocol built just above from the test records.
        return std::make_exception_ptr(*ServerException::fromEnvelope(protocol, common::parseJson(kFailureEnvelope.toStdString()), 400));
    }, ""},
    NoticeCase{"http_protocol", [] { return std::make_exception_ptr(HttpProtocolError(QStringLiteral("HTTP error: garbled"))); }, "HTTP error: garbled"},
    NoticeCase{"other", [] { return std::make_exception_ptr(std::runtime_error("disk full")); }, "disk full"},
    NoticeCase{"none", [] { return std::exception_ptr(); }, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ServerCalls, MalformedAnswersReachTheCallerAsDecodeErrors)
{
    server.script(QStringLiteral("/author"), std::deque<Answer>{
        Answer{200, "\"caf\xc3\""},                      // cut in the middle of a character
        Answer{500, "\xff\xfe broken"},                  // malformed UTF-8 before the status is looked at
        Answer{200, "<html>maintenance</html>", "text/html"}});
    // The three equal checks are not repetition: each makes a new call and takes the next answer
    // of the script. The second answer is the telling one, because its status is 500 and the call
    // still has to end in a FormatError, not in ServerCallInternalServerError.
    EXPECT_TRUE(failureOf<FormatError>(callText()));
    EXPECT_TRUE(failureOf<FormatError>(callText()));
    EXPECT_TRUE(failureOf<FormatError>(callText()));
}

TEST_F(ServerCalls, ASocketFailureHasStatusMinusOneAndTheSocketErrorsText)
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. Once the probe is closed that number is known to
    // be without a listener, so the connection fails without a fixed port that another program
    // might be using.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();   // nothing listens there any more
    ServerClient unreachable(QStringLiteral("http://127.0.0.1:%1/").arg(port), clock);
    const std::optional<ServerCallException> error =
        failureOf<ServerCallException>(unreachable.call<void>(QStringLiteral("author"), QStringLiteral("m"), {}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode(), -1);
    // The wording comes from the socket layer and can differ between systems, so the test asks
    // only that there is some text.
    EXPECT_FALSE(error->message().isEmpty());
}

// ---- time limits ----

TEST_F(ServerCalls, ConnectingAndSendingHaveTheirLimit)
{
    // A good answer is ready on purpose. If the connecting limit did not end the call, it would
    // succeed with this text and run into the ADD_FAILURE below.
    server.script(QStringLiteral("/author"), Answer{200, "\"late\""});
    const auto outcome = start(callText());
    clock.advance(ServerClient::kConnectLimit);   // before the event loop could send anything
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    try {
        outcome->get();
        ADD_FAILURE() << "no time-out";
    } catch (const CallTimeoutError &error) {
        EXPECT_EQ(error.text(), u"Server call timed out while connecting");
    }
}

TEST_F(ServerCalls, WaitingForTheAnswerHasItsLimitFromTheEndOfSending)
{
    // The last field makes the server take the request and hold its answer back. The request then
    // counts in heldCount(), and sending is finished while the answer is still missing.
    server.script(QStringLiteral("/author"), Answer{200, {}, "application/json", true});
    const auto outcome = start(callText());
    // The clock stands at 1 s when sending ends, so the answer's limit must lie at 1 s +
    // kAnswerLimit. Had it been counted from the start of the call, no timer would stand at that
    // moment and the wait below would fail. Moving the clock on before the timer exists would put
    // the limit later than the test expects.
    clock.advance(1s);   // sets the answer's limit apart from the connecting one
    // The network thread reports the end of sending on its own time: wait for its limit.
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1 && clock.hasTimerAt(1s + ServerClient::kAnswerLimit); }));
    // The clock stops 1 ms short of the limit, and settle() gives a time-out that came too early
    // the chance to show. The last millisecond then has to end the call.
    clock.advance(ServerClient::kAnswerLimit - 1ms);
    settle();
    EXPECT_FALSE(outcome->done);
    clock.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    try {
        outcome->get();
        ADD_FAILURE() << "no time-out";
    } catch (const CallTimeoutError &error) {
        EXPECT_EQ(error.text(), u"Server call timed out while waiting for the answer");
    }
}

TEST_F(ServerCalls, AnAnswerWithinTheLimitStopsIt)
{
    server.script(QStringLiteral("/author"), Answer{200, {}, "application/json", true});
    const auto outcome = start(callText());
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1; }));
    clock.advance(60s);
    server.release(Answer{200, "\"in time\""});
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    EXPECT_EQ(outcome->get(), u"in time");
    // An answered call has to take its timer with it. One left behind would still be waiting on
    // the clock after the call it belongs to is over.
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

// ---- calls held until the client may call ----

TEST_F(ServerCalls, AHeldCallGoesOnlyOnceOpenedAndComesBackAnswered)
{
    server.script(QStringLiteral("/author"), Answer{200, "\"answered\""});
    const OneShot<> opened;
    // From here on this client's calls wait for the signal, so the call started next sends nothing
    // yet. The signal belongs to one client and doesn't hold back others on the same server.
    client.holdCallsUntil(opened);
    const auto held = start(client.call<QString>(QStringLiteral("author"), QStringLiteral("held"), {}));
    // A call of another client, sent after the held one was made, reaches the server alone.
    ServerClient other(server.baseUrl(), clock, protocol);
    // This exchange also serves as a measure of time: it goes all the way to the server and back
    // after the held call was made. A held call that had slipped out would then be in the list of
    // requests, which must have a size of exactly 1.
    EXPECT_EQ(finish(other.call<QString>(QStringLiteral("author"), QStringLiteral("free"), {})), u"answered");
    settle();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(held->done);

    opened.set();
    ASSERT_TRUE(spinUntil([&] { return held->done; }));
    EXPECT_EQ(held->get(), u"answered");
    ASSERT_EQ(server.requests().size(), 2u);
    // The second request must be the held one, recognised by its method name in the body, and not
    // a repeat of the free call.
    EXPECT_TRUE(server.requests()[1].body.contains("\"held\""));
}

TEST_F(ServerCalls, AHeldCallEndsWithTheOpeningsFailureOrTheClientsClose)
{
    server.script(QStringLiteral("/author"), Answer{200, "\"answered\""});
    const OneShot<> refused;
    client.holdCallsUntil(refused);
    const auto failing = start(callText());
    // Failing the signal instead of setting it ends the waiting call with the very exception given
    // here, so the caller learns why the client could not open.
    refused.fail(std::make_exception_ptr(ServerCallException(QStringLiteral("no server here"), -1)));
    ASSERT_TRUE(spinUntil([&] { return failing->done; }));
    EXPECT_THROW(failing->get(), ServerCallException);

    // The client lives on the heap so that the test can destroy it while a call is still waiting.
    // The outcome is kept outside the client and must finish with ServerClientClosed. Without
    // that, a caller awaiting the call would hang for good.
    auto closing = std::make_unique<ServerClient>(server.baseUrl(), clock, protocol);
    closing->holdCallsUntil(OneShot<>());   // never opened
    const auto dropped = start(closing->call<void>(QStringLiteral("author"), QStringLiteral("m"), {}));
    closing.reset();
    ASSERT_TRUE(spinUntil([&] { return dropped->done; }));
    EXPECT_THROW(dropped->get(), ServerClientClosed);
    EXPECT_TRUE(server.requests().empty()) << "nothing held was sent";
}

// ---- refresh and retry ----

struct RetryCase
{
    const char *name;
    // A row may list more answers than the client should use. In second_401_is_final a 200 waits
    // behind the two 401s, so a forbidden third attempt would succeed and show up both in the
    // ending and in the number of requests.
    std::deque<Answer> answers;
    RefreshOutcome refresh;
    size_t requests;
    size_t refreshes;
    // Record stands for a ServerException decoded from the 401's envelope. The other failing
    // endings are the plain failures of their status.
    enum { Result, Unauthorized, Forbidden, Record } ending;
};

void PrintTo(const RetryCase &row, std::ostream *out)
{
    *out << row.name;
}

class RefreshAndRetry : public ServerCalls, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RefreshAndRetry, RetriesAtMostOnceAfterAForcedRefreshThatSucceeded)
{
    client.setKeyProvider(&keys);
    keys.outcome = GetParam().refresh;
    server.script(QStringLiteral("/author"), GetParam().answers);
    const auto outcome = start(callText());
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));

    EXPECT_EQ(server.requests().size(), GetParam().requests);
    EXPECT_EQ(keys.refreshes.size(), GetParam().refreshes);
    for (const bool forced : keys.refreshes) {
        EXPECT_TRUE(forced);   // a 401 says the token is bad, whatever its expiry
    }
    EXPECT_EQ(server.requests()[0].header("authorization"), QByteArray("Bearer first-token"));
    // The retry must ask the provider for its header again after the refresh. Reusing the header
    // of the first attempt would send the rejected token a second time.
    if (server.requests().size() == 2) {
        EXPECT_EQ(server.requests()[1].header("authorization"), QByteArray("Bearer second-token"));
    }
    switch (GetParam().ending) {
    case RetryCase::Result: EXPECT_EQ(outcome->get(), u"ok"); break;
    case RetryCase::Unauthorized: EXPECT_THROW(outcome->get(), ServerCallUnauthorized); break;
    case RetryCase::Forbidden: EXPECT_THROW(outcome->get(), ServerCallForbidden); break;
    // EXPECT_THROW could check only the type. The exception is caught by hand here because its
    // status matters too: the decoded record must still say 401.
    case RetryCase::Record:
        try {
            outcome->get();
            ADD_FAILURE() << "succeeded";
        } catch (const ServerException &error) {
            EXPECT_EQ(error.statusCode(), 401);
        }
        break;
    }
}

// A retry needs both a 401 and a refresh that ended in Success. With Skipped or FailedOther the
// refresh is asked for once, no second request follows, and the first failure reaches the caller.
// An exception envelope doesn't prevent the retry: the 401 is acted on first, and the record
// becomes the result only when no retry comes.
INSTANTIATE_TEST_SUITE_P(Answers, RefreshAndRetry, ::testing::Values(
    RetryCase{"first_answer_stands", {Answer{200, "\"ok\""}}, RefreshOutcome::Success, 1, 0, RetryCase::Result},
    RetryCase{"retried_after_refresh", {Answer{401, {}}, Answer{200, "\"ok\""}}, RefreshOutcome::Success, 2, 1, RetryCase::Result},
    RetryCase{"second_401_is_final", {Answer{401, {}}, Answer{401, {}}, Answer{200, "\"ok\""}}, RefreshOutcome::Success, 2, 1,
              RetryCase::Unauthorized},
    RetryCase{"skipped_refresh_keeps_first_failure", {Answer{401, {}}, Answer{200, "\"ok\""}}, RefreshOutcome::Skipped, 1, 1,
              RetryCase::Unauthorized},
    RetryCase{"failed_refresh_keeps_first_failure", {Answer{401, {}}, Answer{200, "\"ok\""}}, RefreshOutcome::FailedOther, 1, 1,
              RetryCase::Unauthorized},
    RetryCase{"401_with_exception_body_is_retried", {Answer{401, kFailureEnvelope}, Answer{200, "\"ok\""}},
              RefreshOutcome::Success, 2, 1, RetryCase::Result},
    RetryCase{"401_with_exception_body_stays_a_401", {Answer{401, kFailureEnvelope}}, RefreshOutcome::FailedOther, 1, 1,
              RetryCase::Record},
    RetryCase{"other_status_is_not_retried", {Answer{403, {}}, Answer{200, "\"ok\""}}, RefreshOutcome::Success, 1, 0,
              RetryCase::Forbidden}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ServerCalls, UnauthenticatedAndFixedHeaderCallsNeitherAskTheProviderNorRetry)
{
    client.setKeyProvider(&keys);
    // The 200 behind the 401 is there to catch a retry: it would turn the expected failure into a
    // success.
    server.script(QStringLiteral("/author"), std::deque<Answer>{Answer{401, {}}, Answer{200, "\"ok\""}});
    EXPECT_THROW(finish(callText(CallAuth::none())), ServerCallUnauthorized);
    // Scripting the path again replaces the answers left over. Otherwise the second call would
    // receive the 200 that the first one didn't use, and nothing would be thrown.
    server.script(QStringLiteral("/author"), std::deque<Answer>{Answer{401, {}}, Answer{200, "\"ok\""}});
    EXPECT_THROW(finish(callText(CallAuth::fixed(QStringLiteral("Bearer kept-token")))), ServerCallUnauthorized);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].header("authorization"), std::nullopt);
    EXPECT_EQ(server.requests()[1].header("authorization"), QByteArray("Bearer kept-token"));
    EXPECT_TRUE(keys.refreshes.empty());
}

TEST_F(ServerCalls, ErrorTextsCarryNoToken)
{
    client.setKeyProvider(&keys);
    keys.header = QStringLiteral("Bearer sk-live-4f9a8b7c6d");
    keys.outcome = RefreshOutcome::Skipped;
    // The server echoes the token back in two forms, as a header line and as a JSON field. A 400
    // puts its body into the error message, so this is a way for the token to reach error texts
    // without the client ever writing it there itself.
    server.script(QStringLiteral("/author"),
                  Answer{400, R"(you sent "authorization: Bearer sk-live-4f9a8b7c6d" and {"token":"sk-live-4f9a8b7c6d"})"});
    const std::optional<ServerCallBadRequest> error = failureOf<ServerCallBadRequest>(callText());
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->text().contains(u"sk-live")) << error->what();
    // The marker shows that the body was kept and only cleared of the token. Dropping the whole
    // body would satisfy the check above as well.
    EXPECT_TRUE(error->text().contains(u"[redacted]"));
}

// ---- plain http ----

struct TransportCase
{
    const char *name;
    const char *url;
    // True means that the address is not refused as insecure. It doesn't promise a connection, so
    // an allowed row may still fail for other reasons.
    bool allowed;
};

void PrintTo(const TransportCase &row, std::ostream *out)
{
    *out << row.name;
}

class Transport : public ::testing::TestWithParam<TransportCase> {};

TEST_P(Transport, PlainHttpOnlyToThisMachine)
{
    ManualClock clock;
    ServerClient client(QString::fromLatin1(GetParam().url), clock);
    const auto outcome = start(client.call<void>(QStringLiteral("author"), QStringLiteral("m"), {}));
    if (!GetParam().allowed) {
        EXPECT_TRUE(outcome->done);   // refused before any network work
    }
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    // The allowed rows point at port 9, where no test server runs, so their calls usually end in
    // some network error. The empty handler accepts that: the test only tells
    // InsecureTransportError apart from every other ending.
    bool refused = false;
    try {
        outcome->get();
    } catch (const InsecureTransportError &) {
        refused = true;
    } catch (...) {
    }
    EXPECT_EQ(refused, !GetParam().allowed);

    if (!GetParam().allowed) {
        bool streamRefused = false;
        // Streams must apply the same rule as calls. The flag is read right after listen() without
        // running the event loop, so the refusal has to reach the error handler before listen()
        // returns.
        client.openStream<QString>(QStringLiteral("chat"), QStringLiteral("connect"), {}, {})
            .listen(nullptr, [](const QString &) {}, [&streamRefused](const std::exception_ptr &error) {
                try {
                    std::rethrow_exception(error);
                } catch (const InsecureTransportError &) {
                    streamRefused = true;
                } catch (...) {
                }
            });
        EXPECT_TRUE(streamRefused);
    }
}

INSTANTIATE_TEST_SUITE_P(Urls, Transport, ::testing::Values(
    TransportCase{"loopback_v4", "http://127.0.0.1:9/", true},
    TransportCase{"loopback_v4_other", "http://127.8.0.1:9/", true},
    TransportCase{"loopback_v6", "http://[::1]:9/", true},
    TransportCase{"localhost", "http://LocalHost:9/", true},
    TransportCase{"https", "https://127.0.0.1:9/", true},
    TransportCase{"http_remote_name", "http://api.example.com/", false},
    TransportCase{"http_lan_address", "http://192.168.1.20:8080/", false},
    TransportCase{"localhost_lookalike", "http://localhost.example.com/", false},
    TransportCase{"other_scheme", "ftp://127.0.0.1/", false},
    TransportCase{"no_url", "", false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing
