// server/planning/plot_tree.h: a plot outline in the record table. Book levels and parts sit
// below the plot; a chapter below its book level when it has one, else below the plot, so that
// deleting a book level deletes its chapters; scene cards below their chapter. A chapter joins a
// part only by naming it. Answers put the lists back.
#pragma once

#include "protocol/records.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

void storePlot(RecordStore &records, protocol::Plot plot, const RecordPlace &projectPlace);
void storePlotBook(RecordStore &records, protocol::PlotBook book, const RecordPlace &plotPlace);
void storePlotPart(RecordStore &records, protocol::PlotPart part, const RecordPlace &plotPlace);
void storePlotChapter(RecordStore &records, protocol::PlotChapter chapter, const RecordPlace &plotPlace);
void storePlotScene(RecordStore &records, protocol::PlotScene scene, const RecordPlace &chapterPlace);

// The plot with its chapters (each with its scene cards), book levels and parts.
[[nodiscard]] protocol::Plot plotWithTree(const RecordStore &records, protocol::Plot plot);
[[nodiscard]] protocol::PlotChapter chapterWithScenes(const RecordStore &records, protocol::PlotChapter chapter);

// Every chapter of the plot: its own, then those of each book level.
[[nodiscard]] std::vector<protocol::PlotChapter> allChaptersOf(const RecordStore &records, const Uuid &plotId);

// Numbers siblings 1, 2, ... and orders them 0, 1, ... after a delete or a move. Each one renumbered
// moves its stamp on: a save of it based on the number it had is refused, not written back.
void renumberPlotChapters(RecordStore &records, const Uuid &containerId, const RecordPlace &plotPlace, const protocol::Timestamp &now);
void renumberPlotScenes(RecordStore &records, const Uuid &chapterId, const RecordPlace &chapterPlace, const protocol::Timestamp &now);

} // namespace brevadine::server
