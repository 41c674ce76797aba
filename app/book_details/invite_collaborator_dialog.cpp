// app/book_details/invite_collaborator_dialog.cpp
#include "app/book_details/invite_collaborator_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"
#include "app/state/team_state.h"
#include "app/book_details/collaborator_roles.h"
#include "common/icons/icon.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::BookCollaboratorRole;

namespace {

// Builds the invite dialog and sends what it collects. The constructor lays out the identifier
// field and the role box, and each new choice in the box updates both the stored role and the note
// below it. Send and the Return key lead to the same submit, which checks the field, copies the
// input and hands the write and the failure notice to the base dialog.
QLabel *note(const QString &text, const BrevadineColors &colors)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(cssColor(withOpacity(QColor::fromRgba(colors.inkBlack), 0.55))));
    return label;
}

} // namespace

// Cuts the 11 characters of "Exception: " at their first occurrence, wherever that is: "Exception:
// No such user" becomes "No such user", and text standing before the match is kept. Without a
// match the text comes back unchanged.
QString withoutExceptionPrefix(QString text)
{
    const qsizetype at = text.indexOf(QLatin1String("Exception: "));
    if (at >= 0)
        text.remove(at, 11);
    return text;
}

// The base class is initialised before the members, so the window title reads book.title before
// the book is moved into m_book. The note and both buttons are only assigned in the body, so
// nothing that uses them, such as setBusy, may run earlier.
InviteCollaboratorDialog::InviteCollaboratorDialog(ProviderContainer &container, protocol::Book book, QWidget *parent)
    : BrevadineDialog(container, tr("Share \"%1\"").arg(book.title), kSmallWidth, parent), m_book(std::move(book)),
      m_identifier(new DialogTextField(*this, FieldDecoration{tr("Email or pen name"), tr("Their email address or exact pen name"), std::nullopt})),
      m_roleChoice(new DialogChoiceField(*this, FieldDecoration{tr("Role"), {}, std::nullopt}))
{
    setObjectName(QStringLiteral("inviteCollaboratorDialog"));
    const QColor muted = withOpacity(QColor::fromRgba(colors().inkBlack), 0.55);
    QLineEdit *edit = m_identifier->edit();
    edit->setObjectName(QStringLiteral("identifierField"));
    edit->addAction(common::Icon("person_add", muted, 20, common::DisabledLook::Same), QLineEdit::LeadingPosition);
    edit->setProperty("leadingIcon", true);
    m_identifier->setCheck([](const QString &text) { return checkName(text, tr("Enter an email or pen name")); });

    QComboBox *box = m_roleChoice->box();
    box->setObjectName(QStringLiteral("roleField"));
    // Each entry carries its role as an int in the item data; the box's index is never taken for a
    // role, so the order of kGivenRoles can change freely.
    for (const BookCollaboratorRole role : kGivenRoles) {
        const CollaboratorRoleLook &look = roleLook(role);
        box->addItem(common::Icon(look.icon, QColor::fromRgba(look.color), 20, common::DisabledLook::Same), roleLabel(role), int(role));
    }
    // Selects the default role, the editor, by its data. This and the filling above come before
    // the connect: adding the first item already changes the current index, which would overwrite
    // m_role and reach m_roleNote before it exists.
    box->setCurrentIndex(box->findData(int(m_role)));
    m_roleNote = note(QString::fromUtf8(roleLook(m_role).note), colors());
    m_roleNote->setObjectName(QStringLiteral("roleNote"));
    connect(box, &QComboBox::currentIndexChanged, this,
            [this, box](int index) { chooseRole(BookCollaboratorRole(box->itemData(index).toInt())); });

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_identifier);
    QLabel *signUp = note(tr("Not on Brevadine yet? Invite them by email and they'll get access automatically when they sign up."), colors());
    signUp->setObjectName(QStringLiteral("signUpNote"));
    column->addWidget(signUp);
    column->addSpacing(8);
    column->addWidget(m_roleChoice);
    column->addWidget(m_roleNote);
    setContent(content);
    setFirstFocus(edit);

    m_cancel = addAction(tr("Cancel"), false);
    m_send = addAction(tr("Send Invite"), true);
    m_send->setObjectName(QStringLiteral("sendInvite"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_send, &QPushButton::clicked, this, [this] { submit(); });
    // Return in the field can arrive as well as a click on Send; submit's busy test keeps a second
    // one from starting another invitation.
    connect(edit, &QLineEdit::returnPressed, this, [this] { submit(); });
}

QCoro::Task<> InviteCollaboratorDialog::show(ProviderContainer &container, QWidget *parent, protocol::Book book)
{
    auto *dialog = new InviteCollaboratorDialog(container, std::move(book), parent);
    co_await dialog->run();
}

// Keeps the stored role and the visible note in step. submit sends m_role and does not ask the
// box.
void InviteCollaboratorDialog::chooseRole(BookCollaboratorRole role)
{
    m_role = role;
    m_roleNote->setText(QString::fromUtf8(roleLook(role).note));
}

// Locks the inputs and Cancel along with the base dialog's own busy state, and unlocks them with
// the same call when busy is false.
void InviteCollaboratorDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_identifier->edit()->setEnabled(!busy);
    m_roleChoice->box()->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_send->setLoading(busy);
}

QCoro::Task<> InviteCollaboratorDialog::submit()
{
    // The busy test comes first, so a repeated submit leaves without checking the field again.
    if (isBusy() || !m_identifier->validate())
        co_return;
    ProviderContainer &state = container();
    // The write gets copies of the input and does not capture the dialog; only the container is
    // held by reference and has to outlive the call.
    const protocol::Uuid bookId = m_book.id;
    const QString identifier = m_identifier->trimmed();
    const BookCollaboratorRole role = m_role;
    const QString title = m_book.title;
    // Named before the co_await: g++ 12 mishandles temporaries that live across one.
    std::function<QCoro::Task<>()> write = [&state, bookId, identifier, role, title] {
        return ignoringResult(CollaboratorActions::invite(state, bookId, identifier, role, title));
    };
    // Unlike the write, this captures the dialog, as the notice is shown on it.
    std::function<void(const QString &)> tell = [this](const QString &text) { showNotice(withoutExceptionPrefix(text)); };
    co_await performTelling(std::move(write), QString(), std::move(tell));
}

} // namespace brevadine::app
