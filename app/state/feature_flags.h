// app/state/feature_flags.h: the features an author may switch off on the profile: quests and AI.
#pragma once

#include "app/providers/providers.h"

namespace brevadine::app {

// The profile's questsEnabled; true while no profile is at hand.
extern const Provider<bool> questsEnabledProvider;
// The profile's aiEnabled; false while no profile is at hand.
extern const Provider<bool> aiEnabledProvider;

} // namespace brevadine::app
