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
// Painted by itself (a board holds a thousand). Dragged from the moment the pointer moves; a
// click opens the task's details.
class TaskCard : public QWidget
{
    Q_OBJECT
public:
    TaskCard(ProviderContainer &container, protocol::Task task, QWidget *parent = nullptr);
    [[nodiscard]] const protocol::Task &task() const { return m_task; }
    [[nodiscard]] const QString &descriptionText() const { return m_description; }
    // The meta row's chips in order: priority, due date, team, assignee.
    [[nodiscard]] QStringList chipTexts() const;
    // The faded copy left in place during a drag ignores clicks.
    void setInactive(bool inactive);

    [[nodiscard]] const QFont &titleFont() const { return m_titleFont; }   // painted, so scaled by hand
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override { return {280, heightForWidth(280)}; }

Q_SIGNALS:
    void opened(const protocol::Task &task);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Chip
    {
        QString text;
        QColor color;
        const char *icon;
    };
    struct Layout
    {
        int titleLines = 0;
        int descriptionLines = 0;
        std::vector<QRect> chips;
        int height = 0;
    };
    [[nodiscard]] const Layout &layoutFor(int width) const;   // kept for the last width asked
    void startDrag(const QPoint &grabbed);

    protocol::Task m_task;
    QString m_description;
    QColor m_priority;
    QColor m_dim;
    std::vector<Chip> m_chips;
    QFont m_titleFont;
    QFont m_textFont;
    QFont m_chipFont;
    int m_titleChar = 0;   // average character widths and line heights of the fonts
    int m_titleLine = 0;
    int m_textChar = 0;
    int m_textLine = 0;
    int m_chipChar = 0;
    mutable std::optional<std::pair<int, Layout>> m_layout;
    bool m_inactive = false;
    bool m_hovered = false;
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
    void paintEvent(QPaintEvent *event) override;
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
