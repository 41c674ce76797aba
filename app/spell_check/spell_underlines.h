// app/spell_check/spell_underlines.h: the author's switch for the manuscript's spelling underlines,
// kept in the preference "spell_underlines_enabled". On until the stored value has been read.
#pragma once

#include "app/providers/providers.h"
#include "common/lifetime_guard.h"

#include <QCoroTask>

namespace brevadine::app {

inline constexpr auto kSpellUnderlinesKey = "spell_underlines_enabled";

class SpellUnderlinesNotifier final : public Notifier<bool>
{
public:
    bool build() override;
    QCoro::Task<> setEnabled(bool enabled);

private:
    QCoro::Task<> loadFromPrefs();
    common::LifetimeGuard m_alive;
};

extern const NotifierProvider<SpellUnderlinesNotifier> spellUnderlinesProvider;

} // namespace brevadine::app
