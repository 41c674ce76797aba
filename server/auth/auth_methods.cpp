// server/auth/auth_methods.cpp
#include "server/auth/auth_methods.h"

#include "protocol/methods.h"
#include "server/auth/accounts.h"
#include "server/auth/sessions.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

namespace methods = protocol::methods;

void addAuthMethods(Dispatcher &dispatcher, Accounts &accounts, Sessions &sessions, RecordStore &records)
{
    using namespace methods::emailIdp;
    dispatcher.on<startRegistration>(
        [&](CallContext &call, const startRegistration::Args &args) { return accounts.startRegistration(args.email, call.now()); },
        Access::Public);
    dispatcher.on<verifyRegistrationCode>(
        [&](CallContext &call, const verifyRegistrationCode::Args &args) {
            return accounts.verifyRegistrationCode(args.accountRequestId, args.verificationCode, call.now());
        },
        Access::Public);
    dispatcher.on<finishRegistration>(
        [&](CallContext &call, const finishRegistration::Args &args) {
            return accounts.finishRegistration(args.registrationToken, args.password, call.now());
        },
        Access::Public);
    dispatcher.on<login>(
        [&](CallContext &call, const login::Args &args) { return accounts.login(args.email, args.password, call.now()); },
        Access::Public);
    dispatcher.on<startPasswordReset>(
        [&](CallContext &call, const startPasswordReset::Args &args) { return accounts.startPasswordReset(args.email, call.now()); },
        Access::Public);
    dispatcher.on<verifyPasswordResetCode>(
        [&](CallContext &call, const verifyPasswordResetCode::Args &args) {
            return accounts.verifyPasswordResetCode(args.passwordResetRequestId, args.verificationCode, call.now());
        },
        Access::Public);
    dispatcher.on<finishPasswordReset>(
        [&](CallContext &call, const finishPasswordReset::Args &args) {
            accounts.finishPasswordReset(args.finishPasswordResetToken, args.newPassword, call.now());
        },
        Access::Public);

    dispatcher.on<methods::jwtRefresh::refreshAccessToken>(
        [&](CallContext &call, const methods::jwtRefresh::refreshAccessToken::Args &args) {
            return sessions.refresh(args.refreshToken, call.now());
        },
        Access::Public);

    // The core module's status endpoint: both calls take no arguments.
    dispatcher.add(QStringLiteral("auth_core.status"), QStringLiteral("signOutDevice"), Access::Session,
                   [&](CallContext &call, const Json &) {
                       sessions.end(call.identity().sessionId);
                       call.sessionEnded(call.identity().sessionId);
                       return Json();
                   });
    dispatcher.add(QStringLiteral("auth_core.status"), QStringLiteral("isSignedIn"), Access::Session,
                   [](CallContext &call, const Json &) { return Json(call.optionalIdentity().has_value()); });

    dispatcher.on<methods::author::getAuthorProfile>(
        [&](CallContext &call, const methods::author::getAuthorProfile::Args &args) {
            const Identity &who = call.identity();
            if (args.authUserId != who.accountId && !who.isAdmin())
                throw CallFailure::forbidden();
            const std::optional<Uuid> profileId = accounts.profileOf(args.authUserId);
            return profileId ? records.find<protocol::AuthorProfile>(*profileId) : std::nullopt;
        });
}

} // namespace brevadine::server
