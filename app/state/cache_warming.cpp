// app/state/cache_warming.cpp
#include "app/state/cache_warming.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/connectivity.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <algorithm>

namespace brevadine::app {

using protocol::Project;

namespace {

std::optional<Project> projectOf(const AsyncValue<std::optional<Project>> &tree)
{
    return tree.valueOrNull() ? *tree.valueOrNull() : std::nullopt;
}

bool onlineOrUnknown(const AsyncValue<bool> *flag)
{
    return !flag || isOnline(*flag);
}

} // namespace

const NotifierProvider<CacheWarmingNotifier> cacheWarmingProvider(QStringLiteral("cacheWarmingProvider"));

WarmingState CacheWarmingNotifier::build()
{
    ProviderContainer &container = ref().container();
    m_treeWatch = container.listen(initialLoadProvider,
                                   [this](const auto *, const AsyncValue<std::optional<Project>> &tree) {
                                       if (tree.hasData())
                                           maybeWarm(tree.value());
                                   });
    m_connectivityWatch = container.listen(
        connectivityProvider, [this, &container](const AsyncValue<bool> *previous, const AsyncValue<bool> &next) {
            if (!onlineOrUnknown(previous) && onlineOrUnknown(&next))
                maybeWarm(projectOf(container.read(initialLoadProvider)));
        });
    ref().onDispose([this] {
        m_alive.end();
        m_treeWatch.close();
        m_connectivityWatch.close();
    });
    if (const std::optional<Project> current = projectOf(container.read(initialLoadProvider)))
        maybeWarm(current);
    return {};
}

void CacheWarmingNotifier::maybeWarm(const std::optional<Project> &project)
{
    if (!project || project->id == m_warmed || !readIsOnline(ref().container()))
        return;
    warm(*project);   // runs on by itself and catches its own failures
}

QCoro::Task<> CacheWarmingNotifier::warm(Project project)
{
    if (m_busy)
        co_return;   // a request for another project meanwhile is dropped, not queued
    m_busy = true;
    const common::LifetimeToken alive = m_alive.token();
    ProviderContainer &container = ref().container();
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    auto run = std::make_shared<WarmingRun>();
    for (const protocol::Scene &scene : scenesOf(project))
        if (!store->get(CK::sceneContent(scene.id)))
            run->missing.push_back(scene.id);
    if (run->missing.empty()) {
        m_warmed = project.id;
        m_busy = false;
        co_return;
    }
    const int total = int(run->missing.size());
    setState(WarmingState{total, 0, true});
    // Several fetches at once: one at a time, a project of thousands of scenes takes minutes.
    std::vector<QCoro::Task<>> fetches;
    for (int i = 0; i < std::min(kFetchesInFlight, total); ++i)
        fetches.push_back(fetchMissing(run, alive));
    for (QCoro::Task<> &fetch : fetches)
        co_await std::move(fetch);
    if (alive.expired())
        co_return;
    setState(WarmingState{total, run->done, false});
    if (run->done == total)
        m_warmed = project.id;   // only a run that got through ends the project's warming
    m_busy = false;
}

QCoro::Task<> CacheWarmingNotifier::fetchMissing(std::shared_ptr<WarmingRun> run, common::LifetimeToken alive)
{
    ProviderContainer &container = ref().container();
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    protocol::Client *server = container.read(clientProvider);
    const int total = int(run->missing.size());
    while (!run->stopped && run->next < run->missing.size()) {
        if (!readIsOnline(container)) {
            run->stopped = true;
            break;
        }
        const protocol::Uuid sceneId = run->missing[run->next++];
        try {
            const std::optional<QString> content = co_await server->projects.getSceneContent(sceneId);
            if (alive.expired())
                co_return;
            // Gone offline meanwhile: the run ends with what it had, as if this fetch had not come.
            if (!readIsOnline(container)) {
                run->stopped = true;
                break;
            }
            // A scene without content counts as done but stays missing for the next run. A copy
            // written meanwhile (the author saved, or a screen read it) is newer than this answer,
            // asked for before: kept, or the device would offer the older words when offline.
            if (content && !store->get(CK::sceneContent(sceneId)))
                store->put(CK::sceneContent(sceneId), *content);
        } catch (const std::exception &) {
            if (alive.expired())
                co_return;
            run->stopped = true;   // nothing is told; the scenes left are fetched by a later run
            break;
        }
        ++run->done;
        setState(WarmingState{total, run->done, true});
    }
}

} // namespace brevadine::app
