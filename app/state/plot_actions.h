// app/state/plot_actions.h: every write to a plot outline and to the plot-thread grid. The
// outline's writes decide once whether the device is online: online they call the server and
// invalidate the plot list and the plot; offline they patch the cached plots
// (plot_tree_cache.h) and queue an entry, and items made offline carry a temporary id until the
// queue replays. Plot threads are written online only. Errors reach the caller.
#pragma once

#include "protocol/records.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace brevadine::app {

class ProviderContainer;

class PlotActions
{
public:
    static QCoro::Task<protocol::Plot> createPlot(ProviderContainer &container, protocol::NewPlotRequest request);
    // A save naming the version it was based on (`basedOn`) is refused once the plot changed since;
    // offline it is queued with that version and the keys it sets (`fields`), and replayed so.
    static QCoro::Task<protocol::Plot> updatePlot(ProviderContainer &container, protocol::Uuid projectId, protocol::Plot plot,
                                                  std::optional<QString> basedOn = std::nullopt, std::vector<QString> fields = {});
    // The plot's own fields as `edited` has them, saved on the version `shown` is: refused because
    // another device saved the plot since, the fields changed here go onto the stored plot and are
    // sent again (own_fields_save.h). What the editors, the rename and the tree save of a plot.
    static QCoro::Task<protocol::Plot> savePlotFields(ProviderContainer &container, protocol::Uuid projectId, protocol::Plot shown,
                                                      protocol::Plot edited);
    static QCoro::Task<> deletePlot(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid plotId);

    static QCoro::Task<protocol::PlotChapter> createChapter(ProviderContainer &container, protocol::Uuid projectId,
                                                            protocol::NewPlotChapterRequest request);
    // Offline, a chapter inside a book level is reached through its own plotBookId. Based on a
    // version as updatePlot.
    static QCoro::Task<protocol::PlotChapter> updateChapter(ProviderContainer &container, protocol::Uuid projectId,
                                                            protocol::Uuid plotId, protocol::PlotChapter chapter,
                                                            std::optional<QString> basedOn = std::nullopt, std::vector<QString> fields = {});
    // The chapter's own fields as `edited` has them, saved on the version `shown` is, as
    // savePlotFields does for the plot; its cards have saves of their own.
    static QCoro::Task<protocol::PlotChapter> saveChapterFields(ProviderContainer &container, protocol::Uuid projectId,
                                                                protocol::Uuid plotId, protocol::PlotChapter shown,
                                                                protocol::PlotChapter edited);
    static QCoro::Task<> deleteChapter(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid plotId,
                                       protocol::Uuid chapterId);

    static QCoro::Task<protocol::PlotScene> createScene(ProviderContainer &container, protocol::Uuid projectId,
                                                        protocol::Uuid plotId, protocol::NewPlotSceneRequest request);
    // Based on a version as updatePlot.
    static QCoro::Task<protocol::PlotScene> updateScene(ProviderContainer &container, protocol::Uuid projectId,
                                                        protocol::Uuid plotId, protocol::PlotScene scene,
                                                        std::optional<QString> basedOn = std::nullopt, std::vector<QString> fields = {});
    // The card's fields (title, summary, status, its chapter...) as `edited` has them, saved on
    // the version `shown` is, as savePlotFields does for the plot.
    static QCoro::Task<protocol::PlotScene> saveSceneFields(ProviderContainer &container, protocol::Uuid projectId,
                                                            protocol::Uuid plotId, protocol::PlotScene shown, protocol::PlotScene edited);
    static QCoro::Task<> deleteScene(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid plotId,
                                     protocol::Uuid sceneId);
};

class PlotPartActions
{
public:
    static QCoro::Task<protocol::PlotPart> createPart(ProviderContainer &container, protocol::Uuid projectId,
                                                      protocol::NewPlotPartRequest request);
    // Based on a version as PlotActions::updatePlot.
    static QCoro::Task<protocol::PlotPart> updatePart(ProviderContainer &container, protocol::Uuid projectId,
                                                      protocol::Uuid plotId, protocol::PlotPart part,
                                                      std::optional<QString> basedOn = std::nullopt, std::vector<QString> fields = {});
    // The part's title and subtitle as `edited` has them, saved on the version `shown` is.
    static QCoro::Task<protocol::PlotPart> savePartFields(ProviderContainer &container, protocol::Uuid projectId,
                                                          protocol::Uuid plotId, protocol::PlotPart shown, protocol::PlotPart edited);
    // Offline its chapters stay where they are, in no part.
    static QCoro::Task<> deletePart(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid plotId,
                                    protocol::Uuid partId);
    static QCoro::Task<> assignChapterToPart(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid plotId,
                                             protocol::Uuid chapterId, std::optional<protocol::Uuid> partId);
};

class PlotBookActions
{
public:
    static QCoro::Task<protocol::PlotBook> createBook(ProviderContainer &container, protocol::Uuid projectId,
                                                      protocol::NewPlotBookRequest request);
    // Based on a version as PlotActions::updatePlot.
    static QCoro::Task<protocol::PlotBook> updateBook(ProviderContainer &container, protocol::Uuid projectId,
                                                      protocol::Uuid plotId, protocol::PlotBook book,
                                                      std::optional<QString> basedOn = std::nullopt, std::vector<QString> fields = {});
    // The level's own fields as `edited` has them, saved on the version `shown` is; its chapters
    // have saves of their own.
    static QCoro::Task<protocol::PlotBook> saveBookFields(ProviderContainer &container, protocol::Uuid projectId,
                                                          protocol::Uuid plotId, protocol::PlotBook shown, protocol::PlotBook edited);
    // Offline the level's chapters and their cards go with it; parts that named it stay.
    static QCoro::Task<> deleteBook(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid plotId,
                                    protocol::Uuid bookId);
};

// Online only: no cache, no queue, no event; refused offline. A failure leaves everything unrefreshed.
class PlotThreadActions
{
public:
    static QCoro::Task<> create(ProviderContainer &container, protocol::Uuid projectId, QString name, QString color);
    static QCoro::Task<> update(ProviderContainer &container, protocol::Uuid projectId, protocol::PlotThread thread);
    static QCoro::Task<> remove(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid threadId);
    static QCoro::Task<> setCell(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid threadId,
                                 protocol::Uuid sceneId, QString note);
};

} // namespace brevadine::app
