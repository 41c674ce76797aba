// tests/workspace_tree/tree_outline.h: trees written as text, so that a table row shows the whole
// shape it expects: one line per node, two blanks per level, the row's text.
#pragma once

#include "app/workspace/tree/tree_node.h"
#include "tests/support/qt_printers.h"

#include <QStringList>

namespace brevadine::app::testing {

inline void outlineInto(const TreeNode &node, int depth, QStringList &lines)
{
    for (const TreeNode &child : node.children) {
        lines.append(QString(depth * 2, QLatin1Char(' ')) + child.payload->displayLabel.value_or(child.payload->label));
        outlineInto(child, depth + 1, lines);
    }
}

inline QStringList outline(const TreeNode &root)
{
    QStringList lines;
    outlineInto(root, 0, lines);
    return lines;
}

// A readable id: the n-th of a fixed series.
inline protocol::Uuid fixedId(int n)
{
    return protocol::Uuid::parse(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

} // namespace brevadine::app::testing
