// server/planning/plot_methods.cpp: the "plot" endpoint: plot outlines with their book levels,
// parts, chapters and scene cards. The server gives ids, numbers, orders, the status of a new
// card and the times; an update takes the author's fields and keeps where the record belongs.
#include "server/planning/planning_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/planning/planning_access.h"
#include "server/planning/plot_tree.h"

namespace brevadine::server {

using namespace protocol;
namespace plot = protocol::methods::plot;

namespace {

// Every change inside an outline is announced as a change of its plot.
void plotChanged(CallContext &call, const RecordPlace &place, const Uuid &plotId)
{
    // A place without a project has nobody to tell, so nothing is announced.
    if (place.projectId)
        call.projectChanged(*place.projectId, QStringLiteral("plot"), plotId);
}

// A plot together with its own place in the store. The place supplies the project to announce and
// is the parent place for books, parts and chapters; storing the plot itself needs the place of
// the project instead.
struct PlotRow
{
    Plot plot;
    RecordPlace place;
};

PlotRow requirePlot(const RecordStore &records, const CallContext &call, const Uuid &plotId, Act act)
{
    Plot found = requireRecord<Plot>(records, call, plotId, act);
    // The place is read without a test because requireRecord has just found the plot; the two
    // lines must stay in this order.
    RecordPlace place = *records.placeOf(found.id);
    return PlotRow{std::move(found), std::move(place)};
}

// A book of the project that the plot may be linked to.
void checkManuscriptBook(const RecordStore &records, const CallContext &call, const std::optional<Uuid> &bookId,
                         const Uuid &projectId)
{
    if (bookId)
        (void)requireRelated<Book>(records, call, *bookId, Act::Read, [&](const Book &book) { return book.projectId == projectId; }, "book");
}

// Keeps parts and chapters inside one outline: a plot book is accepted if its plotId matches, and
// no id at all means directly in the plot. Callers pass the stored plotId on updates, never the
// one that was sent.
void checkPlotBook(const RecordStore &records, const CallContext &call, const std::optional<Uuid> &bookId, const Uuid &plotId)
{
    if (bookId)
        (void)requireRelated<PlotBook>(records, call, *bookId, Act::Read, [&](const PlotBook &book) { return book.plotId == plotId; },
                                       "plot book");
}

// The same rule for parts. An absent id passes, which lets a chapter be in no part.
void checkPlotPart(const RecordStore &records, const CallContext &call, const std::optional<Uuid> &partId, const Uuid &plotId)
{
    if (partId)
        (void)requireRelated<PlotPart>(records, call, *partId, Act::Read, [&](const PlotPart &part) { return part.plotId == plotId; },
                                       "plot part");
}

// Counts the chapters of the level this chapter names: its book if it has one, otherwise those
// directly in the plot. In a plot with 2 direct chapters and a book of 5, a chapter for the book
// gets 5 and one for the plot gets 2. Called before the chapter is stored there, the count is the
// sort order that puts it last.
qint64 chapterCount(const RecordStore &records, const PlotChapter &chapter)
{
    return qint64(records.children<PlotChapter>(chapter.plotBookId.value_or(chapter.plotId)).size());
}

void addPlotLevel(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<plot::createPlotFromRequest>([&](CallContext &call, const plot::createPlotFromRequest::Args &args) {
        const ProjectRow project = requireProject(records, call, args.request.projectId, Act::Write);
        checkManuscriptBook(records, call, args.request.bookId, project.project.id);
        // No id is given here, so the plot keeps the one its type starts with; the same id is then
        // stored, announced and answered.
        const Plot created{.projectId = project.project.id, .bookId = args.request.bookId,
                           .name = requiredName(args.request.name, "plot name"), .description = args.request.description,
                           .structureTemplate = args.request.structureTemplate, .color = args.request.color,
                           .createdAt = call.now()};
        storePlot(records, created, project.place);
        plotChanged(call, project.place, created.id);
        return plotWithTree(records, created);
    });

    dispatcher.on<plot::getPlot>([&](CallContext &call, const plot::getPlot::Args &args) -> std::optional<Plot> {
        // This tests for a record of any kind. An id that exists goes on to requirePlot, which
        // checks the kind and the caller's access, so just an unknown id gives the empty answer.
        if (!records.placeOf(args.plotId))
            return std::nullopt;   // the editor asks for a plot that may have gone
        return plotWithTree(records, requirePlot(records, call, args.plotId, Act::Read).plot);
    });

    dispatcher.on<plot::getPlotsForProject>([&](CallContext &call, const plot::getPlotsForProject::Args &args) {
        const ProjectRow project = requireProject(records, call, args.projectId, Act::Read);
        RecordList<Plot> plots;
        for (Plot &stored : records.children<Plot>(project.project.id))
            if (args.includeArchived || !stored.isArchived)
                plots.push_back(plotWithTree(records, std::move(stored)));
        return plots;
    });

    dispatcher.on<plot::getPlotsForBook>([&](CallContext &call, const plot::getPlotsForBook::Args &args) {
        const Book book = requireRecord<Book>(records, call, args.bookId, Act::Read);
        RecordList<Plot> plots;
        // Plots are stored below the project and merely refer to a book, so the book's plots are
        // picked out of the project's list. A plot linked to no book never matches.
        for (Plot &stored : records.children<Plot>(book.projectId))
            if (stored.bookId == book.id && (args.includeArchived || !stored.isArchived))
                plots.push_back(plotWithTree(records, std::move(stored)));
        return plots;
    });

    dispatcher.on<plot::updatePlot>([&](CallContext &call, const plot::updatePlot::Args &args) {
        const PlotRow row = requirePlot(records, call, args.plot.id, Act::Write);
        refuseStaleSave(row.plot, args.expectedLastUpdated, "plot");
        checkManuscriptBook(records, call, args.plot.bookId, row.plot.projectId);
        Plot saved = args.plot;
        // Project and creation time come from the stored plot, whatever was sent. isArchived is
        // not put back, so an update can also take a plot out of the archive.
        saved.projectId = row.plot.projectId;
        saved.createdAt = row.plot.createdAt;
        saved.name = requiredName(saved.name, "plot name");
        saved.updatedAt = nextStamp(versionOf(row.plot), call.now());
        // storePlot files the plot below the place it is given, so it needs the project's place.
        // row.place is the plot's own and serves for the announcement.
        storePlot(records, saved, *records.placeOf(row.plot.projectId));
        plotChanged(call, row.place, saved.id);
        return plotWithTree(records, saved);
    });

    dispatcher.on<plot::archivePlot>([&](CallContext &call, const plot::archivePlot::Args &args) {
        PlotRow row = requirePlot(records, call, args.plotId, Act::Write);
        // Archiving sets a flag and leaves the outline in the store. The two list methods pass
        // over the plot unless includeArchived is set, while getPlot still answers it.
        row.plot.isArchived = true;
        row.plot.updatedAt = call.now();
        storePlot(records, row.plot, *records.placeOf(row.plot.projectId));
        plotChanged(call, row.place, row.plot.id);
        return plotWithTree(records, row.plot);
    });

    dispatcher.on<plot::deletePlot>([&](CallContext &call, const plot::deletePlot::Args &args) {
        const PlotRow row = requirePlot(records, call, args.plotId, Act::Write);
        // The row was copied out beforehand, because neither the plot nor its place can be looked
        // up after the removal.
        records.removeTree(row.plot.id);
        plotChanged(call, row.place, row.plot.id);
        return true;
    });
}

void addBooksAndParts(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<plot::createPlotBookFromRequest>([&](CallContext &call, const plot::createPlotBookFromRequest::Args &args) {
        const PlotRow row = requirePlot(records, call, args.request.plotId, Act::Write);
        const qint64 count = qint64(records.children<PlotBook>(row.plot.id).size());
        // A sent book number is kept, otherwise the next one is used; the sort order is the count
        // either way. With 2 books stored, the new one gets sortOrder 2 and number 3, or number 7
        // if 7 was asked for.
        const PlotBook book{.plotId = row.plot.id, .title = requiredName(args.request.title, "title"),
                            .bookNumber = args.request.bookNumber.value_or(count + 1), .sortOrder = count,
                            .notes = args.request.notes, .createdAt = call.now()};
        storePlotBook(records, book, row.place);
        plotChanged(call, row.place, row.plot.id);
        return book;
    });

    dispatcher.on<plot::updatePlotBook>([&](CallContext &call, const plot::updatePlotBook::Args &args) {
        const PlotBook stored = requireRecord<PlotBook>(records, call, args.book.id, Act::Write);
        refuseStaleSave(stored, args.expectedLastUpdated, "plot book");
        const RecordPlace place = *records.placeOf(stored.id);
        // Starts from what was sent, then restores the plot and creation time, so a book can't
        // change its outline. bookNumber and sortOrder are stored as sent.
        PlotBook saved = args.book;
        saved.plotId = stored.plotId;
        saved.createdAt = stored.createdAt;
        saved.title = requiredName(saved.title, "title");
        saved.updatedAt = nextStamp(versionOf(stored), call.now());
        storePlotBook(records, saved, place);
        plotChanged(call, place, saved.plotId);
        // storePlotBook dropped the chapters from its own copy. They are cleared here too, as sent
        // chapters were not saved and must not come back as if they were.
        saved.chapters.reset();
        return saved;
    });

    dispatcher.on<plot::deletePlotBook>([&](CallContext &call, const plot::deletePlotBook::Args &args) {
        const PlotBook book = requireRecord<PlotBook>(records, call, args.bookId, Act::Write);
        // Must be read before removeTree: the place is still needed to store the parts and to
        // announce the change.
        const RecordPlace place = *records.placeOf(book.id);
        records.removeTree(book.id);   // its chapters and their scene cards with it
        // Parts of the level stay in the plot, no longer grouped under it.
        for (PlotPart part : records.children<PlotPart>(book.plotId)) {
            // storePlotPart files parts below the plot, so removing the book doesn't reach them.
            // Without this step they would keep pointing at a book that is gone, and checkPlotBook
            // would refuse the next save that sends the same book id.
            if (part.plotBookId == book.id) {
                part.plotBookId.reset();
                part.updatedAt = nextStamp(versionOf(part), call.now());
                storePlotPart(records, part, place);
            }
        }
        plotChanged(call, place, book.plotId);
        return true;
    });

    dispatcher.on<plot::createPlotPartFromRequest>([&](CallContext &call, const plot::createPlotPartFromRequest::Args &args) {
        const PlotRow row = requirePlot(records, call, args.request.plotId, Act::Write);
        checkPlotBook(records, call, args.request.plotBookId, row.plot.id);
        // The sort order counts the parts of the whole plot, whichever book they are grouped
        // under. If the plot has 3 parts, the new one gets 3.
        const PlotPart part{.plotId = row.plot.id, .plotBookId = args.request.plotBookId,
                            .title = requiredName(args.request.title, "title"), .subtitle = args.request.subtitle,
                            .sortOrder = qint64(records.children<PlotPart>(row.plot.id).size()), .createdAt = call.now()};
        storePlotPart(records, part, row.place);
        plotChanged(call, row.place, row.plot.id);
        return part;
    });

    dispatcher.on<plot::updatePlotPart>([&](CallContext &call, const plot::updatePlotPart::Args &args) {
        const PlotPart stored = requireRecord<PlotPart>(records, call, args.part.id, Act::Write);
        refuseStaleSave(stored, args.expectedLastUpdated, "plot part");
        // Checked against the stored plotId, since the sent one is replaced below and could name
        // another outline.
        checkPlotBook(records, call, args.part.plotBookId, stored.plotId);
        const RecordPlace place = *records.placeOf(stored.id);
        PlotPart saved = args.part;
        saved.plotId = stored.plotId;
        saved.createdAt = stored.createdAt;
        saved.title = requiredName(saved.title, "title");
        saved.updatedAt = nextStamp(versionOf(stored), call.now());
        storePlotPart(records, saved, place);
        plotChanged(call, place, saved.plotId);
        return saved;
    });

    dispatcher.on<plot::deletePlotPart>([&](CallContext &call, const plot::deletePlotPart::Args &args) {
        const PlotPart part = requireRecord<PlotPart>(records, call, args.partId, Act::Write);
        const RecordPlace place = *records.placeOf(part.id);
        // Its chapters stay where they are, in no part.
        for (PlotChapter chapter : allChaptersOf(records, part.plotId)) {
            // Chapters are filed below their book or the plot and merely refer to a part, so they
            // are searched across all levels of the plot. The link is cleared while the chapter's
            // position and number stay as they are.
            if (chapter.plotPartId == part.id) {
                chapter.plotPartId.reset();
                chapter.updatedAt = nextStamp(versionOf(chapter), call.now());
                storePlotChapter(records, chapter, place);
            }
        }
        records.removeTree(part.id);
        // Closes the gap left by the removed part, which must be gone by now or it would be
        // counted. If the part at 1 of 0, 1, 2, 3 was deleted, 2 becomes 1 and 3 becomes 2. The
        // part at 0 already fits, so it is not written and keeps its updatedAt.
        qint64 position = 0;
        for (PlotPart sibling : records.children<PlotPart>(part.plotId)) {
            if (sibling.sortOrder != position) {
                sibling.sortOrder = position;
                sibling.updatedAt = nextStamp(versionOf(sibling), call.now());
                storePlotPart(records, sibling, place);
            }
            ++position;
        }
        plotChanged(call, place, part.plotId);
        return true;
    });

    dispatcher.on<plot::assignChapterToPart>([&](CallContext &call, const plot::assignChapterToPart::Args &args) {
        PlotChapter chapter = requireRecord<PlotChapter>(records, call, args.chapterId, Act::Write);
        checkPlotPart(records, call, args.partId, chapter.plotId);
        const RecordPlace place = *records.placeOf(chapter.id);
        // An empty partId takes the chapter out of its part. The level is untouched, so no sort
        // order or number has to change.
        chapter.plotPartId = args.partId;
        chapter.updatedAt = nextStamp(versionOf(chapter), call.now());
        storePlotChapter(records, chapter, place);
        plotChanged(call, place, chapter.plotId);
        return chapterWithScenes(records, chapter);
    });
}

void addChaptersAndScenes(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<plot::createPlotChapterFromRequest>([&](CallContext &call, const plot::createPlotChapterFromRequest::Args &args) {
        const PlotRow row = requirePlot(records, call, args.request.plotId, Act::Write);
        checkPlotBook(records, call, args.request.plotBookId, row.plot.id);
        checkPlotPart(records, call, args.request.plotPartId, row.plot.id);
        PlotChapter chapter{.plotId = row.plot.id, .plotBookId = args.request.plotBookId,
                            .plotPartId = args.request.plotPartId, .title = requiredName(args.request.title, "title"),
                            .summary = args.request.summary, .actLabel = args.request.actLabel,
                            .targetWordCount = args.request.targetWordCount, .createdAt = call.now()};
        // The level is read from the chapter, so plotBookId has to be set first; the chapter isn't
        // stored yet and doesn't count itself. In a level of 3 chapters it gets sortOrder 3 and
        // chapterNumber 4, the relation that renumberPlotChapters keeps.
        chapter.sortOrder = chapterCount(records, chapter);
        chapter.chapterNumber = chapter.sortOrder + 1;
        storePlotChapter(records, chapter, row.place);
        plotChanged(call, row.place, row.plot.id);
        return chapterWithScenes(records, chapter);
    });

    dispatcher.on<plot::updatePlotChapter>([&](CallContext &call, const plot::updatePlotChapter::Args &args) {
        const PlotChapter stored = requireRecord<PlotChapter>(records, call, args.chapter.id, Act::Write);
        refuseStaleSave(stored, args.expectedLastUpdated, "plot chapter");
        // Book and part are both compared with the stored plot. A chapter can change level or part
        // within its outline but can't leave it.
        checkPlotBook(records, call, args.chapter.plotBookId, stored.plotId);
        checkPlotPart(records, call, args.chapter.plotPartId, stored.plotId);
        const RecordPlace place = *records.placeOf(stored.id);
        PlotChapter saved = args.chapter;
        saved.plotId = stored.plotId;
        saved.createdAt = stored.createdAt;
        saved.title = requiredName(saved.title, "title");
        saved.updatedAt = nextStamp(versionOf(stored), call.now());
        // A move is a change of level: from one book to another, or between a book and the plot
        // itself. Changing just the part is no move, and the sent sortOrder and chapterNumber are
        // then stored as they are.
        const bool moved = saved.plotBookId != stored.plotBookId;
        if (moved)
            saved.sortOrder = chapterCount(records, saved);   // last in its new level
        // Stored before the renumbering, which reads the levels from the store. Filing the chapter
        // below its new level also takes it out of the old one.
        storePlotChapter(records, saved, place);
        if (moved) {
            // The old level closes its gap and the new one gives the arrival its number. Take the
            // chapter at 1 out of a level holding 0, 1, 2 and into one with 2 chapters: in the old
            // level 2 becomes 1 with number 2, and the moved chapter has sortOrder 2 and gets
            // number 3.
            renumberPlotChapters(records, stored.plotBookId.value_or(stored.plotId), place, call.now());
            renumberPlotChapters(records, saved.plotBookId.value_or(saved.plotId), place, call.now());
        }
        plotChanged(call, place, saved.plotId);
        // Read again because the renumbering may have rewritten this chapter, leaving saved with
        // an old number and time.
        return chapterWithScenes(records, *records.find<PlotChapter>(saved.id));
    });

    dispatcher.on<plot::deletePlotChapter>([&](CallContext &call, const plot::deletePlotChapter::Args &args) {
        const PlotChapter chapter = requireRecord<PlotChapter>(records, call, args.chapterId, Act::Write);
        const RecordPlace place = *records.placeOf(chapter.id);
        records.removeTree(chapter.id);   // its scene cards with it
        // Runs after the removal, so the deleted chapter takes up no position. The level is worked
        // out from the copy read before it was removed.
        renumberPlotChapters(records, chapter.plotBookId.value_or(chapter.plotId), place, call.now());
        plotChanged(call, place, chapter.plotId);
        return true;
    });

    dispatcher.on<plot::createPlotSceneFromRequest>([&](CallContext &call, const plot::createPlotSceneFromRequest::Args &args) {
        const PlotChapter chapter = requireRecord<PlotChapter>(records, call, args.request.plotChapterId, Act::Write);
        const RecordPlace place = *records.placeOf(chapter.id);
        const qint64 count = qint64(records.children<PlotScene>(chapter.id).size());
        // Order and number follow from the count, so the first card of a chapter gets sortOrder 0
        // and sceneNumber 1. A new card starts as a draft; later updates store the status they are
        // sent.
        const PlotScene scene{.plotChapterId = chapter.id, .title = requiredName(args.request.title, "title"),
                              .summary = args.request.summary, .sceneNumber = count + 1, .sortOrder = count,
                              .povCharacter = args.request.povCharacter, .location = args.request.location,
                              .status = QStringLiteral("draft"), .sceneType = args.request.sceneType,
                              .beatTag = args.request.beatTag, .targetWordCount = args.request.targetWordCount,
                              .createdAt = call.now()};
        storePlotScene(records, scene, place);
        plotChanged(call, place, chapter.plotId);
        return scene;
    });

    dispatcher.on<plot::updatePlotScene>([&](CallContext &call, const plot::updatePlotScene::Args &args) {
        const PlotScene stored = requireRecord<PlotScene>(records, call, args.scene.id, Act::Write);
        refuseStaleSave(stored, args.expectedLastUpdated, "scene card");
        // A scene card knows its chapter but not its plot. The chapter is fetched for its plotId,
        // needed to check a move and to announce the change.
        const PlotChapter chapter = requireRecord<PlotChapter>(records, call, stored.plotChapterId, Act::Write);
        // Another chapter is accepted as a target if it belongs to the same plot. The test is
        // skipped when the card stays, as its chapter has just been read.
        if (args.scene.plotChapterId != chapter.id)
            (void)requireRelated<PlotChapter>(records, call, args.scene.plotChapterId, Act::Read,
                                              [&](const PlotChapter &to) { return to.plotId == chapter.plotId; }, "plot chapter");
        const RecordPlace place = *records.placeOf(stored.id);
        PlotScene saved = args.scene;
        // plotChapterId is deliberately not put back: a different, checked value is how a card
        // moves.
        saved.createdAt = stored.createdAt;
        saved.title = requiredName(saved.title, "title");
        saved.updatedAt = nextStamp(versionOf(stored), call.now());
        const bool moved = saved.plotChapterId != stored.plotChapterId;
        // Counted while the card is still stored in its old chapter, so it lands behind the cards
        // already there. Moving into a chapter of 4 gives sortOrder 4.
        if (moved)
            saved.sortOrder = qint64(records.children<PlotScene>(saved.plotChapterId).size());
        storePlotScene(records, saved, place);
        if (moved) {
            // Both chapters are renumbered after the store, the old one to close the gap and the
            // new one to set the sceneNumber, 5 in a chapter that had 4 cards.
            renumberPlotScenes(records, stored.plotChapterId, place, call.now());
            renumberPlotScenes(records, saved.plotChapterId, place, call.now());
        }
        plotChanged(call, place, chapter.plotId);
        // The stored card is answered rather than saved, as the renumbering may have changed its
        // number and time.
        return *records.find<PlotScene>(saved.id);
    });

    dispatcher.on<plot::deletePlotScene>([&](CallContext &call, const plot::deletePlotScene::Args &args) {
        const PlotScene scene = requireRecord<PlotScene>(records, call, args.sceneId, Act::Write);
        // Fetched before the removal for its plotId, under which the deletion is announced.
        const PlotChapter chapter = requireRecord<PlotChapter>(records, call, scene.plotChapterId, Act::Write);
        const RecordPlace place = *records.placeOf(scene.id);
        records.removeTree(scene.id);
        renumberPlotScenes(records, chapter.id, place, call.now());
        plotChanged(call, place, chapter.plotId);
        return true;
    });
}

} // namespace

void addPlotMethods(Dispatcher &dispatcher, RecordStore &records)
{
    addPlotLevel(dispatcher, records);
    addBooksAndParts(dispatcher, records);
    addChaptersAndScenes(dispatcher, records);
}

} // namespace brevadine::server
