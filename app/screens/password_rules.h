// app/screens/password_rules.h: the rules a new password must meet, in the order they are shown,
// and the characters a password field accepts.
#pragma once

#include <QString>

#include <span>

namespace brevadine::app {

struct PasswordRule
{
    const char *text;
    bool (*isMet)(const QString &password);
};

[[nodiscard]] std::span<const PasswordRule> passwordRules();
[[nodiscard]] bool meetsPasswordRules(const QString &password);   // every rule, and not empty

// Letters a to z and A to Z, digits, and the special characters of the last rule.
[[nodiscard]] bool isPasswordCharacter(QChar c);
// The text without the characters a password field drops as they are typed.
[[nodiscard]] QString passwordInput(const QString &typed);

} // namespace brevadine::app
