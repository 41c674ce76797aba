// app/state/project_tree_cache.cpp
#include "app/state/project_tree_cache.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/cached_tree.h"
#include "app/state/action_support.h"
#include "app/state/session_state.h"

#include <QDebug>

#include <functional>

namespace brevadine::app {

using protocol::Uuid;

// Applies offline edits to the cached tree of the signed-in author's current project by turning
// each edit into a walk over the parsed JSON. All the edits below meet here: the walk is bound to
// the key of the current profile and handed to the store. A missing tree, or one that is not a
// JSON object, answers false before the walk runs, so no edit ever creates a tree. The walk's own
// bool is passed on as the sign of a change, and it must own what it captures, since it may run
// after the caller has returned.
void changeCachedTree(ProviderContainer &container, std::function<bool(common::Json &)> walk)
{
    const std::optional<protocol::AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    if (!profile)
        return;
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    try {
        store->changeJson(CK::currentProject(profile->id), [walk = std::move(walk)](std::optional<common::Json> &tree) {
            if (!tree || !tree->is_object())
                return false;
            return walk(*tree);
        });
    } catch (const std::exception &error) {
        // The write itself is on the server or in the queue; the tree catches up at the next read.
        qDebug().noquote() << QStringLiteral("ProjectActions: ") + QString::fromUtf8(error.what());
    }
}

namespace {

// The offline writes' walks change the tree wherever it still holds their node.
void patchTree(ProviderContainer &container, std::function<void(common::Json &)> walk)
{
    // Reports a change even when the walk found no node to alter, so use changeCachedTree directly
    // where the walk can tell the difference.
    changeCachedTree(container, [walk = std::move(walk)](common::Json &tree) {
        walk(tree);
        return true;
    });
}

} // namespace

void insertEntityIntoCache(ProviderContainer &container, const Uuid &parentId, const char *listKey, const common::Json &entity)
{
    // The list key is copied into a std::string because the walk can outlive the caller's pointer;
    // the entity is captured by value for the same reason.
    patchTree(container, [parent = idText(parentId), list = std::string(listKey), entity](common::Json &tree) {
        insertIntoTree(tree, parent, list.c_str(), entity);
    });
}

void removeFromCache(ProviderContainer &container, const Uuid &id)
{
    patchTree(container, [id = idText(id)](common::Json &tree) { removeFromTree(tree, id); });
}

void patchNameInCache(ProviderContainer &container, const Uuid &id, const char *key, const QString &value)
{
    patchFieldInCache(container, id, key, common::Json(value.toStdString()));
}

// The value replaces whatever the key held and may be any JSON, while patchNameInCache narrows
// this to a string.
void patchFieldInCache(ProviderContainer &container, const Uuid &id, const char *key, const common::Json &value)
{
    patchTree(container, [id = idText(id), key = std::string(key), value](common::Json &tree) {
        patchEveryNode(tree, id, key.c_str(), value);
    });
}

void patchPartInCache(ProviderContainer &container, const Uuid &chapterId, const std::optional<Uuid> &partId)
{
    // No part is written as an explicit JSON null, so the chapter's key is overwritten and not
    // left with its former part id.
    const common::Json value = partId ? common::Json(idText(*partId)) : common::Json(nullptr);
    patchTree(container, [id = idText(chapterId), value](common::Json &tree) { patchEveryNode(tree, id, "partId", value); });
}

void reorderPartsInCache(ProviderContainer &container, const std::vector<Uuid> &orderedIds)
{
    std::vector<std::string> texts;
    // The ids become text in the order given, since that sequence is the new order handed to the
    // walk.
    for (const Uuid &id : orderedIds)
        texts.push_back(idText(id));
    patchTree(container, [texts = std::move(texts)](common::Json &tree) { reorderPartsNode(tree, texts); });
}

} // namespace brevadine::app
