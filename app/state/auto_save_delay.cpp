// app/state/auto_save_delay.cpp
#include "app/state/auto_save_delay.h"

#include "app/state/app_context.h"
#include "app/state/preference_store.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <algorithm>
#include <limits>

namespace brevadine::app {

namespace {

const QString kPreference = QStringLiteral("auto_save_delay_seconds");

// What an editor's save timer can take: a negative interval never fires, so an edit would wait
// for the next one. The profile's values are taken over as they are within that.
bool usable(qint64 seconds)
{
    return seconds >= 0 && seconds <= std::numeric_limits<qint32>::max();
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
        if (!alive.expired() && stored && usable(*stored) && !m_synced)
            setState(*stored);
    } catch (const std::exception &) {
        // An unreadable preference leaves the default.
    }
}

void AutoSaveDelayNotifier::syncFromProfile(qint64 seconds)
{
    if (!usable(seconds))
        return;
    m_synced = true;
    setState(seconds);
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    [](std::shared_ptr<PreferenceStore> store, qint64 delay) -> QCoro::Task<> {
        try {
            co_await store->writeInt(kPreference, delay);
        } catch (const std::exception &) {
            // The profile brings it again on the next load.
        }
    }(store, seconds);
}

QCoro::Task<> AutoSaveDelayNotifier::setDelay(qint64 seconds)
{
    m_synced = true;
    const qint64 delay = std::clamp<qint64>(seconds, 1, 60);
    setState(delay);
    Ref ref = this->ref();
    const std::shared_ptr<PreferenceStore> store = ref.read(preferenceStoreProvider);
    co_await store->writeInt(kPreference, delay);
    const std::optional<protocol::AuthorProfile> profile = appContext(ref.container()).authorProfile;
    if (!profile)
        co_return;
    try {
        co_await ref.read(clientProvider)->author.setAutoSaveDelay(profile->id, delay);
    } catch (...) {
        // The device keeps its choice; the server keeps the older value until the next change.
    }
}

} // namespace brevadine::app
