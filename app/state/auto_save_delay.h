// app/state/auto_save_delay.h: how long the editors wait after an edit before they save, in
// whole seconds (1 to 60). It follows the author profile on every load and is kept in the
// device preferences so that it holds before the profile has loaded; 2 until either is read.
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
    // The profile's delay: shown at once and kept in the preferences.
    void syncFromProfile(qint64 seconds);
    // The author's choice, clamped to 1..60; completes when the preference is written.
    QCoro::Task<> setDelay(qint64 seconds);

private:
    QCoro::Task<> loadFromPrefs(common::LifetimeToken alive);
    bool m_synced = false;   // the profile has spoken: a late preference read changes nothing
};
extern const NotifierProvider<AutoSaveDelayNotifier> autoSaveDelayProvider;

} // namespace brevadine::app
