// tests/protocol/client/email_sign_in_test.cpp: the e-mail flows step by step against an HTTP
// server in the test.
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/session_fixture.h"
#include "tests/support/qt_printers.h"

namespace brevadine::protocol::testing {
namespace {

// Drives registration and password reset of EmailSignIn against a scripted HTTP server and
// compares the exact JSON bodies sent. EmailFlows holds the flow under test and reads back what
// the server recorded. EmailFlowSteps runs each FlowCase row through start, verify and finish in
// that order, because a step sends the id or token that the server returned to the step before.
// The last test calls steps out of turn and counts the requests that got through.
const QString kEmailPath = QStringLiteral("/emailIdp");
// The inner quotes belong to the body: the answer is a JSON string, and the id inside them is what
// the verify step must send back.
const QByteArray kRequestId = "\"0f0e0d0c-0b0a-4908-8706-050403020100\"";

class EmailFlows : public SessionFixture
{
public:
    // Static and public because the parameter list below builds its answers outside the fixture,
    // before a test object exists.
    static QByteArray sessionBody(const char *token)
    {
        return AuthSuccess{.authStrategy = QStringLiteral("jwt"), .token = QString::fromLatin1(token),
                           .authUserId = Uuid::parse(u"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"), .scopeNames = {}}
            .toString()
            .toUtf8();
    }

protected:
    std::vector<std::string> bodies() const
    {
        std::vector<std::string> found;
        for (const RecordedRequest &request : server.requestsTo(kEmailPath))
            found.push_back(request.body.toStdString());
        return found;
    }

    EmailSignIn flow{client, sessions};
};

// Registration and password reset are one flow of three steps; a reset then signs in.
struct FlowCase
{
    const char *name;
    // One answer per request, not per step: the reset row needs four for its three steps, since
    // finishing it sends finishPasswordReset and then login.
    std::deque<Answer> answers;
    QCoro::Task<> (EmailSignIn::*start)(QString email);
    QCoro::Task<> (EmailSignIn::*verify)(QString code);
    QCoro::Task<> (EmailSignIn::*finish)(QString password);
    // Given with blanks around it, as typed or pasted text may have; "  482913 \n" must reach the
    // server as "482913".
    QString code;
    QString password;
    std::vector<std::string> bodies;
    const char *token;
};
void PrintTo(const FlowCase &row, std::ostream *out) { *out << row.name; }

class EmailFlowSteps : public EmailFlows, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(EmailFlowSteps, HandEachStepWhatThePreviousReturnedAndEndInASession)
{
    const FlowCase &row = GetParam();
    server.script(kEmailPath, row.answers);
    // The plain finish runs a task to its end, while row.finish is the flow's third step. Each
    // step has to end before the next begins, as its answer supplies the next request.
    finish((flow.*row.start)(QStringLiteral("ann@example.com")));
    finish((flow.*row.verify)(row.code));
    finish((flow.*row.finish)(row.password));
    EXPECT_EQ(bodies(), row.bodies);
    // Stops the test here when there is no session, since the next line dereferences it.
    ASSERT_TRUE(sessions.session());
    EXPECT_EQ(sessions.session()->token, QString::fromLatin1(row.token));
    EXPECT_TRUE(store.text);
}

INSTANTIATE_TEST_SUITE_P(Flows, EmailFlowSteps, ::testing::Values(
    FlowCase{"Registration",
             {Answer{200, kRequestId}, Answer{200, "\"registration-token\""}, Answer{200, EmailFlows::sessionBody("token-1")}},
             &EmailSignIn::startRegistration, &EmailSignIn::verifyRegistrationCode, &EmailSignIn::finishRegistration,
             QStringLiteral("  482913 \n"), QStringLiteral("correct horse"),
             {R"({"email":"ann@example.com","method":"startRegistration"})",
              R"({"accountRequestId":"0f0e0d0c-0b0a-4908-8706-050403020100","verificationCode":"482913","method":"verifyRegistrationCode"})",
              R"({"registrationToken":"registration-token","password":"correct horse","method":"finishRegistration"})"},
             "token-1"},
    // A reset ends by signing in with the new password.
    FlowCase{"PasswordReset",
             {Answer{200, kRequestId}, Answer{200, "\"reset-token\""}, Answer{200, {}}, Answer{200, EmailFlows::sessionBody("token-2")}},
             &EmailSignIn::startPasswordReset, &EmailSignIn::verifyPasswordResetCode, &EmailSignIn::finishPasswordReset,
             QStringLiteral(" 111222 "), QStringLiteral("new secret"),
             {R"({"email":"ann@example.com","method":"startPasswordReset"})",
              R"({"passwordResetRequestId":"0f0e0d0c-0b0a-4908-8706-050403020100","verificationCode":"111222","method":"verifyPasswordResetCode"})",
              R"({"finishPasswordResetToken":"reset-token","newPassword":"new secret","method":"finishPasswordReset"})",
              R"({"email":"ann@example.com","password":"new secret","method":"login"})"},
             "token-2"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EmailFlows, StepsTakenTooEarlyOrInTheOtherFlowSendNothing)
{
    // Nothing has been started yet, so the flow has neither a request id nor a token to send.
    EXPECT_TRUE(failureOf<SignInStepError>(flow.verifyRegistrationCode(QStringLiteral("1"))));
    EXPECT_TRUE(failureOf<SignInStepError>(flow.finishPasswordReset(QStringLiteral("x"))));
    server.script(kEmailPath, std::deque<Answer>{Answer{200, kRequestId}});
    finish(flow.startRegistration(QStringLiteral("ann@example.com")));
    // The flow now holds a registration id, which must not serve a reset. Finishing the
    // registration is refused too, because no code has been verified.
    EXPECT_TRUE(failureOf<SignInStepError>(flow.verifyPasswordResetCode(QStringLiteral("1"))));
    EXPECT_TRUE(failureOf<SignInStepError>(flow.finishRegistration(QStringLiteral("x"))));
    // Counts requests on every path: five calls were made, and only startRegistration may have
    // reached the server.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(sessions.session());
}

} // namespace
} // namespace brevadine::protocol::testing
