// app/dialogs/task_details_dialog.cpp
#include "app/dialogs/task_details_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/rich_text_box.h"
#include "app/dialogs/task_fields.h"
#include "app/profile/task_team_assignee_fields.h"
#include "app/providers/provider_container.h"
#include "app/state/task_state.h"
#include "protocol/client/notice_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {

// Fills a form from a task and, on saving, writes the form into a second copy that goes to
// TaskActions::updateTask. Title, priority, dates and description are read from their widgets at
// that moment, while team and assignee are held in m_teamId and m_assigneeId, which the callbacks
// keep up to date. m_task keeps the values the dialog was opened with, so save() can tell whether
// the team changed. The save is a coroutine that may outlive the dialog, so it looks at the dialog
// again after the wait.
TaskDetailsDialog::TaskDetailsDialog(ProviderContainer &container, protocol::Task task, QWidget *parent)
    : BrevadineDialog(container, task.title, 600, parent), m_task(std::move(task)),
      m_title(new DialogTextField(*this, FieldDecoration{tr("Title"), {}, {}})),
      m_priority(new DialogChoiceField(*this, FieldDecoration{tr("Priority"), {}, {}})), m_teamId(m_task.teamId),
      m_assigneeId(m_task.assignedToProfileId)
{
    m_title->edit()->setObjectName(QStringLiteral("titleField"));
    m_title->edit()->setText(m_task.title);
    m_priority->box()->setObjectName(QStringLiteral("priorityField"));
    addTaskPriorities(m_priority->box(), m_task.priority);
    // The team callback reaches the widget through m_team, which is assigned only when this
    // constructor call returns, so the callback must not run during it.
    m_team = new TaskTeamAssigneeFields(
        *this, m_teamId, m_assigneeId,
        [this](std::optional<protocol::Uuid> team) {
            // Choosing a team drops the chosen assignee. Both ids are updated first, because
            // setChosen() is given their new values.
            m_teamId = team;
            m_assigneeId.reset();
            m_team->setChosen(m_teamId, m_assigneeId);
        },
        [this](std::optional<protocol::Uuid> assignee) { m_assigneeId = assignee; });

    auto *dates = new QWidget;
    auto *dateRow = new QGridLayout(dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setHorizontalSpacing(8);
    // Labels, values and object names share one index. The order start, end, due is also the order
    // in which save() reads m_dates, so a change here must be made there too.
    const QStringList labels{tr("Start"), tr("End"), tr("Due")};
    const std::array values{m_task.startTime, m_task.endTime, m_task.dueDate};
    for (int i = 0; i < labels.size(); ++i) {
        auto *date = new TaskDateField(*this, labels.at(i), tr("Select"), values.at(size_t(i)));
        date->box()->setObjectName(QStringList{QStringLiteral("startDateField"), QStringLiteral("endDateField"), QStringLiteral("dueDateField")}.at(i));
        m_dates << date;
        dateRow->addWidget(date, 0, i);
        dateRow->setColumnStretch(i, 1);
    }

    auto *description = new QWidget;
    auto *descriptionColumn = new QVBoxLayout(description);
    descriptionColumn->setContentsMargins(0, 0, 0, 0);
    descriptionColumn->setSpacing(8);
    auto *heading = new QLabel(tr("Description"));
    heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    descriptionColumn->addWidget(heading);
    const RichTextBoxLook look{.height = 200,
                               .boxStyle = QStringLiteral("border: 1px solid grey;"),
                               .divider = QColor(0, 0, 0, 80),
                               .editorFill = QStringLiteral("background: #F7F7FC;"),
                               .editorSpacing = 8};
    // The tolerant reader: a description no dialog wrote (plain text, empty) opens as its words
    // and is written back with them.
    m_description = new RichTextBox(m_task.description, taskDescriptionToolbar(false), richtext::RichEditorConfig(), look);
    descriptionColumn->addWidget(m_description);

    setContent(dialogForm({}, {m_title, m_priority, m_team, dates, description}, true));
    DialogButton *cancel = addAction(tr("Cancel"), false);
    m_save = addAction(tr("Save Changes"), true);
    // Cancelling needs no undo, since the edits live in the widgets and the two id members and
    // m_task was never touched.
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
}

QCoro::Task<> TaskDetailsDialog::show(ProviderContainer &container, QWidget *parent, protocol::Task task)
{
    auto *dialog = new TaskDetailsDialog(container, std::move(task), parent);
    co_await dialog->run();
}

// Uses m_save, which the constructor creates among its last steps, so it must not be called before
// then.
void TaskDetailsDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_save->setLoading(busy);
}

QCoro::Task<> TaskDetailsDialog::save()
{
    // A second click while an update is running ends here, so the task is not sent twice.
    if (isBusy())
        co_return;
    // The window may be destroyed during the wait; the guarded pointer then turns null.
    QPointer self(this);
    setBusy(true);
    // Nothing is checked: an emptied title is saved as the empty text.
    protocol::Task updated = m_task;
    // Starting from a copy of m_task keeps every field the form does not show.
    updated.title = m_title->trimmed();
    updated.description = m_description->storedText();
    updated.startTime = m_dates.at(0)->value();
    updated.endTime = m_dates.at(1)->value();
    updated.dueDate = m_dates.at(2)->value();
    // The item data is the stored value, such as "high", not the capitalised text on screen.
    updated.priority = m_priority->box()->currentData().toString();
    updated.teamId = m_teamId;
    updated.assignedToProfileId = m_assigneeId;
    // The container and the earlier team are fetched now, because after the wait the dialog's
    // members may be gone while the lists must still be refreshed.
    ProviderContainer &state = container();
    const std::optional<protocol::Uuid> teamBefore = m_task.teamId;
    try {
        co_await TaskActions::updateTask(state, updated);
        state.invalidate(tasksProvider);
        // A move from team A to team B refreshes both lists. With team A unchanged only this call
        // runs, and from no team to B only the next one does.
        if (teamBefore)
            state.invalidate(teamTasksProvider(*teamBefore));
        if (updated.teamId && updated.teamId != teamBefore)
            state.invalidate(teamTasksProvider(*updated.teamId));
        if (self && self->isShown())
            closeWith(true);
    } catch (...) {
        // A failed update leaves the dialog open with its edits, and the busy state is lifted
        // below so the author can try again.
        if (self && self->isShown())
            showNotice(tr("Error saving task: ") + protocol::noticeText(std::current_exception()));
    }
    if (self && self->isShown())
        setBusy(false);
}

} // namespace brevadine::app
