// app/screens/sign_in_texts.cpp
#include "app/screens/sign_in_texts.h"

#include "protocol/client/call_errors.h"

#include <QRegularExpression>

namespace brevadine::app {
namespace {

// Turns a bad address or a failed step of the e-mail sign-in into a sentence for the author, with
// no state and no network access of its own. One function judges the address as typed, the other
// maps a step and its exception to a text. That mapping narrows in a fixed order: failures without
// a usable status first, then the 5xx statuses that all steps share, then the statuses whose
// meaning depends on the step. The server's message is searched for key words but not shown.
constexpr int kTooManyRequests = 429;

const QString kServerError = QStringLiteral(
    "An error occurred while processing your request. Please try again later. If the problem persists, please contact support.");
const QString kConnectionError = QStringLiteral("A connection error occurred. Please check your internet connection and try again.");

} // namespace

std::optional<QString> emailFieldError(const QString &typed)
{
    static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
    const QString address = typed.trimmed();
    if (!shape.match(address).hasMatch())
        return QStringLiteral("Invalid email address");
    // Asked after the shape, so "a+b" without a domain is called invalid and only a complete
    // address gets the alias text.
    if (address.contains(u'+'))
        return QStringLiteral("Email aliases are not allowed");
    return std::nullopt;
}

QString signInErrorText(SignInStep step, const std::exception &error)
{
    const auto *refused = dynamic_cast<const protocol::ServerCallException *>(&error);
    // The null test must come before statusCode() is called. Below this block `refused` is not
    // null and its status is more than the socket failure mark.
    if (!refused || refused->statusCode() == protocol::ServerCallException::kSocketFailure)
        return dynamic_cast<const protocol::ServerException *>(&error) ? kServerError : kConnectionError;
    const int status = refused->statusCode();
    if (status >= 500)
        return kServerError;
    switch (step) {
    case SignInStep::Login:
        if (status == 401)
            return QStringLiteral("Invalid email or password. Please check your credentials and try again.");
        if (status == kTooManyRequests)
            return QStringLiteral("Too many failed login attempts. Please try again later.");
        return QStringLiteral("An error occurred during login. Please try again.");
    case SignInStep::PasswordResetStart:
    case SignInStep::PasswordResetCode:
    case SignInStep::PasswordResetFinish:
        if (status == kTooManyRequests)
            return QStringLiteral("Too many failed password reset attempts. Please try again later.");
        // A 400 depends on the step: a wrong code in the code step, an expired code or a refused
        // password in the last one. At the start of a reset it falls through to the general text.
        if (status == 400 && step == SignInStep::PasswordResetCode)
            return QStringLiteral("Invalid verification code. Please check and try again.");
        if (status == 400 && step == SignInStep::PasswordResetFinish)
            return refused->message().contains(QLatin1String("expired"))
                ? QStringLiteral("The password reset code has expired. Please request a new one.")
                : QStringLiteral("The password does not meet the requirements. Please choose a different password.");
        return QStringLiteral("An error occurred during password reset. Please try again later. If the problem persists, "
                              "please contact support.");
    case SignInStep::RegistrationStart:
    case SignInStep::RegistrationCode:
    case SignInStep::RegistrationFinish:
        // The password reset's words where the case is the same; the reset has none for the rest.
        if (status == kTooManyRequests)
            return QStringLiteral("Too many failed registration attempts. Please try again later.");
        if (status == 400 && step == SignInStep::RegistrationStart)
            return QStringLiteral("Invalid email address");
        if (status == 400 && step == SignInStep::RegistrationCode)
            return QStringLiteral("Invalid verification code. Please check and try again.");
        if (status == 400 && step == SignInStep::RegistrationFinish) {
            // The search is case-sensitive and its order counts: "expired" wins over "registered",
            // and a 400 with neither word is taken for a refused password.
            if (refused->message().contains(QLatin1String("expired")))
                return QStringLiteral("The registration has expired. Please start again.");
            if (refused->message().contains(QLatin1String("registered")))   // registered from elsewhere meanwhile
                return QStringLiteral("This email address has an account already. Please sign in.");
            return QStringLiteral("The password does not meet the requirements. Please choose a different password.");
        }
        return QStringLiteral("An error occurred during registration. Please try again.");
    }
    // Each case above returns, so this is left for a value outside the enumerators.
    return kServerError;
}

} // namespace brevadine::app
