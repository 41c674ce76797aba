// export/project/planning_graph.cpp
#include "export/project/planning_graph.h"

#include "common/json_text.h"
#include "common/number_text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace brevadine::exporter {
namespace {

using common::Json;

constexpr std::array<const char *, 4> kElementTypeNames{"text", "image", "shape", "group"};

// Whatever the JSON holds, as text: a number 5 reads "5"; absent and null read empty.
QString textOf(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get_ref<const std::string &>());
    if (it->is_number_float())
        return common::realNumberQText(it->get<double>());   // "5.0" stays "5.0", as its text form is
    return QString::fromStdString(common::writeJson(*it));
}

std::optional<Json> tryDecodeMap(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        Json json = common::parseJson(text.toUtf8());
        if (json.is_object())
            return json;
    } catch (const common::JsonTextError &) {
    }
    return std::nullopt;
}

template<typename Item, typename FromJson>
std::vector<Item> mapList(const Json &object, const char *key, FromJson fromJson)
{
    std::vector<Item> items;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        return items;
    for (const Json &element : *it) {
        if (element.is_object())
            items.push_back(fromJson(element));
    }
    return items;
}

ElementType elementTypeOf(const Json &object)
{
    const auto it = object.find("type");
    if (it == object.end() || !it->is_number_integer())
        return ElementType::text;
    const qint64 index = it->is_number_unsigned() ? qint64(std::min<quint64>(it->get<quint64>(), 99)) : it->get<qint64>();
    return index >= 0 && index < qint64(kElementTypeNames.size()) ? ElementType(index) : ElementType::text;
}

} // namespace

QString elementTypeName(ElementType type)
{
    return QString::fromLatin1(kElementTypeNames[size_t(type)]);
}

MindMapContent MindMapContent::deserialize(const QString &text)
{
    const std::optional<Json> map = tryDecodeMap(text);
    if (!map)
        return {};
    return {mapList<MindMapNode>(*map, "nodes", [](const Json &node) {
                return MindMapNode{textOf(node, "id"), textOf(node, "text")};
            }),
            mapList<MindMapLink>(*map, "links", [](const Json &link) {
                return MindMapLink{textOf(link, "fromNodeId"), textOf(link, "toNodeId")};
            })};
}

ResearchBoardContent ResearchBoardContent::deserialize(const QString &text)
{
    const std::optional<Json> map = tryDecodeMap(text);
    if (!map)
        return {};
    return {mapList<CanvasElement>(*map, "elements", [](const Json &element) {
                return CanvasElement{textOf(element, "id"), textOf(element, "content"), elementTypeOf(element)};
            }),
            mapList<CanvasConnection>(*map, "connections", [](const Json &connection) {
                return CanvasConnection{textOf(connection, "fromId"), textOf(connection, "toId"), textOf(connection, "label")};
            })};
}

} // namespace brevadine::exporter
