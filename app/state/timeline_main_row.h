// app/state/timeline_main_row.h: the device-wide switch that shows the empty "Main" lane row on
// every timeline, kept in the preference "timeline_show_empty_main_row". Off until the stored
// value has been read.
#pragma once

#include "app/providers/providers.h"
#include "common/lifetime_guard.h"

#include <QCoroTask>

namespace brevadine::app {

inline constexpr auto kTimelineShowMainRowKey = "timeline_show_empty_main_row";

class TimelineShowMainRowNotifier final : public Notifier<bool>
{
public:
    bool build() override;
    QCoro::Task<> setShowMainRow(bool value);

private:
    QCoro::Task<> loadFromPrefs();
    // Raised by every choice: a stored value read after one arrives too late to count.
    int m_writes = 0;
    common::LifetimeGuard m_alive;
};

extern const NotifierProvider<TimelineShowMainRowNotifier> timelineShowMainRowProvider;

} // namespace brevadine::app
