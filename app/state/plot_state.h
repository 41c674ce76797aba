// app/state/plot_state.h: what the screens see of a project's plot outlines and plot threads.
// The plot list and each outline read through the cache and stay readable offline (the offline
// plot actions patch those entries, plot_tree_cache.h); the plots of a book and the threads read
// the server only. Values change only by invalidation.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

namespace brevadine::app {

using PlotList = protocol::RecordList<protocol::Plot>;

// Archived plots never reach these lists.
extern const Family<FutureProvider<PlotList>, protocol::Uuid> plotsProvider;
// The full outline; none when the server knows no such plot (the cache is then left alone).
extern const Family<FutureProvider<std::optional<protocol::Plot>>, protocol::Uuid> plotProvider;
extern const Family<FutureProvider<PlotList>, protocol::Uuid> plotsForBookProvider;

// A project's plot-thread rows and their notes; empty without a project.
extern const Family<FutureProvider<protocol::RecordList<protocol::PlotThread>>, std::optional<protocol::Uuid>> plotThreadsProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::PlotThreadCell>>, std::optional<protocol::Uuid>> plotThreadCellsProvider;

} // namespace brevadine::app
