// app/state/feature_flags.h: the AI features, which an author may switch off on the profile
// (the quests' switch lives with the quests, quest_state.h).
#pragma once

#include "app/providers/providers.h"

namespace brevadine::app {

// The profile's aiEnabled; false while no profile is at hand.
extern const Provider<bool> aiEnabledProvider;

} // namespace brevadine::app
