// tests/protocol/search_result_records_test.cpp: hits of the search over an author's projects.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {

TEST(SearchResult, MinimalHitKeepsTheItemsId)
{
    EXPECT_EQ(roundTrip<SearchResult>(
                  R"({"sectionHint":"manuscript","title":"Arrival","resultType":"chapter","id":"77777777-7777-4777-A777-777777777777"})"),
              R"({"__className__":"SearchResult","id":"77777777-7777-4777-a777-777777777777","resultType":"chapter","title":"Arrival","sectionHint":"manuscript"})");
}

TEST(SearchResult, FullHitAndUnlistedTypesRoundTrip)
{
    for (const char *json : {
             R"({"__className__":"SearchResult","id":"77777777-7777-4777-a777-777777777777","resultType":"scene","title":"Dawn","breadcrumb":"Saga › Book One › Arrival","sectionHint":"manuscript","projectId":"22222222-2222-4222-9222-222222222222"})",
             // Kinds the search bar does not list still read: the record does not check them.
             R"({"__className__":"SearchResult","id":"77777777-7777-4777-a777-777777777777","resultType":"note","title":"Ideas","sectionHint":"notes"})"}) {
        EXPECT_EQ(roundTrip<SearchResult>(json), json);
    }
}

// The id names the item found, so unlike most records it is never drawn.
INSTANTIATE_TEST_SUITE_P(SearchResultFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"WithoutId", &decodeOnly<SearchResult>, R"({"resultType":"book","title":"T","sectionHint":"manuscript"})"},
    RefusalCase{"IdNull", &decodeOnly<SearchResult>, R"({"id":null,"resultType":"book","title":"T","sectionHint":"manuscript"})"},
    RefusalCase{"WithoutResultType", &decodeOnly<SearchResult>, R"({"id":"77777777-7777-4777-a777-777777777777","title":"T","sectionHint":"manuscript"})"},
    RefusalCase{"WithoutTitle", &decodeOnly<SearchResult>, R"({"id":"77777777-7777-4777-a777-777777777777","resultType":"book","sectionHint":"manuscript"})"},
    RefusalCase{"WithoutSectionHint", &decodeOnly<SearchResult>, R"({"id":"77777777-7777-4777-a777-777777777777","resultType":"book","title":"T"})"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing
