// app/screens/password_rules.h: the rules a new password must meet, in the order they are shown,
// and what counts as a special character.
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

// Punctuation and symbols, "-" and emoji included: whatever the author can type counts.
[[nodiscard]] bool isSpecialCharacter(QChar c);

} // namespace brevadine::app
