// tests/shell/shell_run_test.cpp: start-up, registration and sign-in, the main window, a restart
// that keeps the author signed in and the chosen colours, and a silent server that shows the
// error screen until Retry finds it answering.
#include "app/components/modal_barrier.h"
#include "app/components/snack_bar.h"
#include "app/screens/force_password_change_dialog.h"
#include "app/screens/sign_in_form.h"
#include "app/screens/sign_in_screen.h"
#include "app/screens/startup_screens.h"
#include "app/shell/home_page.h"
#include "app/shell/main_app.h"
#include "app/shell/marked_session_store.h"
#include "app/shell/my_app.h"
#include "app/state/navigation_state.h"
#include "app/state/preference_store.h"
#include "app/state/presence.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "server/local_server.h"
#include "server/storage/record_store.h"
#include "app/state/app_context.h"
#include "tests/shell/shell_run_fixture.h"

#include <QAction>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPushButton>
#include <QTcpSocket>

namespace brevadine::app {
namespace {

using namespace shell_run;

// The store as the application keeps it: the keychain (here the shared memory) with its marker.
class MarkedSessionRun : public ShellRun
{
protected:
    MarkedSessionRun()
    {
        // start() prefers sessionStore when it is set, so filling it here is enough. The function
        // runs once per start: a fresh MarkedSessionStore wraps a fresh SharedSessionStore, while
        // sessions and the marker's path stay the same, and that is how one start sees what the
        // previous one kept.
        sessionStore = [this] { return std::make_unique<MarkedSessionStore>(std::make_unique<SharedSessionStore>(sessions), marker()); };
    }
    // The marker lives in the test's temporary folder, so it outlasts each MainApp but not the
    // test.
    [[nodiscard]] QString marker() const { return dir.filePath(QStringLiteral("session-kept")); }
};

// Three starts share one profile: the first registers and leaves a session with its marker, the
// second finds both and signs out, and the third finds neither. The inner scopes matter, because
// each application must be gone, and its port free, before the next one starts.
TEST_F(MarkedSessionRun, WithNoSessionKeptTheFormComesFirstAndASignInMadeBeforeTheServerListensGoesOnceItDoes)
{
    {
        std::unique_ptr<MainApp> app = start();
        EXPECT_EQ(app->window().findChild<SplashScreen *>(), nullptr) << "nothing to wait for: no splash";
        enter(*app);   // its calls wait for the address, taken after the form's first frame
        EXPECT_TRUE(QFileInfo::exists(marker()));
    }
    {
        // A kept session: the splash, as the session is read and checked before any screen.
        std::unique_ptr<MainApp> app = start();
        // start() shows the window without turning the event loop, so this is the phase chosen
        // during construction, before any call could be answered.
        EXPECT_EQ(app->bootstrap().phase(), AppBootstrap::Phase::Splash);
        ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
        // finish() waits for the sign-out, so the marker can be checked at once and the third
        // start begins without a session.
        protocol::testing::finish(app->bootstrap().sessionManager()->signOut());
        EXPECT_FALSE(QFileInfo::exists(marker()));
    }
    std::unique_ptr<MainApp> app = start();
    ShellWindow &window = app->window();
    ASSERT_EQ(app->bootstrap().phase(), AppBootstrap::Phase::Root);
    // Nothing has run yet, so nothing listens: the author signs in all the same.
    type(find<QLineEdit>(window, QStringLiteral("emailField")), QString::fromLatin1(kEmail));
    type(find<QLineEdit>(window, QStringLiteral("passwordField")), QString::fromLatin1(kPassword));
    QPushButton *signIn = find<QPushButton>(window, QStringLiteral("signInButton"));
    // Checked without spinUntil on purpose: turning the event loop here would let the embedded
    // server start, and the next assertion needs it still absent.
    ASSERT_TRUE(signIn->isEnabled());
    ASSERT_EQ(app->bootstrap().embeddedServer().server(), nullptr);
    // The click comes while there is no server. The spin that follows is what lets the server come
    // up and the waiting sign-in go through.
    signIn->click();
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    EXPECT_TRUE(signInScreen(*app)->isSignedIn());
    EXPECT_EQ(SnackBar::current(&window), nullptr) << "no refusal was shown on the way";
    EXPECT_TRUE(QFileInfo::exists(marker()));
}

// Builds the one state the marker cannot describe: session text in the store, no marker file, and
// a server that no longer knows the session. The rows are deleted while the first application is
// alive, since the embedded server is reached through it.
TEST_F(MarkedSessionRun, ASessionKeptWithoutItsMarkerIsReadAfterTheFormAndStillCheckedWithTheServer)
{
    {
        std::unique_ptr<MainApp> app = start();
        enter(*app);
        // The server forgets the session; the keychain still holds it, from before the marker.
        app->bootstrap().embeddedServer().server()->database().run(QStringLiteral("DELETE FROM sessions"));
    }
    // QFile::remove returns false for a file that is not there, so this also proves that the first
    // run wrote the marker.
    ASSERT_TRUE(QFile::remove(marker()));
    // The text outlives the first application because the fixture holds the memory store through a
    // shared pointer. Without this check, the later wait for an empty store could pass with
    // nothing ever kept.
    ASSERT_TRUE(sessions->text.has_value());
    std::unique_ptr<MainApp> app = start();
    ASSERT_EQ(app->bootstrap().phase(), AppBootstrap::Phase::Root) << "no marker: the form comes first";
    // Read after the form's first frame, the session is still checked, and the refusal ends it.
    ASSERT_TRUE(spinUntil([&] { return !sessions->text.has_value(); })) << "the refused session was kept";
    ASSERT_TRUE(spinUntil([&] { return signInScreen(*app)->form()->isVisible(); }));
    EXPECT_FALSE(signInScreen(*app)->isSignedIn());
    EXPECT_FALSE(QFileInfo::exists(marker()));
}

// One long run in which the steps build on each other: the account registered first is used for
// the later sign-ins, and the palette chosen near the end is what the restart must show. A step
// moved or removed changes the starting state of those after it.
TEST_F(ShellRun, RegistersSignsInShowsTheMainWindowAndStaysSignedInAcrossARestart)
{
    std::unique_ptr<MainApp> app = start();
    ShellWindow &window = app->window();
    // This run uses the plain store without a marker, so the application opens on the splash even
    // though no session is kept.
    EXPECT_EQ(app->bootstrap().phase(), AppBootstrap::Phase::Splash);
    EXPECT_NE(window.findChild<SplashScreen *>(), nullptr);
    screenshot(window, QStringLiteral("01-splash"));
    // Stays empty until Root is first reached, and later changes to Root do not overwrite it. If
    // the signal were missed, the empty value would differ from true and the check below would
    // fail rather than pass unnoticed.
    std::optional<bool> startingAtForm;
    // The server's state has to be taken inside the signal. By the time a spin returns, more
    // events may have run and the server may have finished starting.
    QObject::connect(&app->bootstrap(), &AppBootstrap::phaseChanged, [&](AppBootstrap::Phase phase) {
        if (phase == AppBootstrap::Phase::Root && !startingAtForm)
            startingAtForm = app->bootstrap().embeddedServer().isStarting();
    });

    ASSERT_TRUE(spinUntil([&] { return app->bootstrap().phase() == AppBootstrap::Phase::Root; }));
    ASSERT_NE(app->bootstrap().embeddedServer().server(), nullptr) << "nothing answered, so the application serves itself";
    EXPECT_EQ(startingAtForm, true) << "the form is up before the server's database opens; its calls wait for it";
    SignInScreen *gate = signInScreen(*app);
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isSignedIn());
    screenshot(window, QStringLiteral("02-sign-in"));

    // Registration: the local server has no web site, so "Sign up" stays in the application.
    SignInForm *form = gate->form();
    find<QPushButton>(window, QStringLiteral("signUpLink"))->click();
    ASSERT_EQ(form->page(), SignInForm::Page::Register);
    type(find<QLineEdit>(window, QStringLiteral("emailField")), QString::fromLatin1(kEmail));
    QPushButton *sendCode = find<QPushButton>(window, QStringLiteral("startRegistrationButton"));
    // The wait keeps the click from landing on a disabled button, which Qt ignores; the test would
    // then hang on the next page until the spin gives up.
    ASSERT_TRUE(spinUntil([&] { return sendCode->isEnabled(); }));
    sendCode->click();
    ASSERT_TRUE(spinUntil([&] { return form->page() == SignInForm::Page::RegisterCode; }));
    screenshot(window, QStringLiteral("03-verification-code"));
    // Read only after the code page is up, when the server has logged the code. codeFromLog()
    // keeps the last match for the address, so with two codes in the log the newer one is used.
    type(find<QLineEdit>(window, QStringLiteral("codeField")), codeFromLog(*app->bootstrap().embeddedServer().server()));
    find<QPushButton>(window, QStringLiteral("verifyButton"))->click();
    ASSERT_TRUE(spinUntil([&] { return form->page() == SignInForm::Page::RegisterPassword; }));
    QPushButton *create = find<QPushButton>(window, QStringLiteral("finishButton"));
    // Five characters must leave the button disabled. type() clears the field first, so the next
    // entry replaces this one instead of extending it.
    type(find<QLineEdit>(window, QStringLiteral("newPasswordField")), QStringLiteral("short"));
    EXPECT_FALSE(create->isEnabled());
    type(find<QLineEdit>(window, QStringLiteral("newPasswordField")), QString::fromLatin1(kPassword));
    ASSERT_TRUE(create->isEnabled());
    create->click();
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    screenshot(window, QStringLiteral("04-main-window-after-registration"));

    // A session the server ends brings the form back with the notice that says so.
    protocol::SessionManager *sessionManager = app->bootstrap().sessionManager();
    // Removes the session on the server's side alone; the client still believes it is signed in
    // until the refresh below meets the missing row.
    app->bootstrap().embeddedServer().server()->database().run(QStringLiteral("DELETE FROM sessions"));
    // The call's result is dropped here. What counts is what the window shows, and the next spin
    // waits for that.
    protocol::testing::start(sessionManager->refresh(true));
    // The three conditions are awaited together because the notice may come after the form.
    // current() gives null while no bar is shown, and its text is read right after this.
    ASSERT_TRUE(spinUntil([&] { return !gate->isSignedIn() && form->isVisible() && SnackBar::current(&window); }));
    EXPECT_EQ(SnackBar::current(&window)->text(), SignInScreen::kSessionEndedText);
    screenshot(window, QStringLiteral("04b-session-expired"));
    // Takes the expiry notice away, so that the later check for no notice after a deliberate
    // sign-out is not confused by this one.
    SnackBar::current(&window)->hide();

    // The author's own sign-out says nothing of an expiry; signing in with the password enters again.
    form->showPage(SignInForm::Page::Login);
    type(find<QLineEdit>(window, QStringLiteral("emailField")), QString::fromLatin1(kEmail));
    type(find<QLineEdit>(window, QStringLiteral("passwordField")), QString::fromLatin1(kPassword));
    find<QPushButton>(window, QStringLiteral("signInButton"))->click();
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    protocol::testing::start(sessionManager->signOut());
    ASSERT_TRUE(spinUntil([&] { return !gate->isSignedIn() && form->isVisible(); }));
    // The absence of a notice cannot be awaited, so a fixed number of event rounds gives a late
    // one the chance to appear before the check.
    for (int frame = 0; frame < 5; ++frame)   // the notice would come after the next frame
        QApplication::processEvents();
    EXPECT_EQ(SnackBar::current(&window), nullptr);
    screenshot(window, QStringLiteral("04c-signed-out-without-notice"));
    form->showPage(SignInForm::Page::Login);
    type(find<QLineEdit>(window, QStringLiteral("emailField")), QString::fromLatin1(kEmail));
    type(find<QLineEdit>(window, QStringLiteral("passwordField")), QStringLiteral("not the password"));
    QPushButton *signIn = find<QPushButton>(window, QStringLiteral("signInButton"));
    ASSERT_TRUE(spinUntil([&] { return signIn->isEnabled(); }));
    signIn->click();
    // The form must also be idle again, not just the bar visible, because the next step submits
    // the same form with Enter.
    ASSERT_TRUE(spinUntil([&] { return SnackBar::current(&window) != nullptr && !form->isBusy(); }));
    EXPECT_EQ(SnackBar::current(&window)->text(),
              QStringLiteral("Authentication failed: Invalid email or password. Please check your credentials and try again."));
    EXPECT_FALSE(gate->isSignedIn());
    QLineEdit *password = find<QLineEdit>(window, QStringLiteral("passwordField"));
    // Only the password is typed again; the address from the failed attempt is still in its field.
    type(password, QString::fromLatin1(kPassword));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);   // Enter in a field signs in
    // sendEvent delivers the key before it returns, so an event on the stack is fine and isBusy()
    // can be read on the next line, before any answer could arrive.
    QApplication::sendEvent(password, &enter);
    EXPECT_TRUE(form->isBusy());
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    screenshot(window, QStringLiteral("05-main-window-signed-in"));
    // The main window keeps the author's streams open: presence, notifications, release notices.
    server::LocalServer &embedded = *app->bootstrap().embeddedServer().server();
    // At least three, one for each stream named above; further streams do not break the check.
    ASSERT_TRUE(spinUntil([&] { return embedded.openStreamCount() >= 3; }));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);   // typing counts as activity
    QApplication::sendEvent(&window, &key);
    EXPECT_EQ(presenceProvider.notifier(app->container()).state().ownStatus, u"active");

    // A section asked for by another view is shown; the others keep their panes.
    auto *home = window.findChild<MyHomePage *>();
    EXPECT_EQ(home->content()->count(), kSectionPaneCount);
    // The provider works as a request, not as state: once the window has switched, it is back to
    // nullopt, as checked below. Left set, the old request would remain for readers to find.
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::projects);
    ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::projects; }));
    EXPECT_EQ(home->content()->currentWidget()->property("section").toString(), QStringLiteral("projects"));
    EXPECT_EQ(app->container().read(requestedSectionProvider), std::nullopt);
    screenshot(window, QStringLiteral("06-projects-section"));

    // Colours chosen in this run are the colours of the next.
    const BrevadinePalette &forest = BrevadinePalette::byId(QStringLiteral("forestInk"));
    // As alpha, red, green and blue this is 255, 228, 87 and 46. QColor::rgba() packs its channels
    // in the same order, so the palette can be compared with it as one number.
    constexpr Argb kAccent = 0xFFE4572E;
    protocol::testing::start(themePaletteProvider.notifier(app->container()).setPalette(forest));
    protocol::testing::start(accentColorProvider.notifier(app->container()).setColor(kAccent));
    // Captures app by reference and reads the container at each call. After the restart the same
    // lambda therefore reports the new application's colours; it must not be called while app is
    // empty.
    const auto colors = [&] { return app->container().read(brevadineColorsProvider); };
    ASSERT_TRUE(spinUntil([&] { return colors().surface1 == forest.surface1; }));
    // A second colour of the palette shows that more than the awaited surface colour has changed.
    EXPECT_EQ(colors().midnight, forest.midnight);
    // The theme fades in: the application's palette reaches the accent once the fade is over.
    ASSERT_TRUE(spinUntil([&] { return QApplication::palette().color(QPalette::Button).rgba() == kAccent; }));
    screenshot(window, QStringLiteral("07-forest-ink-palette"));
    // The same palette again (same id, same colours) rebuilds nothing.
    auto *root = window.findChild<MyApp *>();
    // The counter is taken after the fade has ended, so that rebuilds belonging to the first
    // change are not charged to the second.
    const int rebuilds = root->colorRebuilds();
    BrevadinePalette same = forest;
    // Only the name differs from the palette in use, so an equality check that included the name
    // would cause a rebuild and fail here.
    same.name = QStringLiteral("Forest Ink, renamed");
    protocol::testing::start(themePaletteProvider.notifier(app->container()).setPalette(same));
    QApplication::processEvents();
    EXPECT_EQ(root->colorRebuilds(), rebuilds);
    // The profile carries the choice too, and the next start reads it from there as well.
    const protocol::Uuid authorId = appContext(app->container()).authorProfile->id;
    server::RecordStore &records = app->bootstrap().embeddedServer().server()->records();
    // The restart must not come before this holds, or the server could go down with the choice
    // unsaved. The accent is compared as qint64 because 0xFFE4572E is 4293154606, above the
    // 2147483647 that a signed 32-bit integer can hold.
    ASSERT_TRUE(spinUntil([&] {
        const std::optional<protocol::AuthorProfile> stored = records.find<protocol::AuthorProfile>(authorId);
        return stored->themePalette == forest.id && stored->accentColor == qint64(kAccent);
    }));

    // Must come before start(): in a plain app = start() the new application would be built while
    // the old one still held the port and the profile. From here on window, gate, form, home, root
    // and records refer to destroyed objects, so the rest goes through app and colors().
    app.reset();
    app = start();
    ASSERT_TRUE(spinUntil([&] { return app->bootstrap().phase() == AppBootstrap::Phase::Root; }));
    EXPECT_TRUE(signInScreen(*app)->isSignedIn()) << "the stored session is restored without a form";
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    ASSERT_TRUE(spinUntil([&] { return colors().surface1 == forest.surface1; }));
    EXPECT_EQ(colors().info, forest.info);
    ASSERT_TRUE(spinUntil([&] { return QApplication::palette().color(QPalette::Button).rgba() == kAccent; }));
    screenshot(app->window(), QStringLiteral("08-restarted-signed-in"));
}

// The launch loads the manuscript's and code's fonts only once the first screen is up; a kept
// session builds the signed-in pages before that, and their scenes must be laid out in them.
TEST_F(ShellRun, AKeptSessionBuildsItsPagesWithTheManuscriptFontLoaded)
{
    // This server takes the port that start() will give the application, so the application finds
    // it answering. The account can then exist before the application's first start, without
    // building one whose launch would load the fonts.
    server::ServerOptions serverOptions;
    serverOptions.port = port;
    serverOptions.dataDir = dir.filePath(QStringLiteral("server"));
    serverOptions.passwordIterations = 1000;
    serverOptions.logToStderr = false;
    server::LocalServer server(serverOptions);
    server.start();
    {
        // The scope ends the client and its session manager before the application starts. What is
        // left is the session text in sessions, which the default store of start() reads.
        protocol::Client client(server.baseUrl());
        protocol::SessionManager device(*sessions);   // the store the next start reads
        device.attach(client);
        protocol::EmailSignIn flow(client, device);
        // The order is fixed: the request makes the server log a code, the code opens the way to
        // the password, and the password completes the account. finish() waits for each step, so
        // the log holds the code when it is read.
        protocol::testing::finish(flow.startRegistration(QString::fromLatin1(kEmail)));
        protocol::testing::finish(flow.verifyRegistrationCode(codeFromLog(server)));
        protocol::testing::finish(flow.finishRegistration(QString::fromLatin1(kPassword)));
    }
    // With the family already installed, hasFamily() would be true at any moment and the test
    // would pass whatever the launch did.
    ASSERT_FALSE(QFontDatabase::hasFamily(kManuscriptFamily)) << "the system has the family: nothing to show";

    std::unique_ptr<MainApp> app = start();
    // Records whether the font was there at the first change to Root. Asking after the spin would
    // be too late, as the font might have been loaded in between.
    std::optional<bool> loadedAtRoot;
    QObject::connect(&app->bootstrap(), &AppBootstrap::phaseChanged, [&](AppBootstrap::Phase phase) {
        if (phase == AppBootstrap::Phase::Root && !loadedAtRoot)
            loadedAtRoot = QFontDatabase::hasFamily(kManuscriptFamily);
    });
    ASSERT_TRUE(spinUntil([&] { return app->bootstrap().phase() == AppBootstrap::Phase::Root; }));
    ASSERT_TRUE(signInScreen(*app)->isSignedIn()) << "the kept session is restored without a form";
    EXPECT_EQ(loadedAtRoot, true) << "the pages were built before the manuscript's font was loaded";
    EXPECT_TRUE(QFontDatabase::hasFamily(kCodeFamily));
    // The connected lambda refers to loadedAtRoot, which is declared after app and would be
    // destroyed before it. Ending the application here also closes its connections while the
    // server still runs.
    app.reset();
}

// Prepares an author who must change the password: the account is made by a separate client, the
// flag is written straight into the server's records, and the sign-in then goes through the
// visible form. Call registerMarkedAuthor() once the application is at Root, as it dereferences
// the embedded server.
class ForcedPasswordChangeRun : public ShellRun
{
protected:
    // Registers through the protocol as another device would, then marks the profile.
    void registerMarkedAuthor(MainApp &app)
    {
        server::LocalServer &server = *app.bootstrap().embeddedServer().server();
        // A store of its own, not sessions: the application under test must stay signed out until
        // the form is used.
        protocol::testing::MemorySessionStore store;
        protocol::Client client(server.baseUrl());
        protocol::SessionManager device(store);
        device.attach(client);
        protocol::EmailSignIn flow(client, device);
        const QString email = QString::fromLatin1(kEmail);
        protocol::testing::finish(flow.startRegistration(email));
        protocol::testing::finish(flow.verifyRegistrationCode(codeFromLog(server)));
        protocol::testing::finish(flow.finishRegistration(QString::fromLatin1(kPassword)));
        protocol::AuthorProfile profile = *protocol::testing::finish(client.author.getAuthorProfile(device.session()->authUserId));
        profile.mustChangePassword = true;
        // Writes past the protocol, directly into the records, with the profile as its own owner.
        // It has to happen before the form signs in, so that the sign-in meets the flag.
        server.records().put(profile, server::RecordPlace{.ownerId = profile.id});
        m_profileId = profile.id;
    }

    // An ASSERT that fails in here leaves only this helper, not the calling test, which goes on to
    // its next line.
    void signInThroughTheForm(MainApp &app)
    {
        SignInForm *form = signInScreen(app)->form();
        type(find<QLineEdit>(app.window(), QStringLiteral("emailField")), QString::fromLatin1(kEmail));
        type(find<QLineEdit>(app.window(), QStringLiteral("passwordField")), QString::fromLatin1(kPassword));
        QPushButton *signIn = find<QPushButton>(app.window(), QStringLiteral("signInButton"));
        ASSERT_TRUE(spinUntil([&] { return signIn->isEnabled() && !form->isBusy(); }));
        signIn->click();
        // An idle form means that the attempt has ended, not that the main window is open. Here
        // the dialog is still to come, and the callers wait for it themselves.
        ASSERT_TRUE(spinUntil([&] { return !form->isBusy(); }));
        // A bar at this point carries a refusal. Reporting its text explains the failure better
        // than the timeout that would follow while waiting for the dialog.
        if (SnackBar *snack = SnackBar::current(&app.window()))
            ADD_FAILURE() << snack->text().toStdString();
    }

    protocol::Uuid m_profileId;
};

TEST_F(ForcedPasswordChangeRun, TheDialogLetsInOnlyWithAPasswordThatMeetsTheRules)
{
    std::unique_ptr<MainApp> app = start();
    ASSERT_TRUE(spinUntil([&] { return app->bootstrap().phase() == AppBootstrap::Phase::Root; }));
    registerMarkedAuthor(*app);
    signInThroughTheForm(*app);
    ForcePasswordChangeDialog *dialog = nullptr;
    // The null name leaves the search to type and visibility. The assignment inside the condition
    // keeps the pointer from the round in which the dialog was first seen.
    ASSERT_TRUE(spinUntil([&] { return (dialog = find<ForcePasswordChangeDialog>(app->window(), QString())) != nullptr; }));
    EXPECT_FALSE(signInScreen(*app)->isSignedIn());
    EXPECT_TRUE(signInScreen(*app)->form()->isVisible()) << "the form stays behind the dialog";

    QPushButton *set = find<QPushButton>(*dialog, QStringLiteral("setPassword"));
    // Both fields get the same text, so a mismatch cannot be what keeps the button disabled; the
    // 11 characters are. The 14 characters of "WinterBook2- x" are accepted further down.
    type(find<QLineEdit>(*dialog, QStringLiteral("newPassword")), QStringLiteral("WinterBok2!"));   // 11 characters
    type(find<QLineEdit>(*dialog, QStringLiteral("confirmPassword")), QStringLiteral("WinterBok2!"));
    EXPECT_FALSE(set->isEnabled());
    type(find<QLineEdit>(*dialog, QStringLiteral("newPassword")), QStringLiteral("WinterBook2- x"));   // every character stays
    EXPECT_EQ(find<QLineEdit>(*dialog, QStringLiteral("newPassword"))->text(), QStringLiteral("WinterBook2- x"));
    // Long enough at 13 characters but different from the first field, so this time the mismatch
    // alone must block the button.
    type(find<QLineEdit>(*dialog, QStringLiteral("confirmPassword")), QStringLiteral("WinterBook2!y"));
    EXPECT_FALSE(set->isEnabled());
    QLabel *mismatch = find<QLabel>(*dialog, QStringLiteral("mismatch"));
    ASSERT_NE(mismatch, nullptr);
    EXPECT_EQ(mismatch->text(), QStringLiteral("Passwords do not match."));
    // QDialog::reject() would normally hide the dialog, which would let the author slip past the
    // change; here it has to stay open.
    dialog->reject();   // Escape
    EXPECT_TRUE(dialog->isVisible());
    auto *barrier = app->window().findChild<ModalBarrier *>();
    ASSERT_NE(barrier, nullptr);
    EXPECT_TRUE(barrier->isVisible()) << "the window behind the dialog is dimmed";
    // Both fields are left revealed for the picture. Triggering the first one's action again
    // afterwards shows that it toggles back to hidden.
    for (const char *name : {"newPassword", "confirmPassword"}) {
        QLineEdit *field = find<QLineEdit>(*dialog, QString::fromLatin1(name));
        auto *reveal = field->findChild<QAction *>(QStringLiteral("revealPassword"));
        ASSERT_NE(reveal, nullptr) << name;
        reveal->trigger();
        EXPECT_EQ(field->echoMode(), QLineEdit::Normal) << name;
    }
    screenshotWithDialog(app->window(), *dialog, QStringLiteral("11-forced-password-change"));
    find<QLineEdit>(*dialog, QStringLiteral("newPassword"))->findChild<QAction *>(QStringLiteral("revealPassword"))->trigger();
    EXPECT_EQ(find<QLineEdit>(*dialog, QStringLiteral("newPassword"))->echoMode(), QLineEdit::Password);

    type(find<QLineEdit>(*dialog, QStringLiteral("confirmPassword")), QStringLiteral("WinterBook2- x"));
    ASSERT_TRUE(set->isEnabled());
    set->click();
    // Read before the event loop turns, while the request cannot have been answered, so a second
    // click could not send another.
    EXPECT_FALSE(set->isEnabled()) << "one request at a time";
    // Searches again instead of asking the old pointer, since the dialog may have been deleted
    // when it closed.
    ASSERT_TRUE(spinUntil([&] { return !find<ForcePasswordChangeDialog>(app->window(), QString()); }));
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));
    // findChild() also finds hidden widgets, so null means that the barrier is gone and not merely
    // invisible.
    EXPECT_EQ(app->window().findChild<ModalBarrier *>(), nullptr);
    EXPECT_FALSE(app->bootstrap().embeddedServer().server()->records().find<protocol::AuthorProfile>(m_profileId)->mustChangePassword);
}

TEST_F(ForcedPasswordChangeRun, SigningOutInsteadLeavesTheFormWithoutANotice)
{
    std::unique_ptr<MainApp> app = start();
    ASSERT_TRUE(spinUntil([&] { return app->bootstrap().phase() == AppBootstrap::Phase::Root; }));
    registerMarkedAuthor(*app);
    signInThroughTheForm(*app);
    ForcePasswordChangeDialog *dialog = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (dialog = find<ForcePasswordChangeDialog>(app->window(), QString())) != nullptr; }));
    find<QPushButton>(*dialog, QStringLiteral("signOutInstead"))->click();
    // Both must hold: the session has ended and the dialog has closed. Either may come first.
    ASSERT_TRUE(spinUntil([&] { return !app->bootstrap().sessionManager()->session() && !find<ForcePasswordChangeDialog>(app->window(), QString()); }));
    EXPECT_FALSE(signInScreen(*app)->isSignedIn());
    EXPECT_TRUE(signInScreen(*app)->form()->isVisible());
    // One more round of events lets a notice queued by the sign-out appear before its absence is
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(SnackBar::current(&app->window()), nullptr);
}

// Accepts connections and never answers, as a hung server does.
class SilentServer : public QTcpServer
{
public:
    // Replaces the default handling, so no pending connection is queued and newConnection is not
    // emitted. As a child of the server, the socket is found by openConnections() and deleted with
    // the server. deleteLater is needed because the socket is still emitting disconnected at that
    // moment.
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
    // Connections a client still holds open, waiting for an answer.
    [[nodiscard]] qsizetype openConnections() const
    {
        // The state is checked because a closed socket remains a child until its deferred deletion
        // runs: with one connected and one just closed, the result is 1, not 2.
        qsizetype open = 0;
        for (const QTcpSocket *socket : findChildren<QTcpSocket *>())
            open += socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return open;
    }
};

TEST_F(ShellRun, ASilentServerShowsTheErrorScreenAndRetryRecoversOnceItAnswers)
{
    auto silent = std::make_unique<SilentServer>();
    // Has to listen before start(), so that the application finds the port taken and does not
    // start its own server.
    ASSERT_TRUE(silent->listen(QHostAddress::LocalHost, port));
    // The short limit of 1.5 seconds brings the error screen up quickly; the default would only
    // lengthen the wait.
    std::unique_ptr<MainApp> app = start(std::chrono::milliseconds(1'500));
    ASSERT_TRUE(spinUntil([&] { return app->bootstrap().phase() == AppBootstrap::Phase::Error; }));
    EXPECT_EQ(app->bootstrap().embeddedServer().server(), nullptr) << "something listened, so nothing was started";
    auto *screen = app->window().findChild<StartupErrorScreen *>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->detail(), nullptr);
    EXPECT_TRUE(screen->detail()->text().contains(QStringLiteral("did not answer"))) << screen->detail()->text().toStdString();
    screenshot(app->window(), QStringLiteral("09-start-up-error"));
    // The attempt that ran out of time was cancelled: nothing of it still waits on the server,
    // where a late answer could renew the session under the next attempt.
    EXPECT_TRUE(spinUntil([&] { return silent->openConnections() == 0; }));

    // Frees the port, which the answering server below must take over because the application
    // keeps the address it was started with.
    silent.reset();
    server::ServerOptions options;
    options.port = port;
    options.dataDir = dir.filePath(QStringLiteral("peer"));
    options.logToStderr = false;
    server::LocalServer peer(options);
    peer.start();
    find<QPushButton>(app->window(), QStringLiteral("retryButton"))->click();
    // Checked directly after the click, before any event runs: Retry returns to the splash at
    // once. The error screen found earlier is not used again from here.
    EXPECT_EQ(app->bootstrap().phase(), AppBootstrap::Phase::Splash);
    ASSERT_TRUE(spinUntil([&] { return app->bootstrap().phase() == AppBootstrap::Phase::Root; }));
    EXPECT_NE(signInScreen(*app), nullptr);
    screenshot(app->window(), QStringLiteral("10-retry-recovered"));
    // peer is declared after app and would otherwise be destroyed first, leaving the application
    // running without its server during the teardown.
    app.reset();
}

} // namespace
} // namespace brevadine::app
