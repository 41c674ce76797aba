// app/state/auto_save_delay.cpp
#include "app/state/auto_save_delay.h"

#include "app/state/preference_store.h"

#include <algorithm>

namespace brevadine::app {

namespace {
int clampedDelay(qint64 seconds)
{
    return int(std::clamp<qint64>(seconds, AutoSaveDelayNotifier::kMinSeconds, AutoSaveDelayNotifier::kMaxSeconds));
}
} // namespace

int AutoSaveDelayNotifier::build()
{
    loadFromPrefs();   // runs on by itself; the delay reads the default until it ends
    return kDefaultSeconds;
}

QCoro::Task<> AutoSaveDelayNotifier::loadFromPrefs()
{
    const common::LifetimeToken alive = m_alive.token();
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    try {
        const std::optional<qint64> stored = co_await store->readInt(QString::fromLatin1(kAutoSaveDelayKey));
        if (!alive.expired() && stored)
            setState(clampedDelay(*stored));   // a hand-edited value out of range still gives a sane delay
    } catch (const std::exception &) {
        // An unreadable preference leaves the default.
    }
}

QCoro::Task<> AutoSaveDelayNotifier::setDelay(int seconds)
{
    const int delay = clampedDelay(seconds);
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    setState(delay);
    co_await store->writeInt(QString::fromLatin1(kAutoSaveDelayKey), delay);
}

const NotifierProvider<AutoSaveDelayNotifier> autoSaveDelayProvider(QStringLiteral("autoSaveDelayProvider"));

} // namespace brevadine::app
