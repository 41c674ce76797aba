// app/state/canvas_auto_save.cpp
#include "app/state/canvas_auto_save.h"

#include "app/state/preference_store.h"

namespace brevadine::app {

const NotifierProvider<MindMapAutoSaveNotifier> mindMapAutoSaveProvider(QStringLiteral("mindMapAutoSaveProvider"));
const NotifierProvider<ResearchBoardAutoSaveNotifier> researchBoardAutoSaveProvider(
    QStringLiteral("researchBoardAutoSaveProvider"));

bool CanvasAutoSaveNotifier::build()
{
    loadFromPrefs(ref().alive());   // runs on by itself; the switch reads true until it ends
    return true;
}

QCoro::Task<> CanvasAutoSaveNotifier::loadFromPrefs(common::LifetimeToken alive)
{
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    try {
        const std::optional<bool> stored = co_await store->readBool(m_key);
        if (!alive.expired() && stored)
            setState(*stored);
    } catch (const std::exception &) {
        // An unreadable preference leaves the switch on, its default.
    }
}

QCoro::Task<> CanvasAutoSaveNotifier::setEnabled(bool enabled)
{
    setState(enabled);
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    co_await store->writeBool(m_key, enabled);
}

} // namespace brevadine::app
