// app/book_details/book_sharing_section.cpp
#include "app/book_details/book_sharing_section.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "app/state/team_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/book_details/collaborator_roles.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace brevadine::app {

using protocol::BookCollaborator;
using protocol::BookCollaboratorRole;
using protocol::RecordList;

namespace {

// Shows who a book is shared with and lets the author change a role or remove a person. The
// section listens to the collaborators of its book and rebuilds its whole list for each state it
// is given: an error line, a spinner, a card for a book that is not shared, or one row per person.
// A row never alters its own label after an action; it calls CollaboratorActions, and a refreshed
// list brings new rows. Since a row can be destroyed while its action is running, the actions work
// on local copies and report errors on the window.
constexpr QRgb kErrorRed = 0xFF8A4A4A;
constexpr QRgb kPendingGrey = 0xFF9698B4;

QLabel *textLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

QString cardStyle(const QString &name)
{
    // The rule is tied to the object name, so the border stays off the labels inside the card,
    // which are QFrames too. The widget must carry the same name, or the style does not apply.
    return QStringLiteral("QFrame#%1 { background: white; border: 1px solid rgba(38, 42, 60, 0.10); border-radius: 12px; }").arg(name);
}

// The role's icon on a circle of its colour at 12 %.
QLabel *roleBadge(BookCollaboratorRole role, QWidget *parent)
{
    // One colour serves both parts: full strength for the icon, 12 % for the circle behind it. The
    // radius of 18 is half the fixed side of 36, which makes the square a circle.
    const CollaboratorRoleLook &look = roleLook(role);
    QColor fill = QColor::fromRgba(look.color);
    fill.setAlphaF(0.12);
    auto *badge = new QLabel(parent);
    badge->setObjectName(QStringLiteral("roleBadge"));
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(common::Icon(look.icon, QColor::fromRgba(look.color), 18).pixmap());
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 18px;").arg(cssColor(fill)));
    // Records the plain colour on the widget; the drawing does not use it.
    badge->setProperty("roleColor", QColor::fromRgba(look.color));
    return badge;
}

QString noticeOf(const QString &prefix)
{
    // Call this only inside a catch block: elsewhere there is no current exception to put into
    // words.
    return prefix + protocol::noticeText(std::current_exception());
}

} // namespace

BookSharingSection::BookSharingSection(ProviderContainer &container, protocol::Book book, QWidget *parent)
    : QWidget(parent), m_container(container), m_book(std::move(book)), m_list(new QVBoxLayout)
{
    setObjectName(QStringLiteral("sharingSection"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->addWidget(textLabel(tr("SHARING"),
                                QStringLiteral("font-size: 12px; font-weight: 700; letter-spacing: 1.2px; color: %1;")
                                    .arg(cssColor(QColor::fromRgba(colors.softInk))),
                                this));
    header->addStretch();
    auto *invite = new QPushButton(common::Icon("person_add", QColor::fromRgba(colors.info), 18, common::DisabledLook::Same), tr("Invite"), this);
    invite->setObjectName(QStringLiteral("inviteButton"));
    invite->setCursor(Qt::PointingHandCursor);
    invite->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; font-weight: 600; padding: 6px 10px; "
                                         "border-radius: 8px; } QPushButton:hover, QPushButton:focus { background: rgba(59, 130, 246, 0.10); }")
                              .arg(cssColor(QColor::fromRgba(colors.info))));
    connect(invite, &QPushButton::clicked, this, &BookSharingSection::inviteRequested);
    header->addWidget(invite);
    column->addLayout(header);
    m_list->setSpacing(8);
    // The list's layout joins the column before listening starts, so the callback finds it in
    // place and the widgets it adds are laid out in this section.
    column->addLayout(m_list);
    m_watch = container.listen(
        collaboratorsProvider(m_book.id),
        [this](const auto *, const AsyncValue<RecordList<BookCollaborator>> &collaborators) { showCollaborators(collaborators); }, true);
}

void BookSharingSection::showCollaborators(const AsyncValue<RecordList<BookCollaborator>> &collaborators)
{
    // takeAt hands over the layout item only, while the widget stays a child of the section. Both
    // are deleted, or the old rows would remain visible under the new ones. An empty layout gives
    // null and ends the loop.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Cleared before the early returns, so that no earlier people are left in it while an error or
    // the spinner is shown.
    m_shown.clear();
    const RecordList<BookCollaborator> *listed = collaborators.valueOrNull();
    // The error is tested before the list, so a failed refresh shows the message even when an
    // earlier list is still at hand.
    if (collaborators.hasError()) {
        QLabel *error = textLabel(tr("Could not load collaborators."),
                                  QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(QColor::fromRgba(kErrorRed))), this);
        error->setObjectName(QStringLiteral("collaboratorsError"));
        m_list->addWidget(error);
        return;
    }
    if (!listed) {   // the first load; a refresh keeps the rows at hand
        auto *spinner = new ProgressRing(20, 2, QColor::fromRgba(m_container.read(brevadineColorsProvider).softInk), this);
        spinner->setObjectName(QStringLiteral("collaboratorsLoading"));
        m_list->addWidget(spinner, 0, Qt::AlignHCenter);
        return;
    }
    // The owner is left out, so a list holding the owner alone ends up empty and gets the card for
    // a book that is not shared.
    for (const BookCollaborator &each : *listed)
        if (each.role != BookCollaboratorRole::owner)
            m_shown.push_back(each);
    if (m_shown.empty()) {
        auto *empty = new QFrame(this);
        empty->setObjectName(QStringLiteral("notSharedCard"));
        // The name has to be set before this line, as the style is built from it.
        empty->setStyleSheet(cardStyle(empty->objectName()));
        auto *lines = new QVBoxLayout(empty);
        lines->setContentsMargins(24, 24, 24, 24);
        lines->setSpacing(8);
        auto *icon = new QLabel(empty);
        icon->setPixmap(common::Icon("group", QColor(0x9C, 0xA0, 0xC0), 32).pixmap());
        icon->setAlignment(Qt::AlignCenter);
        lines->addWidget(icon);
        QLabel *text = textLabel(tr("This book isn't shared with anyone yet.\nUse Invite to add a co-author, editor, or reader."),
                                 QStringLiteral("font-size: 13px; color: #666B88; border: none;"), empty);
        text->setObjectName(QStringLiteral("notSharedText"));
        text->setAlignment(Qt::AlignCenter);
        lines->addWidget(text);
        m_list->addWidget(empty);
        return;
    }
    // Each row receives its own copy of the record and of the title, and so does not depend on
    // m_shown, which the next state clears.
    for (const BookCollaborator &each : m_shown)
        m_list->addWidget(new CollaboratorRow(m_container, each, m_book.title, this));
}

CollaboratorRow::CollaboratorRow(ProviderContainer &container, BookCollaborator collaborator, QString bookTitle, QWidget *parent)
    : QFrame(parent), m_container(container), m_collaborator(std::move(collaborator)), m_bookTitle(std::move(bookTitle))
{
    setObjectName(QStringLiteral("collaboratorRow"));
    // Uses the object name set just above; the other order would build a rule for an empty name.
    setStyleSheet(cardStyle(objectName()));
    const CollaboratorRoleLook &look = roleLook(m_collaborator.role);
    const QColor roleColor = QColor::fromRgba(look.color);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(roleBadge(m_collaborator.role, this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *name = textLabel(collaboratorDisplayName(m_collaborator),
                             QStringLiteral("font-size: 14px; font-weight: 600; color: #0A0B12; border: none;"), this);
    name->setObjectName(QStringLiteral("collaboratorName"));
    texts->addWidget(name);
    const QString statusColor = isPending(m_collaborator) ? cssColor(QColor::fromRgba(kPendingGrey)) : QStringLiteral("#666B88");
    QLabel *status = textLabel(collaboratorStatus(m_collaborator),
                               QStringLiteral("font-size: 12px; color: %1; border: none;").arg(statusColor), this);
    status->setObjectName(QStringLiteral("collaboratorStatus"));
    texts->addWidget(status);
    row->addLayout(texts, 1);
    // The row is announced by the person's display name, the same text as its first label.
    setAccessibleName(name->text());

    QColor pillFill = roleColor;
    pillFill.setAlphaF(0.12);
    m_pill = new QPushButton(roleLabel(m_collaborator.role), this);
    m_pill->setObjectName(QStringLiteral("rolePill"));
    m_pill->setToolTip(tr("Change role"));
    m_pill->setCursor(Qt::PointingHandCursor);
    m_pill->setIcon(common::Icon("arrow_drop_down", roleColor, 16, common::DisabledLook::Same));
    m_pill->setLayoutDirection(Qt::RightToLeft);   // the arrow after the label
    m_pill->setProperty("roleColor", roleColor);
    // The role's colour appears three ways: at 12 % as the fill, at 35 % as the border, and in
    // full for the text and the border that marks the focus.
    m_pill->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 13px; padding: 4px 10px; "
                                         "font-size: 12px; font-weight: 600; } QPushButton:focus { border: 2px solid %2; }")
                              .arg(cssColor(pillFill), cssColor(roleColor), cssColor(withOpacity(roleColor, 0.35))));
    connect(m_pill, &QPushButton::clicked, this, &CollaboratorRow::openRoleMenu);
    row->addWidget(m_pill);

    m_remove = new QPushButton(common::Icon("close", QColor(0x66, 0x6B, 0x88), 18, common::DisabledLook::Same), QString(), this);
    m_remove->setObjectName(QStringLiteral("removeCollaborator"));
    m_remove->setToolTip(tr("Remove"));
    m_remove->setAccessibleName(tr("Remove"));
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setFixedSize(32, 32);
    m_remove->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; border-radius: 16px; } "
                                           "QPushButton:hover, QPushButton:focus { background: rgba(38, 42, 60, 0.08); }"));
    // The lambda drops the task that remove() returns; the coroutine has already started and goes
    // on by itself.
    connect(m_remove, &QPushButton::clicked, this, [this] { remove(); });
    row->addWidget(m_remove);
}

void CollaboratorRow::openRoleMenu()
{
    // The menu is made anew for each opening and deletes itself on closing. As a child of the row
    // it also goes if a refresh takes the row away while it is open.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("roleMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const BookCollaboratorRole role : kGivenRoles) {
        const CollaboratorRoleLook &look = roleLook(role);
        QAction *action = menu->addAction(common::Icon(look.icon, QColor::fromRgba(look.color), 18, common::DisabledLook::Same), roleLabel(role));
        connect(action, &QAction::triggered, this, [this, role] {
            // Choosing the role the person already has sends nothing.
            if (role != m_collaborator.role)
                changeRole(role);
        });
    }
    // popup returns at once, so the choice arrives through the actions' signals, and the menu must
    // live on the heap. It opens 4 pixels below the pill.
    menu->popup(m_pill->mapToGlobal(QPoint(0, m_pill->height() + 4)));
    // An entry is active from the start, for use from the keyboard; value(0) gives null instead of
    // failing if the menu were empty.
    menu->setActiveAction(menu->actions().value(0));
}

QCoro::Task<> CollaboratorRow::changeRole(BookCollaboratorRole role)
{
    // Everything needed after the await is copied into the coroutine first, because this row may
    // be deleted before it resumes. The container is held by reference to the object itself, not
    // through the row.
    ProviderContainer &container = m_container;
    const BookCollaborator collaborator = m_collaborator;
    const QString title = m_bookTitle;
    QPointer<QWidget> anchor = window();   // the row itself goes when the list refreshes
    try {
        co_await CollaboratorActions::updateRole(container, collaborator, role, title);
    } catch (...) {
        // Nothing here may touch a member of the row any more; tr() is static and the window
        // pointer is null if the window has closed.
        if (anchor)
            SnackBar::show(anchor, noticeOf(tr("Could not change role: ")));
    }
}

QCoro::Task<> CollaboratorRow::remove()
{
    ProviderContainer &container = m_container;
    const BookCollaborator collaborator = m_collaborator;
    const QString title = m_bookTitle;
    // The window outlives a refresh of the list, so it can still carry the dialog and the error
    // message when the row is gone.
    QPointer<QWidget> anchor = window();
    // Named before the co_await: g++ 12 mishandles temporaries that live across one.
    std::function<QCoro::Task<>()> action = [&container, collaborator, title]() {
        // The action runs later, from the dialog, so it captures the record and the title by value
        // and does not capture this.
        return ignoringResult(CollaboratorActions::remove(container, collaborator, title));
    };
    const QString heading = tr("Remove collaborator?");
    const QString question = removalQuestion(collaborator, title);
    const QString confirm = tr("Remove");
    try {
        // Nothing has been removed up to here: the dialog receives the action together with the
        // question. An exception that comes out of the run ends in the handler below.
        co_await ConfirmDeleteDialog::run(container, anchor, std::move(action), heading, question, confirm);
    } catch (...) {
        if (anchor)
            SnackBar::show(anchor, noticeOf(tr("Could not remove collaborator: ")));
    }
}

} // namespace brevadine::app
