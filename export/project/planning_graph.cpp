// export/project/planning_graph.cpp
#include "export/project/planning_graph.h"

#include "common/json_fields.h"

#include <array>

namespace brevadine::exporter {
namespace {

using common::Json;

// Reads the stored JSON of mind maps and research boards into the few fields the diagrams need.
// Each item is checked in full, including fields that are then dropped, before it is copied into
// the content. A failed check throws, and readOrEmpty turns that into empty content, so a caller
// gets either the whole graph or nothing. The position of a name in this table is the numeric
// value of its element type.
constexpr std::array<const char *, 4> kElementTypeNames{"text", "image", "shape", "group"};

void checkColor(const Json &object)
{
    if (const Json *color = common::presentValue(object, "color"); color && !color->is_number_integer())
        throw common::JsonFieldError("\"color\" must be an integer or null");
}

// The editors' reading rules (app/mind_map, app/research_board): the same keys are required, of the same types.
void checkMindMapNode(const Json &node)
{
    common::requiredObject(node, "node");
    (void)common::requiredString(node, "id");
    (void)common::requiredString(node, "text");
    (void)common::requiredNumber(node, "x");
    (void)common::requiredNumber(node, "y");
    // The older "color" is checked only when "colorKey" gives no value; otherwise its type does
    // not matter.
    if (!common::optionalString(node, "colorKey")) {
        if (const Json *legacy = common::presentValue(node, "color"); legacy && !legacy->is_number())
            throw common::JsonFieldError("\"color\" must be a number");
    }
    (void)common::optionalBool(node, "collapsed");
    for (const char *key : {"entityKind", "entityId", "entityTitle", "worldNodeType"})
        (void)common::optionalString(node, key);
}

ElementType checkCanvasElement(const Json &element)
{
    common::requiredObject(element, "element");
    (void)common::requiredString(element, "id");
    const auto type = element.find("type");
    // The range is tested at 64 bits before the value is narrowed to int. Read as int directly,
    // 4294967296 could turn into 0 and pass as a valid type.
    const bool typeFits = type != element.end() && type->is_number_integer()
                          && (type->is_number_unsigned() ? type->get<std::uint64_t>() <= 4 : type->get<std::int64_t>() >= 0);
    if (!typeFits)
        throw common::JsonFieldError("\"type\" must be an integer from 0 to 4");
    for (const char *key : {"x", "y", "width", "height"})
        (void)common::requiredNumber(element, key);
    (void)common::requiredString(element, "content");
    (void)common::optionalString(element, "groupId");
    checkColor(element);
    if (const Json *properties = common::presentValue(element, "properties"); properties && !properties->is_object())
        throw common::JsonFieldError("\"properties\" must be an object or null");
    const int index = type->get<int>();
    // The check above lets 4 through, but the table ends at index 3, so 4 is treated as text. This
    // also keeps the index used by elementTypeName within the table.
    return index < int(kElementTypeNames.size()) ? ElementType(index) : ElementType::text;
}

template<typename Read>
auto readOrEmpty(const QString &text, Read read) -> decltype(read(Json()))
{
    // Empty text means nothing was stored yet, so it gives empty content without being parsed.
    if (text.isEmpty())
        return {};
    try {
        return read(common::parseJsonObject(text));
    } catch (const common::JsonTextError &) {
    } catch (const common::JsonFieldError &) {
    }
    // Reached after a JSON or field error. What read had collected is lost with the exception, so
    // one bad node empties the whole result.
    return {};
}

} // namespace

QString elementTypeName(ElementType type)
{
    return QString::fromLatin1(kElementTypeNames[size_t(type)]);
}

MindMapContent MindMapContent::deserialize(const QString &text)
{
    return readOrEmpty(text, [](const Json &map) {
        MindMapContent content;
        for (const Json &node : common::requiredArray(map, "nodes")) {
            // Must come before the node is copied, since it also checks that the node is an
            // object.
            checkMindMapNode(node);
            content.nodes.push_back({common::requiredString(node, "id"), common::requiredString(node, "text")});
        }
        for (const Json &link : common::requiredArray(map, "links")) {
            common::requiredObject(link, "link");
            (void)common::requiredString(link, "id");
            // The ends are not matched against the nodes here; the diagram writer skips links
            // whose ends it does not know.
            content.links.push_back({common::requiredString(link, "fromNodeId"), common::requiredString(link, "toNodeId")});
        }
        return content;
    });
}

ResearchBoardContent ResearchBoardContent::deserialize(const QString &text)
{
    return readOrEmpty(text, [](const Json &board) {
        ResearchBoardContent content;
        for (const Json &element : common::requiredArray(board, "elements")) {
            const ElementType type = checkCanvasElement(element);
            content.elements.push_back({common::requiredString(element, "id"), common::requiredString(element, "content"), type});
        }
        for (const Json &connection : common::requiredArray(board, "connections")) {
            common::requiredObject(connection, "connection");
            (void)common::requiredString(connection, "id");
            checkColor(connection);
            // A missing label becomes an empty string, which is later drawn as an arrow without a
            // label.
            content.connections.push_back({common::requiredString(connection, "fromId"), common::requiredString(connection, "toId"),
                                           common::optionalString(connection, "label").value_or(QString())});
        }
        return content;
    });
}

} // namespace brevadine::exporter
