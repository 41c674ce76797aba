// app/planning/mind_map_content.h: the document of a mind map as its editor stores it in the
// record's `content`: nodes placed on the map's canvas and the links between them. The creation
// dialog writes starter documents in this form; the key names and order are the editor's format.
#pragma once

#include "app/theme/brevadine_colors.h"
#include "common/json_text.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace brevadine::app {

// Stored by name; the order is the editor's palette order.
enum class MindMapNodeColor { primary, sage, gold, teal, red, grey };

[[nodiscard]] QString mindMapNodeColorName(MindMapNodeColor color);
// The node's fill: two of the keys follow the palette's slots, the others are fixed.
[[nodiscard]] QColor mindMapNodeColor(MindMapNodeColor color, const BrevadineColors &colors);

struct MindMapNode
{
    QString id;
    QString text;
    double x = 0;
    double y = 0;
    MindMapNodeColor colorKey = MindMapNodeColor::primary;
    bool collapsed = false;
    std::optional<QString> entityKind;
    std::optional<QString> entityId;
    std::optional<QString> entityTitle;
    std::optional<QString> worldNodeType;

    // The optional keys are written only when set.
    [[nodiscard]] common::Json toJson() const;
};

struct MindMapLink
{
    QString id;
    QString fromNodeId;
    QString toNodeId;

    [[nodiscard]] common::Json toJson() const;
};

struct MindMapContent
{
    std::vector<MindMapNode> nodes;
    std::vector<MindMapLink> links;

    [[nodiscard]] common::Json toJson() const;
    // The JSON text of {"nodes": [...], "links": [...]}.
    [[nodiscard]] QString serialize() const;
};

} // namespace brevadine::app
