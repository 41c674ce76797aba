// app/workspace/tree/tree_rebuild_rule.cpp
#include "app/workspace/tree/tree_rebuild_rule.h"

#include <QHashFunctions>

#include <functional>

namespace brevadine::app {

// The root is entered under the empty key rather than its own "/", and that is the key the
// comparisons below test for.
ChildrenMap childrenMap(const TreeNode &root)
{
    ChildrenMap map;
    const std::function<void(const TreeNode &, std::optional<QString>)> visit = [&](const TreeNode &node, std::optional<QString> key) {
        // Indexing creates the entry even when the node has no children. The comparisons rely on
        // this: a key absent from the map means the node did not exist, not that it was a leaf.
        QStringList &children = map[key];
        for (const TreeNode &child : node.children)
            children.append(child.key);
        for (const TreeNode &child : node.children)
            visit(child, child.key);
    };
    visit(root, std::nullopt);
    return map;
}

// Depth is hashed so that nesting counts. B inside A gives (0, A), (1, B), while B beside A gives
// (0, A), (0, B). A tree with no rows gives 0.
quint64 structureSignature(const TreeNode &root)
{
    size_t hash = 0;
    const std::function<void(const TreeNode &, int)> visit = [&](const TreeNode &node, int depth) {
        for (const TreeNode &child : node.children) {
            hash = qHashMulti(hash, depth, child.key);
            visit(child, depth + 1);
        }
    };
    visit(root, 0);
    return hash;
}

// One pass that takes the earliest match for each key. [a, c] is found in [a, b, c]; [c, a] is
// not, because nothing after c is left to match a. An empty part always matches.
bool isSubsequence(const QStringList &part, const QStringList &whole)
{
    qsizetype matched = 0;
    for (const QString &key : whole)
        if (matched < part.size() && part[matched] == key)
            ++matched;
    return matched == part.size();
}

// Looks only at the keys of the new tree, so vanished nodes need no check. A node moved to another
// parent fails, as its new parent's list gains a key. An unchanged tree passes too.
bool isPureRemoval(const ChildrenMap &before, const ChildrenMap &after)
{
    for (const auto &[key, children] : after) {
        const auto old = before.find(key);
        if (old == before.end() || !isSubsequence(children, old->second))
            return false;
    }
    return true;
}

std::set<std::optional<QString>> visibleExpandedParents(const ChildrenMap &after, const std::set<QString> &expanded)
{
    std::set<std::optional<QString>> open{std::nullopt};   // the root always counts
    const std::function<void(const std::optional<QString> &)> walk = [&](const std::optional<QString> &key) {
        const auto children = after.find(key);
        if (children == after.end())
            return;
        // A child is followed only if it is expanded, so an expanded row under a closed one is not
        // reached. The insert test also stops the walk from visiting a key twice.
        for (const QString &child : children->second)
            if (expanded.contains(child) && open.insert(child).second)
                walk(child);
    };
    walk(std::nullopt);
    return open;
}

// Pass the new tree's map as after: the open rows are worked out from it. Any single parent that
// changed in another way rejects the whole tree.
bool isSafeAppend(const ChildrenMap &before, const ChildrenMap &after, const std::set<QString> &expanded)
{
    const std::set<std::optional<QString>> open = visibleExpandedParents(after, expanded);
    bool appended = false;
    for (const auto &[key, children] : after) {
        const auto old = before.find(key);
        if (old == before.end())
            continue;   // a new node: its parent's list tells
        const QStringList &was = old->second;
        // The old list must be an exact prefix of the new one. [a, b] to [a, b, c] passes; [a, c,
        // b] and [a] do not.
        if (children.size() < was.size() || children.mid(0, was.size()) != was)
            return false;
        if (children.size() == was.size())
            continue;
        if (!key || was.isEmpty() || !open.contains(key))
            return false;   // the view cannot append at the top, to an empty parent, or under a closed row
        appended = true;
    }
    // False when nothing was appended. An unchanged shape is therefore not an append;
    // isPureRemoval accepts it instead.
    return appended;
}

// A kept signature may no longer be the hash of the current tree. It only has to stay equal while
// the view can follow in place, so compare it with earlier results of this method, not with
// structureSignature.
quint64 SectionSignatures::update(WSSection section, const TreeNode &root, const std::set<QString> &expanded)
{
    ChildrenMap next = childrenMap(root);
    const auto earlier = m_childrenMaps.find(section);
    // A section's first build has no earlier map, and the end test must come first because the
    // other two tests dereference the iterator.
    if (earlier == m_childrenMaps.end()
        || (!isPureRemoval(earlier->second, next) && !isSafeAppend(earlier->second, next, expanded)))
        m_signatures[section] = structureSignature(root);
    // Stored even when the signature is kept, so the next build is compared with the tree last
    // shown and not with the one that last changed the signature.
    m_childrenMaps[section] = std::move(next);
    return m_signatures[section];
}

} // namespace brevadine::app
