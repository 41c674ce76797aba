// app/profile/task_team_assignee_fields.h: the pair of drop-downs with which a task is given to
// one of the author's teams and to one person of it. The host keeps the chosen values (and
// clears the assignee when the team changes); the fields only offer and report choices.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;

namespace brevadine::app {

class BrevadineDialog;
class DialogChoiceField;

class TaskTeamAssigneeFields : public QWidget
{
    Q_OBJECT
public:
    using Changed = std::function<void(std::optional<protocol::Uuid>)>;

    TaskTeamAssigneeFields(const BrevadineDialog &dialog, std::optional<protocol::Uuid> teamId,
                           std::optional<protocol::Uuid> assigneeId, Changed onTeamChanged, Changed onAssigneeChanged,
                           QWidget *parent = nullptr);
    // The host's values, shown again.
    void setChosen(std::optional<protocol::Uuid> teamId, std::optional<protocol::Uuid> assigneeId);

    [[nodiscard]] QComboBox *teamBox() const;
    [[nodiscard]] QComboBox *assigneeBox() const;
    [[nodiscard]] bool showsAssignee() const;

private:
    void rebuild();

    ProviderContainer &m_container;
    std::optional<protocol::Uuid> m_teamId;
    std::optional<protocol::Uuid> m_assigneeId;
    Changed m_onTeamChanged;
    Changed m_onAssigneeChanged;
    DialogChoiceField *m_team;
    DialogChoiceField *m_assignee;
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
