// app/dialogs/timeline_bounds_form.h: the part of the new-timeline and timeline-settings dialogs
// below the name: the coordinate mode and the axis bounds of either mode, kept side by side so
// that switching the mode keeps what was entered in the other. Also the result both dialogs close
// with, and how the callers turn it into a stored timeline.
#pragma once

#include "app/dialogs/timeline_values.h"
#include "protocol/records.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;

namespace brevadine::app {

class BrevadineDialog;
class DialogTextField;
class TimelineCoordinateModeSelector;
class TimelinePickerField;

struct NewTimelineResult
{
    QString name;                                      // trimmed, never empty
    protocol::TimelineCoordinateMode coordinateMode = protocol::TimelineCoordinateMode::timestamp;
    std::optional<protocol::Timestamp> startTimestamp; // timestamp mode only
    std::optional<protocol::Timestamp> endTimestamp;
    std::optional<double> startValue;                  // numeric mode only
    std::optional<double> endValue;
    std::optional<QString> valuePrefix;                // as typed; none when empty
    std::optional<QString> valueSuffix;
};
struct TimelineSettingsResult : NewTimelineResult
{
};

// The timeline the workspace creates for a result: in the project (and the folder, if any), with
// no delineations, made now.
[[nodiscard]] protocol::Timeline newTimelineRecord(const NewTimelineResult &result, const protocol::Uuid &projectId,
                                                   std::optional<protocol::Uuid> folderId, protocol::Timestamp now);
// The timeline with the result's name, mode and six bound fields; what the result leaves absent
// becomes absent, so a change of mode drops the other mode's bounds.
[[nodiscard]] protocol::Timeline withTimelineSettings(protocol::Timeline timeline, const TimelineSettingsResult &result);

// What the form starts from.
struct TimelineBounds
{
    protocol::TimelineCoordinateMode mode = protocol::TimelineCoordinateMode::timestamp;
    TimelineSpan span;                                 // local times
    QString startValue = QStringLiteral("0");
    QString endValue = QStringLiteral("100");
    QString prefix;
    QString suffix;
};

class TimelineBoundsForm : public QWidget
{
    Q_OBJECT
public:
    // A locked mode shows the chooser read-only with its note.
    TimelineBoundsForm(BrevadineDialog &dialog, const TimelineBounds &bounds, bool modeLocked, QWidget *parent = nullptr);

    [[nodiscard]] protocol::TimelineCoordinateMode mode() const { return m_mode; }
    [[nodiscard]] const TimelineSpan &span() const { return m_span; }
    // Checks the shown number fields (none in timestamp mode); true when they pass.
    bool validate();
    // The result's mode and bounds, the name left empty; none with the notice's text when the
    // end is before the start.
    [[nodiscard]] std::optional<NewTimelineResult> bounds(QString *error) const;

    // The taps of the picker fields; a picked value is applied by the picking rule.
    QCoro::Task<> pickDate(bool isStart);
    QCoro::Task<> pickTime(bool isStart);
    void applyPicked(bool isStart, const QDateTime &value);

Q_SIGNALS:
    void shapeChanged();   // fields were shown or hidden

private:
    void showMode();
    void showSpan();

    BrevadineDialog &m_dialog;
    protocol::TimelineCoordinateMode m_mode;
    TimelineSpan m_span;
    TimelineCoordinateModeSelector *m_selector;
    QWidget *m_timestampFields;
    QWidget *m_numericFields;
    TimelinePickerField *m_startDate;
    TimelinePickerField *m_endDate;
    TimelinePickerField *m_startTime;
    TimelinePickerField *m_endTime;
    DialogTextField *m_startValue;
    DialogTextField *m_endValue;
    DialogTextField *m_prefix;
    DialogTextField *m_suffix;
};

} // namespace brevadine::app
