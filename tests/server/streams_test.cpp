// tests/server/streams_test.cpp: the other four method streams with real clients: presence with
// "offline" when a client drops, team chat without its keep-alive, notifications to their author
// only, and release notices published by the server.
#include "protocol/client/call_errors.h"
#include "server/storage/record_store.h"
#include "tests/server/server_fixture.h"

namespace brevadine::server::testing {
namespace {

// Runs the presence, chat, notification and release streams between real clients and one server. A
// test registers authors, connects a StreamController per client for what it sends, collects what
// it hears through listenTo() and waits until the server counts the streams as open before
// anything is sent, since a listener that is not yet connected could miss it. To show that
// something does not arrive, the tests let things settle and then compare exact counts. Teams and
// their members are put straight into the record store.
class Streams : public ServerFixture
{
protected:
    // Writes the records without invitation calls, with the membership accepted at once. The owner
    // gets no membership record, so the chat tests also show that owning the team is enough to
    // take part.
    Uuid teamOf(const SignedInAuthor &owner, const SignedInAuthor &member)
    {
        const Team team{.ownerId = owner.profile.id, .name = QStringLiteral("Writers")};
        const TeamMember membership{.teamId = team.id, .profileId = member.profile.id, .role = TeamMemberRole::member,
                                    .invitedAt = clock.currentTime(), .acceptedAt = clock.currentTime()};
        server->records().put(team, RecordPlace{.ownerId = owner.profile.id});
        server->records().put(membership, RecordPlace{.ownerId = owner.profile.id, .parentId = team.id});
        return team.id;
    }
    QObject context;
};

TEST_F(Streams, PresenceReachesTheOthersAndTurnsOfflineWhenAClientDrops)
{
    auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
    // Copied now because ann is destroyed further down, while the id is still compared after that.
    const Uuid annId = ann->profile.id;
    StreamController<PresenceMessage> annOut;
    StreamController<PresenceMessage> benOut;
    const auto annSees = listenTo(ann->client->presence.connect(annOut.stream()), &context);
    const auto benSees = listenTo(ben->client->presence.connect(benOut.stream()), &context);
    // Both streams must be open before Ann reports, or Ben could miss the report.
    ASSERT_TRUE(waitForStreams(2));

    annOut.add(PresenceMessage{.status = QStringLiteral("active"), .platform = QStringLiteral("windows")});
    // Sent between the report and the drop on purpose: if it were relayed, it would take the place
    // of "offline" as Ben's second item and the checks below would fail.
    annOut.add(EndpointPresence::keepAliveItem());
    ASSERT_TRUE(spinUntil([&] { return !benSees->items.empty(); }));
    EXPECT_EQ(benSees->items[0].authorId, annId);
    EXPECT_EQ(benSees->items[0].status, u"active");
    EXPECT_EQ(benSees->items[0].platform, u"windows");

    ann.reset();   // the application quits without a word
    ASSERT_TRUE(spinUntil([&] { return benSees->items.size() >= 2; }));
    EXPECT_EQ(benSees->items[1].authorId, annId);
    EXPECT_EQ(benSees->items[1].status, u"offline");
    EXPECT_EQ(benSees->items.size(), 2u);   // the keep-alive was no report
    EXPECT_TRUE(annSees->items.empty());    // nobody reports to Ann about herself
}

TEST_F(Streams, AnAuthorOnTwoDevicesGoesOfflineOnlyWhenTheLastOneDrops)
{
    auto laptop = registerAuthor(QStringLiteral("ann@example.com"));
    auto desktop = logIn(QStringLiteral("ann@example.com"));
    const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
    StreamController<PresenceMessage> laptopOut;
    StreamController<PresenceMessage> desktopOut;
    StreamController<PresenceMessage> benOut;
    // What the two devices hear is not examined here, so the results are dropped. Ben's list is
    // the one that counts.
    listenTo(laptop->client->presence.connect(laptopOut.stream()), &context);
    listenTo(desktop->client->presence.connect(desktopOut.stream()), &context);
    const auto benSees = listenTo(ben->client->presence.connect(benOut.stream()), &context);
    ASSERT_TRUE(waitForStreams(3));
    laptopOut.add(PresenceMessage{.status = QStringLiteral("active"), .platform = QStringLiteral("linux")});
    desktopOut.add(PresenceMessage{.status = QStringLiteral("idle"), .platform = QStringLiteral("windows")});
    // One report from each device makes the two items that the next step must leave unchanged.
    ASSERT_TRUE(spinUntil([&] { return benSees->items.size() >= 2; }));

    laptop.reset();
    // The count going from three to two shows that the server has noticed the laptop's drop.
    // Without this wait, the unchanged list below would prove nothing.
    ASSERT_TRUE(spinUntil([&] { return server->openStreamCount() == 2; }));
    protocol::testing::settle();
    EXPECT_EQ(benSees->items.size(), 2u);

    desktop.reset();
    // The desktop was the last device, so now the third item comes.
    ASSERT_TRUE(spinUntil([&] { return benSees->items.size() >= 3; }));
    EXPECT_EQ(benSees->items[2].status, u"offline");
}

TEST_F(Streams, ChatRelaysAndKeepsMessagesButNeverTheKeepAlive)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
    const Uuid teamId = teamOf(*ann, *ben);
    StreamController<QString> annOut;
    StreamController<QString> benOut;
    const auto annSees = listenTo(ann->client->chat.connect(annOut.stream(), teamId), &context);
    const auto benSees = listenTo(ben->client->chat.connect(benOut.stream(), teamId), &context);
    ASSERT_TRUE(waitForStreams(2));

    // The two items that must be ignored go first. Had they been relayed, they would stand ahead
    // of the real message in Ben's list and make its size three.
    annOut.add(EndpointChat::keepAliveItem());
    annOut.add(QStringLiteral("  "));
    annOut.add(QStringLiteral("Chapter three is up"));
    // Unlike presence, chat also returns a message to its sender, so both lists are waited for.
    ASSERT_TRUE(spinUntil([&] { return !benSees->items.empty() && !annSees->items.empty(); }));
    protocol::testing::settle();
    ASSERT_EQ(benSees->items.size(), 1u);
    EXPECT_EQ(benSees->items[0].content, u"Chapter three is up");
    EXPECT_EQ(benSees->items[0].authorId, ann->profile.id);
    EXPECT_EQ(annSees->items.size(), 1u);
    // One stored record shows that the keep-alive and the blank text were kept out of the store as
    // well as off the streams.
    EXPECT_EQ(server->records().children<ChatMessage>(teamId).size(), 1u);
}

// A message as written carries its clientId. Sent again on a new stream, as after a reconnect
// whose echo was lost, it is stored once: the others hear it once, and the sender gets the stored
// message back. Only the text and the id are taken from what the client wrote.
TEST_F(Streams, AChatMessageSentAgainWithItsClientIdIsStoredOnce)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
    const Uuid teamId = teamOf(*ann, *ben);
    StreamController<ChatMessage> annOut;
    StreamController<ChatMessage> benOut;
    const auto annSees = listenTo(ann->client->chat.connect(annOut.stream(), teamId), &context);
    const auto benSees = listenTo(ben->client->chat.connect(benOut.stream(), teamId), &context);
    ASSERT_TRUE(waitForStreams(2));

    // A time the server's clock would not give, so the check on sentAt below can tell a time set
    // by the server from one copied from the client.
    const Timestamp longAgo = Timestamp::fromMillisecondsSinceEpoch(0);
    annOut.add(ChatMessage{.teamId = teamId, .content = QString(), .sentAt = longAgo});   // the keep-alive
    // Each field the server must not take over is wrong on purpose: a random team, Ben as the
    // author and an old time. The stored message must carry the stream's team, Ann's id and a new
    // time, with " Draft is up " trimmed to "Draft is up" and the clientId unchanged.
    const ChatMessage written{.teamId = Uuid::random(), .authorId = ben->profile.id, .content = QStringLiteral(" Draft is up "),
                              .sentAt = longAgo, .clientId = Uuid::random()};
    annOut.add(written);
    ASSERT_TRUE(spinUntil([&] { return annSees->items.size() == 1 && benSees->items.size() == 1; }));
    // A copy, because Ben's list grows later and a reference into it could then dangle.
    const ChatMessage stored = benSees->items[0];
    EXPECT_EQ(stored.content, u"Draft is up");
    EXPECT_EQ(stored.authorId, ann->profile.id);
    EXPECT_EQ(stored.teamId, teamId);
    EXPECT_EQ(stored.clientId, written.clientId);
    EXPECT_NE(stored.sentAt, longAgo);
    // The sender's echo and the message Ben hears are the same record.
    EXPECT_EQ(annSees->items[0].id, stored.id);

    // Stands for the reconnect. Ann's first stream stays open, which is why three streams are
    // awaited and why annSees can later show whether the repeat was sent there too.
    StreamController<ChatMessage> annAgainOut;
    const auto annAgain = listenTo(ann->client->chat.connect(annAgainOut.stream(), teamId), &context);
    ASSERT_TRUE(waitForStreams(3));
    annAgainOut.add(written);
    ASSERT_TRUE(spinUntil([&] { return annAgain->items.size() == 1; }));
    // The same id and sentAt as before mean that the stored message came back and no new one was
    // made.
    EXPECT_EQ(annAgain->items[0].id, stored.id);
    EXPECT_EQ(annAgain->items[0].sentAt, stored.sentAt);
    // The message that comes back also carries its author's profile, asserted first because the
    // next line dereferences it.
    ASSERT_TRUE(annAgain->items[0].author);
    EXPECT_EQ(annAgain->items[0].author->id, ann->profile.id);

    // Another author's message under the same clientId is a message of its own.
    benOut.add(ChatMessage{.teamId = teamId, .content = QStringLiteral("Reading it"), .sentAt = longAgo, .clientId = written.clientId});
    // Ann's new stream holds the repeat and Ben's reply. Ben holds Ann's first message and his own
    // echo.
    ASSERT_TRUE(spinUntil([&] { return annAgain->items.size() == 2 && benSees->items.size() == 2; }));
    protocol::testing::settle();
    // The first message and Ben's reply. A third item would mean that the repeat had been relayed
    // as if it were new.
    EXPECT_EQ(annSees->items.size(), 2u);
    EXPECT_EQ(benSees->items.size(), 2u);
    // Three messages were sent under one clientId and two are stored, so the id tells messages
    // apart per author, not across the team.
    EXPECT_EQ(server->records().children<ChatMessage>(teamId).size(), 2u);
}

TEST_F(Streams, AChatIsClosedToThoseOutsideTheTeam)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
    const auto eve = registerAuthor(QStringLiteral("eve@example.com"));
    const Uuid teamId = teamOf(*ann, *ben);
    StreamController<QString> eveOut;
    const auto eveSees = listenTo(eve->client->chat.connect(eveOut.stream(), teamId), &context);
    // The opening is refused, so waiting for an open stream would not work here. The refusal shows
    // as an ended stream with one error.
    ASSERT_TRUE(spinUntil([&] { return eveSees->ended; }));
    ASSERT_EQ(eveSees->errors.size(), 1u);
    // The listener keeps the error as an exception pointer, and rethrowing it is how its type can
    // be checked.
    EXPECT_THROW(std::rethrow_exception(eveSees->errors.front()), ServerCallForbidden);
}

TEST_F(Streams, NotificationsAndReleaseNoticesReachTheirListeners)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
    StreamController<QString> notificationsOut;
    StreamController<QString> releasesOut;
    StreamController<QString> snoopOut;
    const auto notes = listenTo(ann->client->notificationUpdates.connect(notificationsOut.stream(), ann->profile.id), &context);
    const auto releases = listenTo(ann->client->releaseUpdates.connect(releasesOut.stream()), &context);
    // Ben asks for Ann's notifications with his own sign-in.
    const auto snoop = listenTo(ben->client->notificationUpdates.connect(snoopOut.stream(), ann->profile.id), &context);
    // Two, although three were asked for: Ben's is refused and is not counted as open.
    ASSERT_TRUE(waitForStreams(2));
    ASSERT_TRUE(spinUntil([&] { return snoop->ended; }));
    EXPECT_EQ(snoop->errors.size(), 1u);

    server->publishNotification(AppNotification{.authorId = ann->profile.id, .component = EventComponent::server,
                                                .title = QStringLiteral("Backup finished"), .createdAt = clock.currentTime()});
    // Addressed to Ben, whose only attempt at a stream was refused. It must not turn up on Ann's
    // stream, which would then hold two items.
    server->publishNotification(AppNotification{.authorId = ben->profile.id, .component = EventComponent::server,
                                                .title = QStringLiteral("Not for Ann"), .createdAt = clock.currentTime()});
    EXPECT_EQ(protocol::testing::finish(ann->client->releases.getLatestRelease()), std::nullopt) << "nothing published yet";
    // One call feeds three places checked below: the release stream, the latest release as a query
    // returns it and the download links.
    server->publishRelease(LatestReleaseInfo{.version = QStringLiteral("1.4.0"), .buildNumber = 12,
                                             .releaseNotes = QStringLiteral("Faster export"), .isRequired = true},
                           DownloadLinks{.windowsUrl = QStringLiteral("https://example.com/brevadine-1.4.0.exe")});
    ASSERT_TRUE(spinUntil([&] { return !notes->items.empty() && !releases->items.empty(); }));
    // Gives the notification meant for Ben time to arrive wrongly before the count is taken.
    protocol::testing::settle();
    ASSERT_EQ(notes->items.size(), 1u);
    EXPECT_EQ(notes->items[0].title, u"Backup finished");
    EXPECT_EQ(releases->items[0].version, u"1.4.0");
    // What the update check then reads, before any sign-in as well.
    const std::optional<LatestReleaseInfo> latest = protocol::testing::finish(ann->client->releases.getLatestRelease());
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->buildNumber, 12);
    EXPECT_TRUE(latest->isRequired);
    EXPECT_EQ(protocol::testing::finish(ann->client->downloadAccess.getDownloadLinks()).windowsUrl,
              u"https://example.com/brevadine-1.4.0.exe");
}

} // namespace
} // namespace brevadine::server::testing
