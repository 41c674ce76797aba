// app/screens/sign_in_form.cpp
#include "app/screens/sign_in_form.h"

#include "app/screens/password_rules.h"
#include "app/theme/theme_fonts.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("formHeading"));
    label->setFont(displayFont(26));
    return label;
}

// The object name picks the dimmer text colour in the form's style sheet; headings keep the
// general label colour.
QLabel *bodyText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("formText"));
    return label;
}

// Names such as "emailField" and "codeField" occur on more than one page, so a lookup by name has
// to start from the page, not from the form.
QLineEdit *field(const QString &placeholder, const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    edit->setObjectName(name);
    edit->setMinimumHeight(44);
    return edit;
}

QLineEdit *signInFormPasswordField(const QString &placeholder, const QString &name, QWidget *parent)
{
    QLineEdit *edit = field(placeholder, name, parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// The "formAction" property is what the style sheet selects on. It is set at creation because a
// property changed after the widget is polished does not restyle it by itself.
QPushButton *actionButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("formAction", true);
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    // Tab reaches it, a click does not take the focus from the field the author was in: a
    // button that turns busy would otherwise pass its focus on to the next link.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QPushButton *linkButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setProperty("formLink", true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Only the length after trimming is tested, not which characters were typed; whether the code is
// right is decided by the verify step. Blanks around a full code do not hold the button back.
bool isCompleteCode(const QString &typed)
{
    return typed.trimmed().size() == SignInForm::kCodeLength;
}

// One line per rule, in the order of passwordRules(). For "abc" only the lowercase line gets the
// tick; the other four get the cross.
QString rulesText(const QString &password)
{
    QStringList lines;
    for (const PasswordRule &rule : passwordRules())
        lines << (rule.isMet(password) ? QStringLiteral("✓ ") : QStringLiteral("✗ ")) + QString::fromUtf8(rule.text);
    return lines.join(u'\n');
}

} // namespace

// Only the login page exists when the constructor returns. The field and button pointers of the
// other pages stay null until ensurePage() builds them, so code that walks over several pages has
// to test them first.
SignInForm::SignInForm(protocol::Client &client, protocol::SessionManager &sessions, bool registerInApp, QWidget *parent)
    : QWidget(parent), m_flow(client, sessions), m_registerInApp(registerInApp), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("signInForm"));
    // Before the pages, so that their fields are polished once, when they are first shown or
    // measured, instead of all seven pages again when the sheet came after them. Buttons draw no
    // focus box of the style's; a focused action gets a light ring, a focused link a line under it.
    setStyleSheet(QStringLiteral(
        "QWidget#signInForm { background: transparent; color: #F7F7FC; }"
        "QLabel { color: #F7F7FC; background: transparent; }"
        "QLabel#formText { color: #C4C5DA; }"
        "QLabel[fieldError=\"true\"] { color: #CF6679; }"
        "QLineEdit { background: #1A1C29; color: #F7F7FC; border: 1px solid #2A2C3C; border-radius: 8px; padding: 0 12px; }"
        "QLineEdit:focus { border: 1px solid #6366F1; }"
        "QPushButton { outline: none; }"
        "QPushButton[formAction=\"true\"] { background: #6366F1; color: white; border: none; border-radius: 8px; font-weight: 600; }"
        "QPushButton[formAction=\"true\"]:focus { border: 2px solid #C7D2FE; }"
        "QPushButton[formAction=\"true\"]:disabled { background: rgba(99, 102, 241, 89); color: rgba(255, 255, 255, 160); }"
        "QPushButton[formLink=\"true\"] { background: transparent; color: #6366F1; border: none; text-align: left; padding: 0 0 1px 0; }"
        "QPushButton[formLink=\"true\"]:focus { border-bottom: 1px solid #6366F1; padding-bottom: 0; }"
        "QPushButton[formLink=\"true\"]:disabled { color: #C4C5DA; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);
    // The other pages are built when first opened: measuring and laying out all seven was a
    // good part of the launch to this screen.
    ensurePage(Page::Login);

    // Single shot, and started again by each change of an address: with keystrokes at 0, 200 and
    // 400 ms the check runs once, at 900 ms.
    m_emailCheck.setSingleShot(true);
    m_emailCheck.setInterval(500);   // half a second after typing stops
    connect(&m_emailCheck, &QTimer::timeout, this, &SignInForm::checkEmails);
    m_resendTick.setInterval(1000);
    connect(&m_resendTick, &QTimer::timeout, this, [this] {
        // The tick that brings the count from 1 to 0 stops the timer, and the refresh after it
        // enables the resend links again.
        if (--m_resendLeft <= 0)
            m_resendTick.stop();
        refresh();
    });
    refresh();
}

// Builds the field and its hidden error label for one page. The caller stores the returned struct
// in a member and puts both widgets in its layout.
SignInForm::EmailField SignInForm::emailField(QWidget *parent)
{
    EmailField email{field(tr("Email"), QStringLiteral("emailField"), parent), new QLabel(parent), false};
    email.error->setProperty("fieldError", true);
    email.error->hide();
    connect(email.edit, &QLineEdit::textChanged, this, [this] {
        // Goes through the members instead of capturing the local struct, which is gone once this
        // function has returned. All three are reset because showPage() copies one address to
        // every page; the error label is null for a page not built yet.
        for (EmailField *each : {&m_loginEmail, &m_resetEmail, &m_registerEmail}) {
            each->invalid = false;   // the error state lasts until the text changes
            if (each->error)
                each->error->hide();
        }
        // start() on a running timer begins the wait anew, so no error appears while the author is
        // still typing.
        m_emailCheck.start();
        refresh();
    });
    return email;
}

// The target page is not built here but by showPage() on the first click. The form is the parent
// only until the caller's layout moves the button into its page.
QPushButton *SignInForm::link(const QString &text, Page target)
{
    QPushButton *button = linkButton(text, this);
    connect(button, &QPushButton::clicked, this, [this, target] { showPage(target); });
    return button;
}

// Used by the login page and the reset page, each with a row of its own.
QWidget *SignInForm::signUpRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *question = bodyText(tr("Don't have an account?"), row);
    question->setWordWrap(false);   // one short line: wrapping it only pushed "Sign up" down
    layout->addWidget(question);
    QPushButton *signUp = linkButton(tr("Sign up"), row);
    signUp->setObjectName(QStringLiteral("signUpLink"));
    // With registration in the app the form turns to its own page; otherwise it stays where it is
    // and leaves the sign-up to whoever listens to signUpRequested.
    connect(signUp, &QPushButton::clicked, this, [this] {
        if (m_registerInApp)
            showPage(Page::Register);
        else
            emit signUpRequested();
    });
    layout->addWidget(signUp);
    layout->addStretch();
    return row;
}

// Fields are stored before the button that depends on them: refresh() tests m_signIn and then
// reads m_loginEmail and m_password without testing those.
QWidget *SignInForm::buildLogin()
{
    QWidget *page = newPage();
    page->setObjectName(QStringLiteral("loginPage"));
    auto *column = new QVBoxLayout(page);
    column->setSpacing(14);
    column->addWidget(heading(tr("Sign In with email"), page));
    m_loginEmail = emailField(page);
    column->addWidget(m_loginEmail.edit);
    column->addWidget(m_loginEmail.error);
    m_password = signInFormPasswordField(tr("Password"), QStringLiteral("passwordField"), page);
    connect(m_password, &QLineEdit::textChanged, this, &SignInForm::refresh);
    column->addWidget(m_password);
    QPushButton *forgot = link(tr("Forgot password?"), Page::ResetRequest);
    forgot->setObjectName(QStringLiteral("forgotPasswordLink"));
    column->addWidget(forgot, 0, Qt::AlignRight);
    m_signIn = actionButton(tr("Sign in"), QStringLiteral("signInButton"), page);
    connect(m_signIn, &QPushButton::clicked, this, [this] {
        // The address is trimmed, the password is not, since a blank may be part of it. Both are
        // copied now, so that edits made while the step runs do not change what is sent.
        const QString email = m_loginEmail.edit->text().trimmed();
        const QString password = m_password->text();
        run(SignInStep::Login, [this, email, password] { return m_flow.login(email, password); }, Page::Login);
    });
    column->addWidget(m_signIn);
    column->addWidget(signUpRow());
    column->addStretch();
    return page;
}

// A successful request leads to the code page; a failed one stays here with the address still in
// its field.
QWidget *SignInForm::buildResetRequest()
{
    QWidget *page = newPage();
    page->setObjectName(QStringLiteral("resetRequestPage"));
    auto *column = new QVBoxLayout(page);
    column->setSpacing(14);
    column->addWidget(heading(tr("Reset password"), page));
    column->addWidget(bodyText(tr("Enter the email address to reset password."), page));
    m_resetEmail = emailField(page);
    column->addWidget(m_resetEmail.edit);
    column->addWidget(m_resetEmail.error);
    column->addWidget(link(tr("Back to sign in"), Page::Login));
    m_requestReset = actionButton(tr("Request password reset"), QStringLiteral("requestResetButton"), page);
    connect(m_requestReset, &QPushButton::clicked, this, [this] {
        // The code page reads this same field again when a new code is asked for, so the address
        // must stay in it after the page changes.
        const QString email = m_resetEmail.edit->text().trimmed();
        run(SignInStep::PasswordResetStart, [this, email] { return m_flow.startPasswordReset(email); }, Page::ResetCode);
    });
    column->addWidget(m_requestReset);
    column->addWidget(signUpRow());
    column->addStretch();
    return page;
}

// First of the three registration steps: address, code, password. Each button moves to the next
// page only when its own step succeeded.
QWidget *SignInForm::buildRegister()
{
    QWidget *page = newPage();
    page->setObjectName(QStringLiteral("registerPage"));
    auto *column = new QVBoxLayout(page);
    column->setSpacing(14);
    column->addWidget(heading(tr("Create an account"), page));
    column->addWidget(bodyText(tr("Enter your email address to receive a verification code."), page));
    m_registerEmail = emailField(page);
    column->addWidget(m_registerEmail.edit);
    column->addWidget(m_registerEmail.error);
    m_startRegistration = actionButton(tr("Send verification code"), QStringLiteral("startRegistrationButton"), page);
    connect(m_startRegistration, &QPushButton::clicked, this, [this] {
        const QString email = m_registerEmail.edit->text().trimmed();
        run(SignInStep::RegistrationStart, [this, email] { return m_flow.startRegistration(email); }, Page::RegisterCode);
    });
    column->addWidget(m_startRegistration);
    column->addWidget(link(tr("Back to sign in"), Page::Login));
    column->addStretch();
    return page;
}

QWidget *SignInForm::newPage()
{
    // In the stack before its fields: the first page added is shown at once, which lays it out,
    // and laid out empty it is measured once, when the window shows it at its real width.
    // Tab still reaches a page built later before the window's buttons.
    auto *page = new QWidget;
    // The stack takes ownership of the page. Pages lie in it in the order they were built, not in
    // the order of Page, so a Page value cannot serve as an index into the stack.
    m_pages->addWidget(page);
    return page;
}

// Builds a page on first use and returns the same widget from then on. Every path that needs a
// page's widgets goes through here first, as showPage(), actionOf() and firstFieldOf() do.
QWidget *SignInForm::ensurePage(Page which)
{
    // A reference to the slot, so the assignments in the switch also record the page as built.
    QWidget *&page = m_built[std::size_t(which)];
    if (page)
        return page;
    switch (which) {
    case Page::Login: page = buildLogin(); break;
    case Page::ResetRequest: page = buildResetRequest(); break;
    case Page::ResetCode:
    case Page::RegisterCode: page = buildCode(which); break;
    case Page::NewPassword:
    case Page::RegisterPassword: page = buildNewPassword(which); break;
    case Page::Register: page = buildRegister(); break;
    }
    // The log path may have been given before this page existed; its label is set only now, so the
    // text is replaced here.
    if (which == Page::ResetCode || which == Page::RegisterCode)
        showCodesText();
    // Gives the new buttons their enabled state, and the resend link its text, which buildCode()
    // leaves empty.
    refresh();
    return page;
}

// May be called before or after the code pages are built: those that exist change at once, later
// ones get the text from ensurePage().
void SignInForm::showCodesInServerLog(const QString &logPath)
{
    m_codesLogPath = logPath;
    showCodesText();
}

void SignInForm::showCodesText()
{
    // No path set means that codes go out by email, and the texts from buildCode() stay. A path
    // that is set but empty is a different case: codes are in the log, but its place is not known.
    if (!m_codesLogPath)
        return;
    const QString &logPath = *m_codesLogPath;
    // A zero-width space after each separator lets a long path wrap inside the narrow panel.
    const QString shownPath = QDir::toNativeSeparators(logPath).replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B));
    const QString where = logPath.isEmpty() ? tr("This server sends no email: the code is in the log of the server on this machine.")
                                            : tr("This server sends no email: the code is in its log, %1.").arg(shownPath);
    // Either code page may exist without the other, so each label is tested by itself.
    if (m_resetCodeText)
        m_resetCodeText->setText(where + tr(" Enter the verification code below."));
    if (m_registerCodeText)
        m_registerCodeText->setText(tr("If this address has no account yet, a verification code has been made for it. ") + where
                                    + tr(" Enter the verification code below. Already registered? Go back to sign in, or reset "
                                         "your password."));
}

// One builder for both code pages. The reset flag picks texts, steps and the member pointers set
// at the end; the click handlers capture it by value, because they run long after this function
// has returned.
QWidget *SignInForm::buildCode(Page which)
{
    const bool reset = which == Page::ResetCode;
    QWidget *page = newPage();
    page->setObjectName(reset ? QStringLiteral("resetCodePage") : QStringLiteral("registerCodePage"));
    auto *column = new QVBoxLayout(page);
    column->setSpacing(14);
    column->addWidget(heading(reset ? tr("Verify reset code") : tr("Verify your email"), page));
    // The server answers a registration alike whether or not the address has an account, and
    // sends a code only when it has none: the text must be true in both cases.
    QLabel *explanation = bodyText(reset ? tr("A verification email has been sent. Please check your email and enter the "
                                              "verification code below.")
                                         : tr("If this address has no account yet, a verification email has been sent to it. "
                                              "Please check your email and enter the verification code below. Already "
                                              "registered? Go back to sign in, or reset your password."),
                                   page);
    (reset ? m_resetCodeText : m_registerCodeText) = explanation;
    column->addWidget(explanation);
    QLineEdit *code = field(tr("Verification code"), QStringLiteral("codeField"), page);
    code->setMaxLength(kCodeLength + 2);   // room for a blank pasted with the code, which is trimmed
    code->setInputMethodHints(Qt::ImhDigitsOnly);
    // textEdited is sent for the author's own edits and not for setText(), so lowering the text
    // does not call this handler again. The textChanged connection below still sees the lowered
    // text.
    connect(code, &QLineEdit::textEdited, code, [code](const QString &typed) {
        if (typed != typed.toLower())
            code->setText(typed.toLower());
    });
    connect(code, &QLineEdit::textChanged, this, &SignInForm::refresh);
    column->addWidget(code);
    QPushButton *resend = linkButton(QString(), page);
    resend->setObjectName(QStringLiteral("resendLink"));
    // Sends the same request as the page before, but with no next page, so success leaves the
    // author here with the code field as it was.
    connect(resend, &QPushButton::clicked, this, [this, reset] {
        const QString email = (reset ? m_resetEmail : m_registerEmail).edit->text().trimmed();
        if (reset)
            run(SignInStep::PasswordResetStart, [this, email] { return m_flow.startPasswordReset(email); }, std::nullopt);
        else
            run(SignInStep::RegistrationStart, [this, email] { return m_flow.startRegistration(email); }, std::nullopt);
        // run() returns at its first suspension, so the wait begins with the click and not with
        // the answer. It runs on whether or not the request succeeds.
        startResendWait();
    });
    column->addWidget(resend, 0, Qt::AlignLeft);
    QPushButton *verify = actionButton(tr("Verify"), QStringLiteral("verifyButton"), page);
    // The code is trimmed as isCompleteCode() does it, so what is sent has the length that enabled
    // the button.
    connect(verify, &QPushButton::clicked, this, [this, reset, code] {
        const QString text = code->text().trimmed();
        if (reset)
            run(SignInStep::PasswordResetCode, [this, text] { return m_flow.verifyPasswordResetCode(text); }, Page::NewPassword);
        else
            run(SignInStep::RegistrationCode, [this, text] { return m_flow.verifyRegistrationCode(text); }, Page::RegisterPassword);
    });
    column->addWidget(verify);
    column->addWidget(link(tr("Back to sign in"), Page::Login));
    column->addStretch();
    (reset ? m_resetCode : m_registerCode) = code;
    (reset ? m_resetResend : m_registerResend) = resend;
    (reset ? m_resetVerify : m_registerVerify) = verify;
    return page;
}

// One builder for the last step of a reset and of a registration. Both go to the login page on
// success, which also makes run() clear the typed passwords.
QWidget *SignInForm::buildNewPassword(Page which)
{
    const bool reset = which == Page::NewPassword;
    QWidget *page = newPage();
    page->setObjectName(reset ? QStringLiteral("newPasswordPage") : QStringLiteral("registerPasswordPage"));
    auto *column = new QVBoxLayout(page);
    column->setSpacing(14);
    column->addWidget(heading(reset ? tr("Set new password") : tr("Choose a password"), page));
    QLineEdit *password = signInFormPasswordField(tr("New Password"), QStringLiteral("newPasswordField"), page);
    column->addWidget(password);
    // Starts with the rules for empty text, all crossed, so the author sees them before typing.
    auto *rules = bodyText(rulesText({}), page);
    rules->setObjectName(QStringLiteral("passwordRules"));
    // The list and the button both follow from the same rule table: the button is enabled exactly
    // when every line has its tick and no step is running.
    connect(password, &QLineEdit::textChanged, this, [this, rules](const QString &text) {
        rules->setText(rulesText(text));
        refresh();
    });
    column->addWidget(rules);
    QPushButton *finish = actionButton(reset ? tr("Reset password") : tr("Create account"), QStringLiteral("finishButton"), page);
    connect(finish, &QPushButton::clicked, this, [this, reset, password] {
        // Taken as typed, without trimming, so that the password set is the one the rules were
        // checked against.
        const QString text = password->text();
        if (reset)
            run(SignInStep::PasswordResetFinish, [this, text] { return m_flow.finishPasswordReset(text); }, Page::Login);
        else
            run(SignInStep::RegistrationFinish, [this, text] { return m_flow.finishRegistration(text); }, Page::Login);
    });
    column->addWidget(finish);
    column->addWidget(link(tr("Back to sign in"), Page::Login));
    column->addStretch();
    (reset ? m_newPassword : m_registerPassword) = password;
    (reset ? m_finishReset : m_finishRegistration) = finish;
    return page;
}

// The order matters: the target is built first so that its address field exists to be filled, and
// m_page changes only after the copy, because visibleEmail() must still name the page being left.
void SignInForm::showPage(Page page)
{
    QWidget *shown = ensurePage(page);
    // The address typed on one page is there on the next.
    if (EmailField *from = visibleEmail()) {
        // Setting the text fires textChanged, which drops old errors and restarts the delayed
        // check. Fields that already hold the address are skipped to avoid that. Coming from a
        // code or password page there is nothing to copy.
        const QString address = from->edit->text();
        for (EmailField *each : {&m_loginEmail, &m_resetEmail, &m_registerEmail})
            if (each != from && each->edit && each->edit->text() != address)
                each->edit->setText(address);
    }
    m_page = page;
    // Chosen by widget, since the position in the stack depends on which page was opened first.
    m_pages->setCurrentWidget(shown);
    // Each arrival at a code page starts the full wait again, as a code was asked for just before.
    if (page == Page::ResetCode || page == Page::RegisterCode)
        startResendWait();
    refresh();
    // A form that is not on screen leaves the focus where it is.
    if (isVisible())
        focusFirstField();
}

// Null on the code and password pages, which have no address field. The pointer is to a member, so
// it stays valid as long as the form.
SignInForm::EmailField *SignInForm::visibleEmail()
{
    switch (m_page) {
    case Page::Login:
        return &m_loginEmail;
    case Page::ResetRequest:
        return &m_resetEmail;
    case Page::Register:
        return &m_registerEmail;
    default:
        return nullptr;
    }
}

// Clears the codes as well, but leaves the addresses. Pages never opened have null fields.
// Clearing a filled field fires textChanged, so the buttons and the rule list follow.
void SignInForm::forgetPasswords()
{
    // Once signed in, nothing typed as a password stays in a form that shows again on sign-out.
    for (QLineEdit *field : {m_password, m_newPassword, m_registerPassword, m_resetCode, m_registerCode})
        if (field)
            field->clear();
}

// Runs when the timer ends and sets the error on every built page, as they share the address.
// Until then a changed address counts as having no error.
void SignInForm::checkEmails()
{
    for (EmailField *each : {&m_loginEmail, &m_resetEmail, &m_registerEmail}) {
        if (!each->edit)
            continue;
        // An empty field shows no error, since the author may not have begun; refresh() keeps its
        // button disabled all the same.
        const std::optional<QString> error = each->edit->text().trimmed().isEmpty() ? std::nullopt : emailFieldError(each->edit->text());
        each->invalid = error.has_value();
        each->error->setText(error.value_or(QString()));
        each->error->setVisible(each->invalid);
    }
    refresh();
}

// Both code pages share this one countdown. Starting the running timer again gives the first
// second its full length.
void SignInForm::startResendWait()
{
    m_resendLeft = kResendSeconds;
    m_resendTick.start();
    refresh();
}

// For example 59 gives " (59)", 60 gives " (1:00)" and 125 gives " (2:05)"; at zero the sentence
// stands alone.
QString SignInForm::resendText(int secondsLeft)
{
    const QString base = tr("Didn't receive? Send a new code");
    if (secondsLeft <= 0)
        return base;
    if (secondsLeft < 60)
        return base + QStringLiteral(" (%1)").arg(secondsLeft);
    return base + QStringLiteral(" (%1:%2)").arg(secondsLeft / 60).arg(secondsLeft % 60, 2, 10, QLatin1Char('0'));
}

// The one place that decides which buttons are enabled. Whatever changes m_busy, an address error,
// a field or the countdown has to call it afterwards. It only reads fields and sets buttons, so
// calling it once too often does no harm.
void SignInForm::refresh()
{
    // Each page that is built yet; a page built later is refreshed then.
    const auto filled = [](const EmailField &email) { return !email.edit->text().trimmed().isEmpty() && !email.invalid; };
    // A stored button proves that its fields exist, because the builders set the fields first.
    if (m_signIn)
        m_signIn->setEnabled(!m_busy && filled(m_loginEmail) && !m_password->text().isEmpty());
    if (m_requestReset)
        m_requestReset->setEnabled(!m_busy && filled(m_resetEmail));
    if (m_startRegistration)
        m_startRegistration->setEnabled(!m_busy && filled(m_registerEmail));
    if (m_finishReset)
        m_finishReset->setEnabled(!m_busy && meetsPasswordRules(m_newPassword->text()));
    if (m_finishRegistration)
        m_finishRegistration->setEnabled(!m_busy && meetsPasswordRules(m_registerPassword->text()));
    if (m_resetVerify)
        m_resetVerify->setEnabled(!m_busy && isCompleteCode(m_resetCode->text()));
    if (m_registerVerify)
        m_registerVerify->setEnabled(!m_busy && isCompleteCode(m_registerCode->text()));
    // Both links show the same remaining time, and stay disabled while a step runs even if the
    // wait is over.
    for (QPushButton *resend : {m_resetResend, m_registerResend}) {
        if (!resend)
            continue;
        resend->setText(resendText(m_resendLeft));
        resend->setEnabled(!m_busy && m_resendLeft <= 0);
    }
}

// Builds the page if need be, so the button exists even for a page not shown yet. The caller still
// has to check that it is enabled.
QPushButton *SignInForm::actionOf(Page page)
{
    ensurePage(page);
    switch (page) {
    case Page::Login: return m_signIn;
    case Page::ResetRequest: return m_requestReset;
    case Page::ResetCode: return m_resetVerify;
    case Page::NewPassword: return m_finishReset;
    case Page::Register: return m_startRegistration;
    case Page::RegisterCode: return m_registerVerify;
    case Page::RegisterPassword: return m_finishRegistration;
    }
    return nullptr;
}

// Like actionOf(), this builds the page before it reads the field pointers.
QLineEdit *SignInForm::firstFieldOf(Page page)
{
    ensurePage(page);
    switch (page) {
    case Page::Login:
        // With the address known (after a sign-up, a reset or a sign-out) the next thing typed is
        // the password: it goes into the hidden field, never in plain text into the address.
        return emailFieldError(m_loginEmail.edit->text()) ? m_loginEmail.edit : m_password;
    case Page::ResetRequest: return m_resetEmail.edit;
    case Page::ResetCode: return m_resetCode;
    case Page::NewPassword: return m_newPassword;
    case Page::Register: return m_registerEmail.edit;
    case Page::RegisterCode: return m_registerCode;
    case Page::RegisterPassword: return m_registerPassword;
    }
    return nullptr;
}

void SignInForm::focusFirstField()
{
    if (QLineEdit *field = firstFieldOf(m_page))
        field->setFocus(Qt::OtherFocusReason);
}

void SignInForm::keyPressEvent(QKeyEvent *event)
{
    // Enter (the main key or the keypad's) takes the step the page offers, when it may be taken;
    // on a focused link or button it is that button's click. A field passes Enter on to here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Only a button inside this form counts. When it is disabled Enter does nothing at all,
        // instead of falling through to the page's main action.
        if (auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget()); button && isAncestorOf(button)) {
            if (button->isEnabled())
                button->click();
            return;
        }
        // A disabled action lets the key go on to the base class, so a surrounding window may
        // still handle it.
        if (QPushButton *action = actionOf(m_page); action && action->isEnabled()) {
            action->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// Runs one step of the flow and then turns to the next page, if one is given. The click handlers
// drop the returned task and the coroutine goes on by itself. The action is taken by value so that
// it, with the strings it captured, lives in the coroutine's frame while awaited.
QCoro::Task<> SignInForm::run(SignInStep step, std::function<QCoro::Task<>()> action, std::optional<Page> next)
{
    // One step at a time: a second call returns without a signal or a page change.
    if (m_busy)
        co_return;
    // The form may be deleted while the step waits for its answer. After the await no member may
    // be touched before this pointer has been tested, on success and on failure alike.
    QPointer self(this);
    m_busy = true;
    // Disables the buttons before the wait begins.
    refresh();
    try {
        co_await action();
        if (!self)
            co_return;
        // Cleared before the page changes, because showPage() refreshes the buttons from this
        // flag.
        m_busy = false;
        if (next == Page::Login)   // a step that ends in a session: the form waits for the next sign-in
            forgetPasswords();
        if (next)
            showPage(*next);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        // After a failure the page and its fields stay as they are, so the author can correct the
        // input and try again; the message goes out through failed().
        m_busy = false;
        emit failed(signInErrorText(step, error));
    }
    // Needed after a failure, and after a step without a next page, where showPage() has not
    // refreshed the buttons.
    refresh();
}

} // namespace brevadine::app
