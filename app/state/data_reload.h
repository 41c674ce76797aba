// app/state/data_reload.h: what the frame reloads from the server on request: the refresh
// button's full reload, the mobile menu's small one, and the reload after a clean replay of
// the offline queue. Each list is the order the reload goes through its containers.
#pragma once

#include "app/providers/provider_container.h"

#include <QCoroTask>

namespace brevadine::app {

// Discards the author's data, rebuilds the open workspace tabs that hold no unsaved work, and
// returns once the profile and the project list have loaded again (or failed).
QCoro::Task<> reloadAllData(ProviderContainer &container);
// The profile, the current project and the project list, and nothing else.
void reloadProfileAndProjects(ProviderContainer &container);
// After the queue replayed cleanly, what the replay may have changed on the server.
void reloadAfterReplay(ProviderContainer &container);

} // namespace brevadine::app
