// tests/shell/command_bar_key_run_test.cpp: Ctrl+Space opens the command bar from every section
// and right after each import and export dialog, where the window may not be active again yet and
// the key reaches the focused card or the profile card first: neither may take it.
#include "app/commands/power_bar.h"
#include "app/profile/profile_card.h"
#include "app/state/navigation_state.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/sections.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"
#include "tests/server/first_chapter.h"
#include "tests/shell/shell_run_fixture.h"

#include <QDialog>
#include <QTest>

namespace brevadine::app {
namespace {

using namespace shell_run;

// Every dialog shown over the window: export settings, an import's review, a file dialog.
QList<QDialog *> shownDialogs()
{
    QList<QDialog *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
            shown << dialog;
    return shown;
}

// Where a key goes: the focused widget of the active window, or the one the main window gives
// the keyboard to while it waits to be active again.
QWidget *keyTarget(QWidget &window)
{
    if (QWidget *focused = QApplication::focusWidget())
        return focused;
    return window.focusWidget() ? window.focusWidget() : &window;
}

class CommandBarKeyRun : public ShellRun
{
protected:
    // Qt's own file dialogs: the ones a key can close.
    CommandBarKeyRun() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    ~CommandBarKeyRun() override { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); }

    // The author's current project with a book of one scene: what the export dialogs export.
    void makeProject(MainApp &app)
    {
        protocol::Client &client = *app.bootstrap().client();
        const protocol::AuthorProfile profile = *currentProfile(app.container().read(authorProfileProvider));
        const protocol::Project project = protocol::testing::finish(client.projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Winter Book")}));
        const protocol::Book book = protocol::testing::finish(
            client.projects.createBook(protocol::NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        protocol::testing::finish(client.projects.setAuthorCurrentProject(profile, project.id));
        server::testing::addFirstChapter(client, book.drafts->front().id);
        app.container().invalidate(projectListProvider);
        app.container().invalidate(initialLoadProvider);
    }

    // Ctrl+Space where the keyboard is: the bar opens, nothing else does; Escape closes it.
    static void expectTheCommandBar(MyHomePage &page, QWidget &window)
    {
        const qsizetype dialogs = shownDialogs().size();
        QWidget *target = keyTarget(window);
        const std::string targetName = target->metaObject()->className();
        QTest::keyClick(target, Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(spinUntil([&] { return page.powerBar() && page.powerBar()->isVisible(); })) << "focus: " << targetName;
        EXPECT_EQ(shownDialogs().size(), dialogs) << "the key also pressed what had the focus";
        const ProfileCard *profile = window.findChild<ProfileCard *>();
        EXPECT_FALSE(profile && profile->isMenuOpen()) << "the key opened the profile menu";
        QTest::keyClick(page.powerBar()->field(), Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return !page.powerBar(); }));
    }
};

TEST_F(CommandBarKeyRun, CtrlSpaceOpensTheCommandBarFromEverySectionAndAfterEveryImportAndExportDialog)
{
    std::unique_ptr<MainApp> app = start();
    ShellWindow &window = app->window();
    enter(*app);
    makeProject(*app);
    auto *page = window.findChild<MyHomePage *>();
    ASSERT_NE(page, nullptr);

    for (const BrevadineSection section : kBrevadineSections) {
        SCOPED_TRACE(sectionName(section).toStdString());
        requestedSectionProvider.notifier(app->container()).set(section);
        ASSERT_TRUE(spinUntil([&] { return page->currentSection() == section; }));
        window.activateWindow();
        ASSERT_TRUE(spinUntil([&] { return window.isActiveWindow(); }));
        QTest::keyClick(keyTarget(window), Qt::Key_Tab);   // the focus somewhere in the section
        ASSERT_NO_FATAL_FAILURE(expectTheCommandBar(*page, window));
    }

    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::importExport);
    QWidget *cardsPage = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (cardsPage = find<QWidget>(window, QStringLiteral("importExportPage"))) != nullptr; }));
    QStringList cards;
    for (const QWidget *card : cardsPage->findChildren<QWidget *>(QStringLiteral("ioCard")))
        cards << card->accessibleName();
    ASSERT_GE(cards.size(), 7);
    for (const QString &name : cards) {
        SCOPED_TRACE(name.toStdString());
        QWidget *card = nullptr;
        for (QWidget *each : cardsPage->findChildren<QWidget *>(QStringLiteral("ioCard")))
            if (each->accessibleName() == name)
                card = each;
        ASSERT_NE(card, nullptr);
        window.activateWindow();
        ASSERT_TRUE(spinUntil([&] { return window.isActiveWindow(); }));
        card->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([] { return !shownDialogs().isEmpty(); })) << "the card opened no dialog";
        screenshot(*shownDialogs().front(), QStringLiteral("command-bar-key-%1-dialog").arg(name.section(u' ', 0, 0).toLower()));
        // Closed as the author closes it; a review dialog may first have shown its file dialog.
        ASSERT_TRUE(spinUntil([] {
            const QList<QDialog *> shown = shownDialogs();
            if (!shown.isEmpty())
                QTest::keyClick(shown.back(), Qt::Key_Escape);
            return shownDialogs().isEmpty();
        }));
        // The keyboard has left the closed dialog, for the window or for no window yet.
        ASSERT_TRUE(spinUntil([&] { return !QApplication::focusWidget() || QApplication::focusWidget()->window() == &window; }));
        ASSERT_NO_FATAL_FAILURE(expectTheCommandBar(*page, window));
        // And with the profile card focused as Tab leaves it, the window not yet active again.
        if (auto *profile = window.findChild<ProfileCard *>(); profile && profile->isVisible()) {
            profile->setFocus(Qt::TabFocusReason);
            ASSERT_NO_FATAL_FAILURE(expectTheCommandBar(*page, window));
        }
    }
    screenshot(window, QStringLiteral("command-bar-key-after-dialogs"));
}

} // namespace
} // namespace brevadine::app
