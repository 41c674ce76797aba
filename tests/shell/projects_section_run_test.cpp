// tests/shell/projects_section_run_test.cpp: a newcomer's project cards against the embedded
// server, driven from the keyboard: a card opens the project's overview; its menu opens the
// project editor, which renames the project and changes its kind, and a save the server refuses
// is told in plain words; and the menu opens the project in the Workspace.
#include "app/dialogs/edit_project_dialog.h"
#include "app/dialogs/project_details_dialog.h"
#include "app/screens/sign_in_form.h"
#include "app/shell/project_card.h"
#include "app/components/snack_bar.h"
#include "app/state/navigation_state.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"
#include "tests/shell/shell_run_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace brevadine::app {
namespace {

using namespace shell_run;
using protocol::testing::finish;

class ProjectsSectionRun : public ShellRun
{
protected:
    // "Winter Book", a fantasy of one book, made through the client.
    protocol::Project makeProject(MainApp &app)
    {
        protocol::Client &client = *app.bootstrap().client();
        const protocol::AuthorProfile profile = *currentProfile(app.container().read(authorProfileProvider));
        const protocol::Project project = finish(client.projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Winter Book")}));
        protocol::Book book = finish(client.projects.createBook(protocol::NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        book.genre = QStringLiteral("Fantasy");
        finish(client.projects.updateBook(book));
        app.container().invalidate(projectFullListProvider);
        return project;
    }

    static ProjectCard *card(MainApp &app) { return find<ProjectCard>(app.window(), QStringLiteral("projectCard")); }
    static BrevadineDialog *dialog(MainApp &app)
    {
        for (BrevadineDialog *each : app.window().findChildren<BrevadineDialog *>())
            if (each->isVisible() && each->isShown())
                return each;
        return nullptr;
    }
    // The card's menu opened from the keyboard, and the entry `steps` down from the top chosen.
    static void chooseFromMenu(MainApp &app, int steps)
    {
        QWidget *button = card(app)->findChild<QWidget *>(QStringLiteral("projectCardMenuButton"));
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QMenu *menu = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (menu = find<QMenu>(*card(app), QStringLiteral("projectCardMenu"))) != nullptr; }));
        for (int step = 0; step < steps; ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    static QString noticeShown(MainApp &app)
    {
        SnackBar *bar = SnackBar::current(&app.window());
        return bar ? bar->text() : QString();
    }
};

TEST_F(ProjectsSectionRun, ACardOpensTheOverviewAndItsMenuTheProjectEditorAndTheWorkspace)
{
    std::unique_ptr<MainApp> app = start();
    ShellWindow &window = app->window();
    enter(*app);
    const protocol::Project project = makeProject(*app);
    auto *home = window.findChild<MyHomePage *>();
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::projects);
    ASSERT_TRUE(spinUntil([&] { return card(*app) != nullptr; }));
    EXPECT_EQ(card(*app)->findChild<QLabel *>(QStringLiteral("projectCardTitle"))->text(), u"Winter Book");
    EXPECT_EQ(card(*app)->findChild<QLabel *>(QStringLiteral("projectCardGenres"))->text(), u"Fantasy");
    EXPECT_TRUE(card(*app)->findChild<QLabel *>(QStringLiteral("projectCardStats"))->text().startsWith(u"1 Book"));
    screenshot(window, QStringLiteral("projects-01-cards"));

    // Return on the card: the overview, with the card's figures.
    card(*app)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card(*app), Qt::Key_Return);
    ProjectDetailsDialog *overview = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (overview = window.findChild<ProjectDetailsDialog *>()) && overview->isVisible(); }));
    EXPECT_EQ(overview->findChild<QLabel *>(QStringLiteral("projectName"))->text(), u"Winter Book");
    EXPECT_EQ(overview->findChild<QLabel *>(QStringLiteral("genreLine"))->text(), u"Fantasy");
    ASSERT_TRUE(spinUntil([&] { return overview->bookCount() == 1; }));
    screenshotWithDialog(window, *overview, QStringLiteral("projects-02-overview-from-card"));
    QTest::keyClick(overview, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !window.findChild<ProjectDetailsDialog *>(); }));

    // The menu's "Edit": the project editor, the name typed anew and the kind changed by keys.
    chooseFromMenu(*app, 2);
    EditProjectDialog *editor = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (editor = qobject_cast<EditProjectDialog *>(dialog(*app))) != nullptr; }));
    auto *name = editor->findChild<QLineEdit *>(QStringLiteral("nameField"));
    ASSERT_TRUE(spinUntil([&] { return name->hasFocus(); }));
    EXPECT_EQ(name->text(), u"Winter Book");
    screenshotWithDialog(window, *editor, QStringLiteral("projects-03-project-editor-from-card"));
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QStringLiteral("Spring Book"));
    auto *kind = editor->findChild<QComboBox *>(QStringLiteral("typeField"));
    kind->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(kind, Qt::Key_Down);
    EXPECT_EQ(kind->currentText(), u"Poetry");
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return dialog(*app) == nullptr; }));
    const protocol::RecordList<protocol::Project> onServer = finish(app->bootstrap().client()->projects.getProjectsForAuthor(
        *currentProfile(app->container().read(authorProfileProvider))));
    ASSERT_EQ(onServer.size(), 1U);
    EXPECT_EQ(onServer.front().name, u"Spring Book");
    EXPECT_EQ(onServer.front().type, protocol::ProjectType::poetry);
    ASSERT_TRUE(spinUntil([&] { return card(*app) && card(*app)->project().name == u"Spring Book"; }));
    screenshot(window, QStringLiteral("projects-04-renamed"));

    // The project is deleted elsewhere while its editor is open: the refusal reads plainly.
    chooseFromMenu(*app, 2);
    ASSERT_TRUE(spinUntil([&] { return (editor = qobject_cast<EditProjectDialog *>(dialog(*app))) != nullptr; }));
    finish(app->bootstrap().client()->projects.deleteProject(project.id));
    name = editor->findChild<QLineEdit *>(QStringLiteral("nameField"));
    ASSERT_TRUE(spinUntil([&] { return name->hasFocus(); }));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !noticeShown(*app).isEmpty(); }));
    EXPECT_EQ(noticeShown(*app), u"Error updating project: It no longer exists on the server.");
    ASSERT_TRUE(dialog(*app));   // the author's input stays
    QTest::keyClick(dialog(*app), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return dialog(*app) == nullptr; }));

    // A project of the list opens in the Workspace from the card's menu.
    makeProject(*app);
    ASSERT_TRUE(spinUntil([&] { return card(*app) && card(*app)->project().name == u"Winter Book"; }));
    chooseFromMenu(*app, 1);
    ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::workspace; }));
}

} // namespace
} // namespace brevadine::app
