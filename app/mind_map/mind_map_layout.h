// app/mind_map/mind_map_layout.h: the tree a mind map's links describe and where its boxes go:
// children, descendants, what collapsed nodes hide, the root, the size of a box, the radial
// layout and the separation of overlapping boxes. Nothing here changes the document; links may
// dangle, loop or give a node several parents, and every walk is iterative, so neither long
// chains nor loops can exhaust the stack.
#pragma once

#include "app/mind_map/mind_map_content.h"

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>

#include <optional>
#include <utility>
#include <vector>

namespace brevadine::app {

// Ids in the order they were added.
class MindMapIdSet
{
public:
    bool insert(const QString &id);   // false when it was there
    [[nodiscard]] bool contains(const QString &id) const { return m_members.contains(id); }
    [[nodiscard]] const std::vector<QString> &ids() const { return m_order; }
    [[nodiscard]] qsizetype size() const { return qsizetype(m_order.size()); }
    [[nodiscard]] bool isEmpty() const { return m_order.empty(); }

private:
    std::vector<QString> m_order;
    QSet<QString> m_members;
};

// Node id to its children's ids, in link order; every node has an entry, in node order.
class MindMapChildMap
{
public:
    [[nodiscard]] bool hasEntry(const QString &id) const { return m_children.contains(id); }
    [[nodiscard]] const std::vector<QString> &childrenOf(const QString &id) const;
    [[nodiscard]] const std::vector<QString> &ids() const { return m_order; }

private:
    friend MindMapChildMap mindMapChildIds(const MindMapContent &content);
    QHash<QString, std::vector<QString>> m_children;
    std::vector<QString> m_order;
};

// Positions in the order of their keys.
using MindMapPositions = std::vector<std::pair<QString, QPointF>>;

[[nodiscard]] MindMapChildMap mindMapChildIds(const MindMapContent &content);
// The ids below a node, in pre-order; the node itself only when a loop leads back to it.
[[nodiscard]] MindMapIdSet mindMapDescendants(const MindMapContent &content, const QString &id);
[[nodiscard]] MindMapIdSet mindMapDescendants(const MindMapChildMap &children, const QString &id);
// The node first, then its descendants.
[[nodiscard]] MindMapIdSet mindMapSubtree(const MindMapContent &content, const QString &id);
[[nodiscard]] MindMapIdSet mindMapHiddenNodeIds(const MindMapContent &content);
// The first node that no link points at; the first node when every one is pointed at.
[[nodiscard]] std::optional<QString> mindMapRootId(const MindMapContent &content);

// The font of a node's title: the interface font, 16 pixels, bold.
[[nodiscard]] QFont mindMapNodeFont();
// The box of a title on one line with its margins (16 each side, 8 above and below); an empty
// title measures as one blank.
[[nodiscard]] QSizeF measureMindMapNode(const QString &text);

// The same sizes, remembered by text: a painter measures both ends of every link on every frame.
class MindMapNodeMeasure
{
public:
    [[nodiscard]] QSizeF operator()(const QString &text) const;
    [[nodiscard]] QRectF boxOf(const MindMapNode &node) const { return {QPointF(node.x, node.y), (*this)(node.text)}; }

private:
    mutable QHash<QString, QSizeF> m_sizes;
};

// Every node's place: the root at the centre, rings 220 apart, each branch a sector in
// proportion to its leaves; nodes no link reaches in a row below.
[[nodiscard]] QHash<QString, QPointF> mindMapAutoLayout(const MindMapContent &content);

// Pushes the movable boxes (184 by 74) off each other and off the fixed ones, at most 24 passes;
// returns the movable ids with their new positions, in their order.
[[nodiscard]] MindMapPositions mindMapSeparateOverlaps(const QSet<QString> &fixedIds, const MindMapPositions &positions);

} // namespace brevadine::app
