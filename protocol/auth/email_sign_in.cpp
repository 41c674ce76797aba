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
    const common::LifetimeToken alive = m_alive.token();
    const Uuid request = co_await m_endpoint.startRegistration(email);
    if (alive.expired())
        throwGone();
    m_flow = Flow::Registration;
    m_email = email;
    m_requestId = request;
    m_token.reset();
}

QCoro::Task<> EmailSignIn::verifyRegistrationCode(QString code)
{
    if (m_flow != Flow::Registration || !m_requestId)
        throw SignInStepError(QStringLiteral("Start the registration before entering its code"));
    const common::LifetimeToken alive = m_alive.token();
    const QString token = co_await m_endpoint.verifyRegistrationCode(*m_requestId, code.trimmed());
    if (alive.expired())
        throwGone();
    m_token = token;
}

QCoro::Task<> EmailSignIn::finishRegistration(QString password)
{
    if (m_flow != Flow::Registration || !m_token)
        throw SignInStepError(QStringLiteral("Enter the code from the e-mail before choosing a password"));
    const common::LifetimeToken alive = m_alive.token();
    AuthSuccess session = co_await m_endpoint.finishRegistration(*m_token, password);
    if (alive.expired() || !m_sessions)
        throwGone();
    m_flow = Flow::None;
    m_requestId.reset();
    m_token.reset();
    co_await m_sessions->startSession(std::move(session));
}

QCoro::Task<> EmailSignIn::startPasswordReset(QString email)
{
    const common::LifetimeToken alive = m_alive.token();
    const Uuid request = co_await m_endpoint.startPasswordReset(email);
    if (alive.expired())
        throwGone();
    m_flow = Flow::PasswordReset;
    m_email = email;
    m_requestId = request;
    m_token.reset();
}

QCoro::Task<> EmailSignIn::verifyPasswordResetCode(QString code)
{
    if (m_flow != Flow::PasswordReset || !m_requestId)
        throw SignInStepError(QStringLiteral("Start the password reset before entering its code"));
    const common::LifetimeToken alive = m_alive.token();
    const QString token = co_await m_endpoint.verifyPasswordResetCode(*m_requestId, code.trimmed());
    if (alive.expired())
        throwGone();
    m_token = token;
}

QCoro::Task<> EmailSignIn::finishPasswordReset(QString newPassword)
{
    if (m_flow != Flow::PasswordReset || !m_token)
        throw SignInStepError(QStringLiteral("Enter the code from the e-mail before choosing a new password"));
    const common::LifetimeToken alive = m_alive.token();
    co_await m_endpoint.finishPasswordReset(*m_token, newPassword);
    if (alive.expired())
        throwGone();
    m_flow = Flow::None;
    m_requestId.reset();
    m_token.reset();
    const QString email = m_email;
    co_await login(email, newPassword);
}

} // namespace brevadine::protocol
