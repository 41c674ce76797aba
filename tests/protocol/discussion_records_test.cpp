// tests/protocol/discussion_records_test.cpp: discussion posts, comments, votes and moderation.
#include "tests/protocol/account_record_cases.h"

#include <string>
#include <string_view>

namespace brevadine::protocol::testing::discussion_records {
namespace {

using namespace account_cases;

class DiscussionReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DiscussionReadTest, WritesBackTheExpectedKeys)
{
    expectWritten(GetParam().read(withAuthor(GetParam().input)), withAuthor(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Discussion, DiscussionReadTest, ::testing::Values(
    ReadCase{"PostMinimalIsPendingWithNoVotes", &roundTrip<DiscussionPost>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Openings","body":"How do you start?","tags":["craft"]})",
        R"({"__className__":"DiscussionPost","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","title":"Openings","body":"How do you start?","status":"pending","tags":["craft"],"upvotes":0,"downvotes":0,"commentCount":0})"},
    ReadCase{"PostNullCountsReadAsZero", &roundTrip<DiscussionPost>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Openings","body":"","tags":[],"status":null,"upvotes":null,"downvotes":null,"commentCount":null,"comments":null})",
        R"({"__className__":"DiscussionPost","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","title":"Openings","body":"","status":"pending","tags":[],"upvotes":0,"downvotes":0,"commentCount":0})"},
    ReadCase{"CommentMinimalHasNoParent", &roundTrip<DiscussionComment>,
        R"({"postId":"00000000-0000-4000-8000-000000000001","authorId":"00000000-0000-4000-8000-0000000000a1","body":"Start late."})",
        R"({"__className__":"DiscussionComment","id":"*","postId":"00000000-0000-4000-8000-000000000001","authorId":"00000000-0000-4000-8000-0000000000a1","body":"Start late.","status":"pending","upvotes":0,"downvotes":0})"},
    ReadCase{"VoteDown", &roundTrip<DiscussionVote>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","targetId":"00000000-0000-4000-8000-000000000001","targetType":"post","value":-1})",
        R"({"__className__":"DiscussionVote","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","targetId":"00000000-0000-4000-8000-000000000001","targetType":"post","value":-1})"}),
    caseName<ReadCase>);

class DiscussionFullTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DiscussionFullTest, WritesBackByteForByte)
{
    const std::string full = withAuthor(GetParam().input);
    EXPECT_EQ(GetParam().read(full), full);
}

INSTANTIATE_TEST_SUITE_P(Discussion, DiscussionFullTest, ::testing::Values(
    ReadCase{"DiscussionPost", &roundTrip<DiscussionPost>,
        R"({"__className__":"DiscussionPost","id":"00000000-0000-4000-8000-000000000001","authorId":"00000000-0000-4000-8000-0000000000a1","author":@AUTHOR@,"title":"Openings","body":"How do you start?","status":"approved","tags":["craft","beginnings"],"upvotes":12,"downvotes":3,"commentCount":1,"comments":[{"__className__":"DiscussionComment","id":"00000000-0000-4000-8000-000000000002","postId":"00000000-0000-4000-8000-000000000001","authorId":"00000000-0000-4000-8000-0000000000a1","body":"Start late.","status":"rejected","upvotes":0,"downvotes":4}],"approvedAt":"2024-05-02T09:00:00.000Z","approvedById":"00000000-0000-4000-8000-0000000000d1","createdAt":"2024-05-01T09:00:00.000Z","updatedAt":"2024-05-01T09:30:00.000Z"})"},
    ReadCase{"DiscussionComment", &roundTrip<DiscussionComment>,
        R"({"__className__":"DiscussionComment","id":"00000000-0000-4000-8000-000000000003","postId":"00000000-0000-4000-8000-000000000001","post":{"__className__":"DiscussionPost","id":"00000000-0000-4000-8000-000000000001","authorId":"00000000-0000-4000-8000-0000000000a1","title":"Openings","body":"","status":"pending","tags":[],"upvotes":0,"downvotes":0,"commentCount":0},"authorId":"00000000-0000-4000-8000-0000000000a1","author":@AUTHOR@,"parentCommentId":"00000000-0000-4000-8000-000000000002","body":"Agreed.","status":"approved","upvotes":5,"downvotes":1,"createdAt":"2024-05-03T09:00:00.000Z","updatedAt":"2024-05-03T09:05:00.000Z"})"},
    ReadCase{"DiscussionVote", &roundTrip<DiscussionVote>,
        R"({"__className__":"DiscussionVote","id":"00000000-0000-4000-8000-000000000004","authorId":"00000000-0000-4000-8000-0000000000a1","targetId":"00000000-0000-4000-8000-000000000003","targetType":"comment","value":1,"createdAt":"2024-05-03T10:00:00.000Z"})"}),
    caseName<ReadCase>);

class DiscussionFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DiscussionFailureTest, RefusesTheRecord)
{
    const std::string message = GetParam().read(GetParam().input);
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Discussion, DiscussionFailureTest, ::testing::Values(
    FailureCase{"PostWithoutTags", &throws<DiscussionPost, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Openings","body":""})"},
    FailureCase{"PostWithoutBody", &throws<DiscussionPost, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Openings","tags":[]})"},
    FailureCase{"PostStatusInOtherCase", &throws<DiscussionPost, ArgumentError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Openings","body":"","tags":[],"status":"Approved"})",
        R"(Value "Approved" cannot be converted to "DiscussionStatus")"},
    FailureCase{"PostUpvotesAsReal", &throws<DiscussionPost, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Openings","body":"","tags":[],"upvotes":1.0})"},
    FailureCase{"CommentStatusInOtherCase", &throws<DiscussionComment, ArgumentError>,
        R"({"postId":"00000000-0000-4000-8000-000000000001","authorId":"00000000-0000-4000-8000-0000000000a1","body":"","status":"PENDING"})",
        R"(Value "PENDING" cannot be converted to "DiscussionStatus")"},
    FailureCase{"CommentWithoutPostId", &throws<DiscussionComment, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","body":""})"},
    FailureCase{"VoteWithoutValue", &throws<DiscussionVote, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","targetId":"00000000-0000-4000-8000-000000000001","targetType":"post"})"},
    FailureCase{"VoteWithoutTargetType", &throws<DiscussionVote, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","targetId":"00000000-0000-4000-8000-000000000001","value":1})"}),
    caseName<FailureCase>);

} // namespace
} // namespace brevadine::protocol::testing::discussion_records
