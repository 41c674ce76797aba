// app/book_details/book_sharing_section.h: "SHARING" on a book's details page: the Invite
// button and the book's collaborators (the owner's own entry left out), each with its role
// badge, name, status, role menu and Remove button. It edits nothing itself: invitations, role
// changes and removals go through the collaborator actions, whose refresh rebuilds the list.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <QFrame>
#include <QWidget>

class QVBoxLayout;
class QPushButton;

namespace brevadine::app {

class BookSharingSection : public QWidget
{
    Q_OBJECT
public:
    BookSharingSection(ProviderContainer &container, protocol::Book book, QWidget *parent = nullptr);

    // The collaborators shown, in order; empty while loading, on error and in the empty state.
    [[nodiscard]] const protocol::RecordList<protocol::BookCollaborator> &shown() const { return m_shown; }

signals:
    void inviteRequested();

private:
    void showCollaborators(const AsyncValue<protocol::RecordList<protocol::BookCollaborator>> &collaborators);

    ProviderContainer &m_container;
    protocol::Book m_book;
    QVBoxLayout *m_list;
    protocol::RecordList<protocol::BookCollaborator> m_shown;
    Subscription m_watch;
};

// One collaborator: badge, name and status, the role pill with its menu, and Remove. A failed
// role change or removal is told as a notice; the row stays as it was.
class CollaboratorRow : public QFrame
{
    Q_OBJECT
public:
    CollaboratorRow(ProviderContainer &container, protocol::BookCollaborator collaborator, QString bookTitle, QWidget *parent = nullptr);

    [[nodiscard]] QPushButton *rolePill() const { return m_pill; }
    [[nodiscard]] QPushButton *removeButton() const { return m_remove; }

private:
    void openRoleMenu();
    QCoro::Task<> changeRole(protocol::BookCollaboratorRole role);
    QCoro::Task<> remove();

    ProviderContainer &m_container;
    protocol::BookCollaborator m_collaborator;
    QString m_bookTitle;
    QPushButton *m_pill;
    QPushButton *m_remove;
};

} // namespace brevadine::app
