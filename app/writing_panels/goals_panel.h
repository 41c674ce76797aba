// app/writing_panels/goals_panel.h: the panel of the goals tool: today's words against the
// daily goal, the project's words against its target, the deadline, the writing sprint and the
// figures of the chapter in view. It keeps its cards, and with them a running sprint, while the
// scene or chapter in view changes.
#pragma once

#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

class QLabel;

namespace brevadine::app {

class DeadlineCard;
class MetricRow;
class ProgressRing;
class SprintCard;
class StatCard;

class GoalsPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    GoalsPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    void setInputs(const ToolPanelInputs &inputs) override;

    [[nodiscard]] StatCard *todayCard() const { return m_today; }        // shown only with a value
    [[nodiscard]] StatCard *manuscriptCard() const { return m_manuscript; }
    [[nodiscard]] DeadlineCard *deadlineCard() const { return m_deadline; }
    [[nodiscard]] SprintCard *sprintCard() const { return m_sprint; }
    [[nodiscard]] MetricRow *wordsRow() const { return m_words; }
    [[nodiscard]] MetricRow *charactersRow() const { return m_characters; }
    [[nodiscard]] MetricRow *readingTimeRow() const { return m_readingTime; }

    // The daily-goal dialog; a saved goal reloads the "Today" card.
    QCoro::Task<> editDailyGoal();

private:
    void showToday();
    void showManuscript();
    void showChapter();

    ProviderContainer &m_container;
    ToolbarLook m_look;
    std::optional<protocol::Chapter> m_chapter;
    qint64 m_goal = 0;
    StatCard *m_today;
    ProgressRing *m_todayLoading;
    StatCard *m_manuscript;
    ProgressRing *m_manuscriptLoading;
    DeadlineCard *m_deadline;
    SprintCard *m_sprint;
    MetricRow *m_words;
    MetricRow *m_characters;
    MetricRow *m_readingTime;
    Subscription m_goalWatch;
    Subscription m_queueWatch;   // today's words count the saves waiting to be sent
    Subscription m_wordsWatch;
    Subscription m_savesWatch;   // the chapter's words follow every save
};

} // namespace brevadine::app
