// tests/server/team_methods_test.cpp: teams, invitations and collaborators through the real
// client: every write refused below the role it needs (the role read from the stored team or
// book, never from an argument), invitations that answer alike whether an account stands behind
// them, and the chat's unread count.
#include "tests/server/call_outcome.h"
#include "tests/server/author_fixtures.h"

#include <functional>

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

// The fields an invitation answers with, whoever it names: nothing that tells an account apart.
Json invitationShape(const Json &answer)
{
    // What is left after the erasures is compared whole, so a key that appears for one kind of
    // invitee alone, or a value that differs, fails the comparison without being named here.
    Json shape = answer;
    for (const char *varying : {"id", "invitedAt", "inviteEmail", "teamId", "bookId"})
        shape.erase(varying);
    return shape;
}

class People : public AnnAndBobFixture
{
protected:
    void SetUp() override
    {
        AnnAndBobFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so this
        // level has to look for itself before it uses clients that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        cat = registerAuthor(QStringLiteral("cat@example.com"));
        dan = registerAuthor(QStringLiteral("dan@example.com"));
        for (SignedInAuthor *each : {ann.get(), bob.get(), cat.get(), dan.get()}) {
            const QString name = each->email.section(u'@', 0, 0) + QStringLiteral(" Quill");
            finish(each->client->author.updateProfile(each->profile.id, name, std::nullopt, std::nullopt, std::nullopt, true));
            // The order counts: the profile is loaded after the rename and before createProject,
            // which sends each->profile along with the request.
            loadProfile(*each);
            projects[each] = finish(each->client->projects.createProject(
                NewProjectRequest{.authorProfile = each->profile, .name = name + QStringLiteral("'s book")}));
        }
    }

public:   // the cases of the tables below reach them
    std::unique_ptr<SignedInAuthor> cat, dan;
    // Keyed by the address of the author object, so a lookup must use that same object. With [] an
    // author outside the loop of SetUp, such as Eve in BookRoles, gets a default Project instead
    // of an error.
    std::map<const SignedInAuthor *, Project> projects;
};

// Ann owns "Night Owls"; Bob is its admin, Cat a member (invited by pen name), Dan a stranger.
class TeamRoles : public People
{
protected:
    void SetUp() override
    {
        People::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        team = finish(ann->client->team.createTeam(QStringLiteral("Night Owls"), QStringLiteral("We write late")));
        // The row answered to the inviter carries the id that the invitee's own client needs to
        // accept, hence the two clients in turn.
        const TeamMember bobInvite = finish(ann->client->team.inviteMember(team.id, bob->email, TeamMemberRole::admin));
        finish(bob->client->team.acceptInvite(bobInvite.id));
        // The pen name is "cat Quill"; the lower-case spelling shows that names match whatever
        // their case. The row is kept as it stood before Cat accepted, so later tests use just its
        // id, which goes on to name her membership.
        catMember = finish(ann->client->team.inviteMember(team.id, QStringLiteral("cat quill"), TeamMemberRole::member));
        finish(cat->client->team.acceptInvite(catMember.id));
        // This happens before any test body runs, so the team starts with one shared project and
        // the others have already been told of it.
        shared = finish(ann->client->team.addProjectToTeam(team.id, projects[ann.get()].id));
    }

    // The array's order must follow the values of Role below: 0 is Dan, 1 Cat, 2 Bob, 3 Ann. The
    // index is not checked. The array is a temporary, but it holds pointers, so the reference
    // returned is to an author the fixture owns.
    SignedInAuthor &as(int role) { return *std::array{dan.get(), cat.get(), bob.get(), ann.get()}[size_t(role)]; }

public:
    Team team;
    TeamMember catMember;
    TeamProject shared;
};

// Ordered by rising rights, because the values are compared with < and index the array in as(). It
// is unscoped so that it converts to int for both uses.
enum Role { Stranger, Member, Admin, Owner };

// One row of the table that TeamWrites runs through. The call receives the fixture as an argument
// because the rows are built before any SetUp has run, when no team, member or project id exists
// yet.
struct TeamWrite
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char *name;
    Role least;   // the lowest role that may make it
    // A task without a result, so that calls with different answers fit one type; see
    // droppingTeamCall.
    std::function<QCoro::Task<>(TeamRoles &, SignedInAuthor &)> call;
    // GoogleTest finds this through the argument's type and prints the name in its messages, where
    // it would otherwise dump the bytes of the struct.
    friend void PrintTo(const TeamWrite &write, std::ostream *out) { *out << write.name; }
};

// TeamRoles already brings the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second one.
class TeamWrites : public TeamRoles, public ::testing::WithParamInterface<TeamWrite> {};

// Below the least role each write is refused and changes nothing; at it, it is made.
TEST_P(TeamWrites, AreRefusedBelowTheRoleTheyNeed)
{
    const TeamWrite &write = GetParam();
    // For "update", whose least role is Admin, Dan (0) and Cat (1) are refused here and Bob (2)
    // makes the call at the end. For "delete" Bob is refused too, and Ann makes it.
    for (int role = Stranger; role < write.least; ++role)
        EXPECT_EQ(outcomeOf(write.call(*this, as(role))), Outcome::Forbidden) << "role " << role;
    // Read through Ann, the owner, whose one team is at the front. The two members are Bob and
    // Cat; the owner is not counted among them.
    const Team unchanged = finish(ann->client->team.getTeamsIOwnWithMembers()).front();
    EXPECT_EQ(unchanged.name, u"Night Owls");
    EXPECT_EQ(unchanged.members->size(), 2u);
    EXPECT_EQ(finish(ann->client->team.getTeamProjects(team.id)).size(), 1u);
    // The permitted call has to come last: "delete" or "leave" would take away what the checks
    // above read. The next row starts from a new fixture, so the change does not carry over.
    EXPECT_EQ(outcomeOf(write.call(*this, as(write.least))), Outcome::Done);
}

// Awaits a call and discards its answer, so that a call returning a team or a member fits
// TeamWrite::call. Calls that already return a plain task go into the table unwrapped. The task is
// taken by value because the coroutine may outlive the lambda that made it; a reference would then
// dangle.
template<typename T>
QCoro::Task<> droppingTeamCall(QCoro::Task<T> call)
{
    co_await std::move(call);
}

INSTANTIATE_TEST_SUITE_P(Teams, TeamWrites, ::testing::Values(
    TeamWrite{"update", Admin, [](TeamRoles &t, SignedInAuthor &who) {
        // The new name differs from the "Night Owls" read back after the refusals, so a refused
        // rename that went through after all would show.
        return droppingTeamCall(who.client->team.updateTeam(t.team.id, QStringLiteral("Early Birds"), std::nullopt)); }},
    TeamWrite{"delete", Owner, [](TeamRoles &t, SignedInAuthor &who) { return who.client->team.deleteTeam(t.team.id); }},
    TeamWrite{"invite", Admin, [](TeamRoles &t, SignedInAuthor &who) {
        // No author of this fixture has this address. The owner's member list includes open
        // invitations, so one that slipped past a refusal would make the count 3 instead of 2.
        return droppingTeamCall(who.client->team.inviteMember(t.team.id, QStringLiteral("eve@example.com"), TeamMemberRole::member)); }},
    TeamWrite{"change_role", Admin, [](TeamRoles &t, SignedInAuthor &who) {
        return droppingTeamCall(who.client->team.updateMemberRole(t.catMember.id, TeamMemberRole::admin)); }},
    TeamWrite{"remove_member", Admin, [](TeamRoles &t, SignedInAuthor &who) { return who.client->team.removeMember(t.catMember.id); }},
    TeamWrite{"share_own_project", Admin, [](TeamRoles &t, SignedInAuthor &who) {
        // The caller offers a project of their own, so that a refusal can come from the role in
        // the team and not from the project's ownership, which has its own test below.
        return droppingTeamCall(who.client->team.addProjectToTeam(t.team.id, t.projects[&who].id)); }},
    TeamWrite{"unshare_project", Admin, [](TeamRoles &t, SignedInAuthor &who) {
        // The project is Ann's, yet Bob may withdraw it: the admin role is enough. The id is that
        // of the sharing, not of the project.
        return who.client->team.removeProjectFromTeam(t.shared.id); }},
    TeamWrite{"read_projects", Member, [](TeamRoles &t, SignedInAuthor &who) { return droppingTeamCall(who.client->team.getTeamProjects(t.team.id)); }},
    TeamWrite{"mark_chat_read", Member, [](TeamRoles &t, SignedInAuthor &who) { return who.client->chat.markRead(t.team.id); }},
    TeamWrite{"leave", Member, [](TeamRoles &t, SignedInAuthor &who) { return who.client->team.leaveTeam(t.team.id); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TeamRoles, ATeamIsListedWithItsPeopleAndSharedProjectsReachTheMembers)
{
    const Team owned = finish(ann->client->team.getTeamsIOwnWithMembers()).front();
    // An assertion, not an expectation, because the next line reads through the optional.
    ASSERT_TRUE(owned.owner);
    EXPECT_EQ(owned.owner->penName, u"ann Quill");
    ASSERT_EQ(owned.members->size(), 2u);
    // The invitation went out by pen name; once accepted, the row shows the member's profile and
    // the role that was offered.
    EXPECT_TRUE(std::ranges::any_of(*owned.members, [](const TeamMember &member) {
        return member.profile && member.profile->penName == u"cat Quill" && member.role == TeamMemberRole::member;
    }));

    const RecordList<TeamMember> catsTeams = finish(cat->client->team.getMyTeamMemberships());
    ASSERT_EQ(catsTeams.size(), 1u);
    EXPECT_EQ(catsTeams[0].team->name, u"Night Owls");
    EXPECT_EQ(finish(cat->client->team.getTeamSharedProjects()).front().id, projects[ann.get()].id);
    // This call names no team, so a stranger gets an empty list where getTeamProjects would
    // refuse.
    EXPECT_TRUE(finish(dan->client->team.getTeamSharedProjects()).empty());
    EXPECT_TRUE(finish(ann->client->team.getTeamSharedProjects()).empty());   // her own project is not "shared with her"
    EXPECT_EQ(finish(bob->client->team.getMyOwnedProjects()).front().id, projects[bob.get()].id);
}

// Sharing a project with the team and taking it back tell everyone in the team but the author
// who did it: their screens list the team's projects.
TEST_F(TeamRoles, ASharedProjectAndItsWithdrawalAreToldToEveryoneElseInTheTeam)
{
    // Collects the sharing notices in an author's inbox. "shar" matches both "shared" and "stopped
    // sharing" and leaves out the "invited you to team" notices from SetUp. Sorting makes the
    // comparison independent of the order in which the server lists them: "ann Quill shared" comes
    // before "bob Quill stopped".
    const auto sharingNotices = [this](SignedInAuthor &who) {
        QStringList titles;
        for (const AppNotification &notice : finish(who.client->notifications.getNotifications(who.profile.id)))
            if (notice.title.contains(u"shar") && notice.component == EventComponent::collaboration)
                titles << notice.title;
        titles.sort();
        return titles;
    };
    const QString shared = QStringLiteral("ann Quill shared \"ann Quill's book\" with team \"Night Owls\"");
    const QString withdrawn = QStringLiteral("bob Quill stopped sharing \"ann Quill's book\" with team \"Night Owls\"");
    EXPECT_EQ(sharingNotices(*ann), QStringList());
    EXPECT_EQ(sharingNotices(*bob), QStringList{shared});
    EXPECT_EQ(sharingNotices(*cat), QStringList{shared});

    // The local string named shared hides the fixture's member, hence the this->.
    finish(bob->client->team.removeProjectFromTeam(this->shared.id));
    // Ann is told although the project is hers: the one left out is whoever acted, here Bob, whose
    // list stays as it was.
    EXPECT_EQ(sharingNotices(*ann), QStringList{withdrawn});
    EXPECT_EQ(sharingNotices(*bob), QStringList{shared});
    EXPECT_EQ(sharingNotices(*cat), (QStringList{shared, withdrawn}));
    EXPECT_EQ(sharingNotices(*dan), QStringList());
}

TEST_F(TeamRoles, AnAuthorSharesOnlyTheirOwnProjectsAndTheOwnerCannotLeave)
{
    // Bob's admin role would allow sharing, so the refusal rests on the project being Cat's.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->team.addProjectToTeam(team.id, projects[cat.get()].id)));
    // A bad request, not a refusal for want of rights: the owner stands above the role that
    // leaving needs.
    EXPECT_TRUE(failureOf<ServerCallBadRequest>(ann->client->team.leaveTeam(team.id)));
    finish(cat->client->team.leaveTeam(team.id));
    // After leaving, Cat is treated as Dan is: an empty list where no team is named, a refusal
    // where one is.
    EXPECT_TRUE(finish(cat->client->team.getTeamSharedProjects()).empty());
    EXPECT_TRUE(failureOf<ServerCallForbidden>(cat->client->team.getTeamProjects(team.id)));
}

TEST_F(People, AnInvitationAnswersAlikeWhetherOrNotAnAccountStandsBehindIt)
{
    const Team team = finish(ann->client->team.createTeam(QStringLiteral("Night Owls"), std::nullopt));
    const Json byKnownName = finish(ann->client->team.inviteMember(team.id, QStringLiteral("Bob Quill"), TeamMemberRole::member)).toJson();
    const Json byUnknownName = finish(ann->client->team.inviteMember(team.id, QStringLiteral("Nobody Here"), TeamMemberRole::member)).toJson();
    const Json byKnownMail = finish(ann->client->team.inviteMember(team.id, cat->email, TeamMemberRole::member)).toJson();
    const Json byUnknownMail = finish(ann->client->team.inviteMember(team.id, QStringLiteral("zed@example.com"), TeamMemberRole::member)).toJson();
    // Three comparisons tie all four shapes together: known name to unknown name, known address to
    // unknown address, and name to address. Bob is invited by name and Cat by address, so no
    // person is invited twice.
    EXPECT_EQ(invitationShape(byKnownName), invitationShape(byUnknownName));
    EXPECT_EQ(invitationShape(byKnownMail), invitationShape(byUnknownMail));
    EXPECT_EQ(invitationShape(byKnownName), invitationShape(byKnownMail));
    // The owner's list shows open invitations alike too.
    const auto owned = finish(ann->client->team.getTeamsIOwnWithMembers());   // kept: the loop reads into it
    // None of the four has been answered, so the rows for Bob and Cat must be as bare as the two
    // without an account.
    for (const TeamMember &member : *owned.front().members) {
        EXPECT_FALSE(member.profileId);
        EXPECT_FALSE(member.profile);
    }
}

// A book's invitation names the author who has an account, so that its row tells an invitation
// awaiting an answer from one awaiting a sign-up; the public profile only.
TEST_F(People, ABookInvitationNamesTheInviteeWhoHasAnAccount)
{
    const Book book = finish(ann->client->projects.createBook(NewBookRequest{.project = projects[ann.get()], .title = QStringLiteral("One")}));
    const BookCollaborator known = finish(ann->client->collaborator.inviteCollaborator(book.id, bob->email, BookCollaboratorRole::editor));
    const BookCollaborator unknown = finish(ann->client->collaborator.inviteCollaborator(book.id, QStringLiteral("zed@example.com"), BookCollaboratorRole::editor));
    // Unlike a team's invitation, this one carries the profile before Bob has accepted.
    EXPECT_EQ(known.profileId, bob->profile.id);
    ASSERT_TRUE(known.profile);
    EXPECT_EQ(known.profile->penName, bob->profile.penName);
    EXPECT_FALSE(unknown.profileId);
    EXPECT_FALSE(unknown.profile);
    const RecordList<BookCollaborator> listed = finish(ann->client->collaborator.getCollaboratorsForBook(book.id));
    EXPECT_EQ(std::ranges::count_if(listed, [](const BookCollaborator &each) { return each.profile.has_value(); }), 1);
}

TEST_F(People, AnInvitationIsAnsweredByTheAuthorItNamesAlone)
{
    const Team team = finish(ann->client->team.createTeam(QStringLiteral("Night Owls"), std::nullopt));
    // The address is in capitals, yet the invitation reaches Bob below: case does not matter in
    // addresses either.
    const TeamMember invite = finish(ann->client->team.inviteMember(team.id, QStringLiteral("BOB@example.com"), TeamMemberRole::member));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(cat->client->team.acceptInvite(invite.id)));
    // Not even the owner who sent the invitation may accept it for the invitee.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(ann->client->team.acceptInvite(invite.id)));
    // The invitee is told, with the team's name; the inviter is not.
    const RecordList<AppNotification> told = finish(bob->client->notifications.getNotifications(bob->profile.id));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].title, u"ann Quill invited you to team \"Night Owls\"");
    EXPECT_TRUE(finish(ann->client->notifications.getNotifications(ann->profile.id)).empty());

    // An open invitation already counts among the invitee's memberships; declining it takes the
    // row away.
    ASSERT_EQ(finish(bob->client->team.getMyTeamMemberships()).size(), 1u);
    finish(bob->client->team.declineInvite(invite.id));
    EXPECT_TRUE(finish(bob->client->team.getMyTeamMemberships()).empty());

    // An address with no account yet: whoever registers under it later finds the invitation.
    finish(ann->client->team.inviteMember(team.id, QStringLiteral("fay@example.com"), TeamMemberRole::member));
    const auto fay = registerAuthor(QStringLiteral("fay@example.com"));
    const RecordList<TeamMember> faysInvites = finish(fay->client->team.getMyTeamMemberships());
    ASSERT_EQ(faysInvites.size(), 1u);
    const TeamMember accepted = finish(fay->client->team.acceptInvite(faysInvites[0].id));
    // The invitation was made before this profile existed; the accepted row now points to it.
    EXPECT_EQ(accepted.profileId, fay->profile.id);
    EXPECT_TRUE(accepted.acceptedAt);
}

TEST_F(People, TwoNamesOfOnePersonMakeTwoInvitationsAndOneMembership)
{
    const Team team = finish(ann->client->team.createTeam(QStringLiteral("Night Owls"), std::nullopt));
    const TeamMember byMail = finish(ann->client->team.inviteMember(team.id, bob->email, TeamMemberRole::member));
    // A different role from the first invitation, so that the surviving row shows which of the two
    // was accepted.
    const TeamMember byName = finish(ann->client->team.inviteMember(team.id, QStringLiteral("bob quill"), TeamMemberRole::admin));
    EXPECT_NE(byMail.id, byName.id);   // answering with the first would tie the name to the address
    // The same name again, in another case, yields the existing row and not a third invitation.
    EXPECT_EQ(finish(ann->client->team.inviteMember(team.id, QStringLiteral("Bob Quill"), TeamMemberRole::admin)).id, byName.id);
    ASSERT_EQ(finish(bob->client->team.getMyTeamMemberships()).size(), 2u);
    finish(bob->client->team.acceptInvite(byName.id));
    const RecordList<TeamMember> bobs = finish(bob->client->team.getMyTeamMemberships());
    ASSERT_EQ(bobs.size(), 1u);
    EXPECT_EQ(bobs[0].role, TeamMemberRole::admin);
    // Accepting one invitation removed the other, so its id is not found any more.
    EXPECT_TRUE(failureOf<ServerCallNotFound>(bob->client->team.acceptInvite(byMail.id)));
}

TEST_F(TeamRoles, TheUnreadCountLeavesOutTheAuthorsOwnMessagesAndWhatWasRead)
{
    // The controller is declared before the listener on its stream and so is destroyed after it.
    // The same holds for Bob's pair.
    StreamController<QString> annSays;
    const auto annChat = listenTo(ann->client->chat.connect(annSays.stream(), team.id), server.get());
    ASSERT_TRUE(waitForStreams(1));
    StreamController<QString> bobSays;
    const auto bobChat = listenTo(bob->client->chat.connect(bobSays.stream(), team.id), server.get());
    ASSERT_TRUE(waitForStreams(2));
    // The clock is moved by hand: one step sets the message apart from what went before, the later
    // one puts the reading after the message.
    clock.advance(std::chrono::seconds(1));
    bobSays.add(QStringLiteral("Morning!"));
    bobSays.add(QString());   // a keep-alive: neither stored nor counted
    ASSERT_TRUE(spinUntil([&] { return annChat->items.size() == 1; }));
    EXPECT_EQ(finish(ann->client->chat.getUnreadCount(team.id)), 1);
    EXPECT_EQ(finish(bob->client->chat.getUnreadCount(team.id)), 0);
    // Cat has opened no stream, so her count comes from what is stored, not from what was
    // delivered to her.
    EXPECT_EQ(finish(cat->client->chat.getUnreadCount(team.id)), 1);
    clock.advance(std::chrono::seconds(1));
    finish(ann->client->chat.markRead(team.id));
    EXPECT_EQ(finish(ann->client->chat.getUnreadCount(team.id)), 0);
    EXPECT_TRUE(failureOf<ServerCallForbidden>(dan->client->chat.getUnreadCount(team.id)));
}

// Ann's book: Bob views it, Cat edits it, Eve co-writes it, Dan is nobody to it.
class BookRoles : public People
{
protected:
    void SetUp() override
    {
        People::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        eve = registerAuthor(QStringLiteral("eve@example.com"));
        book = finish(ann->client->projects.createBook(NewBookRequest{.project = projects[ann.get()], .title = QStringLiteral("One")}));
        // The order fixes the indexes that the tests use: collaborators[0] is Bob, [1] Cat and [2]
        // Eve.
        const std::pair<SignedInAuthor *, BookCollaboratorRole> roles[] = {
            {bob.get(), BookCollaboratorRole::viewer}, {cat.get(), BookCollaboratorRole::editor}, {eve.get(), BookCollaboratorRole::coAuthor}};
        for (const auto &[who, role] : roles) {
            const BookCollaborator invited = finish(ann->client->collaborator.inviteCollaborator(book.id, who->email, role));
            collaborators.push_back(finish(who->client->collaborator.acceptInvite(invited.id)));
        }
    }

    std::unique_ptr<SignedInAuthor> eve;
    Book book;
    std::vector<BookCollaborator> collaborators;   // Bob's, Cat's, Eve's
};

TEST_F(BookRoles, OnlyTheBooksAuthorManagesItsCollaboratorsAndOnlyThoseWithAccessReadThem)
{
    // Eve is included although she co-writes the book: that role gives no say over the
    // collaborators either.
    for (SignedInAuthor *who : {bob.get(), cat.get(), eve.get(), dan.get()}) {
        SCOPED_TRACE(who->email.toStdString());
        EXPECT_EQ(outcomeOf(who->client->collaborator.inviteCollaborator(book.id, QStringLiteral("zed@example.com"),
                                                                          BookCollaboratorRole::viewer)), Outcome::Forbidden);
        // Not even their own role.
        EXPECT_EQ(outcomeOf(who->client->collaborator.updateRole(collaborators[0].id, BookCollaboratorRole::coAuthor)), Outcome::Forbidden);
        // Bob gets Cat's row because removing his own would be leaving, which is allowed and
        // tested below.
        const BookCollaborator &someoneElse = who == bob.get() ? collaborators[1] : collaborators[0];
        EXPECT_EQ(outcomeOf(who->client->collaborator.removeCollaborator(someoneElse.id)), Outcome::Forbidden);
    }
    EXPECT_EQ(outcomeOf(dan->client->collaborator.getCollaboratorsForBook(book.id)), Outcome::Forbidden);
    // A viewer may read the list. Three rows also show that the refused calls above neither added
    // nor removed anyone.
    EXPECT_EQ(finish(bob->client->collaborator.getCollaboratorsForBook(book.id)).size(), 3u);
    const RecordList<BookCollaborator> listed = finish(ann->client->collaborator.getCollaboratorsForBook(book.id));
    EXPECT_TRUE(std::ranges::all_of(listed, [](const BookCollaborator &each) { return each.profile && each.acceptedAt; }));
    // Nobody is made the book's owner, not even by its author.
    EXPECT_EQ(outcomeOf(ann->client->collaborator.updateRole(collaborators[0].id, BookCollaboratorRole::owner)), Outcome::BadRequest);
    // The profile an argument names must be the session's.
    EXPECT_EQ(outcomeOf(dan->client->collaborator.getSharedWithMe(bob->profile.id)), Outcome::Forbidden);
}

TEST_F(BookRoles, TheAuthorChangesAndRemovesCollaboratorsAndACollaboratorMayLeave)
{
    EXPECT_EQ(finish(ann->client->collaborator.updateRole(collaborators[0].id, BookCollaboratorRole::editor)).role,
              BookCollaboratorRole::editor);
    EXPECT_EQ(finish(ann->client->collaborator.getMyBooksWithCollaborators(ann->profile.id)).front().id, book.id);
    const RecordList<BookCollaborator> bobs = finish(bob->client->collaborator.getSharedWithMe(bob->profile.id));
    ASSERT_EQ(bobs.size(), 1u);
    EXPECT_EQ(bobs[0].book->title, u"One");
    EXPECT_TRUE(finish(bob->client->collaborator.removeCollaborator(collaborators[0].id)));
    EXPECT_TRUE(finish(ann->client->collaborator.removeCollaborator(collaborators[1].id)));
    // A second removal answers false and is not an error.
    EXPECT_FALSE(finish(ann->client->collaborator.removeCollaborator(collaborators[1].id)));   // gone already
    EXPECT_TRUE(finish(bob->client->collaborator.getSharedWithMe(bob->profile.id)).empty());
    // Of the three, Bob left and Cat was removed, which leaves Eve.
    EXPECT_EQ(finish(ann->client->collaborator.getCollaboratorsForBook(book.id)).size(), 1u);
}

} // namespace
} // namespace brevadine::server::testing
