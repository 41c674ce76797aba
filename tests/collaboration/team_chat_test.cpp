// tests/collaboration/team_chat_test.cpp: the team chat between two authors' chat windows, opened
// from the rail's buttons: an empty chat that is connected, messages both ways shown once, the
// members column with active, idle and offline members, a message written while the server
// is away kept as not sent and delivered once it is back, and one whose echo was lost shown once.
#include "app/local/clock_provider.h"
#include "app/local/live_stream_endpoints.h"
#include "app/profile/team_chat_buttons.h"
#include "app/profile/team_chat_panel.h"
#include "app/profile/team_members_panel.h"
#include "app/state/presence.h"
#include "app/state/team_chat.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"
#include "server/storage/record_store.h"
#include "server/streams/stream_hub.h"
#include "tests/collaboration/collaboration_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

class TeamChat : public CollaborationFixture
{
protected:
    void SetUp() override
    {
        CollaborationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cal = namedAuthor(QStringLiteral("cal@example.org"), QStringLiteral("Cal"));
        dee = namedAuthor(QStringLiteral("dee@example.org"), QStringLiteral("Dee"));
        team = finish(author->client->team.createTeam(QStringLiteral("Night Writers"), std::nullopt));
        for (server::testing::SignedInAuthor *who : {bea.get(), cal.get(), dee.get()}) {
            finish(author->client->team.inviteMember(team.id, who->email, TeamMemberRole::member));
            for (const TeamMember &invite : finish(who->client->team.getMyTeamMemberships()))
                finish(who->client->team.acceptInvite(invite.id));
        }
        // Cal's device is on a clock of its own, so that he goes idle when the test says.
        calContainer = deviceOf(*cal, calFolder, &calTime);
        calPresence = calContainer->listen(presenceProvider, [](const auto *, const auto &) {});
    }
    void TearDown() override
    {
        calPresence.close();
        CollaborationFixture::TearDown();
    }

    // The rail's chat button of the team in `in`, pressed from the keyboard: its chat window.
    TeamChatPopup *openChat(ProviderContainer &on, QWidget &in)
    {
        in.show();
        auto *rail = new QWidget(&in);
        rail->setStyleSheet(QStringLiteral("background: #141838;"));
        rail->setGeometry(0, 0, 200, in.height());
        auto *buttons = new TeamChatButtons(on, rail);
        buttons->setGeometry(0, 560, 200, 120);
        rail->show();
        EXPECT_TRUE(spinUntil([&] { return buttons->buttons().size() == 1; }));
        TeamChatNavButton *button = buttons->buttons().front();
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        return in.findChild<TeamChatPopup *>();
    }
    static bool shows(TeamChatPanel *panel, const QString &transcript, std::chrono::milliseconds deadline = std::chrono::seconds(20))
    {
        return spinUntil([&] { return panel->transcript() == transcript; }, deadline);
    }
    // Back after the server went away, a chat opens again only once its next reconnect is due,
    // which the reconnect's backoff can put up to 30 s away.
    static constexpr std::chrono::seconds kAfterReconnect{60};
    static void write(TeamChatPanel *panel, const QString &text)
    {
        panel->messageField()->setFocus();
        QTest::keyClicks(panel->messageField(), text);
        QTest::keyClick(panel->messageField(), Qt::Key_Return);
    }
    static QString statusOf(TeamMembersPanel *people, const QString &name)
    {
        for (MemberRow *row : people->rows())
            if (row->penName() == name)
                return row->status();
        return {};
    }

    // Ada's streams as the app opens them, but her chat's connection drops as the server sends
    // back her first message whose text is `lost`: stored, and never heard by her. The streams
    // opened after it pass everything.
    void dropEchoOf(const QString &lost)
    {
        protocol::Client *client = author->client.get();
        auto dropped = std::make_shared<bool>(false);
        LiveStreamEndpoints endpoints{
            .projectUpdates = [client](protocol::Stream<QString> out, Uuid projectId) {
                return client->projectUpdates.connect(std::move(out), projectId);
            },
            .notificationUpdates = [client](protocol::Stream<QString> out, Uuid profileId) {
                return client->notificationUpdates.connect(std::move(out), profileId);
            },
            .releaseUpdates = [client](protocol::Stream<QString> out) { return client->releaseUpdates.connect(std::move(out)); },
            .presence = [client](protocol::Stream<PresenceMessage> out) { return client->presence.connect(std::move(out)); },
            .chat = [this, client, lost, dropped](protocol::Stream<ChatMessage> out, Uuid teamId) {
                protocol::Stream<ChatMessage> real = client->chat.connect(std::move(out), teamId);
                if (*dropped)
                    return real;
                protocol::StreamController<ChatMessage> relay;
                real.listen(
                    &window,
                    [relay, real, lost, dropped](const ChatMessage &message) {
                        if (*dropped || message.content != lost) {
                            relay.add(message);
                            return;
                        }
                        *dropped = true;
                        real.cancel();
                        relay.fail(std::make_exception_ptr(
                            protocol::ServerCallException(QStringLiteral("Connection lost"), protocol::ServerCallException::kSocketFailure)));
                    },
                    [relay](const std::exception_ptr &error) { relay.fail(error); }, [relay] { relay.close(); });
                relay.stream().core()->setCancelAction([real] { real.cancel(); });
                return relay.stream();
            },
        };
        container->overrideWithValue(liveStreamEndpointsProvider, std::move(endpoints));
    }

    std::unique_ptr<server::testing::SignedInAuthor> cal, dee;
    Team team;
    protocol::testing::ManualClock calTime;
    QTemporaryDir calFolder;
    std::unique_ptr<ProviderContainer> calContainer;
    Subscription calPresence;
};

TEST_F(TeamChat, MessagesPassBothWaysWithPresenceAndSurviveTheServerGoingAway)
{
    // Each desk reports its presence, as the shell does once signed in.
    const Subscription adaPresence = container->listen(presenceProvider, [](const auto *, const auto &) {});
    const Subscription beaPresence = beaContainer->listen(presenceProvider, [](const auto *, const auto &) {});
    TeamChatPopup *adaChat = openChat(*container, window);
    ASSERT_NE(adaChat, nullptr);
    TeamChatPanel *ada = adaChat->chatPanel();
    // Nobody has written yet: once the stream is open the chat is connected, and says so.
    ASSERT_TRUE(spinUntil([&] { return !ada->showsConnecting(); }));
    EXPECT_TRUE(ada->showsEmptyText());
    EXPECT_FALSE(ada->showsConnectionError());

    beaWindow.resize(1100, 780);
    TeamChatPopup *beaChat = openChat(*beaContainer, beaWindow);
    ASSERT_NE(beaChat, nullptr);
    TeamChatPanel *beaPanel = beaChat->chatPanel();
    ASSERT_TRUE(spinUntil([&] { return !beaPanel->showsConnecting(); }));
    ASSERT_TRUE(spinUntil([&] { return server->openStreamCount() >= 5; }));   // two chats, three presences

    // A box of spaces sends nothing, from Enter or from the button.
    write(ada, QStringLiteral("   "));
    QTest::mouseClick(ada->sendButton(), Qt::LeftButton);
    EXPECT_EQ(ada->messageField()->text(), u"   ");
    ada->messageField()->clear();

    write(ada, QStringLiteral("Chapter three is up"));
    EXPECT_TRUE(ada->messageField()->text().isEmpty());
    ASSERT_TRUE(shows(beaPanel, QStringLiteral("Ada: Chapter three is up")));
    ASSERT_TRUE(shows(ada, QStringLiteral("Ada: Chapter three is up")));   // its echo, once
    beaPanel->messageField()->setFocus();
    QTest::keyClicks(beaPanel->messageField(), QStringLiteral("Reading it now"));
    beaPanel->sendButton()->setFocus();
    QTest::keyClick(beaPanel->sendButton(), Qt::Key_Space);
    const QString both = QStringLiteral("Ada: Chapter three is up\nBea: Reading it now");
    ASSERT_TRUE(shows(ada, both));
    ASSERT_TRUE(shows(beaPanel, both));
    EXPECT_FALSE(ada->showsEmptyText());

    // The members: Ada and Bea active, Cal idle, Dee offline.
    calTime.advance(PresenceNotifier::kIdleAfter);
    ada->membersButton()->setFocus();
    QTest::keyClick(ada->membersButton(), Qt::Key_Space);
    auto *people = adaChat->findChild<TeamMembersPanel *>();
    ASSERT_NE(people, nullptr);
    ASSERT_TRUE(spinUntil([&] {
        return statusOf(people, QStringLiteral("Bea")) == u"active" && statusOf(people, QStringLiteral("Cal")) == u"idle"
               && statusOf(people, QStringLiteral("Ada")) == u"active";
    }));
    EXPECT_EQ(statusOf(people, QStringLiteral("Dee")), u"offline");
    EXPECT_EQ(people->shownNames().back(), u"Dee");   // the present ones first
    QColor active, idle, offline;
    for (MemberRow *row : people->rows())
        (row->status() == u"active" ? active : row->status() == u"idle" ? idle : offline) = row->dotColor();
    EXPECT_EQ(active, QColor(0x6D, 0xBF, 0x9E));
    EXPECT_EQ(idle, QColor(0xCF, 0xAE, 0x52));
    EXPECT_EQ(offline, QColor::fromRgba(container->read(brevadineColorsProvider).softInk));
    EXPECT_EQ(ada->membersButton()->toolTip(), u"Hide members");
    ASSERT_TRUE(spinUntil([&] { return adaChat->card()->width() == TeamChatPopup::kWidthWithMembers; }));
    shoot(window, QStringLiteral("collaboration-15-chat-with-members"));

    // The server goes away: the strip tells it, and what Ada writes waits, marked.
    stopServer();
    ASSERT_TRUE(spinUntil([&] { return ada->showsConnectionError(); }));
    write(ada, QStringLiteral("Are you still there?"));
    EXPECT_TRUE(ada->messageField()->text().isEmpty());
    EXPECT_EQ(ada->transcript(), both + QStringLiteral("\nYou: Are you still there? (not sent)"));
    EXPECT_FALSE(ada->showsConnecting());   // the messages so far stay
    shoot(window, QStringLiteral("collaboration-16-chat-not-sent"));

    // Back: it goes out, arrives at Bea's once, and is no longer marked.
    restartServer();
    const QString all = both + QStringLiteral("\nAda: Are you still there?");
    ASSERT_TRUE(shows(beaPanel, all, kAfterReconnect));
    ASSERT_TRUE(shows(ada, all, kAfterReconnect));
    EXPECT_TRUE(chatProvider(team.id).notifier(*container).state().unsent.empty());
    ASSERT_TRUE(spinUntil([&] { return !ada->showsConnectionError(); }, kAfterReconnect));
}

// Ada's message reaches the server, which stores it and tells Bea, but her connection drops
// before its echo: kept as not sent, it goes out again once she is reconnected and is still
// one message in both windows.
TEST_F(TeamChat, AMessageWhoseEchoWasLostShowsOnceInBothWindows)
{
    dropEchoOf(QStringLiteral("Draft is up"));
    // The chat shows what arrives once the server holds its stream, and the members column
    // opens a presence stream beside it: counted by kind, not in all.
    int chatsOpened = 0;
    const QObject counting;   // goes before the count it adds to
    QObject::connect(&server->streams(), &server::StreamHub::streamOpened, &counting, [&](const QString &endpoint) {
        chatsOpened += endpoint == u"chat";
    });
    TeamChatPopup *adaChat = openChat(*container, window);
    ASSERT_NE(adaChat, nullptr);
    TeamChatPanel *ada = adaChat->chatPanel();
    TeamChatPopup *beaChat = openChat(*beaContainer, beaWindow);
    ASSERT_NE(beaChat, nullptr);
    TeamChatPanel *beaPanel = beaChat->chatPanel();
    ASSERT_TRUE(spinUntil([&] { return !ada->showsConnecting() && !beaPanel->showsConnecting(); }));
    ASSERT_TRUE(spinUntil([&] { return chatsOpened == 2; })) << chatsOpened;

    // Ada's chat as it stands when the connection drops: the message still among the unsent.
    QStringList unsentAtDrop;
    const Subscription watching = container->listen(chatProvider(team.id), [&](const auto *, const ChatState &state) {
        if (!state.connected && unsentAtDrop.isEmpty())
            unsentAtDrop = state.unsentTexts();
    });
    write(ada, QStringLiteral("Draft is up"));
    ASSERT_TRUE(shows(beaPanel, QStringLiteral("Ada: Draft is up"))) << beaPanel->transcript().toStdString();
    ASSERT_TRUE(spinUntil([&] { return !unsentAtDrop.isEmpty(); }));
    EXPECT_EQ(unsentAtDrop, QStringList{QStringLiteral("Draft is up")});
    shoot(window, QStringLiteral("collaboration-17-chat-echo-lost"));

    // Reconnected, Ada's copy goes out again and comes back as the one the server stored.
    ASSERT_TRUE(shows(ada, QStringLiteral("Ada: Draft is up")));
    EXPECT_TRUE(chatProvider(team.id).notifier(*container).state().unsent.empty());
    // A reply after it: had the server stored Ada's copy twice, both would see it twice before this.
    write(beaPanel, QStringLiteral("Reading it"));
    const QString both = QStringLiteral("Ada: Draft is up\nBea: Reading it");
    ASSERT_TRUE(shows(ada, both)) << ada->transcript().toStdString();
    ASSERT_TRUE(shows(beaPanel, both)) << beaPanel->transcript().toStdString();
    EXPECT_EQ(server->records().children<ChatMessage>(team.id).size(), 2u);
    shoot(beaWindow, QStringLiteral("collaboration-18-chat-echo-once"));
}

TEST_F(TeamChat, TheUnreadBadgeClearsOnceTheChatIsReadAndStaysClearForWhatArrivesWhileItIsOpen)
{
    // Dee's device keeps the server's time, so that what is sent after her chat opened is new to her.
    QTemporaryDir deeFolder;
    std::unique_ptr<ProviderContainer> deeContainer = deviceOf(*dee, deeFolder, &clock);
    QWidget deeWindow;
    deeWindow.resize(1100, 780);
    TeamChatPopup *deeChat = openChat(*deeContainer, deeWindow);
    ASSERT_NE(deeChat, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !deeChat->chatPanel()->showsConnecting(); }));
    // Found anew each time: reading the chat may build the rail's buttons again.
    const auto deeBadge = [&] { return deeWindow.findChild<TeamChatNavButton *>()->badgeText(); };
    TeamChatPopup *beaChat = openChat(*beaContainer, beaWindow);
    ASSERT_NE(beaChat, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !beaChat->chatPanel()->showsConnecting(); }));

    // What Bea writes while Dee reads the chat is read: closing it leaves no badge.
    clock.advance(std::chrono::seconds(1));
    write(beaChat->chatPanel(), QStringLiteral("One"));
    write(beaChat->chatPanel(), QStringLiteral("Two"));
    ASSERT_TRUE(shows(deeChat->chatPanel(), QStringLiteral("Bea: One\nBea: Two")));
    QTest::keyClick(deeChat, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return deeWindow.findChild<TeamChatPopup *>() == nullptr; }));
    QApplication::processEvents();
    EXPECT_EQ(deeBadge(), QString());
    EXPECT_TRUE(spinUntil([&] { return finish(dee->client->chat.getUnreadCount(team.id)) == 0; }));

    // With the chat closed a message shows on the badge, and opening the chat clears it.
    clock.advance(std::chrono::seconds(1));
    write(beaChat->chatPanel(), QStringLiteral("Three"));
    ASSERT_TRUE(spinUntil([&] { return deeBadge() == u"1"; })) << deeBadge().toStdString();
    shoot(deeWindow, QStringLiteral("collaboration-19-chat-badge"));
    deeWindow.findChild<TeamChatNavButton *>()->setFocus();
    QTest::keyClick(deeWindow.findChild<TeamChatNavButton *>(), Qt::Key_Space);
    ASSERT_NE(deeWindow.findChild<TeamChatPopup *>(), nullptr);
    EXPECT_EQ(deeBadge(), QString());
    QTest::keyClick(deeWindow.findChild<TeamChatPopup *>(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return deeWindow.findChild<TeamChatPopup *>() == nullptr; }));
    EXPECT_EQ(deeBadge(), QString());
    EXPECT_TRUE(spinUntil([&] { return finish(dee->client->chat.getUnreadCount(team.id)) == 0; }));
    qDeleteAll(deeWindow.findChildren<QWidget *>(Qt::FindDirectChildrenOnly));   // the views go before their container
}

} // namespace
} // namespace brevadine::app::testing
