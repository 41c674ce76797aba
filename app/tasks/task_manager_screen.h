// app/tasks/task_manager_screen.h: the task board of the Tasks section: the signed-in author's
// tasks in three columns by status, To Do, In Progress and Completed, side by side from 600
// pixels of width and as three tabs below. Dragging a card onto another column changes its
// status at once; a click opens the task's details; "New Task" opens the new-task dialog. The
// board writes nothing itself beyond the status change, and a change the server refuses puts
// the card back with a notice.
#pragma once

#include "app/providers/providers.h"
#include "app/state/task_state.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QTabBar;

namespace brevadine::app {

class KanbanColumn;

class TaskManagerScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TaskManagerScreen(ProviderContainer &container, QWidget *parent = nullptr);

    [[nodiscard]] bool showsTabs() const { return m_narrow; }
    [[nodiscard]] QTabBar *tabs() const { return m_tabBar; }
    [[nodiscard]] std::vector<KanbanColumn *> columns() const;
    [[nodiscard]] KanbanColumn *column(const QString &status) const;

    // A dropped card: the status change starts once the drag has ended.
    void moveTask(const protocol::Task &task, const QString &status);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showTasks(const AsyncValue<TaskList> &tasks);
    void buildBoard();
    QCoro::Task<> changeStatus(protocol::Task task, QString status);
    QCoro::Task<> openDetails(protocol::Task task);
    QCoro::Task<> newTask();

    ProviderContainer &m_container;
    QStackedWidget *m_body;
    QLabel *m_error;
    QWidget *m_board = nullptr;
    QTabBar *m_tabBar = nullptr;
    TaskList m_tasks;
    bool m_narrow = false;
    int m_tab = 0;
    Subscription m_watch;
};

} // namespace brevadine::app
