// app/dialogs/new_task_dialog.cpp
#include "app/dialogs/new_task_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/rich_text_box.h"
#include "app/local/clock_provider.h"
#include "app/profile/task_team_assignee_fields.h"
#include "app/state/app_context.h"
#include "app/state/project_state.h"
#include "app/state/task_state.h"
#include "protocol/client/notice_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {

// Collects the fields of a new task and has it created when Create Task is pressed. show() and the
// dialog share one optional through a shared pointer: create() fills it with the created task, and
// show() reads it once run() has finished, so Cancel leaves it none. Choices of link, team and
// assignee arrive through callbacks and are kept in members, from which create() builds the task
// together with the texts, dates and priority read from the widgets. The constructor starts
// listening to the project tree last, because showLinkTargets() needs the link box to exist.
NewTaskDialog::NewTaskDialog(ProviderContainer &container, std::shared_ptr<std::optional<protocol::Task>> result, QWidget *parent)
    : BrevadineDialog(container, tr("New Task"), 700, parent), m_result(std::move(result)),
      m_title(new DialogTextField(*this, FieldDecoration{tr("Task Title"), {}, {}})),
      m_priority(new DialogChoiceField(*this, FieldDecoration{tr("Priority"), {}, {}})),
      m_link(new DialogChoiceField(*this, FieldDecoration{tr("Link to Element"), {}, {}}))
{
    m_title->edit()->setObjectName(QStringLiteral("titleField"));
    // Checked after trimming: a title of spaces would be stored as an empty one.
    m_title->setCheck([](const QString &text) { return checkName(text, tr("Required")); });

    auto *dates = new QWidget;
    auto *dateRow = new QGridLayout(dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setHorizontalSpacing(16);
    const QStringList labels{tr("Start Date"), tr("End Date"), tr("Due Date")};
    // The index ties label, object name, column and meaning together: i = 2 gives "Due Date",
    // dueDateField and column 2, and create() reads m_dates.at(2) as the due date. A new order
    // here has to be made there too.
    for (int i = 0; i < labels.size(); ++i) {
        auto *date = new TaskDateField(*this, labels.at(i), tr("Select date"), std::nullopt);
        date->box()->setObjectName(QStringList{QStringLiteral("startDateField"), QStringLiteral("endDateField"), QStringLiteral("dueDateField")}.at(i));
        m_dates << date;
        dateRow->addWidget(date, 0, i);
        dateRow->setColumnStretch(i, 1);
    }

    m_priority->box()->setObjectName(QStringLiteral("priorityField"));
    // create() stores the data of the current item, not its visible text, so the labels can be
    // translated without changing what is saved.
    addTaskPriorities(m_priority->box(), QStringLiteral("medium"));
    // The team callback uses m_team, which gets its value when this constructor call has returned,
    // so the callbacks must not run while the fields are being built.
    m_team = new TaskTeamAssigneeFields(
        *this, std::nullopt, std::nullopt,
        [this](std::optional<protocol::Uuid> team) {
            m_teamId = team;
            m_assigneeId.reset();   // an assignee belongs to the team chosen before
            // Hands both values back to the fields, now with no assignee, so that what they show
            // matches the members create() will read.
            m_team->setChosen(m_teamId, m_assigneeId);
        },
        [this](std::optional<protocol::Uuid> assignee) { m_assigneeId = assignee; });
    m_link->box()->setObjectName(QStringLiteral("linkField"));
    // The box emits activated for a user's choice and not for changes made by code, so the clear()
    // and setCurrentIndex() in showLinkTargets() do not overwrite the link chosen earlier.
    connect(m_link->box(), &QComboBox::activated, this, [this](int index) {
        // Row 0 gives -1 and clears the link; row 3 gives m_targets.at(2).
        const int target = index - 1;   // after "No link"
        if (target < 0 || target >= int(m_targets.size())) {
            m_linkedId.reset();
            m_linkedType.reset();
        } else {
            // Id and type are set and reset as a pair, so a task does not get one without the
            // other.
            m_linkedId = m_targets.at(size_t(target)).id;
            m_linkedType = m_targets.at(size_t(target)).type;
        }
    });

    auto *description = new QWidget;
    auto *descriptionColumn = new QVBoxLayout(description);
    descriptionColumn->setContentsMargins(0, 0, 0, 0);
    descriptionColumn->setSpacing(8);
    auto *heading = new QLabel(tr("Description"));
    heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    descriptionColumn->addWidget(heading);
    const RichTextBoxLook look{.height = 200,
                               .boxStyle = QStringLiteral("border: 1px solid grey;"),
                               .divider = QColor(0, 0, 0, 90),
                               .editorFill = QStringLiteral("background: rgba(255, 255, 255, 128);"),
                               .editorSpacing = 8};
    m_description = new RichTextBox(QString(), taskDescriptionToolbar(true), dialogEditorConfig(QColor::fromRgba(colors().storm)), look);
    descriptionColumn->addWidget(m_description);

    setContent(dialogForm({}, {m_title, dates, m_priority, m_team, m_link, description}, true));
    setFirstFocus(m_title->edit());
    DialogButton *cancel = addAction(tr("Cancel"), false);
    m_create = addAction(tr("Create Task"), true);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });

    // The link targets follow the project tree while the dialog is open.
    m_tree = container.listen(
        initialLoadProvider,
        [this](const AsyncValue<std::optional<protocol::Project>> *, const AsyncValue<std::optional<protocol::Project>> &tree) {
            showLinkTargets(tree.valueOrNull() ? *tree.valueOrNull() : std::nullopt);
        },
        true);
}

// The optional is created here and held by a shared pointer, so it can be read after run() without
// touching the dialog again.
QCoro::Task<std::optional<protocol::Task>> NewTaskDialog::show(ProviderContainer &container, QWidget *parent)
{
    auto result = std::make_shared<std::optional<protocol::Task>>();
    auto *dialog = new NewTaskDialog(container, result, parent);
    co_await dialog->run();
    co_return *result;
}

// Replaces m_targets and the rows of the box in one go. Row n + 1 has to stand for m_targets[n],
// since the choice handler turns a row number into a target by subtracting one.
void NewTaskDialog::showLinkTargets(const std::optional<protocol::Project> &project)
{
    m_targets = taskLinkTargets(project);
    QComboBox *box = m_link->box();
    box->clear();
    box->addItem(tr("No link"));
    for (const TaskLinkTarget &target : m_targets)
        box->addItem(target.label, target.id.toString());
    // Row numbers may have shifted with the new list, so the selection is found again by its id:
    // an item that moved from row 2 to row 4 stays selected. findData() gives -1 for an id that is
    // not listed, which becomes row 0.
    box->setCurrentIndex(m_linkedId ? std::max(0, box->findData(m_linkedId->toString())) : 0);
}

void NewTaskDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_create->setLoading(busy);   // no field is disabled and Cancel stays pressable
}

void NewTaskDialog::create()
{
    // The busy test comes first, so a second press during a running creation neither checks the
    // title again nor starts another task.
    if (isBusy() || !m_title->validate())
        return;
    const std::optional<protocol::AuthorProfile> &author = appContext(container()).authorProfile;
    protocol::Task task{.title = m_title->trimmed(),
                        .description = m_description->storedText(),
                        .status = QStringLiteral("todo"),
                        .priority = m_priority->box()->currentData().toString()};
    task.startTime = m_dates.at(0)->value();
    task.endTime = m_dates.at(1)->value();
    task.dueDate = m_dates.at(2)->value();
    task.linkedEntityId = m_linkedId;
    task.linkedEntityType = m_linkedType;
    if (author)
        task.authorProfileId = author->id;
    task.teamId = m_teamId;
    task.assignedToProfileId = m_assigneeId;
    task.createdAt = container().read(clockProvider)->currentTime();
    // The coroutine gets the shared pointer and a copy of the task instead of this, so its body
    // uses no member of the dialog.
    std::shared_ptr<std::optional<protocol::Task>> result = m_result;
    perform([&state = container(), task, result]() -> QCoro::Task<> {
        *result = co_await TaskActions::createTask(state, task);
    }, tr("Error creating task: "));
}

} // namespace brevadine::app
