// app/mind_map/mind_map_mermaid.cpp
#include "app/mind_map/mind_map_mermaid.h"

#include <QHash>
#include <QSet>

namespace brevadine::app {

namespace {

// Mermaid ends a label at a double quote and a line; a backslash would escape what follows.
QString mermaidText(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'"', u'\'');
    // Each node is one line of the text, so a line break inside a label would start another entry.
    text.replace(u'\n', u' ');
    return text;
}

QString rootLine(const QString &text)
{
    return QStringLiteral("   root((") + mermaidText(text) + QStringLiteral("))\n");
}

} // namespace

// Indexes nodes and links, finds the root and writes the tree below it, then whatever is left. A
// map without nodes gives a root bearing the map's name.
QString mindMapMermaid(const MindMapContent &content, const QString &name)
{
    QString out = QStringLiteral("mindmap\n");
    if (content.nodes.empty()) {
        // Escaped like every node text: a quote or a line break in the name would end the label.
        out += QStringLiteral("  root((") + mermaidText(name) + QStringLiteral("))\n");
        return out;
    }
    QHash<QString, const MindMapNode *> byId;
    for (const MindMapNode &node : content.nodes)
        if (!byId.contains(node.id))
            byId.insert(node.id, &node);
    QHash<QString, std::vector<QString>> children;
    QSet<QString> targets;
    for (const MindMapLink &link : content.links) {
        targets.insert(link.toNodeId);
        if (byId.contains(link.fromNodeId))
            children[link.fromNodeId].push_back(link.toNodeId);
    }
    // The same choice as mindMapRootId(), so the text and the auto layout start from the same
    // node.
    QString root = content.nodes.front().id;
    for (const MindMapNode &node : content.nodes)
        if (!targets.contains(node.id)) {
            root = node.id;
            break;
        }

    QSet<QString> written;
    // Pre-order with an explicit stack: children pushed in reverse come off in their order.
    const auto write = [&](const QString &start, int startDepth) {
        std::vector<std::pair<QString, int>> stack{{start, startDepth}};
        while (!stack.empty()) {
            const auto [id, depth] = stack.back();
            stack.pop_back();
            if (written.contains(id))
                continue;
            // Marked before the node is looked up, so a missing target is passed over once. A
            // child stacked twice is dropped at its second turn.
            written.insert(id);
            const MindMapNode *node = byId.value(id);
            if (!node)
                continue;
            if (depth == 0)
                out += rootLine(node->text);
            else
                out += QString(2 * (depth + 1) + 1, u' ') + mermaidText(node->text) + u'\n';
            const std::vector<QString> &below = children[id];
            for (auto it = below.rbegin(); it != below.rend(); ++it)
                stack.emplace_back(*it, depth + 1);
        }
    };
    write(root, 0);
    // Nodes the root does not reach become its direct children in the text, since a Mermaid mind
    // map has a single root.
    for (const MindMapNode &node : content.nodes)
        write(node.id, 1);
    return out;
}

QString mindMapExportBaseName(const QString &name)
{
    QString cleaned;
    cleaned.reserve(name.size());
    for (const QChar c : name) {
        if (c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c))
            continue;
        cleaned += c;
    }
    // Trimmed last, as dropping characters can bare a blank: "? Plan" becomes "Plan".
    cleaned = cleaned.trimmed();
    return cleaned.isEmpty() ? QStringLiteral("Mind map") : cleaned;
}

} // namespace brevadine::app
