// app/collaboration/team_tasks_block.h: the tasks of every team the author owns or has joined,
// each team's card showing all its tasks and those assigned to the author, side by side on a
// wide card and stacked on a narrow one. A task line opens the task's details.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QWidget>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class TeamTaskRow : public QWidget
{
    Q_OBJECT
public:
    TeamTaskRow(ProviderContainer &container, protocol::Task task, QColor dotColor, QWidget *parent = nullptr);
    [[nodiscard]] const protocol::Task &task() const { return m_task; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;   // the keyboard's line looks hovered
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setHovered(bool hovered);
    void openDetails();

    ProviderContainer &m_container;
    protocol::Task m_task;
    QLabel *m_chevron;
};

class TeamTasksCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSideBySideWidth = 500;
    TeamTasksCard(ProviderContainer &container, protocol::Team team, QWidget *parent = nullptr);
    [[nodiscard]] bool stacked() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    ProviderContainer &m_container;
    protocol::Team m_team;
    QBoxLayout *m_columns;
    Subscription m_watch;
};

class TeamTasksBlock : public QWidget
{
    Q_OBJECT
public:
    explicit TeamTasksBlock(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void refresh();

    ProviderContainer &m_container;
    QVBoxLayout *m_content;
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
