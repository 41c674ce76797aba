// app/state/auto_save_delay.cpp
#include "app/state/auto_save_delay.h"

#include "app/state/preference_store.h"

#include <algorithm>

namespace brevadine::app {

namespace {

const QString kPreference = QStringLiteral("auto_save_delay_seconds");

qint64 clamped(qint64 seconds)
{
    return std::clamp<qint64>(seconds, 1, 60);
}

} // namespace

const NotifierProvider<AutoSaveDelayNotifier> autoSaveDelayProvider(QStringLiteral("autoSaveDelayProvider"));

qint64 AutoSaveDelayNotifier::build()
{
    loadFromPrefs(ref().alive());   // runs on by itself
    return kDefault;
}

QCoro::Task<> AutoSaveDelayNotifier::loadFromPrefs(common::LifetimeToken alive)
{
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    try {
        const std::optional<qint64> stored = co_await store->readInt(kPreference);
        if (!alive.expired() && stored && !m_synced)
            setState(clamped(*stored));
    } catch (const std::exception &) {
        // An unreadable preference leaves the default.
    }
}

void AutoSaveDelayNotifier::syncFromProfile(qint64 seconds)
{
    m_synced = true;
    const qint64 delay = clamped(seconds);
    setState(delay);
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    [](std::shared_ptr<PreferenceStore> store, qint64 delay) -> QCoro::Task<> {
        try {
            co_await store->writeInt(kPreference, delay);
        } catch (const std::exception &) {
            // The profile brings it again on the next load.
        }
    }(store, delay);
}

QCoro::Task<> AutoSaveDelayNotifier::setDelay(qint64 seconds)
{
    m_synced = true;
    const qint64 delay = clamped(seconds);
    setState(delay);
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    co_await store->writeInt(kPreference, delay);
}

} // namespace brevadine::app
