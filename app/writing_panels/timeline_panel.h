// app/writing_panels/timeline_panel.h: the timeline events linked to the scene in view, timeline
// by timeline, each card with the event's place on its timeline: dates on a calendar timeline,
// numbers with the timeline's prefix and suffix on a numeric one.
#pragma once

#include "app/state/timeline_state.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <QTimeZone>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

// The event's coordinate label, or none when the values it needs are missing: "March 5, 2024"
// (local dates in the zone), "Year 12 – Year 15", "12.5 AE".
[[nodiscard]] std::optional<QString> sceneTimelineCoordinateLabel(const protocol::Timeline &timeline, const protocol::TimelineEvent &event,
                                                                  const QTimeZone &zone);

class TimelinePanel : public WritingToolPanel
{
    Q_OBJECT
public:
    TimelinePanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    void setInputs(const ToolPanelInputs &inputs) override;

    [[nodiscard]] QString message() const;   // the centred line shown in place of the list; empty with cards
    [[nodiscard]] QList<QWidget *> cards() const;

private:
    void watch();
    void rebuild();

    ProviderContainer &m_container;
    ToolbarLook m_look;
    std::optional<protocol::Uuid> m_sceneId;
    QLabel *m_message;
    QWidget *m_list;
    QVBoxLayout *m_column;
    QWidget *m_scroll;
    Subscription m_events;
};

} // namespace brevadine::app
