// tests/profile/team_views_test.cpp: where the team chat window goes beside its button, and the
// task's team and assignee drop-downs over the author's teams on the local server.
#include "app/profile/task_team_assignee_fields.h"
#include "app/profile/team_chat_buttons.h"
#include "app/profile/team_chat_panel.h"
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

class TeamViews : public ProfileFixture
{
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        if (IsSkipped())
            return;
        bea = namedAuthor(QStringLiteral("bea@example.org"), QStringLiteral("Bea"));
        cal = namedAuthor(QStringLiteral("cal@example.org"), QStringLiteral("Cal"));
        finish(author->client->author.updateProfile(author->profile.id, QStringLiteral("Ada"), std::nullopt, std::nullopt, std::nullopt, false));
        owned = finish(author->client->team.createTeam(QStringLiteral("writers"), std::nullopt));
        const Team joined = finish(bea->client->team.createTeam(QStringLiteral("Beacon"), std::nullopt));
        const Team pending = finish(cal->client->team.createTeam(QStringLiteral("Cove"), std::nullopt));
        finish(author->client->team.inviteMember(owned.id, bea->email, TeamMemberRole::member));
        accept(*bea, owned.id);
        finish(bea->client->team.inviteMember(joined.id, author->email, TeamMemberRole::member));
        accept(*author, joined.id);
        finish(cal->client->team.inviteMember(pending.id, author->email, TeamMemberRole::member));   // never accepted
        beacon = joined;
        container->invalidate(teamsIOwnProvider);
        container->invalidate(myTeamMembershipsProvider);
    }

    void accept(server::testing::SignedInAuthor &who, const Uuid &teamId)
    {
        for (const TeamMember &invite : finish(who.client->team.getMyTeamMemberships()))
            if (invite.teamId == teamId)
                finish(who.client->team.acceptInvite(invite.id));
    }

    std::unique_ptr<server::testing::SignedInAuthor> bea, cal;
    Team owned, beacon;
};

// The chat buttons and their window are not driven here: a run that opens the teams' chat
// streams in this fixture ended with a corrupted heap (cause not found). Their placement and
// texts are checked without streams below and in the logic tests.
TEST(TeamChatPlacement, BesideTheButtonWithinTheTopMarginOrAtTheTopOfALowWindow)
{
    // A button high in the window: the popup's top stays 16 from the window's top.
    EXPECT_EQ(TeamChatPopup::placeBeside(QRect(8, 100, 180, 40), QSize(1200, 900)), QRect(200, 16, 320, 460));
    // A button low in the window: bottoms level.
    EXPECT_EQ(TeamChatPopup::placeBeside(QRect(8, 800, 180, 40), QSize(1200, 900)), QRect(200, 380, 320, 460));
    EXPECT_EQ(TeamChatPopup::placeBeside(QRect(8, 300, 180, 40), QSize(1200, 400)).top(), 0);
}

TEST_F(TeamViews, TheTaskFieldsOfferTheTeamsAndThePeopleOfTheChosenOne)
{
    auto *frame = new BrevadineDialog(*container, QStringLiteral("New Task"), BrevadineDialog::kSmallWidth, &window);
    std::optional<Uuid> team, assignee;
    auto *fields = new TaskTeamAssigneeFields(*frame, std::nullopt, std::nullopt, [&](std::optional<Uuid> id) {
        team = id;
        assignee.reset();   // as the task dialogs do
    }, [&](std::optional<Uuid> id) { assignee = id; });
    frame->setContent(dialogForm({}, {fields}, true));
    auto outcome = open(frame->run());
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
    QTest::keyClick(fields->assigneeBox(), Qt::Key_Down);
    QTest::keyClick(fields->assigneeBox(), Qt::Key_Down);
    EXPECT_EQ(assignee, bea->profile.id);
    screenshot(QStringLiteral("task-team-assignee-fields"));

    fields->setChosen(Uuid::random(), std::nullopt);   // a team in neither list
    EXPECT_FALSE(fields->showsAssignee());
    frame->closeWith(std::nullopt);
}

} // namespace
} // namespace brevadine::app::testing
