// app/local/op_type.h: the 64 kinds of queued write. The stored form is the name; the order is
// the replay's dispatch order and is never stored, so a kind may only be appended.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace brevadine::app {

enum class OpType {
    saveSceneContent, renameScene, renameChapter, renameDraft, renameBook, deleteScene, deleteChapter, deleteDraft,
    deleteBook, createScene, createChapter, createDraft, createBook, reorderScene, createPart, renamePart,
    deletePart, assignChapterToPart, reorderParts, createWorldNode, updateWorldNode, deleteWorldNode, moveWorldNode, createMindMap,
    updateMindMap, deleteMindMap, createResearchBoard, updateResearchBoard, deleteResearchBoard, createPlot, updatePlot, archivePlot,
    deletePlot, createPlotBook, updatePlotBook, deletePlotBook, createPlotChapter, updatePlotChapter, deletePlotChapter, createPlotScene,
    updatePlotScene, deletePlotScene, createPlotPart, updatePlotPart, deletePlotPart, assignPlotChapterToPart, createTimeline, updateTimeline,
    deleteTimeline, createTimelineEvent, updateTimelineEvent, deleteTimelineEvent, createTimelineLane, updateTimelineLane, deleteTimelineLane, createNote,
    updateNote, deleteNote, createPlanningFolder, updatePlanningFolder, deletePlanningFolder, createTask, updateTask, saveScreenplayBlocks,
};

inline constexpr int kOpTypeCount = 64;

[[nodiscard]] std::string_view opTypeName(OpType type);
[[nodiscard]] std::optional<OpType> opTypeFromName(std::string_view name);
// "OpType." and the name.
[[nodiscard]] QString opTypeText(OpType type);
// The kinds whose later entry for one entity supersedes the earlier ones.
[[nodiscard]] bool isCompactedKind(OpType type);

} // namespace brevadine::app
