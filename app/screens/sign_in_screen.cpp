// app/screens/sign_in_screen.cpp
#include "app/screens/sign_in_screen.h"

#include "app/components/snack_bar.h"
#include "app/components/view_helpers.h"
#include "app/components/window_controls.h"
#include "app/components/window_drag_areas.h"
#include "app/platform/app_config.h"
#include "app/providers/provider_container.h"
#include "app/screens/branding_panel.h"
#include "app/screens/force_password_change_dialog.h"
#include "app/screens/sign_in_form.h"
#include "app/screens/startup_screens.h"
#include "app/state/author_profile_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <QCoroSignal>

#include <algorithm>

namespace brevadine::app {

const QString SignInScreen::kSessionEndedText = QStringLiteral("Your session has expired. Please sign in again.");

SignInScreen::SignInScreen(ProviderContainer &container, protocol::Client &client, protocol::SessionManager &sessions,
                           bool registerInApp, ChildFactory child, QWidget *parent)
    : QStackedWidget(parent), m_container(container), m_client(client), m_sessions(sessions), m_makeChild(std::move(child))
{
    setObjectName(QStringLiteral("signInScreen"));
    m_formRow = new QWidget(this);
    // The theme's text face for all but the display family's headings, as a style sheet set before
    // any child is made: under the window's style sheet a parent's font does not reach its children.
    m_formRow->setStyleSheet(QStringLiteral("QWidget { font-family: \"%1\"; } #formHeading, #brandWord, #headline { font-family: \"%2\"; }")
                                 .arg(kInterFamily, kDisplayFamily));
    m_branding = new BrandingPanel(m_formRow);
    m_checkingView = new QWidget(this);
    // In the stack before their contents: the first page added is shown, and so laid out, at
    // once; empty, it is laid out once, when the window shows it at its real size.
    addWidget(m_formRow);
    addWidget(m_checkingView);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgba(kStartupBackground));
    setPalette(background);

    auto *row = new QHBoxLayout(m_formRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_branding, 1);
    m_panel = new QScrollArea(m_formRow);
    m_panel->setObjectName(QStringLiteral("formPanel"));
    m_panel->setWidgetResizable(true);
    m_panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_panel->setFixedWidth(kFormPanelWidth);   // the window's width when that is less: resizeEvent
    m_panel->setFrameShape(QFrame::NoFrame);
    m_panel->setFocusPolicy(Qt::NoFocus);   // a click beside the fields must not take the focus from them
    m_panel->setStyleSheet(QStringLiteral("QScrollArea#formPanel { background: #13141F; border-left: 1px solid rgba(255, 255, 255, 26); }"
                                          "QScrollArea#formPanel > QWidget > QWidget { background: #13141F; }"));
    // The form is made where it stays: each move of its seven pages to a parent with other style
    // sheets polished every field of them again (a sixth of the launch to this screen).
    auto *content = new QWidget(m_panel->viewport());
    m_form = new SignInForm(client, sessions, registerInApp, content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(44, 40, 44, 40);
    column->addStretch();
    column->addWidget(m_form);
    column->addStretch();
    m_panel->setWidget(content);
    // The panel's sheet paints its colour under the viewport and the form, and the content's
    // sheet the same colour over them: two more fills of the panel, each hidden by the next.
    m_panel->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    row->addWidget(m_panel, 0);
    // Made after the form, so that Tab reaches the window buttons after the form's fields.
    m_controls = new WindowControls(m_formRow);
    markWindowDragArea(m_formRow);
    m_branding->setProperty("brevadineDragArea", true);

    auto *checking = new QVBoxLayout(m_checkingView);
    checking->addWidget(new ProgressRing(28, 2.5, QColor(255, 255, 255, 178), m_checkingView), 0, Qt::AlignCenter);

    connect(m_form, &SignInForm::failed, this, [this](const QString &text) { showSnack(tr("Authentication failed: ") + text); });
    connect(m_form, &SignInForm::signUpRequested, this, [this] {
        if (const std::optional<QString> site = m_container.read(appConfigProvider).webUrl)
            QDesktopServices::openUrl(QUrl(*site));
    });
    connect(&sessions, &protocol::SessionManager::sessionChanged, this, &SignInScreen::onAuthChanged);

    // A session restored at start-up enters at once: no check, no reset.
    if (sessions.session()) {
        m_signedIn = true;
        m_child = m_makeChild(this);
        addWidget(m_child);
    }
    refresh();
}

void SignInScreen::onAuthChanged()
{
    if (m_sessions.session()) {
        if (!m_signedIn && !m_checking)
            enter();
        return;
    }
    const bool wasSignedIn = m_signedIn;
    m_signedIn = false;
    m_checking = false;
    if (m_child) {
        removeWidget(m_child);
        m_child->deleteLater();
    }
    refresh();
    // The author's own sign-out needs no notice; only a session the server ended does.
    if (wasSignedIn && m_sessions.lastEnd() == protocol::SessionManager::SessionEnd::Refused)   // after the frame that shows the form again
        QTimer::singleShot(0, this, [this] { showSnack(kSessionEndedText); });
}

QCoro::Task<> SignInScreen::enter()
{
    QPointer self(this);
    m_checking = true;
    refresh();
    const bool mayEnter = co_await checkMustChangePassword();
    if (!self)
        co_return;
    m_checking = false;
    if (mayEnter && m_sessions.session()) {
        invalidateAllProviders(m_container);
        m_signedIn = true;
        m_child = m_makeChild(this);
        addWidget(m_child);
    }
    refresh();
}

QCoro::Task<bool> SignInScreen::checkMustChangePassword()
{
    QPointer self(this);
    if (!m_sessions.session())
        co_return true;
    const protocol::Uuid authUserId = m_sessions.session()->authUserId;
    std::optional<protocol::AuthorProfile> profile;
    try {
        profile = co_await m_client.author.getAuthorProfile(authUserId);
    } catch (const std::exception &) {
        co_return true;   // the server enforces the change on every other call anyway
    }
    if (!profile || !profile->mustChangePassword)
        co_return true;
    if (!self)
        co_return false;
    m_checking = false;
    refresh();
    auto *dialog = new ForcePasswordChangeDialog(m_client, m_sessions, m_container.read(brevadineColorsProvider), this);
    dialog->open();
    const bool passwordSet = co_await qCoro(dialog, &ForcePasswordChangeDialog::closedWith);
    co_return self && passwordSet;
}

void SignInScreen::showSnack(const QString &text)
{
    SnackBar::show(this, text, 0xFF8A4A4A, std::chrono::seconds(5));
}

void SignInScreen::resizeEvent(QResizeEvent *event)
{
    QStackedWidget::resizeEvent(event);
    m_branding->setVisible(!isMobileScreen(width()));
    m_panel->setFixedWidth(std::min(kFormPanelWidth, width()));
    m_controls->adjustSize();
    m_controls->move(m_formRow->width() - m_controls->width(), 0);
    m_controls->raise();
    coverWithCurrentPage();
}

void SignInScreen::refresh()
{
    if (m_signedIn && m_child)
        setCurrentWidget(m_child);
    else if (m_checking)
        setCurrentWidget(m_checkingView);
    else
        setCurrentWidget(m_formRow);
    if (currentWidget() == m_formRow)
        m_form->focusFirstField();
    coverWithCurrentPage();
}

void SignInScreen::coverWithCurrentPage()
{
    // The branding panel and the form panel cover the whole row, each painting all of its own:
    // the screen's background under them would be a window's fill that nobody sees. It shows
    // beside the narrow form once the branding is hidden, and under the other pages.
    setAttribute(Qt::WA_OpaquePaintEvent, currentWidget() == m_formRow && !m_branding->isHidden());
}

} // namespace brevadine::app
