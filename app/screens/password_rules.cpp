// app/screens/password_rules.cpp
#include "app/screens/password_rules.h"

#include <algorithm>
#include <array>

namespace brevadine::app {
namespace {

// The test is a plain function pointer, so a lambda passed here can capture nothing. Empty text
// gives false.
bool any(const QString &text, bool (*test)(QChar))
{
    return std::any_of(text.begin(), text.end(), test);
}

// Letters and digits are tested by ASCII range, so "É" meets no letter rule. The length counts
// UTF-16 units: an emoji beyond the first plane counts as two. "Abcdefgh123-" has exactly 12 and
// meets all five.
constexpr std::array kRules{
    PasswordRule{"At least 12 characters", [](const QString &p) { return p.size() >= 12; }},
    PasswordRule{"Contains at least one uppercase letter", [](const QString &p) { return any(p, [](QChar c) { return c >= u'A' && c <= u'Z'; }); }},
    PasswordRule{"Contains at least one lowercase letter", [](const QString &p) { return any(p, [](QChar c) { return c >= u'a' && c <= u'z'; }); }},
    PasswordRule{"Contains at least one number", [](const QString &p) { return any(p, [](QChar c) { return c >= u'0' && c <= u'9'; }); }},
    PasswordRule{"Contains at least one special character", [](const QString &p) { return any(p, isSpecialCharacter); }},
};

} // namespace

// The span points at a constant with static storage, so a caller may keep it.
std::span<const PasswordRule> passwordRules()
{
    return kRules;
}

// The length rule refuses empty text too; the explicit check keeps that true whatever the table
// holds.
bool meetsPasswordRules(const QString &password)
{
    return !password.isEmpty() && std::ranges::all_of(kRules, [&](const PasswordRule &rule) { return rule.isMet(password); });
}

bool isSpecialCharacter(QChar c)
{
    // Surrogates stand for symbols beyond the first plane, emoji among them.
    return c.isPunct() || c.isSymbol() || c.isSurrogate();
}

} // namespace brevadine::app
