// protocol/auth/auth_endpoints.cpp
#include "protocol/auth/auth_endpoints.h"

namespace brevadine::protocol {

QCoro::Task<> EndpointEmailIdp::finishPasswordReset(QString finishPasswordResetToken, QString newPassword) const
{
    return call<void>(QStringLiteral("finishPasswordReset"),
                      {arg("finishPasswordResetToken", finishPasswordResetToken), arg("newPassword", newPassword)});
}

QCoro::Task<AuthSuccess> EndpointEmailIdp::finishRegistration(QString registrationToken, QString password) const
{
    return call<AuthSuccess>(QStringLiteral("finishRegistration"),
                             {arg("registrationToken", registrationToken), arg("password", password)});
}

QCoro::Task<AuthSuccess> EndpointEmailIdp::login(QString email, QString password) const
{
    return call<AuthSuccess>(QStringLiteral("login"), {arg("email", email), arg("password", password)});
}

QCoro::Task<Uuid> EndpointEmailIdp::startPasswordReset(QString email) const
{
    return call<Uuid>(QStringLiteral("startPasswordReset"), {arg("email", email)});
}

QCoro::Task<Uuid> EndpointEmailIdp::startRegistration(QString email) const
{
    return call<Uuid>(QStringLiteral("startRegistration"), {arg("email", email)});
}

QCoro::Task<QString> EndpointEmailIdp::verifyPasswordResetCode(Uuid passwordResetRequestId, QString verificationCode) const
{
    return call<QString>(QStringLiteral("verifyPasswordResetCode"),
                         {arg("passwordResetRequestId", passwordResetRequestId), arg("verificationCode", verificationCode)});
}

QCoro::Task<QString> EndpointEmailIdp::verifyRegistrationCode(Uuid accountRequestId, QString verificationCode) const
{
    return call<QString>(QStringLiteral("verifyRegistrationCode"),
                         {arg("accountRequestId", accountRequestId), arg("verificationCode", verificationCode)});
}

QCoro::Task<AuthSuccess> EndpointJwtRefresh::refreshAccessToken(QString refreshToken) const
{
    return call<AuthSuccess>(QStringLiteral("refreshAccessToken"), {arg("refreshToken", refreshToken)}, CallAuth::none());
}

} // namespace brevadine::protocol
