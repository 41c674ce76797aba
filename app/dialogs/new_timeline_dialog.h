// app/dialogs/new_timeline_dialog.h: what a new timeline needs before it exists: its name, its
// coordinate mode and the bounds of its axis. Writes nothing: the caller creates the timeline
// from the result.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/timeline_bounds_form.h"

#include <memory>

namespace brevadine::app {

class DialogTextField;

class NewTimelineDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    NewTimelineDialog(ProviderContainer &container, std::shared_ptr<std::optional<NewTimelineResult>> result, QWidget *parent);
    // None when cancelled or dismissed.
    static QCoro::Task<std::optional<NewTimelineResult>> show(ProviderContainer &container, QWidget *parent);

private:
    void create();

    std::shared_ptr<std::optional<NewTimelineResult>> m_result;
    DialogTextField *m_name;
    TimelineBoundsForm *m_bounds;
};

} // namespace brevadine::app
