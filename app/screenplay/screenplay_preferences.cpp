// app/screenplay/screenplay_preferences.cpp
#include "app/screenplay/screenplay_preferences.h"

#include "app/state/preference_store.h"

namespace brevadine::app {

bool ScreenplayElementLabelsNotifier::build()
{
    loadFromPrefs();   // runs on by itself
    return true;
}

QCoro::Task<> ScreenplayElementLabelsNotifier::loadFromPrefs()
{
    const common::LifetimeToken alive = m_alive.token();
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    try {
        const std::optional<bool> stored = co_await store->readBool(QString::fromLatin1(kShowScreenplayElementLabelsKey));
        if (!alive.expired() && stored)
            setState(*stored);
    } catch (const std::exception &) {
        // An unreadable preference leaves the labels shown.
    }
}

QCoro::Task<> ScreenplayElementLabelsNotifier::setEnabled(bool enabled)
{
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    setState(enabled);
    co_await store->writeBool(QString::fromLatin1(kShowScreenplayElementLabelsKey), enabled);
}

const NotifierProvider<ScreenplayElementLabelsNotifier> showScreenplayElementLabelsProvider(
    QStringLiteral("showScreenplayElementLabelsProvider"));

} // namespace brevadine::app
