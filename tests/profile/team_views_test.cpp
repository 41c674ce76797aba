// tests/profile/team_views_test.cpp: the team chat buttons of the rail's foot (owned teams, then
// accepted memberships, the unread badge), the chat window placed beside its button or as a
// bottom sheet, its members column and its closing, and the task's team and assignee drop-downs.
#include "app/profile/task_team_assignee_fields.h"
#include "app/profile/team_chat_buttons.h"
#include "app/profile/team_chat_panel.h"
#include "app/profile/team_members_panel.h"
#include "app/state/team_chat.h"
#include "app/state/team_state.h"
#include "server/storage/record_store.h"
#include "tests/profile/profile_fixture.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

namespace brevadine::app::testing {
namespace {

// Runs the team chat buttons, the chat popup and the task's team fields as widgets in the
// fixture's window, over data written through signed-in clients to a test server. SetUp builds one
// team Ada owns, one she has joined and one she was only invited to, so the tests can tell the
// three apart. The tests place the widgets, send key and mouse events to them and use spinUntil
// wherever a result arrives through the event loop. The popup is looked up in the window again at
// each use, because opening creates it and closing takes it away.
class TeamViews : public ProfileFixture
{
protected:
    // Ends with Ada owning "writers", where Bea is a member, and belonging to Bea's "Beacon",
    // while her invitation to Cal's "Cove" stays open. The base SetUp runs first because the
    // author and container used here come from it.
    void SetUp() override
    {
        ProfileFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so without
        // this check the lines below would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        bea = namedAuthor(QStringLiteral("bea@example.org"), QStringLiteral("Bea"));
        cal = namedAuthor(QStringLiteral("cal@example.org"), QStringLiteral("Cal"));
        // The member and assignee lists are expected to show "Ada", so the pen name is set before
        // anything reads it.
        finish(author->client->author.updateProfile(author->profile.id, QStringLiteral("Ada"), std::nullopt, std::nullopt, std::nullopt, false));
        // Any plain sort by name would put "Beacon" before "writers", so finding "writers" first
        // shows that owned teams lead the list.
        owned = finish(author->client->team.createTeam(QStringLiteral("writers"), std::nullopt));
        const Team joined = finish(bea->client->team.createTeam(QStringLiteral("Beacon"), std::nullopt));
        const Team pending = finish(cal->client->team.createTeam(QStringLiteral("Cove"), std::nullopt));
        finish(author->client->team.inviteMember(owned.id, bea->email, TeamMemberRole::member));
        accept(*bea, owned.id);
        finish(bea->client->team.inviteMember(joined.id, author->email, TeamMemberRole::member));
        accept(*author, joined.id);
        finish(cal->client->team.inviteMember(pending.id, author->email, TeamMemberRole::member));   // never accepted
        beacon = joined;
        // Drops any team lists read before these teams existed, so the widgets a test builds load
        // the new ones.
        container->invalidate(teamsIOwnProvider);
        container->invalidate(myTeamMembershipsProvider);
    }

    // Accepts as the invited author: it reads that author's own memberships and accepts those for
    // teamId. The invitation must already have been sent, because with no match the loop accepts
    // nothing and reports nothing.
    void accept(server::testing::SignedInAuthor &who, const Uuid &teamId)
    {
        for (const TeamMember &invite : finish(who.client->team.getMyTeamMemberships()))
            if (invite.teamId == teamId)
                finish(who.client->team.acceptInvite(invite.id));
    }

    // The rail's foot as the shell shows it, with both teams' buttons once their lists have loaded.
    TeamChatButtons *railButtons(QRect place)
    {
        // The window is the parent and so owns the rail, which in turn owns the buttons; no test
        // deletes them.
        auto *rail = new QWidget(&window);
        rail->setStyleSheet(QStringLiteral("background: #141838;"));
        // QRect::right() is the last column inside the rectangle, so a place 200 wide starting at
        // 0 has right() 199 and the rail becomes 200 wide.
        rail->setGeometry(0, 0, place.right() + 1, window.height());
        auto *buttons = new TeamChatButtons(*container, rail);
        buttons->setGeometry(place);
        // A child added to a window that is already visible stays hidden until it is shown.
        rail->show();
        // Two buttons mean both lists have arrived, and "Cove" must not add a third. This is an
        // EXPECT because ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(spinUntil([&] { return buttons->buttons().size() == 2; }));
        return buttons;
    }
    // Null when no chat is open. Don't keep the pointer across a close, since the next opening has
    // a popup of its own.
    TeamChatPopup *popup() { return window.findChild<TeamChatPopup *>(); }
    bool popupGone()
    {
        return spinUntil([&] { return popup() == nullptr; });
    }
    void save(QWidget *what, const QString &name)
    {
        // Lets pending layout and paint events run, so the picture shows the settled state.
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        // Creates the folder itself together with any missing parents, and succeeds if it is
        // already there.
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(what->grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }

    std::unique_ptr<server::testing::SignedInAuthor> bea, cal;
    Team owned, beacon;
};

TEST_F(TeamViews, OwnedThenJoinedTeamsEachWithABadgeAndAPopupBesideTheButton)
{
    // Seven messages of Bea's that Ada has not read.
    for (int i = 0; i < 7; ++i) {
        // Put straight into the server's store before the buttons exist, so the badge has to get
        // its count by loading rather than from a message seen arriving.
        ChatMessage message;
        message.teamId = owned.id;
        message.authorId = bea->profile.id;
        message.content = QStringLiteral("hello %1").arg(i);
        // Adding i gives the messages increasing times even when the whole loop runs within one
        // millisecond.
        message.sentAt = Timestamp::fromMillisecondsSinceEpoch(QDateTime::currentMSecsSinceEpoch() + i);
        server->records().put(message, server::RecordPlace{.ownerId = bea->profile.id, .parentId = owned.id});
    }
    TeamChatButtons *buttons = railButtons(QRect(0, 560, 200, 120));
    QStringList names;
    for (TeamChatNavButton *button : buttons->buttons())
        names << button->team().name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("writers"), QStringLiteral("Beacon")}));
    TeamChatNavButton *writers = buttons->buttons().front();
    // The count may come later than the button itself, so it is waited for.
    ASSERT_TRUE(spinUntil([&] { return writers->badgeText() == u"7"; }));
    EXPECT_EQ(buttons->buttons().back()->badgeText(), u"");
    save(buttons->parentWidget(), QStringLiteral("team-chat-buttons"));

    writers->setFocus();
    QTest::keyClick(writers, Qt::Key_Space);
    // Checked without waiting: opening the chat has to clear the badge within the key press
    // itself.
    EXPECT_EQ(writers->badgeText(), u"");
    ASSERT_NE(popup(), nullptr);
    EXPECT_FALSE(popup()->isBottomSheet());
    // The popup's card is placed in window coordinates, so the button's rectangle is mapped there
    // from its own.
    const QRect box(writers->mapTo(&window, QPoint(0, 0)), writers->size());
    EXPECT_EQ(popup()->card()->geometry(), TeamChatPopup::placeBeside(box, window.size()));
    EXPECT_EQ(popup()->card()->x(), box.right() + 1 + 12);
    EXPECT_EQ(popup()->card()->geometry().bottom(), box.bottom());
    // The rail is 200 wide, the gap 12 and the card 320, so the card ends by x 532 and a click at
    // 900 falls outside it.
    QTest::mouseClick(popup(), Qt::LeftButton, {}, QPoint(900, 100));   // beside the popup
    EXPECT_TRUE(popupGone());
}

TEST_F(TeamViews, TheMembersColumnSlidesOutAndBackAndEveryWayOfClosingWorks)
{
    TeamChatButtons *buttons = railButtons(QRect(0, 560, 200, 120));
    TeamChatNavButton *writers = buttons->buttons().front();
    // Each round opens the chat, shows the members, then closes it one way.
    const std::vector<std::pair<const char *, std::function<void()>>> closings{
        {"escape", [&] { QTest::keyClick(popup()->chatPanel()->messageField(), Qt::Key_Escape); }},
        {"close button", [&] { QTest::mouseClick(popup()->findChild<QPushButton *>(QStringLiteral("closeChatButton")), Qt::LeftButton); }},
        {"beside", [&] { QTest::mouseClick(popup(), Qt::LeftButton, {}, QPoint(1000, 60)); }}};
    for (const auto &[how, close] : closings) {
        SCOPED_TRACE(how);
        writers->setFocus();
        QTest::keyClick(writers, Qt::Key_Space);
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popup()->card()->width(), TeamChatPopup::kWidth);   // the members hidden each time it opens
        QPushButton *members = popup()->chatPanel()->membersButton();
        EXPECT_EQ(members->toolTip(), QStringLiteral("Show members"));
        members->setFocus();
        QTest::keyClick(members, Qt::Key_Space);
        // The width is waited for because the column slides out rather than jumping to its full
        // size.
        ASSERT_TRUE(spinUntil([&] { return popup()->card()->width() == TeamChatPopup::kWidthWithMembers; }));
        EXPECT_TRUE(popup()->membersShown());
        EXPECT_EQ(members->toolTip(), QStringLiteral("Hide members"));
        auto *people = popup()->findChild<TeamMembersPanel *>();
        ASSERT_NE(people, nullptr);
        EXPECT_EQ(people->width(), TeamChatPopup::kMembersWidth);
        ASSERT_TRUE(spinUntil([&] { return people->shownNames().size() == 2; }));
        QStringList names = people->shownNames();
        names.sort();   // by presence: both are away here
        EXPECT_EQ(names, (QStringList{QStringLiteral("Ada"), QStringLiteral("Bea")}));
        // how is a plain character pointer; comparing it with a string_view compares the text
        // instead of the addresses.
        if (how == std::string_view("escape")) {
            save(&window, QStringLiteral("team-chat-popup"));
            QTest::keyClick(members, Qt::Key_Space);   // and back
            ASSERT_TRUE(spinUntil([&] { return popup()->card()->width() == TeamChatPopup::kWidth; }));
            EXPECT_FALSE(popup()->membersShown());
            EXPECT_EQ(members->toolTip(), QStringLiteral("Show members"));
            QTest::keyClick(members, Qt::Key_Space);   // out again, then closed halfway
        }
        close();
        EXPECT_TRUE(popupGone());
    }
}

TEST_F(TeamViews, ANarrowWindowOpensTheChatAsABottomSheetWithoutMembers)
{
    // Resized before the rail is built, because the rail takes its height from the window and the
    // chat picks its form from the window's width.
    window.resize(480, 780);
    TeamChatButtons *buttons = railButtons(QRect(0, 600, 300, 120));
    QTest::mouseClick(buttons->buttons().front(), Qt::LeftButton);
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->isBottomSheet());
    // 65 percent of 780 is 507, so the sheet covers rows 273 to 779, the last row of the window.
    EXPECT_EQ(popup()->card()->height(), int(780 * 0.65));
    EXPECT_EQ(popup()->card()->geometry().bottom(), 779);
    // isHidden() is true only for a widget hidden itself, so this does not pass merely because a
    // parent is not shown.
    EXPECT_TRUE(popup()->chatPanel()->membersButton()->isHidden());
    EXPECT_EQ(popup()->findChild<TeamMembersPanel *>(), nullptr);
    save(&window, QStringLiteral("team-chat-sheet"));
    QTest::keyClick(popup()->chatPanel()->messageField(), Qt::Key_Escape);
    EXPECT_TRUE(popupGone());
}

// Level bottoms put the 460 high card's top at the button's bottom edge minus 460. For the button
// at y 100 that is 140 - 460 = -320, which is raised to 16; at y 800 it is 380 and stands. The
// left edge is 8 + 180 + 12 = 200 in both.
TEST(TeamChatPlacement, BesideTheButtonWithinTheTopMarginOrAtTheTopOfALowWindow)
{
    // A button high in the window: the popup's top stays 16 from the window's top.
    EXPECT_EQ(TeamChatPopup::placeBeside(QRect(8, 100, 180, 40), QSize(1200, 900)), QRect(200, 16, 320, 460));
    // A button low in the window: bottoms level.
    EXPECT_EQ(TeamChatPopup::placeBeside(QRect(8, 800, 180, 40), QSize(1200, 900)), QRect(200, 380, 320, 460));
    // Here level bottoms would give 340 - 460 = -120, and even a top of 16 would end at 476 in a
    // window 400 high, so the card starts at 0.
    EXPECT_EQ(TeamChatPopup::placeBeside(QRect(8, 300, 180, 40), QSize(1200, 400)).top(), 0);
}

TEST_F(TeamViews, TheTaskFieldsOfferTheTeamsAndThePeopleOfTheChosenOne)
{
    auto *frame = new BrevadineDialog(*container, QStringLiteral("New Task"), BrevadineDialog::kSmallWidth, &window);
    // The callbacks below write to these by reference, so they must outlive the fields' use of
    // them.
    std::optional<Uuid> team, assignee;
    auto *fields = new TaskTeamAssigneeFields(*frame, std::nullopt, std::nullopt, [&](std::optional<Uuid> id) {
        team = id;
        assignee.reset();   // as the task dialogs do
    }, [&](std::optional<Uuid> id) { assignee = id; });
    frame->setContent(dialogForm({}, {fields}, true));
    auto outcome = open(frame->run());
    // "No team" plus the owned and the joined team; the open invitation to "Cove" is not offered.
    ASSERT_TRUE(spinUntil([&] { return fields->teamBox()->count() == 3; }));
    EXPECT_EQ(fields->teamBox()->itemText(0), u"No team");
    EXPECT_EQ(fields->teamBox()->itemText(1), u"writers");
    EXPECT_EQ(fields->teamBox()->itemText(2), u"Beacon");
    EXPECT_FALSE(fields->showsAssignee());

    fields->teamBox()->setFocus();
    QTest::keyClick(fields->teamBox(), Qt::Key_Down);   // a closed combo box picks the next choice
    ASSERT_EQ(team, owned.id);
    EXPECT_TRUE(fields->showsAssignee());
    QStringList people;
    for (int i = 0; i < fields->assigneeBox()->count(); ++i)
        people << fields->assigneeBox()->itemText(i);
    EXPECT_EQ(people, (QStringList{QStringLiteral("Unassigned"), QStringLiteral("Ada"), QStringLiteral("Bea")}));
    // From "Unassigned" the first press picks Ada and the second Bea. The value handed back is the
    // profile's id, not that of the team membership.
    QTest::keyClick(fields->assigneeBox(), Qt::Key_Down);
    QTest::keyClick(fields->assigneeBox(), Qt::Key_Down);
    EXPECT_EQ(assignee, bea->profile.id);
    screenshot(QStringLiteral("task-team-assignee-fields"));

    // With an id that matches no listed team there are no people to offer, so the assignee box has
    // to go away again.
    fields->setChosen(Uuid::random(), std::nullopt);   // a team in neither list
    EXPECT_FALSE(fields->showsAssignee());
    // Ends the run started above while the locals captured by the callbacks still exist.
    frame->closeWith(std::nullopt);
}

} // namespace
} // namespace brevadine::app::testing
