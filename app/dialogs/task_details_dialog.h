// app/dialogs/task_details_dialog.h: the editor of an existing task: title, priority, team and
// assignee, the three dates and the rich-text description. Saves the changed task and refreshes
// the task lists that show it.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;
class RichTextBox;
class TaskDateField;
class TaskTeamAssigneeFields;

class TaskDetailsDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    TaskDetailsDialog(ProviderContainer &container, protocol::Task task, QWidget *parent);
    // Done when the dialog has closed, saved or not.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent, protocol::Task task);

    [[nodiscard]] TaskDateField *dateField(int index) const { return m_dates.at(index); }

protected:
    void setBusy(bool busy) override;

private:
    QCoro::Task<> save();

    protocol::Task m_task;
    DialogTextField *m_title;
    DialogChoiceField *m_priority;
    TaskTeamAssigneeFields *m_team;
    QList<TaskDateField *> m_dates;   // start, end, due
    RichTextBox *m_description;
    DialogButton *m_save;
    std::optional<protocol::Uuid> m_teamId;
    std::optional<protocol::Uuid> m_assigneeId;
};

} // namespace brevadine::app
