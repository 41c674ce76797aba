// app/components/manuscript/mention_reports.cpp
#include "app/components/manuscript/mention_reports.h"

namespace brevadine::app {

using protocol::Uuid;

// Turns the matches of one scan into a report and sends it. prepare() gathers the node ids in a
// set, so repeats and order do not count as a change, and compares it with the set kept for the
// scene; an unchanged list that names nodes is still reported, with changed false.
std::optional<MentionReport> MentionReports::prepare(const Uuid &sceneId, const Uuid &projectId,
                                                     const QList<WorldNodeMentionMatch> &matches,
                                                     const protocol::Timestamp &now)
{
    std::set<Uuid> ids;
    for (const WorldNodeMentionMatch &match : matches)
        ids.insert(match.nodeIds.cbegin(), match.nodeIds.cend());
    const auto last = m_lastMentionIds.find(sceneId);
    if (ids.empty() && last != m_lastMentionIds.end() && last->second.empty())
        return std::nullopt;
    MentionReport report;
    report.sceneId = sceneId;
    report.changed = last == m_lastMentionIds.end() || last->second != ids;
    report.mentions = mentionRecords(sceneId, projectId, matches, now);
    // Must follow the comparison above: it moves ids away and overwrites the set that last points
    // to.
    m_lastMentionIds[sceneId] = std::move(ids);
    return report;
}

QCoro::Task<bool> sendMentionReport(const protocol::Client &client, MentionReport report)
{
    try {
        co_await client.worldNodeMention.syncMentions(report.sceneId, report.mentions);
        co_return true;
    } catch (const std::exception &) {
        co_return false;   // no retry and nothing queued: the next scan sends the whole list
    }
}

} // namespace brevadine::app
