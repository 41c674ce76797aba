// tests/protocol/blog_records_test.cpp: blogs, posts, published works and the public page shapes.
#include "tests/protocol/account_record_cases.h"

#include <string>
#include <string_view>

namespace brevadine::protocol::testing::blog_records {
namespace {

using namespace account_cases;

// Cases bound to this fixture give an input and a separate expected text, for inputs that are not
// yet in the written form: defaults missing, keys in another order, or values in another spelling.
class BlogReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BlogReadTest, WritesBackTheExpectedKeys)
{
    // Both sides go through withAuthor so that an author record put into a case would be the same
    // in the input and in the expected text. No case in the table below uses the @AUTHOR@ mark at
    // present.
    expectWritten(GetParam().read(withAuthor(GetParam().input)), withAuthor(GetParam().expected));
}

// A null isPublic reads as false and a null posts list is left out, just as if neither key had
// been sent. BlogPostPublished sends its keys in reverse, yet they are written in the record's
// order. PublicBlogPage has no id and none is added, while PublicBlogPost keeps the one it was
// sent, with the hex digits in lower case: 0000C1 comes back as 0000c1. The number 1 is accepted
// as a flag and written as true.
INSTANTIATE_TEST_SUITE_P(Blog, BlogReadTest, ::testing::Values(
    ReadCase{"BlogMinimalIsNotPublic", &roundTrip<Blog>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Field Notes","slug":"field-notes"})",
        R"({"__className__":"Blog","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","title":"Field Notes","slug":"field-notes","isPublic":false})"},
    ReadCase{"BlogNullIsPublicIsFalse", &roundTrip<Blog>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Field Notes","slug":"field-notes","isPublic":null,"posts":null})",
        R"({"__className__":"Blog","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","title":"Field Notes","slug":"field-notes","isPublic":false})"},
    ReadCase{"BlogPostMinimalIsDraft", &roundTrip<BlogPost>,
        R"({"blogId":"00000000-0000-4000-8000-000000000001","title":"First","body":"","tags":[]})",
        R"({"__className__":"BlogPost","id":"*","blogId":"00000000-0000-4000-8000-000000000001","title":"First","body":"","tags":[],"status":"draft"})"},
    ReadCase{"BlogPostPublished", &roundTrip<BlogPost>,
        R"({"status":"published","tags":["craft"],"body":"x","title":"First","blogId":"00000000-0000-4000-8000-000000000001"})",
        R"({"__className__":"BlogPost","id":"*","blogId":"00000000-0000-4000-8000-000000000001","title":"First","body":"x","tags":["craft"],"status":"published"})"},
    ReadCase{"PublishedWorkMinimalSortsFirst", &roundTrip<PublishedWork>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Salt Roads"})",
        R"({"__className__":"PublishedWork","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","title":"Salt Roads","sortOrder":0})"},
    ReadCase{"PublicBlogPageMinimalHasNoId", &roundTrip<PublicBlogPage>,
        R"({"slug":"field-notes","title":"Field Notes","authorName":"Ann Vale"})",
        R"({"__className__":"PublicBlogPage","slug":"field-notes","title":"Field Notes","authorName":"Ann Vale"})"},
    ReadCase{"PublicBlogPostMinimalKeepsItsId", &roundTrip<PublicBlogPost>,
        R"({"id":"00000000-0000-4000-8000-0000000000C1","blogSlug":"field-notes","slug":"first","title":"First","body":"","tags":[],"authorName":"Ann Vale","publishedAt":"2024-05-01T10:00:00Z"})",
        R"({"__className__":"PublicBlogPost","id":"00000000-0000-4000-8000-0000000000c1","blogSlug":"field-notes","slug":"first","title":"First","body":"","tags":[],"authorName":"Ann Vale","publishedAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"PublicBlogSitemapPageEmpty", &roundTrip<PublicBlogSitemapPage>,
        R"({"items":[]})",
        R"({"__className__":"PublicBlogSitemapPage","items":[]})"},
    ReadCase{"MarketingAuthorProfileMinimal", &roundTrip<MarketingAuthorProfile>,
        R"({"isPublic":1,"questLevel":1,"questPoints":0})",
        R"({"__className__":"MarketingAuthorProfile","isPublic":true,"questLevel":1,"questPoints":0})"}),
    caseName<ReadCase>);

// Here a case holds one complete text, which is both what is read and what must be written.
class BlogFullTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BlogFullTest, WritesBackByteForByte)
{
    // The mark @AUTHOR@ is not valid JSON, so it has to be filled in before reading. The filled
    // text is kept because the output must be compared with it and not with the raw input, which
    // still contains the mark.
    const std::string full = withAuthor(GetParam().input);
    EXPECT_EQ(GetParam().read(full), full);
}

// A blog carries its posts and a post carries its blog, but the inner record leaves out the way
// back, so the nesting ends after one level. The place of the nested author belongs to each
// record: before authorId in a blog, after it in a published work. A post's body is JSON held as
// text. The backslashes in these raw literals are real characters, so "Hello\\n" must come back
// with the same escapes and must not be parsed into an object.
INSTANTIATE_TEST_SUITE_P(Blog, BlogFullTest, ::testing::Values(
    ReadCase{"Blog", &roundTrip<Blog>,
        R"({"__className__":"Blog","id":"00000000-0000-4000-8000-000000000001","author":@AUTHOR@,"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Field Notes","description":"Notes from the road","slug":"field-notes","isPublic":true,"posts":[{"__className__":"BlogPost","id":"00000000-0000-4000-8000-000000000002","blogId":"00000000-0000-4000-8000-000000000001","title":"First","body":"{\"ops\":[]}","tags":[],"status":"draft"}],"createdAt":"2024-04-01T08:00:00.000Z","updatedAt":"2024-04-02T08:00:00.000Z"})"},
    ReadCase{"BlogPost", &roundTrip<BlogPost>,
        R"({"__className__":"BlogPost","id":"00000000-0000-4000-8000-000000000002","blogId":"00000000-0000-4000-8000-000000000001","blog":{"__className__":"Blog","id":"00000000-0000-4000-8000-000000000001","authorId":"00000000-0000-4000-8000-0000000000a1","title":"Field Notes","slug":"field-notes","isPublic":false},"title":"First","slug":"first","body":"{\"ops\":[{\"insert\":\"Hello\\n\"}]}","excerpt":"Hello","tags":["craft","travel"],"status":"published","publishedAt":"2024-05-01T10:00:00.000Z","createdAt":"2024-04-30T10:00:00.000Z","updatedAt":"2024-05-01T11:00:00.000Z"})"},
    ReadCase{"PublishedWork", &roundTrip<PublishedWork>,
        R"({"__className__":"PublishedWork","id":"00000000-0000-4000-8000-000000000003","authorId":"00000000-0000-4000-8000-0000000000a1","author":@AUTHOR@,"title":"Salt Roads","year":2021,"genre":"Literary","description":"A coastal novel","purchaseUrl":"https://example.org/salt-roads","sortOrder":2,"createdAt":"2024-04-01T08:00:00.000Z","updatedAt":"2024-04-02T08:00:00.000Z"})"},
    ReadCase{"PublicBlogPage", &roundTrip<PublicBlogPage>,
        R"({"__className__":"PublicBlogPage","slug":"field-notes","title":"Field Notes","description":"Notes from the road","authorName":"Ann Vale","authorAvatarUrl":"https://example.org/ann.png","updatedAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"PublicBlogPost", &roundTrip<PublicBlogPost>,
        R"({"__className__":"PublicBlogPost","id":"00000000-0000-4000-8000-0000000000c1","blogSlug":"field-notes","slug":"first","title":"First","body":"Hello","excerpt":"He","tags":["craft"],"authorName":"Ann Vale","authorAvatarUrl":"https://example.org/ann.png","publishedAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-05-02T10:00:00.000Z"})"},
    ReadCase{"PublicBlogSitemapPage", &roundTrip<PublicBlogSitemapPage>,
        R"({"__className__":"PublicBlogSitemapPage","items":[{"__className__":"PublicBlogSitemapEntry","blogSlug":"field-notes","postSlug":"first","updatedAt":"2024-05-01T10:00:00.000Z"},{"__className__":"PublicBlogSitemapEntry","blogSlug":"field-notes","postSlug":"second","updatedAt":"2024-05-02T10:00:00.000Z"}],"nextCursor":"c2"})"},
    ReadCase{"PublicBlogSitemapEntry", &roundTrip<PublicBlogSitemapEntry>,
        R"({"__className__":"PublicBlogSitemapEntry","blogSlug":"field-notes","postSlug":"first","updatedAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"MarketingAuthorProfile", &roundTrip<MarketingAuthorProfile>,
        R"({"__className__":"MarketingAuthorProfile","penName":"Ann Vale","avatarUrl":"https://example.org/ann.png","bio":"Writes by the sea","websiteUrl":"https://example.org","isPublic":true,"dailyWordGoal":800,"questLevel":4,"questPoints":1250,"createdAt":"2023-01-01T00:00:00.000Z"})"}),
    caseName<ReadCase>);

// This table has one input per case and, where the wording matters, a part of the error message to
// look for.
class BlogFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BlogFailureTest, RefusesTheRecord)
{
    // The input is read as it stands, without withAuthor. A failure case that used the @AUTHOR@
    // mark would therefore fail as broken JSON and not for the reason it was written to test.
    const std::string message = GetParam().read(GetParam().input);
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

// Flags accept true, false, 0 and 1, so isPublic 2 is refused, and so is the text "true". A blog
// without isPublic reads as not public, but a marketing profile without it is refused, with
// TypeNotFoundError; its missing questPoints gives TypeError instead. The year 2021.0 is refused
// although its value is whole, because a real number does not count as an integer. Tags may be an
// empty list but not absent, and one tag that is not text refuses the post. A public post never
// gets a drawn id: null and missing both fail.
INSTANTIATE_TEST_SUITE_P(Blog, BlogFailureTest, ::testing::Values(
    FailureCase{"BlogWithoutSlug", &throws<Blog, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Field Notes"})"},
    FailureCase{"BlogIsPublicAsText", &throws<Blog, TypeNotFoundError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Field Notes","slug":"f","isPublic":"true"})"},
    FailureCase{"BlogPostWithoutTags", &throws<BlogPost, TypeError>,
        R"({"blogId":"00000000-0000-4000-8000-000000000001","title":"First","body":""})"},
    FailureCase{"BlogPostWithNumberTag", &throws<BlogPost, TypeError>,
        R"({"blogId":"00000000-0000-4000-8000-000000000001","title":"First","body":"","tags":[1]})"},
    FailureCase{"BlogPostStatusInOtherCase", &throws<BlogPost, ArgumentError>,
        R"({"blogId":"00000000-0000-4000-8000-000000000001","title":"First","body":"","tags":[],"status":"Published"})",
        R"(Value "Published" cannot be converted to "BlogPostStatus")"},
    FailureCase{"PublishedWorkYearAsReal", &throws<PublishedWork, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Salt Roads","year":2021.0})"},
    FailureCase{"PublicBlogPostWithoutId", &throws<PublicBlogPost, TypeError>,
        R"({"blogSlug":"field-notes","slug":"first","title":"First","body":"","tags":[],"authorName":"Ann Vale","publishedAt":"2024-05-01T10:00:00Z"})"},
    FailureCase{"PublicBlogPostWithNullId", &throws<PublicBlogPost, TypeError>,
        R"({"id":null,"blogSlug":"field-notes","slug":"first","title":"First","body":"","tags":[],"authorName":"Ann Vale","publishedAt":"2024-05-01T10:00:00Z"})"},
    FailureCase{"PublicBlogSitemapPageWithoutItems", &throws<PublicBlogSitemapPage, TypeError>,
        R"({"nextCursor":"c2"})"},
    FailureCase{"PublicBlogSitemapEntryWithoutUpdatedAt", &throws<PublicBlogSitemapEntry, TypeError>,
        R"({"blogSlug":"field-notes","postSlug":"first"})"},
    FailureCase{"MarketingAuthorProfileWithoutIsPublic", &throws<MarketingAuthorProfile, TypeNotFoundError>,
        R"({"questLevel":1,"questPoints":0})", "No deserialization found for type"},
    FailureCase{"MarketingAuthorProfileIsPublicTwo", &throws<MarketingAuthorProfile, TypeNotFoundError>,
        R"({"isPublic":2,"questLevel":1,"questPoints":0})", "Expected int to be 0 or 1, but got 2"},
    FailureCase{"MarketingAuthorProfileWithoutQuestPoints", &throws<MarketingAuthorProfile, TypeError>,
        R"({"isPublic":true,"questLevel":1})"}),
    caseName<FailureCase>);

} // namespace
} // namespace brevadine::protocol::testing::blog_records
