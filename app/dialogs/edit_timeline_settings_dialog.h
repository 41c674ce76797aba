// app/dialogs/edit_timeline_settings_dialog.h: a timeline's name, coordinate mode and axis bounds,
// the new-timeline form opened on the timeline; the mode is fixed once the timeline holds events.
// Also carries the device-wide switch of the empty "Main" row, which applies at once. Writes
// nothing: the timeline editor applies the result.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/timeline_bounds_form.h"

#include <memory>

class QCheckBox;

namespace brevadine::app {

class DialogTextField;

class EditTimelineSettingsDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    EditTimelineSettingsDialog(ProviderContainer &container, const protocol::Timeline &timeline,
                               std::shared_ptr<std::optional<TimelineSettingsResult>> result, QWidget *parent);
    static QCoro::Task<std::optional<TimelineSettingsResult>> show(ProviderContainer &container, QWidget *parent,
                                                                   protocol::Timeline timeline);
    // The form's starting values as the timeline gives them.
    [[nodiscard]] static TimelineBounds boundsOf(const protocol::Timeline &timeline, protocol::Timestamp now, const QTimeZone &zone);

private:
    void save();

    std::shared_ptr<std::optional<TimelineSettingsResult>> m_result;
    DialogTextField *m_name;
    TimelineBoundsForm *m_bounds;
    QCheckBox *m_mainRow;
};

} // namespace brevadine::app
