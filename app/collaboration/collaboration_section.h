// app/collaboration/collaboration_section.h: the Collaboration section: one scrolling page with
// the author's teams (owned, joined, invitations), the tasks of those teams, the books the author
// shares and the books shared with them. It only shows and asks; the team and collaborator
// actions change the lists it watches.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class TeamCard : public QWidget
{
    Q_OBJECT
public:
    TeamCard(ProviderContainer &container, protocol::Team team, bool isOwner, std::optional<protocol::TeamMemberRole> role,
             QWidget *parent = nullptr);
    [[nodiscard]] const protocol::Team &team() const { return m_team; }
    [[nodiscard]] QString memberLine() const;
    [[nodiscard]] QPushButton *openButton() const { return m_open; }

private:
    ProviderContainer &m_container;
    protocol::Team m_team;
    bool m_isOwner;
    QLabel *m_members;
    QPushButton *m_open;
};

class TeamInviteCard : public QWidget
{
    Q_OBJECT
public:
    TeamInviteCard(ProviderContainer &container, protocol::TeamMember member, QWidget *parent = nullptr);
    [[nodiscard]] QString invitedByLine() const;

private:
    QCoro::Task<> accept();
    QCoro::Task<> decline();

    ProviderContainer &m_container;
    protocol::TeamMember m_member;
    QLabel *m_invitedBy;
};

// The teams block: the title row with "Create Team", then invitations, owned teams, joined teams,
// or the empty state.
class TeamsBlock : public QWidget
{
    Q_OBJECT
public:
    explicit TeamsBlock(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void refresh();

    ProviderContainer &m_container;
    QVBoxLayout *m_content;
    std::vector<Subscription> m_watches;
};

class CollaborationSection : public QWidget
{
    Q_OBJECT
public:
    explicit CollaborationSection(ProviderContainer &container, QWidget *parent = nullptr);
    // Loads every list the page shows again, without waiting for them.
    void refresh();
    [[nodiscard]] QScrollArea *page() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyWidth();

    ProviderContainer &m_container;
    QWidget *m_header;
    QLabel *m_icon;
    QLabel *m_title;
    QScrollArea *m_scroll;
    QVBoxLayout *m_blocks;
    std::optional<bool> m_narrow;
};

} // namespace brevadine::app
