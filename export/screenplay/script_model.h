// export/screenplay/script_model.h: a screenplay or stage play in memory: an ordered list of
// typed blocks under a format profile. Plain values: an edit builds new blocks and a new list,
// so undo snapshots share whatever did not change.
#pragma once

#include "common/json_text.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace brevadine::screenplay {

enum class ScriptFormatProfile { screen, stage };

// The order is the order of every element menu.
enum class ScriptElementType {
    sceneHeading,
    action,
    character,
    dialogue,
    parenthetical,
    transition,
    shot,
    centeredText,
    act,
    scene,
    stageDirection,
    songLyric,
};
inline constexpr int kScriptElementTypeCount = 12;

enum class ScriptTextAlign { left, center, right };

// "stage" gives a stage play; every other text, an empty one included, a screenplay.
[[nodiscard]] ScriptFormatProfile profileFromStored(const QString &text);
[[nodiscard]] QString profileName(ScriptFormatProfile profile);
[[nodiscard]] QString textForm(ScriptFormatProfile profile);

// The stored form is the value's name ("sceneHeading", "songLyric").
[[nodiscard]] QString elementTypeName(ScriptElementType type);
[[nodiscard]] std::optional<ScriptElementType> elementTypeFromName(const QString &name);
// The label the editor, its menus and the find results show.
[[nodiscard]] QString elementTypeLabel(ScriptElementType type);
[[nodiscard]] QString textForm(ScriptElementType type);
// Scene headings, acts and stage scenes open a new scene.
[[nodiscard]] bool isSceneStart(ScriptElementType type);

[[nodiscard]] QString textForm(ScriptTextAlign align);

struct ScriptElementLayout
{
    double indentInches = 0;
    ScriptTextAlign align = ScriptTextAlign::left;
    bool upper = false;

    friend bool operator==(const ScriptElementLayout &, const ScriptElementLayout &) = default;
};
[[nodiscard]] size_t qHash(const ScriptElementLayout &layout, size_t seed = 0);
[[nodiscard]] QString textForm(const ScriptElementLayout &layout);

// A block's extra data (synopsis, beat tag, imported paragraph attributes): a JSON object
// shared between copies of a block and never changed once made. Entries compare regardless of
// their order.
class ScriptMetadata
{
public:
    ScriptMetadata() = default;   // empty: most blocks have no entries, so theirs holds no map to count
    explicit ScriptMetadata(common::Json object);   // a non-object gives the empty map

    [[nodiscard]] const common::Json &json() const { return m_json ? *m_json : emptyJson(); }
    [[nodiscard]] bool isEmpty() const { return !m_json; }   // only maps with entries are held
    [[nodiscard]] bool sharesWith(const ScriptMetadata &other) const { return m_json == other.m_json; }
    // The text of one entry, or an empty text when the entry is absent or not a text.
    [[nodiscard]] QString text(const char *key) const;
    // A copy with the entry set, or removed when `value` is empty.
    [[nodiscard]] ScriptMetadata withText(const char *key, const QString &value) const;

    friend bool operator==(const ScriptMetadata &a, const ScriptMetadata &b);

private:
    static const common::Json &emptyJson();

    std::shared_ptr<const common::Json> m_json;
};
[[nodiscard]] size_t qHash(const ScriptMetadata &metadata, size_t seed = 0);

struct ScriptBlock;

// The fields a copy replaces; an absent field keeps the block's value.
struct ScriptBlockChanges
{
    std::optional<QString> id;
    std::optional<ScriptElementType> type;
    std::optional<QString> text;
    std::optional<ScriptMetadata> metadata;
};

struct ScriptBlock
{
    QString id;
    ScriptElementType type = ScriptElementType::action;
    QString text;
    ScriptMetadata metadata;

    [[nodiscard]] ScriptBlock copyWith(const ScriptBlockChanges &changes = {}) const;

    friend bool operator==(const ScriptBlock &, const ScriptBlock &) = default;
};
[[nodiscard]] size_t qHash(const ScriptBlock &block, size_t seed = 0);
[[nodiscard]] QString textForm(const ScriptBlock &block);

struct ScriptDocument
{
    ScriptFormatProfile profile = ScriptFormatProfile::screen;
    QList<ScriptBlock> blocks;   // reading order; implicitly shared, so copies cost nothing

    [[nodiscard]] ScriptDocument copyWithBlocks(QList<ScriptBlock> newBlocks) const
    {
        return ScriptDocument{profile, std::move(newBlocks)};
    }

    friend bool operator==(const ScriptDocument &, const ScriptDocument &) = default;
};
[[nodiscard]] size_t qHash(const ScriptDocument &document, size_t seed = 0);
[[nodiscard]] QString textForm(const ScriptDocument &document);

} // namespace brevadine::screenplay
