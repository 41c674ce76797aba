// app/state/plot_tree_cache.cpp
#include "app/state/plot_tree_cache.h"

#include "app/local/cache_keys.h"
#include "app/providers/provider_container.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// Changes cached plots while the app is offline. A plot may be stored twice, in its project's list
// and as its own outline, and mutatePlot runs one transform on each copy it finds. The patches for
// levels, parts, chapters and scene cards are such transforms; patchPlotList edits the project
// list alone. Because a transform can run twice, on copies that may differ, it must work only from
// the plot it is given and leave its captured values unchanged.
std::vector<Plot> cachedPlots(const CacheStore &store, const Uuid &projectId)
{
    const std::optional<QString> text = store.get(CK::plots(projectId));
    // An absent entry and a stored empty list both come back as an empty vector; a caller that
    // must tell them apart has to look at the store itself.
    if (!text)
        return {};
    return decodedList<Plot>(*text, &Plot::fromJson, "plots");
}

// Every chapter list of the plot rebuilt through `change`: the plot's own and each level's.
Plot withEveryChapter(Plot plot, const std::function<PlotChapter(PlotChapter)> &change)
{
    // A missing chapter list comes back as an empty one, so after withEveryChapter the plot and
    // each of its levels have a list set, even if none was there before.
    const auto rebuilt = [&](const std::optional<RecordList<PlotChapter>> &chapters) {
        RecordList<PlotChapter> list;
        for (const PlotChapter &chapter : chapters.value_or(RecordList<PlotChapter>{}))
            list.push_back(change(chapter));
        return list;
    };
    plot.chapters = rebuilt(plot.chapters);
    RecordList<PlotBook> books;
    for (PlotBook book : plot.books.value_or(RecordList<PlotBook>{})) {
        book.chapters = rebuilt(book.chapters);
        books.push_back(std::move(book));
    }
    plot.books = std::move(books);
    return plot;
}

// A missing list holds no chapter. Callers dereference the optional after a true result, so the
// test for presence has to stay part of this check.
bool holdsChapter(const std::optional<RecordList<PlotChapter>> &chapters, const Uuid &chapterId)
{
    return chapters && std::ranges::find(*chapters, chapterId, &PlotChapter::id) != chapters->end();
}

// The list with the chapter's scene cards edited, the other chapters unchanged.
RecordList<PlotChapter> withScenesEdited(const RecordList<PlotChapter> &chapters, const Uuid &chapterId,
                                         const ListEdit<PlotScene> &edit)
{
    RecordList<PlotChapter> list;
    for (PlotChapter chapter : chapters) {
        if (chapter.id == chapterId)
            chapter.scenes = editedList(chapter.scenes, edit);
        list.push_back(std::move(chapter));
    }
    return list;
}

} // namespace

void patchPlotList(ProviderContainer &container, const Uuid &projectId, const ListEdit<Plot> &edit)
{
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    // With no stored list the edit is applied to an empty one, so adding a plot then stores a list
    // of one. The plot's own outline entry is not touched.
    const RecordList<Plot> plots = editedList(std::optional(RecordList<Plot>(cachedPlots(*store, projectId))), edit);
    store->put(CK::plots(projectId), encodedList<Plot>(plots));
}

void mutatePlot(ProviderContainer &container, const Uuid &projectId, const Uuid &plotId, const PlotTransform &transform)
{
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    if (store->get(CK::plots(projectId))) {
        std::vector<Plot> plots = cachedPlots(*store, projectId);
        const auto it = std::ranges::find(plots, plotId, &Plot::id);
        // A list that lacks the plot is not rewritten. The outline below is tried in either case,
        // so one entry can change without the other.
        if (it != plots.end()) {
            *it = transform(*it);
            store->put(CK::plots(projectId), encodedList(plots));
        }
    }
    // The outline is decoded and transformed from its own text, not copied from the list, so
    // details held only in one of the two copies survive.
    if (const std::optional<QString> outline = store->get(CK::plot(plotId)))
        store->put(CK::plot(plotId), encodedRecord(transform(decodedRecord<Plot>(*outline))));
}

void patchPlotChapter(ProviderContainer &container, const Uuid &projectId, const Uuid &plotId,
                      const ListEdit<PlotChapter> &edit, const std::optional<Uuid> &plotBookId)
{
    mutatePlot(container, projectId, plotId, [&](Plot plot) {
        // Without a level id the edit goes to the plot's own chapters and the levels are left
        // alone. With one, only the level of that id is edited; if none matches, the levels are
        // put back as they were.
        if (!plotBookId) {
            plot.chapters = editedList(plot.chapters, edit);
            return plot;
        }
        RecordList<PlotBook> books;
        for (PlotBook book : plot.books.value_or(RecordList<PlotBook>{})) {
            if (book.id == *plotBookId)
                book.chapters = editedList(book.chapters, edit);
            books.push_back(std::move(book));
        }
        plot.books = std::move(books);
        return plot;
    });
}

void patchPlotScene(ProviderContainer &container, const Uuid &projectId, const Uuid &plotId, const Uuid &chapterId,
                    const ListEdit<PlotScene> &edit)
{
    mutatePlot(container, projectId, plotId, [&](Plot plot) {
        // The plot's own chapters are tried first and end the search. Otherwise each level is
        // checked: if the chapter sits in the second of two levels, the first is copied over
        // unchanged and the second gets the edited cards.
        if (holdsChapter(plot.chapters, chapterId)) {
            plot.chapters = withScenesEdited(*plot.chapters, chapterId, edit);
            return plot;
        }
        RecordList<PlotBook> books;
        for (PlotBook book : plot.books.value_or(RecordList<PlotBook>{})) {
            if (holdsChapter(book.chapters, chapterId))
                book.chapters = withScenesEdited(*book.chapters, chapterId, edit);
            books.push_back(std::move(book));
        }
        plot.books = std::move(books);
        return plot;
    });
}

void patchPlotBookList(ProviderContainer &container, const Uuid &projectId, const Uuid &plotId, const ListEdit<PlotBook> &edit)
{
    mutatePlot(container, projectId, plotId, [&](Plot plot) {
        plot.books = editedList(plot.books, edit);
        return plot;
    });
}

void patchPlotPartList(ProviderContainer &container, const Uuid &projectId, const Uuid &plotId, const ListEdit<PlotPart> &edit)
{
    mutatePlot(container, projectId, plotId, [&](Plot plot) {
        plot.parts = editedList(plot.parts, edit);
        return plot;
    });
}

void clearPartFromChapters(ProviderContainer &container, const Uuid &projectId, const Uuid &plotId, const Uuid &partId)
{
    mutatePlot(container, projectId, plotId, [&](Plot plot) {
        return withEveryChapter(std::move(plot), [&](PlotChapter chapter) {
            // An empty plotPartId never equals a given id, so chapters already without a part pass
            // through unchanged.
            if (chapter.plotPartId == partId)
                chapter.plotPartId.reset();
            return chapter;
        });
    });
}

void patchChapterPart(ProviderContainer &container, const Uuid &projectId, const Uuid &plotId, const Uuid &chapterId,
                      const std::optional<Uuid> &partId)
{
    mutatePlot(container, projectId, plotId, [&](Plot plot) {
        return withEveryChapter(std::move(plot), [&](PlotChapter chapter) {
            // Assigned as given: an empty partId clears the chapter's part, and an id is not
            // checked against the plot's parts.
            if (chapter.id == chapterId)
                chapter.plotPartId = partId;
            return chapter;
        });
    });
}

// The pointers lead into the plot passed in, so they hold only while it lives and its lists are
// not changed; do not pass a temporary and keep the result. With own chapters A and B and two
// levels holding C and D, the order is A, B, C, D.
std::vector<const PlotChapter *> candidateChapters(const Plot &plot)
{
    std::vector<const PlotChapter *> chapters;
    if (plot.chapters)
        for (const PlotChapter &chapter : *plot.chapters)
            chapters.push_back(&chapter);
    if (plot.books)
        for (const PlotBook &book : *plot.books)
            if (book.chapters)
                for (const PlotChapter &chapter : *book.chapters)
                    chapters.push_back(&chapter);
    return chapters;
}

} // namespace brevadine::app
