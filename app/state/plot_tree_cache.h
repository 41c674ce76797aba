// app/state/plot_tree_cache.h: the offline plot writes' changes to the cached plots: the list
// of a project's plots (CK.plots) and each plot's outline (CK.plot). A change of one plot is
// made in both entries, each on its own; an entry that is absent is left absent, except the
// plot list, which a patch creates. An entry that does not decode makes the patch throw, before
// the action queues anything. Nothing here sorts or renumbers.
#pragma once

#include "app/state/cached_lists.h"

#include <functional>

namespace brevadine::app {

class ProviderContainer;

using PlotTransform = std::function<protocol::Plot(protocol::Plot)>;

void patchPlotList(ProviderContainer &container, const protocol::Uuid &projectId, const ListEdit<protocol::Plot> &edit);
// The plot in both entries, transformed; written back when found, even unchanged.
void mutatePlot(ProviderContainer &container, const protocol::Uuid &projectId, const protocol::Uuid &plotId,
                const PlotTransform &transform);
// The plot's own chapters, or those of the named book level.
void patchPlotChapter(ProviderContainer &container, const protocol::Uuid &projectId, const protocol::Uuid &plotId,
                      const ListEdit<protocol::PlotChapter> &edit, const std::optional<protocol::Uuid> &plotBookId);
// The scene cards of the chapter, wherever in the plot it sits.
void patchPlotScene(ProviderContainer &container, const protocol::Uuid &projectId, const protocol::Uuid &plotId,
                    const protocol::Uuid &chapterId, const ListEdit<protocol::PlotScene> &edit);
// A removed book level takes its chapters and their cards with it.
void patchPlotBookList(ProviderContainer &container, const protocol::Uuid &projectId, const protocol::Uuid &plotId,
                       const ListEdit<protocol::PlotBook> &edit);
void patchPlotPartList(ProviderContainer &container, const protocol::Uuid &projectId, const protocol::Uuid &plotId,
                       const ListEdit<protocol::PlotPart> &edit);
// Chapters of the part, top-level and in every book level, stay in place without a part.
void clearPartFromChapters(ProviderContainer &container, const protocol::Uuid &projectId, const protocol::Uuid &plotId,
                           const protocol::Uuid &partId);
// The chapter, wherever it sits, into the part given or out of every part.
void patchChapterPart(ProviderContainer &container, const protocol::Uuid &projectId, const protocol::Uuid &plotId,
                      const protocol::Uuid &chapterId, const std::optional<protocol::Uuid> &partId);

// The chapters a lookup walks: the plot's own in order, then each book level's, level by level.
[[nodiscard]] std::vector<const protocol::PlotChapter *> candidateChapters(const protocol::Plot &plot);

} // namespace brevadine::app
