// app/screens/sign_in_form.h: the e-mail sign-in form: log-in, the password reset by
// verification code, and, when the server is this machine's own, registration, which there has
// no web site to go to. A step that ends in a session hands it to the session manager.
#pragma once

#include "app/screens/sign_in_texts.h"
#include "protocol/auth/email_sign_in.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <QCoroTask>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace brevadine::protocol {
class Client;
class SessionManager;
}

namespace brevadine::app {

class SignInForm : public QWidget
{
    Q_OBJECT
public:
    enum class Page { Login, ResetRequest, ResetCode, NewPassword, Register, RegisterCode, RegisterPassword };
    static constexpr int kResendSeconds = 60;
    static constexpr int kCodeLength = 8;

    // `registerInApp`: "Sign up" shows the registration steps instead of opening the web site.
    SignInForm(protocol::Client &client, protocol::SessionManager &sessions, bool registerInApp, QWidget *parent = nullptr);

    [[nodiscard]] Page page() const { return m_page; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    // Shows the page and puts the focus in its first field.
    void showPage(Page page);
    void focusFirstField();
    // The button of the page's step, which Enter presses too. A page is built when first shown
    // or asked for, so these build it.
    [[nodiscard]] QPushButton *actionOf(Page page);
    // The field the page puts the focus in: its first, or on the log-in page the password once
    // the address is there.
    [[nodiscard]] QLineEdit *firstFieldOf(Page page);

    // This machine's own server sends no mail: the code pages say that the code is in the
    // server's log, at `logPath` when it is known.
    void showCodesInServerLog(const QString &logPath);

    // "Didn't receive? Send a new code" with what remains of the wait: "(45)", "(1:00)".
    [[nodiscard]] static QString resendText(int secondsLeft);

signals:
    void failed(const QString &text);        // in the author's words
    void signUpRequested();                  // the web site's registration

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct EmailField
    {
        QLineEdit *edit = nullptr;
        QLabel *error = nullptr;
        bool invalid = false;
    };
    QWidget *buildLogin();
    QWidget *buildResetRequest();
    QWidget *buildCode(Page page);
    QWidget *buildNewPassword(Page page);
    QWidget *buildRegister();
    // The page, built and added to the stack the first time: the launch builds only the log-in.
    QWidget *ensurePage(Page page);
    QWidget *newPage();
    void showCodesText();
    QWidget *signUpRow();
    QPushButton *link(const QString &text, Page target);
    void refresh();
    void checkEmails();
    void forgetPasswords();
    [[nodiscard]] EmailField *visibleEmail();
    void startResendWait();
    // Runs one step with the form busy, then shows `next`; a failure reaches `failed` in the
    // step's words. A step whose next page is the log-in ends in a session.
    QCoro::Task<> run(SignInStep step, std::function<QCoro::Task<>()> action, std::optional<Page> next);

    protocol::EmailSignIn m_flow;
    bool m_registerInApp;
    QStackedWidget *m_pages;
    std::array<QWidget *, 7> m_built{};   // by Page
    std::optional<QString> m_codesLogPath;   // set when the server is this machine's own
    Page m_page = Page::Login;
    bool m_busy = false;

    EmailField emailField(QWidget *parent);
    EmailField m_loginEmail, m_resetEmail, m_registerEmail;   // the address follows the author between them
    QTimer m_emailCheck;
    QLineEdit *m_password = nullptr;
    QPushButton *m_signIn = nullptr;
    QPushButton *m_requestReset = nullptr;
    QPushButton *m_startRegistration = nullptr;
    QLabel *m_resetCodeText = nullptr;
    QLabel *m_registerCodeText = nullptr;
    QLineEdit *m_resetCode = nullptr;
    QLineEdit *m_registerCode = nullptr;
    QPushButton *m_resetResend = nullptr;
    QPushButton *m_registerResend = nullptr;
    QPushButton *m_resetVerify = nullptr;
    QPushButton *m_registerVerify = nullptr;
    QLineEdit *m_newPassword = nullptr;
    QLineEdit *m_registerPassword = nullptr;
    QPushButton *m_finishReset = nullptr;
    QPushButton *m_finishRegistration = nullptr;
    QTimer m_resendTick;
    int m_resendLeft = 0;
};

} // namespace brevadine::app
