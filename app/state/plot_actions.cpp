// app/state/plot_actions.cpp: plots, their chapters and scene cards, online and offline.
#include "app/state/plot_actions.h"

#include "app/events/state_events.h"
#include "app/local/cache_keys.h"
#include "app/local/connectivity.h"
#include "app/state/action_support.h"
#include "app/state/live_reload.h"
#include "app/state/own_fields_save.h"
#include "app/state/plot_state.h"
#include "app/state/plot_tree_cache.h"
#include "app/state/stored_plot_levels.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// updatePlot uses this prefix for its server call and savePlotFields for the whole field save, so
// both report in the same words.
constexpr const char *kUpdatePlotError = "Error updating plot: ";

// Used on the offline paths of the updates; online, asOwnSave wraps the call instead. The id
// passed is the plot's, also when a chapter or a scene card is saved.
void markSaved(ProviderContainer &container, const Uuid &id)
{
    liveReloadProvider.notifier(container).markSelfSaved(id);
}

// The returned function runs after a successful write and is also handed to invalidatingOnFailure.
// It holds the ids by copy, but the container by reference, so the container must outlive it. Both
// providers are named because a plot is shown in the project's list and on its own.
Refresh refreshPlot(ProviderContainer &container, const Uuid &projectId, const Uuid &plotId)
{
    return [&container, projectId, plotId] {
        container.invalidate(plotsProvider(projectId));
        container.invalidate(plotProvider(plotId));
    };
}

QString jsonText(const Json &json) { return QString::fromStdString(common::writeJson(json)); }

// The project's plot as the plot list shows it now; none while it loads or failed.
std::optional<Plot> listedPlot(ProviderContainer &container, const Uuid &projectId, const Uuid &plotId)
{
    const AsyncValue<PlotList> plots = container.read(plotsProvider(projectId));
    if (!plots.hasValue())
        return std::nullopt;
    const auto it = std::ranges::find(plots.value(), plotId, &Plot::id);
    // The plot is copied out, so callers can go on reading it after the list is invalidated or
    // reloaded.
    return it != plots.value().end() ? std::optional(*it) : std::nullopt;
}

// An empty title covers both a plot that is not listed and a chapter not found in it. It is used
// for the deletion event, which is fired either way.
QString chapterTitle(const std::optional<Plot> &plot, const Uuid &chapterId)
{
    if (plot)
        for (const PlotChapter *chapter : candidateChapters(*plot))
            if (chapter->id == chapterId)
                return chapter->title;
    return QString();
}

// The chapter that holds the scene card; none when the list does not show it.
const PlotChapter *chapterHolding(const Plot &plot, const Uuid &sceneId)
{
    // Chapters whose scenes are not set are skipped. The pointer returned refers to a chapter of
    // the given plot, so that plot must be kept alive while it is used.
    for (const PlotChapter *chapter : candidateChapters(plot))
        if (chapter->scenes && std::ranges::find(*chapter->scenes, sceneId, &PlotScene::id) != chapter->scenes->end())
            return chapter;
    return nullptr;
}

} // namespace

// ---- plots

QCoro::Task<Plot> PlotActions::createPlot(ProviderContainer &container, NewPlotRequest request)
{
    const Uuid projectId = request.projectId;
    if (readIsOnline(container)) {
        const std::optional<Uuid> bookId = request.bookId;
        // A plot made for a book also belongs in that book's list, so that provider is invalidated
        // when a bookId is given. The new plot's own provider is not named, as its id is not known
        // before the server answers.
        const Refresh refresh = [&container, projectId, bookId] {
            container.invalidate(plotsProvider(projectId));
            if (bookId)
                container.invalidate(plotsForBookProvider(*bookId));
        };
        const Plot plot = co_await invalidatingOnFailure(refresh, "Error creating plot: ",
                                                         serverClient(container).plot.createPlotFromRequest(request));
        AppEvent::fire<PlotCreatedEvent>(container, plot);
        refresh();
        co_return plot;
    }
    // The random id serves three times: in the patched list, as the key of the plot's own cache
    // entry, and as the tempId that ties the queued request to this local copy.
    const Plot local{.id = Uuid::random(), .projectId = projectId, .name = request.name, .description = request.description,
                     .structureTemplate = request.structureTemplate, .color = request.color,
                     .createdAt = actionTime(container)};
    const ListEdit<Plot> edit{.add = local};
    patchPlotList(container, projectId, edit);
    // The list patch alone is not enough: the plot's tab reads the entry stored under the plot's
    // own key.
    container.read(cacheStoreProvider)->put(CK::plot(local.id), encodedRecord(local));
    const PlotRequestPayload payload{.tempId = local.id, .projectId = projectId, .requestJson = jsonText(request.toJson())};
    co_await queueWrite<OpType::createPlot>(container, QStringLiteral("create_plot"), payload);
    container.invalidate(plotsProvider(projectId));
    co_return local;
}

// Online the result is the plot as the server saved it; offline it is the plot passed in,
// unchanged, so it still carries the version it came with.
QCoro::Task<Plot> PlotActions::updatePlot(ProviderContainer &container, Uuid projectId, Plot plot, std::optional<QString> basedOn,
                                          std::vector<QString> fields)
{
    const Refresh refresh = refreshPlot(container, projectId, plot.id);
    if (readIsOnline(container)) {
        // The call is wrapped in a lambda because a QCoro task starts running as soon as it is
        // created; this way it starts when asOwnSave asks for it. Capturing by reference works
        // because this coroutine's frame lives until the awaited save is done.
        const Plot saved = co_await asOwnSave(container, plot.id, [&] {
            // The message depends on basedOn, since a save sent by savePlotFields is already
            // wrapped in reportingFailure with the same prefix.
            return invalidatingOnFailure(refresh, unlessOnVersion(kUpdatePlotError, basedOn),
                                         serverClient(container).plot.updatePlot(plot, basedOn));
        });
        AppEvent::fire<PlotUpdatedEvent>(container, saved);
        refresh();
        co_return saved;
    }
    // The mark is set before the cache is patched and the providers are invalidated, so it is in
    // place when they reload.
    markSaved(container, plot.id);
    const ListEdit<Plot> edit{.update = plot};
    patchPlotList(container, projectId, edit);
    container.read(cacheStoreProvider)->put(CK::plot(plot.id), encodedRecord(plot));
    // A save on a version that changes none of the plot's own fields has nothing to send.
    if (!basedOn || !fields.empty()) {
        // With no basedOn the whole plot is queued, even if fields is empty. With a basedOn and
        // fields {"name"} it is queued too. With a basedOn and no fields this block is skipped,
        // but the cache patch above and the refresh below still happen, so changed chapters show.
        const PlotPayload payload{.id = plot.id, .projectId = projectId, .plotJson = jsonText(plot.toJson()), .basedOn = basedOn, .fields = fields};
        co_await queueWrite<OpType::updatePlot>(container, QStringLiteral("update_plot"), payload);
    }
    refresh();
    co_return plot;
}

QCoro::Task<Plot> PlotActions::savePlotFields(ProviderContainer &container, Uuid projectId, Plot shown, Plot edited)
{
    // Copied out first, because edited is moved into saveOwnFields below while readStored still
    // needs the id.
    const Uuid plotId = edited.id;
    // Its outline has calls of its own; the server keeps the plot's place and making.
    std::vector<std::string> ignored{"projectId", "project", "book", "createdAt", "updatedAt", "chapters", "books", "parts"};
    // This method is no coroutine: it returns the task and its locals are gone while the save may
    // still be running. The lambdas therefore hold the ids by value; a reference capture of
    // projectId or plotId would dangle. The container is held by reference and must outlive the
    // save.
    const auto send = [&container, projectId](Plot plot, std::optional<QString> basedOn, std::vector<QString> fields) {
        return updatePlot(container, projectId, std::move(plot), std::move(basedOn), std::move(fields));
    };
    // The stored plot is read from the server client, not from the cached list, which may be the
    // very copy that was refused as too old.
    const auto readStored = [&container, plotId] { return serverClient(container).plot.getPlot(plotId); };
    return reportingFailure(kUpdatePlotError, saveOwnFields(std::move(shown), std::move(edited), std::move(ignored), send, readStored));
}

QCoro::Task<> PlotActions::deletePlot(ProviderContainer &container, Uuid projectId, Uuid plotId)
{
    // The plot's own provider is left out: invalidating it would make it look up a plot that is
    // gone.
    const Refresh refresh = [&container, projectId] { container.invalidate(plotsProvider(projectId)); };
    if (readIsOnline(container)) {
        // The name has to be read before the call, while the list still shows the plot. If the
        // list is loading or failed, the event carries an empty name.
        const std::optional<Plot> listed = listedPlot(container, projectId, plotId);
        const QString name = listed ? listed->name : QString();
        co_await invalidatingOnFailure(refresh, "Error deleting plot: ", serverClient(container).plot.deletePlot(plotId));
        AppEvent::fire<PlotDeletedEvent>(container, name);
        refresh();
        co_return;
    }
    const ListEdit<Plot> edit{.removeId = plotId};
    patchPlotList(container, projectId, edit);
    // The plot is cached twice, and both copies must go. If this entry stayed,
    // cachedPlanningRecord would still find the deleted plot.
    container.read(cacheStoreProvider)->remove(CK::plot(plotId));
    const ItemPayload payload{.id = plotId, .projectId = projectId};
    co_await queueWrite<OpType::deletePlot>(container, QStringLiteral("delete_plot"), payload);
    refresh();
}

// ---- chapters

QCoro::Task<PlotChapter> PlotActions::createChapter(ProviderContainer &container, Uuid projectId, NewPlotChapterRequest request)
{
    const Refresh refresh = refreshPlot(container, projectId, request.plotId);
    if (readIsOnline(container)) {
        const PlotChapter chapter = co_await invalidatingOnFailure(
            refresh, nullptr, serverClient(container).plot.createPlotChapterFromRequest(request));
        AppEvent::fire<PlotChapterCreatedEvent>(container, chapter);
        refresh();
        co_return chapter;
    }
    // The book and part ids are copied so that the local chapter sits in its level of the outline.
    // Anything else in the request still reaches the server through requestJson.
    const PlotChapter local{.id = Uuid::random(), .plotId = request.plotId, .plotBookId = request.plotBookId,
                            .plotPartId = request.plotPartId, .title = request.title, .createdAt = actionTime(container)};
    const ListEdit<PlotChapter> edit{.add = local};
    patchPlotChapter(container, projectId, request.plotId, edit, request.plotBookId);
    const PlotRequestPayload payload{.tempId = local.id, .plotId = request.plotId, .projectId = projectId,
                                     .requestJson = jsonText(request.toJson())};
    co_await queueWrite<OpType::createPlotChapter>(container, QStringLiteral("create_plot_chapter"), payload);
    refresh();
    co_return local;
}

QCoro::Task<PlotChapter> PlotActions::updateChapter(ProviderContainer &container, Uuid projectId, Uuid plotId, PlotChapter chapter,
                                                    std::optional<QString> basedOn, std::vector<QString> fields)
{
    const Refresh refresh = refreshPlot(container, projectId, plotId);
    if (readIsOnline(container)) {
        // The save is registered under the plot's id, not the chapter's, as for scene cards below.
        const PlotChapter saved = co_await asOwnSave(container, plotId, [&] {
            return invalidatingOnFailure(refresh, nullptr, serverClient(container).plot.updatePlotChapter(chapter, basedOn));
        });
        AppEvent::fire<PlotChapterUpdatedEvent>(container, saved);
        refresh();
        co_return saved;
    }
    markSaved(container, plotId);
    const ListEdit<PlotChapter> edit{.update = chapter};
    patchPlotChapter(container, projectId, plotId, edit, chapter.plotBookId);
    // A save on a version that changes none of the chapter's own fields has nothing to send.
    if (!basedOn || !fields.empty()) {
        // The JSON holds the whole chapter, while fields names the keys this save means to set,
        // for example {"title"} after a new title.
        const PlotChapterPayload payload{.id = chapter.id, .plotId = plotId, .projectId = projectId,
                                         .chapterJson = jsonText(chapter.toJson()), .basedOn = basedOn, .fields = fields};
        co_await queueWrite<OpType::updatePlotChapter>(container, QStringLiteral("update_plot_chapter"), payload);
    }
    refresh();
    co_return chapter;
}

QCoro::Task<PlotChapter> PlotActions::saveChapterFields(ProviderContainer &container, Uuid projectId, Uuid plotId, PlotChapter shown,
                                                        PlotChapter edited)
{
    // Keys that do not count as edits of the chapter: its parents, its times and its cards.
    // plotBookId and plotPartId are not among them, so moving a chapter to another book or part
    // does count.
    std::vector<std::string> ignored{"plotId", "plot", "plotBook", "createdAt", "updatedAt", "scenes"};
    const auto send = [&container, projectId, plotId](PlotChapter chapter, std::optional<QString> basedOn, std::vector<QString> fields) {
        return updateChapter(container, projectId, plotId, std::move(chapter), std::move(basedOn), std::move(fields));
    };
    // The chapter's id is copied in the capture because edited is moved away on the next line and
    // is gone once this method returns.
    const auto readStored = [&container, plotId, chapterId = edited.id] { return storedPlotChapter(serverClient(container), plotId, chapterId); };
    return saveOwnFields(std::move(shown), std::move(edited), std::move(ignored), send, readStored);
}

QCoro::Task<> PlotActions::deleteChapter(ProviderContainer &container, Uuid projectId, Uuid plotId, Uuid chapterId)
{
    const Refresh refresh = refreshPlot(container, projectId, plotId);
    // Read before the branch since both sides need it: online for the title in the event, offline
    // to find the book level that holds the chapter.
    const std::optional<Plot> listed = listedPlot(container, projectId, plotId);
    if (readIsOnline(container)) {
        const QString title = chapterTitle(listed, chapterId);
        co_await invalidatingOnFailure(refresh, nullptr, serverClient(container).plot.deletePlotChapter(chapterId));
        AppEvent::fire<PlotChapterDeletedEvent>(container, title);
        refresh();
        co_return;
    }
    // A chapter in a book level is found there through the list, as a save finds it through
    // its own plotBookId.
    std::optional<Uuid> bookId;
    // Example: a plot has two book levels and the chapter is in the second, so bookId becomes the
    // second level's id. If no level holds it, or the plot is not listed, bookId stays empty and
    // the patch is made without a book.
    if (listed && listed->books)
        for (const PlotBook &book : *listed->books)
            if (book.chapters && std::ranges::find(*book.chapters, chapterId, &PlotChapter::id) != book.chapters->end())
                bookId = book.id;
    const ListEdit<PlotChapter> edit{.removeId = chapterId};
    patchPlotChapter(container, projectId, plotId, edit, bookId);
    // No book id is sent along, so the deletion is queued whether or not the search above found
    // the chapter.
    const ItemPayload payload{.id = chapterId, .plotId = plotId, .projectId = projectId};
    co_await queueWrite<OpType::deletePlotChapter>(container, QStringLiteral("delete_plot_chapter"), payload);
    refresh();
}

// ---- scene cards

QCoro::Task<PlotScene> PlotActions::createScene(ProviderContainer &container, Uuid projectId, Uuid plotId, NewPlotSceneRequest request)
{
    const Refresh refresh = refreshPlot(container, projectId, plotId);
    if (readIsOnline(container)) {
        const PlotScene scene = co_await invalidatingOnFailure(refresh, nullptr,
                                                               serverClient(container).plot.createPlotSceneFromRequest(request));
        AppEvent::fire<PlotSceneCreatedEvent>(container, scene);
        refresh();
        co_return scene;
    }
    // The local card starts as "draft" whatever the request holds; the request itself is queued in
    // full as requestJson.
    const PlotScene local{.id = Uuid::random(), .plotChapterId = request.plotChapterId, .title = request.title,
                          .status = QStringLiteral("draft"), .createdAt = actionTime(container)};
    const ListEdit<PlotScene> edit{.add = local};
    patchPlotScene(container, projectId, plotId, request.plotChapterId, edit);
    // The chapter may have been made offline too. Its plotChapterId is then a temporary id, so the
    // entry that creates the chapter has to be replayed before this one.
    const PlotRequestPayload payload{.tempId = local.id, .plotChapterId = request.plotChapterId, .plotId = plotId,
                                     .projectId = projectId, .requestJson = jsonText(request.toJson())};
    co_await queueWrite<OpType::createPlotScene>(container, QStringLiteral("create_plot_scene"), payload);
    refresh();
    co_return local;
}

QCoro::Task<PlotScene> PlotActions::updateScene(ProviderContainer &container, Uuid projectId, Uuid plotId, PlotScene scene,
                                                std::optional<QString> basedOn, std::vector<QString> fields)
{
    const Refresh refresh = refreshPlot(container, projectId, plotId);
    if (readIsOnline(container)) {
        const PlotScene saved = co_await asOwnSave(container, plotId, [&] {
            return invalidatingOnFailure(refresh, nullptr, serverClient(container).plot.updatePlotScene(scene, basedOn));
        });
        AppEvent::fire<PlotSceneUpdatedEvent>(container, saved);
        refresh();
        co_return saved;
    }
    markSaved(container, plotId);
    const ListEdit<PlotScene> edit{.update = scene};
    patchPlotScene(container, projectId, plotId, scene.plotChapterId, edit);
    // A save on a version that changes none of the card's fields has nothing to send.
    if (!basedOn || !fields.empty()) {
        const PlotScenePayload payload{.id = scene.id, .plotId = plotId, .projectId = projectId, .sceneJson = jsonText(scene.toJson()),
                                       .basedOn = basedOn, .fields = fields};
        co_await queueWrite<OpType::updatePlotScene>(container, QStringLiteral("update_plot_scene"), payload);
    }
    refresh();
    co_return scene;
}

QCoro::Task<PlotScene> PlotActions::saveSceneFields(ProviderContainer &container, Uuid projectId, Uuid plotId, PlotScene shown,
                                                    PlotScene edited)
{
    // The nested plotChapter object is left out, but plotChapterId is not, so moving a card to
    // another chapter is saved as a change of the card.
    std::vector<std::string> ignored{"plotChapter", "createdAt", "updatedAt"};
    const auto send = [&container, projectId, plotId](PlotScene scene, std::optional<QString> basedOn, std::vector<QString> fields) {
        return updateScene(container, projectId, plotId, std::move(scene), std::move(basedOn), std::move(fields));
    };
    const auto readStored = [&container, plotId, sceneId = edited.id] { return storedPlotScene(serverClient(container), plotId, sceneId); };
    return saveOwnFields(std::move(shown), std::move(edited), std::move(ignored), send, readStored);
}

QCoro::Task<> PlotActions::deleteScene(ProviderContainer &container, Uuid projectId, Uuid plotId, Uuid sceneId)
{
    const Refresh refresh = refreshPlot(container, projectId, plotId);
    const std::optional<Plot> listed = listedPlot(container, projectId, plotId);
    // holder points into listed, which therefore has to stay in scope for the rest of this method.
    const PlotChapter *holder = listed ? chapterHolding(*listed, sceneId) : nullptr;
    if (readIsOnline(container)) {
        QString title;
        // The search needs no check for a miss: chapterHolding returns a chapter only when its
        // scenes are set and contain this id. As with plots, the title is taken before the card is
        // deleted.
        if (holder)
            title = std::ranges::find(*holder->scenes, sceneId, &PlotScene::id)->title;
        co_await invalidatingOnFailure(refresh, nullptr, serverClient(container).plot.deletePlotScene(sceneId));
        AppEvent::fire<PlotSceneDeletedEvent>(container, title);
        refresh();
        co_return;
    }
    // Without a holder there is no chapter to patch, for instance while the plot list is still
    // loading. The cache is then left as it is, and the deletion is queued all the same.
    if (holder) {
        const ListEdit<PlotScene> edit{.removeId = sceneId};
        patchPlotScene(container, projectId, plotId, holder->id, edit);
    }
    const ItemPayload payload{.id = sceneId, .plotId = plotId, .projectId = projectId};
    co_await queueWrite<OpType::deletePlotScene>(container, QStringLiteral("delete_plot_scene"), payload);
    refresh();
}

} // namespace brevadine::app
