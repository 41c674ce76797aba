// tests/server/bad_input_test.cpp: calls the client would never send, straight over HTTP: each
// gets its status and body, and none of them writes anything.
#include "protocol/client/http_transport.h"
#include "server/storage/database.h"
#include "tests/server/first_chapter.h"
#include "tests/server/server_fixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>

namespace brevadine::server::testing {
namespace {

struct RawAnswer
{
    int status = 0;
    QByteArray body;
};

struct BadCall
{
    const char *name;
    const char *path;
    QByteArray body;
    enum class Token { None, Valid, Forged } token;
    int status;
    const char *bodyStart;   // what the body begins with; "": empty; nullptr: any reason text
};

class BadInput : public ServerFixture, public ::testing::WithParamInterface<BadCall>
{
protected:
    RawAnswer post(const QString &path, const QByteArray &body, const std::optional<QString> &authorization,
                   const QByteArray &verb = "POST")
    {
        QNetworkRequest request(QUrl(server->baseUrl() + path.mid(1)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (authorization)
            request.setRawHeader("authorization", authorization->toUtf8());
        QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }));
        RawAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
        reply->deleteLater();
        return answer;
    }
    qint64 rows(const char *table)
    {
        QSqlQuery query = server->database().run(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
        return query.next() ? query.value(0).toLongLong() : -1;
    }

    QNetworkAccessManager m_network;
};

QByteArray createProjectBody(const QString &name)
{
    // A minimal profile: the server reads only its id, and that must be the session's.
    return QStringLiteral(R"({"req":{"__className__":"NewProjectRequest","authorProfile":{"__className__":"AuthorProfile",)"
                          R"("id":"%1","authUserId":"%1"},"name":"%2"},"method":"createProject"})")
        .arg(QStringLiteral("00000000-0000-4000-8000-000000000000"), name)
        .toUtf8();
}

TEST_P(BadInput, GetsItsStatusAndWritesNothing)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const qint64 recordsBefore = rows("records");
    const qint64 sessionsBefore = rows("sessions");
    std::optional<QString> authorization;
    if (GetParam().token == BadCall::Token::Valid)
        authorization = QStringLiteral("Bearer ") + ann->sessions->session()->token;
    else if (GetParam().token == BadCall::Token::Forged)
        authorization = QStringLiteral("Bearer ") + ann->sessions->session()->token + QStringLiteral("x");

    const RawAnswer answer = post(QString::fromLatin1(GetParam().path), GetParam().body, authorization);
    EXPECT_EQ(answer.status, GetParam().status);
    if (!GetParam().bodyStart)
        EXPECT_FALSE(answer.body.isEmpty());
    else if (*GetParam().bodyStart == 0)
        EXPECT_TRUE(answer.body.isEmpty()) << answer.body.toStdString();
    else
        EXPECT_TRUE(answer.body.startsWith(GetParam().bodyStart)) << answer.body.toStdString();
    EXPECT_EQ(rows("records"), recordsBefore);
    EXPECT_EQ(rows("sessions"), sessionsBefore);
}

const QByteArray kTooLarge = QByteArray(R"({"name":")") + QByteArray(ServerOptions().maxBodyBytes + 1024 * 1024, 'a') + R"(","method":"x"})";
const QByteArray kTooDeep = QByteArray(100, '[') + QByteArray(100, ']');

// A request record of 300,000 keys, all but two unknown, and no name: read, and refused for the
// name, in about the time of any other call.
QByteArray manyKeysBody()
{
    QByteArray request = R"({"__className__":"NewProjectRequest","authorProfile":{"__className__":"AuthorProfile",)"
                         R"("id":"00000000-0000-4000-8000-000000000000","authUserId":"00000000-0000-4000-8000-000000000000"})";
    for (int key = 0; key < 300'000; ++key)
        request += ",\"k" + QByteArray::number(key) + "\":" + QByteArray::number(key);
    return R"({"req":)" + request + R"(},"method":"createProject"})";
}

INSTANTIATE_TEST_SUITE_P(Calls, BadInput, ::testing::Values(
    BadCall{"unknown_endpoint", "/nowhere", R"({"method":"createProject"})", BadCall::Token::Valid, 404, ""},
    BadCall{"unknown_method", "/projects", R"({"method":"dropEverything"})", BadCall::Token::Valid, 404, ""},
    BadCall{"malformed_json", "/projects", R"({"method":"createProject",)", BadCall::Token::Valid, 400,
            "The body is not readable JSON"},
    BadCall{"not_an_object", "/projects", R"(["createProject"])", BadCall::Token::Valid, 400, "The body must be"},
    BadCall{"no_method", "/projects", R"({"req":{}})", BadCall::Token::Valid, 400, "The body must name"},
    BadCall{"too_deep", "/projects", kTooDeep, BadCall::Token::Valid, 400, "The body is not readable JSON"},
    BadCall{"wrong_argument_type", "/projects", R"({"projectId":42,"method":"deleteProject"})", BadCall::Token::Valid,
            400, nullptr},
    BadCall{"missing_argument", "/projects", R"({"method":"renameBook"})", BadCall::Token::Valid, 400, nullptr},
    BadCall{"not_a_uuid", "/projects", R"({"sceneId":"scene-1","method":"deleteScene"})", BadCall::Token::Valid, 400, nullptr},
    BadCall{"too_large", "/projects", kTooLarge, BadCall::Token::Valid, 413, "The request body is larger"},
    BadCall{"many_keys", "/projects", manyKeysBody(), BadCall::Token::Valid, 400,
            "Argument req: Missing required field \"name\""},
    BadCall{"no_token", "/projects", createProjectBody(QStringLiteral("P")), BadCall::Token::None, 401, ""},
    BadCall{"forged_token", "/projects", createProjectBody(QStringLiteral("P")), BadCall::Token::Forged, 401, ""},
    // A read finds its caller on a reader thread: refused there the same way.
    BadCall{"no_token_on_a_read", "/projects", R"({"projectId":"00000000-0000-4000-8000-000000000000","method":"getBooksForProject"})",
            BadCall::Token::None, 401, ""},
    BadCall{"forged_token_on_a_read", "/projects", R"({"projectId":"00000000-0000-4000-8000-000000000000","method":"getBooksForProject"})",
            BadCall::Token::Forged, 401, ""},
    BadCall{"another_authors_profile", "/projects", createProjectBody(QStringLiteral("P")), BadCall::Token::Valid, 403, ""},
    BadCall{"malformed_refresh_token", "/jwtRefresh", R"({"refreshToken":"garbage","method":"refreshAccessToken"})",
            BadCall::Token::None, 401, R"({"className":"auth_core.RefreshTokenMalformedException")"}),
    [](const auto &info) { return std::string(info.param.name); });

// What a client other than ours sends, byte for byte: the status line that comes back.
QByteArray statusLineOf(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    EXPECT_TRUE(spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(request);
    QByteArray answer;
    EXPECT_TRUE(spinUntil([&] {
        answer += socket.readAll();
        return answer.contains("\r\n") || socket.state() != QAbstractSocket::ConnectedState;
    }));
    return answer.left(answer.indexOf("\r\n"));
}

QByteArray rawCall(const QByteArray &headers, const QByteArray &body, const QByteArray &path = "/emailIdp")
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "Content-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

struct RawCase
{
    const char *name;
    QByteArray request;
    const char *statusLine;
};

class RawRequests : public BadInput {};

// Each is refused and writes nothing; a registration would otherwise add a request row.
TEST_F(RawRequests, AreRefusedBeforeTheyBecomeCalls)
{
    const QByteArray registration = R"({"email":"eve@example.com","method":"startRegistration"})";
    const std::vector<RawCase> cases{
        {"the client's own form is served", rawCall("Content-Type: application/json\r\n", R"({"method":"nothing"})"),
         "HTTP/1.1 404 Not Found"},
        {"a text/plain body, as a page's form sends", rawCall("Content-Type: text/plain\r\n", registration),
         "HTTP/1.1 415 Unsupported Media Type"},
        {"no media type", rawCall({}, registration), "HTTP/1.1 415 Unsupported Media Type"},
        {"a browser's cross-origin request",
         rawCall("Content-Type: application/json\r\nOrigin: http://evil.example\r\n", registration),
         "HTTP/1.1 403 Forbidden"},
        {"a browser's request without an origin",
         rawCall("Content-Type: application/json\r\nSec-Fetch-Site: cross-site\r\n", registration),
         "HTTP/1.1 403 Forbidden"},
        {"bytes after a NUL", rawCall("Content-Type: application/json\r\n", registration + QByteArray(1, '\0') + "junk"),
         "HTTP/1.1 400 Bad Request"},
        {"a NUL in the e-mail address",
         rawCall("Content-Type: application/json\r\n", R"({"email":"eve\u0000@example.com","method":"startRegistration"})"),
         "HTTP/1.1 400 Bad Request"},
        // Answered from the head alone: the 400 MB are never sent.
        {"a declared length above the limit",
         "POST /emailIdp HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 400000000\r\n\r\n{",
         "HTTP/1.1 413 Content Too Large"},
        {"a chunked body past the limit",
         "POST /emailIdp HTTP/1.1\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
             + QByteArray::number(ServerOptions().maxBodyBytes, 16) + "\r\n" + QByteArray(ServerOptions().maxBodyBytes, ' ') + "\r\n10\r\n",
         "HTTP/1.1 413 Content Too Large"},
        {"a stream upgrade from a web page",
         "GET /v1/websocket HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: http://evil.example\r\n\r\n",
         "HTTP/1.1 403 Forbidden"},
    };
    const qint64 requestsBefore = rows("auth_requests");
    for (const RawCase &raw : cases)
        EXPECT_EQ(statusLineOf(server->port(), raw.request), raw.statusLine) << raw.name;
    EXPECT_EQ(rows("auth_requests"), requestsBefore);
}

// A caller without a token, or with a forged one, is answered from the head alone (its six
// megabytes are never sent), or stopped once its body passes the small limit of a sign-in; one
// with a session sends its big body as ever, declared or chunked.
TEST_F(RawRequests, ACallerWithoutASessionIsRefusedBeforeItsBodyIsRead)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const QByteArray valid = "Authorization: Bearer " + ann->sessions->session()->token.toUtf8() + "\r\n";
    const QByteArray forged = "Authorization: Bearer " + QByteArray(43, 'f') + "\r\n";
    const auto headOnly = [](const char *path, const QByteArray &authorization) {
        return "POST " + QByteArray(path) + " HTTP/1.1\r\nContent-Type: application/json\r\n" + authorization
            + "Content-Length: 6000000\r\n\r\n[[[[";
    };
    const auto chunked = [](const char *path, const QByteArray &authorization, const QByteArray &body) {
        return "POST " + QByteArray(path) + " HTTP/1.1\r\nContent-Type: application/json\r\n" + authorization
            + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
    };
    const Project project = finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = "P"}));
    const Book book = finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("B")}));
    const Scene scene = addFirstChapter(*ann->client, book.drafts->front().id).scenes->front();
    const QByteArray bigSave = QStringLiteral(R"({"sceneId":"%1","content":"%2","wordCount":1,"wordCountDiff":1,)"
                                              R"("characterCount":1,"method":"saveSceneContent"})")
                                   .arg(scene.id.toString(), QString(200 * 1024, u'a'))
                                   .toUtf8();
    const QByteArray nested = QByteArray(100 * 1024, '[');
    const std::vector<RawCase> cases{
        {"no token for a method that needs one", headOnly("/projects", {}), "HTTP/1.1 401 Unauthorized"},
        {"a session's endpoint", headOnly("/auth_core.status", {}), "HTTP/1.1 401 Unauthorized"},
        {"an endpoint nobody serves", headOnly("/nowhere", {}), "HTTP/1.1 404 Not Found"},
        {"no token for sign-in", headOnly("/emailIdp", {}), "HTTP/1.1 413 Content Too Large"},
        {"a chunked body for sign-in past its limit", chunked("/emailIdp", {}, nested), "HTTP/1.1 413 Content Too Large"},
        {"a forged token for a method that needs one", headOnly("/projects", forged), "HTTP/1.1 401 Unauthorized"},
        {"a forged token, chunked", chunked("/projects", forged, bigSave), "HTTP/1.1 401 Unauthorized"},
        {"a forged token for sign-in", headOnly("/emailIdp", forged), "HTTP/1.1 413 Content Too Large"},
        {"a forged token with a small body", rawCall(forged + "Content-Type: application/json\r\n", R"({"method":"getProjectsForAuthor"})", "/projects"),
         "HTTP/1.1 401 Unauthorized"},
        {"a big call of a session", rawCall(valid + "Content-Type: application/json\r\n", bigSave, "/projects"),
         "HTTP/1.1 200 OK"},
        {"a big chunked call of a session", chunked("/projects", valid, bigSave), "HTTP/1.1 200 OK"},
    };
    for (const RawCase &raw : cases)
        EXPECT_EQ(statusLineOf(server->port(), raw.request), raw.statusLine) << raw.name;
}

// A server taking bodies of up to 32 MiB, and refused bodies of 30 MiB.
class RefusedBigBodies : public BadInput
{
protected:
    static constexpr qsizetype kBodyBytes = 30 * 1024 * 1024;

    RefusedBigBodies()
    {
        if (store.missing())
            return;
        ServerOptions options;
        options.dataDir = dir.path();
        options.databaseUrl = store.url();
        options.passwordIterations = 1000;
        options.logToStderr = false;
        options.maxBodyBytes = 32 * 1024 * 1024;
        startOnAPortOfItsOwn(options);
    }

    const QByteArray m_body = QByteArray(kBodyBytes, '[');
};

// Refused from the head, a client that sends its whole body first reads the whole answer and
// then the connection's end.
TEST_F(RefusedBigBodies, EndTheirConnectionAfterTheAnswer)
{
    const std::vector<RawCase> cases{
        {"no token for a method that needs one", rawCall("Content-Type: application/json\r\n", m_body, "/projects"),
         "HTTP/1.1 401 Unauthorized"},
        {"no token for sign-in", rawCall("Content-Type: application/json\r\n", m_body, "/emailIdp"),
         "HTTP/1.1 413 Content Too Large"},
        {"a page's form", rawCall("Content-Type: text/plain\r\n", m_body, "/projects"),
         "HTTP/1.1 415 Unsupported Media Type"},
    };
    for (const RawCase &raw : cases) {
        QTcpSocket socket;
        bool ended = false;
        QByteArray answer;
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [&] { ended = true; });
        QObject::connect(&socket, &QTcpSocket::errorOccurred, [&] { ended = true; });
        socket.connectToHost(QStringLiteral("127.0.0.1"), server->port());
        socket.write(raw.request);
        EXPECT_TRUE(spinUntil([&] { return ended; })) << raw.name;
        answer += socket.readAll();
        EXPECT_EQ(answer.left(answer.indexOf("\r\n")), raw.statusLine) << raw.name;
        EXPECT_TRUE(answer.contains("\r\nConnection: close\r\n")) << raw.name;
    }
}

// The clients that send big bodies get the refusal itself, not a broken connection.
TEST_F(RefusedBigBodies, ReachOurClientAndQtsAsTheirAnswer)
{
    protocol::HttpTransport transport;
    protocol::HttpReply *ours = transport.post(QUrl(server->baseUrl() + QStringLiteral("projects")),
                                               {{"Content-Type", "application/json"}}, m_body);
    ASSERT_TRUE(spinUntil([&] { return ours->isFinished(); }));
    EXPECT_FALSE(ours->socketFailed()) << ours->errorString().toStdString();
    EXPECT_EQ(ours->status(), 401);
    ours->deleteLater();

    EXPECT_EQ(post(QStringLiteral("/projects"), m_body, std::nullopt).status, 401);
}

TEST_F(RawRequests, OneConnectionCarriesCallAfterCall)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server->port());
    const QByteArray call = rawCall("Content-Type: application/json\r\n", R"({"method":"nothing"})");
    socket.write(call + call);   // the second sent before the first is answered
    QByteArray answers;
    EXPECT_TRUE(spinUntil([&] {
        answers += socket.readAll();
        return answers.count("HTTP/1.1 404") == 2;
    }));
}

// A write the database cannot take (here: SQLite at its page limit, as on a full disk) fails
// the call with a reason, and the next call is served as usual.
TEST_F(BadInput, AFailedWriteAnswersWithAReason)
{
    if (!store.url().isEmpty())
        GTEST_SKIP() << "the page limit is SQLite's";
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const Project project = finish(ann->client->projects.createProject(
        NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("P")}));
    const Book book = finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("B")}));
    const Scene scene = addFirstChapter(*ann->client, book.drafts->front().id).scenes->front();
    QSqlQuery pages = server->database().run(QStringLiteral("PRAGMA page_count"));
    ASSERT_TRUE(pages.next());
    server->database().run(QStringLiteral("PRAGMA max_page_count = %1").arg(pages.value(0).toLongLong()));

    const QByteArray save = QStringLiteral(R"({"sceneId":"%1","content":"%2","wordCount":1,"wordCountDiff":1,)"
                                           R"("characterCount":1,"method":"saveSceneContent"})")
                                .arg(scene.id.toString(), QString(1024 * 1024, u'a'))
                                .toUtf8();
    const RawAnswer full = post(QStringLiteral("/projects"), save, QStringLiteral("Bearer ") + ann->sessions->session()->token);
    EXPECT_EQ(full.status, 500);
    EXPECT_EQ(full.body, "The server's disk is full: the call was not stored");
    EXPECT_EQ(finish(ann->client->projects.getSceneContent(scene.id)), std::nullopt);
}

TEST_F(BadInput, OnlyPostIsACall)
{
    EXPECT_EQ(post(QStringLiteral("/projects"), {}, std::nullopt, "GET").status, 405);
}

TEST_F(BadInput, AWrongCodeCountsAgainstItsRequestUntilItIsSpent)
{
    const QString email = QStringLiteral("cat@example.com");
    const RawAnswer started = post(QStringLiteral("/emailIdp"),
                                   QStringLiteral(R"({"email":"%1","method":"startRegistration"})").arg(email).toUtf8(),
                                   std::nullopt);
    ASSERT_EQ(started.status, 200);
    const QString code = codeFromLog(email);
    const QByteArray wrong = code == u"00000000" ? "11111111" : "00000000";
    auto verify = [&](const QByteArray &value) {
        return post(QStringLiteral("/emailIdp"),
                    QByteArray(R"({"accountRequestId":)") + started.body + R"(,"verificationCode":")" + value
                        + R"(","method":"verifyRegistrationCode"})",
                    std::nullopt);
    };
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(verify(wrong).status, 400);
    EXPECT_EQ(verify(code.toUtf8()).status, 400);   // five misses spend the request
}

// New requests would otherwise give a fresh five guesses each, without end.
TEST_F(BadInput, CodesForOneAddressAreFewAndOnlyTheNewestWorks)
{
    const QString email = QStringLiteral("dan@example.com");
    auto start = [&] {
        const RawAnswer started = post(QStringLiteral("/emailIdp"),
                                       QStringLiteral(R"({"email":"%1","method":"startRegistration"})").arg(email).toUtf8(),
                                       std::nullopt);
        EXPECT_EQ(started.status, 200);
        return std::pair(started.body, codeFromLog(email));
    };
    auto verify = [&](const QByteArray &request, const QString &code) {
        return post(QStringLiteral("/emailIdp"),
                    QByteArray(R"({"accountRequestId":)") + request + R"(,"verificationCode":")" + code.toUtf8()
                        + R"(","method":"verifyRegistrationCode"})",
                    std::nullopt).status;
    };
    const auto [first, firstCode] = start();
    const auto [second, secondCode] = start();
    EXPECT_EQ(verify(first, firstCode), 400) << "an older code is spent by a newer request";
    start();
    const auto [fourth, lastLoggedCode] = start();   // the limit: no code is made for it
    EXPECT_EQ(verify(fourth, lastLoggedCode), 400);
    clock.advance(std::chrono::minutes(16));
    const auto [fifth, fifthCode] = start();
    EXPECT_EQ(verify(fifth, fifthCode), 200);
}

} // namespace
} // namespace brevadine::server::testing
