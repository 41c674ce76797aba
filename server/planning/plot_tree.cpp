// server/planning/plot_tree.cpp
#include "server/planning/plot_tree.h"

#include "server/manuscript/manuscript_tree.h"
#include "server/planning/planning_access.h"

namespace brevadine::server {

using namespace protocol;

// Takes the plot by value, so clearing the nested records leaves the caller's plot intact. Books,
// parts and chapters are records of their own; stored inside the plot as well, they would go out
// of date with the next change to one of them.
void storePlot(RecordStore &records, Plot plot, const RecordPlace &projectPlace)
{
    plot.project = std::nullopt;
    plot.book = std::nullopt;
    plot.chapters.reset();
    plot.books.reset();
    plot.parts.reset();
    const QString search = plot.name;
    records.put(plot, placeBelow(projectPlace, plot.projectId, 0, search));
}

void storePlotBook(RecordStore &records, PlotBook book, const RecordPlace &plotPlace)
{
    book.plot = std::nullopt;
    book.chapters.reset();
    records.put(book, placeBelow(plotPlace, book.plotId, book.sortOrder));
}

void storePlotPart(RecordStore &records, PlotPart part, const RecordPlace &plotPlace)
{
    part.plot = std::nullopt;
    // The parent is the plot even when the part has a plotBookId. Removing a book therefore leaves
    // its parts, and deletePlotBook has to clear their link.
    records.put(part, placeBelow(plotPlace, part.plotId, part.sortOrder));
}

void storePlotChapter(RecordStore &records, PlotChapter chapter, const RecordPlace &plotPlace)
{
    chapter.plot = std::nullopt;
    chapter.plotBook = std::nullopt;
    chapter.scenes.reset();
    // The parent is the book if there is one, otherwise the plot. This choice decides which
    // deletion takes the chapter along and which level it is numbered in; code that looks for a
    // chapter's level must choose the same way.
    const Uuid container = chapter.plotBookId.value_or(chapter.plotId);
    records.put(chapter, placeBelow(plotPlace, container, chapter.sortOrder));
}

void storePlotScene(RecordStore &records, PlotScene scene, const RecordPlace &chapterPlace)
{
    scene.plotChapter = std::nullopt;
    records.put(scene, placeBelow(chapterPlace, scene.plotChapterId, scene.sortOrder));
}

PlotChapter chapterWithScenes(const RecordStore &records, PlotChapter chapter)
{
    chapter.scenes = RecordList<PlotScene>(records.children<PlotScene>(chapter.id));
    return chapter;
}

namespace {

RecordList<PlotChapter> chaptersIn(const RecordStore &records, const Uuid &containerId)
{
    RecordList<PlotChapter> chapters;
    for (PlotChapter &chapter : records.children<PlotChapter>(containerId))
        chapters.push_back(chapterWithScenes(records, std::move(chapter)));
    return chapters;
}

} // namespace

Plot plotWithTree(const RecordStore &records, Plot plot)
{
    // Only chapters directly in the plot go here. Those of a book are put into that book, so no
    // chapter appears twice. Parts carry no chapters; the link is the chapter's plotPartId.
    plot.chapters = chaptersIn(records, plot.id);
    RecordList<PlotBook> books;
    for (PlotBook &book : records.children<PlotBook>(plot.id)) {
        book.chapters = chaptersIn(records, book.id);
        books.push_back(std::move(book));
    }
    plot.books = std::move(books);
    plot.parts = RecordList<PlotPart>(records.children<PlotPart>(plot.id));
    return plot;
}

// Direct chapters come first, then those of each book in turn, without their scene cards. Needed
// where a level doesn't matter, as when a part is deleted.
std::vector<PlotChapter> allChaptersOf(const RecordStore &records, const Uuid &plotId)
{
    std::vector<PlotChapter> chapters = records.children<PlotChapter>(plotId);
    for (const PlotBook &book : records.children<PlotBook>(plotId))
        for (PlotChapter &chapter : records.children<PlotChapter>(book.id))
            chapters.push_back(std::move(chapter));
    return chapters;
}

// Gives one level the sort orders 0, 1, 2 and the numbers 1, 2, 3, following the order in which
// children returns the chapters. Call it after the change is stored.
void renumberPlotChapters(RecordStore &records, const Uuid &containerId, const RecordPlace &plotPlace, const Timestamp &now)
{
    qint64 position = 0;
    for (PlotChapter chapter : records.children<PlotChapter>(containerId)) {
        // Chapters that already fit are not written and keep their time. With orders 0, 2, 3 left
        // after a deletion, the first stays and the others become 1 and 2, numbered 2 and 3.
        if (chapter.sortOrder != position || chapter.chapterNumber != position + 1) {
            chapter.sortOrder = position;
            chapter.chapterNumber = position + 1;
            chapter.updatedAt = nextStamp(versionOf(chapter), now);
            storePlotChapter(records, chapter, plotPlace);
        }
        ++position;
    }
}

// Does the same for the scene cards of one chapter, with sceneNumber one above sortOrder. An empty
// chapter writes nothing.
void renumberPlotScenes(RecordStore &records, const Uuid &chapterId, const RecordPlace &chapterPlace, const Timestamp &now)
{
    qint64 position = 0;
    for (PlotScene scene : records.children<PlotScene>(chapterId)) {
        if (scene.sortOrder != position || scene.sceneNumber != position + 1) {
            scene.sortOrder = position;
            scene.sceneNumber = position + 1;
            scene.updatedAt = nextStamp(versionOf(scene), now);
            storePlotScene(records, scene, chapterPlace);
        }
        ++position;
    }
}

} // namespace brevadine::server
