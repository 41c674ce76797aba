// app/mind_map/mind_map_content.h: the document of a mind map as its editor stores it in the
// record's `content`: nodes placed on the map's canvas and the links between them. The creation
// dialog writes starter documents in this form; the key names and order are the editor's format.
#pragma once

#include "app/theme/brevadine_colors.h"
#include "common/json_text.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace brevadine::app {

// Stored by name; the order is the editor's palette order.
enum class MindMapNodeColor { primary, sage, gold, teal, red, grey };
inline constexpr std::array kMindMapNodeColors{MindMapNodeColor::primary, MindMapNodeColor::sage, MindMapNodeColor::gold,
                                              MindMapNodeColor::teal,    MindMapNodeColor::red,  MindMapNodeColor::grey};

// The map's canvas is a square of this side; its centre is where maps start and layouts turn.
inline constexpr double kMindMapCanvasSize = 5000;
inline constexpr double kMindMapCentre = 2500;

[[nodiscard]] QString mindMapNodeColorName(MindMapNodeColor color);
// The first colour of that name; primary when none has it.
[[nodiscard]] MindMapNodeColor mindMapNodeColorFromName(const QString &name);
// Older maps stored an ARGB integer: the nearest colour by red, green and blue under the palette
// given (alpha ignored); the earlier colour wins a tie.
[[nodiscard]] MindMapNodeColor mindMapNodeColorFromLegacyArgb(quint32 argb, const BrevadineColors &colors = {});
// The node's fill: two of the keys follow the palette's slots, the others are fixed.
[[nodiscard]] QColor mindMapNodeColor(MindMapNodeColor color, const BrevadineColors &colors);
// A title's colour on that fill: inkBlack on a light fill, white on a dark one, light when
// (L + 0.05)^2 > 0.15 for the fill's relative luminance L. The canvas and the edit field share it.
[[nodiscard]] QColor mindMapNodeTextColor(const QColor &fill, const BrevadineColors &colors);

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

    [[nodiscard]] bool isLinkedToEntity() const { return entityKind && entityId; }
    // The optional keys are written only when set.
    [[nodiscard]] common::Json toJson() const;
    // Throws common::JsonFieldError for a missing required key or a value of the wrong type.
    [[nodiscard]] static MindMapNode fromJson(const common::Json &json, const BrevadineColors &colors = {});
};

struct MindMapLink
{
    QString id;
    QString fromNodeId;
    QString toNodeId;

    [[nodiscard]] common::Json toJson() const;
    [[nodiscard]] static MindMapLink fromJson(const common::Json &json);
};

// Values throughout: a copy is a clone, independent of later edits of its source.
struct MindMapContent
{
    std::vector<MindMapNode> nodes;
    std::vector<MindMapLink> links;

    [[nodiscard]] common::Json toJson() const;
    // The JSON text of {"nodes": [...], "links": [...]}.
    [[nodiscard]] QString serialize() const;
    [[nodiscard]] MindMapContent clone() const { return *this; }

    // All or nothing: an empty text is an empty map; anything else that breaks the format throws
    // (common::JsonTextError for text that is no JSON, common::JsonFieldError otherwise).
    [[nodiscard]] static MindMapContent deserialize(const QString &text, const BrevadineColors &colors = {});
    [[nodiscard]] static MindMapContent fromJson(const common::Json &json, const BrevadineColors &colors = {});
};

} // namespace brevadine::app
