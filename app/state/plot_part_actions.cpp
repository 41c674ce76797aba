// app/state/plot_part_actions.cpp: the grouping levels of a plot outline (parts and book
// levels), online and offline, and the plot-thread grid, online only.
#include "app/state/plot_actions.h"

#include "app/local/connectivity.h"
#include "app/state/action_support.h"
#include "app/state/live_reload.h"
#include "app/state/online_only.h"
#include "app/state/own_fields_save.h"
#include "app/state/plot_state.h"
#include "app/state/plot_tree_cache.h"
#include "app/state/stored_plot_levels.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// Changes to parts and book levels take one of two routes, chosen by readIsOnline at the start of
// each action: a server call, or a patch of the cached plots followed by a queued write. Both
// routes end with the refresh built here, which invalidates the project's plot list and the one
// outline so that they are read again. Offline the patch has to come before the refresh, because
// the invalidated providers read through the cache entries it changes. Thread and cell changes
// have no queued route: they demand a connection first and then invalidate providers of their own.
Refresh plotPartActionsRefreshPlot(ProviderContainer &container, const Uuid &projectId, const Uuid &plotId)
{
    // The ids are copied into the closure, since it is run after awaits, but the container is held
    // by reference and must outlive every Refresh made from it.
    return [&container, projectId, plotId] {
        container.invalidate(plotsProvider(projectId));
        container.invalidate(plotProvider(plotId));
    };
}

QString plotPartActionsJsonText(const Json &json) { return QString::fromStdString(common::writeJson(json)); }

} // namespace

// ---- parts

QCoro::Task<PlotPart> PlotPartActions::createPart(ProviderContainer &container, Uuid projectId, NewPlotPartRequest request)
{
    // Built before the branch because three places need it: the failure wrapper around the server
    // call, the line after that call, and the end of the offline route. An exception from the
    // awaited call skips the plain refresh() below it.
    const Refresh refresh = plotPartActionsRefreshPlot(container, projectId, request.plotId);
    if (readIsOnline(container)) {
        const PlotPart part = co_await invalidatingOnFailure(refresh, nullptr, serverClient(container).plot.createPlotPartFromRequest(request));
        refresh();
        co_return part;
    }
    // Offline the part gets a random id made here. The same id goes into the payload as tempId,
    // which ties the queued create to the row already patched into the cache and returned to the
    // caller.
    const PlotPart local{.id = Uuid::random(), .plotId = request.plotId, .plotBookId = request.plotBookId,
                         .title = request.title, .subtitle = request.subtitle, .createdAt = actionTime(container)};
    const ListEdit<PlotPart> edit{.add = local};
    patchPlotPartList(container, projectId, request.plotId, edit);
    const PlotRequestPayload payload{.tempId = local.id, .plotId = request.plotId, .projectId = projectId,
                                     .requestJson = plotPartActionsJsonText(request.toJson())};
    co_await queueWrite<OpType::createPlotPart>(container, QStringLiteral("create_plot_part"), payload);
    refresh();
    co_return local;
}

// The two routes use the arguments differently. Online the whole part goes to the server with
// basedOn, and fields is not used; offline both travel in the queued payload beside the full part
// JSON.
QCoro::Task<PlotPart> PlotPartActions::updatePart(ProviderContainer &container, Uuid projectId, Uuid plotId, PlotPart part,
                                                  std::optional<QString> basedOn, std::vector<QString> fields)
{
    const Refresh refresh = plotPartActionsRefreshPlot(container, projectId, plotId);
    if (readIsOnline(container)) {
        // The inner lambda captures by reference, which holds because the task is awaited in this
        // same statement, while this coroutine's parameters and the refresh are still alive.
        const PlotPart saved = co_await asOwnSave(container, plotId, [&] {
            return invalidatingOnFailure(refresh, nullptr, serverClient(container).plot.updatePlotPart(part, basedOn));
        });
        refresh();
        co_return saved;
    }
    // The offline counterpart of asOwnSave: the plot is marked as saved from here before the patch
    // and the queued write, not after them.
    liveReloadProvider.notifier(container).markSelfSaved(plotId);
    const ListEdit<PlotPart> edit{.update = part};
    patchPlotPartList(container, projectId, plotId, edit);
    // A save on a version that changes none of the part's fields has nothing to send.
    if (!basedOn || !fields.empty()) {
        // With basedOn set and fields empty, the patch and the refresh still run but no write is
        // queued. With basedOn absent the write is queued even when fields is empty, because then
        // an empty list does not mean that nothing changed.
        const PlotPartPayload payload{.id = part.id, .plotId = plotId, .projectId = projectId,
                                      .partJson = plotPartActionsJsonText(part.toJson()), .basedOn = basedOn, .fields = fields};
        co_await queueWrite<OpType::updatePlotPart>(container, QStringLiteral("update_plot_part"), payload);
    }
    refresh();
    co_return part;
}

// Gives saveOwnFields two ways to act: send, which goes through updatePart and so works online and
// offline, and readStored, which asks the server for the part as it stands there. This is a plain
// function that returns the task, so its parameters are gone while the task runs; that is why the
// lambdas copy the ids, and why the container must outlive the task.
QCoro::Task<PlotPart> PlotPartActions::savePartFields(ProviderContainer &container, Uuid projectId, Uuid plotId, PlotPart shown,
                                                      PlotPart edited)
{
    // The link to the owning plot and the two timestamps are handed over as names to ignore, so
    // they do not count as fields the user edited.
    std::vector<std::string> ignored{"plotId", "plot", "createdAt", "updatedAt"};
    const auto send = [&container, projectId, plotId](PlotPart part, std::optional<QString> basedOn, std::vector<QString> fields) {
        return updatePart(container, projectId, plotId, std::move(part), std::move(basedOn), std::move(fields));
    };
    // The id is copied out of edited here because the next statement moves edited away.
    const auto readStored = [&container, plotId, partId = edited.id] { return storedPlotPart(serverClient(container), plotId, partId); };
    return saveOwnFields(std::move(shown), std::move(edited), std::move(ignored), send, readStored);
}

QCoro::Task<> PlotPartActions::deletePart(ProviderContainer &container, Uuid projectId, Uuid plotId, Uuid partId)
{
    const Refresh refresh = plotPartActionsRefreshPlot(container, projectId, plotId);
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refresh, nullptr, serverClient(container).plot.deletePlotPart(partId));
        refresh();
        co_return;
    }
    // A part is only referred to by its chapters, so they lose the reference first and the part is
    // removed second. In this order the cached plot at no point holds a chapter that points to a
    // part just taken off the list. The queued write names the part alone; the cleared chapters
    // are not queued one by one.
    clearPartFromChapters(container, projectId, plotId, partId);
    const ListEdit<PlotPart> edit{.removeId = partId};
    patchPlotPartList(container, projectId, plotId, edit);
    const ItemPayload payload{.id = partId, .plotId = plotId, .projectId = projectId};
    co_await queueWrite<OpType::deletePlotPart>(container, QStringLiteral("delete_plot_part"), payload);
    refresh();
}

// An empty partId takes the chapter out of its part, and it is passed on as empty to the server
// call, the cache patch and the queued payload alike.
QCoro::Task<> PlotPartActions::assignChapterToPart(ProviderContainer &container, Uuid projectId, Uuid plotId, Uuid chapterId,
                                                   std::optional<Uuid> partId)
{
    const Refresh refresh = plotPartActionsRefreshPlot(container, projectId, plotId);
    if (readIsOnline(container)) {
        co_await asOwnSave(container, plotId, [&] {
            return invalidatingOnFailure(refresh, nullptr, serverClient(container).plot.assignChapterToPart(chapterId, partId));
        });
        refresh();
        co_return;
    }
    liveReloadProvider.notifier(container).markSelfSaved(plotId);
    patchChapterPart(container, projectId, plotId, chapterId, partId);
    const ChapterPartPayload payload{.chapterId = chapterId, .partId = partId, .plotId = plotId, .projectId = projectId};
    co_await queueWrite<OpType::assignPlotChapterToPart>(container, QStringLiteral("assign_plot_part"), payload);
    refresh();
}

// ---- book levels

QCoro::Task<PlotBook> PlotBookActions::createBook(ProviderContainer &container, Uuid projectId, NewPlotBookRequest request)
{
    const Refresh refresh = plotPartActionsRefreshPlot(container, projectId, request.plotId);
    if (readIsOnline(container)) {
        const PlotBook book = co_await invalidatingOnFailure(refresh, nullptr, serverClient(container).plot.createPlotBookFromRequest(request));
        refresh();
        co_return book;
    }
    // A request without a number shows as level 1 in the cache, whatever levels exist already. The
    // queued JSON is made from the request itself, so this default is not written into it.
    const PlotBook local{.id = Uuid::random(), .plotId = request.plotId, .title = request.title,
                         .bookNumber = request.bookNumber.value_or(1), .createdAt = actionTime(container)};
    const ListEdit<PlotBook> edit{.add = local};
    patchPlotBookList(container, projectId, request.plotId, edit);
    const PlotRequestPayload payload{.tempId = local.id, .plotId = request.plotId, .projectId = projectId,
                                     .requestJson = plotPartActionsJsonText(request.toJson())};
    co_await queueWrite<OpType::createPlotBook>(container, QStringLiteral("create_plot_book"), payload);
    refresh();
    co_return local;
}

// Follows the same path as updatePart: online the whole level is sent with basedOn, while fields
// matters only to the offline payload and to the choice whether to queue at all.
QCoro::Task<PlotBook> PlotBookActions::updateBook(ProviderContainer &container, Uuid projectId, Uuid plotId, PlotBook book,
                                                  std::optional<QString> basedOn, std::vector<QString> fields)
{
    const Refresh refresh = plotPartActionsRefreshPlot(container, projectId, plotId);
    if (readIsOnline(container)) {
        const PlotBook saved = co_await invalidatingOnFailure(refresh, nullptr, serverClient(container).plot.updatePlotBook(book, basedOn));
        refresh();
        co_return saved;
    }
    const ListEdit<PlotBook> edit{.update = book};
    patchPlotBookList(container, projectId, plotId, edit);
    // A save on a version that changes none of the level's fields has nothing to send.
    if (!basedOn || !fields.empty()) {
        // Skipped for a save with a basedOn version and no changed fields; the cached level is
        // patched and refreshed all the same.
        const PlotBookPayload payload{.id = book.id, .plotId = plotId, .projectId = projectId,
                                      .bookJson = plotPartActionsJsonText(book.toJson()), .basedOn = basedOn, .fields = fields};
        co_await queueWrite<OpType::updatePlotBook>(container, QStringLiteral("update_plot_book"), payload);
    }
    refresh();
    co_return book;
}

QCoro::Task<PlotBook> PlotBookActions::saveBookFields(ProviderContainer &container, Uuid projectId, Uuid plotId, PlotBook shown,
                                                      PlotBook edited)
{
    // A level carries its chapter list inside it, so chapters is ignored here as well; a
    // difference in that list is not taken for an edit of the level itself.
    std::vector<std::string> ignored{"plotId", "plot", "createdAt", "updatedAt", "chapters"};
    const auto send = [&container, projectId, plotId](PlotBook book, std::optional<QString> basedOn, std::vector<QString> fields) {
        return updateBook(container, projectId, plotId, std::move(book), std::move(basedOn), std::move(fields));
    };
    // As for parts, the id has to be copied before edited is moved in the return statement.
    const auto readStored = [&container, plotId, bookId = edited.id] { return storedPlotBook(serverClient(container), plotId, bookId); };
    return saveOwnFields(std::move(shown), std::move(edited), std::move(ignored), send, readStored);
}

QCoro::Task<> PlotBookActions::deleteBook(ProviderContainer &container, Uuid projectId, Uuid plotId, Uuid bookId)
{
    const Refresh refresh = plotPartActionsRefreshPlot(container, projectId, plotId);
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refresh, nullptr, serverClient(container).plot.deletePlotBook(bookId));
        refresh();
        co_return;
    }
    // No step to clear chapters is needed, unlike in deletePart: the cached chapters of a level
    // are stored inside it and go when it is removed.
    const ListEdit<PlotBook> edit{.removeId = bookId};
    patchPlotBookList(container, projectId, plotId, edit);
    const ItemPayload payload{.id = bookId, .plotId = plotId, .projectId = projectId};
    co_await queueWrite<OpType::deletePlotBook>(container, QStringLiteral("delete_plot_book"), payload);
    refresh();
}

// ---- plot threads

namespace {

constexpr auto kThreadRefusal = "Changing the plot grid needs a connection. Try again when you are online.";

// Both providers are keyed by an optional project id, so the id is wrapped to name the same entry
// that the screens read.
void refreshThreads(ProviderContainer &container, const Uuid &projectId)
{
    container.invalidate(plotThreadsProvider(std::optional(projectId)));
    container.invalidate(plotThreadCellsProvider(std::optional(projectId)));
}

} // namespace

QCoro::Task<> PlotThreadActions::create(ProviderContainer &container, Uuid projectId, QString name, QString color)
{
    // Stands before the server call so that a refusal ends the action with nothing sent. The
    // refresh below is reached only when the server call returns without throwing.
    requireConnection(container, kThreadRefusal);
    co_await serverClient(container).plotThread.createThread(projectId, name, color);
    refreshThreads(container, projectId);
}

QCoro::Task<> PlotThreadActions::update(ProviderContainer &container, Uuid projectId, PlotThread thread)
{
    requireConnection(container, kThreadRefusal);
    co_await serverClient(container).plotThread.updateThread(thread);
    refreshThreads(container, projectId);
}

QCoro::Task<> PlotThreadActions::remove(ProviderContainer &container, Uuid projectId, Uuid threadId)
{
    requireConnection(container, kThreadRefusal);
    co_await serverClient(container).plotThread.deleteThread(threadId);
    // The cells are refreshed along with the rows, since the notes of the removed thread are read
    // through the other provider.
    refreshThreads(container, projectId);
}

QCoro::Task<> PlotThreadActions::setCell(ProviderContainer &container, Uuid projectId, Uuid threadId, Uuid sceneId, QString note)
{
    requireConnection(container, kThreadRefusal);
    co_await serverClient(container).plotThread.setCell(threadId, sceneId, note);
    // A note changes no thread row, so only the cells are read again.
    container.invalidate(plotThreadCellsProvider(std::optional(projectId)));
}

} // namespace brevadine::app
