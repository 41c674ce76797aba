// app/state/world_state.cpp
#include "app/state/world_state.h"

#include "app/local/cache_keys.h"
#include "app/local/cached_read.h"
#include "app/state/cached_lists.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// Supplies the world-building lists as providers that build on one another. One provider loads a
// project's full list through the cache; the lists by type filter it, and the character, location
// and search lists draw on those, so a single load per project feeds them all. Because each step
// watches the one below, a reload at the bottom carries upward. Templates have their own
// server-then-cache path, and the entries linked to a scene come straight from the server.
Client &client(const Ref &ref) { return *ref.read(clientProvider); }

WorldNode nodeFrom(const common::Json &json) { return WorldNode::fromJson(json); }
common::Json nodeJson(const WorldNode &node) { return node.toJson(); }

// Takes its arguments by value, so they live in the coroutine's frame and outlast the provider
// lambda that called it.
QCoro::Task<WorldNodeList> ofType(Ref ref, Uuid projectId, WorldNodeType type)
{
    const WorldNodeTypeKey key{projectId, type};
    co_return co_await watchFuture(ref, worldNodesByTypeProvider(key));
}

} // namespace

const Family<FutureProvider<WorldNodeList>, Uuid> worldNodesProvider = futureFamily<WorldNodeList, Uuid>(
    QStringLiteral("worldNodesProvider"), [](Ref ref, Uuid projectId) -> QCoro::Task<WorldNodeList> {
        Client &server = client(ref);
        // Kept as a named local on purpose: a lambda coroutine reads its captures from the
        // closure, not from its own frame, so the closure has to live until the fetch has
        // finished.
        const std::function<QCoro::Task<std::vector<WorldNode>>()> fetch = [&server, projectId]() -> QCoro::Task<std::vector<WorldNode>> {
            co_return co_await server.world.getAllNodes(projectId);
        };
        // The key is the one patchWorldNodeList writes, which is how entries edited offline get
        // into the list this provider works from.
        co_return WorldNodeList(co_await fetchListWithCache<WorldNode>(ref.read(cacheStoreProvider), CK::worldNodes(projectId),
                                                                       fetch, nodeFrom, QStringLiteral("worldNodes"), nodeJson,
                                                                       retryPauses(ref)));
    });

const Family<FutureProvider<WorldNodeList>, WorldNodeTypeKey> worldNodesByTypeProvider = futureFamily<WorldNodeList, WorldNodeTypeKey>(
    QStringLiteral("worldNodesByTypeProvider"), [](Ref ref, WorldNodeTypeKey key) -> QCoro::Task<WorldNodeList> {
        // Watched rather than read once, so the filter runs again when the project's list is
        // reloaded.
        const WorldNodeList all = co_await watchFuture(ref, worldNodesProvider(key.projectId));
        WorldNodeList kept;
        std::ranges::copy_if(all, std::back_inserter(kept), [&](const WorldNode &node) { return node.type == key.type; });
        co_return kept;
    });

const Family<FutureProvider<WorldNodeList>, Uuid> characterNodesProvider = futureFamily<WorldNodeList, Uuid>(
    QStringLiteral("characterNodesProvider"),
    [](Ref ref, Uuid projectId) { return ofType(ref, projectId, WorldNodeType::character); });

const Family<FutureProvider<WorldNodeList>, Uuid> locationNodesProvider = futureFamily<WorldNodeList, Uuid>(
    QStringLiteral("locationNodesProvider"),
    [](Ref ref, Uuid projectId) { return ofType(ref, projectId, WorldNodeType::location); });

const Family<FutureProvider<WorldNodeList>, WorldNodeSearchKey> searchWorldNodesProvider = futureFamily<WorldNodeList, WorldNodeSearchKey>(
    QStringLiteral("searchWorldNodesProvider"), [](Ref ref, WorldNodeSearchKey key) -> QCoro::Task<WorldNodeList> {
        const WorldNodeList nodes = co_await ofType(ref, key.projectId, key.type);
        // An empty query returns every entry of the type and skips the scan.
        if (key.query.isEmpty())
            co_return nodes;
        // Only the name, and the query as typed: a lone space matches every name with one.
        const QString query = key.query.toLower();
        WorldNodeList found;
        // Both sides are lower-cased and the match may fall anywhere: "AN" finds "Anna" and
        // "Ivan". The order of the list is kept.
        std::ranges::copy_if(nodes, std::back_inserter(found), [&](const WorldNode &node) { return node.name.toLower().contains(query); });
        co_return found;
    });

const Family<FutureProvider<RecordList<WorldNodeTemplate>>, Uuid> worldNodeTemplatesProvider =
    futureFamily<RecordList<WorldNodeTemplate>, Uuid>(
        QStringLiteral("worldNodeTemplatesProvider"), [](Ref ref, Uuid projectId) -> QCoro::Task<RecordList<WorldNodeTemplate>> {
            const std::shared_ptr<CacheStore> store = ref.read(cacheStoreProvider);
            // Stays empty only when the call failed. An empty list from the server is still an
            // answer: it replaces the cached one and is returned, and the old list is not brought
            // back.
            std::optional<RecordList<WorldNodeTemplate>> fetched;
            try {
                fetched = co_await client(ref).world.getTemplates(projectId);
            } catch (const std::exception &) {
                // Offline or refused: the last list the server sent serves instead.
            }
            // Done outside the try, so an error raised while encoding is not mistaken for a failed
            // fetch.
            if (fetched) {
                writeThrough(*store, CK::worldNodeTemplates(projectId), encodedList<WorldNodeTemplate>(*fetched),
                             QStringLiteral("worldNodeTemplatesProvider"));
                co_return *fetched;
            }
            const std::optional<QString> cached = store->get(CK::worldNodeTemplates(projectId));
            // With neither an answer nor a cached list the result is empty, not an error, so a
            // first offline look cannot be told from a project without templates.
            if (!cached)
                co_return RecordList<WorldNodeTemplate>{};
            co_return RecordList<WorldNodeTemplate>(decodedList<WorldNodeTemplate>(*cached, &WorldNodeTemplate::fromJson, "templates"));
        });

const Family<FutureProvider<WorldNodeList>, std::optional<Uuid>> linkedWorldNodesProvider =
    futureFamily<WorldNodeList, std::optional<Uuid>>(
        QStringLiteral("linkedWorldNodesProvider"), [](Ref ref, std::optional<Uuid> sceneId) -> QCoro::Task<WorldNodeList> {
            // No scene means an empty list and no call. With a scene there is no cache to fall
            // back on, so a failed call becomes this provider's error.
            if (!sceneId)
                co_return WorldNodeList{};
            co_return co_await client(ref).worldNodeMention.getMentionedWorldNodes(*sceneId);
        });

} // namespace brevadine::app
