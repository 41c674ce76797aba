// server/planning/plot_thread_methods.cpp: the "plotThread" endpoint: the threads of a
// project's plot grid and the note of each thread at each manuscript scene. A cell sits below
// its thread, so deleting a thread deletes its notes.
#include "server/planning/planning_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/planning/planning_access.h"

namespace brevadine::server {

using namespace protocol;
namespace plotThread = protocol::methods::plotThread;

namespace {

// A changed cell is announced through this as well, under the id of its thread, so listeners hear
// of threads and never of single cells.
void threadChanged(CallContext &call, const PlotThread &thread)
{
    call.projectChanged(thread.projectId, QStringLiteral("plotThread"), thread.id);
}

// Files the thread below its project at its sort order, with the name as search text. It needs the
// project's place, not the thread's own.
void storeThread(RecordStore &records, const PlotThread &thread, const RecordPlace &projectPlace)
{
    records.put(thread, placeBelow(projectPlace, thread.projectId, thread.sortOrder, thread.name));
}

} // namespace

void addPlotThreadMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<plotThread::createThread>([&](CallContext &call, const plotThread::createThread::Args &args) {
        const ProjectRow project = requireProject(records, call, args.projectId, Act::Write);
        if (args.bookId)
            (void)requireRelated<Book>(records, call, *args.bookId, Act::Read,
                                       [&](const Book &book) { return book.projectId == args.projectId; }, "book");
        // The new thread goes last among the project's threads, whichever book they are linked to.
        // With 4 threads stored it gets sortOrder 4.
        const PlotThread thread{.projectId = args.projectId, .bookId = args.bookId,
                                .name = requiredName(args.name, "thread name"), .color = args.color,
                                .sortOrder = qint64(records.children<PlotThread>(args.projectId).size()),
                                .createdAt = call.now()};
        storeThread(records, thread, project.place);
        threadChanged(call, thread);
        return thread;
    });

    dispatcher.on<plotThread::listThreads>([&](CallContext &call, const plotThread::listThreads::Args &args) {
        (void)requireProject(records, call, args.projectId, Act::Read);
        return RecordList<PlotThread>(records.children<PlotThread>(args.projectId));
    });

    dispatcher.on<plotThread::updateThread>([&](CallContext &call, const plotThread::updateThread::Args &args) {
        const PlotThread stored = requireRecord<PlotThread>(records, call, args.thread.id, Act::Write);
        PlotThread saved = args.thread;
        // Project and creation time are kept from the stored thread, so an update can't carry a
        // thread and its cells into another project.
        saved.projectId = stored.projectId;
        saved.createdAt = stored.createdAt;
        saved.name = requiredName(saved.name, "thread name");
        saved.updatedAt = call.now();
        storeThread(records, saved, *records.placeOf(stored.projectId));
        threadChanged(call, saved);
        return saved;
    });

    dispatcher.on<plotThread::deleteThread>([&](CallContext &call, const plotThread::deleteThread::Args &args) {
        const PlotThread thread = requireRecord<PlotThread>(records, call, args.threadId, Act::Write);
        // The copy in thread remains usable after this and supplies the ids for the announcement.
        records.removeTree(thread.id);
        threadChanged(call, thread);
    });

    dispatcher.on<plotThread::getCells>([&](CallContext &call, const plotThread::getCells::Args &args) {
        (void)requireProject(records, call, args.projectId, Act::Read);
        RecordList<PlotThreadCell> cells;
        // Cells are gathered thread by thread in the order of the threads. A scene without a note
        // in some thread has no cell there, so the grid has gaps rather than empty entries.
        for (const PlotThread &thread : records.children<PlotThread>(args.projectId))
            for (PlotThreadCell &cell : records.children<PlotThreadCell>(thread.id))
                cells.push_back(std::move(cell));
        return cells;
    });

    dispatcher.on<plotThread::setCell>([&](CallContext &call, const plotThread::setCell::Args &args) {
        const PlotThread thread = requireRecord<PlotThread>(records, call, args.threadId, Act::Write);
        // Writing is required on the thread alone; the scene is just referred to, so reading it is
        // enough.
        const RecordPlace scenePlace = requirePlace(records, call, args.sceneId, Act::Read);
        // requirePlace is satisfied by a record of any kind, so the id is looked up once more as a
        // scene.
        if (!records.find<Scene>(args.sceneId))
            throw CallFailure::notFound();
        // The scene's place holds an optional project; an empty one equals no id and is refused
        // too.
        if (scenePlace.projectId != thread.projectId)
            throw CallFailure::badRequest(QStringLiteral("The scene belongs to another project"));
        std::vector<PlotThreadCell> cells = records.children<PlotThreadCell>(thread.id);
        // Keeps one cell for each thread and scene: a cell found here is copied with its id, so
        // the put below replaces it. Otherwise a new one is built.
        const auto existing = std::ranges::find(cells, args.sceneId, &PlotThreadCell::sceneId);
        PlotThreadCell cell = existing != cells.end()
                                  ? *existing
                                  : PlotThreadCell{.threadId = thread.id, .sceneId = args.sceneId, .createdAt = call.now()};
        cell.note = args.note;
        // A first note leaves updatedAt unset, and setting it again fills it while createdAt
        // stays. An empty note is stored like any other; the cell is not removed.
        if (existing != cells.end())
            cell.updatedAt = call.now();
        records.put(cell, placeBelow(*records.placeOf(thread.id), thread.id, 0));
        threadChanged(call, thread);
        return std::optional<PlotThreadCell>(cell);
    });
}

} // namespace brevadine::server
