// tests/collaboration/live_lists_test.cpp: the Collaboration pages of two authors follow each
// other without a refresh: each device keeps its notification stream open, as the home page
// does, and an invitation or an answer to one reaches the other author's open page, sheet and
// task dialog.
#include "app/collaboration/book_sharing_blocks.h"
#include "app/collaboration/team_projects_list.h"
#include "app/collaboration/team_sheets.h"
#include "app/dialogs/new_task_dialog.h"
#include "app/state/notification_stream.h"
#include "tests/collaboration/collaboration_fixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

class LiveCollaborationLists : public CollaborationFixture
{
protected:
    // Both devices follow their notifications, as the signed-in shell does.
    bool followNotifications()
    {
        m_streams.push_back(container->listen(notificationStreamProvider, [](const auto *, const auto &) {}));
        m_streams.push_back(beaContainer->listen(notificationStreamProvider, [](const auto *, const auto &) {}));
        return waitForStreams(2);
    }
    MemberTile *tileOf(const QString &name)
    {
        auto *sheet = window.findChild<TeamManageSheet *>();
        if (!sheet)
            return nullptr;
        for (MemberTile *tile : sheet->memberTiles())
            if (tile->property("displayName").toString() == name)
                return tile;
        return nullptr;
    }
    QString chipTag(const QString &name)
    {
        for (QWidget *chip : shown(window, "collaboratorChip"))
            if (chip->property("name").toString() == name)
                return chip->findChild<QLabel *>(QStringLiteral("chipTag"))->text();
        return {};
    }

private:
    std::vector<Subscription> m_streams;
};

TEST_F(LiveCollaborationLists, AnInvitationAndItsAcceptanceReachTheOtherAuthorsOpenScreens)
{
    const Team team = finish(author->client->team.createTeam(QStringLiteral("Night Writers"), std::nullopt));
    showSection(*container, window);
    showSection(*beaContainer, beaWindow);
    ASSERT_TRUE(followNotifications());
    ASSERT_TRUE(spinUntil([&] { return card(window, "teamCard", team.name) && only(beaWindow, "teamsEmptyState"); }));

    // Ada invites Bea from the manage sheet; Bea's page shows the invitation by itself.
    press(card(window, "teamCard", team.name)->findChild<QPushButton *>(QStringLiteral("openTeamButton")));
    ASSERT_NE(window.findChild<TeamManageSheet *>(), nullptr);
    press(window.findChild<TeamManageSheet *>()->findChild<QPushButton *>(QStringLiteral("inviteMemberButton")));
    ASSERT_TRUE(spinUntil([&] { return dialogIn(window) != nullptr; }));
    auto *identifier = dialogIn(window)->findChild<QLineEdit *>(QStringLiteral("identifierField"));
    ASSERT_TRUE(spinUntil([&] { return identifier->hasFocus(); }));
    QTest::keyClicks(identifier, QStringLiteral("Bea"));
    QTest::keyClick(identifier, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return dialogIn(window) == nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return only(beaWindow, "teamInviteCard") != nullptr; }));
    EXPECT_EQ(only(beaWindow, "teamsEmptyState"), nullptr);
    shoot(beaWindow, QStringLiteral("collaboration-live-01-invitation-arrived"));

    // Bea accepts; Ada's open sheet shows her joined.
    press(only(beaWindow, "teamInviteCard")->findChild<QPushButton *>(QStringLiteral("acceptInviteButton")));
    ASSERT_TRUE(spinUntil([&] { return card(beaWindow, "teamCard", team.name) != nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return tileOf(QStringLiteral("Bea")) && tileOf(QStringLiteral("Bea"))->statusText().startsWith(u"Joined "); }));
    shoot(window, QStringLiteral("collaboration-live-02-member-joined"));
    QTest::keyClick(sheetIn(window), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return sheetIn(window) == nullptr; }));
    // The cards follow the live lists and may be made anew meanwhile: the line is read from the card shown.
    EXPECT_TRUE(spinUntil([&] {
        QWidget *shown = card(window, "teamCard", team.name);
        const auto *line = shown ? shown->findChild<QLabel *>(QStringLiteral("memberLine")) : nullptr;
        return line && line->text() == u"1 member";
    }));

    // A new task of the team can go to her.
    const auto outcome = open(NewTaskDialog::show(*container, &window));
    auto *teams = dialogIn(window)->findChild<QComboBox *>(QStringLiteral("taskTeamField"));
    ASSERT_TRUE(spinUntil([&] { return teams->findData(team.id.toString()) > 0; }));
    teams->setFocus();
    QTest::keyClick(teams, Qt::Key_Home);
    while (teams->currentData().toString() != team.id.toString() && teams->currentIndex() + 1 < teams->count())
        QTest::keyClick(teams, Qt::Key_Down);   // a closed drop-down takes the next entry
    auto *assignees = dialogIn(window)->findChild<QComboBox *>(QStringLiteral("taskAssigneeField"));
    QStringList offered;
    for (int i = 0; i < assignees->count(); ++i)
        offered << assignees->itemText(i);
    EXPECT_EQ(offered, (QStringList{"Unassigned", "Ada", "Bea"}));
    shoot(window, QStringLiteral("collaboration-live-03-assign-to-member"));
    QTest::keyClick(dialogIn(window), Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return outcome->done; }));
}

// Ada shares her project with the team from her sheet and then takes it back; the team sheet Bea
// has open follows both without a refresh.
TEST_F(LiveCollaborationLists, AProjectSharedWithTheTeamAndTakenBackComesAndGoesOnAMembersOpenSheet)
{
    const Team team = finish(author->client->team.createTeam(QStringLiteral("Night Writers"), std::nullopt));
    const TeamMember invited = finish(author->client->team.inviteMember(team.id, QStringLiteral("Bea"), TeamMemberRole::member));
    finish(bea->client->team.acceptInvite(invited.id));
    showSection(*container, window);
    showSection(*beaContainer, beaWindow);
    ASSERT_TRUE(followNotifications());
    ASSERT_TRUE(spinUntil([&] { return card(window, "teamCard", team.name) && card(beaWindow, "teamCard", team.name); }));

    // The sheets may be made again as the lists reload: each is looked up anew.
    const auto listIn = [](QWidget &in) -> TeamProjectsList * {
        for (BottomSheet *sheet : in.findChildren<BottomSheet *>())
            if (!sheet->isClosed())
                if (auto *list = sheet->findChild<TeamProjectsList *>())
                    return list;
        return nullptr;
    };
    const auto titlesIn = [&](QWidget &in) { return listIn(in) ? listIn(in)->shownTitles() : QStringList{"(no sheet)"}; };
    press(card(beaWindow, "teamCard", team.name)->findChild<QPushButton *>(QStringLiteral("openTeamButton")));
    ASSERT_TRUE(spinUntil([&] { return titlesIn(beaWindow).isEmpty(); })) << titlesIn(beaWindow).join(u',').toStdString();

    press(card(window, "teamCard", team.name)->findChild<QPushButton *>(QStringLiteral("openTeamButton")));
    ASSERT_TRUE(spinUntil([&] { return listIn(window) && listIn(window)->shareButton() != nullptr; }));
    EXPECT_EQ(listIn(window)->projectChoice()->currentText(), u"Winter Book");
    press(listIn(window)->shareButton());
    ASSERT_TRUE(spinUntil([&] { return titlesIn(window) == QStringList{"Winter Book"}; }));
    ASSERT_TRUE(spinUntil([&] { return titlesIn(beaWindow) == QStringList{"Winter Book"}; })) << "Bea's sheet does not list the project";
    shoot(beaWindow, QStringLiteral("collaboration-live-04-project-shared"));

    press(listIn(window)->findChild<QToolButton *>(QStringLiteral("removeProjectButton")));
    ASSERT_TRUE(spinUntil([&] { return dialogButton(window, QStringLiteral("Remove")) != nullptr; }));
    press(dialogButton(window, QStringLiteral("Remove")));
    ASSERT_TRUE(spinUntil([&] { return titlesIn(window).isEmpty(); }));
    ASSERT_TRUE(spinUntil([&] { return titlesIn(beaWindow).isEmpty(); })) << "Bea's sheet still lists the project";
    shoot(beaWindow, QStringLiteral("collaboration-live-05-project-taken-back"));
}

TEST_F(LiveCollaborationLists, ABookInvitationAndItsAcceptanceReachBothSharingBlocks)
{
    showSection(*container, window);
    showSection(*beaContainer, beaWindow);
    ASSERT_TRUE(followNotifications());
    const Book book = serverTree()->books->front();
    // Invited from the book's details page, which is not this test's.
    finish(author->client->collaborator.inviteCollaborator(book.id, QStringLiteral("Bea"), BookCollaboratorRole::editor));
    container->invalidate(mySharedBooksProvider);
    ASSERT_TRUE(spinUntil([&] { return chipTag(QStringLiteral("Bea")) == u"Pending"; }));

    ASSERT_TRUE(spinUntil([&] { return card(beaWindow, "sharedWithMeCard", book.title) != nullptr; }));
    press(card(beaWindow, "sharedWithMeCard", book.title)->findChild<QPushButton *>(QStringLiteral("acceptBookButton")));
    ASSERT_TRUE(spinUntil([&] { return chipTag(QStringLiteral("Bea")) == u"Editor"; })) << chipTag(QStringLiteral("Bea")).toStdString();
    shoot(window, QStringLiteral("collaboration-live-04-books-im-sharing"));
}

} // namespace
} // namespace brevadine::app::testing
