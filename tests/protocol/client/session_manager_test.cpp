// tests/protocol/client/session_manager_test.cpp: the session of the device against an HTTP
// server in the test: the header, renewing the token, signing out, restoring at start-up.
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/session_fixture.h"
#include "tests/protocol/client/silent_session_store.h"
#include "tests/support/qt_printers.h"

namespace brevadine::protocol::testing {
namespace {

using namespace std::chrono_literals;

const QString kRefreshPath = QStringLiteral("/jwtRefresh");
const QString kStatusPath = QStringLiteral("/auth_core.status");
// A 401 with this envelope is a verdict on the refresh token and ends the session. Other failures
// of the renewal, such as a bare 500 or 503, leave the session in place.
const QByteArray kRefusal = R"({"className":"auth_core.RefreshTokenExpiredException","data":{}})";

class Sessions : public SessionFixture
{
protected:
    AuthSuccess session(const QString &token, std::optional<qint64> expiresInSeconds,
                        std::optional<QString> refreshToken = QStringLiteral("refresh-1"))
    {
        std::optional<Timestamp> expiresAt;
        // The expiry is counted from the manual clock, not from real time, so 31 means 31 000 ms
        // after the clock's present moment and stays that far away until a test moves it. A
        // negative number gives a token already expired, and no number a token without an expiry.
        if (expiresInSeconds)
            expiresAt = Timestamp::fromMillisecondsSinceEpoch(clock.currentTime().millisecondsSinceEpoch() + *expiresInSeconds * 1000);
        return AuthSuccess{.authStrategy = QStringLiteral("jwt"), .token = token, .tokenExpiresAt = expiresAt,
                           .refreshToken = std::move(refreshToken),
                           .authUserId = Uuid::parse(u"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"), .scopeNames = {}};
    }
    QByteArray renewed(const QString &token = QStringLiteral("token-2"))
    {
        // The answer to a renewal is a whole session in its text form. Its token lasts 3600 s, far
        // beyond the renewal margin, so the next request for a header doesn't start another
        // renewal.
        return session(token, 3600, QStringLiteral("refresh-2")).toString().toUtf8();
    }
    std::vector<QString> paths() const
    {
        std::vector<QString> found;
        for (const RecordedRequest &request : server.requests())
            found.push_back(request.path);
        return found;
    }
};

TEST_F(Sessions, GivesTheBearerHeaderWithoutRenewingATokenThatLasts)
{
    EXPECT_EQ(finish(sessions.authHeaderValue()), std::nullopt);
    // 31 s is the shortest whole second that still counts as lasting: the rows of
    // RefreshConditions renew at 30 and skip at 31.
    finish(sessions.startSession(session(QStringLiteral("token-1"), 31)));
    EXPECT_EQ(finish(sessions.authHeaderValue()), QStringLiteral("Bearer token-1"));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(store.text && store.text->contains(u"token-1"));
}

struct SkipCase
{
    const char *name;
    std::optional<qint64> expiresIn;
    bool hasRefreshToken;
    bool force;
    RefreshOutcome outcome;
};

void PrintTo(const SkipCase &row, std::ostream *out)
{
    *out << row.name;
}

class RefreshConditions : public Sessions, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(RefreshConditions, RenewOnlyWhatIsAboutToExpireUnlessForced)
{
    // The answer is ready for the rows that should skip as well. A renewal that should not happen
    // would then succeed, and both the outcome and the number of requests would give it away.
    server.script(kRefreshPath, Answer{200, renewed()});
    finish(sessions.startSession(session(QStringLiteral("token-1"), GetParam().expiresIn,
                                         GetParam().hasRefreshToken ? std::make_optional(QStringLiteral("refresh-1")) : std::nullopt)));
    EXPECT_EQ(finish(sessions.refresh(GetParam().force)), GetParam().outcome);
    EXPECT_EQ(server.requestsTo(kRefreshPath).size(), GetParam().outcome == RefreshOutcome::Success ? 1u : 0u);
}

// The margin of 30 s includes its end. Force overrides the expiry but not a missing refresh token,
// since without one there is nothing to renew with. A token without an expiry is never about to
// expire, so it is skipped.
INSTANTIATE_TEST_SUITE_P(Sessions, RefreshConditions, ::testing::Values(
    SkipCase{"expires_later", 31, true, false, RefreshOutcome::Skipped},
    SkipCase{"expires_within_the_margin", 30, true, false, RefreshOutcome::Success},
    SkipCase{"expired", -5, true, false, RefreshOutcome::Success},
    SkipCase{"no_expiry", std::nullopt, true, false, RefreshOutcome::Skipped},
    SkipCase{"no_refresh_token", 5, false, false, RefreshOutcome::Skipped},
    SkipCase{"forced", 3600, true, true, RefreshOutcome::Success},
    SkipCase{"forced_without_refresh_token", 3600, false, true, RefreshOutcome::Skipped}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Sessions, RenewsAnExpiringTokenOnceForEveryoneWhoAsks)
{
    server.script(kRefreshPath, Answer{200, renewed()});
    finish(sessions.startSession(session(QStringLiteral("token-1"), 10)));
    // Both requests for a header begin before the event loop can bring the renewal's answer. The
    // second has to join the renewal already under way, so one request is sent and both callers
    // get token-2.
    const auto first = start(sessions.authHeaderValue());
    const auto second = start(sessions.authHeaderValue());
    ASSERT_TRUE(spinUntil([&] { return first->done && second->done; }));
    EXPECT_EQ(first->get(), QStringLiteral("Bearer token-2"));
    EXPECT_EQ(second->get(), QStringLiteral("Bearer token-2"));

    const std::vector<RecordedRequest> refreshes = server.requestsTo(kRefreshPath);
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].body.toStdString(), R"({"refreshToken":"refresh-1","method":"refreshAccessToken"})");
    // The renewal goes out without a header. Asking for one would need a fresh token, and so the
    // very renewal that is being made.
    EXPECT_EQ(refreshes[0].header("authorization"), std::nullopt);
    EXPECT_TRUE(store.text && store.text->contains(u"token-2"));
}

TEST_F(Sessions, ARefusedRenewalSignsOutWithoutWaitingOnItself)
{
    // The call asks for a header, the header needs a renewal, the renewal is refused and signs
    // out; signing out must not ask for a header again, or it waits on the renewal it is in.
    server.script(kRefreshPath, Answer{401, kRefusal});
    server.script(kStatusPath, Answer{200, {}});
    server.script(QStringLiteral("/author"), Answer{200, {}});
    finish(sessions.startSession(session(QStringLiteral("token-1"), 5)));

    EXPECT_NO_THROW(finish(client.call<void>(QStringLiteral("author"), QStringLiteral("m"), {})));
    // The order tells the whole path: the renewal is refused, the device is signed out, and only
    // then does the original call go out. It carries no header by then, because the session is
    // gone.
    EXPECT_EQ(paths(), (std::vector<QString>{kRefreshPath, kStatusPath, QStringLiteral("/author")}));
    const RecordedRequest &signOut = server.requests()[1];
    EXPECT_EQ(signOut.body.toStdString(), R"({"method":"signOutDevice"})");
    // The sign-out uses the token the session still holds, although it is about to expire, and
    // does not try to renew it first.
    EXPECT_EQ(signOut.header("authorization"), QByteArray("Bearer token-1"));
    EXPECT_EQ(server.requests()[2].header("authorization"), std::nullopt);
    EXPECT_FALSE(sessions.session());
    EXPECT_FALSE(store.text);
}

TEST_F(Sessions, ARefusedForcedRenewalReportsFailedUnauthorizedAndAnyOtherFailureKeepsTheSession)
{
    // The two answers serve the two forced renewals below in turn. After the 500 the session must
    // still be there, since the second renewal needs its refresh token.
    server.script(kRefreshPath, std::deque<Answer>{Answer{500, {}}, Answer{401, kRefusal}});
    server.script(kStatusPath, Answer{500, {}});   // signing out goes on when the server fails
    finish(sessions.startSession(session(QStringLiteral("token-1"), 3600)));

    EXPECT_EQ(finish(sessions.refresh(true)), RefreshOutcome::FailedOther);
    EXPECT_TRUE(sessions.session());
    EXPECT_TRUE(server.requestsTo(kStatusPath).empty());

    EXPECT_EQ(finish(sessions.refresh(true)), RefreshOutcome::FailedUnauthorized);
    EXPECT_FALSE(sessions.session());
    EXPECT_FALSE(store.text);
    // The sign-out was answered with a 500, yet the session is forgotten here and in the store,
    // and the request isn't repeated.
    EXPECT_EQ(server.requestsTo(kStatusPath).size(), 1u);
    EXPECT_EQ(sessions.lastEnd(), SessionManager::SessionEnd::Refused);
}

TEST_F(Sessions, ACallRefusedWith401RenewsEvenAFreshLookingToken)
{
    server.script(kRefreshPath, Answer{200, renewed()});
    server.script(QStringLiteral("/author"), std::deque<Answer>{Answer{401, {}}, Answer{200, "true"}});
    // With 3600 s left the token would not be renewed for its expiry, so the renewal seen here can
    // come only from the 401.
    finish(sessions.startSession(session(QStringLiteral("token-1"), 3600)));
    EXPECT_TRUE(finish(client.call<bool>(QStringLiteral("author"), QStringLiteral("m"), {})));
    const std::vector<RecordedRequest> calls = server.requestsTo(QStringLiteral("/author"));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].header("authorization"), QByteArray("Bearer token-1"));
    EXPECT_EQ(calls[1].header("authorization"), QByteArray("Bearer token-2"));
}

TEST_F(Sessions, SigningOutForgetsTheSessionEvenWhenTheServerFails)
{
    server.script(kStatusPath, Answer{500, {}});
    finish(sessions.startSession(session(QStringLiteral("token-1"), 3600)));
    int changes = 0;
    // The connection is made after startSession(), so the change that call causes isn't counted.
    // Signing out must then report exactly one change.
    QObject::connect(&sessions, &SessionManager::sessionChanged, &sessions, [&changes] { ++changes; });
    finish(sessions.signOut());
    EXPECT_FALSE(sessions.session());
    EXPECT_FALSE(store.text);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sessions.lastEnd(), SessionManager::SessionEnd::SignedOut);
    ASSERT_EQ(server.requestsTo(kStatusPath).size(), 1u);
    EXPECT_EQ(server.requestsTo(kStatusPath)[0].header("authorization"), QByteArray("Bearer token-1"));
}

// ---- start-up ----

struct StartCase
{
    const char *name;
    bool stored;
    Answer refresh;
    Answer signedIn;
    std::vector<QString> paths;
    std::optional<const char *> tokenAfter;   // none: signed out
};

void PrintTo(const StartCase &row, std::ostream *out)
{
    *out << row.name;
}

class StartUp : public Sessions, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, RestoresAndValidatesTheStoredSession)
{
    server.script(kRefreshPath, GetParam().refresh);
    // The first status answer is for the check whether the token is still signed in. The second
    // serves the sign-out that follows a false. In renewal_refused there is no check, so the
    // sign-out takes the first one.
    server.script(kStatusPath, std::deque<Answer>{GetParam().signedIn, Answer{200, {}}});
    if (GetParam().stored)
        store.text = session(QStringLiteral("token-1"), 3600).toString();
    finish(sessions.initialize(10s));
    EXPECT_EQ(paths(), GetParam().paths);
    if (GetParam().tokenAfter) {
        ASSERT_TRUE(sessions.session());
        EXPECT_EQ(sessions.session()->token, QString::fromLatin1(*GetParam().tokenAfter));
    } else {
        EXPECT_FALSE(sessions.session());
        EXPECT_FALSE(store.text);
    }
}

const QString kRefresh = QStringLiteral("/jwtRefresh");
const QString kStatus = QStringLiteral("/auth_core.status");

// A clear refusal and a missing answer are kept apart. A 401 on renewal or a false from the status
// check ends the session, while a server answering 503 to both leaves token-1 in use, so an outage
// doesn't sign anyone out.
INSTANTIATE_TEST_SUITE_P(Sessions, StartUp, ::testing::Values(
    StartCase{"nothing_stored", false, Answer{}, Answer{}, {}, std::nullopt},
    StartCase{"still_signed_in", true, Answer{200, AuthSuccess{.authStrategy = "jwt", .token = "token-2", .authUserId = Uuid(), .scopeNames = {}}.toString().toUtf8()},
              Answer{200, "true"}, {kRefresh, kStatus}, "token-2"},
    StartCase{"signed_out_elsewhere", true, Answer{200, AuthSuccess{.authStrategy = "jwt", .token = "token-2", .authUserId = Uuid(), .scopeNames = {}}.toString().toUtf8()},
              Answer{200, "false"}, {kRefresh, kStatus, kStatus}, std::nullopt},
    StartCase{"renewal_refused", true, Answer{401, kRefusal}, Answer{200, "true"}, {kRefresh, kStatus}, std::nullopt},
    StartCase{"server_down", true, Answer{503, {}}, Answer{503, {}}, {kRefresh, kStatus}, "token-1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Sessions, AStoredSessionThatCannotBeReadIsDropped)
{
    // The text breaks off after the token key, so it can't be parsed. It has to be removed from
    // the store as well, or each start would meet it again.
    store.text = QStringLiteral("{\"__className__\":\"auth_core.AuthSuccess\",\"token\":");
    finish(sessions.initialize(10s));
    EXPECT_FALSE(sessions.session());
    EXPECT_EQ(store.removals, 1);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Sessions, ValidationGivesUpAfterItsLimitAndALateVerdictIsDropped)
{
    server.script(kRefreshPath, Answer{200, renewed()});
    server.script(kStatusPath, Answer{200, {}, "application/json", true});
    store.text = session(QStringLiteral("token-1"), 3600).toString();
    const auto started = start(sessions.initialize(10s));
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1; }));
    clock.advance(SessionManager::kValidationLimit - 1ms);
    settle();
    EXPECT_FALSE(started->done);
    clock.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return started->done; }));
    server.release(Answer{200, "false"});
    // A later call's answer comes after the late verdict has been read.
    server.script(QStringLiteral("/author"), Answer{200, {}});
    // The verdict false would sign the device out if it were still obeyed. This call gives it time
    // to arrive, and the session must then still hold token-2 from the renewal, with no second
    // status request for a sign-out.
    finish(client.call<void>(QStringLiteral("author"), QStringLiteral("m"), {}));
    settle();
    ASSERT_TRUE(sessions.session());
    EXPECT_EQ(sessions.session()->token, u"token-2");
    EXPECT_EQ(server.requestsTo(kStatusPath).size(), 1u);
}

// The store's limit, not the bootstrap's, decides: start-up goes on signed out without asking
// the server anything, and a sign-in still works for the run.
TEST_F(Sessions, AStoreThatNeverAnswersCostsOnlyItsLimit)
{
    SilentSessionStore silent;
    SessionManager device{silent, clock};
    device.attach(client);
    const auto started = start(device.initialize(10s));
    settle();
    EXPECT_FALSE(started->done);
    // Only the manual clock moves, so the test doesn't really wait. The store stays silent, and
    // reaching its limit is what lets start-up finish.
    clock.advance(SessionManager::kStoreLimit);
    ASSERT_TRUE(spinUntil([&] { return started->done; }));
    EXPECT_FALSE(device.session());
    EXPECT_TRUE(server.requests().empty());

    const auto signedIn = start(device.startSession(session(QStringLiteral("token-1"), 3600)));
    EXPECT_TRUE(device.session()) << "the session is there before the store is asked to keep it";
    clock.advance(SessionManager::kStoreLimit);
    ASSERT_TRUE(spinUntil([&] { return signedIn->done; }));
    // The two calls are the read at start-up and the attempt to keep the new session. Each had to
    // run into its own limit, and neither may leave a timer on the clock.
    EXPECT_EQ(silent.calls, 2);
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

} // namespace
} // namespace brevadine::protocol::testing
