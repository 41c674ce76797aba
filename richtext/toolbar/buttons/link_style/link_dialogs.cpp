// richtext/toolbar/buttons/link_style/link_dialogs.cpp
#include "richtext/toolbar/buttons/link_style/link_dialogs.h"

#include "richtext/document/link_utils.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

namespace brevadine::richtext {

namespace {

// Shows the dialog over its window, waits without a nested loop until it closes, and hands back
// its answer.
template<typename Dialog>
QCoro::Task<std::optional<RichTextLink>> runDialog(Dialog *dialog)
{
    // Becomes null if the dialog is destroyed during the wait, for instance along with its parent
    // window; a plain pointer would dangle.
    QPointer guard(dialog);
    // Blocks input to the window the dialog belongs to, while unrelated windows stay usable. It
    // has to be set before the dialog is shown to take effect.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    // finished is emitted for accepting and for dismissing alike. The two are told apart by the
    // answer, which stays empty unless the dialog filled it in before accepting.
    co_await qCoro(dialog, &QDialog::finished);
    if (!guard)
        co_return std::nullopt;   // its window went first
    // Copied out first, since answer() returns a reference into the dialog. The deletion is
    // deferred because this code may be resumed from within the dialog's own finished signal.
    std::optional<RichTextLink> answer = guard->answer();
    guard->deleteLater();
    co_return answer;
}

} // namespace

bool isOpenableLinkScheme(const QUrl &url)
{
    // The whole scheme is compared, without regard to case. An address with no scheme has an empty
    // one here and is therefore refused.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto");
}

LinkDialog::LinkDialog(std::optional<QString> link, QString text, const RichToolbarButtonContext &context, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(context.text(EditorMessage::insertURL));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8 + 12, 24, 12);
    auto *form = new QFormLayout;
    form->setVerticalSpacing(16);
    m_textField = new QLineEdit(text, this);
    m_textField->setObjectName(QStringLiteral("text"));
    m_textField->setPlaceholderText(context.text(EditorMessage::pleaseEnterTextForYourLink));
    // A missing link and an empty one look the same: an empty field showing its placeholder.
    m_linkField = new QLineEdit(link.value_or(QString()), this);
    m_linkField->setObjectName(QStringLiteral("link"));
    m_linkField->setPlaceholderText(context.text(EditorMessage::pleaseEnterTheLinkURL));
    // Hints for on-screen keyboards and input methods; they do not check what is typed, which is
    // left to canPress.
    m_linkField->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    for (QLineEdit *field : {m_textField, m_linkField})
        field->setMinimumWidth(360);
    form->addRow(context.text(EditorMessage::text), m_textField);
    form->addRow(context.text(EditorMessage::link), m_linkField);
    column->addLayout(form);
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    m_ok = new QPushButton(context.text(EditorMessage::ok), this);
    // Buttons in a QDialog are auto-default, so Enter in a field would press OK. That would apply
    // the link from the text field instead of moving to the address.
    m_ok->setAutoDefault(false);
    actions->addWidget(m_ok);
    column->addLayout(actions);

    // OK depends on both fields, so a change in either one has to recheck it.
    connect(m_textField, &QLineEdit::textChanged, this, &LinkDialog::updateOk);
    connect(m_linkField, &QLineEdit::textChanged, this, &LinkDialog::updateOk);
    // Enter in the text field moves on; in the address field it applies when it can.
    connect(m_textField, &QLineEdit::returnPressed, m_linkField, qOverload<>(&QWidget::setFocus));
    // Enter arrives here whatever the state of the OK button, so the condition is checked again.
    connect(m_linkField, &QLineEdit::returnPressed, this, [this] {
        if (canPress())
            applyLink();
    });
    connect(m_ok, &QPushButton::clicked, this, &LinkDialog::applyLink);
    m_textField->setFocus();
    // The fields were filled before the signals were connected, so the button's first state has to
    // be set by hand.
    updateOk();
}

QCoro::Task<std::optional<RichTextLink>> LinkDialog::show(QWidget *parent, std::optional<QString> link, QString text,
                                                         RichToolbarButtonContext context)
{
    // The dialog is made on the heap because it outlives this call; runDialog schedules its
    // deletion after reading the answer. Without a parent it opens as a window of its own.
    return runDialog(new LinkDialog(std::move(link), std::move(text), context, parent ? parent->window() : nullptr));
}

bool LinkDialog::canPress() const
{
    // An empty field alone keeps OK disabled; the address must also satisfy LinkValidator.
    return !m_textField->text().isEmpty() && !m_linkField->text().isEmpty() && LinkValidator::validate(m_linkField->text());
}

void LinkDialog::updateOk()
{
    m_ok->setEnabled(canPress());
}

void LinkDialog::applyLink()
{
    // The answer has to be stored before accept(), which emits finished and so lets runDialog read
    // it.
    m_answer = RichTextLink(m_textField->text().trimmed(), m_linkField->text().trimmed());
    accept();
}

// A non-empty link starts in the mode with Visit, Edit and Remove; a missing or empty one goes
// straight to the address field. m_editMode is computed from m_link, so m_link must stay declared
// before it. The context is kept as a copy because build() needs its texts again after Edit.
LinkStyleDialog::LinkStyleDialog(QString text, std::optional<QString> link, const RichToolbarButtonContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_text(std::move(text)), m_link(link.value_or(QString())), m_editMode(!m_link.isEmpty()),
      m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setWindowTitle(context.text(EditorMessage::link));
    build();
}

QCoro::Task<std::optional<RichTextLink>> LinkStyleDialog::show(QWidget *parent, QString text, std::optional<QString> link,
                                                              RichToolbarButtonContext context)
{
    return runDialog(new LinkStyleDialog(std::move(text), std::move(link), context, parent ? parent->window() : nullptr));
}

// Builds the content for the current mode. The old layout has to go first, since a widget that has
// a layout does not accept another; deleting it leaves the widgets, which belong to the dialog and
// are removed separately.
void LinkStyleDialog::build()
{
    // One row, rebuilt when Edit leaves the edit mode.
    delete layout();
    // Deferred deletion, because a rebuild runs inside the clicked signal of the Edit button,
    // itself one of these children. Deeper widgets go with their parents.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->deleteLater();
    // The old widgets are on their way out, so the pointers are cleared; in edit mode they stay
    // null, and linkField() returns null there.
    m_linkField = nullptr;
    m_message = nullptr;
    m_apply = nullptr;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    column->addLayout(row);
    if (m_editMode) {
        row->addWidget(new QLabel(m_context.text(EditorMessage::visitLink), this));
        auto *address = new QPushButton(this);
        address->setObjectName(QStringLiteral("address"));
        address->setFlat(true);
        // Only the display is shortened to 320 pixels; the tooltip holds the full address, and
        // visitLink reads m_link rather than this text.
        address->setText(fontMetrics().elidedText(m_link, Qt::ElideRight, 320));
        address->setToolTip(m_link);
        address->setStyleSheet(QStringLiteral("text-align: left; color: palette(link);"));
        row->addWidget(address, 1);
        auto *edit = new QPushButton(m_context.text(EditorMessage::edit), this);
        auto *remove = new QPushButton(m_context.text(EditorMessage::remove), this);
        row->addWidget(edit);
        row->addWidget(remove);
        connect(address, &QPushButton::clicked, this, &LinkStyleDialog::visitLink);
        // One way only: nothing sets m_editMode again. m_link is untouched, so the new field
        // starts with the existing address.
        connect(edit, &QPushButton::clicked, this, [this] {
            m_editMode = false;
            build();
        });
        connect(remove, &QPushButton::clicked, this, &LinkStyleDialog::removeLink);
        edit->setFocus();
    } else {
        row->addWidget(new QLabel(m_context.text(EditorMessage::enterLink), this));
        m_linkField = new QLineEdit(m_link, this);
        m_linkField->setObjectName(QStringLiteral("link"));
        m_linkField->setMinimumWidth(320);
        m_linkField->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
        // Typing replaces the old address at once.
        m_linkField->selectAll();
        row->addWidget(m_linkField, 1);
        m_apply = new QPushButton(m_context.text(EditorMessage::apply), this);
        // As an auto-default button Apply would also react to Enter, alongside the returnPressed
        // handler below that validates first.
        m_apply->setAutoDefault(false);
        row->addWidget(m_apply);
        m_message = new QLabel(this);
        m_message->setObjectName(QStringLiteral("message"));
        m_message->setStyleSheet(QStringLiteral("color: #C62828;"));
        m_message->hide();
        column->addWidget(m_message);
        // m_link follows the field, so canPress, the Enter handler and applyLink all work from
        // m_link and not from the widget.
        connect(m_linkField, &QLineEdit::textChanged, this, [this](const QString &value) {
            m_link = value;
            m_apply->setEnabled(canPress());
        });
        // Finishing the field validates it: a rejected address says so, an accepted one applies.
        connect(m_linkField, &QLineEdit::returnPressed, this, [this] {
            // Enter gets here even while Apply is disabled, which is how a rejected address comes
            // to show its message.
            const std::optional<QString> message = validateLink(m_link);
            m_message->setText(message.value_or(QString()));
            m_message->setVisible(message.has_value());
            if (!message)
                applyLink();
        });
        connect(m_apply, &QPushButton::clicked, this, &LinkStyleDialog::applyLink);
        // The initial text was set before textChanged was connected, so the first state is
        // computed here.
        m_apply->setEnabled(canPress());
        m_linkField->setFocus();
    }
    // The two modes differ in width and height, so the dialog is fitted again after each build.
    adjustSize();
}

std::optional<QString> LinkStyleDialog::validateLink(const QString &value)
{
    // No value means the address was accepted; a value is the message to show.
    if (LinkValidator::validate(value))
        return std::nullopt;
    return QStringLiteral("That is not a valid URL");
}

QString LinkStyleDialog::validationMessage() const
{
    // isVisible() is also false while the dialog itself is not shown, so a message can be read
    // only from an open dialog.
    return m_message && m_message->isVisible() ? m_message->text() : QString();
}

bool LinkStyleDialog::canPress() const
{
    return !validateLink(m_link);
}

void LinkStyleDialog::visitLink()
{
    // A link is the author's or a pasted document's: only web and mail addresses open, never a
    // file or a program's own scheme.
    const QUrl url(m_link.trimmed());
    // An empty opener is skipped, as calling an empty std::function throws. The dialog stays open
    // and no answer is set.
    if (isOpenableLinkScheme(url) && m_openUrl)
        m_openUrl(url);
}

void LinkStyleDialog::applyLink()
{
    m_answer = RichTextLink(m_text.trimmed(), m_link.trimmed());
    accept();
}

void LinkStyleDialog::removeLink()
{
    // A link without an address asks for removal. This differs from dismissing the dialog, where
    // there is no answer at all.
    m_answer = RichTextLink(m_text.trimmed(), std::nullopt);
    accept();
}

RichToolbarLinkStyleButton::RichToolbarLinkStyleButton(RichController *controller, const RichToolbarBaseButtonOptions &options,
                                                       const RichToolbarButtonContext &context, QWidget *parent)
    : RichToolbarBaseButton(controller, options, context, "link", parent)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(this, &QToolButton::clicked, this, [this] { openLinkDialog(); });
    start();
}

void RichToolbarLinkStyleButton::didChangeEditingValue()
{
    setSelected(RichTextLink::isSelected(*controller()));
}

QCoro::Task<> RichToolbarLinkStyleButton::openLinkDialog()
{
    RichController *target = this->controller();
    if (!target)
        co_return;
    // The button can be destroyed while the dialog is open, and the coroutine goes on after that;
    // self is checked before members are touched again.
    QPointer self(this);
    // Text and address are taken from the selection before the dialog opens and serve as its
    // initial contents.
    const RichTextLink prepared = RichTextLink::prepare(*target);
    // The task made first: g++ 12 ends the temporaries of an awaited call early.
    QCoro::Task<std::optional<RichTextLink>> dialog = LinkDialog::show(this, prepared.link(), prepared.text(), context());
    // Empty when the dialog was dismissed or went away with its window; nothing is submitted then.
    const std::optional<RichTextLink> answer = co_await std::move(dialog);
    // The toolbar may hold another scene's controller by now: the answer goes to that one.
    if (self && answer && self->controller())
        answer->submit(*self->controller());
}

} // namespace brevadine::richtext
