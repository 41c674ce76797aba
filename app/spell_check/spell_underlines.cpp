// app/spell_check/spell_underlines.cpp
#include "app/spell_check/spell_underlines.h"

#include "app/state/preference_store.h"

namespace brevadine::app {

// Answers true at once and starts the read of the stored preference, which replaces the state
// later if a value was found; setEnabled changes the state first and writes it after.
bool SpellUnderlinesNotifier::build()
{
    loadFromPrefs();
    return true;
}

QCoro::Task<> SpellUnderlinesNotifier::loadFromPrefs()
{
    const common::LifetimeToken alive = m_alive.token();
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    const QString key = QString::fromLatin1(kSpellUnderlinesKey);
    const std::optional<bool> stored = co_await store->readBool(key);
    // The read may end after the notifier is gone, so the token is tested before the state is
    // touched.
    if (!alive.expired() && stored)
        setState(*stored);
}

QCoro::Task<> SpellUnderlinesNotifier::setEnabled(bool enabled)
{
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    const QString key = QString::fromLatin1(kSpellUnderlinesKey);
    setState(enabled);
    co_await store->writeBool(key, enabled);
}

const NotifierProvider<SpellUnderlinesNotifier> spellUnderlinesProvider(QStringLiteral("spellUnderlinesProvider"));

} // namespace brevadine::app
