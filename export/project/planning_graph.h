// export/project/planning_graph.h: the export's read-only view of mind-map and research-board
// documents. The editors own the format and refuse a whole text that breaks it; the export
// checks the same rules, reads only the keys the diagrams draw, and shows a refused text as
// empty content instead of failing the export.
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

// Stored as the index; the editors' fifth kind (an entity link) is drawn as text.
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
