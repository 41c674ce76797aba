// tests/shell/sign_in_run_test.cpp: the sign-in screen as a new author meets it: the whole form
// inside the window at every width, the theme's typefaces really drawn, every step taken with
// the keyboard alone, a keychain that never answers, and the larger text scale.
#include "app/components/modal_barrier.h"
#include "app/components/window_controls.h"
#include "app/screens/branding_panel.h"
#include "app/screens/force_password_change_dialog.h"
#include "app/screens/sign_in_form.h"
#include "app/screens/startup_screens.h"
#include "app/shell/my_app.h"
#include "app/theme/text_scaler.h"
#include "app/theme/appearance_state.h"
#include "app/theme/theme_fonts.h"
#include "protocol/auth/session_manager.h"
#include "tests/protocol/client/silent_session_store.h"
#include "tests/shell/shell_run_fixture.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>

namespace brevadine::app {
namespace {

using namespace shell_run;

QWidget *focusedWidget()
{
    return QApplication::focusWidget();
}

// A key as the keyboard gives it: to whatever has the focus.
void pressKey(Qt::Key key, const QString &text = {})
{
    QWidget *target = focusedWidget();
    ASSERT_NE(target, nullptr) << "nothing has the focus";
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(focusedWidget() ? focusedWidget() : target, &up);
}

void typeKeys(const QString &text)
{
    for (const QChar c : text)
        pressKey(Qt::Key(c.toUpper().unicode()), QString(c));
}

// Each character as the system hands it over: ASCII as key presses, an emoji as one key press
// carrying both halves, other letters as text committed by an input method.
void typeAnyText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            pressKey(Qt::Key_unknown, text.mid(i++, 2));
        } else if (c.unicode() < 0x80) {
            pressKey(Qt::Key(c.toUpper().unicode()), QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(focusedWidget(), &commit);
        }
    }
}

// Tab until the widget has the focus; false when a whole round of the window did not reach it.
bool tabToWidget(QWidget *wanted)
{
    for (int step = 0; step < 40 && focusedWidget() != wanted; ++step)
        pressKey(Qt::Key_Tab);
    return focusedWidget() == wanted;
}

QRect inWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

class SignInRun : public ShellRun
{
protected:
    std::unique_ptr<MainApp> startToSignIn()
    {
        std::unique_ptr<MainApp> app = start();
        EXPECT_TRUE(spinUntil([&] { return app->bootstrap().phase() == AppBootstrap::Phase::Root; }));
        app->window().activateWindow();
        EXPECT_TRUE(spinUntil([&] { return signInScreen(*app) && signInScreen(*app)->form()->isVisible(); }));
        return app;
    }
    static SignInForm *form(MainApp &app) { return signInScreen(app)->form(); }
};

class SignInWidths : public SignInRun, public ::testing::WithParamInterface<int> {};

TEST_P(SignInWidths, ShowTheWholeFormWithTheBrandingPanelTakingTheRest)
{
    const int width = GetParam();
    std::unique_ptr<MainApp> app = startToSignIn();
    app->window().resize(width, 780);
    QApplication::processEvents();
    SignInScreen *gate = signInScreen(*app);
    const auto *panel = gate->findChild<QScrollArea *>(QStringLiteral("formPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), std::min(SignInScreen::kFormPanelWidth, gate->width()));
    const QRect window = app->window().rect();
    EXPECT_TRUE(window.contains(inWindow(panel))) << "the panel ends at " << inWindow(panel).right();
    for (QWidget *control : form(*app)->findChildren<QWidget *>()) {
        if (control->isVisible() && (qobject_cast<QLineEdit *>(control) || qobject_cast<QPushButton *>(control)))
            EXPECT_TRUE(inWindow(panel).contains(inWindow(control))) << control->objectName().toStdString();
    }
    // The one line of "Don't have an account?" and its link.
    auto *signUp = find<QPushButton>(app->window(), QStringLiteral("signUpLink"));
    ASSERT_NE(signUp, nullptr);
    EXPECT_LE(signUp->parentWidget()->height(), signUp->sizeHint().height() + 4);

    BrandingPanel *branding = gate->brandingPanel();
    if (gate->width() < 600) {
        EXPECT_FALSE(branding->isVisible());
        // Beside the narrow form the screen's own background shows, not what lies under it.
        // Grabbed here only: the headline's large glyphs drawn a second time differ by a shade
        // from the first drawing, which the screenshot below must stay.
        const QImage picture = app->window().grab().toImage();
        const QRect beside = QRect(inWindow(gate)).adjusted(inWindow(panel).right() + 1 - inWindow(gate).left(), 0, 0, 0);
        ASSERT_FALSE(beside.isEmpty());
        for (const QPoint point : {beside.topLeft(), beside.center(), beside.bottomRight()})
            EXPECT_EQ(picture.pixel(point), kStartupBackground) << point.x() << "," << point.y();
    } else {
        EXPECT_EQ(branding->width(), gate->width() - panel->width());
        FittedText *headline = branding->headline();
        EXPECT_LE(inWindow(headline).right(), inWindow(branding).right()) << "the headline shrinks to fit instead";
        EXPECT_EQ(headline->scaleFor(headline->width()) < 1, headline->sizeHint().width() > headline->width());
    }
    screenshot(app->window(), QStringLiteral("sign-in-%1px").arg(width));
}

INSTANTIATE_TEST_SUITE_P(Widths, SignInWidths, ::testing::Values(500, 620, 743, 900, 1200),
                         [](const auto &info) { return std::to_string(info.param) + "px"; });

TEST_F(SignInRun, TheThemeFamiliesAreTheOnesDrawn)
{
    std::unique_ptr<MainApp> app = startToSignIn();
    auto *heading = find<QLabel>(app->window(), QStringLiteral("formHeading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(QFontInfo(heading->font()).family(), kDisplayFamily);
    EXPECT_TRUE(QFontInfo(heading->font()).bold());
    EXPECT_EQ(QFontInfo(signInScreen(*app)->brandingPanel()->headline()->font()).family(), kDisplayFamily);
    EXPECT_TRUE(QFontDatabase::styles(kDisplayFamily).contains(QStringLiteral("Bold Italic")))
        << "\"story\" is set in the shipped italic, not a slanted upright";
    // Every other text of the screen is in Inter, the theme's text face, once it has come: the
    // fields, buttons, links and texts of the form, the badge, the tagline and the quote.
    ASSERT_TRUE(spinUntil([] { return QFontDatabase::hasFamily(kInterFamily); }));
    const QStringList displayed{QStringLiteral("formHeading"), QStringLiteral("brandWord")};
    QList<QWidget *> texts;
    for (QWidget *widget : signInScreen(*app)->findChildren<QWidget *>()) {
        const bool text = qobject_cast<QLabel *>(widget) || qobject_cast<QLineEdit *>(widget) || qobject_cast<QPushButton *>(widget);
        if (text && widget->isVisible() && !displayed.contains(widget->objectName()) && !qobject_cast<WindowButton *>(widget))
            texts << widget;
    }
    BrandingPanel *branding = signInScreen(*app)->brandingPanel();
    texts << branding->tagline() << branding->quote();
    ASSERT_GE(texts.size(), 8);
    for (const QWidget *widget : texts) {
        EXPECT_EQ(QFontInfo(widget->font()).family(), kInterFamily)
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    }
    EXPECT_EQ(QFontInfo(branding->headline()->font()).family(), kDisplayFamily) << "the headings keep the display face";
    EXPECT_EQ(QFontInfo(heading->font()).family(), kDisplayFamily);
    EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Young Serif")))
        << "the book fonts beside the theme's files are the export's, not the interface's";
}

TEST_F(SignInRun, EveryStepGoesWithTheKeyboardAlone)
{
    std::unique_ptr<MainApp> app = startToSignIn();
    ShellWindow &window = app->window();
    SignInForm *steps = form(*app);
    server::LocalServer &server = *app->bootstrap().embeddedServer().server();
    const QString email = QString::fromLatin1(kEmail);
    const QString password = QString::fromLatin1(kPassword);

    // At start the e-mail field has the focus; Tab goes through the form before the window buttons.
    ASSERT_EQ(focusedWidget(), steps->firstFieldOf(SignInForm::Page::Login));
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusedWidget(), find<QLineEdit>(window, QStringLiteral("passwordField")));
    auto *signUp = find<QPushButton>(window, QStringLiteral("signUpLink"));
    ASSERT_TRUE(tabToWidget(signUp));
    pressKey(Qt::Key_Tab);
    EXPECT_NE(qobject_cast<WindowButton *>(focusedWidget()), nullptr) << "the window buttons come after the form";
    screenshot(window, QStringLiteral("keyboard-01-window-button-focused"));

    // Sign up, verification, the password: Enter takes each step.
    ASSERT_TRUE(tabToWidget(signUp));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(steps->page(), SignInForm::Page::Register);
    EXPECT_EQ(focusedWidget(), steps->firstFieldOf(SignInForm::Page::Register));
    // Built when first opened, the page still comes before the window buttons: its step's button
    // waits for an address, so Tab goes to "Back to sign in", then to the buttons.
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusedWidget()->parentWidget(), steps->firstFieldOf(SignInForm::Page::Register)->parentWidget());
    pressKey(Qt::Key_Tab);
    EXPECT_NE(qobject_cast<WindowButton *>(focusedWidget()), nullptr) << "the window buttons come after the page";
    ASSERT_TRUE(tabToWidget(steps->firstFieldOf(SignInForm::Page::Register)));
    typeKeys(email);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return steps->page() == SignInForm::Page::RegisterCode; }));
    EXPECT_EQ(focusedWidget(), steps->firstFieldOf(SignInForm::Page::RegisterCode));
    // This server sends no mail: the page says where the code is instead.
    auto *where = find<QLabel>(window, QStringLiteral("formText"));
    ASSERT_NE(where, nullptr);
    const auto namesTheLog = [&](const QLabel *text) {
        return QString(text->text()).remove(QChar(0x200B)).contains(QDir::toNativeSeparators(server.logPath()));
    };
    EXPECT_TRUE(namesTheLog(where)) << where->text().toStdString();
    EXPECT_FALSE(where->text().contains(QStringLiteral("email has been sent"))) << where->text().toStdString();
    const QString code = codeFromLog(server);
    typeKeys(code.left(3));
    pressKey(Qt::Key_Return);   // a code too short is not sent
    EXPECT_FALSE(steps->actionOf(SignInForm::Page::RegisterCode)->isEnabled());
    EXPECT_EQ(steps->page(), SignInForm::Page::RegisterCode);
    typeKeys(code.mid(3).toUpper());   // the field lower-cases it
    EXPECT_EQ(steps->firstFieldOf(SignInForm::Page::RegisterCode)->text(), code);
    screenshot(window, QStringLiteral("keyboard-02-verification-code"));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return steps->page() == SignInForm::Page::RegisterPassword; }));
    typeKeys(password);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));

    // Sign in: the address is still there, nothing typed as a password is.
    protocol::testing::start(app->bootstrap().sessionManager()->signOut());
    // The address is known: the focus waits in the password field.
    ASSERT_TRUE(spinUntil([&] { return steps->isVisible() && focusedWidget() == find<QLineEdit>(window, QStringLiteral("passwordField")); }));
    EXPECT_EQ(steps->firstFieldOf(SignInForm::Page::Login), find<QLineEdit>(window, QStringLiteral("passwordField")));
    EXPECT_EQ(find<QLineEdit>(window, QStringLiteral("emailField"))->text(), email);
    EXPECT_TRUE(find<QLineEdit>(window, QStringLiteral("passwordField"))->text().isEmpty());
    typeKeys(password);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));

    // The reset request and the new password.
    protocol::testing::start(app->bootstrap().sessionManager()->signOut());
    ASSERT_TRUE(spinUntil([&] { return steps->isVisible() && focusedWidget() == steps->firstFieldOf(SignInForm::Page::Login); }));
    ASSERT_TRUE(tabToWidget(find<QPushButton>(window, QStringLiteral("forgotPasswordLink"))));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(steps->page(), SignInForm::Page::ResetRequest);
    EXPECT_EQ(steps->firstFieldOf(SignInForm::Page::ResetRequest)->text(), email) << "the address comes along";
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return steps->page() == SignInForm::Page::ResetCode; }));
    EXPECT_TRUE(namesTheLog(find<QLabel>(window, QStringLiteral("formText"))));
    typeKeys(codeFromLog(server));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return steps->page() == SignInForm::Page::NewPassword; }));
    EXPECT_EQ(focusedWidget(), steps->firstFieldOf(SignInForm::Page::NewPassword));
    typeKeys(QStringLiteral("SpringBook2028?"));
    pressKey(Qt::Key_Enter);   // the keypad's Enter takes the step like the main one
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); })) << "a new password signs in with it";

    // Signing up again with the registered address: the text is true without telling whether
    // the address has an account.
    protocol::testing::start(app->bootstrap().sessionManager()->signOut());
    ASSERT_TRUE(spinUntil([&] { return steps->isVisible(); }));
    steps->showPage(SignInForm::Page::Register);
    type(steps->firstFieldOf(SignInForm::Page::Register), email);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return steps->page() == SignInForm::Page::RegisterCode; }));
    auto *text = find<QLabel>(window, QStringLiteral("formText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("If this address has no account yet"))) << text->text().toStdString();
    EXPECT_TRUE(text->text().contains(QStringLiteral("Already registered?"))) << text->text().toStdString();
    screenshot(window, QStringLiteral("keyboard-03-registered-address"));
}

// After "Create account" the form moves on to the log-in page behind the check of the new
// account. When it shows again before the workspace does (here the new session ends at once, as
// one the server refuses would), whatever the author goes on typing as the password goes into
// the hidden field: never into the address, where it would stand in plain text.
TEST_F(SignInRun, APasswordTypedAfterSignUpNeverLandsInTheAddress)
{
    std::unique_ptr<MainApp> app = startToSignIn();
    ShellWindow &window = app->window();
    SignInForm *steps = form(*app);
    server::LocalServer &server = *app->bootstrap().embeddedServer().server();
    protocol::SessionManager &sessions = *app->bootstrap().sessionManager();
    const QString email = QString::fromLatin1(kEmail);
    const QString password = QString::fromLatin1(kPassword);

    steps->showPage(SignInForm::Page::Register);
    typeKeys(email);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return steps->page() == SignInForm::Page::RegisterCode; }));
    typeKeys(codeFromLog(server));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return steps->page() == SignInForm::Page::RegisterPassword; }));
    typeKeys(password);
    const QMetaObject::Connection ending = QObject::connect(&sessions, &protocol::SessionManager::sessionChanged, &window, [&sessions] {
        if (sessions.session())
            protocol::testing::start(sessions.signOut());
    }, Qt::QueuedConnection);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return steps->page() == SignInForm::Page::Login && steps->isVisible() && !steps->isBusy()
                                       && !sessions.session() && focusedWidget() != nullptr; }));
    QObject::disconnect(ending);

    typeKeys(password);   // the author types the password again, as it seems not taken
    for (const QLineEdit *field : window.findChildren<QLineEdit *>())
        if (field->echoMode() == QLineEdit::Normal)
            EXPECT_FALSE(field->text().contains(password.left(4))) << field->objectName().toStdString() << ": " << field->text().toStdString();
    EXPECT_EQ(find<QLineEdit>(window, QStringLiteral("emailField"))->text(), email);
    EXPECT_EQ(find<QLineEdit>(window, QStringLiteral("passwordField"))->text(), password);
    screenshot(window, QStringLiteral("sign-up-password-typed-again"));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); })) << "signed in with the account just made";
}

struct PasswordCase { const char *name; QString password; };
class PasswordsRun : public SignInRun, public ::testing::WithParamInterface<PasswordCase> {};

// Whatever the server takes as a password, every field keeps as typed: sign-up, sign-in, the
// reset and a sign-in with the new one.
TEST_P(PasswordsRun, SignUpAndSignInThroughTheFormAsTyped)
{
    std::unique_ptr<MainApp> app = startToSignIn();
    ShellWindow &window = app->window();
    SignInForm *steps = form(*app);
    server::LocalServer &server = *app->bootstrap().embeddedServer().server();
    const QString password = GetParam().password;
    const QString name = QString::fromLatin1(GetParam().name);
    const auto signOut = [&] {
        protocol::testing::start(app->bootstrap().sessionManager()->signOut());
        return spinUntil([&] { return steps->isVisible() && focusedWidget() == steps->firstFieldOf(SignInForm::Page::Login); });
    };

    steps->showPage(SignInForm::Page::Register);
    typeKeys(QString::fromLatin1(kEmail));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return steps->page() == SignInForm::Page::RegisterCode; }));
    typeKeys(codeFromLog(server));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return steps->page() == SignInForm::Page::RegisterPassword; }));
    typeAnyText(password);
    ASSERT_EQ(steps->firstFieldOf(SignInForm::Page::RegisterPassword)->text(), password);
    ASSERT_TRUE(steps->actionOf(SignInForm::Page::RegisterPassword)->isEnabled()) << "the rules take it";
    screenshot(window, QStringLiteral("password-%1-01-sign-up").arg(name));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));

    ASSERT_TRUE(signOut());
    typeAnyText(password);
    EXPECT_EQ(find<QLineEdit>(window, QStringLiteral("passwordField"))->text(), password);
    screenshot(window, QStringLiteral("password-%1-02-sign-in").arg(name));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); })) << "signed in with what was typed at sign-up";

    ASSERT_TRUE(signOut());
    const QString renewed = password + QStringLiteral(" -\u00e9");
    ASSERT_TRUE(tabToWidget(find<QPushButton>(window, QStringLiteral("forgotPasswordLink"))));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(steps->page(), SignInForm::Page::ResetRequest);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return steps->page() == SignInForm::Page::ResetCode; }));
    typeKeys(codeFromLog(server));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return steps->page() == SignInForm::Page::NewPassword; }));
    typeAnyText(renewed);
    ASSERT_EQ(steps->firstFieldOf(SignInForm::Page::NewPassword)->text(), renewed);
    screenshot(window, QStringLiteral("password-%1-03-reset").arg(name));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); }));

    ASSERT_TRUE(signOut());
    typeAnyText(renewed);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return showsMainWindow(*app); })) << "signed in with the new password as typed";
}

INSTANTIATE_TEST_SUITE_P(Passwords, PasswordsRun, ::testing::Values(
    PasswordCase{"hyphens", QStringLiteral("Winter-Book-2027")},
    PasswordCase{"punctuation", QStringLiteral("Aa1~`_-+=[]\\;'/")},
    PasswordCase{"spaces", QStringLiteral(" Snow falls on 2 Roofs! ")},
    PasswordCase{"accented_letters", QStringLiteral("\u00dcber B\u00f8\u00f8k 2027 \u00e7a!")},
    PasswordCase{"other_scripts", QStringLiteral("Winter 2027 \u96ea\u306e\u672c \u2014 \u05e9\u05dc\u05d5\u05dd")},
    PasswordCase{"emoji", QStringLiteral("WinterBook2027\U0001F642\U0001F4DA")}),
    [](const auto &info) { return std::string(info.param.name); });

// A click on a button leaves the focus in the field: neither the button (which, turning busy,
// would hand its focus to the next link) nor the scrolling panel around the form takes it.
TEST_F(SignInRun, AClickedActionLeavesTheFocusWhereItWas)
{
    std::unique_ptr<MainApp> app = startToSignIn();
    type(find<QLineEdit>(app->window(), QStringLiteral("emailField")), QStringLiteral("nobody@example.com"));
    QLineEdit *password = find<QLineEdit>(app->window(), QStringLiteral("passwordField"));
    type(password, QStringLiteral("NotThePassword1!"));
    QPushButton *signIn = find<QPushButton>(app->window(), QStringLiteral("signInButton"));
    ASSERT_TRUE(signIn->isEnabled());
    // Through the window, as the system delivers a click: that is where a click gives focus.
    QWindow *window = app->window().windowHandle();
    const QPointF at = signIn->mapTo(&app->window(), QRectF(signIn->rect()).center());
    QMouseEvent down(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &up);
    EXPECT_TRUE(form(*app)->isBusy()) << "the click signed in";
    EXPECT_EQ(focusedWidget(), password) << (focusedWidget() ? focusedWidget()->metaObject()->className() : "nothing");
    ASSERT_TRUE(spinUntil([&] { return !form(*app)->isBusy(); }));
    EXPECT_EQ(focusedWidget(), password);
}

TEST_F(SignInRun, AKeychainThatNeverAnswersStillReachesTheSignInScreen)
{
    sessionStore = [] { return std::make_unique<protocol::testing::SilentSessionStore>(); };
    // Were the store's read not bounded on its own, this limit would end the attempt in an error.
    std::unique_ptr<MainApp> app = start(std::chrono::milliseconds(4'000));
    ASSERT_TRUE(spinUntil([&] { return app->bootstrap().phase() != AppBootstrap::Phase::Splash; }));
    ASSERT_EQ(app->bootstrap().phase(), AppBootstrap::Phase::Root) << app->bootstrap().errorText().toStdString();
    EXPECT_FALSE(signInScreen(*app)->isSignedIn());
    EXPECT_TRUE(signInScreen(*app)->form()->isVisible());
    screenshot(app->window(), QStringLiteral("silent-keychain-sign-in"));
}

TEST_F(SignInRun, TheLargerScaleGrowsEveryText)
{
    std::unique_ptr<MainApp> app = startToSignIn();
    auto *heading = find<QLabel>(app->window(), QStringLiteral("formHeading"));   // a font of its own
    const auto *field = find<QLineEdit>(app->window(), QStringLiteral("emailField"));   // the window's font
    ASSERT_TRUE(heading && field);
    const double headingPoints = QFontInfo(heading->font()).pointSizeF();
    const double fieldPoints = QFontInfo(field->font()).pointSizeF();
    // The quote is measured in the font it is drawn in: no height kept from the other scale.
    const WrappedText *quote = signInScreen(*app)->brandingPanel()->quote();
    const int quoteWidth = quote->width();
    const int quoteHeight = quote->heightForWidth(quoteWidth);
    protocol::testing::finish(uiScaleProvider.notifier(app->container()).setScale(UiScale::larger));
    ASSERT_TRUE(spinUntil([&] { return app->window().findChild<MyApp *>()->textScaler()->factor() == 1.15; }));
    EXPECT_NEAR(QFontInfo(heading->font()).pointSizeF(), headingPoints * 1.15, 0.5);
    EXPECT_NEAR(QFontInfo(field->font()).pointSizeF(), fieldPoints * 1.15, 0.5);
    EXPECT_GT(quote->heightForWidth(quoteWidth), quoteHeight);
    // A view made after the change is scaled when it is first shown.
    auto *later = new QLabel(QStringLiteral("later"), heading->parentWidget());
    later->show();
    EXPECT_NEAR(QFontInfo(later->font()).pointSizeF(), fieldPoints * 1.15, 0.5);
    screenshot(app->window(), QStringLiteral("sign-in-larger-scale"));

    protocol::testing::finish(uiScaleProvider.notifier(app->container()).setScale(UiScale::normal));
    ASSERT_TRUE(spinUntil([&] { return app->window().findChild<MyApp *>()->textScaler()->factor() == 1.0; }));
    EXPECT_NEAR(QFontInfo(heading->font()).pointSizeF(), headingPoints, 0.5);
    EXPECT_EQ(quote->heightForWidth(quoteWidth), quoteHeight);
}

TEST(ApplicationNames, NameThePreferencesFileAndFoldersAfterTheProduct)
{
    MainApp::nameApplication();
    const QString settings = QSettings().fileName();
    EXPECT_TRUE(settings.contains(QStringLiteral("Brevadine/Brevadine Studio"))) << settings.toStdString();
    EXPECT_FALSE(settings.contains(QStringLiteral("Unknown Organization")));
    EXPECT_TRUE(MainApp::defaultApplicationSupportFolder().endsWith(QStringLiteral("Brevadine/Brevadine Studio")));
}

} // namespace
} // namespace brevadine::app
