// app/state/project_tree_cache.h: the offline writes' changes to the cached project tree (the
// author's current project as stored under CK.currentProject). Each hands one walk to the cache
// store's writer thread, which keeps the tree parsed, applies the walks in order and writes the
// whole tree back; without a signed-in author or a cached tree nothing happens, and a tree that
// cannot be read stays as it is. None of them throws.
#pragma once

#include "common/json_text.h"
#include "protocol/values/uuid.h"

#include <QString>

#include <functional>

#include <optional>
#include <vector>

namespace brevadine::app {

class ProviderContainer;

void insertEntityIntoCache(ProviderContainer &container, const protocol::Uuid &parentId, const char *listKey,
                           const common::Json &entity);
void removeFromCache(ProviderContainer &container, const protocol::Uuid &id);
void patchNameInCache(ProviderContainer &container, const protocol::Uuid &id, const char *key, const QString &value);
void patchFieldInCache(ProviderContainer &container, const protocol::Uuid &id, const char *key, const common::Json &value);
void patchPartInCache(ProviderContainer &container, const protocol::Uuid &chapterId, const std::optional<protocol::Uuid> &partId);
void reorderPartsInCache(ProviderContainer &container, const std::vector<protocol::Uuid> &orderedIds);
// Any other walk of the cached tree, in order with those above; it says whether it changed the tree.
void changeCachedTree(ProviderContainer &container, std::function<bool(common::Json &tree)> walk);

} // namespace brevadine::app
