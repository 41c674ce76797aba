// app/research_board/research_board_content.cpp
#include "app/research_board/research_board_content.h"

#include "common/json_fields.h"

#include <algorithm>
#include <cmath>

namespace brevadine::app {

using common::Json;

namespace {

// An absent value becomes an explicit null, so the key stays in the object; the text has to match
// serialize(), which writes null for the same case.
Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Json optionalColor(const std::optional<quint32> &color)
{
    return color ? Json(*color) : Json(nullptr);
}

// No colour is a valid answer, whereas a value of the wrong kind throws and stops the load.
std::optional<quint32> colorOf(const Json &json)
{
    const Json *value = common::presentValue(json, "color");
    if (!value)
        return std::nullopt;
    // The check looks at how the number is stored, not at its value, so 1.0 is refused just as
    // text is.
    if (!value->is_number_integer())
        throw common::JsonFieldError("\"color\" must be an integer or null");
    return common::low32Bits(*value);
}

ElementType elementTypeOf(const Json &json)
{
    constexpr std::uint64_t kLastType = std::uint64_t(ElementType::entityLink);
    const auto it = json.find("type");
    if (it != json.end() && it->is_number_integer()) {
        if (it->is_number_unsigned() ? it->get<std::uint64_t>() <= kLastType : it->get<std::int64_t>() >= 0)
            return ElementType(it->get<int>());
    }
    throw common::JsonFieldError("\"type\" must be an integer from 0 to 4");
}

// Replaces NaN and both infinities; finite values pass unchanged, however large.
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// The fallback must come before the clamp: NaN compares false with both limits and would pass
// straight through std::clamp. An infinite width read with fallback 200 therefore starts from 200,
// not from the maximum, while a negative one is raised to the minimum.
double sideOf(double value, double fallback)
{
    return std::clamp(finiteOr(value, fallback), kMinimumElementSide, kMaximumElementSide);
}

} // namespace

CanvasElement CanvasElement::fromJson(const Json &json)
{
    common::requiredObject(json, "element");
    CanvasElement element;
    element.id = common::requiredString(json, "id");
    element.type = elementTypeOf(json);
    // Positions are only made finite, not limited to the board's surface.
    element.x = finiteOr(common::requiredNumber(json, "x"), 0);
    element.y = finiteOr(common::requiredNumber(json, "y"), 0);
    element.width = sideOf(common::requiredNumber(json, "width"), 200);
    element.height = sideOf(common::requiredNumber(json, "height"), 100);
    element.content = common::requiredString(json, "content");
    // The group's id is taken as it stands; whether such an element exists is not checked here.
    element.groupId = common::optionalString(json, "groupId");
    element.color = colorOf(json);
    if (const Json *properties = common::presentValue(json, "properties")) {
        if (!properties->is_object())
            throw common::JsonFieldError("\"properties\" must be an object or null");
        // The whole object is copied, so keys this code knows nothing about survive loading and
        // saving.
        element.properties = *properties;   // every key, in its order
    }
    return element;
}

// Neither end is looked up among the elements, so a connection can load although its fromId or
// toId names none of them.
CanvasConnection CanvasConnection::fromJson(const Json &json)
{
    common::requiredObject(json, "connection");
    CanvasConnection connection;
    connection.id = common::requiredString(json, "id");
    connection.fromId = common::requiredString(json, "fromId");
    connection.toId = common::requiredString(json, "toId");
    // An absent label becomes empty text and is saved as "" from then on, not as null.
    connection.label = common::optionalString(json, "label").value_or(QString());
    connection.color = colorOf(json);
    return connection;
}

// All or nothing: an exception from a single element or connection leaves the function before any
// board is returned. List order is kept, and repeated ids are not looked for.
ResearchBoardContent ResearchBoardContent::fromJson(const Json &json)
{
    common::requiredObject(json, "board");
    const Json &elementList = common::requiredArray(json, "elements");
    const Json &connectionList = common::requiredArray(json, "connections");
    ResearchBoardContent content;
    content.elements.reserve(elementList.size());
    for (const Json &element : elementList)
        content.elements.push_back(CanvasElement::fromJson(element));
    content.connections.reserve(connectionList.size());
    for (const Json &connection : connectionList)
        content.connections.push_back(CanvasConnection::fromJson(connection));
    return content;
}

ResearchBoardContent ResearchBoardContent::deserialize(const QString &text)
{
    // Empty text stands for a board without elements or connections and never reaches the parser.
    if (text.isEmpty())
        return {};
    return fromJson(common::parseJsonObject(text));
}

Json CanvasElement::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    // The enumerator's number is the stored form, so reordering ElementType would change the
    // meaning of boards already saved. A new last type also needs kLastType and the message in
    // elementTypeOf() to follow.
    json["type"] = static_cast<int>(type);
    json["x"] = x;
    json["y"] = y;
    json["width"] = width;
    json["height"] = height;
    json["content"] = content.toStdString();
    json["groupId"] = optionalText(groupId);
    json["color"] = optionalColor(color);
    json["properties"] = properties;
    return json;
}

Json CanvasConnection::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["fromId"] = fromId.toStdString();
    json["toId"] = toId.toStdString();
    json["label"] = label.toStdString();
    json["color"] = optionalColor(color);
    return json;
}

// A field added to the toJson() methods must be added to serialize() too, at the same place, or
// the two outputs part.
Json ResearchBoardContent::toJson() const
{
    Json elementList = Json::array();
    for (const CanvasElement &element : elements)
        elementList.push_back(element.toJson());
    Json connectionList = Json::array();
    for (const CanvasConnection &connection : connections)
        connectionList.push_back(connection.toJson());
    Json json = Json::object();
    json["elements"] = std::move(elementList);
    json["connections"] = std::move(connectionList);
    return json;
}

// Written field by field rather than through toJson(): a board of thousands of elements would
// otherwise build every key of every element as a JSON object first. The text is the same.
QString ResearchBoardContent::serialize() const
{
    std::string out;
    // A rough starting capacity, not a limit: 10 elements and 5 connections reserve 2000 + 600 +
    // 40 = 2640 bytes, and long notes make the string grow.
    out.reserve(elements.size() * 200 + connections.size() * 120 + 40);
    // Values go through the JSON writer for their quotes and escapes; only the fixed keys are
    // written as literals.
    const auto text = [&out](const QString &value) { out += common::writeJson(Json(value.toStdString())); };
    // std::to_string would cut a coordinate to six decimals; the JSON writer gives the same digits
    // as the toJson() route.
    const auto real = [&out](double value) { out += common::writeJson(Json(value)); };
    const auto color = [&out](const std::optional<quint32> &value) { out += value ? std::to_string(*value) : std::string("null"); };
    out += "{\"elements\":[";
    for (size_t i = 0; i < elements.size(); ++i) {
        const CanvasElement &e = elements[i];
        // The comma goes before every element but the first, so none trails, and an empty list
        // comes out as [].
        out += i == 0 ? "{\"id\":" : ",{\"id\":";
        text(e.id);
        out += ",\"type\":" + std::to_string(int(e.type)) + ",\"x\":";
        real(e.x);
        out += ",\"y\":";
        real(e.y);
        out += ",\"width\":";
        real(e.width);
        out += ",\"height\":";
        real(e.height);
        out += ",\"content\":";
        text(e.content);
        out += ",\"groupId\":";
        if (e.groupId)
            text(*e.groupId);
        else
            out += "null";
        out += ",\"color\":";
        color(e.color);
        out += ",\"properties\":";
        out += common::writeJson(e.properties);
        out += '}';
    }
    out += "],\"connections\":[";
    for (size_t i = 0; i < connections.size(); ++i) {
        const CanvasConnection &c = connections[i];
        out += i == 0 ? "{\"id\":" : ",{\"id\":";
        text(c.id);
        out += ",\"fromId\":";
        text(c.fromId);
        out += ",\"toId\":";
        text(c.toId);
        out += ",\"label\":";
        text(c.label);
        out += ",\"color\":";
        color(c.color);
        out += '}';
    }
    out += "]}";
    return QString::fromStdString(out);
}

} // namespace brevadine::app
