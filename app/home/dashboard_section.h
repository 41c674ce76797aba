// app/home/dashboard_section.h: the Dashboard: a greeting, the writing heat map of the last 20
// weeks, the library, quest and community figures, the tasks in progress and due today, and the
// recent activity with its way to the Activity log. Everything is recomputed from the state
// containers whenever one changes; the screen writes nothing.
#pragma once

#include "app/home/dashboard_figures.h"
#include "app/providers/providers.h"

#include <QWidget>

#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class ActivityListView;
class ActivityLogModel;
class DashboardStatCard;
class DashboardStatGroup;
class TaskListCard;
class WritingHeatmap;

class DashboardSection : public QWidget
{
    Q_OBJECT
public:
    explicit DashboardSection(ProviderContainer &container, QWidget *parent = nullptr);

    // Works out every figure again from the containers' current values.
    void refresh();

    [[nodiscard]] QString greeting() const;
    [[nodiscard]] bool isBusy() const;
    [[nodiscard]] WritingHeatmap *heatmap() const { return m_heatmap; }
    [[nodiscard]] DashboardStatGroup *libraryGroup() const { return m_library; }
    [[nodiscard]] DashboardStatGroup *questGroup() const { return m_quests; }
    [[nodiscard]] DashboardStatGroup *communityGroup() const { return m_community; }
    [[nodiscard]] TaskListCard *inProgressCard() const { return m_inProgress; }
    [[nodiscard]] TaskListCard *dueTodayCard() const { return m_dueToday; }
    [[nodiscard]] ActivityLogModel *recentActivity() const { return m_activity; }
    [[nodiscard]] QPushButton *viewAllButton() const { return m_viewAll; }
    [[nodiscard]] bool isNarrow() const { return m_narrow; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch();
    void showActivity(const AsyncValue<protocol::RecordList<protocol::ActivityLog>> &entries);
    void arrange(bool narrow);
    // The two task cards side by side where the page shows both, else one above the other.
    void placeTaskCards();
    void openModerationQueue();

    ProviderContainer &m_container;
    QLabel *m_title;
    QLabel *m_spinner;
    QLabel *m_greeting;
    WritingHeatmap *m_heatmap;
    DashboardStatGroup *m_library;
    std::vector<DashboardStatCard *> m_libraryCards;
    DashboardStatGroup *m_quests;
    DashboardStatCard *m_points;
    DashboardStatCard *m_activeQuests;
    quint64 m_bannerBoard = 0;
    QWidget *m_tasks;
    TaskListCard *m_inProgress;
    TaskListCard *m_dueToday;
    DashboardStatGroup *m_community;
    std::vector<DashboardStatCard *> m_communityCards;
    QWidget *m_sidebar;
    QLabel *m_activityState;
    ActivityLogModel *m_activity;
    ActivityListView *m_activityList;
    QPushButton *m_viewAll;
    QScrollArea *m_scroll;
    QHBoxLayout *m_row;
    QVBoxLayout *m_mainColumn;
    LibraryFigures m_libraryFigures;   // worked out when the project list changes, read by every refresh
    bool m_projectsLoading = true;
    bool m_narrow = false;
    bool m_watching = false;
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
