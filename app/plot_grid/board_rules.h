// app/plot_grid/board_rules.h: what the corkboard and the plot grid compute from their
// lists: scenes in manuscript order, a chapter's counts, the note at each thread and scene, and
// the threads' colours.
#pragma once

#include "protocol/records.h"

#include <QColor>
#include <QHash>

#include <array>
#include <optional>

namespace brevadine::app {

// A copy of the chapter's scenes by sortOrder; a missing list counts as empty.
[[nodiscard]] protocol::RecordList<protocol::Scene> scenesInOrder(const protocol::Chapter &chapter);
// "3 scenes · 1200 words": the count, "scene" for one, and the sum of the word counts.
[[nodiscard]] QString chapterSummaryText(const protocol::Chapter &chapter);

// One column of the grid: a scene and the title of its chapter.
struct PlotGridColumn
{
    protocol::Scene scene;
    QString chapterTitle;
};

// Chapters by sortOrder, then each chapter's scenes in order.
[[nodiscard]] std::vector<PlotGridColumn> orderedSceneColumns(const protocol::RecordList<protocol::Chapter> &chapters);

// The cells by "<thread id>|<scene id>"; of two cells at one place, the later in the list wins.
using PlotCellIndex = QHash<QString, protocol::PlotThreadCell>;
[[nodiscard]] QString plotCellKey(const protocol::Uuid &threadId, const protocol::Uuid &sceneId);
[[nodiscard]] PlotCellIndex indexPlotCells(const protocol::RecordList<protocol::PlotThreadCell> &cells);

// The colours new threads take in turn.
inline constexpr std::array<const char *, 8> kNewThreadColors{"#8E6DAD", "#4E86C6", "#4CA57D", "#C6893F",
                                                             "#C25B5B", "#5BA6A6", "#B0567F", "#7E8A3C"};
// The colour of the next thread when `loaded` threads are there.
[[nodiscard]] QString newThreadColor(qsizetype loaded);

// "#RRGGBB" (opaque) or "#AARRGGBB", any "#" and spaces around ignored; none for anything else.
[[nodiscard]] std::optional<QColor> parseThreadColor(const std::optional<QString> &text);

} // namespace brevadine::app
