// app/collaboration/team_sheets.h: the two sheets a team card opens: the owner's manage sheet
// (rename, invite, roles, removal, projects, deletion) and a member's read-only view sheet (the
// owner, the members, the shared projects, leaving), with the member line and the role choice.
// Every change goes through TeamActions; the manage sheet follows the refreshed team lists.
#pragma once

#include "app/components/bottom_sheet.h"
#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QComboBox>
#include <QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class TeamProjectsList;

class RoleDropdown : public QComboBox
{
    Q_OBJECT
public:
    RoleDropdown(protocol::TeamMemberRole role, std::function<void(protocol::TeamMemberRole)> onChanged, QWidget *parent = nullptr);
};

class MemberTile : public QWidget
{
    Q_OBJECT
public:
    MemberTile(const protocol::TeamMember &member, const QColor &accent, std::function<void()> onRemove,
               std::function<void(protocol::TeamMemberRole)> onRoleChange, const QColor &ink, QRgb softInk, QWidget *parent = nullptr);
    [[nodiscard]] const protocol::TeamMember &member() const { return m_member; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] RoleDropdown *roleDropdown() const { return m_role; }

private:
    protocol::TeamMember m_member;
    QLabel *m_status;
    RoleDropdown *m_role = nullptr;
};

class TeamViewSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr BottomSheet::Shares kShares{0.65, 0.35, 0.90};
    static BottomSheet *open(ProviderContainer &container, QWidget *anyWidget, protocol::Team team);
    TeamViewSheet(ProviderContainer &container, protocol::Team team, QWidget *parent = nullptr);

private:
    QCoro::Task<> confirmLeave();

    ProviderContainer &m_container;
    protocol::Team m_team;
};

class TeamManageSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr BottomSheet::Shares kShares{0.75, 0.40, 0.95};
    static BottomSheet *open(ProviderContainer &container, QWidget *anyWidget, protocol::Team team);
    TeamManageSheet(ProviderContainer &container, protocol::Team team, QWidget *parent = nullptr);
    [[nodiscard]] const protocol::Team &team() const { return m_team; }
    [[nodiscard]] QList<MemberTile *> memberTiles() const;

private:
    void showTeam();
    void changeRole(protocol::TeamMember member, protocol::TeamMemberRole role);
    QCoro::Task<> removeMember(protocol::TeamMember member);
    QCoro::Task<> confirmDelete();

    ProviderContainer &m_container;
    protocol::Team m_team;
    QLabel *m_name;
    QLabel *m_description;
    QVBoxLayout *m_members;
    Subscription m_teamsWatch;
};

} // namespace brevadine::app
