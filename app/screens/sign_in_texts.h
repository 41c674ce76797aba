// app/screens/sign_in_texts.h: what the e-mail sign-in tells the author: the check of the
// address as it is typed, and a failed step in words for the author.
#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace brevadine::app {

// "Invalid email address" (a domain without a dot counts), "Email aliases are not allowed"
// (a "+"), or none. The address is trimmed first.
[[nodiscard]] std::optional<QString> emailFieldError(const QString &typed);

enum class SignInStep {
    Login,
    PasswordResetCode,
    PasswordResetFinish,
    PasswordResetStart,
    RegistrationStart,   // registration: only with this machine's own server, which has no web site
    RegistrationCode,
    RegistrationFinish
};

// The author's text for a failed step; never the server's own wording of a refusal.
[[nodiscard]] QString signInErrorText(SignInStep step, const std::exception &error);

} // namespace brevadine::app
