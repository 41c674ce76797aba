// tests/protocol/client/email_sign_in_test.cpp: the e-mail flows step by step against an HTTP
// server in the test.
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/protocol/client/test_http_server.h"
#include "tests/support/qt_printers.h"

namespace brevadine::protocol::testing {
namespace {

const QString kEmailPath = QStringLiteral("/emailIdp");
const QByteArray kRequestId = "\"0f0e0d0c-0b0a-4908-8706-050403020100\"";

class EmailFlows : public ::testing::Test
{
protected:
    void SetUp() override { sessions.attach(client); }

    static QByteArray sessionBody(const char *token)
    {
        return AuthSuccess{.authStrategy = QStringLiteral("jwt"), .token = QString::fromLatin1(token),
                           .authUserId = Uuid::parse(u"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"), .scopeNames = {}}
            .toString()
            .toUtf8();
    }
    std::vector<std::string> bodies() const
    {
        std::vector<std::string> found;
        for (const RecordedRequest &request : server.requestsTo(kEmailPath))
            found.push_back(request.body.toStdString());
        return found;
    }

    TestHttpServer server;
    ManualClock clock;
    Client client{server.baseUrl(), clock};
    MemorySessionStore store;
    SessionManager sessions{store, clock};
    EmailSignIn flow{client, sessions};
};

TEST_F(EmailFlows, RegistrationHandsEachStepWhatThePreviousReturned)
{
    server.script(kEmailPath, std::deque<Answer>{Answer{200, kRequestId}, Answer{200, "\"registration-token\""},
                                                 Answer{200, sessionBody("token-1")}});
    finish(flow.startRegistration(QStringLiteral("ann@example.com")));
    finish(flow.verifyRegistrationCode(QStringLiteral("  482913 \n")));
    finish(flow.finishRegistration(QStringLiteral("correct horse")));
    EXPECT_EQ(bodies(), (std::vector<std::string>{
        R"({"email":"ann@example.com","method":"startRegistration"})",
        R"({"accountRequestId":"0f0e0d0c-0b0a-4908-8706-050403020100","verificationCode":"482913","method":"verifyRegistrationCode"})",
        R"({"registrationToken":"registration-token","password":"correct horse","method":"finishRegistration"})"}));
    ASSERT_TRUE(sessions.session());
    EXPECT_EQ(sessions.session()->token, u"token-1");
    EXPECT_TRUE(store.text);
}

TEST_F(EmailFlows, APasswordResetEndsBySigningInWithTheNewPassword)
{
    server.script(kEmailPath, std::deque<Answer>{Answer{200, kRequestId}, Answer{200, "\"reset-token\""}, Answer{200, {}},
                                                 Answer{200, sessionBody("token-2")}});
    finish(flow.startPasswordReset(QStringLiteral("ann@example.com")));
    finish(flow.verifyPasswordResetCode(QStringLiteral(" 111222 ")));
    finish(flow.finishPasswordReset(QStringLiteral("new secret")));
    EXPECT_EQ(bodies(), (std::vector<std::string>{
        R"({"email":"ann@example.com","method":"startPasswordReset"})",
        R"({"passwordResetRequestId":"0f0e0d0c-0b0a-4908-8706-050403020100","verificationCode":"111222","method":"verifyPasswordResetCode"})",
        R"({"finishPasswordResetToken":"reset-token","newPassword":"new secret","method":"finishPasswordReset"})",
        R"({"email":"ann@example.com","password":"new secret","method":"login"})"}));
    ASSERT_TRUE(sessions.session());
    EXPECT_EQ(sessions.session()->token, u"token-2");
}

TEST_F(EmailFlows, StepsTakenTooEarlyOrInTheOtherFlowSendNothing)
{
    EXPECT_TRUE(failureOf<SignInStepError>(flow.verifyRegistrationCode(QStringLiteral("1"))));
    EXPECT_TRUE(failureOf<SignInStepError>(flow.finishPasswordReset(QStringLiteral("x"))));
    server.script(kEmailPath, std::deque<Answer>{Answer{200, kRequestId}});
    finish(flow.startRegistration(QStringLiteral("ann@example.com")));
    EXPECT_TRUE(failureOf<SignInStepError>(flow.verifyPasswordResetCode(QStringLiteral("1"))));
    EXPECT_TRUE(failureOf<SignInStepError>(flow.finishRegistration(QStringLiteral("x"))));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(sessions.session());
}

} // namespace
} // namespace brevadine::protocol::testing
