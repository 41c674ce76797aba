// protocol/auth/auth_endpoints.h: the two endpoints the authentication platform drives: the
// identity-provider module's e-mail sign-in and the core module's token refresh. The client
// holds them among its endpoints; the platform finds them there by these bases.
#pragma once

#include "protocol/client/server_client.h"
#include "protocol/records.h"

namespace brevadine::protocol {

// E-mail registration, sign-in and password reset; each step takes what the previous returned.
class EmailIdpEndpointBase : public EndpointBase
{
public:
    using EndpointBase::EndpointBase;
    virtual QCoro::Task<> finishPasswordReset(QString finishPasswordResetToken, QString newPassword) const = 0;
    virtual QCoro::Task<AuthSuccess> finishRegistration(QString registrationToken, QString password) const = 0;
    virtual QCoro::Task<AuthSuccess> login(QString email, QString password) const = 0;
    virtual QCoro::Task<Uuid> startPasswordReset(QString email) const = 0;
    virtual QCoro::Task<Uuid> startRegistration(QString email) const = 0;
    virtual QCoro::Task<QString> verifyPasswordResetCode(Uuid passwordResetRequestId, QString verificationCode) const = 0;
    virtual QCoro::Task<QString> verifyRegistrationCode(Uuid accountRequestId, QString verificationCode) const = 0;
};

// Renews the access token; the only call that never carries the authorization header.
class JwtRefreshEndpointBase : public EndpointBase
{
public:
    using EndpointBase::EndpointBase;
    virtual QCoro::Task<AuthSuccess> refreshAccessToken(QString refreshToken) const = 0;
};

class EndpointEmailIdp final : public EmailIdpEndpointBase
{
public:
    explicit EndpointEmailIdp(EndpointCaller &caller) : EmailIdpEndpointBase(caller, QStringLiteral("emailIdp")) {}
    QCoro::Task<> finishPasswordReset(QString finishPasswordResetToken, QString newPassword) const override;
    QCoro::Task<AuthSuccess> finishRegistration(QString registrationToken, QString password) const override;
    QCoro::Task<AuthSuccess> login(QString email, QString password) const override;
    QCoro::Task<Uuid> startPasswordReset(QString email) const override;
    QCoro::Task<Uuid> startRegistration(QString email) const override;
    QCoro::Task<QString> verifyPasswordResetCode(Uuid passwordResetRequestId, QString verificationCode) const override;
    QCoro::Task<QString> verifyRegistrationCode(Uuid accountRequestId, QString verificationCode) const override;
};

class EndpointJwtRefresh final : public JwtRefreshEndpointBase
{
public:
    explicit EndpointJwtRefresh(EndpointCaller &caller) : JwtRefreshEndpointBase(caller, QStringLiteral("jwtRefresh")) {}
    QCoro::Task<AuthSuccess> refreshAccessToken(QString refreshToken) const override;
};

} // namespace brevadine::protocol
