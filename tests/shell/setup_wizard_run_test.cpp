// tests/shell/setup_wizard_run_test.cpp: the first-run wizard as a new author meets it in the
// application against the embedded server: pen name, palette and accent, an interruption and
// the resumed set-up at the next start, the first project and book, AI left off, and the
// Workspace at the end; "Skip for now" storing nothing. A screenshot of each step.
#include "app/settings/appearance_pickers.h"
#include "app/settings/settings_accent_theme.h"
#include "app/settings/setup_wizard_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/state/sections.h"
#include "app/theme/appearance_state.h"
#include "protocol/client/client.h"
#include "tests/shell/shell_run_fixture.h"

#include <QTest>

namespace brevadine::app {
namespace {

using namespace shell_run;

// The wizard's pages count from 0: welcome, pen name, appearance, project, book, AI choice. The
// server's setupStep holds the last page completed, so it trails the page on view by one: with
// page 2 showing, the record says 1. The tests act on the dialog, wait for the page to change,
// then read the server to see what was really stored.
class SetupWizardRun : public ShellRun
{
protected:
    // Set in the constructor so that it already holds when a test body calls start().
    SetupWizardRun() { offerSetupWizard = true; }

    // Searches the window's children anew on every turn of the wait, as the dialog may appear some
    // time after the main window. On a timeout the EXPECT records the failure but lets the
    // function go on and return null, so callers assert on the result before using it.
    static SetupWizardDialog *wizard(MainApp &app)
    {
        SetupWizardDialog *shown = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            for (SetupWizardDialog *each : app.window().findChildren<SetupWizardDialog *>())
                if (each->isVisible() && each->isShown())
                    shown = each;
            return shown != nullptr;
        })) << "the setup wizard is not shown";
        return shown;
    }
    // A dialog that is hidden but not yet destroyed counts as gone here; only one both visible and
    // shown keeps the wait going.
    static bool wizardGone(MainApp &app)
    {
        return spinUntil([&] {
            for (SetupWizardDialog *each : app.window().findChildren<SetupWizardDialog *>())
                if (each->isVisible() && each->isShown())
                    return false;
            return true;
        });
    }
    // Waits for the profile, which may not have arrived when a test asks for it, for example just
    // after a restart.
    static protocol::Uuid authorId(MainApp &app)
    {
        EXPECT_TRUE(spinUntil([&] { return currentProfile(app.container().read(authorProfileProvider)).has_value(); }));
        return currentProfile(app.container().read(authorProfileProvider))->id;
    }
    // Reads the embedded server's own records, not the client's state, so a value seen here has
    // truly been saved. Each call returns a fresh copy; one taken before a step does not show what
    // that step stored.
    static protocol::AuthorProfile storedProfile(MainApp &app)
    {
        const protocol::Uuid id = authorId(app);
        return *app.bootstrap().embeddedServer().server()->records().find<protocol::AuthorProfile>(id);
    }
    // Unlike storedProfile, this asks through the application's client, and finish waits for the
    // answer. The projects come with their books, which the first test reads.
    static protocol::RecordList<protocol::Project> storedProjects(MainApp &app)
    {
        const protocol::Uuid id = authorId(app);
        return protocol::testing::finish(app.container().read(clientProvider)->projects.getFullProjectsForAuthor(id));
    }
    // Keys into the field, as the keyboard sends them (offscreen, the focus may sit on no window).
    static void typeKeys(QWidget *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    static void pressEnter(QWidget *widget) { QTest::keyClick(widget, Qt::Key_Return); }
    // Being on the right page is not enough: the wizard must also have stopped being busy. The
    // tests read the server or press the next button straight after this.
    static bool atStep(SetupWizardDialog *shown, int step)
    {
        return spinUntil([&] { return shown->currentStep() == step && !shown->isBusy(); });
    }
    void shoot(MainApp &app, SetupWizardDialog *shown, const QString &name)
    {
        screenshotWithDialog(app.window(), *shown, QStringLiteral("setup-wizard-") + name);
    }
};

TEST_F(SetupWizardRun, ANewAuthorIsSetUpAcrossARestartAndLandsInTheWorkspaceWithTheProjectAndBook)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    SetupWizardDialog *shown = wizard(*app);
    ASSERT_NE(shown, nullptr) << "a new account is offered the set-up";
    EXPECT_EQ(shown->currentStep(), 0);
    EXPECT_FALSE(shown->backButton()->isVisible());
    EXPECT_EQ(shown->primaryButton()->text(), QStringLiteral("Get started"));
    shoot(*app, shown, QStringLiteral("01-welcome"));
    pressEnter(shown->primaryButton());

    // The pen name: empty is refused in the field; Enter saves it and records step 1.
    ASSERT_TRUE(atStep(shown, 1));
    ASSERT_EQ(QApplication::focusWidget(), shown->penNameField()->edit());
    // Cleared first so the empty case holds whatever the field started with, and so the name typed
    // below is not added to older text.
    shown->penNameField()->edit()->clear();
    pressEnter(shown->penNameField()->edit());
    EXPECT_EQ(shown->penNameField()->message(), QStringLiteral("Please enter a pen name"));
    EXPECT_EQ(shown->currentStep(), 1);
    // The blanks at both ends are deliberate: the stored name must come back as "M. R. Lowell",
    // trimmed outside but with its inner spaces kept.
    typeKeys(shown->penNameField()->edit(), QStringLiteral("  M. R. Lowell "));
    shoot(*app, shown, QStringLiteral("02-pen-name"));
    pressEnter(shown->penNameField()->edit());
    ASSERT_TRUE(atStep(shown, 2));
    EXPECT_EQ(storedProfile(*app).penName, QStringLiteral("M. R. Lowell"));
    EXPECT_EQ(storedProfile(*app).setupStep, 1);

    // The palette and accent apply at once and are stored as they are picked.
    auto *picker = shown->findChild<ThemePicker *>();
    ASSERT_NE(picker, nullptr);
    // The second card is picked below, so there must be at least two.
    ASSERT_GE(picker->cards().size(), 2u);
    const QString paletteId = picker->cards()[1]->palette().id;   // the picker makes its cards anew once one is picked
    QTest::mouseClick(picker->cards()[1], Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return app->container().read(themePaletteProvider).id == paletteId; }));
    auto *accents = shown->findChild<AccentColorPicker *>();
    ASSERT_NE(accents, nullptr);
    QTest::mouseClick(accents->swatches()[2], Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return accents->swatches()[2]->isSelectedSwatch(); }));
    shoot(*app, shown, QStringLiteral("03-appearance"));
    QTest::mouseClick(shown->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(atStep(shown, 3));
    EXPECT_EQ(storedProfile(*app).setupStep, 2);
    // Waited for, so that the palette is known to be on the server before the application is
    // destroyed below.
    EXPECT_TRUE(spinUntil([&] { return storedProfile(*app).themePalette == paletteId; }));

    // The author quits here; the next start resumes at the project.
    app.reset();
    app = start();
    // No enter() this time: the second start has to reach the main window by itself.
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    shown = wizard(*app);
    ASSERT_NE(shown, nullptr);
    // The server holds setupStep 2, the appearance page, so the wizard opens on the page after it,
    // 3.
    EXPECT_EQ(shown->currentStep(), 3);
    EXPECT_TRUE(shown->projectField()->edit()->isEnabled());
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == shown->projectField()->edit(); }));
    pressEnter(shown->projectField()->edit());
    EXPECT_EQ(shown->projectField()->message(), QStringLiteral("Please enter a name"));
    typeKeys(shown->projectField()->edit(), QStringLiteral("The Glass Coast"));
    shoot(*app, shown, QStringLiteral("04-project"));
    pressEnter(shown->projectField()->edit());
    ASSERT_TRUE(atStep(shown, 4));
    EXPECT_EQ(storedProfile(*app).setupStep, 3);
    protocol::RecordList<protocol::Project> projects = storedProjects(*app);
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects.front().name, QStringLiteral("The Glass Coast"));
    // The test never chose a type, so this is the one a project gets by default.
    EXPECT_EQ(projects.front().type, protocol::ProjectType::fiction);

    // Back to the project step: it is shown as made, and Next makes no second one.
    QTest::mouseClick(shown->backButton(), Qt::LeftButton);
    ASSERT_TRUE(atStep(shown, 3));
    EXPECT_FALSE(shown->projectField()->edit()->isEnabled());
    EXPECT_EQ(shown->findChild<QLabel *>(QStringLiteral("projectCreated"))->text(), QStringLiteral("Created \"The Glass Coast\"."));
    shoot(*app, shown, QStringLiteral("05-project-made"));
    QTest::mouseClick(shown->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(atStep(shown, 4));
    EXPECT_EQ(storedProjects(*app).size(), 1u);

    EXPECT_EQ(shown->findChild<QLabel *>(QStringLiteral("bookIntro"))->text(),
              QStringLiteral("Add your first book to \"The Glass Coast\". It starts with a first chapter and scene, ready for your words."));
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == shown->bookField()->edit(); }));
    typeKeys(shown->bookField()->edit(), QStringLiteral("Tidewater"));
    shoot(*app, shown, QStringLiteral("06-book"));
    pressEnter(shown->bookField()->edit());
    ASSERT_TRUE(atStep(shown, 5));
    EXPECT_EQ(storedProfile(*app).setupStep, 4);
    projects = storedProjects(*app);
    ASSERT_EQ(projects.size(), 1u);
    // The book list is optional, so its presence is asserted before it is opened; a failed ASSERT
    // leaves the test there.
    ASSERT_TRUE(projects.front().books.has_value());
    ASSERT_EQ(projects.front().books->size(), 1u);
    EXPECT_EQ(projects.front().books->front().title, QStringLiteral("Tidewater"));
    // The book has somewhere to write in: its draft holds "Chapter 1" with its first scene.
    protocol::Client &client = *app->container().read(clientProvider);
    // Chapters hang from a draft, not from the book, hence two requests: the book's id gives its
    // draft, and the draft's id gives the chapters with their scenes.
    const protocol::RecordList<protocol::Draft> drafts = protocol::testing::finish(client.projects.getDraftsForBook(projects.front().books->front().id));
    ASSERT_EQ(drafts.size(), 1u);
    const protocol::RecordList<protocol::Chapter> chapters = protocol::testing::finish(client.projects.getChaptersAndScenesForDraft(drafts.front().id));
    ASSERT_EQ(chapters.size(), 1u);
    EXPECT_EQ(chapters.front().title, QStringLiteral("Chapter 1"));
    ASSERT_TRUE(chapters.front().scenes.has_value());
    EXPECT_EQ(chapters.front().scenes->size(), 1u);

    // AI left off: stored by Finish only, and the set-up ends in the Workspace.
    EXPECT_FALSE(shown->skipButton()->isVisible());
    EXPECT_EQ(shown->primaryButton()->text(), QStringLiteral("Finish"));
    // Space toggles the switch, so it is pressed only when the switch is on; otherwise it would
    // turn AI on.
    if (shown->aiSwitch()->isChecked()) {
        shown->aiSwitch()->setFocus();
        QTest::keyClick(shown->aiSwitch(), Qt::Key_Space);
    }
    EXPECT_FALSE(shown->aiSwitch()->isChecked());
    EXPECT_EQ(shown->findChild<QLabel *>(QStringLiteral("aiChoiceLabel"))->text(), QStringLiteral("AI features off"));
    EXPECT_TRUE(storedProfile(*app).aiEnabled) << "nothing stored before Finish";
    shoot(*app, shown, QStringLiteral("07-ai-choice"));
    QTest::mouseClick(shown->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(wizardGone(*app));
    auto *home = app->window().findChild<MyHomePage *>();
    ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::workspace; }));
    EXPECT_FALSE(storedProfile(*app).aiEnabled);
    // Finish leaves the step at 4.
    EXPECT_EQ(storedProfile(*app).setupStep, 4);
    screenshot(app->window(), QStringLiteral("setup-wizard-08-workspace"));

    // Finished: the next start offers nothing.
    app.reset();
    app = start();
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    // An absence cannot be waited for. Pending work is given time to run first, or the check could
    // pass merely because the wizard had not been made yet.
    protocol::testing::settle();
    EXPECT_TRUE(app->window().findChildren<SetupWizardDialog *>().isEmpty());
}

TEST_F(SetupWizardRun, SkipForNowStoresNothingAndTheWizardComesBackAtTheNextStart)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    SetupWizardDialog *shown = wizard(*app);
    ASSERT_NE(shown, nullptr);
    QTest::mouseClick(shown->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(atStep(shown, 1));
    typeKeys(shown->penNameField()->edit(), QStringLiteral("Never Saved"));
    QTest::mouseClick(shown->skipButton(), Qt::LeftButton);
    ASSERT_TRUE(wizardGone(*app));
    const protocol::AuthorProfile stored = storedProfile(*app);
    // Leaving the welcome page records nothing, and the pen name page was never completed, so the
    // count is still 0.
    EXPECT_EQ(stored.setupStep, 0);
    EXPECT_NE(stored.penName, QStringLiteral("Never Saved"));
    EXPECT_NE(app->window().findChild<MyHomePage *>()->currentSection(), BrevadineSection::workspace);

    app.reset();
    app = start();
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    shown = wizard(*app);
    ASSERT_NE(shown, nullptr);
    // With nothing completed the wizard starts again from the welcome page, not from the pen name
    // where it was skipped.
    EXPECT_EQ(shown->currentStep(), 0);
}

} // namespace
} // namespace brevadine::app
