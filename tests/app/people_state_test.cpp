// tests/app/people_state_test.cpp: the team, collaborator, chat, discussion, directory, blog and
// quest containers and actions of the state layer against the local server with the real
// client, one state container per author; and the chat over streams the test plays, for what a
// reconnect does to a message on its way.
#include "app/events/quest_tracker.h"
#include "app/events/shell_events.h"
#include "app/events/state_events.h"
#include "app/local/clock_provider.h"
#include "app/state/app_context.h"
#include "app/state/auto_save_delay.h"
#include "app/state/author_actions.h"
#include "app/state/community_state.h"
#include "app/state/discussion_state.h"
#include "app/state/notification_state.h"
#include "app/state/preference_store.h"
#include "app/state/project_state.h"
#include "app/state/quest_state.h"
#include "app/state/session_state.h"
#include "app/state/team_chat.h"
#include "app/state/team_state.h"
#include "tests/app/fake_live_streams.h"
#include "server/storage/record_store.h"
#include "tests/server/author_fixtures.h"

namespace brevadine::app::testing {
namespace {

using namespace protocol;
using protocol::testing::finish;
using protocol::testing::spinUntil;
using server::testing::SignedInAuthor;

// One author's application: a container over the author's session.
struct Desk
{
    // The overrides are in place before anything is read, so what is built in the container uses
    // this clock, client and profile. The clock and the client are held as plain pointers and must
    // outlive the desk. The profile is copied as it is now, so a later change to author.profile
    // does not reach the desk.
    Desk(SignedInAuthor &author, protocol::Clock &clock)
    {
        container.overrideWithValue(clockProvider, &clock);
        container.overrideWithValue(clientProvider, author.client.get());
        container.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>::data(std::optional(author.profile)));
        container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(folder.filePath(QStringLiteral("prefs.ini"))));
        appContext(container).authorProfile = author.profile;
    }
    // The provider's data once it has loaded; its error rethrown.
    template<typename P>
    auto loaded(const P &provider)
    {
        // The subscription is held until the function returns, so the provider stays watched while
        // the wait runs. The callback is empty because the value is read from the container
        // afterwards. A wait that times out marks the test as failed but does not stop it, and
        // value() is still called.
        const Subscription watching = container.listen(provider, [](const auto *, const auto &) {});
        EXPECT_TRUE(spinUntil([&] { return !container.read(provider).isLoading(); }));
        return container.read(provider).value();
    }

    // Declared before the container and so destroyed after it: the directory with the settings
    // file is still there while the container and its preference store go.
    QTemporaryDir folder;
    ProviderContainer container;
};

// The activity texts of the events fired on either desk while it lives, and whether the hooks
// saw them.
struct FiredEvents
{
    // Both desks write into the same two lists, so the order of events across the authors can be
    // checked as well. The bus fills texts and the hook fills hooked. The callbacks keep a pointer
    // to this object, so it must stay where it was built.
    FiredEvents(ProviderContainer &one, ProviderContainer &other) : m_containers{&one, &other}
    {
        for (ProviderContainer *container : m_containers) {
            m_listening.push_back(appEventBus(*container).listen(
                [this](const std::shared_ptr<const AppEvent> &event) { texts.push_back(event->toString()); }));
            setAppEventHook(*container, [this](const std::shared_ptr<const AppEvent> &event) { hooked.push_back(event->toString()); });
        }
    }
    // The hooks hold a pointer to this object and give back no handle to drop, so they are
    // replaced by empty ones here. The bus listeners end with the handles in m_listening. The
    // containers must still exist at this point, which holds for a local of a test, since the
    // desks belong to the fixture.
    ~FiredEvents()
    {
        for (ProviderContainer *container : m_containers)
            setAppEventHook(*container, {});
    }
    QStringList texts;
    QStringList hooked;
private:
    std::vector<ProviderContainer *> m_containers;
    // Kept for their lifetime alone: letting go of a handle ends its listening.
    std::vector<std::shared_ptr<void>> m_listening;
};

class PeopleState : public server::testing::AnnAndBobFixture
{
protected:
    void SetUp() override
    {
        // The base fixture brings up the server and both authors, so nothing below can run before
        // it.
        AnnAndBobFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns here like a normal end, so it is asked
        // for explicitly. Going on would use authors that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The order matters: the pen names go to the server, the profiles are loaded, and then the
        // desks are built, because a Desk copies the profile it finds. The tests invite Bob by
        // this pen name and expect it in the event texts.
        finish(ann->client->author.updateProfile(ann->profile.id, QStringLiteral("Ann Vale"), std::nullopt, std::nullopt, std::nullopt, true));
        finish(bob->client->author.updateProfile(bob->profile.id, QStringLiteral("Bob Quill"), std::nullopt, std::nullopt, std::nullopt, true));
        loadProfile(*ann);
        loadProfile(*bob);
        annDesk = std::make_unique<Desk>(*ann, clock);
        bobDesk = std::make_unique<Desk>(*bob, clock);
    }

    // Ann's team with Bob as an accepted member, through the actions.
    Team teamWithBob()
    {
        // The team returned is the record from its creation, before Bob joined. Tests take its id
        // from it and read the members from a desk.
        const Team team = finish(TeamActions::createTeam(annDesk->container, QStringLiteral("Night Owls"), std::nullopt));
        finish(TeamActions::inviteMember(annDesk->container, team.id, QStringLiteral("Bob Quill"), TeamMemberRole::member));
        // The invitation is found at Bob's desk, since accepting takes the id of the membership
        // and not that of the team. The size check is an EXPECT because an ASSERT cannot be used
        // in a function that returns a value.
        const RecordList<TeamMember> invites = bobDesk->loaded(myTeamMembershipsProvider);
        EXPECT_EQ(invites.size(), 1u);
        finish(TeamActions::acceptInvite(bobDesk->container, invites.at(0).id));
        return team;
    }

    std::unique_ptr<Desk> annDesk, bobDesk;   // after the authors: gone before their clients
};

TEST_F(PeopleState, TeamActionsRefreshTheListsAndTheirEventsNameTheTeam)
{
    // Listening starts before the team is made, so its creation, the invitation and the acceptance
    // are part of the list checked at the end.
    FiredEvents events(annDesk->container, bobDesk->container);
    const Team team = teamWithBob();
    // The one member is Bob: the owner is not listed among a team's members, though the profiles
    // below include her.
    EXPECT_EQ(annDesk->loaded(teamsIOwnProvider).front().members->size(), 1u);

    // The owner first, then the accepted member; each once.
    const RecordList<AuthorProfile> people = annDesk->container.read(teamMemberProfilesProvider(team.id));
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].penName, u"Ann Vale");
    EXPECT_EQ(people[1].penName, u"Bob Quill");
    // Bob owns no team: his list comes from his membership's team.
    (void)bobDesk->loaded(myTeamMembershipsProvider);
    (void)bobDesk->loaded(teamsIOwnProvider);
    EXPECT_EQ(bobDesk->container.read(teamMemberProfilesProvider(team.id)).size(), 2u);

    // Made through the client and not through an action, so no event for it appears in the list at
    // the end.
    const Project project = finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Tides")}));
    (void)annDesk->loaded(myOwnedProjectsProvider);
    // The action gets ids only, while its event names the project and the team. The owned projects
    // are loaded just before, so that the title is at hand.
    finish(TeamActions::addProjectToTeam(annDesk->container, team.id, project.id));
    EXPECT_EQ(bobDesk->loaded(teamSharedProjectsProvider).size(), 1u);
    const RecordList<TeamProject> shared = annDesk->loaded(teamProjectsProvider(team.id));
    ASSERT_EQ(shared.size(), 1u);
    // The first id is that of the record linking project and team, not the project's own, which is
    // why the shared projects had to be read first.
    finish(TeamActions::removeProjectFromTeam(annDesk->container, shared[0].id, team.id));
    EXPECT_TRUE(annDesk->loaded(teamProjectsProvider(team.id)).empty());

    // Changing a role goes by the id of the membership, which is read here while Bob still has
    // one. Leaving goes by the team's id.
    const TeamMember bobs = bobDesk->loaded(myTeamMembershipsProvider).front();
    (void)annDesk->loaded(teamsIOwnProvider);
    finish(TeamActions::updateMemberRole(annDesk->container, bobs.id, TeamMemberRole::admin));
    finish(TeamActions::leaveTeam(bobDesk->container, team.id));
    EXPECT_TRUE(bobDesk->loaded(myTeamMembershipsProvider).empty());
    (void)annDesk->loaded(teamsIOwnProvider);
    finish(TeamActions::deleteTeam(annDesk->container, team.id));
    EXPECT_TRUE(annDesk->loaded(teamsIOwnProvider).empty());

    // Eight events from two desks in the order they were fired: Bob's acceptance stands between
    // Ann's invitation and her project, and his leaving comes before her deletion.
    EXPECT_EQ(events.texts, (QStringList{
        u"Created team \"Night Owls\""_qs, u"Invited \"Bob Quill\" to team \"Night Owls\""_qs,
        u"Accepted invite to team \"Night Owls\""_qs, u"Added project \"Tides\" to team \"Night Owls\""_qs,
        u"Removed project \"Tides\" from team \"Night Owls\""_qs, u"Updated role for \"Bob Quill\" in team \"Night Owls\""_qs,
        u"Left team \"Night Owls\""_qs, u"Deleted team \"Night Owls\""_qs}));
}

TEST_F(PeopleState, ARefusedTeamWritePassesItsErrorOnAndAnnouncesNothing)
{
    // The team is built before the listener, so the events of its making are not recorded and the
    // list has to stay empty to the end.
    const Team team = teamWithBob();
    FiredEvents events(annDesk->container, bobDesk->container);
    // Bob has accepted his invitation, but as a plain member. The server refuses him both writes,
    // and finish rethrows the refusal that the action passed on.
    EXPECT_THROW(finish(TeamActions::updateTeam(bobDesk->container, team.id, QStringLiteral("Mine now"), std::nullopt)),
                 ServerCallForbidden);
    EXPECT_THROW(finish(TeamActions::deleteTeam(bobDesk->container, team.id)), ServerCallForbidden);
    EXPECT_TRUE(events.texts.empty());
    EXPECT_EQ(annDesk->loaded(teamsIOwnProvider).front().name, u"Night Owls");
}

TEST_F(PeopleState, CollaboratorActionsAnnounceTheBookAndAFailedRemovalNothing)
{
    FiredEvents events(annDesk->container, bobDesk->container);
    const Project project = finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Tides")}));
    const Book book = finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("One")}));
    // An invitation by an address nobody has registered yet carries no profile.
    const BookCollaborator byMail = finish(CollaboratorActions::invite(annDesk->container, book.id, QStringLiteral("zed@example.com"),
                                                                       BookCollaboratorRole::viewer, QStringLiteral("One")));
    const BookCollaborator invited = finish(CollaboratorActions::invite(annDesk->container, book.id, bob->email,
                                                                        BookCollaboratorRole::editor, QStringLiteral("One")));
    // An invitation is listed with Bob's shared books before he has accepted it; that entry is
    // what acceptInvite takes.
    EXPECT_EQ(bobDesk->loaded(sharedWithMeProvider).size(), 1u);
    // Accepting a book's invitation fires no event, unlike accepting a team's: the list below has
    // two invitations and one removal.
    const BookCollaborator accepted = finish(CollaboratorActions::acceptInvite(bobDesk->container, bobDesk->loaded(sharedWithMeProvider).front()));
    EXPECT_TRUE(accepted.acceptedAt);
    // Both invitations count here, the accepted one and the one still waiting for an account.
    EXPECT_EQ(annDesk->loaded(collaboratorsProvider(book.id)).size(), 2u);
    EXPECT_EQ(annDesk->loaded(mySharedBooksProvider).front().id, book.id);

    // The result says whether the server removed a record. The second call passes the same record,
    // which is gone by then: it returns false, raises no error and adds no second removal to the
    // events.
    EXPECT_TRUE(finish(CollaboratorActions::remove(annDesk->container, byMail, QStringLiteral("One"))));
    EXPECT_FALSE(finish(CollaboratorActions::remove(annDesk->container, byMail, QStringLiteral("One"))));   // the server removed nothing
    // An invitation names the invitee's pen name once an account stands behind it, else the address.
    EXPECT_EQ(events.texts, (QStringList{u"Invited \"zed@example.com\" to \"One\""_qs, u"Invited \"Bob Quill\" to \"One\""_qs,
                                         u"Removed \"zed@example.com\" from \"One\""_qs}));
    EXPECT_EQ(annDesk->loaded(collaboratorsProvider(book.id)).size(), 1u);
    (void)invited;
}

// Bob's application opens the book Ann shared with him as the shared-book view reads it: its
// drafts, then the chapters and scenes of one.
TEST_F(PeopleState, TheCollaboratorsApplicationReadsTheSharedBook)
{
    const Project project = finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Tides")}));
    const Book book = finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("One")}));
    // Gives the draft something to read: one chapter with one scene, which is what Bob's
    // application must find at the end.
    server::testing::addFirstChapter(*ann->client, book.drafts->front().id);
    (void)finish(CollaboratorActions::invite(annDesk->container, book.id, bob->email, BookCollaboratorRole::viewer, QStringLiteral("One")));
    EXPECT_THROW(bobDesk->loaded(bookDraftsProvider(OptionalId(book.id))), ServerCallForbidden);   // not before he accepts
    (void)finish(CollaboratorActions::acceptInvite(bobDesk->container, bobDesk->loaded(sharedWithMeProvider).front()));

    // Read again after the acceptance. The entry carries the book itself, and from there the ids
    // lead on: book to drafts, draft to chapters with their scenes.
    const BookCollaborator shared = bobDesk->loaded(sharedWithMeProvider).front();
    ASSERT_TRUE(shared.book);
    // This provider was already read once and refused. It is invalidated so that the next read
    // goes to the server again and does not meet the earlier error.
    bobDesk->container.invalidate(bookDraftsProvider(OptionalId(book.id)));
    const RecordList<Draft> drafts = bobDesk->loaded(bookDraftsProvider(OptionalId(shared.book->id)));
    ASSERT_EQ(drafts.size(), 1u);
    const RecordList<Chapter> chapters = bobDesk->loaded(draftChaptersAndScenesProvider(OptionalId(drafts.front().id)));
    ASSERT_EQ(chapters.size(), 1u);
    EXPECT_EQ(chapters.front().scenes->size(), 1u);
}

TEST_F(PeopleState, TheSharedBooksAreEmptyUntilTheProfileHasLoaded)
{
    // A bare container and not a desk, because a desk comes with a loaded profile. An AsyncValue
    // built without data is still loading.
    ProviderContainer loading;
    loading.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>());   // no client: a request would fail
    // Both futures finish although the profile never loads: the lists answer with nothing and do
    // not wait for it.
    EXPECT_TRUE(finish(futureOf(loading, sharedWithMeProvider)).empty());
    EXPECT_TRUE(finish(futureOf(loading, mySharedBooksProvider)).empty());
}

TEST_F(PeopleState, OwnActionsMakeNoNotificationForTheirAuthor)
{
    // Set up before the action; otherwise nothing would turn events into notifications and the
    // list would be empty for the wrong reason.
    setupNotifications(annDesk->container);
    finish(TeamActions::createTeam(annDesk->container, QStringLiteral("Night Owls"), std::nullopt));
    // That something does not happen cannot be waited for, so work already under way gets its
    // chance to run before the server is asked.
    protocol::testing::settle();
    EXPECT_TRUE(finish(ann->client->notifications.getNotifications(ann->profile.id)).empty());
}

TEST_F(PeopleState, TwoAuthorsChatInATeamAndSeeEachOthersMessages)
{
    const Team team = teamWithBob();
    // The subscriptions keep both chats in use for the whole test, and the notifier references
    // below depend on that.
    const auto annChat = annDesk->container.listen(chatProvider(team.id), [](const auto *, const ChatState &) {});
    const auto bobChat = bobDesk->container.listen(chatProvider(team.id), [](const auto *, const ChatState &) {});
    ChatNotifier &annNotifier = chatProvider(team.id).notifier(annDesk->container);
    ChatNotifier &bobNotifier = chatProvider(team.id).notifier(bobDesk->container);
    // Both chats have to be up before the first message, or one author could miss it live and the
    // unread counts below would differ.
    ASSERT_TRUE(spinUntil([&] { return annNotifier.connection().subscribed() && bobNotifier.connection().subscribed(); }));
    ASSERT_TRUE(waitForStreams(2));

    // A message sent at the very moment a chat was built does not count as unread, and this clock
    // moves only when told to. Without this step both counts below could stay at 0.
    clock.advance(std::chrono::seconds(1));
    annNotifier.send(QStringLiteral("  Chapter three is up  "));
    // Waiting on both sides matters: Bob's answer should come second in both lists.
    ASSERT_TRUE(spinUntil([&] { return bobNotifier.state().messages.size() == 1 && annNotifier.state().messages.size() == 1; }));
    bobNotifier.send(QStringLiteral("Reading it now"));
    ASSERT_TRUE(spinUntil([&] { return annNotifier.state().messages.size() == 2 && bobNotifier.state().messages.size() == 2; }));

    // The spaces around the text were taken off on the way.
    EXPECT_EQ(bobNotifier.state().messages[0].content, u"Chapter three is up");
    EXPECT_EQ(annNotifier.state().messages[1].authorId, bob->profile.id);
    EXPECT_TRUE(annNotifier.state().connected);
    // Each counts the other's message, never its own.
    EXPECT_EQ(annNotifier.state().unreadCount, 1);
    EXPECT_EQ(bobNotifier.state().unreadCount, 1);
    annNotifier.markRead();
    EXPECT_EQ(annNotifier.state().unreadCount, 0);
    // The local count drops at once, while the server learns of it by a call of its own, so its
    // count is waited for. Bob's stays at 1 because reading is kept per author.
    ASSERT_TRUE(spinUntil([&] { return finish(ann->client->chat.getUnreadCount(team.id)) == 0; }));
    EXPECT_EQ(finish(bob->client->chat.getUnreadCount(team.id)), 1);
}

// The chat over a stream the test plays, on its manual clock.
class ChatOverPlayedStream : public ::testing::Test
{
protected:
    ChatOverPlayedStream()
    {
        // The overrides have to be in place before the listen below, since that is what builds the
        // chat and opens its stream.
        streams.install(container, clock);
        // The chat's outgoing messages go to the test's endpoint, which records them and plays the
        // server's part with push, fail and end. The team id is ignored, as there is just one team
        // here.
        container.overrideWithValue(liveStreamEndpointsProvider, LiveStreamEndpoints{
            .chat = [this](protocol::Stream<ChatMessage> out, Uuid) { return chat.open(std::move(out)); }});
        container.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>::data(std::optional(me)));
        // Builds the chat, so the clock's time at this line is the moment from which messages can
        // count as unread.
        listening = container.listen(chatProvider(teamId), [](const auto *, const ChatState &) {});
        EXPECT_TRUE(spinUntil([&] { return chat.opens() == 1; }));   // the count fails (no server): opened all the same
    }
    ChatNotifier &notifier() { return chatProvider(teamId).notifier(container); }
    // Without an authorId the message is not by the test's own author, so it counts as somebody
    // else's. The clientId is left out unless the message stands for one that a client sent.
    ChatMessage message(const QString &text, Timestamp sentAt, std::optional<Uuid> authorId = std::nullopt,
                        std::optional<Uuid> clientId = std::nullopt)
    {
        return ChatMessage{.teamId = teamId, .authorId = authorId, .content = text, .sentAt = sentAt, .clientId = clientId};
    }
    // The server's answer to a message the notifier sent: stored, with the sender's clientId.
    ChatMessage echoOf(const ChatMessage &sent) { return message(sent.content, clock.currentTime(), me.id, sent.clientId); }
    // The contents in the order they were sent, for comparing with a plain list.
    static QStringList texts(const std::vector<ChatMessage> &sent)
    {
        QStringList all;
        for (const ChatMessage &each : sent)
            all << each.content;
        return all;
    }

    // The order of the members matters, as they are destroyed from the last to the first: the
    // subscription, then the container, and after that the streams and the clock its overrides
    // point to.
    protocol::testing::ManualClock clock;
    FakeLiveStreams streams;
    FakeStreamEndpoint<ChatMessage, ChatMessage> chat;
    AuthorProfile me{.authUserId = Uuid::random()};
    Uuid teamId = Uuid::random();
    ProviderContainer container;
    Subscription listening;
};

TEST_F(ChatOverPlayedStream, AMessageWrittenWhileTheStreamReconnectsIsSentOnceItIsBack)
{
    chat.fail();
    // The failure reaches the chat's state through the event loop, so it is waited for. From then
    // until the reconnect the chat shows the error and is not connected.
    ASSERT_TRUE(spinUntil([&] { return notifier().state().error.has_value(); }));
    EXPECT_FALSE(notifier().state().connected);
    notifier().send(QStringLiteral("Are you there?"));
    // Nothing but spaces: no message is made of it, so one text waits and not two.
    notifier().send(QStringLiteral("   "));
    EXPECT_EQ(notifier().state().unsentTexts(), QStringList{u"Are you there?"_qs});
    // An index picks the stream by the order of opening, so this is the one that failed: nothing
    // was sent on it. Without an index the latest stream is meant.
    EXPECT_TRUE(chat.sent(0).empty());

    clock.advance(std::chrono::seconds(1));   // the first reconnect
    // No waiting is needed: advancing the clock runs the reconnect, and the second stream is open
    // when advance returns.
    ASSERT_EQ(chat.opens(), 2);
    ASSERT_TRUE(spinUntil([&] { return !chat.sent().empty(); }));
    EXPECT_EQ(texts(chat.sent()), QStringList{u"Are you there?"_qs});
    EXPECT_EQ(notifier().state().unsentTexts(), QStringList{u"Are you there?"_qs});   // until the server sends it back
    // The echo carries the clientId of the message sent, by which the chat knows it as its own.
    // The text then moves from the unsent ones to the messages, so there is one message and
    // nothing waiting.
    chat.push(echoOf(chat.sent().front()));
    ASSERT_TRUE(spinUntil([&] { return notifier().state().unsent.empty(); }));
    EXPECT_EQ(notifier().state().messages.size(), 1u);
    notifier().send(QStringLiteral("Hello"));
    // With the stream back, a new text goes out without a reconnect and joins the first one on the
    // same stream.
    ASSERT_TRUE(spinUntil([&] { return chat.sent().size() == 2; }));
    EXPECT_EQ(chat.sent().back().content, u"Hello");
    EXPECT_NE(chat.sent().back().clientId, chat.sent().front().clientId);   // each message an id of its own
}

TEST_F(ChatOverPlayedStream, AnOpenChatIsConnectedAndATextLostWithItsStreamGoesOutAgain)
{
    // Nobody has written: connected all the same, as soon as the stream is open.
    EXPECT_TRUE(notifier().state().connected);
    EXPECT_FALSE(notifier().state().error);

    notifier().send(QStringLiteral("Draft is up"));
    // The text has to be on its way before the stream fails; otherwise this would be the case of a
    // text written while offline.
    ASSERT_TRUE(spinUntil([&] { return chat.sent().size() == 1; }));
    chat.fail();   // gone before the server answered
    ASSERT_TRUE(spinUntil([&] { return notifier().state().error.has_value(); }));
    EXPECT_FALSE(notifier().state().connected);
    // A text that was sent but not echoed still counts as unsent, and that is what brings it onto
    // the next stream.
    EXPECT_EQ(notifier().state().unsentTexts(), QStringList{u"Draft is up"_qs});

    clock.advance(std::chrono::seconds(1));
    // The count is that of the second stream alone. The first keeps its own copy, which is
    // compared below.
    ASSERT_TRUE(spinUntil([&] { return chat.opens() == 2 && chat.sent().size() == 1; }));
    // Sent again as the same message: the server, which may have stored it, stores it once.
    const ChatMessage again = chat.sent().back();
    EXPECT_EQ(again.content, u"Draft is up");
    ASSERT_TRUE(again.clientId);
    EXPECT_EQ(again.clientId, chat.sent(0).front().clientId);
    // An echo of another message of the same text is not this one's.
    chat.push(message(again.content, clock.currentTime(), me.id, Uuid::random()));
    // The other message carries the author's own id and the same text but a different clientId. It
    // is listed, and the waiting text stays: neither text nor author is enough for a match.
    ASSERT_TRUE(spinUntil([&] { return notifier().state().messages.size() == 1; }));
    EXPECT_EQ(notifier().state().unsentTexts(), QStringList{u"Draft is up"_qs});
    // Its echo, then the same message replayed: listed once, and no longer waiting.
    const ChatMessage echo = echoOf(again);
    chat.push(echo);
    chat.push(echo);
    ASSERT_TRUE(spinUntil([&] { return notifier().state().unsent.empty(); }));
    // The first echo is enough to empty the unsent list, so the second may still be on its way.
    // Letting things settle gives it the chance to be listed wrongly before the count: 2 is the
    // other message and this one, 3 would mean a duplicate.
    protocol::testing::settle();
    EXPECT_EQ(notifier().state().messages.size(), 2u);
}

TEST_F(ChatOverPlayedStream, MessagesAreListedOnceAndOnlyLiveOnesOfOthersCount)
{
    // The clock has not moved since the constructor, so this is also the moment the chat was
    // built.
    const Timestamp built = clock.currentTime();
    chat.push(message(QStringLiteral("before"), built));   // sent at the moment the chat was built: not counted
    // One millisecond after the building is enough to count as unread. The author's own message
    // below is later still, by two milliseconds, and does not count.
    const ChatMessage live = message(QStringLiteral("live"), Timestamp::fromMillisecondsSinceEpoch(built.millisecondsSinceEpoch() + 1));
    chat.push(live);
    chat.push(live);
    chat.push(message(QStringLiteral("mine"), Timestamp::fromMillisecondsSinceEpoch(built.millisecondsSinceEpoch() + 2), me.id));
    // Four pushes make three messages: before, live and mine. Of these only live is unread: the
    // first is not later than the building and the last is the author's own.
    ASSERT_TRUE(spinUntil([&] { return notifier().state().messages.size() == 3; }));
    protocol::testing::settle();
    EXPECT_EQ(notifier().state().messages.size(), 3u);   // the second "live" is dropped
    EXPECT_EQ(notifier().state().unreadCount, 1);
    EXPECT_TRUE(notifier().state().connected);
    chat.fail();
    ASSERT_TRUE(spinUntil([&] { return notifier().state().error.has_value(); }));
    // Brings the next stream up, so that there is one that can end.
    clock.advance(std::chrono::seconds(1));
    chat.end();   // an end clears the error
    ASSERT_TRUE(spinUntil([&] { return !notifier().state().error; }));
    // An ended stream is no error, but the chat is not connected either until the next one opens.
    EXPECT_FALSE(notifier().state().connected);
    EXPECT_EQ(notifier().state().messages.size(), 3u);   // kept across reconnects
}

TEST_F(PeopleState, TheModerationQueuesAreEmptyForAnAuthorWhoIsNoModerator)
{
    // The queues answer with empty lists and not with a refusal, so an author's view of them needs
    // no error case.
    EXPECT_TRUE(annDesk->loaded(pendingPostsProvider).empty());
    EXPECT_TRUE(annDesk->loaded(pendingCommentsProvider).empty());
}

TEST_F(PeopleState, ModerationReachesTheBusButNotTheNotificationHook)
{
    // The moderator's flag is needed in two places: in the server's record and in the profile at
    // Bob's desk, which was fixed when the desk was built.
    AuthorProfile moderator = *server->records().find<AuthorProfile>(bob->profile.id);
    moderator.isModerator = true;
    server->records().put(moderator, server::RecordPlace{.ownerId = moderator.id});
    bobDesk->container.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>::data(std::optional(moderator)));
    // Written through the client, so no event is fired, and the post waits in the queue until it
    // is approved.
    const DiscussionPost post = finish(ann->client->discussion.createPost(ann->profile.id, QStringLiteral("Pacing"), QStringLiteral("How fast?"),
                                                                          {QStringLiteral("craft")}));
    ASSERT_EQ(bobDesk->loaded(pendingPostsProvider).size(), 1u);

    // Starts after the post was written and the queue loaded; the approval is the one event
    // expected.
    FiredEvents events(annDesk->container, bobDesk->container);
    finish(pendingPostsProvider.notifier(bobDesk->container).approve(post.id));
    // The same event is looked for in two places: the bus has it, with the post's title, while the
    // hook was not called.
    EXPECT_EQ(events.texts, QStringList{u"Approved discussion post \"Pacing\""_qs});
    EXPECT_TRUE(events.hooked.isEmpty());
    EXPECT_TRUE(bobDesk->loaded(pendingPostsProvider).empty());

    const auto feed = [&]() -> DiscussionFeedNotifier & { return discussionFeedProvider.notifier(annDesk->container); };
    // The search comes first and the tag second. Empty texts are stored as no filter at all, so
    // the feed is not asked for posts with an empty tag.
    feed().filter(QString(), QString());
    EXPECT_FALSE(annDesk->container.read(discussionFeedFilterProvider).tag);
    EXPECT_FALSE(annDesk->container.read(discussionFeedFilterProvider).search);
    EXPECT_EQ(annDesk->loaded(discussionFeedProvider).size(), 1u);
    // Both conditions have to hold: the tag fits the post and the search does not, so the feed is
    // empty. Dropping the search below brings the post back.
    feed().filter(QStringLiteral("nothing like it"), QStringLiteral("craft"));
    EXPECT_TRUE(annDesk->loaded(discussionFeedProvider).empty());
    feed().filter(QString(), QStringLiteral("craft"));
    EXPECT_EQ(annDesk->loaded(discussionFeedProvider).size(), 1u);

    // One vote shows in two places, among Ann's votes and in the feed's count, without the test
    // invalidating either.
    finish(myVotesProvider.notifier(annDesk->container).votePost(post.id, 1));
    EXPECT_EQ(annDesk->loaded(myVotesProvider).size(), 1u);
    EXPECT_EQ(annDesk->loaded(discussionFeedProvider).front().upvotes, 1);
    EXPECT_EQ(annDesk->loaded(myPostsProvider).size(), 1u);
}

TEST_F(PeopleState, CommentsAreModeratedThroughTheQueuesAndRejectionsNeedNoProfile)
{
    // As above, the flag goes into the server's record and into the profile at Bob's desk.
    AuthorProfile moderator = *server->records().find<AuthorProfile>(bob->profile.id);
    moderator.isModerator = true;
    server->records().put(moderator, server::RecordPlace{.ownerId = moderator.id});
    bobDesk->container.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>::data(std::optional(moderator)));
    const DiscussionPost post = finish(ann->client->discussion.createPost(ann->profile.id, QStringLiteral("Pacing"), QStringLiteral("x"), {}));
    const DiscussionPost spam = finish(ann->client->discussion.createPost(ann->profile.id, QStringLiteral("Spam"), QStringLiteral("x"), {}));
    ASSERT_EQ(bobDesk->loaded(pendingPostsProvider).size(), 2u);
    finish(pendingPostsProvider.notifier(bobDesk->container).approve(post.id));
    // Listening starts after the first approval, so the list below begins with the rejection.
    FiredEvents events(annDesk->container, bobDesk->container);
    ASSERT_EQ(bobDesk->loaded(pendingPostsProvider).size(), 1u);   // the title comes from the loaded queue
    finish(pendingPostsProvider.notifier(bobDesk->container).reject(spam.id));
    EXPECT_TRUE(bobDesk->loaded(pendingPostsProvider).empty());

    // The comments belong to the approved post, and as new ones they wait in a queue of their own.
    const DiscussionComment kept = finish(ann->client->discussion.createComment(ann->profile.id, post.id, QStringLiteral("Slowly")));
    const DiscussionComment dropped = finish(ann->client->discussion.createComment(ann->profile.id, post.id, QStringLiteral("Buy now")));
    ASSERT_EQ(bobDesk->loaded(pendingCommentsProvider).size(), 2u);
    EXPECT_TRUE(bobDesk->loaded(postCommentsProvider(post.id)).empty());   // waiting comments are their author's alone
    finish(pendingCommentsProvider.notifier(bobDesk->container).approve(kept.id));
    finish(pendingCommentsProvider.notifier(bobDesk->container).reject(dropped.id));
    EXPECT_TRUE(bobDesk->loaded(pendingCommentsProvider).empty());
    // The same list was empty a moment ago. The approved comment is there now although the test
    // invalidated nothing, and the rejected one is not.
    EXPECT_EQ(bobDesk->loaded(postCommentsProvider(post.id)).size(), 1u);
    // A post is named by its title in the event; a comment has none, so its events are general.
    EXPECT_EQ(events.texts, (QStringList{u"Rejected discussion post \"Spam\""_qs, u"Approved a discussion comment"_qs,
                                         u"Rejected a discussion comment"_qs}));
    EXPECT_TRUE(events.hooked.isEmpty());

    // A vote against is stored as -1 but counted upwards, as 1 among the downvotes. It was cast at
    // Ann's desk and is read at Bob's.
    finish(myVotesProvider.notifier(annDesk->container).voteComment(kept.id, -1));
    EXPECT_EQ(annDesk->loaded(myVotesProvider).front().value, -1);
    EXPECT_EQ(bobDesk->loaded(postCommentsProvider(post.id)).front().downvotes, 1);
}

TEST_F(PeopleState, AnInviteeDeclinesAndTheOwnerRemovesAMember)
{
    FiredEvents events(annDesk->container, bobDesk->container);
    const Team team = finish(TeamActions::createTeam(annDesk->container, QStringLiteral("Night Owls"), std::nullopt));
    // This invitation goes by Bob's address and the next by his pen name; the action takes either.
    finish(TeamActions::inviteMember(annDesk->container, team.id, bob->email, TeamMemberRole::member));
    finish(TeamActions::declineInvite(bobDesk->container, bobDesk->loaded(myTeamMembershipsProvider).front().id));
    EXPECT_TRUE(bobDesk->loaded(myTeamMembershipsProvider).empty());
    // Having declined does not stand in the way of another invitation to the same team.
    finish(TeamActions::inviteMember(annDesk->container, team.id, QStringLiteral("Bob Quill"), TeamMemberRole::member));
    bobDesk->container.invalidate(myTeamMembershipsProvider);   // what the window bar's refresh does
    const RecordList<TeamMember> invites = bobDesk->loaded(myTeamMembershipsProvider);
    ASSERT_EQ(invites.size(), 1u);
    finish(TeamActions::acceptInvite(bobDesk->container, invites.front().id));
    // The list is copied, because loaded returns a temporary that is gone at the end of this
    // statement. A reference into it would be left hanging.
    const RecordList<TeamMember> members = *annDesk->loaded(teamsIOwnProvider).front().members;
    ASSERT_EQ(members.size(), 1u);
    const TeamMember member = members.front();
    finish(TeamActions::removeMember(annDesk->container, member.id));
    EXPECT_TRUE(annDesk->loaded(teamsIOwnProvider).front().members->empty());
    // Six events were fired: created, invited, declined, invited, accepted, removed. mid(2, 1)
    // takes the third, the declined invitation, and last() the removal.
    EXPECT_EQ(events.texts.mid(2, 1), QStringList{u"Declined invite to team \"Night Owls\""_qs});
    EXPECT_EQ(events.texts.last(), u"Removed \"Bob Quill\" from team \"Night Owls\"");
}

TEST_F(PeopleState, FavouritesToggleByTheLoadedListAndTheBlogIsWrittenThroughItsActions)
{
    // The search is in lower case and still finds Bob Quill, whose name is the only one that fits.
    publicAuthorsProvider.notifier(annDesk->container).search(QStringLiteral("quill"), std::nullopt);
    const AuthorProfileList found = annDesk->loaded(publicAuthorsProvider);
    ASSERT_EQ(found.size(), 1u);
    const auto favourites = [&]() -> MyFavoritesNotifier & { return myFavoritesProvider.notifier(annDesk->container); };
    finish(favourites().toggle(found[0].id));   // while loading: favourites
    EXPECT_EQ(annDesk->loaded(myFavoritesProvider).size(), 1u);
    // The list loaded just before already holds this author, so the same call now takes him out
    // again. Without that load this would not test the second direction.
    finish(favourites().toggle(found[0].id));
    EXPECT_TRUE(annDesk->loaded(myFavoritesProvider).empty());

    // An author without a blog gets an empty value and not an error.
    EXPECT_FALSE(annDesk->loaded(myBlogProvider));
    const Blog blog = finish(BlogActions::createBlog(annDesk->container, ann->profile.id, QStringLiteral("Sea Notes"), std::nullopt));
    EXPECT_EQ(annDesk->loaded(myBlogProvider)->id, blog.id);
    // Nothing is given for the post, so it gets a title to show, an empty body and no excerpt.
    const BlogPost post = finish(BlogActions::createPost(annDesk->container, blog.id, {}));
    EXPECT_EQ(post.title, u"Untitled Post");
    EXPECT_EQ(post.body, u"");
    EXPECT_FALSE(post.excerpt);
    finish(BlogActions::updatePost(annDesk->container, blog.id, post.id, QStringLiteral("First light"), QStringLiteral("[]"), {},
                                   QStringLiteral("Dawn")));
    // Publishing and unpublishing change the status and leave the post in place. After both, the
    // list at the desk shows the new status without the test invalidating it.
    finish(BlogActions::publishPost(annDesk->container, blog.id, post.id));
    EXPECT_EQ(annDesk->loaded(myBlogPostsProvider(blog.id)).front().status, BlogPostStatus::published);
    EXPECT_EQ(annDesk->loaded(myBlogPostsProvider(blog.id)).front().title, u"First light");
    finish(BlogActions::unpublishPost(annDesk->container, blog.id, post.id));
    EXPECT_EQ(annDesk->loaded(myBlogPostsProvider(blog.id)).front().status, BlogPostStatus::draft);
    finish(BlogActions::updateBlog(annDesk->container, ann->profile.id, blog.id, QStringLiteral("Sea Notes"), std::nullopt,
                                   QStringLiteral("sea"), true));
    EXPECT_TRUE(annDesk->loaded(myBlogProvider)->isPublic);
    finish(BlogActions::deletePost(annDesk->container, blog.id, post.id));
    EXPECT_TRUE(annDesk->loaded(myBlogPostsProvider(blog.id)).empty());
}

TEST_F(PeopleState, QuestsShowUntilAProfileTurnsThemOffAndTheBoardFollowsProgress)
{
    // The profile is still loading here, and quests show all the same. They are hidden only by a
    // loaded profile that says so, as the end of this test does.
    ProviderContainer loading;
    loading.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>());
    EXPECT_TRUE(loading.read(questsEnabledProvider));

    EXPECT_EQ(annDesk->loaded(questBoardProvider).questPoints, 0);
    // Recorded through the client, behind the back of the desk, which has already loaded a board
    // with 0 points. The refresh below makes it read again.
    finish(ann->client->quest.recordAction(QuestGoalType::scenesCreated, 1));
    QuestActions::refreshAll(annDesk->container);
    // Points are checked only for being there, so their number can change without touching the
    // test.
    EXPECT_GT(annDesk->loaded(questBoardProvider).questPoints, 0);
    EXPECT_EQ(annDesk->loaded(questHistoryProvider).size(), 1u);
    EXPECT_TRUE(annDesk->loaded(questLeaderboardProvider).front().isCurrentUser);

    AuthorProfile off = ann->profile;
    off.questsEnabled = false;
    // A profile with quests turned off replaces the first one. The provider is then invalidated,
    // so that what follows from the profile is worked out again.
    annDesk->container.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>::data(std::optional(off)));
    annDesk->container.invalidate(authorProfileProvider);
    EXPECT_FALSE(annDesk->container.read(questsEnabledProvider));
}

TEST_F(PeopleState, SnapshotsAndExportsCountTowardsTheServersQuestsOfTheirGoals)
{
    // The tracker reacts to events from here on, so this has to come before the first one is
    // fired.
    questTracker(annDesk->container).listen();
    std::vector<QString> celebrated;
    // The handle keeps the listener going. It writes into celebrated, which is declared first and
    // so outlives it.
    auto watching = questCelebrationBus(annDesk->container).listen(
        [&](const std::shared_ptr<const QuestCompletion> &completion) { celebrated.push_back(completion->questName); });
    // Two snapshots and one export give two completions, one for each goal. The events carry
    // almost nothing, since only their kind counts here.
    for (int i = 0; i < 2; ++i)
        AppEvent::fire<SceneSnapshotCreatedEvent>(annDesk->container, SceneRevision{});
    AppEvent::fire<EpubExportedEvent>(annDesk->container, QStringLiteral("Sea"), QStringLiteral("First"));
    // The tracker's calls run on after fire returns, so the server's history is waited for first.
    // The celebrations have a wait of their own, as they are announced at the desk.
    ASSERT_TRUE(spinUntil([&] { return finish(ann->client->quest.getHistory()).size() == 2; }));
    EXPECT_TRUE(spinUntil([&] { return celebrated.size() == 2; }));
    const QuestBoard board = finish(ann->client->quest.getQuestBoard());
    for (const QuestGoalType goal : {QuestGoalType::snapshotsCreated, QuestGoalType::exportsCompleted}) {
        // The board holds quests of other goals too, so the entry is looked up by its goal and
        // must be found before it is read.
        const auto entry = std::ranges::find_if(board.entries, [goal](const QuestBoardEntry &each) { return each.quest->goalType == goal; });
        ASSERT_NE(entry, board.entries.end());
        EXPECT_EQ(entry->completionsThisPeriod, 1);
    }
}

TEST_F(PeopleState, TheAutoSaveDelayFollowsTheProfileAndIsSetThroughIt)
{
    // Ann's profile sets no delay yet, so the default applies.
    EXPECT_EQ(annDesk->container.read(autoSaveDelayProvider), AutoSaveDelayNotifier::kDefault);
    finish(AuthorActions::setAutoSaveDelay(annDesk->container, 90));   // clamped to the settings' range
    EXPECT_EQ(annDesk->container.read(autoSaveDelayProvider), 60);
    // The server stores the clamped 60 and not the 90 that was asked for, so desk and profile
    // agree.
    EXPECT_EQ(server->records().find<AuthorProfile>(ann->profile.id)->autoSaveDelaySeconds, 60);
    // Takes over a delay as a profile would give it, without going through an action. Bob's
    // container is his own, so Ann's 60 does not show there.
    autoSaveDelayProvider.notifier(bobDesk->container).syncFromProfile(5);
    EXPECT_EQ(bobDesk->container.read(autoSaveDelayProvider), 5);
}

} // namespace
} // namespace brevadine::app::testing
