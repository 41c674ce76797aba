// tests/server/stream_lifetime_test.cpp: a method stream lives as long as the session and the
// access token it was opened with, as the token's calls do: a replayed refresh token, the token's
// expiry, its renewal and signing out each close the stream at once ("done", which the client
// answers by opening it again with its current token), and nothing reaches it afterwards.
#include "tests/server/server_fixture.h"

#include <QWebSocket>

namespace brevadine::server::testing {
namespace {

using namespace std::chrono_literals;

struct LifetimeCase
{
    const char *name;
    // What ends the stream opened with `author`'s current token.
    std::function<void(SignedInAuthor &author, protocol::testing::ManualClock &clock, const QString &replacedRefresh)> end;
};

class StreamLifetime : public ServerFixture, public ::testing::WithParamInterface<LifetimeCase>
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        device = registerAuthor(QStringLiteral("ann@example.com"));
        writer = logIn(QStringLiteral("ann@example.com"));   // another device: its writes reach the stream
        project = finish(writer->client->projects.createProject(
            NewProjectRequest{.authorProfile = writer->profile, .name = QStringLiteral("Winter")}));
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [this](const QString &text) {
            frames.push_back(Json::parse(text.toStdString()));
        });
    }

    // Opens the project's update stream with the device's token, as the client does.
    void openStream()
    {
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/websocket").arg(server->port())));
        ASSERT_TRUE(spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        Json data = Json::object();
        data["cid"] = "c1";
        data["en"] = "projectUpdates";
        data["m"] = "connect";
        data["args"] = Json{{"projectId", project.id.toString().toStdString()}}.dump();
        data["auth"] = ("Bearer " + device->sessions->session()->token).toStdString();
        socket.sendTextMessage(QString::fromStdString(Json{{"type", "omsc"}, {"data", data}}.dump()));
        ASSERT_TRUE(spinUntil([&] { return count("omsr") == 1; }));
        ASSERT_EQ(frames.back()["data"]["res"], "success");
    }
    int count(const char *type) const
    {
        return int(std::ranges::count_if(frames, [type](const Json &frame) { return frame["type"] == type; }));
    }
    void write(const QString &name)
    {
        finish(writer->client->projects.updateProject(UpdateProjectRequest{.projectId = project.id, .name = name}));
    }

    std::unique_ptr<SignedInAuthor> device;
    std::unique_ptr<SignedInAuthor> writer;
    Project project;
    QWebSocket socket;
    std::vector<Json> frames;
};

TEST_P(StreamLifetime, TheStreamEndsAtOnceAndHearsNothingMore)
{
    // A renewal first, so that a replaced refresh token exists to be replayed.
    const QString replaced = *device->sessions->session()->refreshToken;
    finish(device->sessions->refresh(true));
    openStream();
    write(QStringLiteral("Winter I"));
    ASSERT_TRUE(spinUntil([&] { return count("msm") == 1; })) << "the open stream hears the other device's write";

    GetParam().end(*device, clock, replaced);
    EXPECT_EQ(server->openStreamCount(), 0) << "closed as the event happened, not at the next sweep";
    ASSERT_TRUE(spinUntil([&] { return count("cmsc") == 1; }));
    const Json &close = *std::ranges::find_if(frames, [](const Json &frame) { return frame["type"] == "cmsc"; });
    EXPECT_EQ(close["data"]["cid"], "c1");
    EXPECT_EQ(close["data"]["cr"], "done");

    write(QStringLiteral("Winter II"));
    protocol::testing::settle();
    EXPECT_EQ(count("msm"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, StreamLifetime, ::testing::Values(
    LifetimeCase{"replay", [](SignedInAuthor &author, auto &, const QString &replaced) {
        // Someone who copied the refresh token before its renewal uses it: the session ends.
        EXPECT_TRUE(protocol::testing::failureOf<ServerException>(author.client->jwtRefresh.refreshAccessToken(replaced)));
    }},
    LifetimeCase{"expiry", [](SignedInAuthor &, auto &clock, const QString &) {
        clock.advance(ServerOptions().accessTokenLifetime + 1s);
    }},
    LifetimeCase{"renewal", [](SignedInAuthor &author, auto &, const QString &) {
        finish(author.sessions->refresh(true));
    }},
    LifetimeCase{"sign_out", [](SignedInAuthor &author, auto &, const QString &) {
        finish(author.sessions->signOut());
    }}),
    [](const auto &info) { return std::string(info.param.name); });

// A stream opened with the renewed token goes on: only the token it was opened with ends it.
TEST_F(StreamLifetime, AStreamOpenedWithTheRenewedTokenHearsTheWrites)
{
    finish(device->sessions->refresh(true));
    openStream();
    write(QStringLiteral("Winter I"));
    ASSERT_TRUE(spinUntil([&] { return count("msm") == 1; }));
    EXPECT_EQ(count("cmsc"), 0);
}

} // namespace
} // namespace brevadine::server::testing
