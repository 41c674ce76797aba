// server/auth/auth_methods.cpp
#include "server/auth/auth_methods.h"

#include "protocol/methods.h"
#include "server/auth/accounts.h"
#include "server/auth/sessions.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"

#include <set>

namespace brevadine::server {

namespace methods = protocol::methods;

const QString kPasswordChangeRequired = QStringLiteral("A new password must be set before anything else");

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
    // The appearance the author chose travels with the profile to every device.
    const auto changeProfile = [&records](CallContext &call, const Uuid &authorId, auto change) {
        call.requireAuthor(authorId);
        std::optional<protocol::AuthorProfile> profile = records.find<protocol::AuthorProfile>(authorId);
        if (!profile)
            throw CallFailure::notFound();
        change(*profile);
        records.put(*profile, RecordPlace{.ownerId = profile->id});
    };
    dispatcher.on<methods::author::setThemePalette>([changeProfile](CallContext &call, const methods::author::setThemePalette::Args &args) {
        changeProfile(call, args.authorId, [&](protocol::AuthorProfile &profile) { profile.themePalette = args.paletteId; });
    });
    dispatcher.on<methods::author::setAccentColor>([changeProfile](CallContext &call, const methods::author::setAccentColor::Args &args) {
        changeProfile(call, args.authorId, [&](protocol::AuthorProfile &profile) { profile.accentColor = args.colorValue; });
    });
    dispatcher.on<methods::author::setMyPassword>([&](CallContext &call, const methods::author::setMyPassword::Args &args) {
        accounts.setPassword(call.identity().accountId, call.identity().sessionId, args.newPassword);
    });

    // An author who must change the password gets nothing done until it is changed: only
    // reading the profile, setting the password and signing out are let through.
    dispatcher.setSessionGate([&records](const Identity &who, const QString &endpoint, const QString &method) -> std::optional<CallAnswer> {
        static const std::set<std::pair<QString, QString>> allowed{
            {QStringLiteral("author"), QStringLiteral("getAuthorProfile")},
            {QStringLiteral("author"), QStringLiteral("setMyPassword")},
            {QStringLiteral("auth_core.status"), QStringLiteral("isSignedIn")},
            {QStringLiteral("auth_core.status"), QStringLiteral("signOutDevice")}};
        if (allowed.contains({endpoint, method}))
            return std::nullopt;
        const std::optional<protocol::AuthorProfile> profile = records.find<protocol::AuthorProfile>(who.profileId);
        if (!profile || !profile->mustChangePassword)
            return std::nullopt;
        return CallAnswer{403, kPasswordChangeRequired.toUtf8()};
    });
}

} // namespace brevadine::server
