// server/auth/auth_methods.cpp
#include "server/auth/auth_methods.h"

#include "protocol/methods.h"
#include "server/auth/accounts.h"
#include "server/auth/password_worker.h"
#include "server/auth/sessions.h"
#include "server/auth/sign_in_throttle.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/word_goals.h"
#include "server/storage/record_store.h"

#include <qcoro/qcorofuture.h>

#include <set>

namespace brevadine::server {

namespace methods = protocol::methods;

const QString kPasswordChangeRequired = QStringLiteral("A new password must be set before anything else");

namespace {

// A sign-in's password, checked on the worker before the call's transaction.
struct CheckedSignIn
{
    Accounts::SignInRecord record;
    bool matches = false;
};

} // namespace

void addAuthMethods(Dispatcher &dispatcher, Accounts &accounts, Sessions &sessions, RecordStore &records,
                    SignInThrottle &throttle, PasswordWorker &worker, int iterations)
{
    using namespace methods::emailIdp;
    // A new password, refused when weak and else hashed on the worker, in the turn of the address
    // it comes from: a crowd of them from one address holds back no one else's.
    const auto hashNewPassword = [&worker, iterations](QString password, QHostAddress peer) -> QCoro::Task<PasswordHash> {
        Accounts::checkPassword(password);
        const QString subject = QStringLiteral("new password from ") + peer.toString();
        const std::optional<PasswordHash> hashed = co_await worker.hash(subject, password, iterations);
        if (!hashed)
            throw CallFailure::busy(QStringLiteral("The server is busy with other sign-ins: try again in a moment"));
        co_return *hashed;
    };
    dispatcher.on<startRegistration>(
        [&](CallContext &call, const startRegistration::Args &args) { return accounts.startRegistration(args.email, call.now()); },
        Access::Public);
    dispatcher.on<verifyRegistrationCode>(
        [&](CallContext &call, const verifyRegistrationCode::Args &args) {
            return accounts.verifyRegistrationCode(args.accountRequestId, args.verificationCode, call.now());
        },
        Access::Public);
    dispatcher.onPrepared<finishRegistration>(
        [hashNewPassword](const finishRegistration::Args &args, const QHostAddress &peer) {
            return hashNewPassword(args.password, peer);
        },
        [&](CallContext &call, const finishRegistration::Args &args) {
            return accounts.finishRegistration(args.registrationToken, call.prepared<PasswordHash>(), call.now());
        },
        Access::Public);
    // The password is checked before anything is counted, and the right one is answered at once
    // whatever failed before; a wrong one is stored and its answer waits the longer, the more the
    // address or the account failed (sign_in_throttle.h). The derivation runs for unknown
    // addresses too, against a stand-in, from a budget that every unknown address shares: a crowd
    // of strangers waits in one queue, whose turns come between those of each known account (and
    // the address it is tried from), and beyond that budget it is refused without a derivation.
    dispatcher.onPrepared<login>(
        [&](const login::Args &args, const QHostAddress &peer) -> QCoro::Task<CheckedSignIn> {
            CheckedSignIn checked{accounts.signInRecord(normalizedEmail(args.email)), false};
            const QString subject = checked.record.accountId
                                        ? QStringLiteral("account %1 from %2").arg(checked.record.accountId->toString(), peer.toString())
                                        : QStringLiteral("strangers");
            const std::optional<bool> matches = co_await worker.verify(subject, args.password, checked.record.stored);
            checked.matches = matches.value_or(false);
            co_return checked;
        },
        [&](CallContext &call, const login::Args &args) {
            const CheckedSignIn &checked = call.prepared<CheckedSignIn>();
            if (!checked.matches || !checked.record.accountId) {
                const auto delay = throttle.recordFailure(SignInThrottle::Kind::Login, call.peer(),
                                                          normalizedEmail(args.email), call.now());
                throw CallFailure::unauthorized().keepingWrites().answeredAfter(delay);
            }
            return accounts.login(checked.record, call.now());
        },
        Access::Public);
    // Codes are few and short-lived (accounts.h); wrong ones are slowed as wrong passwords are.
    dispatcher.on<startPasswordReset>(
        [&](CallContext &call, const startPasswordReset::Args &args) { return accounts.startPasswordReset(args.email, call.now()); },
        Access::Public);
    dispatcher.on<verifyPasswordResetCode>(
        [&](CallContext &call, const verifyPasswordResetCode::Args &args) {
            try {
                return accounts.verifyPasswordResetCode(args.passwordResetRequestId, args.verificationCode, call.now());
            } catch (const CallFailure &refused) {
                // An unknown request counts against the address, and against itself as the account.
                const QString account = accounts.emailOfResetRequest(args.passwordResetRequestId)
                                            .value_or(args.passwordResetRequestId.toString());
                const auto delay = throttle.recordFailure(SignInThrottle::Kind::PasswordReset, call.peer(), account, call.now());
                throw refused.keepingWrites().answeredAfter(delay);
            }
        },
        Access::Public);
    dispatcher.onPrepared<finishPasswordReset>(
        [hashNewPassword](const finishPasswordReset::Args &args, const QHostAddress &peer) {
            return hashNewPassword(args.newPassword, peer);
        },
        [&](CallContext &call, const finishPasswordReset::Args &args) {
            for (const Uuid &session : accounts.finishPasswordReset(args.finishPasswordResetToken, call.prepared<PasswordHash>(), call.now()))
                call.endStreamsOf(session);
        },
        Access::Public);

    dispatcher.on<methods::jwtRefresh::refreshAccessToken>(
        [&](CallContext &call, const methods::jwtRefresh::refreshAccessToken::Args &args) {
            return sessions.refresh(args.refreshToken, call);
        },
        Access::Public);

    // The core module's status endpoint: both calls take no arguments.
    dispatcher.add(QStringLiteral("auth_core.status"), QStringLiteral("signOutDevice"), Access::Session,
                   [&](CallContext &call, const Json &) {
                       sessions.end(call.identity().sessionId);
                       call.endStreamsOf(call.identity().sessionId);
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
            std::optional<protocol::AuthorProfile> profile = profileId ? records.find<protocol::AuthorProfile>(*profileId) : std::nullopt;
            // With its published works: the profile editor starts from them, and a list it did not
            // get would be added a second time.
            if (profile)
                profile->publishedWorks = protocol::RecordList<protocol::PublishedWork>(records.ofOwner<protocol::PublishedWork>(profile->id));
            return profile;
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
    dispatcher.on<methods::author::setAiEnabled>([changeProfile](CallContext &call, const methods::author::setAiEnabled::Args &args) {
        changeProfile(call, args.authorId, [&](protocol::AuthorProfile &profile) { profile.aiEnabled = args.enabled; });
    });
    // The settings offer 1 to 60 seconds; the editor relies on that range.
    dispatcher.on<methods::author::setAutoSaveDelay>([changeProfile](CallContext &call, const methods::author::setAutoSaveDelay::Args &args) {
        if (args.delaySeconds < 1 || args.delaySeconds > 60)
            throw CallFailure::badRequest(QStringLiteral("The auto-save delay is 1 to 60 seconds"));
        changeProfile(call, args.authorId, [&](protocol::AuthorProfile &profile) { profile.autoSaveDelaySeconds = args.delaySeconds; });
    });
    dispatcher.on<methods::author::setSetupStep>([changeProfile](CallContext &call, const methods::author::setSetupStep::Args &args) {
        if (args.step < 0)
            throw CallFailure::badRequest(QStringLiteral("A setup step is not negative"));
        changeProfile(call, args.authorId, [&](protocol::AuthorProfile &profile) { profile.setupStep = args.step; });
    });
    // The public face of the profile; privileges and quest standing are not the author's to set.
    dispatcher.on<methods::author::updateProfile>([changeProfile](CallContext &call, const methods::author::updateProfile::Args &args) {
        changeProfile(call, args.authorId, [&](protocol::AuthorProfile &profile) {
            profile.penName = args.penName;
            profile.avatarUrl = args.avatarUrl;
            profile.bio = args.bio;
            profile.websiteUrl = args.websiteUrl;
            profile.isPublic = args.isPublic;
            profile.updatedAt = call.now();
        });
    });
    // The goal of the days to come, and of today, when today is already counted.
    dispatcher.on<methods::author::updateDailyWordGoal>(
        [&records, changeProfile](CallContext &call, const methods::author::updateDailyWordGoal::Args &args) {
            changeProfile(call, args.authorId, [&](protocol::AuthorProfile &profile) { profile.dailyWordGoal = args.newGoal; });
            setTodaysTarget(records, args.authorId, args.newGoal, call.now());
        });
    dispatcher.onPrepared<methods::author::setMyPassword>(
        [hashNewPassword](const methods::author::setMyPassword::Args &args, const QHostAddress &peer) {
            return hashNewPassword(args.newPassword, peer);
        },
        [&](CallContext &call, const methods::author::setMyPassword::Args &) {
            for (const Uuid &session : accounts.setPassword(call.identity().accountId, call.identity().sessionId,
                                                            call.prepared<PasswordHash>()))
                call.endStreamsOf(session);
        });

    // An author who must change the password gets nothing done until it is changed: only
    // reading the profile, setting the password and signing out are let through. The mark comes
    // with the identity, read from the stored profile in the call's own transaction.
    dispatcher.setSessionGate([](const Identity &who, const QString &endpoint, const QString &method) -> std::optional<CallAnswer> {
        static const std::set<std::pair<QString, QString>> allowed{
            {QStringLiteral("author"), QStringLiteral("getAuthorProfile")},
            {QStringLiteral("author"), QStringLiteral("setMyPassword")},
            {QStringLiteral("auth_core.status"), QStringLiteral("isSignedIn")},
            {QStringLiteral("auth_core.status"), QStringLiteral("signOutDevice")}};
        if (!who.mustChangePassword || allowed.contains({endpoint, method}))
            return std::nullopt;
        return CallAnswer{403, kPasswordChangeRequired.toUtf8()};
    });
}

} // namespace brevadine::server
