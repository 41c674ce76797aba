// app/writing_panels/creative_goals_panel.h: the "Goals & Insights" panel of the comic-book and
// picture-book studios: today's words against the author's daily goal, and the document's words
// and units against its targets. Like the progress card it only shows the snapshot it is given;
// the daily goal it reads itself and reloads after the daily-goal dialog saved.
#pragma once

#include "app/providers/providers.h"
#include "app/writing_panels/creative_progress_card.h"
#include "app/writing_panels/panel_cards.h"
#include "protocol/records.h"

#include <QFrame>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class ProgressLine;

// One card of the panel; an empty title makes it the loading placeholder, a spinner.
class CreativeGoalsStatCard : public PanelCard
{
    Q_OBJECT
public:
    struct Figures
    {
        QString title;
        QString value;
        QString caption;
        double progress = 0;
        std::optional<QString> footer;
        std::function<void()> onSettings;
    };
    CreativeGoalsStatCard(const Figures &figures, const ToolbarLook &look, QWidget *parent = nullptr);
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] QString captionText() const;
    [[nodiscard]] QString footerText() const;   // empty without a footer
    [[nodiscard]] double progress() const;
    [[nodiscard]] QAbstractButton *settingsButton() const;   // none without an action

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_placeholder;
    QLabel *m_value = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_footer = nullptr;
    ProgressLine *m_bar = nullptr;
    QAbstractButton *m_settings = nullptr;
};

class CreativeGoalsPanel : public QWidget
{
    Q_OBJECT
public:
    CreativeGoalsPanel(ProviderContainer &container, protocol::CreativeProgressSnapshot snapshot, QString label,
                       SaveCreativeTargets onSaveTargets, QWidget *parent = nullptr);
    void setSnapshot(const protocol::CreativeProgressSnapshot &snapshot);

    // The cards shown now: "Today" (or its placeholder) when at hand, and the document's.
    [[nodiscard]] CreativeGoalsStatCard *todayCard() const { return m_today; }
    [[nodiscard]] CreativeGoalsStatCard *documentCard() const { return m_document; }

    // The same "Progress targets" dialog as the card's, then the save; failures end as a notice.
    QCoro::Task<> editTargets();
    // The daily-goal dialog; a saved goal reloads the "Today" card.
    QCoro::Task<> editDailyGoal(qint64 goal);

private:
    void rebuild();

    ProviderContainer &m_container;
    protocol::CreativeProgressSnapshot m_snapshot;
    QString m_label;
    SaveCreativeTargets m_save;
    ToolbarLook m_look;
    QVBoxLayout *m_column;
    CreativeGoalsStatCard *m_today = nullptr;
    CreativeGoalsStatCard *m_document = nullptr;
    Subscription m_goal;
};

} // namespace brevadine::app
