// tests/protocol/account_record_cases.h: the helpers every account, team, community and
// operations record test uses: written texts with drawn ids, expected errors, case rows.
#pragma once

#include "tests/protocol/record_test_support.h"

#include <string>
#include <utility>
#include <string_view>

namespace brevadine::protocol::testing::account_cases {

template<typename Case>
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// "id":"*" in an expectation stands for an id the reader drew: a lower-case version 4 UUID.
inline void expectWritten(const std::string &written, const std::string &expected)
{
    const size_t marker = expected.find(R"("id":"*")");
    if (marker == std::string::npos) {
        EXPECT_EQ(written, expected);
        return;
    }
    const size_t start = marker + 6;
    ASSERT_GE(written.size(), start + 36) << written;
    const std::string id = written.substr(start, 36);
    EXPECT_TRUE(Uuid::isValidText(QString::fromStdString(id))) << id;
    EXPECT_EQ(id, QString::fromStdString(id).toLower().toStdString());
    EXPECT_EQ(id[14], '4') << id;
    EXPECT_NE(std::string_view("89ab").find(id[19]), std::string_view::npos) << id;
    EXPECT_EQ(written.substr(0, start) + "*" + written.substr(start + 36), expected);
}

// The message of the error E that reading text as T raises.
template<typename T, typename E>
std::string throws(std::string_view text)
{
    std::string message;
    EXPECT_THROW(
        {
            try {
                (void)decode<T>(text);
            } catch (const E &error) {
                message = error.message().toStdString();
                throw;
            }
        },
        E);
    return message;
}

// The nested profile belongs to another family: whatever it writes for this text is what the
// records that nest it must carry through unchanged.
inline constexpr std::string_view kAuthor =
    R"({"__className__":"AuthorProfile","id":"00000000-0000-4000-8000-0000000000a1","authUserId":"00000000-0000-4000-8000-0000000000a2","penName":"Ann Vale"})";

// Puts json in place of every marker in text.
inline std::string replaceMarker(std::string text, const std::string &marker, const std::string &json)
{
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + json.size()))
        text.replace(at, marker.size(), json);
    return text;
}

// Puts the written profile in place of every "@AUTHOR@".
inline std::string withAuthor(std::string text)
{
    return replaceMarker(std::move(text), "@AUTHOR@", roundTrip<AuthorProfile>(kAuthor));
}

struct ReadCase
{
    const char *name;
    std::string (*read)(std::string_view);
    const char *input;
    const char *expected;   // as written back
};

struct FailureCase
{
    const char *name;
    std::string (*read)(std::string_view);   // throws<T, E>
    const char *input;
    const char *message = "";                // text the error's message contains
};


} // namespace brevadine::protocol::testing::account_cases
