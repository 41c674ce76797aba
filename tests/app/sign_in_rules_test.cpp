// tests/app/sign_in_rules_test.cpp: the password rules, the check of a typed address and the
// texts of failed sign-in steps.
#include "app/screens/password_rules.h"
#include "app/screens/sign_in_texts.h"
#include "protocol/client/call_errors.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

// One flag per rule, in the order passwordRules() lists them; the rows below depend on that order.
std::vector<bool> rulesMet(const QString &password)
{
    std::vector<bool> met;
    for (const PasswordRule &rule : passwordRules())
        met.push_back(rule.isMet(password));
    return met;
}

// met holds the expected flags. Going by the rows that miss just one, the first is the length of
// twelve, the second upper case, the fourth a digit and the fifth a special character.
struct PasswordCase { const char *name; QString password; std::vector<bool> met; bool valid; };
class PasswordRules : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordRules, MarksEachRuleAndAcceptsOnlyWhenAllAreMet)
{
    // The vectors are compared with their lengths, so adding, removing or reordering a rule means
    // going through every row again.
    EXPECT_EQ(rulesMet(GetParam().password), GetParam().met);
    // Checked apart from the flags, so that the overall answer is seen to agree with them: one
    // false flag is enough to refuse.
    EXPECT_EQ(meetsPasswordRules(GetParam().password), GetParam().valid);
}

// "WinterBok2!" has 6 + 3 + 2 = 11 characters and misses only the length. "Winter Book2" has
// twelve with its space, so a space counts towards the length but not as a special character.
INSTANTIATE_TEST_SUITE_P(Passwords, PasswordRules, ::testing::Values(
    PasswordCase{"twelve_without_a_special", QStringLiteral("WinterBook12"), {true, true, true, true, false}, false},
    PasswordCase{"twelve_with_a_special", QStringLiteral("WinterBook2!"), {true, true, true, true, true}, true},
    PasswordCase{"eleven", QStringLiteral("WinterBok2!"), {false, true, true, true, true}, false},
    PasswordCase{"no_upper_case", QStringLiteral("winterbook2!"), {true, false, true, true, true}, false},
    PasswordCase{"no_digit", QStringLiteral("WinterBook!!"), {true, true, true, false, true}, false},
    PasswordCase{"every_special_counts", QStringLiteral("Aa1\"{}|<>:?,.@"), {true, true, true, true, true}, true},
    PasswordCase{"a_hyphen_is_special", QStringLiteral("Winter-Book2"), {true, true, true, true, true}, true},
    PasswordCase{"an_emoji_is_special", QStringLiteral("WinterBook2\U0001F600"), {true, true, true, true, true}, true},
    PasswordCase{"a_space_is_not_special", QStringLiteral("Winter Book2"), {true, true, true, true, false}, false},
    PasswordCase{"empty", QString(), {false, false, false, false, false}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// nullopt means there is nothing to show. Blanks around the address are ignored, a domain without
// a dot is malformed, and a plus sign gets a message of its own.
TEST(EmailField, ShowsTheErrorOfAMalformedAddressOrAnAlias)
{
    EXPECT_EQ(emailFieldError(QStringLiteral("  ann@example.com ")), std::nullopt);
    EXPECT_EQ(emailFieldError(QStringLiteral("ann@example")), QStringLiteral("Invalid email address"));
    EXPECT_EQ(emailFieldError(QStringLiteral("ann.example.com")), QStringLiteral("Invalid email address"));
    EXPECT_EQ(emailFieldError(QStringLiteral("ann+books@example.com")), QStringLiteral("Email aliases are not allowed"));
}

// status is what the exception carries: an HTTP status, or kSocketFailure when the connection
// failed.
struct FailureCase { const char *name; SignInStep step; int status; const char *expected; };
class SignInFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SignInFailure, IsToldInTheAuthorsWords)
{
    // The server's message is the same in every case, so the differences between the expected
    // texts can come only from the step and the status.
    const protocol::ServerCallException error(QStringLiteral("Bad request: The request has expired; start again"), GetParam().status);
    EXPECT_EQ(signInErrorText(GetParam().step, error), QString::fromUtf8(GetParam().expected));
}

// One status reads differently by step: 400 is a wrong code at PasswordResetCode, an expired reset
// at PasswordResetFinish and a malformed address at RegistrationStart. A 403 at login gets the
// general login text, which does not say that the account is blocked.
INSTANTIATE_TEST_SUITE_P(Steps, SignInFailure, ::testing::Values(
    FailureCase{"wrong_password", SignInStep::Login, 401, "Invalid email or password. Please check your credentials and try again."},
    FailureCase{"too_many_logins", SignInStep::Login, 429, "Too many failed login attempts. Please try again later."},
    FailureCase{"blocked", SignInStep::Login, 403, "An error occurred during login. Please try again."},
    FailureCase{"wrong_code", SignInStep::PasswordResetCode, 400, "Invalid verification code. Please check and try again."},
    FailureCase{"expired_reset", SignInStep::PasswordResetFinish, 400, "The password reset code has expired. Please request a new one."},
    FailureCase{"server_fault", SignInStep::Login, 500,
                "An error occurred while processing your request. Please try again later. If the problem persists, please contact support."},
    FailureCase{"no_connection", SignInStep::PasswordResetStart, protocol::ServerCallException::kSocketFailure,
                "A connection error occurred. Please check your internet connection and try again."},
    // Registration never shows the server's own "Bad request: ..." wording.
    FailureCase{"wrong_registration_code", SignInStep::RegistrationCode, 400, "Invalid verification code. Please check and try again."},
    FailureCase{"expired_registration", SignInStep::RegistrationFinish, 400, "The registration has expired. Please start again."},
    FailureCase{"malformed_address", SignInStep::RegistrationStart, 400, "Invalid email address"},
    FailureCase{"too_many_registrations", SignInStep::RegistrationStart, 429,
                "Too many failed registration attempts. Please try again later."}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
