// app/collaboration/team_projects_list.h: the projects shared with a team, titled from the
// author's own projects and those shared with them; in the owner's sheet each can stop being
// shared and one more of the owner's projects can be shared.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace brevadine::app {

class TeamProjectsList : public QWidget
{
    Q_OBJECT
public:
    TeamProjectsList(ProviderContainer &container, protocol::Team team, bool canManage, QWidget *parent = nullptr);
    // The titles of the lines shown, in order.
    [[nodiscard]] QStringList shownTitles() const;
    [[nodiscard]] QComboBox *projectChoice() const { return m_choice; }
    [[nodiscard]] QPushButton *shareButton() const { return m_share; }

private:
    void refresh();
    QCoro::Task<> share();
    QCoro::Task<> unshare(protocol::Uuid teamProjectId);

    ProviderContainer &m_container;
    protocol::Team m_team;
    bool m_canManage;
    QVBoxLayout *m_lines;
    QComboBox *m_choice = nullptr;
    QPushButton *m_share = nullptr;
    std::optional<protocol::Uuid> m_selected;   // kept across reloads while the list is shown
    bool m_busy = false;
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
