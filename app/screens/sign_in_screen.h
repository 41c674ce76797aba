// app/screens/sign_in_screen.h: the gate in front of the frame. It shows the frame only while
// an author is signed in and has passed the check for a required password change; otherwise the
// e-mail sign-in form beside the branding panel. A new session resets all author data first.
#pragma once

#include <QPointer>
#include <QStackedWidget>

class QScrollArea;

#include <QCoroTask>

#include <functional>

namespace brevadine::protocol {
class Client;
class SessionManager;
}

namespace brevadine::app {

class ProviderContainer;
class SignInForm;
class BrandingPanel;

class SignInScreen : public QStackedWidget
{
    Q_OBJECT
public:
    using ChildFactory = std::function<QWidget *(QWidget *parent)>;

    // The child, the frame, is made each time an author enters and dropped when the session ends.
    SignInScreen(ProviderContainer &container, protocol::Client &client, protocol::SessionManager &sessions,
                 bool registerInApp, ChildFactory child, QWidget *parent = nullptr);

    [[nodiscard]] bool isSignedIn() const { return m_signedIn; }
    [[nodiscard]] bool isChecking() const { return m_checking; }
    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] SignInForm *form() const { return m_form; }
    [[nodiscard]] BrandingPanel *brandingPanel() const { return m_branding; }

    static const QString kSessionEndedText;
    static constexpr int kFormPanelWidth = 460;   // at most; the branding panel takes the rest

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onAuthChanged();
    QCoro::Task<> enter();
    QCoro::Task<bool> checkMustChangePassword();
    void showSnack(const QString &text);
    void refresh();
    void coverWithCurrentPage();

    ProviderContainer &m_container;
    protocol::Client &m_client;
    protocol::SessionManager &m_sessions;
    ChildFactory m_makeChild;
    QWidget *m_formRow;
    BrandingPanel *m_branding;
    SignInForm *m_form = nullptr;   // made in the panel that shows it
    QScrollArea *m_panel = nullptr;
    QWidget *m_checkingView;
    QWidget *m_controls = nullptr;
    QPointer<QWidget> m_child;
    bool m_signedIn = false;
    bool m_checking = false;
};

} // namespace brevadine::app
