// tests/protocol/word_goal_records_test.cpp: an author's daily word counts against the goal.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {



INSTANTIATE_TEST_SUITE_P(WordGoalRoundTripTest, RecordWritesBack, ::testing::Values(
    // Only the author is required; a goal without createdAt stays without it.
    RoundTripCase{"Minimal", &roundTrip<AuthorWordGoal>, R"({"authorId":"33333333-3333-4333-a333-333333333333","id":"14141414-1414-4414-a414-141414141414","createdAt":null})",
        R"({"__className__":"AuthorWordGoal","id":"14141414-1414-4414-a414-141414141414","authorId":"33333333-3333-4333-a333-333333333333"})"},
    RoundTripCase{"Full", &roundTrip<AuthorWordGoal>, R"({"__className__":"AuthorWordGoal","id":"14141414-1414-4414-a414-141414141414","currentWordCount":1250,"targetWordCount":0,"authorId":"33333333-3333-4333-a333-333333333333","author":)" AUTHOR_JSON
        R"(,"createdAt":"2024-01-02T00:00:00.000Z","updatedAt":"2024-01-02T23:59:59.999Z"})",
        std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(WordGoalFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"WithoutAuthorId", &decodeOnly<AuthorWordGoal>, R"({"currentWordCount":10})"},
    RefusalCase{"AuthorIdNull", &decodeOnly<AuthorWordGoal>, R"({"authorId":null})"},
    RefusalCase{"CountFractional", &decodeOnly<AuthorWordGoal>, R"({"authorId":"33333333-3333-4333-a333-333333333333","currentWordCount":10.5})"},
    RefusalCase{"AuthorNotAnObject", &decodeOnly<AuthorWordGoal>, R"({"authorId":"33333333-3333-4333-a333-333333333333","author":[]})"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing
