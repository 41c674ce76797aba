// tests/protocol/client/redaction_test.cpp: what error texts may not carry.
#include "protocol/client/redaction.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::protocol::testing {
namespace {

// A row's expected text is compared whole, so a credential left in fails it, and so does any
// harmless text lost around one.
struct RedactionCase
{
    const char *name;
    const char *text;
    const char *expected;
};

void PrintTo(const RedactionCase &row, std::ostream *out)
{
    *out << row.name;
}

class Redaction : public ::testing::TestWithParam<RedactionCase> {};

TEST_P(Redaction, TakesCredentialsOutAndLeavesTheRest)
{
    // The same known secret goes in with every row, but only known_secret contains it. The other
    // rows therefore show what is found by its form alone: a Bearer value, or the value of a key
    // such as token, also behind the escaped quotes of a nested frame. In session_record
    // authUserId keeps its value although the key starts like auth.
    EXPECT_EQ(redactSecrets(QString::fromUtf8(GetParam().text), {QStringLiteral("s3cr3t-value")}).toStdString(),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, Redaction, ::testing::Values(
    RedactionCase{"bearer", "authorization: Bearer abc.def-ghi", "authorization: Bearer [redacted]"},
    RedactionCase{"open_command", R"({"en":"chat","auth":"Bearer abc"})", R"({"en":"chat","auth":"[redacted]"})"},
    RedactionCase{"escaped_in_a_frame", R"({"req":"{\"auth\":\"Bearer abc\",\"cid\":\"1\"}"})",
                  R"({"req":"{\"auth\":\"[redacted]\",\"cid\":\"1\"}"})"},
    RedactionCase{"session_record", R"({"token":"t1","refreshToken":"r1","authUserId":"u"})",
                  R"({"token":"[redacted]","refreshToken":"[redacted]","authUserId":"u"})"},
    RedactionCase{"known_secret", "the key s3cr3t-value leaked", "the key [redacted] leaked"},
    RedactionCase{"plain_text", "Bad request: no title given", "Bad request: no title given"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing
