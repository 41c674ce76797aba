// app/local/op_type.cpp
#include "app/local/op_type.h"

#include <algorithm>

namespace brevadine::app {
namespace {

// In enumeration order; a test checks every name against its kind.
constexpr std::array<std::string_view, kOpTypeCount> kNames{
    "saveSceneContent", "renameScene", "renameChapter", "renameDraft", "renameBook", "deleteScene", "deleteChapter", "deleteDraft",
    "deleteBook", "createScene", "createChapter", "createDraft", "createBook", "reorderScene", "createPart", "renamePart",
    "deletePart", "assignChapterToPart", "reorderParts", "createWorldNode", "updateWorldNode", "deleteWorldNode", "moveWorldNode", "createMindMap",
    "updateMindMap", "deleteMindMap", "createResearchBoard", "updateResearchBoard", "deleteResearchBoard", "createPlot", "updatePlot", "archivePlot",
    "deletePlot", "createPlotBook", "updatePlotBook", "deletePlotBook", "createPlotChapter", "updatePlotChapter", "deletePlotChapter", "createPlotScene",
    "updatePlotScene", "deletePlotScene", "createPlotPart", "updatePlotPart", "deletePlotPart", "assignPlotChapterToPart", "createTimeline", "updateTimeline",
    "deleteTimeline", "createTimelineEvent", "updateTimelineEvent", "deleteTimelineEvent", "createTimelineLane", "updateTimelineLane", "deleteTimelineLane", "createNote",
    "updateNote", "deleteNote", "createPlanningFolder", "updatePlanningFolder", "deletePlanningFolder", "createTask", "updateTask", "saveScreenplayBlocks",
};

// Renames and updatePlotBook are never dropped: a rename may matter between other writes.
constexpr std::array kCompacted{
    OpType::saveSceneContent, OpType::updateWorldNode, OpType::updateMindMap, OpType::updateResearchBoard,
    OpType::updateTimeline, OpType::updateNote, OpType::updatePlanningFolder, OpType::updateTask,
    OpType::updatePlot, OpType::updatePlotChapter, OpType::updatePlotScene, OpType::updatePlotPart,
};

} // namespace

std::string_view opTypeName(OpType type)
{
    return kNames[static_cast<size_t>(type)];
}

std::optional<OpType> opTypeFromName(std::string_view name)
{
    const auto it = std::ranges::find(kNames, name);
    if (it == kNames.end())
        return std::nullopt;
    return static_cast<OpType>(it - kNames.begin());
}

QString opTypeText(OpType type)
{
    const std::string_view name = opTypeName(type);
    return QStringLiteral("OpType.") + QString::fromLatin1(name.data(), qsizetype(name.size()));
}

bool isCompactedKind(OpType type)
{
    return std::ranges::find(kCompacted, type) != kCompacted.end();
}

} // namespace brevadine::app
