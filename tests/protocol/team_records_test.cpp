// tests/protocol/team_records_test.cpp: teams, memberships, shared projects and books, team chat.
#include "tests/protocol/account_record_cases.h"

#include <string>
#include <string_view>
#include <utility>

namespace brevadine::protocol::testing::team_records {
namespace {

using namespace account_cases;

// The nested book belongs to another family: whatever it writes for this text is what a team
// record must carry through unchanged.
constexpr std::string_view kBook =
    R"({"__className__":"Book","id":"00000000-0000-4000-8000-0000000000b1","projectId":"00000000-0000-4000-8000-0000000000b2","title":"Salt Roads","status":"Draft","sortOrder":0,"createdAt":"2024-01-01T00:00:00.000Z"})";

// Fills the author marker first and then puts in the book as the Book record itself writes it, so
// these tests do not depend on which keys a book has. The book is read and written on each call,
// even for a text without the marker. A Book that can no longer read the text above therefore
// fails every test that calls this, not just the collaborator rows.
std::string expand(std::string text)
{
    return replaceMarker(withAuthor(std::move(text)), "@BOOK@", roundTrip<Book>(kBook));
}


class TeamReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TeamReadTest, WritesBackTheExpectedKeys)
{
    // Both texts are expanded the same way, so a nested author or book is compared as the full
    // record and not as a marker.
    expectWritten(GetParam().read(expand(GetParam().input)), expand(GetParam().expected));
}

// A team without members, or with null for them, is written without the key, while an empty list
// stays as []. The id ending in 0F comes back ending in 0f, and members, given first in that
// input, is written last. The unknown key "extra" is dropped. An invitation without acceptedAt
// must stay without it, since that absence is what marks it as pending. A time may also be a
// number: sentAt 0 is written as 1970-01-01T00:00:00.000Z.
INSTANTIATE_TEST_SUITE_P(Team, TeamReadTest, ::testing::Values(
    ReadCase{"TeamMinimalHasNoMemberList", &roundTrip<Team>,
        R"({"ownerId":"00000000-0000-4000-8000-000000000001","name":"Night Owls"})",
        R"({"__className__":"Team","id":"*","ownerId":"00000000-0000-4000-8000-000000000001","name":"Night Owls"})"},
    ReadCase{"TeamNullsReadAsAbsent", &roundTrip<Team>,
        R"({"id":null,"ownerId":"00000000-0000-4000-8000-000000000001","owner":null,"name":"Night Owls","members":null,"createdAt":null})",
        R"({"__className__":"Team","id":"*","ownerId":"00000000-0000-4000-8000-000000000001","name":"Night Owls"})"},
    ReadCase{"TeamEmptyMemberListStays", &roundTrip<Team>,
        R"({"members":[],"name":"Night Owls","ownerId":"00000000-0000-4000-8000-000000000001","id":"00000000-0000-4000-8000-00000000000F"})",
        R"({"__className__":"Team","id":"00000000-0000-4000-8000-00000000000f","ownerId":"00000000-0000-4000-8000-000000000001","name":"Night Owls","members":[]})"},
    ReadCase{"TeamMemberMinimal", &roundTrip<TeamMember>,
        R"({"teamId":"00000000-0000-4000-8000-000000000002","role":"member","invitedAt":"2024-05-01T10:00:00Z","extra":true})",
        R"({"__className__":"TeamMember","id":"*","teamId":"00000000-0000-4000-8000-000000000002","role":"member","invitedAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"TeamMemberPendingInvitationStaysPending", &roundTrip<TeamMember>,
        R"({"teamId":"00000000-0000-4000-8000-000000000002","profile":@AUTHOR@,"role":"admin","invitedAt":"2024-05-01T10:00:00.000Z"})",
        R"({"__className__":"TeamMember","id":"*","teamId":"00000000-0000-4000-8000-000000000002","profile":@AUTHOR@,"role":"admin","invitedAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"TeamProjectMinimal", &roundTrip<TeamProject>,
        R"({"teamId":"00000000-0000-4000-8000-000000000002","projectId":"00000000-0000-4000-8000-000000000003"})",
        R"({"__className__":"TeamProject","id":"*","teamId":"00000000-0000-4000-8000-000000000002","projectId":"00000000-0000-4000-8000-000000000003"})"},
    ReadCase{"BookCollaboratorMinimal", &roundTrip<BookCollaborator>,
        R"({"bookId":"00000000-0000-4000-8000-000000000004","role":"coAuthor","invitedAt":"2024-05-01T10:00:00.000Z"})",
        R"({"__className__":"BookCollaborator","id":"*","bookId":"00000000-0000-4000-8000-000000000004","role":"coAuthor","invitedAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"ChatMessageWithoutAuthor", &roundTrip<ChatMessage>,
        R"({"teamId":"00000000-0000-4000-8000-000000000002","content":"","sentAt":0})",
        R"({"__className__":"ChatMessage","id":"*","teamId":"00000000-0000-4000-8000-000000000002","content":"","sentAt":"1970-01-01T00:00:00.000Z"})"}),
    caseName<ReadCase>);

class TeamFullTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TeamFullTest, WritesBackByteForByte)
{
    // Expanded once and used on both sides, so the record is compared with exactly the text it was
    // given.
    const std::string full = expand(GetParam().input);
    EXPECT_EQ(GetParam().read(full), full);
}

// The nesting has to end somewhere: the team's members carry no team, and the membership's team
// carries no members. One member has a profile and the other just an inviteEmail, so both kinds
// are covered in a single list. The time ending in .123456Z must keep all six decimals, although
// times without microseconds are written with three.
INSTANTIATE_TEST_SUITE_P(Team, TeamFullTest, ::testing::Values(
    ReadCase{"Team", &roundTrip<Team>,
        R"({"__className__":"Team","id":"00000000-0000-4000-8000-000000000010","ownerId":"00000000-0000-4000-8000-0000000000a1","owner":@AUTHOR@,"name":"Night Owls","description":"Weekly sprints","members":[{"__className__":"TeamMember","id":"00000000-0000-4000-8000-000000000011","teamId":"00000000-0000-4000-8000-000000000010","profileId":"00000000-0000-4000-8000-0000000000a1","profile":@AUTHOR@,"role":"admin","invitedAt":"2024-05-01T10:00:00.000Z","acceptedAt":"2024-05-02T10:00:00.000Z","lastChatReadAt":"2024-05-03T10:00:00.000Z"},{"__className__":"TeamMember","id":"00000000-0000-4000-8000-000000000012","teamId":"00000000-0000-4000-8000-000000000010","inviteEmail":"kim@example.org","role":"member","invitedAt":"2024-05-04T10:00:00.000Z"}],"createdAt":"2024-04-01T08:00:00.000Z","updatedAt":"2024-04-02T08:00:00.000Z","ownerLastChatReadAt":"2024-04-03T08:00:00.123456Z"})"},
    ReadCase{"TeamMember", &roundTrip<TeamMember>,
        R"({"__className__":"TeamMember","id":"00000000-0000-4000-8000-000000000011","teamId":"00000000-0000-4000-8000-000000000010","team":{"__className__":"Team","id":"00000000-0000-4000-8000-000000000010","ownerId":"00000000-0000-4000-8000-0000000000a1","owner":@AUTHOR@,"name":"Night Owls"},"profileId":"00000000-0000-4000-8000-0000000000a1","profile":@AUTHOR@,"inviteEmail":"ann@example.org","role":"member","invitedAt":"2024-05-01T10:00:00.000Z","acceptedAt":"2024-05-02T10:00:00.000Z","lastChatReadAt":"2024-05-03T10:00:00.000Z"})"},
    ReadCase{"TeamProject", &roundTrip<TeamProject>,
        R"({"__className__":"TeamProject","id":"00000000-0000-4000-8000-000000000013","teamId":"00000000-0000-4000-8000-000000000010","projectId":"00000000-0000-4000-8000-000000000003","addedAt":"2024-05-05T10:00:00.000Z"})"},
    ReadCase{"BookCollaborator", &roundTrip<BookCollaborator>,
        R"({"__className__":"BookCollaborator","id":"00000000-0000-4000-8000-000000000014","bookId":"00000000-0000-4000-8000-0000000000b1","book":@BOOK@,"profileId":"00000000-0000-4000-8000-0000000000a1","profile":@AUTHOR@,"inviteEmail":"ann@example.org","role":"viewer","invitedAt":"2024-05-01T10:00:00.000Z","acceptedAt":"2024-05-02T10:00:00.000Z","teamId":"00000000-0000-4000-8000-000000000010"})"},
    ReadCase{"ChatMessage", &roundTrip<ChatMessage>,
        R"({"__className__":"ChatMessage","id":"00000000-0000-4000-8000-000000000015","teamId":"00000000-0000-4000-8000-000000000010","authorId":"00000000-0000-4000-8000-0000000000a1","author":@AUTHOR@,"content":"Sprint at nine \"sharp\"","sentAt":"2024-05-06T21:00:00.000Z"})"}),
    caseName<ReadCase>);

class TeamFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TeamFailureTest, RefusesTheRecord)
{
    // The inputs are passed on as they stand, because none of these rows holds a marker. A new row
    // with a nested author or book would have to be expanded first.
    const std::string message = GetParam().read(GetParam().input);
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

// Roles are matched by exact case: "admin" is read above, but "Admin" is an ArgumentError whose
// message quotes the value and the role type. A role given as a number is a TypeError instead, as
// its JSON type is already wrong, and a team id that is text but no id is a FormatError. Null is
// accepted for the whole member list, yet not as an entry in it. Content may be empty, but not
// null.
INSTANTIATE_TEST_SUITE_P(Team, TeamFailureTest, ::testing::Values(
    FailureCase{"TeamWithoutName", &throws<Team, TypeError>,
        R"({"ownerId":"00000000-0000-4000-8000-000000000001"})"},
    FailureCase{"TeamWithNullOwnerId", &throws<Team, TypeError>,
        R"({"ownerId":null,"name":"Night Owls"})"},
    FailureCase{"TeamWithNullMember", &throws<Team, TypeError>,
        R"({"ownerId":"00000000-0000-4000-8000-000000000001","name":"Night Owls","members":[null]})"},
    FailureCase{"TeamMemberRoleInOtherCase", &throws<TeamMember, ArgumentError>,
        R"({"teamId":"00000000-0000-4000-8000-000000000002","role":"Admin","invitedAt":"2024-05-01T10:00:00Z"})",
        R"(Value "Admin" cannot be converted to "TeamMemberRole")"},
    FailureCase{"TeamMemberWithoutRole", &throws<TeamMember, TypeError>,
        R"({"teamId":"00000000-0000-4000-8000-000000000002","invitedAt":"2024-05-01T10:00:00Z"})"},
    FailureCase{"TeamMemberWithoutInvitedAt", &throws<TeamMember, TypeError>,
        R"({"teamId":"00000000-0000-4000-8000-000000000002","role":"member"})"},
    FailureCase{"TeamMemberWithMalformedTeamId", &throws<TeamMember, FormatError>,
        R"({"teamId":"not-a-uuid","role":"member","invitedAt":"2024-05-01T10:00:00Z"})"},
    FailureCase{"TeamProjectWithoutProjectId", &throws<TeamProject, TypeError>,
        R"({"teamId":"00000000-0000-4000-8000-000000000002"})"},
    FailureCase{"BookCollaboratorRoleInOtherCase", &throws<BookCollaborator, ArgumentError>,
        R"({"bookId":"00000000-0000-4000-8000-000000000004","role":"CoAuthor","invitedAt":"2024-05-01T10:00:00Z"})",
        R"(Value "CoAuthor" cannot be converted to "BookCollaboratorRole")"},
    FailureCase{"BookCollaboratorRoleAsNumber", &throws<BookCollaborator, TypeError>,
        R"({"bookId":"00000000-0000-4000-8000-000000000004","role":1,"invitedAt":"2024-05-01T10:00:00Z"})"},
    FailureCase{"ChatMessageWithNullContent", &throws<ChatMessage, TypeError>,
        R"({"teamId":"00000000-0000-4000-8000-000000000002","content":null,"sentAt":"2024-05-06T21:00:00Z"})"},
    FailureCase{"ChatMessageWithoutSentAt", &throws<ChatMessage, TypeError>,
        R"({"teamId":"00000000-0000-4000-8000-000000000002","content":"Hello"})"}),
    caseName<FailureCase>);

// Accepting an invitation and leaving the team are copies of a membership; the copy must own
// its team and profile rather than share them with the membership it came from.
TEST(TeamMemberCopy, ChangesOneMembershipOnly)
{
    // The nested team is given an empty member list, not none, because the test later adds to that
    // list through the copy and needs it to exist. The text goes through expand so that the
    // profile is a complete author record.
    const TeamMember pending = decode<TeamMember>(expand(
        R"({"id":"00000000-0000-4000-8000-000000000011","teamId":"00000000-0000-4000-8000-000000000010","team":{"ownerId":"00000000-0000-4000-8000-0000000000a1","name":"Night Owls","members":[]},"profile":@AUTHOR@,"role":"member","invitedAt":"2024-05-01T10:00:00Z"})"));

    // Just the acceptance time is named; the rest is carried over from the pending membership.
    // Zero is a real time, the start of 1970, and must not be taken for a missing one.
    TeamMember accepted = pending.copyWith({.acceptedAt = Timestamp::fromMillisecondsSinceEpoch(0)});
    // Writes into the copy's nested team. If the two memberships shared it, the pending one would
    // be renamed as well, which the checks below would show.
    accepted.team->name = QStringLiteral("Early Birds");
    // A membership is put into the member list of a team that a membership holds, so the types
    // contain each other. With a shared team, pending would end up inside its own team's list.
    accepted.team->members->push_back(pending);

    // The copy is still the same membership, so the id must be carried over and not drawn again.
    EXPECT_EQ(accepted.id, pending.id);
    EXPECT_TRUE(accepted.acceptedAt.has_value());
    EXPECT_FALSE(pending.acceptedAt.has_value());
    EXPECT_EQ(pending.team->name, QStringLiteral("Night Owls"));
    EXPECT_TRUE(pending.team->members->empty());

    // For an optional member, nullopt clears the value, while a member that is not named keeps it.
    // The copy arguments therefore have to tell "not given" from "given as empty"; if both meant
    // keep, a profile or an acceptance could never be removed.
    const Json withoutProfile = accepted.copyWith({.profile = std::nullopt, .acceptedAt = std::nullopt}).toJson();
    // A cleared value leaves its key out of the JSON, the same result as for a value that was
    // never set.
    EXPECT_FALSE(withoutProfile.contains("profile"));
    EXPECT_FALSE(withoutProfile.contains("acceptedAt"));
    // Clearing the profile happened on a copy of a copy, and the first membership must still have
    // its own.
    EXPECT_TRUE(pending.profile.has_value());
}

} // namespace
} // namespace brevadine::protocol::testing::team_records
