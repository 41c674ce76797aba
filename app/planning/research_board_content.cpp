// app/planning/research_board_content.cpp
#include "app/planning/research_board_content.h"

namespace brevadine::app {

using common::Json;

namespace {

// Turns a research board held in memory into its JSON text, with serialize gathering the elements
// and connections, each of which writes its own object. Optional values go through two small
// helpers that write null when unset, so every object has the same keys whatever is filled in.
Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

// A colour is written as one unsigned number, so 0xFF0000FF becomes 4278190335. A set colour of 0
// stays 0 and remains distinct from null.
Json optionalColor(const std::optional<quint32> &color)
{
    return color ? Json(*color) : Json(nullptr);
}

} // namespace

Json CanvasElement::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    // The type is stored as its number, not by name, so changing the numbers of the enumeration
    // would change what stored boards mean.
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

Json ResearchBoardContent::toJson() const
{
    Json elementList = Json::array();
    for (const CanvasElement &element : elements)
        elementList.push_back(element.toJson());
    Json connectionList = Json::array();
    for (const CanvasConnection &connection : connections)
        connectionList.push_back(connection.toJson());
    Json json = Json::object();
    // The finished lists are moved in, which spares copying every element again; they must not be
    // used after this.
    json["elements"] = std::move(elementList);
    json["connections"] = std::move(connectionList);
    return json;
}

QString ResearchBoardContent::serialize() const
{
    return QString::fromStdString(common::writeJson(toJson()));
}

} // namespace brevadine::app
