// app/dialogs/new_task_dialog.h: a new task of the signed-in author: a title, a rich-text
// description, a priority, up to three dates, an optional link to one item of the current project
// and an optional team with an assignee.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/task_fields.h"
#include "app/providers/provider_container.h"

#include <memory>

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;
class RichTextBox;
class TaskTeamAssigneeFields;

class NewTaskDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    NewTaskDialog(ProviderContainer &container, std::shared_ptr<std::optional<protocol::Task>> result, QWidget *parent);
    // The created task, or none when closed without creating.
    static QCoro::Task<std::optional<protocol::Task>> show(ProviderContainer &container, QWidget *parent);

    [[nodiscard]] TaskDateField *dateField(int index) const { return m_dates.at(index); }

protected:
    void setBusy(bool busy) override;

private:
    void showLinkTargets(const std::optional<protocol::Project> &project);
    void create();

    std::shared_ptr<std::optional<protocol::Task>> m_result;
    DialogTextField *m_title;
    QList<TaskDateField *> m_dates;   // start, end, due
    DialogChoiceField *m_priority;
    TaskTeamAssigneeFields *m_team;
    DialogChoiceField *m_link;
    RichTextBox *m_description;
    DialogButton *m_create;
    std::vector<TaskLinkTarget> m_targets;
    std::optional<protocol::Uuid> m_linkedId;
    std::optional<QString> m_linkedType;
    std::optional<protocol::Uuid> m_teamId;
    std::optional<protocol::Uuid> m_assigneeId;
    Subscription m_tree;
};

} // namespace brevadine::app
