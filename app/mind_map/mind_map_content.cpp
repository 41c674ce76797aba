// app/mind_map/mind_map_content.cpp
#include "app/mind_map/mind_map_content.h"

#include "common/json_fields.h"

#include <cmath>

namespace brevadine::app {

using common::Json;

// Converts a mind map between its stored JSON text and values for nodes and links, and settles
// each node's colour on the way. Loading runs from deserialize through the fromJson functions,
// which throw on a bad field, so a half-read map is never returned. Saving runs from serialize
// through the matching toJson functions. A colour is held as a key and becomes a QColor only when
// mindMapNodeColor is given a palette, so primary and teal follow whichever palette is in use.
QString mindMapNodeColorName(MindMapNodeColor color)
{
    // These names are written into saved maps and looked up again by mindMapNodeColorFromName, so
    // changing one would make existing maps that use it load as primary.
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
    return QColor::fromRgba(colors.interfaceBlue);
}

QColor mindMapNodeTextColor(const QColor &fill, const BrevadineColors &colors)
{
    // Undoes the sRGB curve on a channel from 0 to 1, because the luminance weights below hold for
    // linear light, not for stored channel values.
    const auto channel = [](double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    const double l = 0.2126 * channel(fill.redF()) + 0.7152 * channel(fill.greenF()) + 0.0722 * channel(fill.blueF());
    // The fixed gold fill has l of about 0.369, and 0.419 squared is about 0.175, so its text is
    // inkBlack. The fixed red has about 0.108, which gives 0.025 and white text.
    return (l + 0.05) * (l + 0.05) > 0.15 ? QColor::fromRgba(colors.inkBlack) : QColor(Qt::white);
}

MindMapNodeColor mindMapNodeColorFromName(const QString &name)
{
    // The match is exact, case included: "gold" gives gold, while "Gold" runs through the whole
    // list and falls to primary.
    for (const MindMapNodeColor color : kMindMapNodeColors)
        if (mindMapNodeColorName(color) == name)
            return color;
    return MindMapNodeColor::primary;
}

MindMapNodeColor mindMapNodeColorFromLegacyArgb(quint32 argb, const BrevadineColors &colors)
{
    const int red = int((argb >> 16) & 0xFF);
    const int green = int((argb >> 8) & 0xFF);
    const int blue = int(argb & 0xFF);
    MindMapNodeColor best = MindMapNodeColor::primary;
    // A negative value marks that nothing has been measured yet, so the first colour is taken
    // whatever its distance. A squared distance is at most 3 * 255 * 255 = 195075, well within an
    // int.
    int bestDistance = -1;
    for (const MindMapNodeColor color : kMindMapNodeColors) {
        const QColor shown = mindMapNodeColor(color, colors);
        const int dr = shown.red() - red;
        const int dg = shown.green() - green;
        const int db = shown.blue() - blue;
        const int distance = dr * dr + dg * dg + db * db;
        // 0xFF8A4B4A is one step of green away from the fixed red, a distance of 1. The strict
        // comparison is what lets the earlier colour keep a tie.
        if (bestDistance < 0 || distance < bestDistance) {
            best = color;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

// A legacy colour number, truncated towards zero, as its low 32 bits; fmod is exact on whole
// doubles, so huge and negative values wrap as a 64-bit integer's bits would.
quint32 legacyColorBits(const Json &value)
{
    // Integers skip the double path, which would round those too large for a double's 53 bits of
    // precision.
    if (value.is_number_integer())
        return common::low32Bits(value);
    const double whole = std::trunc(value.get<double>());
    // Infinity and NaN have no low bits to take; zero reads as black, which the caller then
    // matches to its nearest colour.
    if (!std::isfinite(whole))
        return 0;
    double bits = std::fmod(whole, 4294967296.0);
    // fmod keeps the sign of its first operand: -1.5 truncates to -1 and becomes 4294967295, or
    // 0xFFFFFFFF. Without this step the cast would convert a negative double to an unsigned type,
    // which is undefined.
    if (bits < 0)
        bits += 4294967296.0;
    return quint32(bits);
}

// Positions come from the text's numbers, which are finite; one built in memory might not be,
// and a map that cannot be written again would lose every later edit.
double finitePosition(double value)
{
    return std::isfinite(value) ? value : kMindMapCentre;
}

} // namespace

MindMapNode MindMapNode::fromJson(const Json &json, const BrevadineColors &colors)
{
    common::requiredObject(json, "node");
    MindMapNode node;
    node.id = common::requiredString(json, "id");
    node.text = common::requiredString(json, "text");
    node.x = finitePosition(common::requiredNumber(json, "x"));
    node.y = finitePosition(common::requiredNumber(json, "y"));
    // The key wins over the older number: when it is read, "color" is not looked at, even if the
    // name is unknown and gives primary. With neither, the default primary stays.
    if (const std::optional<QString> key = common::optionalString(json, "colorKey")) {
        node.colorKey = mindMapNodeColorFromName(*key);
    } else if (const Json *legacy = common::presentValue(json, "color")) {
        if (!legacy->is_number())
            throw common::JsonFieldError("\"color\" must be a number");
        node.colorKey = mindMapNodeColorFromLegacyArgb(legacyColorBits(*legacy), colors);
    }
    node.collapsed = common::optionalBool(json, "collapsed").value_or(false);
    node.entityKind = common::optionalString(json, "entityKind");
    node.entityId = common::optionalString(json, "entityId");
    node.entityTitle = common::optionalString(json, "entityTitle");
    node.worldNodeType = common::optionalString(json, "worldNodeType");
    return node;
}

MindMapLink MindMapLink::fromJson(const Json &json)
{
    common::requiredObject(json, "link");
    return {common::requiredString(json, "id"), common::requiredString(json, "fromNodeId"), common::requiredString(json, "toNodeId")};
}

MindMapContent MindMapContent::fromJson(const Json &json, const BrevadineColors &colors)
{
    common::requiredObject(json, "mind map");
    // Both lists are fetched before the first node is read, so a map without "links" fails early.
    // Links name their nodes by id, and those ids are not matched against the node list here.
    const Json &nodeList = common::requiredArray(json, "nodes");
    const Json &linkList = common::requiredArray(json, "links");
    MindMapContent content;
    content.nodes.reserve(nodeList.size());
    for (const Json &node : nodeList)
        content.nodes.push_back(MindMapNode::fromJson(node, colors));
    content.links.reserve(linkList.size());
    for (const Json &link : linkList)
        content.links.push_back(MindMapLink::fromJson(link));
    return content;
}

MindMapContent MindMapContent::deserialize(const QString &text, const BrevadineColors &colors)
{
    // Empty text is not valid JSON, so it has to return before the parser sees it.
    if (text.isEmpty())
        return {};
    return fromJson(common::parseJsonObject(text), colors);
}

Json MindMapNode::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["text"] = text.toStdString();
    json["x"] = x;
    json["y"] = y;
    // The name is written for every node and the older "color" number for none, so a map loaded
    // from numbers moves to keys when it is next saved.
    json["colorKey"] = mindMapNodeColorName(colorKey).toStdString();
    json["collapsed"] = collapsed;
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
    // A braced list of pairs that each begin with a string becomes a JSON object here, not an
    // array of arrays.
    return Json{{"id", id.toStdString()}, {"fromNodeId", fromNodeId.toStdString()}, {"toNodeId", toNodeId.toStdString()}};
}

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
    // toStdString produced UTF-8 and fromStdString reads UTF-8, so titles in any script survive
    // the round trip.
    return QString::fromStdString(common::writeJson(toJson()));
}

} // namespace brevadine::app
