// tests/protocol/author_favorite_records_test.cpp: one author's favourite mark on another.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {

// The shared keysOf ranges over items() of a temporary, which dangles before C++23.
std::vector<std::string> keysIn(const Json &object)
{
    // The keys come out in the order the object holds them, and callers compare that order as well
    // as the names. A temporary passed in lives until the call has returned.
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items())
        keys.push_back(key);
    return keys;
}

TEST(AuthorFavorite, MinimalAndFullMarksRoundTrip)
{
    // The input lists its keys in reverse and gives no class name. The expected text shows that
    // writing follows the record's own order and adds the name itself.
    EXPECT_EQ(roundTrip<AuthorFavorite>(
                  R"({"favoritedAuthorId":"16161616-1616-4616-9616-161616161616","authorId":"33333333-3333-4333-a333-333333333333","id":"17171717-1717-4717-a717-171717171717"})"),
              R"({"__className__":"AuthorFavorite","id":"17171717-1717-4717-a717-171717171717","authorId":"33333333-3333-4333-a333-333333333333","favoritedAuthorId":"16161616-1616-4616-9616-161616161616"})");
    constexpr const char *full =
        R"({"__className__":"AuthorFavorite","id":"17171717-1717-4717-a717-171717171717","authorId":"33333333-3333-4333-a333-333333333333","favoritedAuthorId":"16161616-1616-4616-9616-161616161616","createdAt":"2024-01-02T03:04:05.000Z"})";
    EXPECT_EQ(roundTrip<AuthorFavorite>(full), full);
}

TEST(AuthorFavorite, DrawsAnIdWhenNoneIsSent)
{
    // A drawn id cannot be known beforehand, so there is no fixed text to expect; the record is
    // compared with its own JSON instead.
    const AuthorFavorite favorite = decode<AuthorFavorite>(
        R"({"authorId":"33333333-3333-4333-a333-333333333333","favoritedAuthorId":"16161616-1616-4616-9616-161616161616"})");
    EXPECT_FALSE(favorite.id.isNil());
    EXPECT_EQ(favorite.toJson().at("id"), Codec<Uuid>::write(favorite.id));
    // createdAt was not sent, so its key must be absent altogether, not written as null.
    EXPECT_EQ(keysIn(favorite.toJson()), (std::vector<std::string>{"__className__", "id", "authorId", "favoritedAuthorId"}));
}

TEST(AuthorFavorite, RefusesAMarkWithoutEitherAuthor)
{
    EXPECT_THROW(decode<AuthorFavorite>(R"({"favoritedAuthorId":"16161616-1616-4616-9616-161616161616"})"), TypeError);
    EXPECT_THROW(decode<AuthorFavorite>(R"({"authorId":"33333333-3333-4333-a333-333333333333"})"), TypeError);
    // A null for a required author counts the same as a missing key and raises the same error.
    EXPECT_THROW(decode<AuthorFavorite>(
                     R"({"authorId":"33333333-3333-4333-a333-333333333333","favoritedAuthorId":null})"),
                 TypeError);
}

} // namespace
} // namespace brevadine::protocol::testing
