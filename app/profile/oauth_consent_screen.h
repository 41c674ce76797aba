// app/profile/oauth_consent_screen.h: the consent an outside connector asks of the signed-in
// author, shown in place of the page when the application was started for one: who asks, for
// which resource, each permission (a destructive one marked and named by its scope), and
// "Allow" or "Deny". A decision that does not come back within its limit fails and offers
// "Retry"; once decided, the screen says so and leads on to the page.
#pragma once

#include "app/profile/oauth_consent_request.h"
#include "app/providers/provider_container.h"

#include <QCoroTask>
#include <QStackedWidget>
#include <QWidget>

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brevadine::app {

class OAuthConsentScreen : public QWidget
{
    Q_OBJECT
public:
    enum class Decision { None, Allow, Deny };
    using Action = std::function<QCoro::Task<QString>()>;   // the address the server answers
    using Decided = std::function<void(Decision decision, QString address)>;
    static constexpr std::chrono::seconds kDecisionLimit{30};

    OAuthConsentScreen(QString clientId, QString resource, QStringList scopes, Action allow, Action deny, Decided decided,
                       QWidget *parent = nullptr);
    void setDecisionLimit(std::chrono::milliseconds limit) { m_limit = limit; }

    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    [[nodiscard]] bool hasFailed() const { return m_failed; }
    [[nodiscard]] QStringList permissionLines() const;
    [[nodiscard]] QPushButton *allowButton() const { return m_allow; }
    [[nodiscard]] QPushButton *denyButton() const { return m_deny; }
    [[nodiscard]] QPushButton *retryButton() const { return m_retry; }

private:
    QCoro::Task<> submit(Decision decision);
    void fail(Decision decision);
    void refresh();

    Action m_allowAction;
    Action m_denyAction;
    Decided m_decided;
    std::chrono::milliseconds m_limit = kDecisionLimit;
    bool m_submitting = false;
    bool m_failed = false;
    Decision m_last = Decision::None;
    quint64 m_attempt = 0;   // a late answer of an attempt that timed out is dropped
    QVBoxLayout *m_permissions;
    QLabel *m_failure;
    QWidget *m_spinner;
    QPushButton *m_allow;
    QPushButton *m_deny;
    QPushButton *m_retry;
};

// Sends the author's browser on to the connector after a decision: the desktop build opens the
// address the server answered, when it is https or the loopback address of a tool on this
// machine.
using ConsentRedirect = std::function<void(const QString &address)>;
void redirectToConsentCallback(const QString &address);

// In front of the page when the start address carries a consent request: its pending consent
// loads once; an unknown or expired request says so; a decided one leads on to the page.
class OAuthConsentGate : public QStackedWidget
{
    Q_OBJECT
public:
    OAuthConsentGate(ProviderContainer &container, OAuthConsentRequest request, QWidget *page, ConsentRedirect redirect,
                     QWidget *parent = nullptr);
    [[nodiscard]] OAuthConsentScreen *consentScreen() const { return m_screen; }
    [[nodiscard]] QWidget *page() const { return m_page; }
    [[nodiscard]] bool showsInvalidRequest() const { return currentWidget() == m_invalid; }

private:
    QCoro::Task<> load();
    void decided(OAuthConsentScreen::Decision decision, const QString &address);

    ProviderContainer &m_container;
    OAuthConsentRequest m_request;
    QWidget *m_page;
    ConsentRedirect m_redirect;
    QWidget *m_loading;
    QWidget *m_invalid;
    QWidget *m_done;
    QLabel *m_doneText;
    OAuthConsentScreen *m_screen = nullptr;
};

} // namespace brevadine::app
