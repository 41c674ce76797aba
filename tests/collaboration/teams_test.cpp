// tests/collaboration/teams_test.cpp: teams between two authors through the real screens: Ada
// creates a team and invites Bea by pen name, Bea accepts from the invitation card, Ada shares a
// project that Bea sees in the view sheet with the team's tasks; Ada changes Bea's role and
// removes her. The member and invitation texts, and the dialogs' failures, as tables.
#include "app/collaboration/collaboration_texts.h"
#include "app/collaboration/team_projects_list.h"
#include "app/collaboration/team_sheets.h"
#include "app/collaboration/team_tasks_block.h"
#include "app/dialogs/dialog_fields.h"
#include "app/profile/team_choices.h"
#include "app/state/task_state.h"
#include "protocol/client/notice_text.h"
#include "tests/collaboration/collaboration_fixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Noon in local time, so a text that shows the local day reads the same month and day in whatever
// zone the tests run.
Timestamp at(int month, int day)
{
    return Timestamp::fromDateTime(QDateTime(QDate(2026, month, day), QTime(12, 0)));
}

// Builds a member by hand, without a server. The invitation date is fixed at March 5, so the
// status texts below can be compared whole. Whether the member counts as joined or pending rests
// on acceptedAt and on there being a profile.
TeamMember memberOf(std::optional<QString> penName, std::optional<QString> email, std::optional<Timestamp> acceptedAt,
                    TeamMemberRole role = TeamMemberRole::member)
{
    TeamMember member;
    // A profile is made only when a pen name is given; without one the member has no profile at
    // all, which is the state of someone invited but not yet signed up.
    if (penName) {
        member.profile = AuthorProfile{};
        member.profile->penName = penName;
    }
    member.inviteEmail = std::move(email);
    member.invitedAt = at(3, 5);
    member.acceptedAt = acceptedAt;
    member.role = role;
    return member;
}

TEST(CollaborationTexts, MemberCountsNamesAndStatusLines)
{
    const TeamMember joined = memberOf(QStringLiteral("Bea"), std::nullopt, at(3, 9));
    const TeamMember pending = memberOf(QStringLiteral("Cal"), std::nullopt, std::nullopt);
    const TeamMember byMail = memberOf(std::nullopt, QStringLiteral("dee@example.org"), std::nullopt);
    // Accepted but without a profile, a mix that shows which of the two is tested first: the table
    // below expects the sign-up wording, so the missing profile outweighs the acceptance date.
    const TeamMember noProfileAccepted = memberOf(std::nullopt, QStringLiteral("eve@example.org"), at(3, 9));
    const TeamMember nameless = memberOf(std::nullopt, std::nullopt, std::nullopt);
    const struct
    {
        const char *name;
        // Pending members are counted apart from the joined ones: two joined and one pending give
        // "2 members · 1 pending", not three members. The pending part is left out when it would
        // be zero, while a zero of joined members is still written.
        RecordList<TeamMember> members;
        bool absent;
        QString count;
    } teams[] = {
        {"none_at_all", {}, true, "0 members"},
        {"empty", {}, false, "0 members"},
        {"one", {joined}, false, "1 member"},
        {"two_and_one_pending", {joined, joined, pending}, false, "2 members · 1 pending"},
        {"only_pending", {pending, byMail}, false, "0 members · 2 pending"},
    };
    for (const auto &row : teams) {
        Team team;
        // An absent list stays as a new Team has it, which differs from assigning an empty one.
        // Both must read "0 members", so the text may not rely on the list being there.
        if (!row.absent)
            team.members = row.members;
        EXPECT_EQ(memberCountText(team), row.count) << row.name;
    }
    const struct
    {
        const char *name;
        TeamMember member;
        QString shown, status;
    } members[] = {
        {"joined", joined, "Bea", "Joined Mar 9"},
        {"pending", pending, "Cal", "Invited Mar 5 — pending"},
        {"by_mail", byMail, "dee@example.org", "Invited Mar 5 — awaiting sign-up"},
        {"profile_test_first", noProfileAccepted, "eve@example.org", "Invited Mar 5 — awaiting sign-up"},
        {"nameless", nameless, "Unknown", "Invited Mar 5 — awaiting sign-up"},
    };
    for (const auto &row : members) {
        // The shown name falls back in steps: pen name, then the invited address, then "Unknown".
        EXPECT_EQ(memberDisplayName(row.member), row.shown) << row.name;
        EXPECT_EQ(memberStatusText(row.member), row.status) << row.name;
    }

    // An invitation with no team at all still gives a full line: the inviter becomes "Unknown" and
    // the role is still named.
    TeamMember invitation = memberOf(std::nullopt, std::nullopt, std::nullopt, TeamMemberRole::admin);
    EXPECT_EQ(invitedByText(invitation), u"Invited by Unknown · Admin");
    // A team whose owner is not filled in gives the same "Unknown" as no team, so each optional on
    // the way to the pen name has to be tested before it is read.
    invitation.team = Team{.name = QStringLiteral("Night Writers")};
    invitation.role = TeamMemberRole::member;
    EXPECT_EQ(invitedByText(invitation), u"Invited by Unknown · Member");
    invitation.team->owner = AuthorProfile{};
    invitation.team->owner->penName = QStringLiteral("Ada");
    EXPECT_EQ(invitedByText(invitation), u"Invited by Ada · Member");

    // An empty name has no first letter, so a question mark stands in for it. A lower-case letter
    // is raised. The emoji takes two UTF-16 units in a QString, so cutting off one QChar would
    // leave a lone surrogate.
    EXPECT_EQ(teamInitial(QString()), u"?");
    EXPECT_EQ(teamInitial(QStringLiteral("bea")), u"B");
    EXPECT_EQ(teamInitial(QStringLiteral("\U0001F98A fox")), QStringLiteral("\U0001F98A"));   // the whole emoji, never half of it
}

TEST(CollaborationTexts, TaskDotsChipsAndLocalDueDays)
{
    // Medium shares its colour with high, and low shares its colour with a task that has no
    // priority; the third check keeps the two pairs from collapsing into one colour.
    EXPECT_EQ(taskPriorityColor(QStringLiteral("medium")), taskPriorityColor(QStringLiteral("high")));
    EXPECT_EQ(taskPriorityColor(QStringLiteral("low")), taskPriorityColor(std::nullopt));
    EXPECT_NE(taskPriorityColor(QStringLiteral("low")), taskPriorityColor(QStringLiteral("high")));
    const struct
    {
        const char *status;
        const char *text;
    } chips[] = {{"completed", "Done"}, {"in_progress", "In Progress"}, {"todo", "To Do"}, {"blocked", "To Do"}};
    // The last row is a status outside the three named ones. It must fall back to "To Do" instead
    // of giving an empty chip.
    for (const auto &row : chips)
        EXPECT_EQ(taskStatusLook(QString::fromLatin1(row.status)).text, QString::fromLatin1(row.text)) << row.status;
    // Midnight where the author is, stored in UTC, is still that day.
    const QDateTime localMidnight(QDate(2026, 3, 5), QTime(0, 0));
    // In a zone two hours ahead of UTC the stored value is 22:00 on March 4, so the text must be
    // made from the time converted back to local; taking the day from the UTC value would give
    // "Mar 4".
    EXPECT_EQ(taskDueText(localMidnight.toUTC()), u"Mar 5");
}

// Adds the lookups that the team tests share to the collaboration fixture. Ada works through
// author, container and window, Bea through bea, beaContainer and beaWindow; the two meet at the
// server, so a change by one shows at the other after a reload.
class Teams : public CollaborationFixture
{
protected:
    QWidget *teamCard(QWidget &in, const QString &name) { return card(in, "teamCard", name); }
    // Searched anew on each call and null while Ada's window holds no such sheet, so tests can
    // poll it without keeping a pointer. It looks in Ada's window and not in Bea's.
    TeamManageSheet *manageSheet() { return window.findChild<TeamManageSheet *>(); }
    // Finds a tile by its displayName property and gives null for a missing sheet as well as for a
    // missing tile, which lets a spinUntil condition call it before either exists. With two equal
    // names the first tile wins.
    MemberTile *tileOf(const QString &name)
    {
        if (!manageSheet())
            return nullptr;
        for (MemberTile *tile : manageSheet()->memberTiles())
            if (tile->property("displayName").toString() == name)
                return tile;
        return nullptr;
    }
    bool confirm(QWidget &in, const QString &title, const QString &button)
    {
        if (!spinUntil([&] { return dialogButton(in, button) != nullptr; }))
            return false;
        EXPECT_TRUE(dialogIn(in)->findChild<QLabel *>() != nullptr);
        bool titled = false;
        for (QLabel *label : dialogIn(in)->findChildren<QLabel *>())
            titled = titled || label->text() == title;
        EXPECT_TRUE(titled) << title.toStdString();
        press(dialogButton(in, button));
        return true;
    }
};

TEST_F(Teams, ATeamFromCreationThroughInvitationSharingRolesAndRemoval)
{
    // Kept because the section's refresh is called further down, after Bea has accepted from her
    // own window.
    CollaborationSection *ada = showSection(*container, window);
    ASSERT_TRUE(spinUntil([&] { return only(window, "teamsEmptyState") != nullptr; }));
    EXPECT_EQ(only(window, "teamsEmptyState")->findChild<QLabel *>(QStringLiteral("emptyMessage"))->text(),
              u"You haven't created or joined any teams yet.\nCreate a team to collaborate with other authors.");
    EXPECT_EQ(only(window, "teamTasksSection"), nullptr);   // no team, no tasks block
    shoot(window, QStringLiteral("collaboration-01-empty"));

    // Create Team: a blank name is refused, the name goes as typed.
    press(only<QPushButton>(window, "createTeamButton"));
    ASSERT_TRUE(spinUntil([&] { return dialogIn(window) != nullptr; }));
    auto *name = dialogIn(window)->findChild<QLineEdit *>(QStringLiteral("teamNameField"));
    // The dialog has to put the focus in the name field by itself; the wait checks that before
    // anything is typed.
    ASSERT_TRUE(spinUntil([&] { return name->hasFocus(); }));
    // Three spaces are not empty text, so this passes only if the name is trimmed before it is
    // tested. The dialog must also stay open, as the message is read from it and the same field is
    // used again.
    QTest::keyClicks(name, QStringLiteral("   "));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(dialogIn(window)->findChild<DialogTextField *>()->message(), u"Please enter a name");
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Night Writers"));
    // The description is typed into whatever holds the focus after Tab, so the order of the fields
    // is under test too: had the focus gone elsewhere, the description read back from the server
    // below would not match.
    QTest::keyClick(name, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Pages by moonlight"));
    shoot(window, QStringLiteral("collaboration-02-create-team-dialog"));
    // Return is pressed in the second field, so submitting must work from there as well as from
    // the name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return teamCard(window, "Night Writers") != nullptr; }));
    // No wait here: by the time the new card can be seen, the dialog must already be closed.
    EXPECT_EQ(dialogIn(window), nullptr);
    // The owner is not counted as a member of her own team, so a new team starts at zero.
    EXPECT_EQ(teamCard(window, "Night Writers")->findChild<QLabel *>(QStringLiteral("memberLine"))->text(), u"0 members");
    EXPECT_NE(teamCard(window, "Night Writers")->findChild<QLabel *>(QStringLiteral("ownerBadge")), nullptr);
    EXPECT_NE(only(window, "myTeamsLabel"), nullptr);
    EXPECT_EQ(only(window, "teamsEmptyState"), nullptr);
    // Read back through the client and not from the screen, which shows what was really stored.
    // The list holds just the one team made above, and its id is needed for the tasks later on.
    const Team team = finish(author->client->team.getTeamsIOwnWithMembers()).front();
    EXPECT_EQ(team.description, u"Pages by moonlight");

    // The manage sheet, and Bea invited by her pen name.
    press(teamCard(window, "Night Writers")->findChild<QPushButton *>(QStringLiteral("openTeamButton")));
    // Checked without waiting, so pressing the card's button must open the sheet at once.
    ASSERT_NE(sheetIn(window), nullptr);
    EXPECT_DOUBLE_EQ(sheetIn(window)->heightShare(), TeamManageSheet::kShares.open);
    EXPECT_NE(only(window, "noMembersLine"), nullptr);
    shoot(window, QStringLiteral("collaboration-03-manage-sheet-empty"));
    press(manageSheet()->findChild<QPushButton *>(QStringLiteral("inviteMemberButton")));
    ASSERT_TRUE(spinUntil([&] { return dialogIn(window) != nullptr; }));
    auto *identifier = dialogIn(window)->findChild<QLineEdit *>(QStringLiteral("identifierField"));
    ASSERT_TRUE(spinUntil([&] { return identifier->hasFocus(); }));
    // Typed with spaces around it. The invitation must still reach Bea, which her own window
    // confirms further down.
    QTest::keyClicks(identifier, QStringLiteral("  Bea "));
    shoot(window, QStringLiteral("collaboration-04-invite-dialog"));
    QTest::keyClick(identifier, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return manageSheet()->memberTiles().size() == 1; }));
    EXPECT_EQ(dialogIn(window), nullptr);
    // Until she answers, the server tells the inviter nothing about her account.
    EXPECT_TRUE(manageSheet()->memberTiles().front()->statusText().endsWith(u" — awaiting sign-up"));
    // The card behind the open sheet has to follow too. It is looked up again on each poll, with a
    // null check first, since a reload may leave no card for a moment.
    ASSERT_TRUE(spinUntil([&] { return teamCard(window, "Night Writers")
                                       && teamCard(window, "Night Writers")->findChild<QLabel *>(QStringLiteral("memberLine"))->text()
                                              == u"0 members · 1 pending"; }));

    // Bea sees the invitation and accepts it from the card, by the keyboard.
    showSection(*beaContainer, beaWindow);
    ASSERT_TRUE(spinUntil([&] { return only(beaWindow, "teamInviteCard") != nullptr; }));
    EXPECT_NE(only(beaWindow, "pendingInvitesLabel"), nullptr);
    EXPECT_EQ(labelTexts(beaWindow, "invitedByLine"), QStringList{"Invited by Ada · Member"});
    shoot(beaWindow, QStringLiteral("collaboration-05-invitation-card"));
    press(only(beaWindow, "teamInviteCard")->findChild<QPushButton *>(QStringLiteral("acceptInviteButton")));
    ASSERT_TRUE(spinUntil([&] { return teamCard(beaWindow, "Night Writers") != nullptr; }));
    // The invitation and the joined team are one membership, so the invite card must be gone as
    // soon as the team card is there; otherwise Bea would see the team twice.
    EXPECT_EQ(only(beaWindow, "teamInviteCard"), nullptr);
    EXPECT_NE(only(beaWindow, "joinedTeamsLabel"), nullptr);
    EXPECT_EQ(teamCard(beaWindow, "Night Writers")->findChild<QLabel *>(QStringLiteral("roleBadge"))->text(), u"Member");

    // Ada's sheet follows once her lists are loaded again.
    ada->refresh();
    // Matching by pen name is part of the check: Ada's tile can carry "Bea" only once the server
    // gives her Bea's profile, which it does after the acceptance.
    ASSERT_TRUE(spinUntil([&] { return tileOf(QStringLiteral("Bea")) && tileOf(QStringLiteral("Bea"))->statusText().startsWith(u"Joined "); }));

    // Ada shares her project; the choice leaves the drop-down for the list.
    auto *projects = manageSheet()->findChild<TeamProjectsList *>();
    // projectChoice is null in two states, before the projects have loaded and when none is left
    // to share. Here the wait covers the first; after sharing, the same null stands for the
    // second.
    ASSERT_TRUE(spinUntil([&] { return projects->projectChoice() != nullptr; }));
    EXPECT_EQ(projects->projectChoice()->currentText(), u"Winter Book");
    press(projects->shareButton());
    ASSERT_TRUE(spinUntil([&] { return projects->shownTitles() == QStringList{"Winter Book"}; }));
    EXPECT_EQ(projects->projectChoice(), nullptr);   // nothing left to share
    EXPECT_EQ(noticeIn(window), u"Project shared with team");
    shoot(window, QStringLiteral("collaboration-06-manage-sheet"));

    // A task of the team's, given to Bea; she sees the project and the task.
    Task task{.title = QStringLiteral("Outline act two"), .description = QString(), .status = QStringLiteral("in_progress"),
              .priority = QStringLiteral("medium"), .authorProfileId = author->profile.id};
    // The team puts the task in the block that members see; the assignee also puts it in Bea's own
    // column.
    task.teamId = team.id;
    task.assignedToProfileId = bea->profile.id;
    task.dueDate = Timestamp::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(0, 30)));   // just after midnight here
    // The task is made through Ada's client, behind the back of both screens, so Bea's provider
    // has to be invalidated before her window can show it.
    finish(author->client->task.createTask(task, author->profile.id));
    beaContainer->invalidate(teamTasksProvider);
    // One task gives two rows, one among the team's tasks and one in Bea's own column. The checks
    // below count the row in her column by itself.
    ASSERT_TRUE(spinUntil([&] { return shown(beaWindow, "teamTaskRow").size() == 2; }));
    QWidget *mine = only(beaWindow, "myTasksColumn");
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->findChildren<QWidget *>(QStringLiteral("teamTaskRow")).size(), 1);
    EXPECT_EQ(mine->findChild<QLabel *>(QStringLiteral("statusChip"))->text(), u"In Progress");
    EXPECT_EQ(mine->findChild<QLabel *>(QStringLiteral("taskDue"))->text(), u"Mar 5");
    // At the window's first width the columns stand side by side; the same card is asked again
    // after the window has been narrowed.
    EXPECT_FALSE(only<TeamTasksCard>(beaWindow, "teamTasksCard")->stacked());
    // A task line opens the task's details from the keyboard.
    QWidget *row = mine->findChild<QWidget *>(QStringLiteral("teamTaskRow"));
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return dialogIn(beaWindow) != nullptr; }));
    shoot(beaWindow, QStringLiteral("collaboration-07b-task-details"));
    // Ada adds a task while Bea reads the details: the lines are made again, and the details
    // stay open over them instead of going with the line they were opened from.
    BrevadineDialog *details = dialogIn(beaWindow);
    Task another{.title = QStringLiteral("Revise act one"), .description = QString(), .status = QStringLiteral("in_progress"),
                 .priority = QStringLiteral("low"), .authorProfileId = author->profile.id};
    // No assignee is set, so this task adds one row and not two: the two rows from before become
    // three.
    another.teamId = team.id;
    finish(author->client->task.createTask(another, author->profile.id));
    beaContainer->invalidate(teamTasksProvider);
    ASSERT_TRUE(spinUntil([&] { return shown(beaWindow, "teamTaskRow").size() == 3; }));
    QApplication::processEvents();   // the old lines' deferred deletion
    // The pointer is compared, not just the presence of a dialog, so closing the details and
    // opening new ones would fail as well.
    ASSERT_EQ(dialogIn(beaWindow), details) << "the refresh took the open details with their line";
    QTest::keyClick(dialogIn(beaWindow), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return dialogIn(beaWindow) == nullptr; }));
    shoot(beaWindow, QStringLiteral("collaboration-07-with-teams"));
    // Narrow enough for the two columns to be stacked. The width is put back afterwards so that
    // the sheet below opens in the wide layout.
    beaWindow.resize(480, 780);
    ASSERT_TRUE(spinUntil([&] { return only<TeamTasksCard>(beaWindow, "teamTasksCard")->stacked(); }));
    shoot(beaWindow, QStringLiteral("collaboration-08-narrow"));
    beaWindow.resize(1100, 780);

    press(teamCard(beaWindow, "Night Writers")->findChild<QPushButton *>(QStringLiteral("openTeamButton")));
    ASSERT_NE(sheetIn(beaWindow), nullptr);
    // A member who does not own the team gets TeamViewSheet behind the same button that opens
    // TeamManageSheet for the owner, so the type of the sheet is part of the check.
    auto *view = beaWindow.findChild<TeamViewSheet *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(labelTexts(beaWindow, "sheetOwner"), QStringList{"Owned by Ada"});
    auto *shared = view->findChild<TeamProjectsList *>();
    ASSERT_TRUE(spinUntil([&] { return shared->shownTitles() == QStringList{"Winter Book"}; }));
    EXPECT_EQ(shared->projectChoice(), nullptr);   // a member shares nothing here
    shoot(beaWindow, QStringLiteral("collaboration-09-view-sheet"));
    QTest::keyClick(sheetIn(beaWindow), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return sheetIn(beaWindow) == nullptr; }));

    // Ada renames the team and clears its description; the open sheet follows.
    manageSheet()->findChild<QToolButton *>(QStringLiteral("editTeamButton"))->setFocus();
    QTest::keyClick(manageSheet()->findChild<QToolButton *>(QStringLiteral("editTeamButton")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return dialogIn(window) != nullptr; }));
    auto *rename = dialogIn(window)->findChild<QLineEdit *>(QStringLiteral("teamNameField"));
    // The edit dialog must open with the stored values; an empty description field here would wipe
    // the description on a mere rename.
    EXPECT_EQ(rename->text(), u"Night Writers");
    EXPECT_EQ(dialogIn(window)->findChild<QLineEdit *>(QStringLiteral("teamDescriptionField"))->text(), u"Pages by moonlight");
    // Two spaces stand for a description the author has blanked out. The server must hold no
    // description afterwards, not a string of spaces.
    dialogIn(window)->findChild<QLineEdit *>(QStringLiteral("teamDescriptionField"))->setText(QStringLiteral("  "));
    rename->setFocus();
    rename->selectAll();
    QTest::keyClicks(rename, QStringLiteral("Night Owls"));
    shoot(window, QStringLiteral("collaboration-09b-edit-team-dialog"));
    QTest::keyClick(rename, Qt::Key_Return);
    // Both conditions are needed: the dialog closes, and the sheet that stayed open beneath it
    // takes over the renamed team without being opened again.
    ASSERT_TRUE(spinUntil([&] { return dialogIn(window) == nullptr && manageSheet()->team().name == u"Night Owls"; }));
    EXPECT_FALSE(manageSheet()->team().description);   // blank is sent as none
    EXPECT_EQ(labelTexts(window, "sheetTitle"), QStringList{"Night Owls"});

    // Ada makes Bea an admin from the drop-down; the line shows it once the team is reloaded.
    RoleDropdown *role = tileOf(QStringLiteral("Bea"))->roleDropdown();
    role->setFocus();
    // One step up from "Member" is "Admin", so the order of the entries matters to this key press.
    QTest::keyClick(role, Qt::Key_Up);
    // The drop-down shows the role the team holds and not the one just picked, so a refused change
    // leaves nothing to undo on the screen.
    EXPECT_EQ(role->currentText(), u"Member");   // until the server's team arrives
    // The tile and its drop-down are fetched again here and role is not used any more, because the
    // reloaded team may come with new tiles.
    ASSERT_TRUE(spinUntil([&] { return tileOf(QStringLiteral("Bea")) && tileOf(QStringLiteral("Bea"))->roleDropdown()->currentText() == u"Admin"; }));
    EXPECT_EQ(finish(bea->client->team.getMyTeamMemberships()).front().role, TeamMemberRole::admin);

    // And removes her after the question.
    press(tileOf(QStringLiteral("Bea"))->findChild<QToolButton *>(QStringLiteral("removeMemberButton")));
    ASSERT_TRUE(spinUntil([&] { return dialogButton(window, QStringLiteral("Remove")) != nullptr; }));
    // The question must name the team as it is now called, so the rename has to have reached this
    // dialog as well.
    bool asked = false;
    for (QLabel *label : dialogIn(window)->findChildren<QLabel *>())
        asked = asked || label->text() == u"Remove \"Bea\" from Night Owls?";
    EXPECT_TRUE(asked);
    shoot(window, QStringLiteral("collaboration-10-remove-member"));
    press(dialogButton(window, QStringLiteral("Remove")));
    ASSERT_TRUE(spinUntil([&] { return manageSheet() && manageSheet()->memberTiles().isEmpty(); }));
    EXPECT_TRUE(finish(bea->client->team.getMyTeamMemberships()).empty());
    // Bea's screen is not told of the removal. Her cards come from the teams she owns and from
    // those she joined, so both lists are loaded again before the empty state can appear.
    beaContainer->invalidate(myTeamMembershipsProvider);
    beaContainer->invalidate(teamsIOwnProvider);
    ASSERT_TRUE(spinUntil([&] { return shown(beaWindow, "teamCard").isEmpty(); }));
    EXPECT_TRUE(spinUntil([&] { return only(beaWindow, "teamsEmptyState") != nullptr; }));
}

TEST_F(Teams, AMemberDragsTheViewSheetByItsHandleAndLeavesTheTeamAfterTheQuestion)
{
    // The team, the invitation and the acceptance are all made through the clients, since the
    // screens for them are covered by the test above. This time the invitation goes by email and
    // gives the admin role.
    const Team team = finish(author->client->team.createTeam(QStringLiteral("Night Writers"), std::nullopt));
    finish(author->client->team.inviteMember(team.id, bea->email, TeamMemberRole::admin));
    // An invitation not yet answered is already among Bea's memberships, and the id of that entry
    // is what acceptInvite takes.
    finish(bea->client->team.acceptInvite(finish(bea->client->team.getMyTeamMemberships()).front().id));
    showSection(*beaContainer, beaWindow);
    ASSERT_TRUE(spinUntil([&] { return teamCard(beaWindow, "Night Writers") != nullptr; }));
    // An admin gets the same read-only sheet as any member.
    EXPECT_EQ(teamCard(beaWindow, "Night Writers")->findChild<QLabel *>(QStringLiteral("roleBadge"))->text(), u"Admin");
    EXPECT_EQ(teamCard(beaWindow, "Night Writers")->findChild<QPushButton *>(QStringLiteral("openTeamButton"))->text(), u"View");
    press(teamCard(beaWindow, "Night Writers")->findChild<QPushButton *>(QStringLiteral("openTeamButton")));
    BottomSheet *sheet = sheetIn(beaWindow);
    ASSERT_NE(sheet, nullptr);
    EXPECT_DOUBLE_EQ(sheet->heightShare(), TeamViewSheet::kShares.open);

    // Dragged by the handle up past its top limit and down past its bottom one: it stays within both.
    const QPoint handle(sheet->width() / 2, 10);
    QTest::mousePress(sheet, Qt::LeftButton, {}, handle);
    // The target lies outside the sheet, hence a negative y: with the sheet's top at 300 it is
    // -295, five pixels below the top of its parent. The move names no button of its own but has
    // the left one held, as in a drag.
    QMouseEvent up(QEvent::MouseMove, QPointF(handle.x(), -sheet->y() + 5), sheet->mapToGlobal(QPointF(handle.x(), -sheet->y() + 5)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &up);
    EXPECT_DOUBLE_EQ(sheet->heightShare(), TeamViewSheet::kShares.max);
    // The sheet moved with the first drag, so its y is read again here. The point is twenty pixels
    // above the window's bottom edge: with a height of 780 and the sheet at 100, that is 660 in
    // the sheet's coordinates.
    const QPointF low(handle.x(), beaWindow.height() - sheet->y() - 20);
    QMouseEvent down(QEvent::MouseMove, low, sheet->mapToGlobal(low), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &down);
    EXPECT_DOUBLE_EQ(sheet->heightShare(), TeamViewSheet::kShares.min);
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(handle.x(), 10));

    press(beaWindow.findChild<QPushButton *>(QStringLiteral("leaveTeamButton")));
    ASSERT_TRUE(spinUntil([&] { return dialogButton(beaWindow, QStringLiteral("Leave")) != nullptr; }));
    bool asked = false;
    for (QLabel *label : dialogIn(beaWindow)->findChildren<QLabel *>())
        asked = asked || label->text() == u"Leave \"Night Writers\"? You will lose access to shared projects.";
    EXPECT_TRUE(asked);
    press(dialogButton(beaWindow, QStringLiteral("Cancel")));
    ASSERT_TRUE(spinUntil([&] { return dialogIn(beaWindow) == nullptr; }));
    // Cancel must close the question alone; the sheet under it stays, and the membership is still
    // there on the server.
    EXPECT_NE(sheetIn(beaWindow), nullptr);
    EXPECT_EQ(finish(bea->client->team.getMyTeamMemberships()).size(), 1u);

    press(beaWindow.findChild<QPushButton *>(QStringLiteral("leaveTeamButton")));
    ASSERT_TRUE(spinUntil([&] { return dialogButton(beaWindow, QStringLiteral("Leave")) != nullptr; }));
    press(dialogButton(beaWindow, QStringLiteral("Leave")));
    // Leaving closes the sheet and takes the card away without a reload asked for by the test.
    ASSERT_TRUE(spinUntil([&] { return sheetIn(beaWindow) == nullptr && teamCard(beaWindow, "Night Writers") == nullptr; }));
    EXPECT_TRUE(finish(bea->client->team.getMyTeamMemberships()).empty());
}

TEST_F(Teams, FailuresAreToldAndTheScreenShowsWhatTheServerHolds)
{
    const Team team = finish(author->client->team.createTeam(QStringLiteral("Night Writers"), std::nullopt));
    finish(author->client->team.inviteMember(team.id, bea->email, TeamMemberRole::member));
    showSection(*container, window);
    ASSERT_TRUE(spinUntil([&] { return teamCard(window, "Night Writers") != nullptr; }));
    press(teamCard(window, "Night Writers")->findChild<QPushButton *>(QStringLiteral("openTeamButton")));
    // The tile has to be on the screen before the invitation is withdrawn, or there would be no
    // outdated line left to change.
    ASSERT_TRUE(spinUntil([&] { return manageSheet() && manageSheet()->memberTiles().size() == 1; }));

    // The invitation withdrawn elsewhere: the role change is refused, told, and the line goes.
    finish(author->client->team.removeMember(manageSheet()->memberTiles().front()->member().id));
    RoleDropdown *role = manageSheet()->memberTiles().front()->roleDropdown();
    role->setFocus();
    QTest::keyClick(role, Qt::Key_Up);
    // Only the beginning is fixed, since the server's reason follows it.
    ASSERT_TRUE(spinUntil([&] { return noticeIn(window).startsWith(u"Could not change the role: "); }));
    // The refusal must also make the screen load the team again, for nothing else tells Ada's
    // sheet that the member is gone.
    ASSERT_TRUE(spinUntil([&] { return manageSheet()->memberTiles().isEmpty(); }));

    // The invite dialog on a team deleted meanwhile: the server's refusal, the typed text kept.
    press(manageSheet()->findChild<QPushButton *>(QStringLiteral("inviteMemberButton")));
    ASSERT_TRUE(spinUntil([&] { return dialogIn(window) != nullptr; }));
    // Deleted while the dialog is open, so it is the submit and not the opening that meets the
    // missing team.
    finish(author->client->team.deleteTeam(team.id));
    auto *identifier = dialogIn(window)->findChild<QLineEdit *>(QStringLiteral("identifierField"));
    ASSERT_TRUE(spinUntil([&] { return identifier->hasFocus(); }));
    QTest::keyClicks(identifier, QStringLiteral("Bea"));
    QTest::keyClick(identifier, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !noticeIn(window).isEmpty() && !dialogIn(window)->isBusy(); }));
    // The server's message is shown for reading, without the prefix of a raw exception.
    EXPECT_FALSE(noticeIn(window).startsWith(u"Exception: "));
    EXPECT_EQ(identifier->text(), u"Bea");
    press(dialogButton(window, QStringLiteral("Cancel")));

    // Create with the server away: the notice has the failure's whole text and the dialog its input.
    QTest::keyClick(sheetIn(window), Qt::Key_Escape);
    press(only<QPushButton>(window, "createTeamButton"));
    ASSERT_TRUE(spinUntil([&] { return dialogIn(window) != nullptr; }));
    auto *name = dialogIn(window)->findChild<QLineEdit *>(QStringLiteral("teamNameField"));
    // The spaces show later that the failed attempt left the field exactly as typed and did not
    // write a trimmed name back into it.
    QTest::keyClicks(name, QStringLiteral(" Spaced "));
    // Stopped after the dialog is filled in and before Return, so the failure falls on the create
    // request itself.
    stopServer();
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return noticeIn(window) == kUnreachableText; }));
    EXPECT_EQ(name->text(), u" Spaced ");
    EXPECT_TRUE(dialogIn(window)->isShown());
    restartServer();
    // The second Return is sent once the dialog has left its busy state, so it counts as a new
    // attempt with the text that was kept.
    ASSERT_TRUE(spinUntil([&] { return !dialogIn(window)->isBusy(); }));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return dialogIn(window) == nullptr; }));
    // The first team was deleted above and the failed attempt must have stored nothing, so the one
    // team left is the one from the retry.
    EXPECT_EQ(finish(author->client->team.getTeamsIOwnWithMembers()).size(), 1u);
}

} // namespace
} // namespace brevadine::app::testing
