// tests/server/sign_in_limits_test.cpp: failed sign-ins and password-reset codes slowed per
// account and per address, the right password answered at once whatever strangers failed before
// (also from the owner's own address: every local caller is 127.0.0.1), the failures kept across a
// restart, and a refresh token's wrong secret kept apart from the replay of a replaced one.
#include "protocol/client/call_errors.h"
#include "server/auth/password_worker.h"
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
    // The same data on a server started again, whose first failures beyond the free ones wait `unit`.
    void restartWithDelayUnit(std::chrono::milliseconds unit)
    {
        ServerOptions options = server->options();
        options.signInDelayUnit = unit;
        restartOnTheSamePort(options);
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

// Strangers' failures, all from loopback, and then the owner's right password.
struct LockOutCase
{
    const char *name;
    int unknownAddresses;   // wrong sign-ins for addresses that have no account
    int ownersAccount;      // wrong passwords for the owner's own address
    bool restart;           // the server restarts between the failures and the owner's sign-in
};

class SignInLockOut : public SignInLimits, public ::testing::WithParamInterface<LockOutCase>
{
};

TEST_P(SignInLockOut, TheOwnersRightPasswordIsAnsweredAtOnce)
{
    restartWithDelayUnit(0ms);   // the statuses are what counts here; the waits have their own test
    registerAuthor(ann);
    for (int i = 0; i < GetParam().unknownAddresses; ++i)
        EXPECT_EQ(loginStatus(QStringLiteral("guess%1@example.com").arg(i), wrong), 401);
    for (int i = 0; i < GetParam().ownersAccount; ++i)
        EXPECT_EQ(loginStatus(ann, wrong), 401);
    if (GetParam().restart)
        restartWithDelayUnit(0ms);
    EXPECT_EQ(loginStatus(ann, right), 200);
    EXPECT_EQ(loginStatus(ann, wrong), 401) << "and the next wrong one is still refused";
}

INSTANTIATE_TEST_SUITE_P(Strangers, SignInLockOut, ::testing::Values(
    LockOutCase{"twenty_unknown_addresses", 20, 0, false},
    LockOutCase{"five_wrong_passwords", 0, 5, false},
    LockOutCase{"fifty_wrong_passwords", 0, 50, false},
    LockOutCase{"both_then_a_restart", 25, 10, true}),
    [](const auto &info) { return std::string(info.param.name); });

// A failure beyond the free ones is answered only after its wait, while the owner signs in
// meanwhile; the failures so far still count after a restart.
TEST_F(SignInLimits, AFailureWaitsItsTurnWhileTheOwnerSignsInMeanwhile)
{
    registerAuthor(ann);
    for (int i = 0; i < SignInThrottle::kFreeFailures; ++i)
        EXPECT_EQ(loginStatus(ann, wrong), 401) << "answered at once";
    restartWithDelayUnit(1s);
    const auto guess = protocol::testing::start(login(ann, wrong));
    ASSERT_TRUE(spinUntil([&] { return clock.hasTimerAt(clock.elapsed() + 1s); })) << "the fourth failure waits 1 s";
    EXPECT_FALSE(guess->done);
    EXPECT_EQ(loginStatus(ann, right), 200) << "the owner is not held behind the guess";
    clock.advance(1s);
    ASSERT_TRUE(spinUntil([&] { return guess->done; }));
    EXPECT_TRUE(guess->error);
}

// A crowd of strangers trying unknown addresses at once, all from loopback as the owner is: their
// derivations wait in one queue of their own, so the owner's sign-in takes the next turn and is
// answered while most of theirs still wait; those beyond the strangers' budget are refused
// without a derivation. What is checked is the order, not the time.
TEST_F(SignInLimits, TheOwnerSignsInAheadOfACrowdOfStrangers)
{
    ServerOptions options = server->options();
    options.signInDelayUnit = 0ms;
    options.passwordIterations = 200'000;   // a derivation long enough for the crowd to queue up
    restartOnTheSamePort(options);
    registerAuthor(ann);

    constexpr int kStrangers = 40;
    std::vector<std::shared_ptr<protocol::testing::Outcome<void>>> strangers;
    for (int i = 0; i < kStrangers; ++i)
        strangers.push_back(protocol::testing::start(login(QStringLiteral("stranger%1@example.com").arg(i), wrong)));
    const auto answered = [&] {
        return int(std::ranges::count_if(strangers, [](const auto &each) { return each->done; }));
    };
    // Once those beyond the budget are answered, every stranger has arrived and the rest wait.
    ASSERT_TRUE(spinUntil([&] { return answered() >= kStrangers - PasswordWorker::kWaitingPerSubject - PasswordWorker::kThreads; }));
    const auto owner = protocol::testing::start(login(ann, right));
    ASSERT_TRUE(spinUntil([&] { return owner->done; }));
    EXPECT_NO_THROW(owner->get());
    EXPECT_GE(kStrangers - answered(), PasswordWorker::kWaitingPerSubject / 2) << "the owner waited behind the strangers";

    ASSERT_TRUE(spinUntil([&] { return answered() == kStrangers; }));
    for (const auto &stranger : strangers) {
        try {
            stranger->get();
            ADD_FAILURE() << "a stranger signed in";
        } catch (const ServerCallException &refused) {
            EXPECT_EQ(refused.statusCode(), 401);
        }
    }
}

// What an attacker who guesses one account without pause gets: the waits double from 1 s to a
// minute, so after the first minute a guess costs a minute.
struct DelayCase
{
    const char *name;
    int failures;
    std::chrono::milliseconds delay;
};

class SignInDelay : public ::testing::TestWithParam<DelayCase>
{
};

TEST_P(SignInDelay, GrowsWithTheFailuresOfTheWindow)
{
    EXPECT_EQ(SignInThrottle::delayAfter(GetParam().failures, 1s), GetParam().delay);
}

INSTANTIATE_TEST_SUITE_P(Failures, SignInDelay, ::testing::Values(
    DelayCase{"first", 1, 0ms}, DelayCase{"third", 3, 0ms}, DelayCase{"fourth", 4, 1s}, DelayCase{"fifth", 5, 2s},
    DelayCase{"ninth", 9, 32s}, DelayCase{"tenth", 10, 60s}, DelayCase{"thousandth", 1000, 60s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SignInGuessing, AnHourOfGuessingOneAccountGetsFewTries)
{
    // The attacker sends the next guess as soon as the last is answered; failures older than the
    // window stop counting.
    std::vector<std::chrono::milliseconds> failures;
    std::chrono::milliseconds now{0};
    while (now < std::chrono::hours(1)) {
        std::erase_if(failures, [&](auto at) { return at <= now - SignInThrottle::kWindow; });
        failures.push_back(now);
        now += SignInThrottle::delayAfter(int(failures.size()), 1s) + 1ms;
    }
    // About one a minute once the waits have grown: what a lock-out of 5 per 15 minutes gave, three
    // times over, but without locking the owner out.
    EXPECT_LE(failures.size(), 70u);
}

TEST_F(SignInLimits, WrongResetCodesAreSlowedAndDoNotHoldSignIn)
{
    restartWithDelayUnit(0ms);
    registerAuthor(ann);
    const auto device = newClient(ann);
    EmailSignIn reset(*device->client, *device->sessions);
    for (int i = 0; i < 3 * SignInThrottle::kFreeFailures; ++i) {
        finish(reset.startPasswordReset(ann));
        EXPECT_EQ(statusOf(reset.verifyPasswordResetCode(QStringLiteral("wrong"))), 400);
    }
    EXPECT_EQ(loginStatus(ann, right), 200) << "failed resets do not hold sign-in";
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
