// tests/protocol/quest_records_test.cpp: quests, the quest board, completions, progress, leaderboard.
#include "tests/protocol/account_record_cases.h"

#include <string>
#include <string_view>

namespace brevadine::protocol::testing::quest_records {
namespace {

using namespace account_cases;

constexpr const char *kQuest =
    R"({"__className__":"Quest","id":"00000000-0000-4000-8000-000000000001","name":"Daily words","cadence":"daily","goalType":"wordsWritten","goalAmount":500,"pointsReward":10,"repeatable":1,"active":true,"requiredLevel":1,"sortOrder":0})";

class QuestReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(QuestReadTest, WritesBackTheExpectedKeys)
{
    expectWritten(GetParam().read(withAuthor(GetParam().input)), withAuthor(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Quest, QuestReadTest, ::testing::Values(
    ReadCase{"QuestMinimalTakesDefaults", &roundTrip<Quest>,
        R"({"name":"Daily words","cadence":"daily","goalType":"wordsWritten","goalAmount":500,"pointsReward":10})",
        R"({"__className__":"Quest","id":"*","name":"Daily words","cadence":"daily","goalType":"wordsWritten","goalAmount":500,"pointsReward":10,"repeatable":1,"active":true,"requiredLevel":1,"sortOrder":0})"},
    ReadCase{"QuestLastGoalType", &roundTrip<Quest>,
        R"({"name":"Scenes","cadence":"monthly","goalType":"screenplayScenesCreated","goalAmount":5,"pointsReward":50,"repeatable":3,"active":false})",
        R"({"__className__":"Quest","id":"*","name":"Scenes","cadence":"monthly","goalType":"screenplayScenesCreated","goalAmount":5,"pointsReward":50,"repeatable":3,"active":false,"requiredLevel":1,"sortOrder":0})"},
    ReadCase{"CompletionMinimalIsUnacknowledged", &roundTrip<QuestCompletion>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","questName":"Daily words","pointsAwarded":10,"levelAfter":2,"completedAt":"2024-05-01T22:00:00Z"})",
        R"({"__className__":"QuestCompletion","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","questName":"Daily words","pointsAwarded":10,"levelAfter":2,"leveledUp":false,"acknowledged":false,"completedAt":"2024-05-01T22:00:00.000Z"})"},
    ReadCase{"ProgressMinimalStartsAtZero", &roundTrip<QuestProgress>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","questId":"00000000-0000-4000-8000-000000000001","periodKey":"2024-05-01"})",
        R"({"__className__":"QuestProgress","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","questId":"00000000-0000-4000-8000-000000000001","periodKey":"2024-05-01","currentAmount":0,"completionsThisPeriod":0})"},
    ReadCase{"LeaderboardEntryWithoutPenName", &roundTrip<LeaderboardEntry>,
        R"({"rank":1,"questPoints":900,"questLevel":5,"isCurrentUser":0})",
        R"({"__className__":"LeaderboardEntry","rank":1,"questPoints":900,"questLevel":5,"isCurrentUser":false})"}),
    caseName<ReadCase>);

class QuestFullTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(QuestFullTest, WritesBackByteForByte)
{
    std::string full = withAuthor(GetParam().input);
    for (size_t at = full.find("@QUEST@"); at != std::string::npos; at = full.find("@QUEST@"))
        full.replace(at, 7, kQuest);
    EXPECT_EQ(GetParam().read(full), full);
}

INSTANTIATE_TEST_SUITE_P(Quest, QuestFullTest, ::testing::Values(
    ReadCase{"Quest", &roundTrip<Quest>,
        R"({"__className__":"Quest","id":"00000000-0000-4000-8000-000000000002","name":"Weekly plots","description":"Outline a plot","cadence":"weekly","goalType":"plotsCreated","goalAmount":1,"pointsReward":25,"repeatable":2,"active":false,"requiredLevel":3,"iconName":"map","sortOrder":4,"createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-02-01T00:00:00.000Z"})"},
    ReadCase{"QuestBoard", &roundTrip<QuestBoard>,
        R"({"__className__":"QuestBoard","questLevel":2,"questPoints":140,"nextLevelAt":200,"entries":[{"__className__":"QuestBoardEntry","quest":@QUEST@,"currentAmount":320,"completionsThisPeriod":0}]})"},
    ReadCase{"QuestBoardEntry", &roundTrip<QuestBoardEntry>,
        R"({"__className__":"QuestBoardEntry","quest":@QUEST@,"currentAmount":0,"completionsThisPeriod":1})"},
    ReadCase{"QuestCompletion", &roundTrip<QuestCompletion>,
        R"({"__className__":"QuestCompletion","id":"00000000-0000-4000-8000-000000000003","authorId":"00000000-0000-4000-8000-0000000000a1","author":@AUTHOR@,"questId":"00000000-0000-4000-8000-000000000001","quest":@QUEST@,"questName":"Daily words","pointsAwarded":10,"levelAfter":3,"leveledUp":true,"acknowledged":true,"completedAt":"2024-05-01T22:00:00.000Z"})"},
    ReadCase{"QuestProgress", &roundTrip<QuestProgress>,
        R"({"__className__":"QuestProgress","id":"00000000-0000-4000-8000-000000000004","authorId":"00000000-0000-4000-8000-0000000000a1","author":@AUTHOR@,"questId":"00000000-0000-4000-8000-000000000001","quest":@QUEST@,"periodKey":"2024-W18","currentAmount":320,"completionsThisPeriod":1,"updatedAt":"2024-05-01T21:00:00.000Z"})"},
    ReadCase{"LeaderboardEntry", &roundTrip<LeaderboardEntry>,
        R"({"__className__":"LeaderboardEntry","rank":3,"penName":"Ann Vale","avatarUrl":"https://example.org/ann.png","questPoints":700,"questLevel":4,"isCurrentUser":true})"}),
    caseName<ReadCase>);

class QuestFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(QuestFailureTest, RefusesTheRecord)
{
    const std::string message = GetParam().read(GetParam().input);
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Quest, QuestFailureTest, ::testing::Values(
    FailureCase{"QuestRepeatableAsTruthValue", &throws<Quest, TypeError>,
        R"({"name":"Q","cadence":"daily","goalType":"wordsWritten","goalAmount":1,"pointsReward":1,"repeatable":true})"},
    FailureCase{"QuestWithoutGoalAmount", &throws<Quest, TypeError>,
        R"({"name":"Q","cadence":"daily","goalType":"wordsWritten","pointsReward":1})"},
    FailureCase{"QuestCadenceInOtherCase", &throws<Quest, ArgumentError>,
        R"({"name":"Q","cadence":"Daily","goalType":"wordsWritten","goalAmount":1,"pointsReward":1})",
        R"(Value "Daily" cannot be converted to "QuestCadence")"},
    FailureCase{"QuestGoalTypeOnlyAPrefix", &throws<Quest, ArgumentError>,
        R"({"name":"Q","cadence":"daily","goalType":"screenplayScenes","goalAmount":1,"pointsReward":1})",
        R"(Value "screenplayScenes" cannot be converted to "QuestGoalType")"},
    FailureCase{"BoardWithUnknownGoalType", &throws<QuestBoard, ArgumentError>,
        R"({"questLevel":1,"questPoints":0,"nextLevelAt":100,"entries":[{"quest":{"name":"Q","cadence":"daily","goalType":"words","goalAmount":1,"pointsReward":1},"currentAmount":0,"completionsThisPeriod":0}]})",
        "QuestGoalType"},
    FailureCase{"BoardWithoutEntries", &throws<QuestBoard, TypeError>,
        R"({"questLevel":1,"questPoints":0,"nextLevelAt":100})"},
    FailureCase{"BoardEntryWithoutQuest", &throws<QuestBoardEntry, TypeError>,
        R"({"currentAmount":0,"completionsThisPeriod":0})"},
    FailureCase{"BoardEntryWithNullQuest", &throws<QuestBoardEntry, TypeError>,
        R"({"quest":null,"currentAmount":0,"completionsThisPeriod":0})"},
    FailureCase{"CompletionWithoutQuestName", &throws<QuestCompletion, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","pointsAwarded":10,"levelAfter":2,"completedAt":"2024-05-01T22:00:00Z"})"},
    FailureCase{"ProgressWithoutQuestId", &throws<QuestProgress, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","periodKey":"2024-05-01"})"},
    FailureCase{"LeaderboardEntryWithoutIsCurrentUser", &throws<LeaderboardEntry, TypeNotFoundError>,
        R"({"rank":1,"questPoints":900,"questLevel":5})", "No deserialization found for type"},
    FailureCase{"LeaderboardEntryWithoutRank", &throws<LeaderboardEntry, TypeError>,
        R"({"questPoints":900,"questLevel":5,"isCurrentUser":false})"}),
    caseName<FailureCase>);

} // namespace
} // namespace brevadine::protocol::testing::quest_records
