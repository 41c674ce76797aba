// app/local/cached_tree.h: walks over the cached project tree as plain JSON (the offline writes
// patch it in place, then write the whole tree back).
#pragma once

#include "common/json_text.h"

#include <QString>

#include <string>
#include <vector>

namespace brevadine::app {

// Sets `key` of the node whose "id" is `id`, wherever it sits among the tree's books, drafts,
// parts, chapters and scenes; false when no node has that id.
bool patchTreeNode(common::Json &node, const QString &id, const char *key, const common::Json &value);

// The walks of the offline writes. Ids are compared as texts; the tree is plain JSON.
// Appends `entity` to `listKey` of the first object (depth first, parents before their
// descendants) whose "id" is `parentId`; false when there is none.
bool insertIntoTree(common::Json &node, const std::string &parentId, const char *listKey, const common::Json &entity);
// Drops every list element whose "id" is `id`, anywhere, with everything nested in it.
void removeFromTree(common::Json &node, const std::string &id);
// Sets `key` on every object whose "id" is `id`, anywhere in the tree.
void patchEveryNode(common::Json &node, const std::string &id, const char *key, const common::Json &value);
// The first draft holding one of the parts: those named get their 1-based position as
// "sortOrder" and go first in that order, the others follow unchanged. False when none matched.
bool reorderPartsNode(common::Json &node, const std::vector<std::string> &orderedIds);

} // namespace brevadine::app
