// app/screenplay/screenplay_beats.cpp
#include "app/screenplay/screenplay_beats.h"

#include "common/json_text.h"
#include "export/screenplay/screenplay_paginator.h"

#include <QHash>

#include <algorithm>

namespace brevadine::app {

using screenplay::ScriptDocument;

// Turns a script into beats, one per scene heading, and maps beat statuses to and from text.
// buildScreenplayBeats() reads tag, summary and status from the heading's metadata and groups the
// blocks up to the next heading, then gets page counts from ScreenplayScenePages, which skips
// scenes it counted in the call before. filterScreenplayBeats() and beatTags() work on the
// resulting list without touching the script.
QString beatStatusLabel(ScreenplayBeatStatus status)
{
    switch (status) {
    case ScreenplayBeatStatus::outline: return QStringLiteral("Outline");
    case ScreenplayBeatStatus::draft: return QStringLiteral("Draft");
    case ScreenplayBeatStatus::revised: return QStringLiteral("Revised");
    case ScreenplayBeatStatus::finalised: break;
    }
    return QStringLiteral("Final");
}

// Writes final for the finalised status, which beatStatusFromText() reads back. The beat board's
// column names use this text too.
QString beatStatusStoredText(ScreenplayBeatStatus status)
{
    switch (status) {
    case ScreenplayBeatStatus::outline: return QStringLiteral("outline");
    case ScreenplayBeatStatus::draft: return QStringLiteral("draft");
    case ScreenplayBeatStatus::revised: return QStringLiteral("revised");
    case ScreenplayBeatStatus::finalised: break;
    }
    return QStringLiteral("final");
}

// Matches exactly, with no trimming or case folding: Draft with a capital, like an unknown or
// absent text, gives outline. Both final and finalised are accepted.
ScreenplayBeatStatus beatStatusFromText(const std::optional<QString> &text)
{
    if (!text)
        return ScreenplayBeatStatus::outline;
    if (*text == u"draft")
        return ScreenplayBeatStatus::draft;
    if (*text == u"revised")
        return ScreenplayBeatStatus::revised;
    if (*text == u"final" || *text == u"finalised")
        return ScreenplayBeatStatus::finalised;
    return ScreenplayBeatStatus::outline;
}

QString textForm(ScreenplayBeatStatus status)
{
    // Indexed by the enumerator's number, so the names must stand in the enum's order.
    static const char *const names[] = {"outline", "draft", "revised", "finalised"};
    return QStringLiteral("ScreenplayBeatStatus.") + QString::fromLatin1(names[int(status)]);
}

namespace {

// The entry's text form before trimming: a text as it is, anything else as JSON; none for
// absent or null.
std::optional<QString> rawText(const screenplay::ScriptMetadata &metadata, const char *key)
{
    const common::Json &json = metadata.json();
    const auto entry = json.find(key);
    if (entry == json.end() || entry->is_null())
        return std::nullopt;
    if (entry->is_string())
        return QString::fromStdString(entry->get<std::string>());
    return QString::fromStdString(common::writeJson(*entry));
}

} // namespace

// Blank text counts as absent, so a tag of spaces does not make a beat planned for the filter.
std::optional<QString> metadataText(const screenplay::ScriptMetadata &metadata, const char *key)
{
    std::optional<QString> text = rawText(metadata, key);
    if (!text)
        return std::nullopt;
    *text = text->trimmed();
    return text->isEmpty() ? std::nullopt : text;
}

// Gives one count per scene, in the same order. Each scene needs at least one block, because the
// first block's id is the key.
QList<int> ScreenplayScenePages::pagesOf(const std::vector<ScriptDocument> &scenes)
{
    QList<int> counts;
    counts.reserve(qsizetype(scenes.size()));
    QHash<QString, std::pair<ScriptDocument, int>> known;
    known.reserve(qsizetype(scenes.size()));
    for (const ScriptDocument &scene : scenes) {
        const QString &heading = scene.blocks.front().id;
        const auto kept = m_known.constFind(heading);
        // An old count holds only if the whole scene is equal, not just its heading id, so two
        // scenes that share an id still get counts of their own. A scene that sets to zero pages
        // counts as 1.
        const int pages = kept != m_known.cend() && kept->first == scene
                              ? kept->second
                              : int(std::max<qsizetype>(screenplay::ScreenplayPaginator::paginate(scene).size(), 1));
        counts.push_back(pages);
        known.insert(heading, {scene, pages});
    }
    // Replaced, not merged, so scenes that left the script do not pile up.
    m_known = std::move(known);
    return counts;
}

QList<ScreenplayBeat> buildScreenplayBeats(const ScriptDocument &document, ScreenplayScenePages *pages)
{
    QList<ScreenplayBeat> beats;
    std::vector<QList<screenplay::ScriptBlock>> spans;   // each beat's blocks, its heading first
    for (const screenplay::ScriptBlock &block : document.blocks) {
        if (screenplay::isSceneStart(block.type)) {
            ScreenplayBeat beat;
            beat.blockId = block.id;
            beat.title = block.text.trimmed();
            if (beat.title.isEmpty())
                beat.title = QStringLiteral("(untitled beat)");
            beat.beatTag = metadataText(block.metadata, "beatTag");
            beat.summary = metadataText(block.metadata, "summary");
            beat.status = beatStatusFromText(rawText(block.metadata, "status"));
            beats.push_back(std::move(beat));
            spans.emplace_back();
        }
        // Blocks ahead of the first heading belong to no beat and are dropped. A heading has just
        // opened its span above, so it goes in first, as pagesOf() needs.
        if (!spans.empty())
            spans.back().push_back(block);
    }
    // Each scene set on pages of its own: its length, wherever the script's page breaks fall.
    std::vector<ScriptDocument> scenes;
    scenes.reserve(spans.size());
    for (QList<screenplay::ScriptBlock> &span : spans)
        scenes.push_back(document.copyWithBlocks(std::move(span)));
    // Without a caller's cache a temporary one serves, and every scene is paginated.
    ScreenplayScenePages once;
    const QList<int> counts = (pages ? pages : &once)->pagesOf(scenes);
    for (qsizetype k = 0; k < beats.size(); ++k)
        beats[k].pageCount = counts[k];
    return beats;
}

QList<ScreenplayBeat> filterScreenplayBeats(const QList<ScreenplayBeat> &beats, const ScreenplayBeatFilter &filter)
{
    QList<ScreenplayBeat> kept;
    for (const ScreenplayBeat &beat : beats) {
        if (filter.status && *filter.status != beat.status)
            continue;
        // The conditions add up. A beat without a tag never equals a chosen tag, so a tag filter
        // together with unplannedOnly keeps nothing.
        if (filter.tag && beat.beatTag != filter.tag)
            continue;
        if (filter.unplannedOnly && (beat.beatTag || beat.summary))
            continue;
        kept.push_back(beat);
    }
    return kept;
}

QStringList beatTags(const QList<ScreenplayBeat> &beats)
{
    QStringList tags;
    for (const ScreenplayBeat &beat : beats)
        if (beat.beatTag && !tags.contains(*beat.beatTag))
            tags.push_back(*beat.beatTag);
    std::sort(tags.begin(), tags.end());   // by character code: capitals first
    return tags;
}

} // namespace brevadine::app
