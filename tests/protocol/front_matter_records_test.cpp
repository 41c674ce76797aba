// tests/protocol/front_matter_records_test.cpp: a book's front- and back-matter pages.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {

#define MINIMAL_PAGE_JSON R"({"__className__":"FrontMatterPage","id":"bbbbbbbb-bbbb-4bbb-abbb-bbbbbbbbbbbb","bookId":"44444444-4444-4444-b444-444444444444","placement":"front","pageType":"dedication","sortOrder":0,"isEnabled":true,"createdAt":"2024-01-02T03:04:05.000Z"})"


INSTANTIATE_TEST_SUITE_P(FrontMatterRoundTripTest, RecordWritesBack, ::testing::Values(
    // Without placement and isEnabled a page is an enabled front page, and is written so.
    RoundTripCase{"Minimal", &roundTrip<FrontMatterPage>, R"({"createdAt":"2024-01-02T03:04:05.000Z","sortOrder":0,"pageType":"dedication","bookId":"44444444-4444-4444-b444-444444444444","id":"bbbbbbbb-bbbb-4bbb-abbb-bbbbbbbbbbbb"})",
        MINIMAL_PAGE_JSON},
    RoundTripCase{"DefaultsNull", &roundTrip<FrontMatterPage>, R"({"id":"bbbbbbbb-bbbb-4bbb-abbb-bbbbbbbbbbbb","bookId":"44444444-4444-4444-b444-444444444444","placement":null,"pageType":"dedication","sortOrder":0,"isEnabled":null,"createdAt":"2024-01-02T03:04:05.000Z"})",
        MINIMAL_PAGE_JSON},
    RoundTripCase{"EnabledFromZero", &roundTrip<FrontMatterPage>, R"({"id":"bbbbbbbb-bbbb-4bbb-abbb-bbbbbbbbbbbb","bookId":"44444444-4444-4444-b444-444444444444","pageType":"epilogue","placement":"back","sortOrder":2,"isEnabled":0,"createdAt":"2024-01-02T03:04:05.000Z"})",
        R"({"__className__":"FrontMatterPage","id":"bbbbbbbb-bbbb-4bbb-abbb-bbbbbbbbbbbb","bookId":"44444444-4444-4444-b444-444444444444","placement":"back","pageType":"epilogue","sortOrder":2,"isEnabled":false,"createdAt":"2024-01-02T03:04:05.000Z"})"},
    RoundTripCase{"Full", &roundTrip<FrontMatterPage>, R"({"__className__":"FrontMatterPage","id":"bbbbbbbb-bbbb-4bbb-abbb-bbbbbbbbbbbb","bookId":"44444444-4444-4444-b444-444444444444","book":)" BOOK_JSON
        R"(,"placement":"back","pageType":"aboutAuthor","title":"About the Author","content":"[{\"insert\":\"She lives by the sea.\\n\"}]","sortOrder":1,"isEnabled":false,"createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-02-03T04:05:06.123Z"})",
        std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(FrontMatterFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"EnabledFromTwo", &decodeOnly<FrontMatterPage>, R"({"bookId":"44444444-4444-4444-b444-444444444444","pageType":"blank","sortOrder":0,"isEnabled":2,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::TypeNotFound},
    RefusalCase{"EnabledFromText", &decodeOnly<FrontMatterPage>, R"({"bookId":"44444444-4444-4444-b444-444444444444","pageType":"blank","sortOrder":0,"isEnabled":"true","createdAt":"2024-01-02T03:04:05Z"})",
        Fails::TypeNotFound},
    RefusalCase{"PageTypeFromLabel", &decodeOnly<FrontMatterPage>, R"({"bookId":"44444444-4444-4444-b444-444444444444","pageType":"Title Page","sortOrder":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Argument},
    RefusalCase{"PlacementInOtherCase", &decodeOnly<FrontMatterPage>, R"({"bookId":"44444444-4444-4444-b444-444444444444","placement":"Back","pageType":"blank","sortOrder":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Argument},
    RefusalCase{"WithoutPageType", &decodeOnly<FrontMatterPage>, R"({"bookId":"44444444-4444-4444-b444-444444444444","sortOrder":0,"createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"WithoutBookId", &decodeOnly<FrontMatterPage>, R"({"pageType":"blank","sortOrder":0,"createdAt":"2024-01-02T03:04:05Z"})", Fails::Type},
    RefusalCase{"WithoutSortOrder", &decodeOnly<FrontMatterPage>, R"({"bookId":"44444444-4444-4444-b444-444444444444","pageType":"blank","createdAt":"2024-01-02T03:04:05Z"})",
        Fails::Type},
    RefusalCase{"WithoutCreatedAt", &decodeOnly<FrontMatterPage>, R"({"bookId":"44444444-4444-4444-b444-444444444444","pageType":"blank","sortOrder":0})", Fails::Type}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FrontMatterPageType, TravelsByName)
{
    EXPECT_EQ(decode<FrontMatterPageType>(R"("tableOfContents")"), FrontMatterPageType::tableOfContents);
    EXPECT_EQ(decode<FrontMatterPageType>(R"("aboutAuthor")"), FrontMatterPageType::aboutAuthor);
    EXPECT_EQ(text(Codec<FrontMatterPageType>::write(FrontMatterPageType::custom)), R"("custom")");
    EXPECT_EQ(toString(FrontMatterPageType::titlePage), QStringLiteral("FrontMatterPageType.titlePage"));
}

} // namespace
} // namespace brevadine::protocol::testing
