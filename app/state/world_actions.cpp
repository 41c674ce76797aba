// app/state/world_actions.cpp
#include "app/state/world_actions.h"

#include "app/events/state_events.h"
#include "app/local/cache_keys.h"
#include "app/local/connectivity.h"
#include "app/state/action_support.h"
#include "app/state/live_reload.h"
#include "app/state/local_deletes.h"
#include "app/state/session_state.h"
#include "app/state/world_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// Carries out the edits to world entries and templates, sending them to the server or, for entries
// while offline, into the local cache and the write queue. An offline entry edit patches the
// cached list first, then queues the write, then invalidates the providers, so that a rebuild can
// find the patched list. Changes are announced through events that other code can listen to.
// Template calls and mention lookups have no queued path.
QString worldActionsJsonText(const Json &json) { return QString::fromStdString(common::writeJson(json)); }

// A template the server never saved has no id to delete: that fails like a refused call.
QCoro::Task<bool> deleteOnServer(ProviderContainer &container, WorldNodeTemplate nodeTemplate)
{
    // Thrown inside a coroutine, so it comes out at the caller's co_await and passes through
    // reportingFailure there, as an error of the call itself would.
    if (!nodeTemplate.id)
        throw TypeError(QStringLiteral("The template has no id"));
    co_return co_await serverClient(container).world.deleteTemplate(*nodeTemplate.id);
}

} // namespace

void WorldBuilderActions::invalidateWorldNodeCache(ProviderContainer &container, const Uuid &projectId)
{
    container.invalidate(worldNodesProvider(projectId));
    container.invalidate(characterNodesProvider(projectId));
    container.invalidate(locationNodesProvider(projectId));
    // The whole family goes, other projects' searches included: its keys also hold a type and a
    // query, so a project id alone cannot name the entries to drop.
    container.invalidate(searchWorldNodesProvider);
}

void WorldBuilderActions::patchWorldNodeList(ProviderContainer &container, const Uuid &projectId, const ListEdit<WorldNode> &edit)
{
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    const std::optional<QString> text = store->get(CK::worldNodes(projectId));
    const RecordList<WorldNode> cached =
        text ? RecordList<WorldNode>(decodedList<WorldNode>(*text, &WorldNode::fromJson, "world nodes")) : RecordList<WorldNode>{};
    // The whole list is rewritten from the copy just read. Nothing suspends between the get and
    // the put, so no other coroutine on this thread can slip an edit in between and lose it.
    store->put(CK::worldNodes(projectId), encodedList<WorldNode>(editedList(std::optional(cached), edit)));
}

QCoro::Task<WorldNode> WorldBuilderActions::createNode(ProviderContainer &container, WorldNode node)
{
    const Uuid projectId = node.projectId;
    // Asked once for the whole call. The online branch returns or throws, so a failed server call
    // does not go on to the queue below.
    if (readIsOnline(container)) {
        const WorldNode created = co_await reportingFailure("Error creating world node: ", serverClient(container).world.createNode(node));
        invalidateWorldNodeCache(container, projectId);
        AppEvent::fire<WorldNodeCreatedEvent>(container, created);
        co_return created;
    }
    const Uuid tempId = Uuid::random();
    Json json = node.toJson();
    json["id"] = idText(tempId);
    // Built while the JSON still carries the temporary id. The erase further down affects only the
    // queued copy, so the cached entry and the payload's JSON differ in that one key.
    const WorldNode local = WorldNode::fromJson(json);
    const ListEdit<WorldNode> edit{.add = local};
    patchWorldNodeList(container, projectId, edit);
    json.erase("id");   // the server gives the entry its id
    // Carries the temporary id beside the JSON, which ties the queued write to the entry already
    // in the cached list.
    const NewWorldNodePayload payload{.tempId = tempId, .projectId = projectId, .nodeJson = worldActionsJsonText(json)};
    co_await queueWrite<OpType::createWorldNode>(container, QStringLiteral("create_world_node"), payload);
    // Comes after the patch: worldNodesProvider uses the same cache key, so invalidating earlier
    // could let it rebuild from the list without the new entry.
    invalidateWorldNodeCache(container, projectId);
    AppEvent::fire<WorldNodeCreatedEvent>(container, local);
    co_return local;
}

QCoro::Task<WorldNode> WorldBuilderActions::updateNode(ProviderContainer &container, WorldNode node, std::optional<QString> basedOn)
{
    const Uuid projectId = node.projectId;
    if (readIsOnline(container)) {
        // The lambda captures by reference, which holds because this coroutine's frame keeps node
        // and basedOn alive until the await is over.
        const WorldNode saved = co_await asOwnSave(container, node.id, [&] {
            return reportingFailure("Error updating world node: ", serverClient(container).world.updateNode(node, basedOn));
        });
        AppEvent::fire<WorldNodeUpdatedEvent>(container, saved);
        invalidateWorldNodeCache(container, projectId);
        co_return saved;
    }
    // Set before the cache is touched and before the first suspension, so the mark is already
    // there when anything else gets to run.
    liveReloadProvider.notifier(container).markSelfSaved(node.id);
    const ListEdit<WorldNode> edit{.update = node};
    patchWorldNodeList(container, projectId, edit);
    // The whole node is queued, not a difference, and basedOn travels with it as the caller gave
    // it, empty when no version was named.
    const WorldNodePayload payload{.id = node.id, .projectId = projectId, .nodeJson = worldActionsJsonText(node.toJson()), .basedOn = basedOn};
    co_await queueWrite<OpType::updateWorldNode>(container, QStringLiteral("update_world_node"), payload);
    invalidateWorldNodeCache(container, projectId);
    co_return node;
}

QCoro::Task<std::optional<WorldNode>> WorldBuilderActions::readStoredNode(ProviderContainer &container, WorldNode node)
{
    // Fetches the project's full list and picks the entry by id, so the cost grows with the
    // project. A failed call throws; only a list without the id gives an empty result.
    const RecordList<WorldNode> nodes = co_await serverClient(container).world.getAllNodes(node.projectId);
    const auto found = std::ranges::find(nodes, node.id, &WorldNode::id);
    if (found == nodes.end())
        co_return std::nullopt;
    std::optional<WorldNode> stored = *found;
    co_return stored;
}

QCoro::Task<bool> WorldBuilderActions::deleteNode(ProviderContainer &container, WorldNode node)
{
    const Uuid projectId = node.projectId;
    // Known as the author's own delete: a save of it that lands later keeps nothing in its place.
    container.read(localDeletesProvider)->mark(node.id);
    if (readIsOnline(container)) {
        const bool deleted = co_await reportingFailure("Error deleting world node: ", serverClient(container).world.deleteNode(node.id));
        // A false answer from the server leaves the lists alone and fires no event. The event
        // carries the entry's name, not its id.
        if (deleted) {
            AppEvent::fire<WorldNodeDeletedEvent>(container, node.name);
            invalidateWorldNodeCache(container, projectId);
        }
        co_return deleted;
    }
    const ListEdit<WorldNode> edit{.removeId = node.id};
    patchWorldNodeList(container, projectId, edit);
    const ItemPayload payload{.id = node.id, .projectId = projectId};
    co_await queueWrite<OpType::deleteWorldNode>(container, QStringLiteral("delete_world_node"), payload);
    invalidateWorldNodeCache(container, projectId);
    co_return true;
}

QCoro::Task<WorldNodeTemplate> WorldBuilderActions::saveTemplate(ProviderContainer &container, WorldNodeTemplate nodeTemplate)
{
    // A failure leaves here as an exception, so the event fires only for a template the server has
    // returned.
    const WorldNodeTemplate saved = co_await serverClient(container).world.saveTemplate(nodeTemplate);
    AppEvent::fire<WorldNodeTemplateSavedEvent>(container, saved);
    co_return saved;
}

QCoro::Task<bool> WorldBuilderActions::deleteTemplate(ProviderContainer &container, WorldNodeTemplate nodeTemplate)
{
    // The template is passed by value, so its name is still here for the event once the call is
    // done.
    const bool deleted = co_await reportingFailure("Error deleting world node template: ", deleteOnServer(container, nodeTemplate));
    if (deleted)
        AppEvent::fire<WorldNodeTemplateDeletedEvent>(container, nodeTemplate.name);
    co_return deleted;
}

QCoro::Task<RecordList<WorldNodeTemplate>> WorldBuilderActions::getTemplates(ProviderContainer &container, Uuid projectId)
{
    co_return co_await serverClient(container).world.getTemplates(projectId);
}

QCoro::Task<RecordList<Scene>> WorldBuilderActions::getMentionedScenes(ProviderContainer &container, Uuid worldNodeId)
{
    if (!currentProfile(container.read(authorProfileProvider)))
        co_return RecordList<Scene>{};
    co_return co_await serverClient(container).worldNodeMention.getMentionedScenes(worldNodeId);
}

} // namespace brevadine::app
