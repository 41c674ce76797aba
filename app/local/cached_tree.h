// app/local/cached_tree.h: walks over the cached project tree as plain JSON (the offline writes
// patch it in place, then write the whole tree back).
#pragma once

#include "common/json_text.h"

#include <QString>

namespace brevadine::app {

// Sets `key` of the node whose "id" is `id`, wherever it sits among the tree's books, drafts,
// parts, chapters and scenes; false when no node has that id.
bool patchTreeNode(common::Json &node, const QString &id, const char *key, const common::Json &value);

} // namespace brevadine::app
