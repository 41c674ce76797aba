// app/dialogs/task_fields.h: what the task creation and task details dialogs share: the items a
// task can be linked to, the tappable date boxes, the priority drop-down and the description's
// toolbar.
#pragma once

#include "protocol/records.h"
#include "richtext/toolbar/config/toolbar_options.h"

#include <QDate>
#include <QWidget>

#include <QCoroTask>

#include <optional>
#include <vector>

class QComboBox;
class QPushButton;

namespace brevadine::app {

class BrevadineDialog;

// One item of the current project a task can be linked to.
struct TaskLinkTarget
{
    protocol::Uuid id;
    QString label;   // "Book: " and the title, ...
    QString type;    // "project", "book", "draft", "chapter" or "scene"
    friend bool operator==(const TaskLinkTarget &, const TaskLinkTarget &) = default;
};

// Depth first: the project, then each book with its drafts, their chapters and those chapters'
// scenes. Parts are not listed; their chapters are reached through the draft. Empty without a project.
[[nodiscard]] std::vector<TaskLinkTarget> taskLinkTargets(const std::optional<protocol::Project> &project);

// "low", "medium" and "high", shown capitalised, the value as item data.
void addTaskPriorities(QComboBox *box, const QString &current);

// A labelled box showing a day or, while unset, its placeholder; a tap opens the date picker on
// today (whatever the box holds), between 1 January 2000 and 1 January 2100. A date can be
// changed, not cleared.
class TaskDateField : public QWidget
{
    Q_OBJECT
public:
    TaskDateField(const BrevadineDialog &dialog, const QString &label, const QString &unset, std::optional<protocol::Timestamp> value,
                  QWidget *parent = nullptr);
    [[nodiscard]] std::optional<protocol::Timestamp> value() const { return m_value; }
    [[nodiscard]] QPushButton *box() const { return m_box; }
    QCoro::Task<> pick();
    // The picked day at local midnight.
    void setDay(QDate day);

private:
    void showValue();

    QString m_unset;
    std::optional<protocol::Timestamp> m_value;
    QPushButton *m_box;
};

// The description toolbars: creation adds subscript and superscript to the details' set.
[[nodiscard]] richtext::RichSimpleToolbarConfig taskDescriptionToolbar(bool withScripts);

} // namespace brevadine::app
