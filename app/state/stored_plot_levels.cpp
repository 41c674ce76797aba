// app/state/stored_plot_levels.cpp
#include "app/state/stored_plot_levels.h"

#include "app/state/plot_tree_cache.h"
#include "protocol/client/client.h"

#include <algorithm>

namespace brevadine::app {

using namespace protocol;

namespace {

// An absent list and a list without the id both give none. The match is returned as a copy,
// because the plot that owns the list is a local of the calling coroutine and is gone once that
// finishes.
template<typename Level>
std::optional<Level> plotLevelWithId(const std::optional<RecordList<Level>> &levels, const Uuid &id)
{
    if (!levels)
        return std::nullopt;
    const auto found = std::ranges::find(*levels, id, &Level::id);
    return found != levels->end() ? std::optional(*found) : std::nullopt;
}

} // namespace

// Fetches the whole plot to pick one level out of it. A failed request throws through to the
// caller, so none is kept for a plot or book that is no longer there.
QCoro::Task<std::optional<PlotBook>> storedPlotBook(Client &client, Uuid plotId, Uuid bookId)
{
    const std::optional<Plot> plot = co_await client.plot.getPlot(plotId);
    std::optional<PlotBook> book;
    if (plot)
        book = plotLevelWithId(plot->books, bookId);
    co_return book;
}

QCoro::Task<std::optional<PlotPart>> storedPlotPart(Client &client, Uuid plotId, Uuid partId)
{
    const std::optional<Plot> plot = co_await client.plot.getPlot(plotId);
    std::optional<PlotPart> part;
    if (plot)
        part = plotLevelWithId(plot->parts, partId);
    co_return part;
}

QCoro::Task<std::optional<PlotChapter>> storedPlotChapter(Client &client, Uuid plotId, Uuid chapterId)
{
    const std::optional<Plot> plot = co_await client.plot.getPlot(plotId);
    std::optional<PlotChapter> chapter;
    // candidateChapters hands out pointers, so plot has to stay alive through the loop and the hit
    // is copied out. There is no early exit: should an id occur twice, the last one wins.
    if (plot)
        for (const PlotChapter *each : candidateChapters(*plot))
            if (each->id == chapterId)
                chapter = *each;
    co_return chapter;
}

QCoro::Task<std::optional<PlotScene>> storedPlotScene(Client &client, Uuid plotId, Uuid sceneId)
{
    const std::optional<Plot> plot = co_await client.plot.getPlot(plotId);
    std::optional<PlotScene> scene;
    // Scenes are reached only through their chapters. A chapter without a scene list yields none
    // from plotLevelWithId, and the search goes on with the next.
    if (plot)
        for (const PlotChapter *each : candidateChapters(*plot))
            if (std::optional<PlotScene> found = plotLevelWithId(each->scenes, sceneId))
                scene = std::move(found);
    co_return scene;
}

} // namespace brevadine::app
