// app/state/cache_warming.h: the background download of the current project's scene texts that
// the cache lacks, several at a time, so that every scene opens later without a connection. A run
// cut short (offline, a failed fetch) resumes with the scenes still missing when the connection
// returns or the tree loads again; a project is done once a run got through all of them.
#pragma once

#include "app/providers/providers.h"
#include "common/lifetime_guard.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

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
    static constexpr int kFetchesInFlight = 8;
    // One run's scenes to fetch, shared by its fetches in flight.
    struct WarmingRun
    {
        std::vector<protocol::Uuid> missing;
        std::size_t next = 0;   // the next scene to fetch
        int done = 0;
        bool stopped = false;   // offline or a failed fetch: no further scene is fetched
    };

    void maybeWarm(const std::optional<protocol::Project> &project);
    QCoro::Task<> warm(protocol::Project project);
    // Fetches the run's next scenes one after another until none is left or the run stops.
    QCoro::Task<> fetchMissing(std::shared_ptr<WarmingRun> run, common::LifetimeToken alive);

    bool m_busy = false;
    std::optional<protocol::Uuid> m_warmed;   // the last project a run got through completely
    Subscription m_treeWatch;
    Subscription m_connectivityWatch;
    common::LifetimeGuard m_alive;
};
extern const NotifierProvider<CacheWarmingNotifier> cacheWarmingProvider;

} // namespace brevadine::app
