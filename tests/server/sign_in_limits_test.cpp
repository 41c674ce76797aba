// tests/server/sign_in_limits_test.cpp: failed sign-ins and password resets held per account and
// per address (answered 429, which the client shows as "Too many failed ... attempts"), sign-ins
// sent all at once held to the same limit, and a refresh token's wrong secret kept apart from
// the replay of a replaced one.
#include "protocol/client/call_errors.h"
#include "server/auth/sign_in_throttle.h"
#include "tests/server/server_fixture.h"

namespace brevadine::server::testing {
namespace {

using namespace std::chrono_literals;

class SignInLimits : public ServerFixture
{
protected:
    // 200, or the status the call failed with.
    int loginStatus(const QString &email, const QString &password)
    {
        return statusOf(login(email, password));
    }
    QCoro::Task<> login(QString email, QString password)
    {
        auto device = newClient(email);
        EmailSignIn flow(*device->client, *device->sessions);
        co_await flow.login(email, password);
    }
    static int statusOf(QCoro::Task<> task)
    {
        try {
            finish(std::move(task));
            return 200;
        } catch (const ServerCallException &error) {
            return error.statusCode();
        }
    }
    QString logText() const
    {
        QFile log(server->logPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    const QString ann = QStringLiteral("ann@example.com");
    const QString right = QString::fromLatin1(kPassword);
    const QString wrong = QStringLiteral("not the password");
};

TEST_F(SignInLimits, AnAccountIsHeldAfterItsFailuresEvenWithTheRightPassword)
{
    registerAuthor(ann);
    registerAuthor(QStringLiteral("bob@example.com"));
    for (int i = 0; i < SignInThrottle::kFailuresPerAccount; ++i)
        EXPECT_EQ(loginStatus(ann, wrong), 401);
    EXPECT_EQ(loginStatus(ann, right), 429);
    EXPECT_EQ(loginStatus(QStringLiteral("bob@example.com"), right), 200) << "another account is not held";
    clock.advance(SignInThrottle::kWindow + 1min);
    EXPECT_EQ(loginStatus(ann, right), 200);
}

TEST_F(SignInLimits, AnAddressIsHeldAfterItsFailuresAcrossAccounts)
{
    registerAuthor(ann);
    // Unknown addresses count the same as known ones: the answer tells nothing either way.
    for (int i = 0; i < SignInThrottle::kFailuresPerAddress; ++i)
        EXPECT_EQ(loginStatus(QStringLiteral("guess%1@example.com").arg(i), wrong), 401);
    EXPECT_EQ(loginStatus(ann, right), 429);
}

TEST_F(SignInLimits, SignInsSentAtOnceAreHeldToTheSameLimit)
{
    registerAuthor(ann);
    std::vector<QCoro::Task<>> running;
    for (int i = 0; i < 2 * SignInThrottle::kFailuresPerAccount; ++i)
        running.push_back(login(ann, wrong));
    std::map<int, int> statuses;
    for (QCoro::Task<> &task : running)
        ++statuses[statusOf(std::move(task))];
    EXPECT_EQ(statuses[401], SignInThrottle::kFailuresPerAccount);
    EXPECT_EQ(statuses[429], SignInThrottle::kFailuresPerAccount);
}

TEST_F(SignInLimits, WrongResetCodesHoldTheAccountsResets)
{
    registerAuthor(ann);
    const auto device = newClient(ann);
    EmailSignIn reset(*device->client, *device->sessions);
    for (int i = 0; i < SignInThrottle::kFailuresPerAccount; ++i) {
        finish(reset.startPasswordReset(ann));
        EXPECT_EQ(statusOf(reset.verifyPasswordResetCode(QStringLiteral("wrong"))), 400);
    }
    EXPECT_EQ(statusOf(reset.startPasswordReset(ann)), 429);
    EXPECT_EQ(loginStatus(ann, right), 200) << "a held reset does not hold sign-in";
}

TEST_F(SignInLimits, AWrongSecretLeavesTheSessionAndOnlyAReplayEndsIt)
{
    const auto author = registerAuthor(ann);
    const QString first = *author->sessions->session()->refreshToken;
    const QString sessionId = first.section(u'.', 0, 0);
    const auto stranger = newClient(QStringLiteral("eve@example.com"));

    // Anyone who saw the session's id may send it with a secret of their own.
    const auto guessed = protocol::testing::failureOf<ServerException>(
        stranger->client->jwtRefresh.refreshAccessToken(sessionId + QStringLiteral(".guessed")));
    ASSERT_TRUE(guessed);
    EXPECT_TRUE(guessed->as<RefreshTokenInvalidSecretException>());
    EXPECT_TRUE(logText().contains(QStringLiteral("wrong secret was offered for session %1; the session stays").arg(sessionId)));
    const AuthSuccess renewed = finish(author->client->jwtRefresh.refreshAccessToken(first));
    ASSERT_TRUE(renewed.refreshToken);

    // The secret the renewal replaced, back again: a copy was taken, and the session ends.
    EXPECT_TRUE(protocol::testing::failureOf<ServerException>(stranger->client->jwtRefresh.refreshAccessToken(first)));
    EXPECT_TRUE(logText().contains(QStringLiteral("replaced refresh token of session %1 was used again").arg(sessionId)));
    const auto ended = protocol::testing::failureOf<ServerException>(
        author->client->jwtRefresh.refreshAccessToken(*renewed.refreshToken));
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->as<RefreshTokenNotFoundException>());
}

} // namespace
} // namespace brevadine::server::testing
