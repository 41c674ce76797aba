// app/workspace/tree/tree_node.h: one node of a built tree: a key unique in its tree, the node's
// payload (none on the root) and its children in their final order. Trees are values: each
// build makes them afresh and nothing patches them.
#pragma once

#include "app/workspace/tree/ws_node.h"

#include <QString>

#include <optional>
#include <vector>

namespace brevadine::app {

struct TreeNode
{
    QString key;                     // "/" on the root
    std::optional<WSNode> payload;   // none on the root
    std::vector<TreeNode> children;

    [[nodiscard]] static TreeNode root() { return TreeNode{.key = QStringLiteral("/")}; }
    TreeNode &add(TreeNode child)
    {
        children.push_back(std::move(child));
        return children.back();
    }
};

// A node with its payload, keyed as the tree's key forms say.
[[nodiscard]] inline TreeNode treeNode(QString key, WSNode payload)
{
    return TreeNode{.key = std::move(key), .payload = std::move(payload)};
}

} // namespace brevadine::app
