// app/state/world_actions.h: every write to a project's world-building entries and their
// templates. Entry writes decide once whether the device is online: online they call the server;
// offline they patch the cached entry list and queue an entry, and entries made offline carry a
// temporary id until the queue replays. Templates and mentions are online only.
#pragma once

#include "app/state/cached_lists.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <optional>

namespace brevadine::app {

class ProviderContainer;

class WorldBuilderActions
{
public:
    static QCoro::Task<protocol::WorldNode> createNode(ProviderContainer &container, protocol::WorldNode node);
    // Online a save naming the version it was based on (`basedOn`) is refused once the entry
    // changed since; a queued one names none and is saved as it comes.
    static QCoro::Task<protocol::WorldNode> updateNode(ProviderContainer &container, protocol::WorldNode node,
                                                       std::optional<QString> basedOn = std::nullopt);
    // The entry as the server holds it now, past the cache; nothing once it is gone.
    static QCoro::Task<std::optional<protocol::WorldNode>> readStoredNode(ProviderContainer &container, protocol::WorldNode node);
    // True when deleted (offline always). Offline only the node leaves the cached list: nodes
    // below it keep their parent id until the server's list replaces it.
    static QCoro::Task<bool> deleteNode(ProviderContainer &container, protocol::WorldNode node);

    static QCoro::Task<protocol::WorldNodeTemplate> saveTemplate(ProviderContainer &container, protocol::WorldNodeTemplate nodeTemplate);
    // A template without an id fails before any call.
    static QCoro::Task<bool> deleteTemplate(ProviderContainer &container, protocol::WorldNodeTemplate nodeTemplate);
    static QCoro::Task<protocol::RecordList<protocol::WorldNodeTemplate>> getTemplates(ProviderContainer &container,
                                                                                      protocol::Uuid projectId);
    // Empty while no author is signed in, without a call.
    static QCoro::Task<protocol::RecordList<protocol::Scene>> getMentionedScenes(ProviderContainer &container,
                                                                                protocol::Uuid worldNodeId);

    // The project's node lists, the filtered ones and every search.
    static void invalidateWorldNodeCache(ProviderContainer &container, const protocol::Uuid &projectId);
    // Always writes: an absent entry becomes a list.
    static void patchWorldNodeList(ProviderContainer &container, const protocol::Uuid &projectId,
                                   const ListEdit<protocol::WorldNode> &edit);
};

} // namespace brevadine::app
