// app/local/cached_tree.cpp
#include "app/local/cached_tree.h"

#include <algorithm>
#include <array>
#include <map>

namespace brevadine::app {
namespace {
// Edits a project tree held as JSON in place, each function recursing from the node it is given.
// patchTreeNode descends only through the lists named here, while the other walks follow whatever
// keys an object has. The walks that return bool stop at their first match and tell the caller
// whether they found one; removeFromTree and patchEveryNode go on past a match and return nothing.
constexpr std::array kChildLists{"books", "drafts", "parts", "chapters", "scenes"};
} // namespace

bool patchTreeNode(common::Json &node, const QString &id, const char *key, const common::Json &value)
{
    if (!node.is_object())
        return false;
    const std::string idText = id.toStdString();
    // An id that is not a string never matches, and the walk then goes on into the child lists.
    if (const auto it = node.find("id"); it != node.end() && it->is_string() && *it == idText) {
        node[key] = value;
        return true;
    }
    for (const char *list : kChildLists) {
        // A node need not carry all of these lists, so a missing or non-array one is skipped
        // rather than ending the walk.
        const auto children = node.find(list);
        if (children == node.end() || !children->is_array())
            continue;
        for (common::Json &child : *children)
            if (patchTreeNode(child, id, key, value))
                return true;
    }
    return false;
}

bool insertIntoTree(common::Json &node, const std::string &parentId, const char *listKey, const common::Json &entity)
{
    if (node.is_object()) {
        if (const auto it = node.find("id"); it != node.end() && it->is_string() && *it == parentId) {
            // The list is copied, extended and stored back. If listKey is missing or holds
            // something other than an array, it becomes a new array with the entity as its only
            // element.
            common::Json list = node.contains(listKey) && node[listKey].is_array() ? node[listKey] : common::Json::array();
            list.push_back(entity);
            node[listKey] = std::move(list);
            return true;
        }
        for (auto &[key, value] : node.items())
            if (insertIntoTree(value, parentId, listKey, entity))
                return true;
        return false;
    }
    if (node.is_array())
        for (common::Json &element : node)
            if (insertIntoTree(element, parentId, listKey, entity))
                return true;
    return false;
}

namespace {
// Looks at the node itself, not at its descendants. A non-object or a non-string id is simply no
// match, so callers can pass any element.
bool hasId(const common::Json &node, const std::string &id)
{
    if (!node.is_object())
        return false;
    const auto it = node.find("id");
    return it != node.end() && it->is_string() && *it == id;
}
} // namespace

void removeFromTree(common::Json &node, const std::string &id)
{
    if (!node.is_object())
        return;
    for (auto &[key, value] : node.items()) {
        if (value.is_array()) {
            // Survivors move into a new array before the recursion starts, so dropped elements are
            // not walked and no array changes while it is iterated. Removing b from [a, b, c]
            // leaves [a, c], then a and c are searched.
            common::Json kept = common::Json::array();
            for (common::Json &element : value)
                if (!hasId(element, id))
                    kept.push_back(std::move(element));
            value = std::move(kept);
            for (common::Json &element : value)
                removeFromTree(element, id);
        } else {
            // An object held directly under a key is not removed even if its id matches; only the
            // lists inside it are filtered.
            removeFromTree(value, id);
        }
    }
}

void patchEveryNode(common::Json &node, const std::string &id, const char *key, const common::Json &value)
{
    if (node.is_object()) {
        // The key is set before the members are iterated, so the object does not gain one during
        // the loop. A match does not end the walk, so further objects with the same id are patched
        // too.
        if (hasId(node, id))
            node[key] = value;
        for (auto &[name, child] : node.items())
            patchEveryNode(child, id, key, value);
    } else if (node.is_array()) {
        for (common::Json &element : node)
            patchEveryNode(element, id, key, value);
    }
}

bool reorderPartsNode(common::Json &node, const std::vector<std::string> &orderedIds)
{
    if (node.is_array()) {
        for (common::Json &element : node)
            if (reorderPartsNode(element, orderedIds))
                return true;
        return false;
    }
    if (!node.is_object())
        return false;
    const auto named = [&](const common::Json &part) {
        return part.is_object() && part.contains("id") && part["id"].is_string()
            && std::ranges::find(orderedIds, part["id"].get<std::string>()) != orderedIds.end();
    };
    // The draft is recognised by its parts, not by an id of its own: a parts list without any
    // named part is passed over and the search continues below.
    if (const auto parts = node.find("parts"); parts != node.end() && parts->is_array()
                                              && std::ranges::any_of(*parts, named)) {
        std::map<std::string, common::Json> byId;   // a later part with the same id wins
        for (const common::Json &part : *parts)
            if (part.is_object() && part.contains("id") && part["id"].is_string())
                byId[part["id"].get<std::string>()] = part;
        common::Json reordered = common::Json::array();
        // With orderedIds c, x, a and parts a, b, c, the part c gets sortOrder 1, x is unknown and
        // uses up 2, a gets 3, and b follows untouched.
        for (size_t position = 0; position < orderedIds.size(); ++position) {
            const auto it = byId.find(orderedIds[position]);
            if (it == byId.end())
                continue;   // an unknown id still takes its position
            common::Json part = it->second;
            part["sortOrder"] = qint64(position + 1);
            reordered.push_back(std::move(part));
        }
        // What is left keeps its relative order and its old sortOrder, including part objects that
        // have no string id.
        for (const common::Json &part : *parts)
            if (part.is_object() && !named(part))
                reordered.push_back(part);
        *parts = std::move(reordered);
        return true;
    }
    for (auto &[key, value] : node.items())
        if (reorderPartsNode(value, orderedIds))
            return true;
    return false;
}

} // namespace brevadine::app
