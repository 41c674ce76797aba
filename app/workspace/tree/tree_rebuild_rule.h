// app/workspace/tree/tree_rebuild_rule.h: whether a section's view may take a new tree in place
// or must start afresh. In place it can only drop rows and append rows at the end of a parent
// it shows open; any other change of shape changes the section's signature, and a changed
// signature makes a new view, which restores the saved expansion.
#pragma once

#include "app/workspace/tree/tree_node.h"

#include <QStringList>

#include <map>
#include <optional>
#include <set>

namespace brevadine::app {

// Each node's key (none for the root) to its children's keys in order; leaves map to [].
using ChildrenMap = std::map<std::optional<QString>, QStringList>;

[[nodiscard]] ChildrenMap childrenMap(const TreeNode &root);
// A hash of every node's depth and key, depth first: order, nesting and keys count, labels not.
[[nodiscard]] quint64 structureSignature(const TreeNode &root);
[[nodiscard]] bool isSubsequence(const QStringList &part, const QStringList &whole);
// Nothing new: every key is an old one and keeps the rest of its old children in order.
[[nodiscard]] bool isPureRemoval(const ChildrenMap &before, const ChildrenMap &after);
// The keys whose rows are shown open: each is expanded and so is every parent above it.
[[nodiscard]] std::set<std::optional<QString>> visibleExpandedParents(const ChildrenMap &after, const std::set<QString> &expanded);
// Only appends at the end of non-empty child lists of open, visible nodes below the root.
[[nodiscard]] bool isSafeAppend(const ChildrenMap &before, const ChildrenMap &after, const std::set<QString> &expanded);

// The signature of each section, updated on every build.
class SectionSignatures
{
public:
    // The section's signature after this build: kept for a removal or a safe append.
    quint64 update(WSSection section, const TreeNode &root, const std::set<QString> &expanded);
    [[nodiscard]] quint64 signature(WSSection section) const { return m_signatures.at(section); }
private:
    std::map<WSSection, quint64> m_signatures;
    std::map<WSSection, ChildrenMap> m_childrenMaps;
};

} // namespace brevadine::app
