// app/components/manuscript/mention_reports.h: what a document editor tells the server about the
// world nodes its scenes mention. After each scan the scene's full list replaces the server's
// record of that scene; the ids last reported tell whether the linked-node lists must reload.
#pragma once

#include "app/components/manuscript/world_node_mentions.h"
#include "protocol/client/client.h"

#include <QCoroTask>

#include <map>
#include <optional>
#include <set>

namespace brevadine::app {

struct MentionReport
{
    protocol::Uuid sceneId;
    protocol::RecordList<protocol::WorldNodeMention> mentions;
    bool changed = false;   // other nodes than at the last report of the scene, or the first report
};

class MentionReports
{
public:
    // The report of one scan, or none. The first scan of a scene is always sent, also when it
    // found nothing: a mention deleted while the scene was closed leaves the server's record only
    // so. After that an empty list is sent only when the last report named nodes. (No scan runs
    // while the project's nodes are still loading, so an empty first list is the text's own.)
    [[nodiscard]] std::optional<MentionReport> prepare(const protocol::Uuid &sceneId, const protocol::Uuid &projectId,
                                                       const QList<WorldNodeMentionMatch> &matches,
                                                       const protocol::Timestamp &now);

private:
    std::map<protocol::Uuid, std::set<protocol::Uuid>> m_lastMentionIds;
};

// Sends a report; true once the server has taken it. A failure is dropped: the next scan sends the
// whole list again.
QCoro::Task<bool> sendMentionReport(const protocol::Client &client, MentionReport report);

} // namespace brevadine::app
