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
        QCoro::Task<std::optional<bool>> reading = store->readBool(QString::fromLatin1(kShowScreenplayElementLabelsKey));
        const std::optional<bool> stored = co_await std::move(reading);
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
    // Called before the co_await: g++ 12 destroys a call's argument copies inside one twice.
    QCoro::Task<> writing = store->writeBool(QString::fromLatin1(kShowScreenplayElementLabelsKey), enabled);
    co_await std::move(writing);
}

const NotifierProvider<ScreenplayElementLabelsNotifier> showScreenplayElementLabelsProvider(
    QStringLiteral("showScreenplayElementLabelsProvider"));

} // namespace brevadine::app
