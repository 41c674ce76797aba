// app/collaboration/book_sharing_blocks.cpp
#include "app/collaboration/book_sharing_blocks.h"

#include "app/book_details/collaborator_roles.h"
#include "app/collaboration/collaboration_steps.h"
#include "app/collaboration/collaboration_texts.h"
#include "app/collaboration/collaboration_views.h"
#include "app/components/clear_layout.h"
#include "app/components/cover_image.h"
#include "app/components/flow_layout.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/state/navigation_state.h"
#include "app/state/team_state.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using namespace protocol;

namespace {

// Shows the two sides of book sharing: the author's own books with a chip per collaborator, and
// the books others share with the author, with a card for each. Each block listens to its provider
// and rebuilds its whole list from the current value. The buttons start coroutines that run a
// collaborator action and, on success, invalidate the provider, whose change brings the block back
// to its refresh. Such a coroutine may still be running when its widget is gone, so it copies what
// it needs before the first co_await.
const QColor kPendingGrey(0x96, 0x98, 0xB4);

QColor roleColor(BookCollaboratorRole role, const CollaborationLook &look)
{
    // The co-author's colour is the palette's information colour.
    return role == BookCollaboratorRole::coAuthor ? look.info : QColor::fromRgba(roleLook(role).color);
}

// The path may be missing, as it is for a shared entry without a book. The fixed size keeps the
// text columns of all cards aligned whatever the picture's own proportions.
QWidget *coverThumbnail(ProviderContainer &container, const std::optional<QString> &path)
{
    auto *cover = new BookCoverImage(path, container.read(coverImageSourcesProvider));
    cover->setObjectName(QStringLiteral("coverThumbnail"));
    cover->setFixedSize(44, 62);
    cover->setCornerRadius(4);
    return cover;
}

QWidget *rolePill(BookCollaboratorRole role, const CollaborationLook &look)
{
    const QColor color = roleColor(role, look);
    auto *pill = new QWidget;
    pill->setObjectName(QStringLiteral("rolePill"));
    // Lets the widget paint the background and border from its style sheet. The rule names the
    // pill by its object name, so the icon and text inside do not take on the border too.
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setStyleSheet(QStringLiteral("QWidget#rolePill { background: %1; border: 1px solid %2; border-radius: 4px; }")
                            .arg(cssColor(withOpacity(color, 0.1)), cssColor(withOpacity(color, 0.25))));
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(4);
    row->addWidget(iconLabel(QString::fromLatin1(roleLook(role).icon), color, 14));
    row->addWidget(textLabel(roleLabel(role), 11, color, QFont::DemiBold));
    return pill;
}

// A block's list: loading, the failure, the empty state or the cards.
template<typename T, typename MakeCard>
void showList(QVBoxLayout *cards, const AsyncValue<RecordList<T>> &value, QWidget *empty, MakeCard makeCard)
{
    // The caller hands over a ready-made empty state. Each branch below either puts it into the
    // layout or deletes it, exactly once; a new branch has to do the same or the widget leaks.
    clearLayout(cards);
    // Loading shows only while there is no value yet. During a reload that still holds the former
    // value the cards stay, so the list does not flicker.
    if (value.isLoading() && !value.hasValue()) {
        delete empty;
        cards->addWidget(loadingState());
    } else if (value.hasError()) {
        // The error is tested before value() is read, so a failure is shown even if an older value
        // is still held.
        delete empty;
        cards->addWidget(errorState(value.errorPtr()));
    } else if (value.value().empty()) {
        cards->addWidget(empty);
    } else {
        delete empty;
        for (const T &each : value.value())
            cards->addWidget(makeCard(each));
    }
}

} // namespace

// ---- books the author shares

CollaboratorChip::CollaboratorChip(ProviderContainer &container, BookCollaborator collaborator, QString bookTitle, QWidget *parent)
    : QWidget(parent), m_container(container), m_collaborator(std::move(collaborator)), m_bookTitle(std::move(bookTitle))
{
    setObjectName(QStringLiteral("collaboratorChip"));
    const CollaborationLook look = collaborationLook(container);
    // Reads from m_collaborator, since the parameter of nearly the same name has already been
    // moved from.
    const QColor color = roleColor(m_collaborator.role, look);
    const QString name = collaboratorChipName(m_collaborator);
    setProperty("name", name);
    // A QWidget subclass does not paint a style sheet's background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#collaboratorChip { background: %1; border: 1px solid %2; border-radius: 11px; }")
                      .arg(cssColor(withOpacity(color, 0.08)), cssColor(withOpacity(color, 0.2))));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 3, 4, 3);
    row->setSpacing(6);
    row->addWidget(iconLabel(QString::fromLatin1(roleLook(m_collaborator.role).icon), color, 14));
    row->addWidget(textLabel(name, 12, look.ink, QFont::DemiBold));
    const bool pending = !m_collaborator.acceptedAt;
    // A pending collaborator shows "Pending" in grey where the role's name would stand, while the
    // icon and the frame keep the role's colour. A pending viewer thus has the viewer's icon
    // beside "Pending", and reads "Viewer" once accepted.
    QLabel *state = textLabel(pending ? tr("Pending") : roleLabel(m_collaborator.role), 10, pending ? kPendingGrey : color, QFont::Bold);
    state->setObjectName(QStringLiteral("chipTag"));
    row->addWidget(state);
    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("removeCollaboratorButton"));
    remove->setIcon(common::Icon(QStringLiteral("close"), withOpacity(look.ink, 0.55), 14));
    remove->setIconSize(QSize(14, 14));
    remove->setAutoRaise(true);
    remove->setToolTip(tr("Remove"));
    remove->setFocusPolicy(Qt::StrongFocus);
    // The local button hides the method of the same name, hence the explicit this->.
    connect(remove, &QToolButton::clicked, this, [this] { this->remove(); });
    row->addWidget(remove);
}

// Asks first, then removes the collaborator and has the shared books read again. The chip may be
// deleted while either co_await is pending, so after the first one only locals are used, not
// members.
QCoro::Task<> CollaboratorChip::remove()
{
    // Becomes null when the chip is deleted, which lets the step's runner tell whether there is
    // still a widget to work with.
    QPointer<QWidget> self(this);
    ProviderContainer &container = m_container;
    const BookCollaborator collaborator = m_collaborator;
    const QString title = m_bookTitle;
    const bool yes = co_await ConfirmDeleteDialog::show(container, this, tr("Remove collaborator?"), removalQuestion(collaborator, title),
                                                        tr("Remove"));
    // Declining ends here, before any action has run and with the list untouched.
    if (!yes)
        co_return;
    // Named before the co_await: g++ 12 mishandles temporaries that live across one.
    const std::function<QCoro::Task<>()> step = [&container, collaborator, title] { return ignoringResult(CollaboratorActions::remove(container, collaborator, title)); };
    const QString failure = tr("Could not remove the collaborator: ");
    const bool removed = co_await runCollaborationStep(container, self, step, failure);
    // Only a successful removal invalidates the provider. The block then rebuilds its cards, this
    // chip's included; after a failure the chip stays.
    if (removed)
        container.invalidate(mySharedBooksProvider);
}

// m_cards starts without a parent and gets one when it is added to the column. It has to be in
// place before the first refresh, which fills it.
MySharingBlock::MySharingBlock(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container), m_cards(new QVBoxLayout)
{
    setObjectName(QStringLiteral("mySharingSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(sectionHeader(tr("Books I'm Sharing"), tr("Books you own that other people have access to."), QStringLiteral("share"),
                                    collaborationLook(container)));
    m_cards->setSpacing(10);
    column->addLayout(m_cards);
    // The callback ignores the values it is given, as refresh reads the provider itself. m_watch
    // holds the subscription for as long as the block lives.
    m_watch = container.listen(mySharedBooksProvider, [this](const auto *, const auto &) { refresh(); });
    // The first fill is made by hand, so the block has content without waiting for a change.
    refresh();
}

void MySharingBlock::refresh()
{
    const CollaborationLook look = collaborationLook(m_container);
    // The empty state is built on each refresh, needed or not, and showList disposes of it when
    // there is something else to show. The card maker may capture locals by reference because
    // showList calls it before returning.
    showList<Book>(m_cards, m_container.read(mySharedBooksProvider),
                   emptyState(QStringLiteral("person_add"), tr("You haven't shared any books yet.\nInvite collaborators from a book's details page."), look),
                   [&](const Book &book) {
                       auto *card = new QWidget;
                       card->setObjectName(QStringLiteral("sharedByMeCard"));
                       card->setProperty("bookTitle", book.title);
                       setCardLook(card, look);
                       auto *row = new QHBoxLayout(card);
                       row->setContentsMargins(14, 12, 14, 12);
                       row->setSpacing(12);
                       row->addWidget(coverThumbnail(m_container, book.frontCoverPath), 0, Qt::AlignTop);
                       auto *column = new QVBoxLayout;
                       column->setSpacing(4);
                       column->addWidget(textLabel(book.title, 15, look.ink, QFont::Bold));
                       if (book.project)
                           column->addWidget(textLabel(book.project->name, 12, withOpacity(look.ink, 0.6)));
                       auto *chips = new FlowLayout(8);
                       // A book without a collaborator list is treated as one with an empty list
                       // and gets no chips. value_or yields a temporary list that lives until the
                       // loop ends; each chip keeps its own copy of its entry.
                       for (const BookCollaborator &collaborator : book.collaborators.value_or(RecordList<BookCollaborator>()))
                           chips->addWidget(new CollaboratorChip(m_container, collaborator, book.title, card));
                       column->addLayout(chips);
                       row->addLayout(column, 1);
                       return card;
                   });
}

// ---- books shared with the author

SharedWithMeCard::SharedWithMeCard(ProviderContainer &container, BookCollaborator collaborator, QWidget *parent)
    : QWidget(parent), m_container(container), m_collaborator(std::move(collaborator))
{
    setObjectName(QStringLiteral("sharedWithMeCard"));
    const CollaborationLook look = collaborationLook(container);
    setCardLook(this, look);
    // A reference into the member, not the moved-from parameter. The book can be absent, so every
    // use below tests it first.
    const Indirect<Book> &book = m_collaborator.book;
    // A missing book and an empty title share the same fallback.
    const QString title = book && !book->title.isEmpty() ? book->title : tr("Unknown Book");
    setProperty("bookTitle", title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(coverThumbnail(container, book ? book->frontCoverPath : std::nullopt), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(textLabel(title, 15, look.ink, QFont::Bold));
    // Tested from left to right, so each link is followed only when the one before it exists. If
    // any is missing, the line is left out.
    if (book && book->project && book->project->author && book->project->author->penName)
        column->addWidget(textLabel(tr("by ") + *book->project->author->penName, 12, withOpacity(look.ink, 0.6)));
    auto *pills = new QHBoxLayout;
    pills->setSpacing(6);
    pills->addWidget(rolePill(m_collaborator.role, look));
    if (!m_collaborator.acceptedAt) {
        QLabel *pending = tag(tr("Invite Pending"), kPendingGrey, 0.1, 0.25, 4);
        pending->setObjectName(QStringLiteral("pendingPill"));
        pills->addWidget(pending);
    }
    pills->addStretch(1);
    column->addLayout(pills);
    row->addLayout(column, 1);
    auto *actions = new QVBoxLayout;
    actions->setSpacing(6);
    // A pending invitation offers Accept alone; an accepted one offers Open and Leave. The choice
    // is made once, at construction, and changes only when the block replaces the card.
    if (!m_collaborator.acceptedAt) {
        QPushButton *accept = filledButton(tr("Accept"), look.primary);
        accept->setObjectName(QStringLiteral("acceptBookButton"));
        connect(accept, &QPushButton::clicked, this, [this] { this->accept(); });
        actions->addWidget(accept);
    } else {
        QPushButton *open = filledButton(tr("Open"), look.primary, QStringLiteral("edit"));
        open->setObjectName(QStringLiteral("openBookButton"));
        connect(open, &QPushButton::clicked, this, &SharedWithMeCard::open);
        actions->addWidget(open);
        QPushButton *leave = outlinedButton(tr("Leave"), {}, kDangerColor);
        leave->setObjectName(QStringLiteral("leaveBookButton"));
        connect(leave, &QPushButton::clicked, this, [this] { this->leave(); });
        actions->addWidget(leave);
    }
    row->addLayout(actions);
}

// Accepts without a question. On success the provider is invalidated, and the rebuilt card shows
// Open and Leave in place of Accept. As in the chip's removal, only locals are used after the
// co_await.
QCoro::Task<> SharedWithMeCard::accept()
{
    QPointer<QWidget> self(this);
    ProviderContainer &container = m_container;
    const BookCollaborator collaborator = m_collaborator;
    // Named before the co_await: g++ 12 mishandles temporaries that live across one.
    const std::function<QCoro::Task<>()> step = [&container, collaborator] { return ignoringResult(CollaboratorActions::acceptInvite(container, collaborator)); };
    const QString failure = tr("Could not accept the invitation: ");
    const bool accepted = co_await runCollaborationStep(container, self, step, failure);
    if (accepted)
        container.invalidate(sharedWithMeProvider);
}

void SharedWithMeCard::open()
{
    // The collaboration is set before the section is requested, so whatever reacts to the request
    // already finds the right book active.
    activeSharedCollaborationProvider.notifier(m_container).set(m_collaborator);
    requestedSectionProvider.notifier(m_container).set(BrevadineSection::workspace);
}

// Leaving runs the same action as an owner's removal, here on the author's own entry. For a book
// titled "Dune" the question reads: Remove yourself from "Dune"?
QCoro::Task<> SharedWithMeCard::leave()
{
    QPointer<QWidget> self(this);
    ProviderContainer &container = m_container;
    const BookCollaborator collaborator = m_collaborator;
    // The title is taken from the copy, as the step needs it after the dialog has closed, when the
    // card may no longer exist.
    const QString title = collaborator.book ? collaborator.book->title : QString();
    const bool yes = co_await ConfirmDeleteDialog::show(container, this, tr("Leave Book"), tr("Remove yourself from \"%1\"?").arg(title),
                                                        tr("Leave"));
    if (!yes)
        co_return;
    // Named before the co_await: g++ 12 mishandles temporaries that live across one.
    const std::function<QCoro::Task<>()> step = [&container, collaborator, title] { return ignoringResult(CollaboratorActions::remove(container, collaborator, title)); };
    const QString failure = tr("Could not leave the book: ");
    const bool left = co_await runCollaborationStep(container, self, step, failure);
    // Refreshes only the list of books shared with the author, and only after the entry was really
    // removed.
    if (left)
        container.invalidate(sharedWithMeProvider);
}

SharedWithMeBlock::SharedWithMeBlock(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_cards(new QVBoxLayout)
{
    setObjectName(QStringLiteral("sharedWithMeSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(sectionHeader(tr("Shared with Me"), tr("Books other authors have invited you to collaborate on."),
                                    QStringLiteral("inbox"), collaborationLook(container)));
    m_cards->setSpacing(10);
    column->addLayout(m_cards);
    // Same arrangement as in MySharingBlock: changes of the provider lead to refresh, and the call
    // below makes the first fill.
    m_watch = container.listen(sharedWithMeProvider, [this](const auto *, const auto &) { refresh(); });
    refresh();
}

void SharedWithMeBlock::refresh()
{
    // One card for each entry, in the provider's order. The cards get the block as their parent at
    // once, and each keeps a copy of its entry, so it does not depend on the provider's list
    // staying alive.
    showList<BookCollaborator>(m_cards, m_container.read(sharedWithMeProvider),
                               emptyState(QStringLiteral("mail"), tr("No books have been shared with you yet."), collaborationLook(m_container)),
                               [&](const BookCollaborator &collaborator) { return new SharedWithMeCard(m_container, collaborator, this); });
}

} // namespace brevadine::app

#include "moc_book_sharing_blocks.cpp"
