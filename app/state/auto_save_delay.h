// app/state/auto_save_delay.h: how long the text editors wait after the author's last edit before
// they save, in whole seconds, kept in the preference "auto_save_delay_seconds". 2 until the
// stored value has been read.
#pragma once

#include "app/providers/providers.h"
#include "common/lifetime_guard.h"

#include <QCoroTask>

namespace brevadine::app {

inline constexpr auto kAutoSaveDelayKey = "auto_save_delay_seconds";

class AutoSaveDelayNotifier final : public Notifier<int>
{
public:
    static constexpr int kDefaultSeconds = 2;
    static constexpr int kMinSeconds = 1;
    static constexpr int kMaxSeconds = 60;

    int build() override;
    // Clamped to 1..60; visible at once, completes when the preference is written.
    QCoro::Task<> setDelay(int seconds);

private:
    QCoro::Task<> loadFromPrefs();
    common::LifetimeGuard m_alive;
};

extern const NotifierProvider<AutoSaveDelayNotifier> autoSaveDelayProvider;

} // namespace brevadine::app
