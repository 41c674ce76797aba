// app/state/project_tree_cache.cpp
#include "app/state/project_tree_cache.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/cached_tree.h"
#include "app/state/session_state.h"

#include <QDebug>

#include <functional>

namespace brevadine::app {

using protocol::Uuid;

namespace {

std::string idText(const Uuid &id) { return id.toString().toStdString(); }

void patchTree(ProviderContainer &container, const std::function<void(common::Json &)> &walk)
{
    const std::optional<protocol::AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    if (!profile)
        return;
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    const QString key = CK::currentProject(profile->id);
    const std::optional<QString> text = store->get(key);
    if (!text)
        return;
    try {
        common::Json tree = common::parseJson(text->toStdString());
        if (!tree.is_object())
            return;
        walk(tree);
        store->put(key, QString::fromStdString(common::writeJson(tree)));
    } catch (const std::exception &error) {
        // The queued entry carries the write; the tree catches up at the next server read.
        qDebug().noquote() << QStringLiteral("ProjectActions: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

void insertEntityIntoCache(ProviderContainer &container, const Uuid &parentId, const char *listKey, const common::Json &entity)
{
    patchTree(container, [&](common::Json &tree) { insertIntoTree(tree, idText(parentId), listKey, entity); });
}

void removeFromCache(ProviderContainer &container, const Uuid &id)
{
    patchTree(container, [&](common::Json &tree) { removeFromTree(tree, idText(id)); });
}

void patchNameInCache(ProviderContainer &container, const Uuid &id, const char *key, const QString &value)
{
    patchFieldInCache(container, id, key, common::Json(value.toStdString()));
}

void patchFieldInCache(ProviderContainer &container, const Uuid &id, const char *key, const common::Json &value)
{
    patchTree(container, [&](common::Json &tree) { patchEveryNode(tree, idText(id), key, value); });
}

void patchPartInCache(ProviderContainer &container, const Uuid &chapterId, const std::optional<Uuid> &partId)
{
    const common::Json value = partId ? common::Json(idText(*partId)) : common::Json(nullptr);
    patchTree(container, [&](common::Json &tree) { patchEveryNode(tree, idText(chapterId), "partId", value); });
}

void reorderPartsInCache(ProviderContainer &container, const std::vector<Uuid> &orderedIds)
{
    std::vector<std::string> texts;
    for (const Uuid &id : orderedIds)
        texts.push_back(idText(id));
    patchTree(container, [&](common::Json &tree) { reorderPartsNode(tree, texts); });
}

} // namespace brevadine::app
