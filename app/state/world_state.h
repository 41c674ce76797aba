// app/state/world_state.h: a project's world-building entries as one flat list (a node names its
// parent), read through the cache so that it stays readable offline, the lists filtered from it,
// the templates of their fields and the entries a scene mentions.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <tuple>

namespace brevadine::app {

using WorldNodeList = protocol::RecordList<protocol::WorldNode>;

struct WorldNodeTypeKey
{
    protocol::Uuid projectId;
    protocol::WorldNodeType type;
    friend bool operator<(const WorldNodeTypeKey &a, const WorldNodeTypeKey &b)
    {
        return std::tie(a.projectId, a.type) < std::tie(b.projectId, b.type);
    }
};

struct WorldNodeSearchKey
{
    protocol::Uuid projectId;
    protocol::WorldNodeType type;
    QString query;
    friend bool operator<(const WorldNodeSearchKey &a, const WorldNodeSearchKey &b)
    {
        return std::tie(a.projectId, a.type, a.query) < std::tie(b.projectId, b.type, b.query);
    }
};

extern const Family<FutureProvider<WorldNodeList>, protocol::Uuid> worldNodesProvider;
extern const Family<FutureProvider<WorldNodeList>, WorldNodeTypeKey> worldNodesByTypeProvider;
extern const Family<FutureProvider<WorldNodeList>, protocol::Uuid> characterNodesProvider;
extern const Family<FutureProvider<WorldNodeList>, protocol::Uuid> locationNodesProvider;
// The nodes of the type whose name holds the query, ignoring case; all of them for "".
extern const Family<FutureProvider<WorldNodeList>, WorldNodeSearchKey> searchWorldNodesProvider;
// The server's templates, else the last ones it sent (no retry).
extern const Family<FutureProvider<protocol::RecordList<protocol::WorldNodeTemplate>>, protocol::Uuid> worldNodeTemplatesProvider;
// Empty without a scene; no cache.
extern const Family<FutureProvider<WorldNodeList>, std::optional<protocol::Uuid>> linkedWorldNodesProvider;

} // namespace brevadine::app
