// app/collaboration/book_sharing_blocks.h: the two book-sharing blocks of the Collaboration
// page: the author's books with a chip per collaborator (removal after a question), and the
// books others invited the author to (accept, open in the shared-book view, leave).
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace brevadine::app {

class CollaboratorChip : public QWidget
{
    Q_OBJECT
public:
    CollaboratorChip(ProviderContainer &container, protocol::BookCollaborator collaborator, QString bookTitle, QWidget *parent = nullptr);
    [[nodiscard]] const protocol::BookCollaborator &collaborator() const { return m_collaborator; }

private:
    QCoro::Task<> remove();

    ProviderContainer &m_container;
    protocol::BookCollaborator m_collaborator;
    QString m_bookTitle;
};

class SharedWithMeCard : public QWidget
{
    Q_OBJECT
public:
    SharedWithMeCard(ProviderContainer &container, protocol::BookCollaborator collaborator, QWidget *parent = nullptr);

private:
    QCoro::Task<> accept();
    void open();
    QCoro::Task<> leave();

    ProviderContainer &m_container;
    protocol::BookCollaborator m_collaborator;
};

// A block that rebuilds its cards from one list of the container.
class MySharingBlock : public QWidget
{
    Q_OBJECT
public:
    explicit MySharingBlock(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void refresh();

    ProviderContainer &m_container;
    QVBoxLayout *m_cards;
    Subscription m_watch;
};

class SharedWithMeBlock : public QWidget
{
    Q_OBJECT
public:
    explicit SharedWithMeBlock(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void refresh();

    ProviderContainer &m_container;
    QVBoxLayout *m_cards;
    Subscription m_watch;
};

} // namespace brevadine::app
