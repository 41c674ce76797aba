// tests/commands/top_bar_parts_test.cpp: the top bar's project selector, bell and help menu in a
// signed-in window: the lists and their headers, switching the current project on the server,
// the unread badge and its panel, and the help menu's entries.
#include "app/shell/help_button.h"
#include "app/shell/notification_icon.h"
#include "app/shell/project_selector.h"
#include "app/state/notification_state.h"
#include "app/state/team_state.h"
#include "app/support/feedback_dialog.h"
#include "app/support/support_dialog.h"
#include "tests/commands/command_fixture.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QMenu>
#include <QStandardItemModel>

namespace brevadine::app::testing {
namespace {

// Puts one control at a time in a strip laid over the fixture's window, drives it with mouse
// clicks or direct calls and checks what it then reports. The window, the provider container and
// the signed-in author come from CommandFixture. State reaches the controls through the container:
// a test overrides or invalidates a provider, or changes data on the server, and spinUntil waits
// for the control to follow. Pictures are saved along the way. The badge text test needs no
// window, so it stands outside the fixture.
class TopBarParts : public CommandFixture
{
protected:
    // A strip like the top bar's holding the control.
    template<typename W>
    W *place(W *control)
    {
        // The window owns the strip, and the strip the control, so neither is deleted here.
        auto *strip = new QWidget(&window);
        // The style rule selects by this name; without the name the background would not apply,
        // and without the selector it would spread to the control inside.
        strip->setObjectName(QStringLiteral("strip"));
        strip->setStyleSheet(QStringLiteral("QWidget#strip { background: #141838; }"));
        strip->setGeometry(0, 0, window.width(), 44);
        auto *row = new QHBoxLayout(strip);
        row->addStretch(1);
        control->setParent(strip);
        row->addWidget(control);
        row->addStretch(1);
        strip->show();
        // Delivers the pending show and layout events, so the control has its final size and place
        // before a test clicks or measures it.
        QApplication::processEvents();
        return control;
    }
    // A row with data under Qt::UserRole is a project and gets two spaces in front; a header
    // carries none and stays flush. One list of strings thus shows order, texts and grouping
    // together.
    static QStringList entries(const QComboBox *box)
    {
        QStringList shown;
        for (int row = 0; row < box->count(); ++row)
            shown << (box->itemData(row, Qt::UserRole).isValid() ? QStringLiteral("  ") : QString()) + box->itemText(row);
        return shown;
    }
    // Menus and combo popups are windows of their own, which window.grab() leaves out. Such a
    // popup is passed as over and painted on top, at its screen position mapped into the window.
    void shoot(const QString &name, QWidget *over = nullptr)
    {
        QApplication::processEvents();
        QPixmap picture = window.grab();
        if (over) {
            QPainter painter(&picture);
            painter.drawPixmap(window.mapFromGlobal(over->mapToGlobal(QPoint(0, 0))), over->grab());
        }
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        // QPixmap::save does not create folders, so the folder has to exist first.
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }
};

TEST_F(TopBarParts, TheSelectorListsOwnAndTeamProjectsAndSwitchesTheCurrentOne)
{
    auto *selector = place(new ProjectSelector(*container));
    // The project list arrives asynchronously; a single row also means that no header was added.
    ASSERT_TRUE(spinUntil([&] { return selector->count() == 1; }));
    EXPECT_EQ(entries(selector), QStringList{QStringLiteral("  Winter Book")}) << "no headers without team projects";
    // The profile at hand was loaded before the project was made current: it names none yet.
    EXPECT_FALSE(selector->shownId());

    // Bea shares her project with a team Ada has joined.
    const auto bea = registerAuthor(QStringLiteral("bea@example.org"));
    const Project shared = finish(bea->client->projects.createProject(
        NewProjectRequest{.authorProfile = bea->profile, .name = QStringLiteral("Harbour Lights")}));
    // The order matters: the team must exist before the invitation, and Ada has to accept as
    // herself, through her own client, before the shared project can reach her.
    const Team team = finish(bea->client->team.createTeam(QStringLiteral("Night Owls"), std::nullopt));
    const TeamMember invited = finish(bea->client->team.inviteMember(team.id, author->email, TeamMemberRole::member));
    finish(author->client->team.acceptInvite(invited.id));
    finish(bea->client->team.addProjectToTeam(team.id, shared.id));
    // Has the team projects loaded again; the count then goes from one row to four, two headers
    // and two projects.
    container->invalidate(teamSharedProjectsProvider);
    ASSERT_TRUE(spinUntil([&] { return selector->count() == 4; }));
    EXPECT_EQ(entries(selector), (QStringList{"MY PROJECTS", "  Winter Book", "TEAM PROJECTS", "  Harbour Lights"}));
    const auto *model = qobject_cast<QStandardItemModel *>(selector->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(0)->isEnabled()) << "a header cannot be chosen";
    selector->showPopup();
    // The view sits inside the popup's own top-level window, so that window is drawn, frame
    // included.
    shoot(QStringLiteral("project-selector-01-groups"), selector->view()->window());
    selector->hidePopup();

    // The author picks the team project: it becomes current on the server.
    selector->choose(shared.id);
    ASSERT_TRUE(spinUntil([&] { return selector->selectedId() == shared.id; }));
    // Asks the server itself, so a selector that changed only its own selection would fail here.
    EXPECT_EQ(finish(author->client->projects.getAuthorCurrentProject(author->profile.id))->id, shared.id);
    EXPECT_EQ(selector->shownId(), shared.id);

    // A reload that fails keeps the lists on screen.
    stopServer();
    container->invalidate(teamSharedProjectsProvider);
    container->invalidate(projectListProvider);
    // Nothing on screen is expected to change, so there is no condition to spin on; a fixed wait
    // gives the failed reloads time to arrive.
    wait(100);
    EXPECT_EQ(entries(selector), (QStringList{"MY PROJECTS", "  Winter Book", "TEAM PROJECTS", "  Harbour Lights"}));
}

TEST(NotificationBadge, ShowsTheCountUpTo99)
{
    // The edges are 0, which gives no text at all, 99 as the last count written out, and 100 as
    // the first shortened one.
    const std::pair<qint64, const char *> cases[] = {{0, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const auto &[unread, text] : cases)
        EXPECT_EQ(notificationBadgeText(unread), QString::fromLatin1(text)) << unread;
}

TEST_F(TopBarParts, TheBellShowsThe99PlusBadgeAndOpensItsPanelUnderItself)
{
    // Overridden before the bell is built, so the first count it reads is 250.
    container->overrideWithValue(unreadNotificationCountProvider, qint64(250));
    auto *bell = place(new NotificationIcon(*container));
    EXPECT_EQ(bell->badgeText(), u"99+");
    EXPECT_EQ(bell->toolTip(), u"Notifications");
    QTest::mouseClick(bell, Qt::LeftButton);
    ASSERT_TRUE(bell->isPanelShown());
    QWidget *panel = bell->panel();
    // The bell's own position is relative to the strip; mapped to the window it can be compared
    // with the panel's.
    const QPoint bellTopLeft = bell->mapTo(&window, QPoint(0, 0));
    EXPECT_EQ(panel->geometry().top(), bellTopLeft.y() + bell->height() + 6);
    // QRect::right() is left + width - 1, hence the added 1 to get the true edge.
    EXPECT_EQ(panel->geometry().right() + 1, bellTopLeft.x() + bell->width());   // right-aligned with the bell
    shoot(QStringLiteral("notification-bell-01-panel"));
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(bell->isPanelShown()) << "a press on the panel keeps it";
    // The layer is found by its object name, and the point lies away from the panel, so this press
    // counts as one outside it.
    QTest::mouseClick(window.findChild<QWidget *>(QStringLiteral("notificationPanelLayer")), Qt::LeftButton, {}, QPoint(10, 600));
    EXPECT_FALSE(bell->isPanelShown());
    // The panel is closed at this point: the first click opens it and the second closes it.
    QTest::mouseClick(bell, Qt::LeftButton);
    QTest::mouseClick(bell, Qt::LeftButton);   // the bell toggles it
    EXPECT_FALSE(bell->isPanelShown());
}

TEST_F(TopBarParts, TheHelpMenuLeadsToDocumentationSupportAndFeedback)
{
    auto *help = place(new HelpButton(*container));
    EXPECT_EQ(help->toolTip(), u"Help");
    QTest::mouseClick(help, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return help->menu()->isVisible(); }));
    QStringList labels;
    for (QAction *action : help->menu()->actions())
        labels << action->text();
    EXPECT_EQ(labels, (QStringList{"Documentation", "Support", "Send Feedback"}));
    shoot(QStringLiteral("help-menu-01-open"), help->menu());
    // Indexes follow the labels checked above: 1 is Support, 2 is Send Feedback. Triggering an
    // action from code does not close the menu, so it is hidden by hand.
    help->menu()->actions()[1]->trigger();
    help->menu()->hide();
    ASSERT_TRUE(spinUntil([&] { return window.findChild<SupportDialog *>() != nullptr; }));
    window.findChild<SupportDialog *>()->reject();
    // Waits until the rejected dialog has left the window's children before the next entry is
    // tried.
    ASSERT_TRUE(spinUntil([&] { return window.findChild<SupportDialog *>() == nullptr; }));
    help->menu()->actions()[2]->trigger();
    ASSERT_TRUE(spinUntil([&] { return window.findChild<BugReportsDialog *>() != nullptr; }));
    EXPECT_EQ(window.findChild<BugReportsDialog *>()->windowTitle(), u"Feedback");
    window.findChild<BugReportsDialog *>()->reject();
}

} // namespace
} // namespace brevadine::app::testing
