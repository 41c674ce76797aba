// app/state/cache_warming.h: the background download of the current project's scene texts that
// the cache lacks, one at a time, so that every scene opens later without a connection. A run
// cut short (offline, a failed fetch) resumes with the scenes still missing when the connection
// returns or the tree loads again; a project is done once a run got through all of them.
#pragma once

#include "app/providers/providers.h"
#include "common/lifetime_guard.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <optional>

namespace brevadine::app {

struct WarmingState
{
    int total = 0;          // scenes found missing in the current run
    int done = 0;           // of those, fetched so far
    bool running = false;
};

class CacheWarmingNotifier final : public Notifier<WarmingState>
{
public:
    WarmingState build() override;

private:
    void maybeWarm(const std::optional<protocol::Project> &project);
    QCoro::Task<> warm(protocol::Project project);

    bool m_busy = false;
    std::optional<protocol::Uuid> m_warmed;   // the last project a run got through completely
    Subscription m_treeWatch;
    Subscription m_connectivityWatch;
    common::LifetimeGuard m_alive;
};
extern const NotifierProvider<CacheWarmingNotifier> cacheWarmingProvider;

} // namespace brevadine::app
