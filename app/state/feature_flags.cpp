// app/state/feature_flags.cpp
#include "app/state/feature_flags.h"

#include "app/state/session_state.h"

namespace brevadine::app {

const Provider<bool> aiEnabledProvider(QStringLiteral("aiEnabledProvider"), [](Ref &ref) {
    // Watched, not merely read: the flag is computed anew when the profile changes, so no one
    // invalidates it by hand.
    const std::optional<protocol::AuthorProfile> profile = currentProfile(ref.watch(authorProfileProvider));
    return profile && profile->aiEnabled;
});

} // namespace brevadine::app
