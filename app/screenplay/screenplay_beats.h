// app/screenplay/screenplay_beats.h: the beats of a script, derived afresh from its blocks: one
// per scene, its tag, summary and planning status read from the metadata of the block that
// opens the scene. Nothing of a beat is stored apart from that block.
#pragma once

#include "export/screenplay/script_model.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace brevadine::app {

enum class ScreenplayBeatStatus { outline, draft, revised, finalised };
inline constexpr std::array kScreenplayBeatStatuses{ScreenplayBeatStatus::outline, ScreenplayBeatStatus::draft,
                                                    ScreenplayBeatStatus::revised, ScreenplayBeatStatus::finalised};
[[nodiscard]] QString beatStatusLabel(ScreenplayBeatStatus status);
// What the workspace writes under "status": "outline", "draft", "revised", "final".
[[nodiscard]] QString beatStatusStoredText(ScreenplayBeatStatus status);
// Compared exactly: "Draft" or " draft" read as outline; "final" and "finalised" as finalised.
[[nodiscard]] ScreenplayBeatStatus beatStatusFromText(const std::optional<QString> &text);
[[nodiscard]] QString textForm(ScreenplayBeatStatus status);

struct ScreenplayBeat
{
    QString blockId;   // the heading block
    QString title;
    std::optional<QString> beatTag;
    std::optional<QString> summary;
    ScreenplayBeatStatus status = ScreenplayBeatStatus::outline;
    int pageCount = 1;

    friend bool operator==(const ScreenplayBeat &, const ScreenplayBeat &) = default;
};

struct ScreenplayBeatFilter
{
    std::optional<ScreenplayBeatStatus> status;
    std::optional<QString> tag;   // exact, case-sensitive
    bool unplannedOnly = false;   // neither tag nor summary
};

// Each scene's page count, kept while the scene stays as it was: after a key in one scene only
// that scene is paginated again. It holds the scenes of the last derivation alone.
class ScreenplayScenePages
{
public:
    // The page count of each scene (each a document of its blocks, heading first), in order.
    [[nodiscard]] QList<int> pagesOf(const std::vector<screenplay::ScriptDocument> &scenes);

private:
    QHash<QString, std::pair<screenplay::ScriptDocument, int>> m_known;   // by the heading's id
};

// One beat per scene start, in script order; blocks before the first belong to none. A beat's
// page count is that of its blocks paginated on their own, at least one; `pages` keeps the counts
// of scenes unchanged since its last use.
[[nodiscard]] QList<ScreenplayBeat> buildScreenplayBeats(const screenplay::ScriptDocument &document, ScreenplayScenePages *pages = nullptr);
[[nodiscard]] QList<ScreenplayBeat> filterScreenplayBeats(const QList<ScreenplayBeat> &beats, const ScreenplayBeatFilter &filter);
// Every distinct tag, in ascending character-code order.
[[nodiscard]] QStringList beatTags(const QList<ScreenplayBeat> &beats);
// A metadata entry as optional text: absent (or JSON null) gives none; any other value its
// text form, trimmed, with an empty result giving none.
[[nodiscard]] std::optional<QString> metadataText(const screenplay::ScriptMetadata &metadata, const char *key);

} // namespace brevadine::app
