// export/project/planning_graph.h: the export's read-only view of mind-map and research-board
// documents. The editors own the format; only the keys the diagrams draw are read, and nothing
// unreadable fails: it reads as empty content.
#pragma once

#include <QString>

#include <vector>

namespace brevadine::exporter {

struct MindMapNode
{
    QString id;
    QString text;
};

struct MindMapLink
{
    QString fromNodeId;
    QString toNodeId;
};

struct MindMapContent
{
    std::vector<MindMapNode> nodes;
    std::vector<MindMapLink> links;

    static MindMapContent deserialize(const QString &text);
};

// Stored as the index; the editors' fifth kind (an entity link) reads as text.
enum class ElementType { text, image, shape, group };

[[nodiscard]] QString elementTypeName(ElementType type);

struct CanvasElement
{
    QString id;
    QString content;
    ElementType type = ElementType::text;
};

struct CanvasConnection
{
    QString fromId;
    QString toId;
    QString label;
};

struct ResearchBoardContent
{
    std::vector<CanvasElement> elements;
    std::vector<CanvasConnection> connections;

    static ResearchBoardContent deserialize(const QString &text);
};

} // namespace brevadine::exporter
