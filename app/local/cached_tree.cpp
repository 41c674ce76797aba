// app/local/cached_tree.cpp
#include "app/local/cached_tree.h"

#include <array>

namespace brevadine::app {
namespace {
constexpr std::array kChildLists{"books", "drafts", "parts", "chapters", "scenes"};
} // namespace

bool patchTreeNode(common::Json &node, const QString &id, const char *key, const common::Json &value)
{
    if (!node.is_object())
        return false;
    const std::string idText = id.toStdString();
    if (const auto it = node.find("id"); it != node.end() && it->is_string() && *it == idText) {
        node[key] = value;
        return true;
    }
    for (const char *list : kChildLists) {
        const auto children = node.find(list);
        if (children == node.end() || !children->is_array())
            continue;
        for (common::Json &child : *children)
            if (patchTreeNode(child, id, key, value))
                return true;
    }
    return false;
}

} // namespace brevadine::app
