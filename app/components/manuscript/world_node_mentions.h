// app/components/manuscript/world_node_mentions.h: where a scene names the project's world nodes.
// The matcher finds each node's name, the distinctive words of a longer name and its tags as whole
// words; the marks put the "worldNode" attribute on exactly those places and take it off
// everywhere else; the records are what the server keeps of a scene's mentions.
#pragma once

#include "protocol/records.h"
#include "richtext/document/delta.h"

#include <QList>
#include <QString>

#include <vector>

namespace brevadine::app {

struct WorldNodeMentionMatch
{
    qsizetype start = 0;   // in the scene's plain text, which is its document offset
    qsizetype length = 0;
    QList<protocol::Uuid> nodeIds;   // in match order, no repeats
    QString matchedText;             // as written in the text

    friend bool operator==(const WorldNodeMentionMatch &, const WorldNodeMentionMatch &) = default;
};

// The mentions in text, by start. Longer names claim their words first; words several nodes share
// become one mention naming all of them. A final line break is never part of a mention.
[[nodiscard]] QList<WorldNodeMentionMatch> findWorldNodeMentionMatches(const QString &text,
                                                                       const std::vector<protocol::WorldNode> &nodes);

// A tree of nodes depth first, each before its children; folders are left out, their children kept.
[[nodiscard]] std::vector<protocol::WorldNode> flattenWorldNodes(const std::vector<protocol::WorldNode> &nodes);

// One edit over the whole scene but its final line break: the matches marked, the mark taken off
// every other run; line breaks keep their line's attributes.
[[nodiscard]] richtext::Delta worldNodeMarks(const QString &text, const QList<WorldNodeMentionMatch> &matches);

// The records of one scan, one per node of each match, all stamped now.
[[nodiscard]] std::vector<protocol::WorldNodeMention> mentionRecords(const protocol::Uuid &sceneId,
                                                                     const protocol::Uuid &projectId,
                                                                     const QList<WorldNodeMentionMatch> &matches,
                                                                     const protocol::Timestamp &now);

// The "world_node_links_visibility" setting and whether links show under it.
enum class WorldNodeLinksVisibility { Off, Always, WhileControlPressed };
[[nodiscard]] bool worldNodeLinksVisible(WorldNodeLinksVisibility visibility, bool ctrlPressed);

} // namespace brevadine::app
