// app/state/session_state.h: what start-up puts into the container before anything reads it:
// the one server client, and the signed-in author's profile.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

namespace brevadine::protocol { class Client; }

namespace brevadine::app {

// The process's server client; start-up overrides it.
extern const Provider<protocol::Client *> clientProvider;
// The signed-in author's profile, or none while signed out. The shell overrides it with the
// profile load of the session; until then it fails, and what follows the profile waits.
extern const FutureProvider<std::optional<protocol::AuthorProfile>> authorProfileProvider;

// The profile, or the last one while it reloads; none while signed out, before the first load
// or after a failed one.
[[nodiscard]] std::optional<protocol::AuthorProfile> currentProfile(const AsyncValue<std::optional<protocol::AuthorProfile>> &value);

} // namespace brevadine::app
