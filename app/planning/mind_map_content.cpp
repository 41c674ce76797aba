// app/planning/mind_map_content.cpp
#include "app/planning/mind_map_content.h"

namespace brevadine::app {

using common::Json;

// Turns a mind map held in memory into the JSON text its editor stores, and gives the colour keys
// their names and fills. The text is built from the inside out: serialize asks the content for its
// JSON, which asks each node and link for theirs in list order. Colours are stored by name, so the
// fills can change without touching stored maps, whereas a changed name would alter the format.
QString mindMapNodeColorName(MindMapNodeColor color)
{
    switch (color) {
    case MindMapNodeColor::primary: return QStringLiteral("primary");
    case MindMapNodeColor::sage: return QStringLiteral("sage");
    case MindMapNodeColor::gold: return QStringLiteral("gold");
    case MindMapNodeColor::teal: return QStringLiteral("teal");
    case MindMapNodeColor::red: return QStringLiteral("red");
    case MindMapNodeColor::grey: return QStringLiteral("grey");
    }
    return QStringLiteral("primary");
}

QColor mindMapNodeColor(MindMapNodeColor color, const BrevadineColors &colors)
{
    switch (color) {
    case MindMapNodeColor::primary: return QColor::fromRgba(colors.interfaceBlue);
    case MindMapNodeColor::sage: return QColor::fromRgba(0xFF6F8A7A);
    case MindMapNodeColor::gold: return QColor::fromRgba(0xFFC89D4A);
    case MindMapNodeColor::teal: return QColor::fromRgba(colors.info);
    case MindMapNodeColor::red: return QColor::fromRgba(0xFF8A4A4A);
    case MindMapNodeColor::grey: return QColor::fromRgba(0xFF9698B4);
    }
    // Reached only by a value outside the enumeration, which gets the fill of primary just as
    // mindMapNodeColorName gives it that name.
    return QColor::fromRgba(colors.interfaceBlue);
}

Json MindMapNode::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["text"] = text.toStdString();
    json["x"] = x;
    json["y"] = y;
    json["colorKey"] = mindMapNodeColorName(colorKey).toStdString();
    json["collapsed"] = collapsed;
    // An unset value leaves its key out altogether instead of writing null; a set but empty text
    // is still written.
    const auto optional = [&json](const char *key, const std::optional<QString> &value) {
        if (value)
            json[key] = value->toStdString();
    };
    optional("entityKind", entityKind);
    optional("entityId", entityId);
    optional("entityTitle", entityTitle);
    optional("worldNodeType", worldNodeType);
    return json;
}

Json MindMapLink::toJson() const
{
    return Json{{"id", id.toStdString()}, {"fromNodeId", fromNodeId.toStdString()}, {"toNodeId", toNodeId.toStdString()}};
}

// Both keys are written even when their lists are empty, so an empty map still has two arrays.
// Node ids in the links are written as they stand, without being looked up among the nodes.
Json MindMapContent::toJson() const
{
    Json nodeList = Json::array();
    for (const MindMapNode &node : nodes)
        nodeList.push_back(node.toJson());
    Json linkList = Json::array();
    for (const MindMapLink &link : links)
        linkList.push_back(link.toJson());
    Json json = Json::object();
    json["nodes"] = std::move(nodeList);
    json["links"] = std::move(linkList);
    return json;
}

QString MindMapContent::serialize() const
{
    return QString::fromStdString(common::writeJson(toJson()));
}

} // namespace brevadine::app
