// app/settings/api_keys_settings_card.cpp
#include "app/settings/api_keys_settings_card.h"

#include "app/ai/ai_platform_views.h"
#include "app/ai/ai_routing.h"
#include "app/ai/api_keys_state.h"
#include "app/ai/local_model_keys.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "app/settings/settings_accent_theme.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::AiPlatform;
using protocol::UserApiKeyStatus;

namespace {

// Shows one row for each AI platform, in which the author adds, checks, switches, edits and
// removes a cloud key or a local server's connection. The card listens to apiKeysProvider and
// hands new statuses down through setStatus(); a row changes its status in no other way. A button
// starts a coroutine that copies its input and goes through runCall(): busy on, the provider's
// call, a message, busy off. Only a local row's Connect keeps a busy flag of its own. A row can be
// deleted while a call waits, so its members are touched after a wait only behind a QPointer test.
const QColor kError(0x8A, 0x4A, 0x4A);
const QColor kSuccess(0x5C, 0x8A, 0x64);
const QColor kGrey(0x96, 0x98, 0xB4);
const QColor kDivider(0xE4, 0xD9, 0xC8);
const QColor kInk(0x26, 0x2A, 0x3C);

void setTextColor(QWidget *widget, const QColor &color)
{
    // WindowText is the role a QLabel draws its text with; the other roles of the widget's palette
    // stay as they are.
    QPalette colors = widget->palette();
    colors.setColor(QPalette::WindowText, color);
    widget->setPalette(colors);
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text.toUpper(), parent);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    label->setFont(font);
    setTextColor(label, withOpacity(kInk, 0.7));
    return label;
}

QLabel *fieldNote(const QString &text, QWidget *parent)
{
    auto *note = new QLabel(text, parent);
    note->setWordWrap(true);
    QFont font = note->font();
    font.setPixelSize(12);
    note->setFont(font);
    setTextColor(note, withOpacity(kInk, 0.6));
    return note;
}

// Dense, white, outlined; the key fields show bullets and keep nothing in an undo history.
QLineEdit *apiField(const QString &hint, bool secret, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    if (secret) {
        field->setEchoMode(QLineEdit::Password);
        field->setAttribute(Qt::WA_InputMethodEnabled, false);   // no input method sees the key
        field->setContextMenuPolicy(Qt::NoContextMenu);
    }
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 8px; padding: 6px 10px; color: %2; }"
                                        "QLineEdit:focus { border-color: %3; }")
                             .arg(cssColor(QColor(0xD8, 0xD4, 0xCC)), cssColor(kInk), cssColor(QColor(0x63, 0x66, 0xF1))));
    return field;
}

QPushButton *rowButton(const QString &label, const char *kind, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    // A dynamic property such as "filled" or "outlined"; null sets none. A property that a style
    // sheet selects on should be in place before the widget is first polished, because a later
    // change does not restyle it by itself.
    if (kind)
        button->setProperty(kind, true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A spinner in place of the label while the button's operation runs.
void showBusy(QPushButton *button, ProgressRing *ring, const QString &label, bool busy)
{
    // The width is taken while the label is still in the button. Without this minimum the button
    // would shrink around its empty text and the widgets beside it would move.
    if (busy)
        button->setMinimumWidth(button->width());
    button->setText(busy ? QString() : label);
    ring->setVisible(busy);
    // Centred anew on each call, since the button may have been resized: in a button 80 wide a
    // ring of 14 starts at x = 33.
    ring->move((button->width() - ring->width()) / 2, (button->height() - ring->height()) / 2);
}

UserApiKeyStatus notConfigured(AiPlatform platform)
{
    // Stands for a platform that has no entry in the loaded statuses; the fields not named here
    // keep their defaults.
    return UserApiKeyStatus{.platform = platform};
}

struct StatusLook
{
    QString text;
    QColor color;
    QString icon;   // empty: none
};

// The tests go from the strongest fact to the weakest. Without a configuration there is no model
// or key hint to add, so that case returns early; a disabled entry hides its last verdict; then
// isValid counts with its three states: true, false, and empty for not tried.
StatusLook lookOf(const UserApiKeyStatus &status)
{
    const bool local = isLocalAiPlatform(status.platform);
    StatusLook look;
    if (!status.isConfigured)
        return {local ? QObject::tr("Not connected") : QObject::tr("Not added"), kGrey, QString()};
    if (!status.isEnabled) {
        look = {QObject::tr("Disabled"), kGrey, QStringLiteral("pause_circle")};
    } else if (status.isValid == true) {
        look = {local ? QObject::tr("Connected") : QObject::tr("Verified"), kSuccess, QStringLiteral("check_circle")};
    } else if (status.isValid == false) {
        const QString error = status.lastError.value_or(QString());
        look = {local ? (error.isEmpty() ? QObject::tr("Unreachable") : QObject::tr("Unreachable — ") + error)
                      : (error.isEmpty() ? QObject::tr("Invalid key") : QObject::tr("Invalid — ") + error),
                kError, QStringLiteral("error")};
    } else {
        // Not tried: a reason here says why it could not be (a server without that provider).
        const QString reason = status.lastError.value_or(QString());
        look = {(local ? QObject::tr("Not checked") : QObject::tr("Not verified")) + (reason.isEmpty() ? QString() : QObject::tr(" — ") + reason),
                kGrey, QStringLiteral("help")};
    }
    look.text += QStringLiteral("  ·  ");
    // A local row names its model, a cloud row shows four bullets and the key's hint: a verified
    // key with the hint "x7Qd" reads "Verified  ·  ••••x7Qd".
    look.text += local ? status.model.value_or(QObject::tr("no model")) : QStringLiteral("••••") + status.keyHint.value_or(QString());
    return look;
}

// May be called only while an exception is being handled: outside a catch block
// std::current_exception() is null and there is nothing to put into words.
QString failure(const QString &prefix)
{
    return prefix + protocol::noticeText(std::current_exception());
}

} // namespace

// ---- head and message

ApiKeyRowHead::ApiKeyRowHead(AiPlatform platform, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new AiPlatformBadge(platform, 40, this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(aiPlatformDisplayName(platform), this);
    name->setObjectName(QStringLiteral("platformName"));
    QFont bold = name->font();
    bold.setPixelSize(15);
    bold.setBold(true);
    name->setFont(bold);
    setTextColor(name, kInk);
    texts->addWidget(name);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(4);
    m_statusIcon = new QLabel(this);
    statusRow->addWidget(m_statusIcon);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLine"));
    // The line can contain an error text that came with the status, so markup in it has to appear
    // as plain characters.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setMinimumWidth(40);
    // Ignored, so that a long error does not widen the whole row: the label takes the width that
    // is left and the text is elided to it.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont small = m_status->font();
    small.setPixelSize(13);
    m_status->setFont(small);
    statusRow->addWidget(m_status, 1);
    texts->addLayout(statusRow);
    layout->addLayout(texts, 1);
    m_switch = new SettingsSwitch(this);
    m_switch->setObjectName(QStringLiteral("platformSwitch"));
    m_switch->setAccessibleName(aiPlatformDisplayName(platform));
    layout->addWidget(m_switch);
}

void ApiKeyRowHead::show(const UserApiKeyStatus &status, bool busy)
{
    const StatusLook look = lookOf(status);
    // The label holds the shortened text only. resizeEvent() elides again from this full copy;
    // working from the label's text would lose the cut end for good when the row grows wider.
    m_fullStatus = look.text;
    m_status->setToolTip(look.text);
    setTextColor(m_status, look.color);
    m_statusIcon->setVisible(!look.icon.isEmpty());
    if (!look.icon.isEmpty())
        m_statusIcon->setPixmap(common::Icon(look.icon, look.color, 14).pixmap());
    // The floor of 40 is the label's minimum width, so a label that has not been laid out yet
    // still gets some text.
    m_status->setText(m_status->fontMetrics().elidedText(m_fullStatus, Qt::ElideRight, qMax(40, m_status->width())));
    m_switch->setVisible(status.isConfigured);
    m_switch->setChecked(status.isEnabled);
    m_switch->setEnabled(!busy);
}

void ApiKeyRowHead::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_status->setText(m_status->fontMetrics().elidedText(m_fullStatus, Qt::ElideRight, qMax(40, m_status->width())));
}

RowMessage::RowMessage(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("rowMessage"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
    hide();
}

void RowMessage::set(const QString &text, bool error)
{
    m_error = error;
    setText(text);
    setTextColor(this, error ? kError : kSuccess);
    // An empty text hides the label and so gives its space back to the row; clear() relies on
    // this.
    setVisible(!text.isEmpty());
}

void RowMessage::clear()
{
    set(QString(), false);
}

// ---- what both rows share

ApiPlatformRow::ApiPlatformRow(ProviderContainer &container, UserApiKeyStatus status, const QString &name, QWidget *parent)
    : QWidget(parent), m_container(container), m_status(std::move(status))
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(12);
    m_head = new ApiKeyRowHead(m_status.platform, this);
    layout->addWidget(m_head);
    // `clicked` and not `toggled`: setChecked() emits the latter too, so showing a status or
    // putting the switch back would start a call.
    connect(m_head->enabledSwitch(), &QAbstractButton::clicked, this, [this] {
        // Taken from the status, because the switch has already flipped itself when `clicked`
        // arrives. If the platform is enabled, `wanted` is false and the switch is put back to on
        // until a new status says otherwise.
        const bool wanted = !m_status.isEnabled;
        m_head->enabledSwitch()->setChecked(!wanted);   // the server's value stays shown until it changes
        switchEnabled(wanted);
    });
    // Made here as the parent for the pages that the derived constructors build. It joins the
    // layout in addBody(), which makes m_message as well, so no message can be set and no call can
    // begin before that.
    m_body = new QStackedWidget(this);
}

// Replaces the status as a whole but leaves typed text, the message and m_editing alone, so a
// status that arrives during an edit does not close the form.
void ApiPlatformRow::setStatus(UserApiKeyStatus status)
{
    m_status = std::move(status);
    refresh();
}

void ApiPlatformRow::setMessage(const QString &text, bool error)
{
    m_message->set(text, error);
}

// Builds the page shown for a configured platform. The check and edit buttons go out through the
// two pointers, which must not be null, since each kind of row keeps them under its own names;
// Remove is shared and stays in m_remove. The derived constructors connect all three.
QWidget *ApiPlatformRow::actionsPage(const QString &check, const QString &checkName, const QString &edit, const QString &editName,
                                     const QString &removeName, QPushButton **checkButton, QPushButton **editButton)
{
    auto *actions = new QWidget(m_body);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(8);
    *checkButton = rowButton(check, "outlined", actions);
    (*checkButton)->setObjectName(checkName);
    *editButton = rowButton(edit, "outlined", actions);
    (*editButton)->setObjectName(editName);
    m_remove = rowButton(tr("Remove"), nullptr, actions);
    m_remove->setObjectName(removeName);
    m_remove->setFlat(true);
    m_remove->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(kError)));
    actionRow->addWidget(*checkButton);
    actionRow->addWidget(*editButton);
    actionRow->addWidget(m_remove);
    actionRow->addStretch(1);
    return actions;
}

void ApiPlatformRow::beginCall(bool keepMessage)
{
    // Set before refresh(), which derives the disabled controls and the spinner from it.
    m_busy = true;
    if (!keepMessage)
        m_message->clear();
    refresh();
}

void ApiPlatformRow::endCall()
{
    m_busy = false;
    refresh();
}

// Wraps one provider call: marks the row busy, awaits the call, shows a failure with the given
// prefix and ends the busy state. The outcome of a call that succeeds is told by the call itself,
// before it returns.
QCoro::Task<> ApiPlatformRow::runCall(std::function<QCoro::Task<>()> call, QString failurePrefix, bool keepMessage)
{
    const QPointer<ApiPlatformRow> self(this);
    beginCall(keepMessage);
    try {
        // `call` is a parameter by value, so it lives in this coroutine's frame until the awaited
        // task is done. That matters because a lambda that is a coroutine reads its captures from
        // the lambda object: if the object went first, they would dangle at the first resume.
        co_await call();
    } catch (...) {
        // The buttons' handlers drop the returned task, so a failure has to be told here. If the
        // row is gone there is nowhere to show it and it is let go.
        if (self)
            setMessage(failure(failurePrefix), true);
    }
    if (self)
        endCall();
}

// Tells the three outcomes apart. A true isValid shows `works`. An empty one with a reason shows
// `notTried` and the reason, if the caller gave that prefix. Anything else shows the reason alone,
// or `fails` when there is none. With "Not tried: " and the reason "no provider" the text is "Not
// tried: no provider"; without the prefix it is "no provider".
void ApiPlatformRow::tellOutcome(const UserApiKeyStatus &answer, const QString &works, const std::optional<QString> &notTried,
                                 const QString &fails)
{
    if (answer.isValid == true)
        setMessage(works, false);
    else if (notTried && !answer.isValid && answer.lastError)
        setMessage(*notTried + *answer.lastError, true);
    else
        setMessage(answer.lastError.value_or(QString()).isEmpty() ? fails : *answer.lastError, true);
}

void ApiPlatformRow::addBody(QWidget *form, QWidget *actions)
{
    // The order is fixed: showPage() counts on the form at index 0 and the actions at index 1.
    m_body->addWidget(form);
    m_body->addWidget(actions);
    auto *column = qobject_cast<QVBoxLayout *>(layout());
    column->addWidget(m_body);
    m_message = new RowMessage(this);
    column->addWidget(m_message);
}

void ApiPlatformRow::showPage(bool form)
{
    m_body->setCurrentIndex(form ? 0 : 1);
    // A stacked widget asks for the height of its tallest page. Fixing it to the current page lets
    // the row shrink to the single line of buttons when the form is closed.
    m_body->setFixedHeight(m_body->currentWidget()->sizeHint().height());
}

QCoro::Task<> ApiPlatformRow::switchEnabled(bool enabled)
{
    if (m_busy)
        co_return;
    ProviderContainer &container = m_container;
    const AiPlatform platform = m_status.platform;
    // Captures the container and plain values but not the row, so the call can run to its end
    // after the row is deleted. The container has to outlive it.
    std::function<QCoro::Task<>()> call = [&container, platform, enabled] { return apiKeysProvider.notifier(container).setEnabled(platform, enabled); };
    QCoro::Task<> ran = runCall(std::move(call), tr("Could not update: "), m_keepsMessage);
    co_await std::move(ran);
}

QCoro::Task<> ApiPlatformRow::remove(QString title, QString consequence)
{
    if (m_busy)
        co_return;
    const QPointer<ApiPlatformRow> self(this);
    ProviderContainer &container = m_container;
    const AiPlatform platform = m_status.platform;
    // Asked before runCall(), so the row is not busy while the question is open and other calls
    // can start meanwhile.
    const bool yes = co_await ConfirmDeleteDialog::show(container, this, title, consequence, tr("Remove"));
    // All of it is asked again after the dialog: the row may have been deleted, the author may
    // have declined, or another call may be under way.
    if (!self || !yes || m_busy)
        co_return;
    std::function<QCoro::Task<>()> call = [self, &container, platform]() -> QCoro::Task<> {
        co_await apiKeysProvider.notifier(container).remove(platform);
        // Reached only when the removal succeeded; a failure throws past it and leaves the page as
        // it was.
        if (self)
            self->m_editing = false;
    };
    QCoro::Task<> ran = runCall(std::move(call), tr("Could not remove: "), m_keepsMessage);
    co_await std::move(ran);
}

// ---- cloud key row

ApiKeyRow::ApiKeyRow(ProviderContainer &container, UserApiKeyStatus status, QWidget *parent)
    : ApiPlatformRow(container, std::move(status), QStringLiteral("apiKeyRow"), parent)
{
    auto *editor = new QWidget(m_body);
    auto *editRow = new QHBoxLayout(editor);
    editRow->setContentsMargins(0, 0, 0, 0);
    editRow->setSpacing(8);
    m_key = apiField(tr("Paste your ") + aiPlatformDisplayName(m_status.platform) + tr(" API key"), true, editor);
    m_key->setObjectName(QStringLiteral("keyField"));
    editRow->addWidget(m_key, 1);
    m_save = rowButton(tr("Save"), "filled", editor);
    m_save->setObjectName(QStringLiteral("saveKey"));
    m_saveRing = new ProgressRing(14, 2, Qt::white, m_save);
    m_saveRing->hide();
    editRow->addWidget(m_save);
    m_cancel = rowButton(tr("Cancel"), nullptr, editor);
    m_cancel->setObjectName(QStringLiteral("cancelKey"));
    m_cancel->setFlat(true);
    editRow->addWidget(m_cancel);
    QWidget *actions = actionsPage(tr("Verify"), QStringLiteral("verifyKey"), tr("Update key"), QStringLiteral("updateKey"), QStringLiteral("removeKey"),
                                   &m_verify, &m_update);
    addBody(editor, actions);

    connect(m_key, &QLineEdit::returnPressed, this, [this] {
        if (!m_busy)
            save();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_editing = false;
        // Otherwise a key typed and then abandoned would stay in the hidden field and be there at
        // the next edit.
        m_key->clear();
        m_message->clear();
        refresh();
    });
    connect(m_verify, &QPushButton::clicked, this, [this] { verify(); });
    connect(m_update, &QPushButton::clicked, this, [this] {
        m_editing = true;
        m_message->clear();
        refresh();
        // After refresh(), which brings up the form page that holds the field.
        m_key->setFocus();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        remove(tr("Remove ") + aiPlatformDisplayName(m_status.platform) + tr(" key?"),
               tr("Your stored key will be deleted. Tools then use your other enabled keys, or the server's own AI provider if it has one."));
    });
    // Last in the constructor, since refresh() touches the widgets made above. The base
    // constructor cannot do it, because they do not exist yet when it runs.
    refresh();
}

void ApiKeyRow::refresh()
{
    m_head->show(m_status, m_busy);
    // The form shows while there is no key or the stored one is being replaced; otherwise the row
    // of actions does.
    showPage(!m_status.isConfigured || m_editing);
    m_key->setEnabled(!m_busy);
    m_save->setEnabled(!m_busy);
    showBusy(m_save, m_saveRing, tr("Save"), m_busy);
    // Only for the replacement of a stored key: without one there is no other page to go back to.
    m_cancel->setVisible(m_editing);
    for (QPushButton *button : {m_verify, m_update, m_remove})
        button->setEnabled(!m_busy);
}

QCoro::Task<> ApiKeyRow::save()
{
    if (m_busy)
        co_return;
    // A pasted key easily brings spaces along. An entry of nothing but spaces is turned down
    // below, before the row becomes busy.
    const QString key = m_key->text().trimmed();
    if (key.isEmpty()) {
        setMessage(tr("Enter an API key first."), true);
        co_return;
    }
    const QPointer<ApiKeyRow> self(this);
    ProviderContainer &container = m_container;
    const AiPlatform platform = m_status.platform;
    std::function<QCoro::Task<>()> call = [self, &container, platform, key]() -> QCoro::Task<> {
        const UserApiKeyStatus saved = co_await apiKeysProvider.notifier(container).save(platform, key);
        // The key is saved by now; with the row gone, only the display is left out.
        if (!self)
            co_return;
        self->m_key->clear();   // the server has it now
        // An update stays open until the key is confirmed, so that another one can be pasted right
        // away.
        if (saved.isValid == true)
            self->m_editing = false;
        self->tellOutcome(saved, tr("Saved and verified."), tr("Saved, but not tried: "), tr("Saved, but the key could not be verified."));
    };
    QCoro::Task<> ran = runCall(std::move(call), tr("Could not save: "));
    co_await std::move(ran);
}

QCoro::Task<> ApiKeyRow::verify()
{
    if (m_busy)
        co_return;
    const QPointer<ApiKeyRow> self(this);
    ProviderContainer &container = m_container;
    const AiPlatform platform = m_status.platform;
    std::function<QCoro::Task<>()> call = [self, &container, platform]() -> QCoro::Task<> {
        // Takes no key from the form: the provider is given the platform alone.
        const UserApiKeyStatus verified = co_await apiKeysProvider.notifier(container).verify(platform);
        if (self)
            self->tellOutcome(verified, tr("Key verified."), tr("Not tried: "), tr("Key is not valid."));
    };
    QCoro::Task<> ran = runCall(std::move(call), tr("Could not verify: "));
    co_await std::move(ran);
}

// ---- local connection row

LocalConnectionRow::LocalConnectionRow(ProviderContainer &container, UserApiKeyStatus status, QWidget *parent)
    : ApiPlatformRow(container, std::move(status), QStringLiteral("localConnectionRow"), parent)
{
    // Read by switchEnabled() and remove(), which then leave the row's last message standing while
    // their call runs.
    m_keepsMessage = true;
    const AiPlatform platform = m_status.platform;
    const QString defaultAddress = LocalLlmService::defaultBaseUrl(platform);
    if (m_status.model && !m_status.model->isEmpty()) {
        // The stored model alone makes up the list until a server has been asked, so the box shows
        // it without a connection.
        m_models << *m_status.model;
        m_selectedModel = *m_status.model;
    }
    // True from the start for a new connection, so the form stays up if the status turns to
    // configured while the first save still runs; save() ends it.
    m_editing = !m_status.isConfigured;

    auto *form = new QWidget(m_body);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(fieldLabel(tr("Server URL"), form));
    auto *addressRow = new QHBoxLayout;
    addressRow->setSpacing(8);
    m_address = apiField(defaultAddress, false, form);
    m_address->setObjectName(QStringLiteral("addressField"));
    // The default goes in as real text and not just as the hint, so Connect works without typing
    // anything.
    m_address->setText(m_status.baseUrl.value_or(defaultAddress));
    addressRow->addWidget(m_address, 1);
    m_connect = rowButton(tr("Connect"), "outlined", form);
    m_connect->setObjectName(QStringLiteral("connectServer"));
    m_connectRing = new ProgressRing(14, 2, QColor(0x63, 0x66, 0xF1), m_connect);
    m_connectRing->hide();
    addressRow->addWidget(m_connect);
    column->addLayout(addressRow);
    m_unencrypted = fieldNote(tr("Not encrypted: scene text and story notes sent to this address travel over the network "
                                 "in the clear. Use an https address for a server on another machine."), form);
    m_unencrypted->setObjectName(QStringLiteral("unencryptedNote"));
    setTextColor(m_unencrypted, kError);
    column->addWidget(m_unencrypted);
    column->addSpacing(6);

    column->addWidget(fieldLabel(tr("Model"), form));
    m_modelStack = new QStackedWidget(form);
    auto *listPage = new QWidget(m_modelStack);
    auto *listRow = new QHBoxLayout(listPage);
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->setSpacing(8);
    m_modelBox = new QComboBox(listPage);
    m_modelBox->setObjectName(QStringLiteral("modelBox"));
    m_modelBox->setPlaceholderText(tr("Select a model"));
    // Model names can be long. The box is sized for 12 characters and not for its longest entry,
    // so a server's list cannot widen the form.
    m_modelBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_modelBox->setMinimumContentsLength(12);
    listRow->addWidget(m_modelBox, 1);
    m_typeManually = rowButton(tr("Type manually"), nullptr, listPage);
    m_typeManually->setObjectName(QStringLiteral("typeManually"));
    m_typeManually->setFlat(true);
    listRow->addWidget(m_typeManually);
    m_modelStack->addWidget(listPage);
    auto *typedPage = new QWidget(m_modelStack);
    auto *typedRow = new QHBoxLayout(typedPage);
    typedRow->setContentsMargins(0, 0, 0, 0);
    typedRow->setSpacing(8);
    m_modelField = apiField(tr("e.g. llama3.1"), false, typedPage);
    m_modelField->setObjectName(QStringLiteral("modelField"));
    m_modelField->setText(m_status.model.value_or(QString()));
    typedRow->addWidget(m_modelField, 1);
    m_chooseFromList = rowButton(tr("Choose from list"), nullptr, typedPage);
    m_chooseFromList->setObjectName(QStringLiteral("chooseFromList"));
    m_chooseFromList->setFlat(true);
    typedRow->addWidget(m_chooseFromList);
    m_modelStack->addWidget(typedPage);
    column->addWidget(m_modelStack);
    column->addSpacing(6);

    m_serverReachable = new QCheckBox(tr("Brevadine server can reach this URL"), form);
    m_serverReachable->setObjectName(QStringLiteral("serverReachable"));
    m_serverReachable->setChecked(m_status.serverReachable);
    column->addWidget(m_serverReachable);
    column->addWidget(fieldNote(tr("Enable only for a LAN/self-hosted server (not localhost). When off, requests run from this device."), form));
    column->addSpacing(6);

    column->addWidget(fieldLabel(tr("API key (optional)"), form));
    m_key = apiField(QString(), true, form);
    m_key->setObjectName(QStringLiteral("localKeyField"));
    column->addWidget(m_key);
    column->addWidget(fieldNote(tr("Only if your server requires one."), form));
    column->addSpacing(6);
    auto *saveRow = new QHBoxLayout;
    saveRow->setSpacing(8);
    m_save = rowButton(tr("Save"), "filled", form);
    m_save->setObjectName(QStringLiteral("saveConnection"));
    m_saveRing = new ProgressRing(14, 2, Qt::white, m_save);
    m_saveRing->hide();
    saveRow->addWidget(m_save);
    m_cancel = rowButton(tr("Cancel"), nullptr, form);
    m_cancel->setObjectName(QStringLiteral("cancelConnection"));
    m_cancel->setFlat(true);
    saveRow->addWidget(m_cancel);
    saveRow->addStretch(1);
    column->addLayout(saveRow);
    QWidget *actions = actionsPage(tr("Test connection"), QStringLiteral("testConnection"), tr("Edit"), QStringLiteral("editConnection"),
                                   QStringLiteral("removeConnection"), &m_test, &m_edit);
    addBody(form, actions);

    connect(m_address, &QLineEdit::textChanged, this, [this] { m_unencrypted->setVisible(isUnencryptedRemote(m_address->text())); });
    connect(m_connect, &QPushButton::clicked, this, [this] { connectToServer(); });
    // `activated` comes from the author's choice alone; when refreshModels() sets the index,
    // m_selectedModel is not written back.
    connect(m_modelBox, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_selectedModel = m_modelBox->itemText(index);
    });
    connect(m_typeManually, &QPushButton::clicked, this, [this] {
        m_manualEntry = true;
        refreshModels();
        m_modelField->setFocus();
    });
    connect(m_chooseFromList, &QPushButton::clicked, this, [this] {
        m_manualEntry = false;
        refreshModels();
        m_modelBox->setFocus();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_editing = false;
        m_message->clear();
        refresh();
    });
    connect(m_test, &QPushButton::clicked, this, [this] { verify(); });
    connect(m_edit, &QPushButton::clicked, this, [this] {
        m_editing = true;
        m_message->clear();
        refresh();
        m_address->setFocus();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        remove(tr("Remove ") + aiPlatformDisplayName(m_status.platform) + tr(" connection?"),
               tr("The stored connection will be deleted. Tools then use your other enabled keys, or the server's own AI provider if it has one."));
    });
    // The address was filled in before textChanged was connected, so the note's first state has to
    // be worked out here.
    m_unencrypted->setVisible(isUnencryptedRemote(m_address->text()));
    refreshModels();
    refresh();
}

// True for an address that would carry the text unencrypted to another machine. An empty or
// unreadable address gives false, so the note does not show before there is something to judge.
bool LocalConnectionRow::isUnencryptedRemote(const QString &address)
{
    // fromUserInput() reads a host typed without a scheme as plain http, so leaving the scheme out
    // does not hide the note.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (address.trimmed().isEmpty() || !url.isValid() || url.scheme() == u"https")
        return false;
    const QString host = url.host().toLower();
    if (host == u"localhost" || host.endsWith(QLatin1String(".localhost")))
        return false;
    const QHostAddress ip(host);
    // A host name gives a null QHostAddress and counts as remote, since nothing is looked up here.
    // A numeric address counts as remote unless it is a loopback one, IPv6 included.
    return ip.isNull() || !ip.isLoopback();
}

// The listed models in the server's order without repeats, then the selected one if it is not
// among them: the list a, b, a with c selected gives a, b, c. So a stored model stays selectable
// when the server no longer names it.
QStringList LocalConnectionRow::modelItems() const
{
    QStringList items;
    for (const QString &model : m_models)
        if (!items.contains(model))
            items << model;
    if (!m_selectedModel.isEmpty() && !items.contains(m_selectedModel))
        items << m_selectedModel;
    return items;
}

QString LocalConnectionRow::effectiveModel() const
{
    // Has to follow the same rule as refreshModels() uses for its page; otherwise save() would
    // take the model from the field that is hidden.
    return m_manualEntry || modelItems().isEmpty() ? m_modelField->text().trimmed() : m_selectedModel.trimmed();
}

std::optional<QString> LocalConnectionRow::keyOrNull() const
{
    const QString key = m_key->text().trimmed();
    // A blank field becomes "no key", which lets verify() tell it from a typed key and look up the
    // kept one.
    return key.isEmpty() ? std::nullopt : std::optional(key);
}

void LocalConnectionRow::refreshModels()
{
    const QStringList items = modelItems();
    const bool list = !m_manualEntry && !items.isEmpty();
    m_modelStack->setCurrentIndex(list ? 0 : 1);
    // As in showPage(): the stack takes the height of its current page and not of the taller one.
    m_modelStack->setFixedHeight(m_modelStack->currentWidget()->sizeHint().height());
    // Clearing and refilling the box moves its current index several times; the blocker holds
    // those signals back until this method returns.
    const QSignalBlocker quiet(m_modelBox);
    m_modelBox->clear();
    m_modelBox->addItems(items);
    // A selection that is not in the list gives -1, which leaves the box without a current entry
    // and shows its "Select a model" hint.
    m_modelBox->setCurrentIndex(int(items.indexOf(m_selectedModel)));
    m_chooseFromList->setVisible(!m_models.isEmpty());
}

void LocalConnectionRow::refresh()
{
    // Two flags: while a connection is tried, only the address and its button are locked and the
    // rest of the form can still be filled in or saved; m_busy locks everything.
    const bool busy = m_busy || m_connecting;
    m_head->show(m_status, m_busy);
    const bool form = !m_status.isConfigured || m_editing;
    showPage(form);
    m_address->setEnabled(!busy);
    m_connect->setEnabled(!busy);
    showBusy(m_connect, m_connectRing, tr("Connect"), m_connecting);
    m_modelBox->setEnabled(!m_busy);
    m_modelField->setEnabled(!m_busy);
    m_serverReachable->setEnabled(!m_busy);
    m_key->setEnabled(!m_busy);
    m_save->setEnabled(!m_busy);
    // A test or a switch made from the actions page also sets m_busy; the spinner belongs in Save
    // only while the form is up.
    showBusy(m_save, m_saveRing, tr("Save"), m_busy && form);
    // Shown once a connection is stored, because before that there is no actions page to return
    // to.
    m_cancel->setVisible(m_status.isConfigured);
    for (QPushButton *button : {m_test, m_edit, m_remove})
        button->setEnabled(!m_busy);
}

// Tries the typed address and loads its models without storing anything. It does without
// runCall(), as it has a busy flag of its own and reads failure from result.ok. The verdict stays
// in m_deviceVerified and m_deviceError, which the next save() sends along.
QCoro::Task<> LocalConnectionRow::connectToServer()
{
    if (m_busy || m_connecting)
        co_return;
    const QString address = m_address->text().trimmed();
    if (address.isEmpty()) {
        setMessage(tr("Enter a base URL first."), true);
        co_return;
    }
    const QPointer<LocalConnectionRow> self(this);
    m_connecting = true;
    m_message->clear();
    refresh();
    const LocalConnectResult result = co_await LocalLlmService::connect(m_status.platform, address, keyOrNull(), m_limits);
    if (!self)
        co_return;
    m_connecting = false;
    if (!result.ok) {
        m_deviceVerified = false;
        m_deviceError = result.error;
        setMessage(tr("Couldn't reach the server: ") + result.error.value_or(QString()), true);
    } else {
        m_models = result.models;
        m_deviceVerified = true;
        m_deviceError.reset();
        // A server that answers but names no models leaves the author the text field; otherwise
        // the list comes up, even if a name was being typed.
        m_manualEntry = result.models.isEmpty();
        // The selection is kept if the server has it, else the first model takes its place: b
        // stays with the list a, b but becomes a with the list a, c. An empty list leaves it
        // alone.
        if (!result.models.isEmpty() && !result.models.contains(m_selectedModel))
            m_selectedModel = result.models.front();
        setMessage(tr("Connected — ") + QString::number(result.models.size()) + tr(" model(s) found."), false);
    }
    // Before refresh(): the model stack's new height is part of the form's size hint, from which
    // showPage() fixes the height of the body.
    refreshModels();
    refresh();
}

QCoro::Task<> LocalConnectionRow::save()
{
    if (m_busy)
        co_return;
    const QString address = m_address->text().trimmed();
    // Both fields are read and checked before the row becomes busy, so a missing entry costs no
    // call.
    const QString model = effectiveModel();
    if (address.isEmpty()) {
        setMessage(tr("Enter a base URL."), true);
        co_return;
    }
    if (model.isEmpty()) {
        setMessage(tr("Select or enter a model name."), true);
        co_return;
    }
    const QPointer<LocalConnectionRow> self(this);
    ProviderContainer &container = m_container;
    const AiPlatform platform = m_status.platform;
    const bool serverReachable = m_serverReachable->isChecked();
    const bool deviceVerified = m_deviceVerified;
    // An error goes along only with a failed try. If Connect was not used, the verdict is false
    // with no error.
    const std::optional<QString> deviceError = deviceVerified ? std::nullopt : m_deviceError;
    const std::optional<QString> key = keyOrNull();
    // All the values are copies made at the click, so later changes in the form do not alter what
    // is being saved.
    std::function<QCoro::Task<>()> call = [self, &container, platform, address, model, key, serverReachable, deviceVerified,
                                           deviceError]() -> QCoro::Task<> {
        UserApiKeyStatus saved = co_await apiKeysProvider.notifier(container).saveLocalConnection(
            platform, address, model, key, serverReachable, deviceVerified, deviceError);
        // The server's own check follows only when the author says it can reach the address. Its
        // answer then replaces that of the save. If the row is gone, nobody would see the result
        // and the extra call is left out.
        if (self && serverReachable) {
            try {
                saved = co_await apiKeysProvider.notifier(container).verify(platform);
            } catch (...) {
                // The save stands; its own outcome is shown.
            }
        }
        if (!self)
            co_return;
        self->m_key->clear();   // the server has it now
        self->m_editing = false;
        // No prefix for "not tried" is passed, so a reason in the answer is shown alone and the
        // last text serves only when there is none.
        self->tellOutcome(saved, tr("Saved and connected."), std::nullopt, tr("Saved, but not reachable yet."));
    };
    QCoro::Task<> ran = runCall(std::move(call), tr("Could not save: "));
    co_await std::move(ran);
}

// Checks the connection by one of two routes, chosen by the stored status and not by the form's
// check box: the server asks the address, or this device does and reports the result to the
// provider.
QCoro::Task<> LocalConnectionRow::verify()
{
    if (m_busy)
        co_return;
    const QPointer<LocalConnectionRow> self(this);
    ProviderContainer &container = m_container;
    const AiPlatform platform = m_status.platform;
    const bool serverReachable = m_status.serverReachable;
    const QString address = m_address->text().trimmed();
    // Copied like the other values, because the lambda may still need them when the row no longer
    // exists.
    const LocalLlmLimits limits = m_limits;
    const std::optional<QString> typedKey = keyOrNull();
    std::function<QCoro::Task<>()> call = [self, &container, platform, serverReachable, address, limits, typedKey]() -> QCoro::Task<> {
        if (serverReachable) {
            const UserApiKeyStatus verified = co_await apiKeysProvider.notifier(container).verify(platform);
            if (self)
                self->tellOutcome(verified, tr("Connected."), std::nullopt, tr("Not reachable."));
            co_return;
        }
        // The key typed just now, else the one this device kept when the connection was saved.
        std::optional<QString> key = typedKey;
        if (!key)
            key = co_await keptLocalModelKey(container, platform);
        const LocalConnectResult result = co_await LocalLlmService::connect(platform, address, key, limits);
        // Before the test of `self`: the verdict is recorded even if the row was deleted during
        // the wait, and only the display is skipped.
        co_await apiKeysProvider.notifier(container).setLocalVerified(platform, result.ok, result.error);
        if (!self)
            co_return;
        if (result.ok) {
            // The fresh list is kept for the next edit; the selected model and the choice between
            // list and typing stay as they were.
            self->m_models = result.models;
            self->refreshModels();
            self->setMessage(tr("Connected."), false);
        } else {
            self->setMessage(tr("Couldn't reach: ") + result.error.value_or(QString()), true);
        }
    };
    QCoro::Task<> ran = runCall(std::move(call), tr("Could not verify: "));
    co_await std::move(ran);
}

// ---- card

ApiKeysSettingsCard::ApiKeysSettingsCard(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("apiKeysSettingsCard"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_spinner = new ProgressRing(24, 2.5, QColor(0x63, 0x66, 0xF1), this);
    m_layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("apiKeysLoadError"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    setTextColor(m_error, kError);
    m_layout->addWidget(m_error);
    m_watches.push_back(container.listen(apiKeysProvider, [this](const auto *, const auto &) { refresh(); }));
    // Shows the provider's present state at once, without waiting for its next change.
    refresh();
}

bool ApiKeysSettingsCard::isLoading() const
{
    return m_container.read(apiKeysProvider).isLoading();
}

// Null for a local platform, which localRow() finds, and also while no rows are built. The pointer
// becomes invalid when refresh() drops the rows, so it should not be kept.
ApiKeyRow *ApiKeysSettingsCard::keyRow(AiPlatform platform) const
{
    for (ApiKeyRow *row : m_keyRows)
        if (row->platform() == platform)
            return row;
    return nullptr;
}

LocalConnectionRow *ApiKeysSettingsCard::localRow(AiPlatform platform) const
{
    for (LocalConnectionRow *row : m_localRows)
        if (row->platform() == platform)
            return row;
    return nullptr;
}

// The spinner, the error and the rows are decided separately. A value that has data keeps its
// rows, whatever shows above them; one without data takes them down.
void ApiKeysSettingsCard::refresh()
{
    const AsyncValue<ApiKeyStatuses> value = m_container.read(apiKeysProvider);
    m_spinner->setVisible(value.isLoading());
    m_error->setVisible(value.hasError());
    if (value.hasError())
        m_error->setText(tr("Could not load API keys: ") + protocol::noticeText(value.errorPtr()));
    if (!value.hasData()) {
        // A fresh load (another author, say) builds the rows anew, with nothing typed kept.
        delete m_rows;
        // The rows are children of m_rows and were deleted with it, so the pointers to them in
        // both lists must go at the same moment or they would dangle. Calls still running notice
        // it through their QPointer.
        m_rows = nullptr;
        m_keyRows.clear();
        m_localRows.clear();
        return;
    }
    const ApiKeyStatuses &statuses = value.value();
    // The rows are built once for each load; later values only update them, as building them again
    // would lose what the author is typing.
    if (!m_rows) {
        m_rows = new QWidget(this);
        auto *column = new QVBoxLayout(m_rows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        bool first = true;
        for (AiPlatform platform : allAiPlatforms()) {
            // A divider goes in front of every row but the first, so three platforms get two.
            if (!first) {
                auto *divider = new QFrame(m_rows);
                divider->setFixedHeight(1);
                divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(kDivider)));
                column->addWidget(divider);
            }
            first = false;
            // Each platform gets a row even when the loaded statuses do not mention it; it then
            // starts as not configured.
            const UserApiKeyStatus status = statusForPlatform(statuses, platform).value_or(notConfigured(platform));
            if (isLocalAiPlatform(platform)) {
                m_localRows.push_back(new LocalConnectionRow(m_container, status, m_rows));
                column->addWidget(m_localRows.back());
            } else {
                m_keyRows.push_back(new ApiKeyRow(m_container, status, m_rows));
                column->addWidget(m_keyRows.back());
            }
        }
        m_layout->addWidget(m_rows);
        m_rows->show();   // at once: a layout shows a late child only on the next turn of the loop
        return;
    }
    // The status is looked up by the row's platform and not by position, so the order of the
    // statuses does not matter; one that has disappeared turns its row back to not configured.
    for (ApiKeyRow *row : m_keyRows)
        row->setStatus(statusForPlatform(statuses, row->platform()).value_or(notConfigured(row->platform())));
    for (LocalConnectionRow *row : m_localRows)
        row->setStatus(statusForPlatform(statuses, row->platform()).value_or(notConfigured(row->platform())));
}

} // namespace brevadine::app

#include "moc_api_keys_settings_card.cpp"
