// app/state/plot_state.cpp
#include "app/state/plot_state.h"

#include "app/local/cache_keys.h"
#include "app/local/cached_read.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// Supplies the plot and thread data, each provider keyed by the id it is asked for. The project's
// plot list and the single outline wrap their server call in a fetch function and hand it to the
// cache helpers with a cache key and the JSON converters below. Offline plot actions patch the
// entries under those same CK keys, so both sides must keep using them. The plots of a book, the
// threads and the cells go straight to the client.
Client &client(const Ref &ref) { return *ref.read(clientProvider); }

Plot plotFrom(const common::Json &json) { return Plot::fromJson(json); }
common::Json plotJson(const Plot &plot) { return plot.toJson(); }

} // namespace

const Family<FutureProvider<PlotList>, Uuid> plotsProvider = futureFamily<PlotList, Uuid>(
    QStringLiteral("plotsProvider"), [](Ref ref, Uuid projectId) -> QCoro::Task<PlotList> {
        Client &server = client(ref);
        // The lambda is a coroutine, so its captures live in the closure and not in the task it
        // returns. Holding it in a local keeps projectId alive until the await below has finished.
        const std::function<QCoro::Task<std::vector<Plot>>()> fetch = [&server, projectId]() -> QCoro::Task<std::vector<Plot>> {
            co_return co_await server.plot.getPlotsForProject(projectId);
        };
        co_return PlotList(co_await fetchListWithCache<Plot>(ref.read(cacheStoreProvider), CK::plots(projectId), fetch,
                                                             plotFrom, QStringLiteral("plots"), plotJson,
                                                             retryPauses(ref)));
    });

const Family<FutureProvider<std::optional<Plot>>, Uuid> plotProvider = futureFamily<std::optional<Plot>, Uuid>(
    QStringLiteral("plotProvider"), [](Ref ref, Uuid plotId) -> QCoro::Task<std::optional<Plot>> {
        Client &server = client(ref);
        const Fetch<Plot> fetch = [&server, plotId]() -> QCoro::Task<std::optional<Plot>> {
            co_return co_await server.plot.getPlot(plotId);
        };
        // Keyed by the plot alone, while the list above is keyed by project, so one plot can sit
        // in two cache entries.
        co_return co_await fetchWithCache<Plot>(ref.read(cacheStoreProvider), CK::plot(plotId), fetch, plotFrom,
                                                QStringLiteral("plot"), plotJson, retryPauses(ref));
    });

const Family<FutureProvider<PlotList>, Uuid> plotsForBookProvider = futureFamily<PlotList, Uuid>(
    QStringLiteral("plotsForBookProvider"), [](Ref ref, Uuid bookId) -> QCoro::Task<PlotList> {
        co_return co_await client(ref).plot.getPlotsForBook(bookId);
    });

const Family<FutureProvider<RecordList<PlotThread>>, std::optional<Uuid>> plotThreadsProvider =
    futureFamily<RecordList<PlotThread>, std::optional<Uuid>>(
        QStringLiteral("plotThreadsProvider"), [](Ref ref, std::optional<Uuid> projectId) -> QCoro::Task<RecordList<PlotThread>> {
            // Returns before the client is read, so no request is made without a project, and
            // *projectId below has a value.
            if (!projectId)
                co_return RecordList<PlotThread>{};
            co_return co_await client(ref).plotThread.listThreads(*projectId);
        });

const Family<FutureProvider<RecordList<PlotThreadCell>>, std::optional<Uuid>> plotThreadCellsProvider =
    futureFamily<RecordList<PlotThreadCell>, std::optional<Uuid>>(
        QStringLiteral("plotThreadCellsProvider"), [](Ref ref, std::optional<Uuid> projectId) -> QCoro::Task<RecordList<PlotThreadCell>> {
            // The same guard as for the threads: no project gives an empty list and no request.
            if (!projectId)
                co_return RecordList<PlotThreadCell>{};
            co_return co_await client(ref).plotThread.getCells(*projectId);
        });

} // namespace brevadine::app
