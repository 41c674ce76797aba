// app/state/stored_plot_levels.h: a plot's book levels, parts, chapters and scene cards as the
// server holds them now, read past the cache: what a save refused because another device saved
// the record since puts its own fields on. The online save and the queue's replay read them alike.
#pragma once

#include "protocol/records.h"

#include <QCoroTask>

#include <optional>

namespace brevadine::protocol {
class Client;
}

namespace brevadine::app {

// Each is none once the plot or the record in it is gone.
QCoro::Task<std::optional<protocol::PlotBook>> storedPlotBook(protocol::Client &client, protocol::Uuid plotId, protocol::Uuid bookId);
QCoro::Task<std::optional<protocol::PlotPart>> storedPlotPart(protocol::Client &client, protocol::Uuid plotId, protocol::Uuid partId);
QCoro::Task<std::optional<protocol::PlotChapter>> storedPlotChapter(protocol::Client &client, protocol::Uuid plotId,
                                                                    protocol::Uuid chapterId);
QCoro::Task<std::optional<protocol::PlotScene>> storedPlotScene(protocol::Client &client, protocol::Uuid plotId, protocol::Uuid sceneId);

} // namespace brevadine::app
