// app/tools/name_results.h: how the name generator reads its results and files a name in the
// world builder. A result is normally a name and a short note in parentheses; the model may write
// anything, so every reader here takes any text.
#pragma once

#include "protocol/records.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brevadine::app::nameResults {

// The text before the first "(" (all of it without one), trimmed.
[[nodiscard]] QString bareName(const QString &result);
// The text strictly between the first "(" and the first ")", untrimmed; none unless that ")"
// stands after that "(".
[[nodiscard]] std::optional<QString> note(const QString &result);

// "Character", "Place" and "Organization" become entries of the world; "Title" and others none.
[[nodiscard]] std::optional<protocol::WorldNodeType> worldNodeTypeFor(const QString &nameType);
// The lower-case folder names that take entries of that type; empty for the other types.
[[nodiscard]] QStringList folderNamesFor(protocol::WorldNodeType type);

// Where a new entry goes among the project's nodes: the first folder, in the given order, whose
// whole lower-cased name is one of the type's folder names, at the end of its children; without
// one, at the end of the top level (every kind of node counted).
struct FilingPlace
{
    std::optional<protocol::WorldNode> folder;
    qint64 sortOrder = 0;
};
[[nodiscard]] FilingPlace filingPlace(const std::vector<protocol::WorldNode> &nodes, protocol::WorldNodeType type);

// A history entry's results text as the list of names; empty unless a JSON array, and only its
// texts are kept.
[[nodiscard]] QStringList decodeResults(const QString &resultsJson);

} // namespace brevadine::app::nameResults
