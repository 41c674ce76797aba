// app/tasks/task_board_pieces.h: the pieces of the task board: the three status columns (each a
// drop target for dragged cards) and the cards, with the rules they show: which column a status
// goes to, the priority colour, the due date and the plain text of a description.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QColor>
#include <QDateTime>
#include <QFrame>

#include <array>
#include <functional>

class QLabel;
class QMimeData;
class QVBoxLayout;

namespace brevadine::app {

// Drags between the board's columns carry this type, holding the task's id.
inline constexpr const char *kTaskDragMimeType = "application/x-brevadine-task";

struct TaskColumnLook
{
    const char *status;
    const char *label;
    const char *icon;
    QRgb accent;
};
inline constexpr std::array kTaskColumns{
    TaskColumnLook{"todo", "To Do", "radio_button_unchecked", 0xFF9698B4},
    TaskColumnLook{"in_progress", "In Progress", "timelapse", 0xFF6366F1},
    TaskColumnLook{"completed", "Completed", "check_circle", 0xFF6F8A7A}};

// "high" and "medium" share the strong colour; any other priority has the quiet one.
[[nodiscard]] QRgb taskPriorityColor(const QString &priority);
// The string inserts of a Delta's JSON list, joined and trimmed; empty for anything else.
[[nodiscard]] QString taskPlainText(const QString &description);
// Due before `now` and not completed.
[[nodiscard]] bool isTaskOverdue(const protocol::Task &task, const QDateTime &now);
// The abbreviated month and the day in the application's locale ("Mar 5").
[[nodiscard]] QString taskDueText(const protocol::Timestamp &due);

// One task: a bar of its priority's colour, the title, the description's first lines, the chips.
// Dragged from the moment the pointer moves; a click opens the task's details.
class TaskCard : public QFrame
{
    Q_OBJECT
public:
    TaskCard(ProviderContainer &container, protocol::Task task, QWidget *parent = nullptr);
    [[nodiscard]] const protocol::Task &task() const { return m_task; }
    // The faded copy left in place during a drag ignores clicks.
    void setInactive(bool inactive);

Q_SIGNALS:
    void opened(const protocol::Task &task);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showHover(bool over);
    void startDrag(const QPoint &grabbed);

    ProviderContainer &m_container;
    protocol::Task m_task;
    QColor m_priority;
    bool m_inactive = false;
    std::optional<QPoint> m_pressedAt;
};

// A column of the board: the tasks of one status, and the drop target of the others.
class KanbanColumn : public QFrame
{
    Q_OBJECT
public:
    // `onDrop` gets a dragged task of another status; `findTask` reads the board's list by id.
    KanbanColumn(ProviderContainer &container, const TaskColumnLook &look, std::vector<protocol::Task> tasks,
                 std::function<std::optional<protocol::Task>(const QString &)> findTask,
                 std::function<void(const protocol::Task &, const QString &)> onDrop, std::function<void(const protocol::Task &)> onOpen,
                 QWidget *parent = nullptr);
    [[nodiscard]] QString status() const { return QString::fromLatin1(m_look.status); }
    [[nodiscard]] bool isHighlighted() const { return m_dragOver; }
    [[nodiscard]] std::vector<TaskCard *> cards() const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    [[nodiscard]] std::optional<protocol::Task> draggedTask(const QMimeData *data) const;
    void setDragOver(bool over);

    TaskColumnLook m_look;
    std::function<std::optional<protocol::Task>(const QString &)> m_findTask;
    std::function<void(const protocol::Task &, const QString &)> m_onDrop;
    bool m_dragOver = false;
    QVBoxLayout *m_cards;
};

} // namespace brevadine::app
