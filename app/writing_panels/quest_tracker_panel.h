// app/writing_panels/quest_tracker_panel.h: the author's quest level and points and the quests
// still open in the current period, the first eight of them, each with its progress.
#pragma once

#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class ProgressLine;

// One open quest: its name and reward, its progress as a bar and as "3/5".
class QuestTrackerRow : public QWidget
{
    Q_OBJECT
public:
    QuestTrackerRow(const protocol::QuestBoardEntry &entry, const ToolbarLook &look, QWidget *parent = nullptr);
    [[nodiscard]] QString name() const;
    [[nodiscard]] QString amountText() const;
    [[nodiscard]] double progress() const;

private:
    QLabel *m_name;
    QLabel *m_amount;
    ProgressLine *m_bar;
};

// The open entries in the board's order: those with completions left this period.
[[nodiscard]] std::vector<protocol::QuestBoardEntry> openQuests(const protocol::QuestBoard &board);

class QuestTrackerPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    static constexpr size_t kShownQuests = 8;

    QuestTrackerPanel(ProviderContainer &container, const ToolbarLook &look, QWidget *parent = nullptr);
    void setInputs(const ToolPanelInputs &) override {}

    [[nodiscard]] QList<QuestTrackerRow *> rows() const;
    [[nodiscard]] QString levelText() const;
    [[nodiscard]] QString pointsText() const;
    [[nodiscard]] double levelProgress() const;
    [[nodiscard]] QString message() const;   // the failure, or the "All caught up" line; empty otherwise

private:
    void rebuild();

    ProviderContainer &m_container;
    ToolbarLook m_look;
    QVBoxLayout *m_column;
    QLabel *m_level = nullptr;
    QLabel *m_points = nullptr;
    ProgressLine *m_levelBar = nullptr;
    QLabel *m_message = nullptr;
    Subscription m_board;
};

} // namespace brevadine::app
