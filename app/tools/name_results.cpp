// app/tools/name_results.cpp
#include "app/tools/name_results.h"

#include "common/json_text.h"

namespace brevadine::app::nameResults {

using protocol::WorldNodeType;

// Splits a generated result into name and note, and works out where a name belongs in the world
// tree. A result reads like "Aldric (noble ruler)": the name is the trimmed text before the first
// bracket, or the whole text without one. For filing, the kind of name gives a node type, the type
// gives the accepted folder names, and filingPlace looks for such a folder among the nodes.
QString bareName(const QString &result)
{
    const qsizetype open = result.indexOf(u'(');
    return (open < 0 ? result : result.left(open)).trimmed();
}

std::optional<QString> note(const QString &result)
{
    const qsizetype open = result.indexOf(u'(');
    const qsizetype close = result.indexOf(u')');
    if (open < 0 || close < 0 || close < open)
        return std::nullopt;
    // For "Aldric (noble ruler)" the brackets sit at 7 and 19, so 11 characters are taken from 8.
    // Empty brackets give an empty note, not nullopt.
    return result.mid(open + 1, close - open - 1);
}

// The match is exact and case-sensitive; nullopt means the kind has no node type.
std::optional<WorldNodeType> worldNodeTypeFor(const QString &nameType)
{
    if (nameType == u"Character")
        return WorldNodeType::character;
    if (nameType == u"Place")
        return WorldNodeType::location;
    if (nameType == u"Organization")
        return WorldNodeType::business;
    return std::nullopt;
}

// Entries must be lower case, since filingPlace lowers the node's name before comparing.
QStringList folderNamesFor(WorldNodeType type)
{
    switch (type) {
    case WorldNodeType::character:
        return {QStringLiteral("characters"), QStringLiteral("character")};
    case WorldNodeType::location:
        return {QStringLiteral("locations"), QStringLiteral("location"), QStringLiteral("places"), QStringLiteral("place")};
    case WorldNodeType::business:
        return {QStringLiteral("organizations"), QStringLiteral("organization"), QStringLiteral("businesses"), QStringLiteral("business")};
    default:
        return {};
    }
}

FilingPlace filingPlace(const std::vector<protocol::WorldNode> &nodes, WorldNodeType type)
{
    const QStringList names = folderNamesFor(type);
    FilingPlace place;
    for (const protocol::WorldNode &node : nodes)
        if (node.type == WorldNodeType::folder && names.contains(node.name.toLower())) {
            place.folder = node;
            // The first match in node order wins, whatever its position in the name list.
            break;
        }
    const std::optional<protocol::Uuid> parent = place.folder ? std::optional(place.folder->id) : std::nullopt;
    // The count of nodes sharing the parent becomes the sort order: three siblings give 3.
    place.sortOrder = std::ranges::count_if(nodes, [&](const protocol::WorldNode &node) { return node.parentId == parent; });
    return place;
}

QStringList decodeResults(const QString &resultsJson)
{
    QStringList names;
    try {
        const common::Json list = common::parseJson(resultsJson.toStdString());
        if (!list.is_array())
            return names;
        // Items that are not strings are skipped, and the rest keep their order.
        for (const common::Json &item : list)
            if (item.is_string())
                names << QString::fromStdString(item.get<std::string>());
    } catch (const std::exception &) {
        // Written by the server from the names it handled: anything else shows no names.
    }
    return names;
}

} // namespace brevadine::app::nameResults
