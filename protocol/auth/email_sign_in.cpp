// protocol/auth/email_sign_in.cpp
#include "protocol/auth/email_sign_in.h"

#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"

namespace brevadine::protocol {
namespace {

[[noreturn]] void throwGone()
{
    throw SignInStepError(QStringLiteral("The sign-in was closed"));
}

} // namespace

EmailSignIn::EmailSignIn(Client &client, SessionManager &sessions)
    : m_endpoint(findOnlyOfType<EmailIdpEndpointBase>(client.endpointRefLookup(), "e-mail sign-in endpoint"))
    , m_sessions(&sessions)
{}

QCoro::Task<> EmailSignIn::login(QString email, QString password)
{
    const common::LifetimeToken alive = m_alive.token();
    AuthSuccess session = co_await m_endpoint.login(email, password);
    if (alive.expired() || !m_sessions)
        throwGone();
    co_await m_sessions->startSession(std::move(session));
}

QCoro::Task<> EmailSignIn::startRegistration(QString email)
{
    return startFlow(Flow::Registration, std::move(email));
}

QCoro::Task<> EmailSignIn::verifyRegistrationCode(QString code)
{
    return verifyCode(Flow::Registration, std::move(code));
}

QCoro::Task<> EmailSignIn::finishRegistration(QString password)
{
    const QString token = verifiedToken(Flow::Registration);
    const common::LifetimeToken alive = m_alive.token();
    AuthSuccess session = co_await m_endpoint.finishRegistration(token, password);
    if (alive.expired() || !m_sessions)
        throwGone();
    endFlow();
    co_await m_sessions->startSession(std::move(session));
}

QCoro::Task<> EmailSignIn::startPasswordReset(QString email)
{
    return startFlow(Flow::PasswordReset, std::move(email));
}

QCoro::Task<> EmailSignIn::verifyPasswordResetCode(QString code)
{
    return verifyCode(Flow::PasswordReset, std::move(code));
}

QCoro::Task<> EmailSignIn::finishPasswordReset(QString newPassword)
{
    const QString token = verifiedToken(Flow::PasswordReset);
    const common::LifetimeToken alive = m_alive.token();
    co_await m_endpoint.finishPasswordReset(token, newPassword);
    if (alive.expired())
        throwGone();
    endFlow();
    const QString email = m_email;
    co_await login(email, newPassword);
}

const EmailSignIn::FlowSteps &EmailSignIn::stepsOf(Flow flow)
{
    static const FlowSteps registration{&EmailIdpEndpointBase::startRegistration,
                                        &EmailIdpEndpointBase::verifyRegistrationCode,
                                        "Start the registration before entering its code",
                                        "Enter the code from the e-mail before choosing a password"};
    static const FlowSteps passwordReset{&EmailIdpEndpointBase::startPasswordReset,
                                         &EmailIdpEndpointBase::verifyPasswordResetCode,
                                         "Start the password reset before entering its code",
                                         "Enter the code from the e-mail before choosing a new password"};
    return flow == Flow::Registration ? registration : passwordReset;
}

QCoro::Task<> EmailSignIn::startFlow(Flow flow, QString email)
{
    const common::LifetimeToken alive = m_alive.token();
    const Uuid request = co_await (m_endpoint.*stepsOf(flow).start)(email);
    if (alive.expired())
        throwGone();
    m_flow = flow;
    m_email = email;
    m_requestId = request;
    m_token.reset();
}

QCoro::Task<> EmailSignIn::verifyCode(Flow flow, QString code)
{
    if (m_flow != flow || !m_requestId)
        throw SignInStepError(QString::fromLatin1(stepsOf(flow).codeTooEarly));
    const common::LifetimeToken alive = m_alive.token();
    const QString token = co_await (m_endpoint.*stepsOf(flow).verify)(*m_requestId, code.trimmed());
    if (alive.expired())
        throwGone();
    m_token = token;
}

QString EmailSignIn::verifiedToken(Flow flow) const
{
    if (m_flow != flow || !m_token)
        throw SignInStepError(QString::fromLatin1(stepsOf(flow).passwordTooEarly));
    return *m_token;
}

void EmailSignIn::endFlow()
{
    m_flow = Flow::None;
    m_requestId.reset();
    m_token.reset();
}

} // namespace brevadine::protocol
