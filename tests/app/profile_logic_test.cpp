// tests/app/profile_logic_test.cpp: what the profile and team views derive without drawing
// anything: the consent request in a launch address and the scopes' texts, the author's teams
// and a team's people, the members' order by presence, the chat badge, the profile save's order
// and its retry after a partial failure, and the refusal of a large picture before it is read.
#include "app/profile/avatar_file.h"
#include "app/profile/oauth_consent_request.h"
#include "app/profile/profile_save.h"
#include "app/profile/team_choices.h"
#include "tests/protocol/client/async_support.h"
#include "tests/support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace protocol;
using protocol::testing::finish;

// Written in lowercase, because the case with a capitalised id expects this same text back:
// parsing must bring the id to one form.
const QString kProfileId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

struct UriCase
{
    const char *name;
    QString address;
    // Empty when the address must yield no request at all.
    std::optional<QString> expected;
};
class ConsentAddress : public ::testing::TestWithParam<UriCase> {};

TEST_P(ConsentAddress, YieldsARequestOnlyForOneUuid)
{
    const std::optional<OAuthConsentRequest> request = OAuthConsentRequest::fromUri(QUrl(GetParam().address));
    // Fatal, so that the comparison below, which dereferences both optionals, runs only when both
    // hold a value.
    ASSERT_EQ(request.has_value(), GetParam().expected.has_value());
    if (request)
        EXPECT_EQ(request->requestId.toString(), *GetParam().expected);
}

// The parameter decides, not the scheme or host: an app address and a web address both yield a
// request. The same id given twice is refused although both copies agree, and so is a braced id, a
// form that QUuid itself would accept. The case names use only letters and underscores because
// GoogleTest allows no other punctuation in them.
INSTANTIATE_TEST_SUITE_P(Addresses, ConsentAddress, ::testing::Values(
    UriCase{"plain", QStringLiteral("brevadine://app?connector_oauth_request=") + kProfileId, kProfileId},
    UriCase{"upper_case", QStringLiteral("https://studio.example/?connector_oauth_request=") + kProfileId.toUpper(), kProfileId},
    UriCase{"none", QStringLiteral("brevadine://app"), std::nullopt},
    UriCase{"twice", QStringLiteral("brevadine://app?connector_oauth_request=%1&connector_oauth_request=%1").arg(kProfileId), std::nullopt},
    UriCase{"empty", QStringLiteral("brevadine://app?connector_oauth_request="), std::nullopt},
    UriCase{"not_a_uuid", QStringLiteral("brevadine://app?connector_oauth_request=1234"), std::nullopt},
    UriCase{"braced", QStringLiteral("brevadine://app?connector_oauth_request={%1}").arg(kProfileId), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ConsentScopes, KnownScopesReadAsSentencesAndOnlyDeletionCountsAsDestructive)
{
    EXPECT_EQ(scopeDescription(QStringLiteral("workspace:read")), u"Read your Brevadine workspace");
    EXPECT_EQ(scopeDescription(QStringLiteral("workspace:write")), u"Create and edit Brevadine content");
    EXPECT_EQ(scopeDescription(QStringLiteral("workspace:delete")), u"Permanently delete Brevadine content");
    // An unknown scope is shown as its own text, so nothing requested goes without a description.
    EXPECT_EQ(scopeDescription(QStringLiteral("calendar:read")), u"calendar:read");
    EXPECT_TRUE(isDestructiveScope(QStringLiteral("workspace:delete")));
    EXPECT_FALSE(isDestructiveScope(QStringLiteral("workspace:write")));
    // The trailing space matters: the scope is compared as a whole, without trimming.
    EXPECT_FALSE(isDestructiveScope(QStringLiteral("workspace:delete ")));
}

// Sets the pen name alone. The tests that look people up by id need each new profile to have an id
// of its own.
AuthorProfile person(const QString &penName)
{
    AuthorProfile profile;
    profile.penName = penName;
    return profile;
}

// Without a profile, both the profile and its id stay unset, as in a membership whose person was
// not delivered with it.
TeamMember membership(const Team &team, std::optional<AuthorProfile> profile, bool accepted)
{
    TeamMember member;
    member.teamId = team.id;
    member.team = team;
    if (profile) {
        member.profileId = profile->id;
        member.profile = *profile;
    }
    // Acceptance is expressed by a time being present; a pending invitation leaves it empty.
    if (accepted)
        member.acceptedAt = Timestamp::fromMillisecondsSinceEpoch(1);
    return member;
}

TEST(AuthorTeams, OwnedTeamsComeFirstThenAcceptedMembershipsEachOnce)
{
    Team a, b, c;
    a.name = QStringLiteral("Alpha");
    b.name = QStringLiteral("Beta");
    c.name = QStringLiteral("Gamma");
    const RecordList<Team> owned{a};
    TeamMember noTeam;
    noTeam.acceptedAt = Timestamp::fromMillisecondsSinceEpoch(1);
    // Beta is accepted and listed; Gamma is still pending and left out; Alpha is accepted but
    // already there as an owned team; the last membership is accepted but carries no team, so it
    // is skipped.
    const RecordList<TeamMember> memberships{membership(b, std::nullopt, true), membership(c, std::nullopt, false),
                                             membership(a, std::nullopt, true), noTeam};
    QStringList names;
    for (const Team &team : authorTeams(owned, memberships))
        names << team.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_TRUE(authorTeams({}, {}).empty());
}

TEST(AuthorTeams, AChosenTeamOffersItsOwnerThenItsAcceptedMembersEachOnce)
{
    const AuthorProfile owner = person(QStringLiteral("Olga"));
    const AuthorProfile joined = person(QStringLiteral("Jo"));
    const AuthorProfile invited = person(QStringLiteral("Ivy"));
    Team team;
    team.owner = owner;
    // Jo is the one member added here. Ivy has not accepted, Olga already stands first as the
    // owner, and the last membership has no profile to offer.
    team.members = RecordList<TeamMember>{membership(team, joined, true), membership(team, invited, false),
                                          membership(team, owner, true), membership(team, std::nullopt, true)};
    QStringList names;
    for (const AuthorProfile &profile : assigneeChoices({team}, {}, team.id))
        names << *profile.penName;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Olga"), QStringLiteral("Jo")}));

    // Through an accepted membership the same team offers the same people; an unknown id none.
    EXPECT_EQ(assigneeChoices({}, {membership(team, std::nullopt, true)}, team.id).size(), 2u);
    // A pending membership gives no access to the team's people, even when the id matches.
    EXPECT_TRUE(assigneeChoices({}, {membership(team, std::nullopt, false)}, team.id).empty());
    EXPECT_TRUE(assigneeChoices({team}, {}, Uuid::random()).empty());
    // A team without members still offers its owner.
    Team alone;
    alone.owner = owner;
    EXPECT_EQ(assigneeChoices({alone}, {}, alone.id).size(), 1u);
}

TEST(TeamMembersOrder, ActiveThenIdleThenEveryoneElse)
{
    const AuthorProfile never = person(QStringLiteral("Never")), idle = person(QStringLiteral("Idle")),
                        active = person(QStringLiteral("Active")), away = person(QStringLiteral("Away"));
    // Never gets no entry here, which stands for an author whose presence has not been heard of.
    PresenceState presence;
    presence.presences.insert(idle.id.toString(), AuthorPresence{.authorId = idle.id, .status = QStringLiteral("idle")});
    presence.presences.insert(active.id.toString(), AuthorPresence{.authorId = active.id, .status = QStringLiteral("active")});
    // A status other than active or idle ranks with having no presence at all.
    presence.presences.insert(away.id.toString(), AuthorPresence{.authorId = away.id, .status = QStringLiteral("busy")});
    QStringList names;
    for (const AuthorProfile &profile : byPresence({never, idle, active, away}, presence))
        names << *profile.penName;
    // The first two places are fixed in order. The other two are checked only for being present,
    // so the order among them stays open.
    EXPECT_EQ(names.mid(0, 2), (QStringList{QStringLiteral("Active"), QStringLiteral("Idle")}));
    EXPECT_TRUE(names.mid(2).contains(QStringLiteral("Never")) && names.mid(2).contains(QStringLiteral("Away")));
}

TEST(TeamChatTexts, BadgeInitialAndNames)
{
    EXPECT_EQ(unreadBadgeText(0), u"");
    EXPECT_EQ(unreadBadgeText(7), u"7");
    EXPECT_EQ(unreadBadgeText(99), u"99");
    // The cap begins at 100; 99 is the last count written out.
    EXPECT_EQ(unreadBadgeText(100), u"99+");
    EXPECT_EQ(teamInitial(QStringLiteral("writers")), u"W");
    EXPECT_EQ(teamInitial(QString()), u"?");
    EXPECT_EQ(penNameOrUnknown(std::nullopt), u"Unknown");
    // An empty pen name counts as missing, and the second argument replaces the default "Unknown".
    EXPECT_EQ(penNameOrUnknown(QString(), QStringLiteral("(no pen name)")), u"(no pen name)");
}

// The save's calls as the server would see them, with a failure on one call chosen by a test.
class ProfileSaveRun : public ::testing::Test
{
protected:
    // Each call turns into one line of the log, so a test can compare the whole sequence. The
    // lambdas are not coroutines themselves: they return the task of a member function, which
    // holds the fixture's address and does not depend on the lambda staying alive.
    ProfileSaveCalls calls()
    {
        ProfileSaveCalls made;
        // The stored address is the same for every path, so in the log a second picture shows only
        // in its upload line.
        made.uploadAvatar = [this](QString path) { return answer(QStringLiteral("upload ") + path, QStringLiteral("/images/me.png")); };
        made.saveProfile = [this](ProfileFields fields) {
            // A missing address leaves a trailing space, and an empty pen name leaves two spaces
            // in a row.
            return done(QStringLiteral("profile ") + fields.penName + QStringLiteral(" ") + fields.avatarUrl.value_or(QString()));
        };
        made.deleteWork = [this](Uuid id) { return done(QStringLiteral("delete ") + titleOf(id)); };
        made.addWork = [this](PublishedWork work) { return done(QStringLiteral("add ") + work.title); };
        made.updateWork = [this](PublishedWork work) { return done(QStringLiteral("update ") + work.title); };
        return made;
    }
    // Takes the text by value, so the coroutine keeps its own copy.
    QCoro::Task<> done(QString call)
    {
        // Logged before the failure is thrown, so a call that fails appears in the log too.
        log << call;
        // The whole line has to match. An empty text matches no call, which is how a test switches
        // the failure off.
        if (call == failing)
            throw std::runtime_error("injected");
        co_return;
    }
    QCoro::Task<QString> answer(QString call, QString value)
    {
        // A failure thrown in done() passes through here, so a failed upload gives no address.
        co_await done(call);
        co_return value;
    }
    // A deletion passes only an id, so the title is looked up among the opened works. A work added
    // during a test has to be put there first, or the log shows "?".
    QString titleOf(const Uuid &id) const
    {
        for (const PublishedWork &work : opened)
            if (work.id == id)
                return work.title;
        return QStringLiteral("?");
    }
    static PublishedWork work(const QString &title)
    {
        PublishedWork made;
        made.title = title;
        return made;
    }

    RecordList<PublishedWork> opened{work(QStringLiteral("Old")), work(QStringLiteral("Kept"))};
    QStringList log;
    QString failing;
};

TEST_F(ProfileSaveRun, SendsThePictureTheProfileThenDeletionsAdditionsAndEveryKeptWork)
{
    ProfileSave save(opened);
    // Kept has the id of an opened work and is updated, New has an unknown id and is added, and
    // Old is absent and is deleted.
    const RecordList<PublishedWork> now{opened[1], work(QStringLiteral("New"))};
    finish(save.run(calls(), ProfileFields{.penName = QStringLiteral("Ann")}, now, QStringLiteral("/tmp/me.png")));
    // The upload has to come first, because the profile is saved with the address that it returns.
    EXPECT_EQ(log, (QStringList{QStringLiteral("upload /tmp/me.png"), QStringLiteral("profile Ann /images/me.png"),
                                QStringLiteral("delete Old"), QStringLiteral("add New"), QStringLiteral("update Kept")}));
}

TEST_F(ProfileSaveRun, ARetryAfterAPartialFailureSendsOnlyWhatIsNotStoredYet)
{
    ProfileSave save(opened);
    const RecordList<PublishedWork> now{opened[1], work(QStringLiteral("First")), work(QStringLiteral("Second"))};
    // By the time this call fails, the picture, the profile, the deletion of Old and the addition
    // of First have gone through, while the update of Kept has not been reached.
    failing = QStringLiteral("add Second");
    EXPECT_THROW(finish(save.run(calls(), ProfileFields{.penName = QStringLiteral("Ann")}, now, QStringLiteral("/tmp/me.png"))),
                 std::runtime_error);
    EXPECT_EQ(log.last(), u"add Second");

    log.clear();
    failing.clear();
    // The same ProfileSave has to be run again, since it remembers which steps succeeded. One
    // built anew from the opened works would send them all again.
    finish(save.run(calls(), ProfileFields{.penName = QStringLiteral("Ann")}, now, QStringLiteral("/tmp/me.png")));
    EXPECT_EQ(log, (QStringList{QStringLiteral("add Second"), QStringLiteral("update Kept")}));

    // Edits made after the failure are sent: a changed profile, and a work added by the failed
    // attempt and then deleted is deleted once.
    log.clear();
    // Keeps Kept and Second, so First, which the failed attempt had stored, is now missing.
    const RecordList<PublishedWork> fewer{opened[1], now[2]};
    opened.push_back(now[1]);   // so the log can name it
    finish(save.run(calls(), ProfileFields{.penName = QStringLiteral("Ann B.")}, fewer, QStringLiteral("/tmp/me.png")));
    // The changed pen name sends the profile again with the address already known, without another
    // upload. Kept and Second are unchanged since they were stored, and Old is already gone, so
    // none of them is sent.
    EXPECT_EQ(log, (QStringList{QStringLiteral("profile Ann B. /images/me.png"), QStringLiteral("delete First")}));
}

TEST_F(ProfileSaveRun, AFailedDeletionIsRetriedAndAnOtherPictureIsUploaded)
{
    ProfileSave save(opened);
    failing = QStringLiteral("delete Old");
    // Without a picture there is no upload: the profile is saved first, and then the deletion
    // fails.
    EXPECT_THROW(finish(save.run(calls(), ProfileFields{}, {opened[1]}, std::nullopt)), std::runtime_error);
    failing.clear();
    log.clear();
    finish(save.run(calls(), ProfileFields{}, {opened[1]}, QStringLiteral("/tmp/other.png")));
    // The profile had been stored, but the new picture gives it an address it did not have, so it
    // is sent again. Its line has two spaces because the pen name is empty.
    EXPECT_EQ(log, (QStringList{QStringLiteral("upload /tmp/other.png"), QStringLiteral("profile  /images/me.png"),
                                QStringLiteral("delete Old"), QStringLiteral("update Kept")}));
}

TEST(AvatarFile, APictureAboveTheLimitIsRefusedByItsSizeAndOneWithinItIsRead)
{
    QTemporaryDir dir;
    QFile large(dir.filePath(QStringLiteral("large.png")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // One byte above the limit is the smallest size that must be refused.
    ASSERT_TRUE(large.resize(kMaxAvatarFileBytes + 1));   // sparse: nothing to read, only a size
    large.close();
    EXPECT_EQ(avatarFileRefusal(large.fileName()), u"The picture is larger than 2 MB.");
    // Reading checks the limit by itself, so a caller that did not ask for the refusal text first
    // gets an exception instead of the bytes.
    EXPECT_THROW((void)readAvatarFile(large.fileName()), AvatarFileError);

    QFile small(dir.filePath(QStringLiteral("small.png")));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    // The hex escape ends at P, which is not a hex digit, so four bytes are written. They are no
    // complete picture: neither function here looks beyond the size.
    small.write("\x89PNG");
    // Closing writes out the buffered bytes; before that the file on disk could still look empty
    // to the functions below.
    small.close();
    EXPECT_TRUE(avatarFileRefusal(small.fileName()).isEmpty());
    EXPECT_EQ(readAvatarFile(small.fileName()), QByteArray("\x89PNG"));
    // A file that cannot be opened gives the same exception type as one that is too large, so a
    // caller needs to catch only one.
    EXPECT_THROW((void)readAvatarFile(dir.filePath(QStringLiteral("missing.png"))), AvatarFileError);
}

} // namespace
} // namespace brevadine::app
