// app/import/import_undo.cpp
#include "app/import/import_undo.h"

#include "app/import/section_plans.h"
#include "app/local/connectivity.h"
#include "app/local/offline_records.h"
#include "app/state/action_support.h"
#include "app/state/local_deletes.h"
#include "app/state/planning_items.h"
#include "app/state/project_actions.h"
#include "app/state/project_tree_cache.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using protocol::Book;
using protocol::Draft;
using protocol::Uuid;

namespace {

// Takes back what an import made and writes the outcome into the shared report. undoImport removes
// the board first, then just one of book, draft or single chapters, since the larger item takes
// the smaller ones with it. The helpers turn a failed call into a result instead of letting it end
// the undo. A queued removal counts as removed but is named in removedLater; a failed one is named
// in leftBehind, and keptText later words both.
enum class Removal { done, queued, failed };

// Whether the call failed for want of the server (a dropped connection, no answer in time): a
// removal then waits in the queue of offline writes, which sends it once the server is back.
bool connectionLost(const std::exception &error)
{
    // A timeout does not tell whether the server carried out the delete, so the queued one may
    // come to an item that is already gone.
    if (dynamic_cast<const protocol::CallTimeoutError *>(&error))
        return true;
    const auto *call = dynamic_cast<const protocol::ServerCallException *>(&error);
    // A closed client is left out even if it carries the socket status: its removal is reported as
    // failed, not queued.
    return call && call->statusCode() == protocol::ServerCallException::kSocketFailure
           && !dynamic_cast<const protocol::ServerClientClosed *>(&error);
}

template<OpType Kind>
QCoro::Task<> queueRemoval(ProviderContainer &container, Uuid id)
{
    // The mark and the cache come before the await, so the item is out of the cached tree while
    // the write is still being queued.
    container.read(localDeletesProvider)->mark(id);
    removeFromCache(container, id);
    const ItemPayload payload{.id = id};
    co_await queueWrite<Kind>(container, id.toString(), payload);
}

// One removal of the undo. Online straight to the server, as the import made it, so that the undo
// leaves no entry in the activity log; offline through the actions, which queue it beside the
// queued creation.
QCoro::Task<Removal> removeBook(ProviderContainer &container, protocol::Project project, Book book)
{
    // C++ allows no co_await inside a catch handler, so the handler only notes the kind of failure
    // and the queueing follows after it.
    bool lost = false;
    try {
        if (readIsOnline(container))
            co_await serverClient(container).projects.deleteBook(book.id);
        else
            co_await ProjectActions::deleteBook(container, book.id, book.title, project.name, project.id);
        co_return Removal::done;
    } catch (const std::exception &error) {
        lost = connectionLost(error);
    }
    if (!lost)
        co_return Removal::failed;
    co_await queueRemoval<OpType::deleteBook>(container, book.id);
    co_return Removal::queued;
}

// Works as removeBook does: direct call or action, then the queue if the connection was lost on
// the way, and failed for a refusal of another kind.
QCoro::Task<Removal> removeDraft(ProviderContainer &container, Draft draft)
{
    bool lost = false;
    try {
        if (readIsOnline(container))
            co_await serverClient(container).projects.deleteDraft(draft.id);
        else
            co_await ProjectActions::deleteDraft(container, draft.id, draft.name);
        co_return Removal::done;
    } catch (const std::exception &error) {
        lost = connectionLost(error);
    }
    if (!lost)
        co_return Removal::failed;
    co_await queueRemoval<OpType::deleteDraft>(container, draft.id);
    co_return Removal::queued;
}

// There is no queue here: a lost connection gives false just as a refusal does, and the chapter is
// then counted as left behind.
QCoro::Task<bool> removeChapter(ProviderContainer &container, Uuid chapterId)
{
    try {
        co_await serverClient(container).projects.deleteChapter(chapterId);   // made on the server only
        co_return true;
    } catch (const std::exception &) {
        co_return false;
    }
}

// Goes through the action whether online or not; an exception of any standard kind means the board
// is still there.
QCoro::Task<bool> removeBoard(ProviderContainer &container, protocol::ResearchBoard board)
{
    try {
        co_await ResearchBoardActions::deleteResearchBoard(container, board);
        co_return true;
    } catch (const std::exception &) {
        co_return false;
    }
}

} // namespace

// The project and the report pointer are taken by value, so they last across the awaits; the
// container is a reference and must outlive the whole undo.
QCoro::Task<> undoImport(ProviderContainer &container, protocol::Project project, std::shared_ptr<ImportReport> report)
{
    bool removed = false;
    if (report->madeBoard) {
        const protocol::ResearchBoard board = *report->madeBoard;
        if (co_await removeBoard(container, board)) {
            report->madeBoard.reset();
            removed = true;
        } else {
            report->leftBehind << QStringLiteral("the research board ") + quoted(board.name);
        }
    }
    if (report->createdBook) {   // its drafts, chapters, scenes and matter pages go with it
        const Book book = *report->createdBook;
        const Removal removal = co_await removeBook(container, project, book);
        if (removal == Removal::failed) {
            report->leftBehind << QStringLiteral("book ") + quoted(book.title);
        } else {
            if (removal == Removal::queued)
                report->removedLater << QStringLiteral("book ") + quoted(book.title);
            // The draft and chapters went with the book, so their records are cleared too and a
            // later reader does not take them for existing ones.
            report->createdBook.reset();
            report->createdDraft.reset();
            report->madeChapters.clear();
            removed = true;
        }
    } else if (report->createdDraft) {
        const Draft draft = *report->createdDraft;
        const Removal removal = co_await removeDraft(container, draft);
        if (removal == Removal::failed) {
            report->leftBehind << QStringLiteral("draft ") + quoted(draft.name);
        } else {
            if (removal == Removal::queued)
                report->removedLater << QStringLiteral("draft ") + quoted(draft.name);
            report->createdDraft.reset();
            report->madeChapters.clear();
            removed = true;
        }
    } else {
        int kept = 0;
        // The loop holds iterators into the report's list across each await, so nothing may change
        // madeChapters until it ends. One refusal does not stop the rest: of five chapters with
        // two refused, three go and leftBehind gets "2 imported chapters".
        for (const Uuid &chapterId : report->madeChapters) {
            if (co_await removeChapter(container, chapterId))
                removed = true;
            else
                ++kept;
        }
        report->madeChapters.clear();
        if (kept > 0)
            report->leftBehind << QStringLiteral("%1 imported chapter%2").arg(kept).arg(kept == 1 ? QString() : QStringLiteral("s"));
    }
    // True as soon as one part was removed or queued, so it can stand beside entries in
    // leftBehind; failedNotice reads both.
    report->undone = removed;
}

} // namespace brevadine::app
