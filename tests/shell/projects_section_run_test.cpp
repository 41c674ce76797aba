// tests/shell/projects_section_run_test.cpp: the Projects screen of a seeded library against the
// embedded server, driven from the keyboard: search by a name typed in capitals, a book title and
// a genre, the no-match text and the clear control; pinning and unpinning with the strip
// following; a card's overview; the menu's project editor (and a save the server refuses, told
// in plain words) and export dialog; Delete after its confirmation, gone from the server and the
// grid; the narrow layout; the bell's panel.
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/edit_project_dialog.h"
#include "app/dialogs/project_details_dialog.h"
#include "app/export/project_export_dialog.h"
#include "app/home/notification_panel.h"
#include "app/home/project_grid_model.h"
#include "app/home/project_grid_view.h"
#include "app/home/project_search_box.h"
#include "app/home/projects_section_new.h"
#include "app/components/snack_bar.h"
#include "app/shell/notification_icon.h"
#include "app/shell/top_window_bar.h"
#include "app/state/navigation_state.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"
#include "tests/shell/shell_run_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace brevadine::app {
namespace {

using namespace shell_run;
using protocol::testing::finish;

class ProjectsSectionRun : public ShellRun
{
protected:
    protocol::Project makeProject(MainApp &app, const char *name, std::optional<const char *> title = std::nullopt,
                                  std::optional<const char *> genre = std::nullopt)
    {
        protocol::Client &client = *app.bootstrap().client();
        const protocol::AuthorProfile profile = *currentProfile(app.container().read(authorProfileProvider));
        const protocol::Project project = finish(client.projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QString::fromLatin1(name)}));
        if (title) {
            protocol::Book book = finish(client.projects.createBook(protocol::NewBookRequest{.project = project, .title = QString::fromLatin1(*title)}));
            if (genre) {
                book.genre = QString::fromLatin1(*genre);
                finish(client.projects.updateBook(book));
            }
        }
        app.container().invalidate(projectFullListProvider);
        app.container().invalidate(projectListProvider);
        return project;
    }

    static ProjectSectionNew *section(MainApp &app) { return app.window().findChild<ProjectSectionNew *>(); }
    static QStringList shownNames(MainApp &app)
    {
        QStringList names;
        ProjectFilterModel *filter = section(app)->filter();
        for (int row = 0; row < filter->rowCount(); ++row)
            names << filter->index(row, 0).data().toString();
        return names;
    }
    static int rowOf(MainApp &app, const QString &name) { return int(shownNames(app).indexOf(name)); }
    static void focusCard(MainApp &app, const QString &name)
    {
        ProjectGridView *grid = section(app)->grid();
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(section(app)->filter()->index(rowOf(app, name), 0));
    }
    static BrevadineDialog *dialog(MainApp &app)
    {
        for (BrevadineDialog *each : app.window().findChildren<BrevadineDialog *>())
            if (each->isVisible() && each->isShown())
                return each;
        return nullptr;
    }
    // The focused card's menu opened from the keyboard, and the entry `steps` down chosen.
    static void chooseFromMenu(MainApp &app, int steps)
    {
        QTest::keyClick(section(app)->grid(), Qt::Key_F10, Qt::ShiftModifier);
        QMenu *menu = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (menu = find<QMenu>(*section(app), QStringLiteral("projectCardMenu"))) != nullptr; }));
        for (int step = 0; step < steps; ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    static QString noticeShown(MainApp &app)
    {
        SnackBar *bar = SnackBar::current(&app.window());
        return bar ? bar->text() : QString();
    }
    static bool pinnedOnServer(MainApp &app, const protocol::Uuid &id)
    {
        return app.bootstrap().embeddedServer().server()->records().find<protocol::Project>(id)->isPinned;
    }
};

TEST_F(ProjectsSectionRun, AnAuthorSearchesPinsOpensExportsAndDeletesProjects)
{
    std::unique_ptr<MainApp> app = start();
    ShellWindow &window = app->window();
    enter(*app);
    makeProject(*app, "Winter Book", "One", "Fantasy");
    const protocol::Project sea = makeProject(*app, "Sea Songs", "The Frozen Sea", "Poetry");
    const protocol::Project garden = makeProject(*app, "Garden");
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::projects);
    ASSERT_TRUE(spinUntil([&] { return section(*app) && section(*app)->isVisible() && shownNames(*app).size() == 3; }));
    ASSERT_TRUE(spinUntil([&] { return section(*app)->pinnedNames().isEmpty(); }));
    EXPECT_TRUE(find<QLabel>(window, QStringLiteral("pinnedEmpty")) != nullptr);
    screenshot(window, QStringLiteral("projects-01-grid-wide"));

    // Search: a name in capitals, a book title, a genre, nothing, then the clear control.
    ProjectSearchBox *search = section(*app)->searchBox();
    search->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(search, QStringLiteral("WINTER"));
    EXPECT_EQ(shownNames(*app), QStringList{"Winter Book"});
    screenshot(window, QStringLiteral("projects-02-search"));
    search->clear();
    QTest::keyClicks(search, QStringLiteral("frozen"));
    EXPECT_EQ(shownNames(*app), QStringList{"Sea Songs"});
    search->clear();
    QTest::keyClicks(search, QStringLiteral("Poet"));
    EXPECT_EQ(shownNames(*app), QStringList{"Sea Songs"});
    QTest::keyClicks(search, QStringLiteral("RY X"));
    EXPECT_TRUE(shownNames(*app).isEmpty());
    QLabel *noMatch = find<QLabel>(window, QStringLiteral("noProjectMatch"));
    ASSERT_NE(noMatch, nullptr);
    EXPECT_EQ(noMatch->text(), u"No projects match \"poetry x\"");
    ASSERT_TRUE(search->clearAction()->isVisible());
    search->clearAction()->trigger();
    EXPECT_EQ(shownNames(*app).size(), 3);
    EXPECT_FALSE(search->clearAction()->isVisible());

    // Space on a card pins it; the strip follows; Space again unpins it.
    focusCard(*app, QStringLiteral("Garden"));
    QTest::keyClick(section(*app)->grid(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return pinnedOnServer(*app, garden.id) && section(*app)->pinnedNames() == QStringList{"Garden"}; }));
    focusCard(*app, QStringLiteral("Winter Book"));
    QTest::keyClick(section(*app)->grid(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return section(*app)->pinnedNames().size() == 2; }));
    screenshot(window, QStringLiteral("projects-03-pinned-strip"));
    focusCard(*app, QStringLiteral("Garden"));
    QTest::keyClick(section(*app)->grid(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !pinnedOnServer(*app, garden.id) && section(*app)->pinnedNames() == QStringList{"Winter Book"}; }));

    // Return on a card: the overview with the card's figures.
    focusCard(*app, QStringLiteral("Winter Book"));
    QTest::keyClick(section(*app)->grid(), Qt::Key_Return);
    ProjectDetailsDialog *overview = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (overview = window.findChild<ProjectDetailsDialog *>()) && overview->isVisible(); }));
    EXPECT_EQ(overview->findChild<QLabel *>(QStringLiteral("projectName"))->text(), u"Winter Book");
    EXPECT_EQ(overview->findChild<QLabel *>(QStringLiteral("genreLine"))->text(), u"Fantasy");
    ASSERT_TRUE(spinUntil([&] { return overview->bookCount() == 1; }));
    screenshotWithDialog(window, *overview, QStringLiteral("projects-04-overview"));
    QTest::keyClick(overview, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !window.findChild<ProjectDetailsDialog *>(); }));

    // The menu's "Export": the project export dialog.
    focusCard(*app, QStringLiteral("Sea Songs"));
    chooseFromMenu(*app, 2);
    ProjectExportDialog *exporter = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (exporter = qobject_cast<ProjectExportDialog *>(dialog(*app))) != nullptr; }));
    screenshotWithDialog(window, *exporter, QStringLiteral("projects-05-export"));
    QTest::keyClick(exporter, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return dialog(*app) == nullptr; }));

    // The menu's "Edit": the project editor renames the project.
    focusCard(*app, QStringLiteral("Sea Songs"));
    chooseFromMenu(*app, 1);
    EditProjectDialog *editor = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (editor = qobject_cast<EditProjectDialog *>(dialog(*app))) != nullptr; }));
    auto *name = editor->findChild<QLineEdit *>(QStringLiteral("nameField"));
    ASSERT_TRUE(spinUntil([&] { return name->hasFocus(); }));
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QStringLiteral("Sea Hymns"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return dialog(*app) == nullptr && rowOf(*app, QStringLiteral("Sea Hymns")) >= 0; }));

    // The project is deleted elsewhere while its editor is open: the refusal reads plainly.
    focusCard(*app, QStringLiteral("Sea Hymns"));
    chooseFromMenu(*app, 1);
    ASSERT_TRUE(spinUntil([&] { return (editor = qobject_cast<EditProjectDialog *>(dialog(*app))) != nullptr; }));
    finish(app->bootstrap().client()->projects.deleteProject(sea.id));
    name = editor->findChild<QLineEdit *>(QStringLiteral("nameField"));
    ASSERT_TRUE(spinUntil([&] { return name->hasFocus(); }));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !noticeShown(*app).isEmpty(); }));
    EXPECT_EQ(noticeShown(*app), u"Error updating project: It no longer exists on the server.");
    QTest::keyClick(dialog(*app), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return dialog(*app) == nullptr; }));
    app->container().invalidate(projectFullListProvider);   // as the other device's change is heard
    app->container().invalidate(projectListProvider);
    ASSERT_TRUE(spinUntil([&] { return shownNames(*app).size() == 2; }));

    // Delete asks first; cancelled, nothing goes; confirmed, the project leaves the server and the grid.
    focusCard(*app, QStringLiteral("Garden"));
    QTest::keyClick(section(*app)->grid(), Qt::Key_Delete);
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<ConfirmDeleteDialog *>(dialog(*app)) != nullptr; }));
    EXPECT_TRUE(dialog(*app)->findChildren<QLabel *>().size() > 0);
    screenshotWithDialog(window, *dialog(*app), QStringLiteral("projects-06-delete-confirmation"));
    QTest::keyClick(dialog(*app), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return dialog(*app) == nullptr; }));
    EXPECT_EQ(shownNames(*app).size(), 2);
    focusCard(*app, QStringLiteral("Garden"));
    QTest::keyClick(section(*app)->grid(), Qt::Key_Delete);
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<ConfirmDeleteDialog *>(dialog(*app)) != nullptr; }));
    for (QAbstractButton *button : dialog(*app)->findChildren<QAbstractButton *>())
        if (button->text() == u"Delete")
            button->click();
    ASSERT_TRUE(spinUntil([&] { return shownNames(*app) == QStringList{"Winter Book"}; }));
    EXPECT_FALSE(app->bootstrap().embeddedServer().server()->records().find<protocol::Project>(garden.id).has_value());

    auto *home = window.findChild<MyHomePage *>();

    // The bell's panel over the screen, from the keyboard: Space opens it with the keyboard in its
    // list, Escape closes it and gives the keyboard back to the bell.
    NotificationIcon *bell = home->topWindowBar()->notificationIcon();
    bell->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bell, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return window.findChild<NotificationPanel *>() && window.findChild<NotificationPanel *>()->isVisible(); }));
    NotificationPanel *panel = window.findChild<NotificationPanel *>();
    ASSERT_TRUE(spinUntil([&] { return panel->stateText() == u"No notifications yet"; }));
    ASSERT_TRUE(panel->isAncestorOf(window.focusWidget()));
    screenshot(window, QStringLiteral("projects-07-bell-panel"));
    QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !bell->isPanelShown(); }));
    EXPECT_EQ(window.focusWidget(), bell);

    // The narrow layout: one column, the search under the title.
    window.resize(520, 860);
    ASSERT_TRUE(spinUntil([&] { return section(*app)->isNarrow() && section(*app)->grid()->isCompact(); }));
    screenshot(window, QStringLiteral("projects-08-narrow"));
}

// In an 800 by 600 window the page beside the navigation is under 600 px: the header goes under
// the title there too, so the search and New Project stand inside the page, where the wide
// header ran past its right edge and cut New Project to "+ New Pro".
TEST_F(ProjectsSectionRun, TheHeaderStandsInsideThePageBesideTheNavigationAt800By600)
{
    std::unique_ptr<MainApp> app = start();
    ShellWindow &window = app->window();
    enter(*app);
    makeProject(*app, "Salt Road");
    window.resize(800, 600);
    ASSERT_TRUE(spinUntil([&] { return window.size() == QSize(800, 600); }));
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::projects);
    ASSERT_TRUE(spinUntil([&] { return section(*app) && section(*app)->isVisible() && shownNames(*app).size() == 1; }));
    auto *page = find<QWidget>(*section(*app), QStringLiteral("projectsPage"));
    ASSERT_NE(page, nullptr);
    for (const char *name : {"newProjectButton", "projectSearchBox", "projectsSubtitle"}) {
        SCOPED_TRACE(name);
        QWidget *widget = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (widget = find<QWidget>(*section(*app), QString::fromLatin1(name))) && widget->isVisible(); }));
        ASSERT_TRUE(spinUntil([&] {
            const QRect placed(widget->mapTo(page, QPoint(0, 0)), widget->size());
            return placed.left() >= 0 && placed.right() < page->width();
        })) << "at " << widget->mapTo(page, QPoint(0, 0)).x() << "+" << widget->width() << " in a page of " << page->width();
    }
    // The author reaches New Project and it opens its dialog.
    auto *create = find<QPushButton>(*section(*app), QStringLiteral("newProjectButton"));
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return dialog(*app) != nullptr; }));
    screenshotWithDialog(window, *dialog(*app), QStringLiteral("projects-09-new-project-800x600"));
    QTest::keyClick(dialog(*app), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return dialog(*app) == nullptr; }));
    screenshot(window, QStringLiteral("projects-10-800x600"));
}

} // namespace
} // namespace brevadine::app
