// app/writing_panels/writing_tool.cpp
#include "app/writing_panels/writing_tool.h"

#include <array>
#include <string_view>

namespace brevadine::app {
namespace {

// Keeps one constant row of facts per writing tool and answers the toolbar's questions from it. A
// tool's enumerator value is its index in the table, so label, icon, switch, shortcut and panel
// key are read straight through row(), while a pressed key is matched by scanning the rows. The
// table is fixed at compile time, so calls need no order. A new tool needs an enumerator, a row at
// the same position and a raised kWritingToolCount.
struct ToolRow
{
    WritingTool tool;
    std::string_view label;
    std::string_view icon;
    // Letters are stored in upper case, because the lookup raises the pressed key before
    // comparing; a lower-case letter here would never match.
    char shortcut;
    std::string_view key;   // the panel key, or its prefix when the panel is made per scene
    bool perScene;
    ToolSwitch shownWhile;
};

// In the enumeration's order: the index is stored.
constexpr std::array<ToolRow, kWritingToolCount> kTools{{
    {WritingTool::goals, "Goals & Insights", "insights_rounded", 'G', "goals", false, ToolSwitch::none},
    {WritingTool::questTracker, "Quest Tracker", "emoji_events_rounded", 'Q', "quest_tracker", false, ToolSwitch::quests},
    {WritingTool::tags, "Scene Tags", "sell_rounded", 'A', "tags", false, ToolSwitch::none},
    {WritingTool::world, "World Building", "public_rounded", 'W', "world", false, ToolSwitch::none},
    {WritingTool::timeline, "Timeline Events", "history_edu_rounded", 'L', "timeline", false, ToolSwitch::none},
    {WritingTool::comments, "Comments", "chat_bubble_outline_rounded", 'C', "comments_", true, ToolSwitch::none},
    {WritingTool::trackChanges, "Track Changes", "track_changes_rounded", 'T', "track_changes_", true, ToolSwitch::none},
    {WritingTool::search, "Search Manuscript", "search_rounded", 'S', "search", false, ToolSwitch::none},
    {WritingTool::spellcheck, "Spellcheck", "spellcheck_rounded", 'K', "spellcheck", false, ToolSwitch::none},
    {WritingTool::revisions, "Snapshots", "history_rounded", 'R', "revisions_", true, ToolSwitch::none},
    {WritingTool::settings, "Settings", "settings_outlined", ',', "settings", false, ToolSwitch::none},
    {WritingTool::aiAssist, "AI Assist", "auto_awesome_rounded", 'I', "ai_assist_", true, ToolSwitch::ai},
    {WritingTool::aiChat, "AI Chat", "forum_rounded", 'H', "ai_chat_", true, ToolSwitch::ai},
    {WritingTool::readAloud, "Read Aloud", "volume_up_rounded", 'D', "read_aloud_", true, ToolSwitch::none},
    {WritingTool::blogExport, "Copy for Blog", "rss_feed_rounded", 'B', "blog_export_", true, ToolSwitch::none},
    {WritingTool::style, "Style Check", "query_stats_rounded", 'Y', "style_", true, ToolSwitch::none},
}};

// Makes no range check: the tool must be a real enumerator, and its row must sit at that value.
// WritingTool::comments is 5, so kTools[5] has to be the comments row.
const ToolRow &row(WritingTool tool) { return kTools[size_t(tool)]; }

QString text(std::string_view view) { return QString::fromLatin1(view.data(), qsizetype(view.size())); }

} // namespace

QString writingToolLabel(WritingTool tool) { return text(row(tool).label); }
QString writingToolIconName(WritingTool tool) { return text(row(tool).icon); }
ToolSwitch writingToolSwitch(WritingTool tool) { return row(tool).shownWhile; }
QChar writingToolShortcut(WritingTool tool) { return QLatin1Char(row(tool).shortcut); }
int writingToolIndex(WritingTool tool) { return int(tool); }
bool writingToolKeepsPanel(WritingTool tool) { return !row(tool).perScene; }

std::optional<WritingTool> writingToolForShortcut(QChar key)
{
    // 'g' becomes 'G' and finds the goals, while ',' has no upper case and stays as it is. The
    // first matching row wins, so two tools must not share a shortcut.
    const QChar upper = key.toUpper();
    for (const ToolRow &tool : kTools)
        if (upper == QLatin1Char(tool.shortcut))
            return tool.tool;
    return std::nullopt;
}

std::optional<WritingTool> writingToolAt(qint64 index)
{
    // Tested before the cast, since -1 as size_t would be a huge index; 15 gives the last tool, 16
    // gives none.
    if (index < 0 || index >= kWritingToolCount)
        return std::nullopt;
    return kTools[size_t(index)].tool;
}

QString writingToolPanelKey(WritingTool tool, const std::optional<protocol::Uuid> &sceneId)
{
    const ToolRow &r = row(tool);
    if (!r.perScene)
        return text(r.key);
    // Without a scene the comments get "comments_null", one key shared by all calls that have no
    // scene.
    return text(r.key) + (sceneId ? sceneId->toString() : QStringLiteral("null"));
}

} // namespace brevadine::app
