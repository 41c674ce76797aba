// tests/protocol/word_goal_records_test.cpp: an author's daily word counts against the goal.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {

#define AUTHOR_JSON R"({"__className__":"AuthorProfile","id":"33333333-3333-4333-a333-333333333333","authUserId":"13131313-1313-4313-9313-131313131313","isPublic":false,"isModerator":false,"isSupportStaff":false,"mustChangePassword":false,"questsEnabled":true,"questLevel":1,"questPoints":0,"autoSaveDelaySeconds":2,"aiEnabled":true,"setupStep":4,"marketingOptOut":false})"


class WordGoalRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(WordGoalRoundTripTest, WritesBackInTableOrder)
{
    expectWrittenBack(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AuthorWordGoal, WordGoalRoundTripTest, ::testing::Values(
    // Only the author is required; a goal without createdAt stays without it.
    RoundTripCase{"Minimal", &roundTrip<AuthorWordGoal>, R"({"authorId":"33333333-3333-4333-a333-333333333333","id":"14141414-1414-4414-a414-141414141414","createdAt":null})",
        R"({"__className__":"AuthorWordGoal","id":"14141414-1414-4414-a414-141414141414","authorId":"33333333-3333-4333-a333-333333333333"})"},
    RoundTripCase{"Full", &roundTrip<AuthorWordGoal>, R"({"__className__":"AuthorWordGoal","id":"14141414-1414-4414-a414-141414141414","currentWordCount":1250,"targetWordCount":0,"authorId":"33333333-3333-4333-a333-333333333333","author":)" AUTHOR_JSON
        R"(,"createdAt":"2024-01-02T00:00:00.000Z","updatedAt":"2024-01-02T23:59:59.999Z"})",
        std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct FailureCase
{
    const char *name;
    const char *json;
};
void PrintTo(const FailureCase &c, std::ostream *out) { *out << c.name; }

class WordGoalFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WordGoalFailureTest, RefusesWithTypeError)
{
    EXPECT_THROW(decode<AuthorWordGoal>(GetParam().json), TypeError);
}

INSTANTIATE_TEST_SUITE_P(AuthorWordGoal, WordGoalFailureTest, ::testing::Values(
    FailureCase{"WithoutAuthorId", R"({"currentWordCount":10})"},
    FailureCase{"AuthorIdNull", R"({"authorId":null})"},
    FailureCase{"CountFractional", R"({"authorId":"33333333-3333-4333-a333-333333333333","currentWordCount":10.5})"},
    FailureCase{"AuthorNotAnObject", R"({"authorId":"33333333-3333-4333-a333-333333333333","author":[]})"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing
