// app/state/timeline_main_row.cpp
#include "app/state/timeline_main_row.h"

#include "app/state/preference_store.h"

namespace brevadine::app {

// Starts the stored preference loading and answers false at once; the loaded value replaces that
// later unless setShowMainRow has been called meanwhile.
bool TimelineShowMainRowNotifier::build()
{
    loadFromPrefs();
    return false;
}

QCoro::Task<> TimelineShowMainRowNotifier::loadFromPrefs()
{
    // Taken before the suspension, since the notifier may be gone when the read resumes.
    const common::LifetimeToken alive = m_alive.token();
    // Example: the count is 0 here, a choice during the read makes it 1, and the stored value is
    // dropped.
    const int writes = m_writes;
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    try {
        // Called before the co_await: g++ 12 destroys a call's argument copies inside one twice.
        QCoro::Task<std::optional<bool>> reading = store->readBool(QString::fromLatin1(kTimelineShowMainRowKey));
        const std::optional<bool> stored = co_await std::move(reading);
        if (!alive.expired() && stored && m_writes == writes)
            setState(*stored);
    } catch (const std::exception &) {
        // An unreadable preference leaves the default.
    }
}

QCoro::Task<> TimelineShowMainRowNotifier::setShowMainRow(bool value)
{
    ++m_writes;
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    // The state changes before the write is awaited, so listeners need not wait for storage.
    setState(value);
    QCoro::Task<> writing = store->writeBool(QString::fromLatin1(kTimelineShowMainRowKey), value);
    co_await std::move(writing);
}

const NotifierProvider<TimelineShowMainRowNotifier> timelineShowMainRowProvider(QStringLiteral("timelineShowMainRowProvider"));

} // namespace brevadine::app
