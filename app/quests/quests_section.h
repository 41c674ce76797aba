// app/quests/quests_section.h: the Quests screen: the author's level and points, and three tabs:
// the quests of the current periods with their progress, the leaderboard and the history of
// completed quests. It only reads; every figure is the server's.
#pragma once

#include "app/providers/async_value.h"
#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

// The level, the points and the bar towards the next level; the dashboard's banner is the same
// card at most 720 pixels wide.
class QuestLevelCard : public QWidget
{
    Q_OBJECT
public:
    QuestLevelCard(const protocol::QuestBoard &board, QWidget *parent = nullptr);
    [[nodiscard]] double fill() const { return m_fill; }
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    double m_fill;
    QWidget *m_bar;
};

class QuestLevelBanner : public QuestLevelCard
{
    Q_OBJECT
public:
    QuestLevelBanner(const protocol::QuestBoard &board, QWidget *parent = nullptr);
};

class QuestsSection : public QWidget
{
    Q_OBJECT
public:
    enum class Tab { quests, leaderboard, history };

    explicit QuestsSection(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] Tab selectedTab() const { return m_tab; }
    void selectTab(Tab tab);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showBoard(const AsyncValue<protocol::QuestBoard> &board);
    void showLeaderboard(const AsyncValue<protocol::RecordList<protocol::LeaderboardEntry>> &entries);
    void showHistory(const AsyncValue<protocol::RecordList<protocol::QuestCompletion>> &completions);
    void placePills();
    // Loading, an error, or nothing: the page's whole content; false when there is data to show.
    template<typename T>
    bool showState(QScrollArea *page, const AsyncValue<T> &value);

    ProviderContainer &m_container;
    Tab m_tab = Tab::quests;
    QVBoxLayout *m_titleColumn;
    QHBoxLayout *m_titleRow;
    QWidget *m_pills;
    QLabel *m_levelPill;
    QLabel *m_pointsPill;
    std::vector<QToolButton *> m_tabButtons;
    QStackedWidget *m_pages;
    QScrollArea *m_questsPage;
    QScrollArea *m_leaderboardPage;
    QScrollArea *m_historyPage;
    bool m_narrow = false;
    Subscription m_boardWatch;
    Subscription m_leaderboardWatch;
    Subscription m_historyWatch;
};

} // namespace brevadine::app
