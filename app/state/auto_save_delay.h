// app/state/auto_save_delay.h: how long the editors wait after an edit before they save, in
// whole seconds. The author picks 1 to 60; the profile's value is taken over as it is on every
// load. Kept in the device preferences so that it holds before the profile has loaded; 2 until
// either is read.
#pragma once

#include "app/providers/providers.h"
#include "common/lifetime_guard.h"

#include <QCoroTask>

namespace brevadine::app {

class AutoSaveDelayNotifier final : public Notifier<qint64>
{
public:
    static constexpr qint64 kDefault = 2;

    qint64 build() override;
    // The profile's delay, unclamped: shown at once and kept in the preferences. A negative one
    // (no timer could wait for it) changes nothing.
    void syncFromProfile(qint64 seconds);
    // The author's choice, clamped to 1..60: shown at once, written, then sent to the profile
    // when one is in use. A preference write error reaches the caller; a server error does not.
    QCoro::Task<> setDelay(qint64 seconds);

private:
    QCoro::Task<> loadFromPrefs(common::LifetimeToken alive);
    bool m_synced = false;   // the profile has spoken: a late preference read changes nothing
};
extern const NotifierProvider<AutoSaveDelayNotifier> autoSaveDelayProvider;

} // namespace brevadine::app
