// app/profile/oauth_consent_screen.cpp
#include "app/profile/oauth_consent_screen.h"

#include "app/screens/startup_screens.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// Shows a connector's request for access, takes the author's answer and sends it to the server.
// The gate loads the pending request and, when that works, builds the consent screen with two
// ready-made actions, one to allow and one to deny. The screen runs the chosen action, offers a
// retry when it fails or takes too long, and reports success through its callback. The gate then
// shows the closing text and passes the returned address to its redirect. Coroutines here can
// resume after their widget is gone, so they check a QPointer before they touch members.
QLabel *text(const QString &content, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(content, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);   // what the connector sent is never markup
    label->setStyleSheet(style);
    return label;
}

const QString kBody = QStringLiteral("font-size: 14px; color: #0A0B12;");
const QString kCaption = QStringLiteral("font-size: 13px; font-weight: 600; color: rgba(10, 11, 18, 166);");

// A page with one centred card at most 560 wide.
QWidget *centredCard(QWidget *card, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *outer = new QVBoxLayout(page);
    outer->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    card->setMaximumWidth(560);
    card->setMinimumWidth(360);
    card->setObjectName(QStringLiteral("consentCard"));
    // The selector names the card alone, so the white background and the round corners do not
    // spread to the labels and buttons inside it.
    card->setStyleSheet(QStringLiteral("QWidget#consentCard { background: white; border-radius: 12px; }"));
    card->setAttribute(Qt::WA_StyledBackground);
    row->addWidget(card, 1);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    return page;
}

QWidget *centredText(const QString &content, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    QLabel *label = text(content, QStringLiteral("font-size: 15px; color: #E8DFD0;"), page);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label, 1);
    return page;
}

// A free coroutine: its arguments live in its own frame, whatever happens to the screen.
QCoro::Task<QString> decideConsent(ProviderContainer &container, protocol::Uuid requestId, bool allow)
{
    // The client is read when the decision is sent, not when the screen is built. If it is
    // missing, the exception reaches submit(), which shows the failure and the Retry button.
    protocol::Client *client = container.read(clientProvider);
    if (!client)
        throw std::runtime_error("no server client");
    if (allow)
        co_return co_await client->connectorOAuth.approveConsent(requestId);
    co_return co_await client->connectorOAuth.denyConsent(requestId);
}

bool isConnectorAddress(const QUrl &url)
{
    if (url.scheme() == u"https")
        return !url.host().isEmpty();
    return url.scheme() == u"http" && (url.host() == u"localhost" || QHostAddress(url.host()).isLoopback());
}

} // namespace

OAuthConsentScreen::OAuthConsentScreen(QString clientId, QString resource, QStringList scopes, Action allow, Action deny,
                                       Decided decided, QWidget *parent)
    : QWidget(parent), m_allowAction(std::move(allow)), m_denyAction(std::move(deny)), m_decided(std::move(decided))
{
    setObjectName(QStringLiteral("oauthConsentScreen"));
    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addWidget(text(tr("Brevadine Connector"), QStringLiteral("font-size: 22px; font-weight: 600; color: #0A0B12;"), card));
    column->addSpacing(12);
    column->addWidget(text(tr("An LLM is requesting permission to access your workspace."), kBody, card));
    column->addSpacing(20);
    column->addWidget(text(tr("Client:"), kCaption, card));
    QLabel *client = text(clientId, kBody, card);
    client->setObjectName(QStringLiteral("consentClient"));
    column->addWidget(client);
    column->addSpacing(8);
    column->addWidget(text(tr("Resource:"), kCaption, card));
    QLabel *resourceLabel = text(resource, kBody, card);
    resourceLabel->setObjectName(QStringLiteral("consentResource"));
    column->addWidget(resourceLabel);
    column->addSpacing(20);
    column->addWidget(text(tr("Requested permissions:"), kCaption, card));
    column->addSpacing(8);
    m_permissions = new QVBoxLayout;
    m_permissions->setSpacing(6);
    for (const QString &scope : scopes) {
        // A grant that can destroy work is named by its scope too, and stands out.
        const bool destructive = isDestructiveScope(scope);
        // workspace:delete becomes "• Permanently delete Brevadine content (workspace:delete)",
        // while workspace:read shows its description alone. A scope not in the table appears under
        // its own name.
        const QString line = QStringLiteral("• ") + scopeDescription(scope) + (destructive ? QStringLiteral(" (%1)").arg(scope) : QString());
        QLabel *label = text(line, destructive ? QStringLiteral("font-size: 14px; font-weight: 700; color: #B3261E;") : kBody, card);
        label->setObjectName(destructive ? QStringLiteral("destructiveScope") : QStringLiteral("scope"));
        m_permissions->addWidget(label);
    }
    column->addLayout(m_permissions);
    column->addSpacing(16);
    m_failure = text(tr("We could not complete this consent request. Try again."), QStringLiteral("font-size: 13px; color: #B3261E;"), card);
    column->addWidget(m_failure);
    column->addSpacing(24);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    m_spinner = new ProgressRing(28, 3, QColor(0x0A, 0x0B, 0x12, 160), card);
    actions->addStretch(1);
    actions->addWidget(m_spinner);
    m_deny = new QPushButton(tr("Deny"), card);
    m_deny->setObjectName(QStringLiteral("denyButton"));
    m_deny->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #30344B; font-weight: 600; padding: 8px 16px; }"
                                         "QPushButton:focus { background: rgba(0, 0, 0, 15); border-radius: 6px; }"));
    m_allow = new QPushButton(tr("Allow"), card);
    m_allow->setObjectName(QStringLiteral("allowButton"));
    m_retry = new QPushButton(tr("Retry"), card);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    for (QPushButton *filled : {m_allow, m_retry})
        filled->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 6px; background: #30344B; color: white; "
                                             "font-weight: 600; padding: 8px 20px; }"
                                             "QPushButton:focus { background: #4A4F6E; }"));
    actions->addWidget(m_deny);
    actions->addWidget(m_allow);
    actions->addWidget(m_retry);
    column->addLayout(actions);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(centredCard(card, this));
    connect(m_allow, &QPushButton::clicked, this, [this] { submit(Decision::Allow); });
    connect(m_deny, &QPushButton::clicked, this, [this] { submit(Decision::Deny); });
    // m_last is read at the moment of the click, so Retry repeats the decision that failed,
    // whether it was to allow or to deny.
    connect(m_retry, &QPushButton::clicked, this, [this] { submit(m_last); });
    refresh();
}

QStringList OAuthConsentScreen::permissionLines() const
{
    QStringList lines;
    // Reads the lines back from the labels in layout order, so the result is what the author sees,
    // bullets included.
    for (int i = 0; i < m_permissions->count(); ++i)
        if (auto *label = qobject_cast<QLabel *>(m_permissions->itemAt(i)->widget()))
            lines << label->text();
    return lines;
}

QCoro::Task<> OAuthConsentScreen::submit(Decision decision)
{
    // One decision runs at a time: a second press during a request does nothing, nor does a retry
    // with no decision to repeat.
    if (m_submitting || decision == Decision::None)
        co_return;
    m_submitting = true;
    m_failed = false;
    refresh();
    // The number ties the timer and the answer to this attempt. If attempt 1 times out, fail()
    // raises the counter to 2; a late answer to 1 no longer matches and is dropped, and a retry
    // becomes attempt 3.
    const quint64 attempt = ++m_attempt;
    // An answer that never comes must not leave the author before a spinner for good.
    QTimer::singleShot(m_limit, this, [this, attempt, decision] {
        // The timer is not cancelled when an answer arrives, so it must check that its own attempt
        // is still the current one.
        if (m_submitting && attempt == m_attempt)
            fail(decision);
    });
    // The author may close the screen during the request. The pointer then turns null, and it is
    // tested before m_attempt is read.
    QPointer self(this);
    try {
        const Action action = decision == Decision::Allow ? m_allowAction : m_denyAction;   // a copy: the screen may go
        QString address = co_await action();
        if (!self || attempt != m_attempt)
            co_return;
        // Ends the attempt before the callback runs. m_submitting stays true after a success, so
        // this new number alone keeps the timer from reporting a failure later, and the buttons
        // stay hidden so that no second decision can follow.
        ++m_attempt;
        m_decided(decision, std::move(address));
    } catch (const std::exception &) {
        // Covers a refused or failed request and a missing client alike, but not an attempt that
        // the timer has already given up.
        if (self && attempt == m_attempt)
            fail(decision);
    }
}

void OAuthConsentScreen::fail(Decision decision)
{
    // Raising the number first makes an answer that is still on its way stale, so it cannot
    // complete a request the author has been told has failed.
    ++m_attempt;
    m_submitting = false;
    m_failed = true;
    m_last = decision;
    refresh();
}

void OAuthConsentScreen::refresh()
{
    // The two flags give three looks: Allow and Deny at the start, the spinner alone during a
    // request, and the message with Retry after a failure.
    m_failure->setVisible(m_failed);
    m_spinner->setVisible(m_submitting);
    m_retry->setVisible(!m_submitting && m_failed);
    m_allow->setVisible(!m_submitting && !m_failed);
    m_deny->setVisible(!m_submitting && !m_failed);
    // The button that was pressed is hidden by now, so the focus goes to Retry and the keyboard
    // still works.
    if (m_retry->isVisible())
        m_retry->setFocus();
}

void redirectToConsentCallback(const QString &address)
{
    // An address that does not pass the test is dropped without a message; the gate's closing page
    // is already showing by then.
    const QUrl url(address);
    if (isConnectorAddress(url))
        QDesktopServices::openUrl(url);
}

OAuthConsentGate::OAuthConsentGate(ProviderContainer &container, OAuthConsentRequest request, QWidget *page,
                                   ConsentRedirect redirect, QWidget *parent)
    : QStackedWidget(parent), m_container(container), m_request(request), m_page(page), m_redirect(std::move(redirect)),
      m_loading(new QWidget(this)), m_invalid(centredText(tr("This consent request is invalid or has expired."), this)),
      m_done(new QWidget(this)), m_doneText(new QLabel(m_done))
{
    setObjectName(QStringLiteral("oauthConsentGate"));
    auto *loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->addWidget(new ProgressRing(36, 3.5, QColor(0xE8, 0xDF, 0xD0), m_loading), 0, Qt::AlignCenter);
    m_invalid->setObjectName(QStringLiteral("invalidConsentScreen"));
    auto *doneColumn = new QVBoxLayout(m_done);
    doneColumn->addStretch(1);
    m_doneText->setObjectName(QStringLiteral("consentDoneText"));
    m_doneText->setAlignment(Qt::AlignCenter);
    m_doneText->setStyleSheet(QStringLiteral("font-size: 15px; color: #E8DFD0;"));
    doneColumn->addWidget(m_doneText);
    auto *onward = new QPushButton(tr("Continue to Brevadine"), m_done);
    onward->setObjectName(QStringLiteral("continueButton"));
    onward->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 6px; background: #E8DFD0; color: #141838; "
                                         "font-weight: 600; padding: 8px 20px; }"));
    doneColumn->addSpacing(16);
    doneColumn->addWidget(onward, 0, Qt::AlignCenter);
    doneColumn->addStretch(1);
    // The application's page waits in the stack from the start, so going on is only a change of
    // page.
    connect(onward, &QPushButton::clicked, this, [this] { setCurrentWidget(m_page); });
    addWidget(m_loading);
    addWidget(m_invalid);
    addWidget(m_done);
    // The gate takes the page over as its child, and the page is destroyed with it unless it is
    // moved elsewhere first.
    m_page->setParent(this);
    addWidget(m_page);
    // This must come before load(), which runs at once up to its first wait: with no client it has
    // already switched to the invalid page when it returns, and a later call here would cover that
    // up.
    setCurrentWidget(m_loading);
    load();
}

QCoro::Task<> OAuthConsentGate::load()
{
    QPointer self(this);
    // A copy in the coroutine's own frame, which the actions below also copy, so the id does not
    // depend on the gate.
    const protocol::Uuid requestId = m_request.requestId;
    try {
        protocol::Client *client = m_container.read(clientProvider);
        if (!client)
            throw std::runtime_error("no server client");
        const protocol::ConnectorOAuthConsent consent = co_await client->connectorOAuth.getPendingConsent(requestId);
        // The gate may have been destroyed during the wait, so this test comes before any member
        // is used.
        if (!self)
            co_return;
        // The actions capture the container through this reference instead of this, so a decision
        // under way can finish after the gate is gone. The container itself must outlive it.
        ProviderContainer &container = m_container;
        // Builds an action without running it. Each call of the action starts a new request, which
        // is what lets Retry send the same decision again.
        const auto decide = [&container, requestId](bool allow) -> OAuthConsentScreen::Action {
            return [&container, requestId, allow] { return decideConsent(container, requestId, allow); };
        };
        QStringList scopes(consent.scopes.begin(), consent.scopes.end());
        m_screen = new OAuthConsentScreen(consent.clientId, consent.resource, scopes, decide(true), decide(false),
                                          [this](OAuthConsentScreen::Decision decision, const QString &address) { decided(decision, address); },
                                          this);
        addWidget(m_screen);
        setCurrentWidget(m_screen);
        m_screen->allowButton()->setFocus();
    } catch (const std::exception &) {
        // A missing client, a failed call and an expired request all end on the same page, which
        // has no retry.
        if (self)
            setCurrentWidget(m_invalid);
    }
}

void OAuthConsentGate::decided(OAuthConsentScreen::Decision decision, const QString &address)
{
    m_doneText->setText(decision == OAuthConsentScreen::Decision::Allow
                            ? tr("Access allowed. You can return to the connector.")
                            : tr("Access denied. The connector was told."));
    // The closing page is set before the redirect runs, so the author sees the result even when no
    // address is opened. The redirect may be empty, and then it is skipped.
    setCurrentWidget(m_done);
    if (m_redirect)
        m_redirect(address);
}

} // namespace brevadine::app
