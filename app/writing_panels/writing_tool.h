// app/writing_panels/writing_tool.h: the sixteen tools of the writing toolbar, in the fixed
// order whose index the preference "toolbar_active_tool" stores: never reorder them. One row per
// tool gives its label (tooltip and panel title), icon, workspace shortcut and panel key.
#pragma once

#include "protocol/values/uuid.h"

#include <QString>

#include <optional>

namespace brevadine::app {

enum class WritingTool { goals, questTracker, tags, world, timeline, comments, trackChanges, search, spellcheck, revisions,
                         settings, aiAssist, aiChat, readAloud, blogExport, style };

inline constexpr int kWritingToolCount = 16;

// What decides whether a tool's rail button shows.
enum class ToolSwitch { none, quests, ai };

[[nodiscard]] QString writingToolLabel(WritingTool tool);      // "Goals & Insights"
[[nodiscard]] QString writingToolIconName(WritingTool tool);   // a Material icon name
[[nodiscard]] ToolSwitch writingToolSwitch(WritingTool tool);
// The key pressed with Ctrl+Alt that asks for the tool: a letter, or ',' for the settings.
[[nodiscard]] QChar writingToolShortcut(WritingTool tool);
[[nodiscard]] std::optional<WritingTool> writingToolForShortcut(QChar key);   // either letter case
[[nodiscard]] std::optional<WritingTool> writingToolAt(qint64 index);         // none outside 0 to 15
[[nodiscard]] int writingToolIndex(WritingTool tool);
// Whether the panel is kept across scenes ("search") or made afresh per scene ("comments_" + id).
[[nodiscard]] bool writingToolKeepsPanel(WritingTool tool);
// The panel's key: fixed, or the prefix and the scene id's text ("null" without a scene).
[[nodiscard]] QString writingToolPanelKey(WritingTool tool, const std::optional<protocol::Uuid> &sceneId);

} // namespace brevadine::app
