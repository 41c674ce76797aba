// app/state/online_only.h: the start of a write that has no offline form: refused, with the
// author's text, while the device is offline, before any call is made.
#pragma once

#include "app/local/connectivity.h"
#include "app/state/project_actions.h"

namespace brevadine::app {

inline void requireConnection(ProviderContainer &container, const char *refusal)
{
    if (!readIsOnline(container))
        throw NeedsConnectionError(refusal);
}

} // namespace brevadine::app
