// app/screens/force_password_change_dialog.cpp
#include "app/screens/force_password_change_dialog.h"

#include "app/components/modal_barrier.h"
#include "app/screens/password_field.h"
#include "app/screens/password_rules.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Asks for a new password, typed twice, in a modal card, with signing out as the other choice.
// Edits to the fields and changes of m_busy are followed by refresh(), which works out the rule
// list, the mismatch line and the enabled states afresh. submit() and signOutInstead() are
// coroutines that set m_busy, await the request and end in finish(). That reports the outcome
// through closedWith, true for a password set and false for a sign-out, and schedules the dialog's
// deletion.
QString hex(Argb color)
{
    return QColor::fromRgba(color).name(QColor::HexArgb);
}

// The label is used as the placeholder, so the field needs no caption of its own. The constructor
// calls this in its initializer list, before the layout exists, and adds the fields to the column
// later.
QLineEdit *passwordField(const QString &label, const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(label);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumHeight(40);
    addRevealButton(edit);
    return edit;
}

} // namespace

ForcePasswordChangeDialog::ForcePasswordChangeDialog(protocol::Client &client, protocol::SessionManager &sessions,
                                                     const BrevadineColors &colors, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_client(client), m_sessions(sessions),
      m_password(passwordField(tr("New password"), QStringLiteral("newPassword"), this)),
      m_confirmation(passwordField(tr("Confirm password"), QStringLiteral("confirmPassword"), this)),
      m_rules(new QLabel(this)), m_mismatch(new QLabel(tr("Passwords do not match."), this)), m_error(new QLabel(this)),
      m_submit(new QPushButton(tr("Set password"), this)), m_signOut(new QPushButton(tr("Sign out instead"), this))
{
    setObjectName(QStringLiteral("forcePasswordChangeDialog"));
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 24);
    column->setSizeConstraint(QLayout::SetFixedSize);   // the card grows with the error line
    column->setSpacing(12);
    auto *title = new QLabel(tr("Set a new password"), this);
    title->setFont(displayFont(22));
    title->setObjectName(QStringLiteral("title"));
    column->addWidget(title);
    auto *text = new QLabel(tr("For security, you must set a new password before continuing."), this);
    text->setWordWrap(true);
    text->setFixedWidth(364);   // the card is at most 420 wide
    text->setObjectName(QStringLiteral("mist"));
    column->addWidget(text);
    column->addWidget(m_password);
    column->addWidget(m_confirmation);
    m_rules->setObjectName(QStringLiteral("rules"));
    column->addWidget(m_rules);
    m_mismatch->setObjectName(QStringLiteral("mismatch"));
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setWordWrap(true);
    // With a fixed width a long message wraps onto more lines and makes the card taller, not
    // wider.
    m_error->setFixedWidth(364);
    column->addWidget(m_mismatch);
    column->addWidget(m_error);
    m_submit->setObjectName(QStringLiteral("setPassword"));
    m_submit->setMinimumHeight(40);
    column->addWidget(m_submit);
    m_signOut->setObjectName(QStringLiteral("signOutInstead"));
    column->addWidget(m_signOut);
    // The ids in these rules must match the object names set above. %1 is the interface blue and
    // %2 the mist colour, each used in several places. hex() writes them as #AARRGGBB, so their
    // alpha is kept.
    setStyleSheet(QStringLiteral("QDialog { background: %1; border: 1px solid rgba(255, 255, 255, 20); border-radius: 12px; }"
                                 "QLabel { color: #F2EBDD; background: transparent; }"
                                 "QLabel#mist, QLabel#rules { color: %2; }"
                                 "QLabel#error, QLabel#mismatch { color: #CF6679; }"
                                 "QLineEdit { background: %1; color: #F2EBDD; border: 1px solid %2; border-radius: 8px; padding: 0 10px; }"
                                 "QLineEdit:focus { border: 1px solid #6366F1; }"
                                 "QPushButton#setPassword { background: #6366F1; color: white; border: none; border-radius: 8px; }"
                                 "QPushButton#setPassword:disabled { background: rgba(99, 102, 241, 89); }"
                                 "QPushButton#signOutInstead { background: transparent; color: %2; border: none; }")
                      .arg(hex(colors.interfaceBlue), hex(colors.mist)));
    // Both fields lead to the same refresh, since an edit to either one can make or break the
    // match.
    connect(m_password, &QLineEdit::textChanged, this, &ForcePasswordChangeDialog::refresh);
    connect(m_confirmation, &QLineEdit::textChanged, this, &ForcePasswordChangeDialog::refresh);
    // The lambda drops the returned task; a QCoro task starts at once and runs to its end without
    // an owner.
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_signOut, &QPushButton::clicked, this, [this] { signOutInstead(); });
    m_error->hide();
    if (parent)
        ModalBarrier::cover(parent, this);
    // Sets the first state before the dialog is shown: the rule list is filled in, and the
    // mismatch line is hidden because the confirmation is still empty.
    refresh();
}

// The texts are compared exactly, without trimming, so a trailing space in one field alone makes
// them differ.
bool ForcePasswordChangeDialog::isValid() const
{
    return meetsPasswordRules(m_password->text()) && m_password->text() == m_confirmation->text();
}

void ForcePasswordChangeDialog::refresh()
{
    QStringList lines;
    for (const PasswordRule &rule : passwordRules())
        lines << (rule.isMet(m_password->text()) ? QStringLiteral("✓ ") : QStringLiteral("○ ")) + QString::fromUtf8(rule.text);
    m_rules->setText(lines.join(u'\n'));
    // An empty confirmation shows no complaint, though the button stays disabled. With "abc"
    // above, typing "a" shows the line, completing "abc" hides it, and so does clearing the field.
    m_mismatch->setVisible(!m_confirmation->text().isEmpty() && m_confirmation->text() != m_password->text());
    // m_busy is read here and below, so callers must change it before they call refresh().
    m_submit->setEnabled(isValid() && !m_busy);
    m_submit->setText(m_busy ? QStringLiteral("…") : tr("Set password"));
    m_signOut->setEnabled(!m_busy);
    m_password->setEnabled(!m_busy);
    m_confirmation->setEnabled(!m_busy);
}

QCoro::Task<> ForcePasswordChangeDialog::submit()
{
    // The button is already disabled in both cases; this check also covers a call that does not
    // come from it.
    if (m_busy || !isValid())
        co_return;
    // The dialog may be deleted during the await. The guard is a local of the coroutine, so it can
    // be tested on resuming, before a member is used.
    QPointer self(this);
    m_busy = true;
    m_error->hide();
    refresh();
    const QString password = m_password->text();
    try {
        co_await m_client.author.setMyPassword(password);
        // m_busy stays true on success, so the controls remain disabled until the dialog is
        // deleted.
        if (self)
            finish(true);
    } catch (const std::exception &) {
        if (!self)
            co_return;
        // The failure leaves the dialog open with both passwords still in place, and clearing
        // m_busy before refresh() lets the user try again.
        m_error->setText(tr("Could not update password: ") + protocol::noticeText(std::current_exception()));
        m_error->show();
        m_busy = false;
        refresh();
    }
}

// Needs no valid password, unlike submit(). Setting m_busy first disables both buttons and both
// fields, so neither request can be started from them while the sign-out is awaited.
QCoro::Task<> ForcePasswordChangeDialog::signOutInstead()
{
    QPointer self(this);
    m_busy = true;
    refresh();
    co_await m_sessions.signOut();
    if (self)
        finish(false);
}

// Refuses a request to close the window. finish() is not affected, because it uses hide(), which
// sends no close event.
void ForcePasswordChangeDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

// The dialog is hidden before the signal, so receivers run with it already off the screen.
// deleteLater() leaves the deletion to the event loop; a direct delete would destroy the object
// while its own coroutine is still running.
void ForcePasswordChangeDialog::finish(bool passwordSet)
{
    hide();
    emit closedWith(passwordSet);
    deleteLater();
}

} // namespace brevadine::app
