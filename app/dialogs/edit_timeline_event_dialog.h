// app/dialogs/edit_timeline_event_dialog.h: adds an event to a timeline or edits one: its title,
// description, lane, its place on the axis (a point, or a range with an end) and the scenes and
// world-building entries it is linked to. Checks the place against the timeline's bounds and
// writes nothing: the timeline editor stores the result.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;
class SearchableChecklist;

// What the editor knows when it opens the dialog.
struct TimelineEventDialogInputs
{
    protocol::TimelineCoordinateMode mode = protocol::TimelineCoordinateMode::timestamp;
    protocol::RecordList<protocol::TimelineLane> lanes;
    std::optional<protocol::Timestamp> startTimestamp;   // both required in timestamp mode
    std::optional<protocol::Timestamp> endTimestamp;
    std::optional<double> startValue;                    // both required in numeric mode
    std::optional<double> endValue;
    protocol::Uuid projectId;
    protocol::Uuid timelineId;
    std::optional<protocol::TimelineEvent> event;        // none when adding
    std::optional<protocol::Timestamp> prefillDate;      // the spot the author started from
    std::optional<protocol::Uuid> prefillLaneId;
    std::optional<double> prefillValue;
};

struct EditTimelineEventResult
{
    protocol::TimelineEvent event;                       // without link lists: the ids below say them
    std::vector<protocol::Uuid> sceneIds;                // in the order they were chosen
    std::vector<protocol::Uuid> worldNodeIds;
};

class EditTimelineEventDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    EditTimelineEventDialog(ProviderContainer &container, TimelineEventDialogInputs inputs,
                            std::shared_ptr<std::optional<EditTimelineEventResult>> result, QWidget *parent);
    static QCoro::Task<std::optional<EditTimelineEventResult>> show(ProviderContainer &container, QWidget *parent,
                                                                    TimelineEventDialogInputs inputs);

    // The taps of the date and time buttons; a picked value replaces the start or the end.
    QCoro::Task<> selectDate(bool isEnd);
    QCoro::Task<> selectTime(bool isEnd);
    void applyPicked(bool isEnd, const QDateTime &value);
    void toggleEnd(bool on);

private:
    [[nodiscard]] bool isTimestamp() const { return m_inputs.mode == protocol::TimelineCoordinateMode::timestamp; }
    QWidget *buildTimestampFields();
    QWidget *buildNumericFields();
    QWidget *buildWorldNodes();
    void showTimes();
    bool validateTimestamps();
    void save();

    TimelineEventDialogInputs m_inputs;
    std::shared_ptr<std::optional<EditTimelineEventResult>> m_result;
    QTimeZone m_zone;
    QDateTime m_start;                      // local
    std::optional<QDateTime> m_end;
    bool m_hasEnd;
    std::optional<protocol::Uuid> m_laneId;
    DialogTextField *m_title;
    QPlainTextEdit *m_description;
    DialogChoiceField *m_lane;
    QCheckBox *m_endSwitch = nullptr;
    QWidget *m_endRow = nullptr;
    QLabel *m_timestampError = nullptr;
    QPushButton *m_startDate = nullptr;
    QPushButton *m_startTime = nullptr;
    QPushButton *m_endDate = nullptr;
    QPushButton *m_endTime = nullptr;
    DialogTextField *m_startValue = nullptr;
    DialogTextField *m_endValue = nullptr;
    SearchableChecklist *m_scenes;
    SearchableChecklist *m_worldNodes = nullptr;
    QWidget *m_worldNodesArea = nullptr;
    Subscription m_worldNodesWatch;
};

} // namespace brevadine::app
