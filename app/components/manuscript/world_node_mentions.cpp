// app/components/manuscript/world_node_mentions.cpp
#include "app/components/manuscript/world_node_mentions.h"

#include "richtext/document/app_attributes.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace brevadine::app {

using protocol::Uuid;
using protocol::WorldNode;
using richtext::AttributeMap;
using richtext::Delta;

namespace {

// Compares the whole term, so "The" is dropped while "Theo" or "The Mill" is kept.
bool isThe(const QString &term)
{
    return term.compare(u"the", Qt::CaseInsensitive) == 0;
}

// A node's name as stored, the distinctive words of a longer name, then its tags.
QStringList searchTerms(const WorldNode &node)
{
    QStringList candidates{node.name};
    const QStringList words = node.name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // "The Old Mill of Ann" gives the full name, then "Old", "Mill" and "Ann"; "The" is excluded
    // and "of" is too short. A single word is already there as the name.
    if (words.size() >= 2)
        for (const QString &word : words)
            if (word.size() >= 3 && !isThe(word))
                candidates.append(word);
    if (node.tags)
        for (const QString &tag : *node.tags)
            candidates.append(tag);
    QStringList terms;
    // Empty terms must go, since their pattern would match empty spans. The repeat check is
    // case-sensitive, but "Ann" and "ann" find the same spans and add the node's id once.
    for (const QString &term : candidates)
        if (!term.isEmpty() && !isThe(term) && !terms.contains(term))
            terms.append(term);
    return terms;
}

// Whole words by ASCII letters, digits and the underscore: "Ann" in "Ann's" and "(Ann)", not in
// "Anna"; a name is taken literally, whatever characters it holds.
QRegularExpression termPattern(const QString &term)
{
    // The lookarounds consume nothing, so the captured span is exactly the term and can serve as
    // the mention's range.
    return QRegularExpression(QStringLiteral("(?<![A-Za-z0-9_])") + QRegularExpression::escape(term)
                                  + QStringLiteral("(?![A-Za-z0-9_])"),
                              QRegularExpression::CaseInsensitiveOption);
}

} // namespace

QList<WorldNodeMentionMatch> findWorldNodeMentionMatches(const QString &text, const std::vector<WorldNode> &nodes)
{
    // "Ann\n" has a limit of 3; an empty text or a lone line break gives 0 and returns at once.
    const qsizetype limit = text.endsWith(u'\n') ? text.size() - 1 : text.size();
    if (limit < 1)
        return {};
    std::vector<const WorldNode *> ordered;
    for (const WorldNode &node : nodes)
        ordered.push_back(&node);
    // Longest names first; equal lengths keep the list's order.
    std::ranges::stable_sort(ordered, std::ranges::greater(), [](const WorldNode *node) { return node->name.size(); });

    std::vector<bool> claimed(size_t(limit), false);
    std::map<std::pair<qsizetype, qsizetype>, WorldNodeMentionMatch> matches;
    for (const WorldNode *node : ordered) {
        for (const QString &term : searchTerms(*node)) {
            QRegularExpressionMatchIterator found = termPattern(term).globalMatch(text);
            while (found.hasNext()) {
                const QRegularExpressionMatch occurrence = found.next();
                const qsizetype start = occurrence.capturedStart();
                const qsizetype end = occurrence.capturedEnd();
                // The search runs over the full text, so a term that itself ends in a line break
                // could reach past the limit and past the end of claimed.
                if (end > limit)
                    continue;
                // Tested before the claimed check, which would otherwise turn away a second node
                // naming the very same span.
                if (const auto it = matches.find({start, end}); it != matches.end()) {
                    if (!it->second.nodeIds.contains(node->id))
                        it->second.nodeIds.append(node->id);
                    continue;
                }
                if (std::any_of(claimed.begin() + start, claimed.begin() + end, [](bool taken) { return taken; }))
                    continue;
                // With nodes "Old Mill" and "Mill", the text "Old Mill" is claimed as 0 to 8 by
                // the first, so "Mill" at 4 to 8 is refused. A separate "Mill" is claimed by the
                // longer name's word, and the node "Mill" then joins it as a second id.
                std::fill(claimed.begin() + start, claimed.begin() + end, true);
                matches.emplace(std::pair{start, end}, WorldNodeMentionMatch{start, end - start, {node->id}, occurrence.captured()});
            }
        }
    }
    QList<WorldNodeMentionMatch> result;
    for (auto &[span, match] : matches)   // ordered by start: claimed spans never overlap
        result.append(std::move(match));
    return result;
}

std::vector<WorldNode> flattenWorldNodes(const std::vector<WorldNode> &nodes)
{
    std::vector<WorldNode> flat;
    for (const WorldNode &node : nodes) {
        // The copy still carries its children, but the matcher looks only at the nodes of the list
        // it is given, so a tree has to be flattened for the deeper ones to be found.
        if (node.type != protocol::WorldNodeType::folder)
            flat.push_back(node);
        if (node.children) {
            std::vector<WorldNode> below = flattenWorldNodes(*node.children);
            flat.insert(flat.end(), std::make_move_iterator(below.begin()), std::make_move_iterator(below.end()));
        }
    }
    return flat;
}

Delta worldNodeMarks(const QString &text, const QList<WorldNodeMentionMatch> &matches)
{
    const QString key = richtext::app_keys::worldNode.toString();
    const qsizetype end = text.endsWith(u'\n') ? text.size() - 1 : text.size();
    Delta marks;
    // For "Hi\nAnn went\n" with "Ann" at 3, the gap 0 to 3 becomes a clearing retain of 2 and a
    // plain retain of 1; after the mark, 6 to 11 is cleared as one run of 5.
    const auto clearGap = [&](qsizetype from, qsizetype to) {
        while (from < to) {
            if (text.at(from) == u'\n') {
                marks.retain(1);   // a line break keeps its line's attributes
                ++from;
                continue;
            }
            qsizetype runEnd = text.indexOf(u'\n', from);
            // No further line break, or one beyond the gap, ends the run at the gap's end. The run
            // is never empty, because the character at from is not a line break, so the loop
            // advances.
            runEnd = runEnd < 0 || runEnd > to ? to : runEnd;
            // A null value takes the attribute off, whereas a retain without attributes would
            // leave an old mark standing.
            marks.retain(runEnd - from, AttributeMap{{key, richtext::Json(nullptr)}});
            from = runEnd;
        }
    };
    qsizetype cursor = 0;
    // The cursor only moves forward, so the matches must be sorted by start and must not overlap,
    // as findWorldNodeMentionMatches returns them.
    for (const WorldNodeMentionMatch &match : matches) {
        clearGap(cursor, match.start);
        QList<QUuid> ids;
        for (const Uuid &id : match.nodeIds)
            ids.append(id.toQUuid());
        marks.retain(match.length, AttributeMap{{key, richtext::toJson(richtext::worldNodeValue(ids))}});
        cursor = match.start + match.length;
    }
    clearGap(cursor, end);
    return marks;
}

std::vector<protocol::WorldNodeMention> mentionRecords(const Uuid &sceneId, const Uuid &projectId,
                                                       const QList<WorldNodeMentionMatch> &matches,
                                                       const protocol::Timestamp &now)
{
    std::vector<protocol::WorldNodeMention> records;
    // A match shared by two nodes gives two records with the same offset, length and text.
    for (const WorldNodeMentionMatch &match : matches)
        for (const Uuid &nodeId : match.nodeIds) {
            protocol::WorldNodeMention mention;
            mention.worldNodeId = nodeId;
            mention.sceneId = sceneId;
            mention.projectId = projectId;
            // Offset and length count UTF-16 units, as QString does, so a character outside the
            // basic plane counts as two.
            mention.charOffset = match.start;
            mention.charLength = match.length;
            mention.matchedText = match.matchedText;
            mention.updatedAt = now;
            records.push_back(std::move(mention));
        }
    return records;
}

bool worldNodeLinksVisible(WorldNodeLinksVisibility visibility, bool ctrlPressed)
{
    switch (visibility) {
    case WorldNodeLinksVisibility::Off:
        return false;
    case WorldNodeLinksVisibility::Always:
        return true;
    case WorldNodeLinksVisibility::WhileControlPressed:
        return ctrlPressed;
    }
    // Reached only by a value outside the three enumerators, which counts as hidden.
    return false;
}

} // namespace brevadine::app
