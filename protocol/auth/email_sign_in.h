// protocol/auth/email_sign_in.h: the e-mail sign-in, registration and password-reset flows.
// Each step hands the server what the step before returned; a flow that ends in a session
// gives it to the session manager.
#pragma once

#include "common/lifetime_guard.h"
#include "protocol/auth/auth_endpoints.h"
#include "protocol/client/call_errors.h"

#include <QPointer>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace brevadine::protocol {

class Client;
class SessionManager;

// A step taken before the one it needs.
class SignInStepError : public ClientError
{
public:
    using ClientError::ClientError;
};

class EmailSignIn
{
public:
    // Finds the e-mail endpoint among the client's endpoints by its base (exactly one).
    EmailSignIn(Client &client, SessionManager &sessions);

    QCoro::Task<> login(QString email, QString password);

    QCoro::Task<> startRegistration(QString email);
    QCoro::Task<> verifyRegistrationCode(QString code);     // the code from the e-mail
    QCoro::Task<> finishRegistration(QString password);     // starts the session

    QCoro::Task<> startPasswordReset(QString email);
    QCoro::Task<> verifyPasswordResetCode(QString code);
    QCoro::Task<> finishPasswordReset(QString newPassword); // then signs in with the new password

private:
    // Registration and password reset are one flow: an e-mail starts a request, its code gives a
    // token, the token and a password end it. The two differ in their calls and texts only.
    enum class Flow { None, Registration, PasswordReset };
    struct FlowSteps
    {
        QCoro::Task<Uuid> (EmailIdpEndpointBase::*start)(QString email) const;
        QCoro::Task<QString> (EmailIdpEndpointBase::*verify)(Uuid requestId, QString code) const;
        const char *codeTooEarly;       // the texts of a step taken before the one it needs
        const char *passwordTooEarly;
    };
    static const FlowSteps &stepsOf(Flow flow);
    QCoro::Task<> startFlow(Flow flow, QString email);
    QCoro::Task<> verifyCode(Flow flow, QString code);
    [[nodiscard]] QString verifiedToken(Flow flow) const;   // throws unless the flow's code was verified
    void endFlow();

    const EmailIdpEndpointBase &m_endpoint;
    QPointer<SessionManager> m_sessions;
    Flow m_flow = Flow::None;
    QString m_email;
    std::optional<Uuid> m_requestId;   // the account or reset request of the running flow
    std::optional<QString> m_token;    // what the verified code gave
    common::LifetimeGuard m_alive;
};

} // namespace brevadine::protocol
