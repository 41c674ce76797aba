// app/state/manuscript_actions.cpp: the structure of a manuscript: books, drafts, parts,
// chapters and scenes created, renamed, deleted and ordered, online and offline.
#include "app/events/state_events.h"
#include "app/local/connectivity.h"
#include "app/local/offline_records.h"
#include "app/state/action_support.h"
#include "app/state/local_deletes.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/project_tree_cache.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;
using common::Json;

namespace {

// Changes the manuscript's structure along one of two paths, chosen by readIsOnline. Online, an
// action awaits the server client's call and, for the kinds that have an event, fires it from
// there. Offline, it edits the cached tree first and then queues a payload under its OpType.
// Either path, once it succeeds, invalidates initialLoadProvider, so that the tree is read anew.
// Ids made offline are random and go into both the cached record and the payload, so a later entry
// can name a parent the server has not seen yet.
Refresh refreshTree(ProviderContainer &container) { return refreshing(container, initialLoadProvider); }

// A rename: the server's answer names the event; the tree is refreshed either way.
template<typename Event, typename Record>
QCoro::Task<> renameOnline(ProviderContainer &container, const char *prefix, QCoro::Task<std::optional<Record>> call)
{
    // The call arrives as a task the caller has made, and is moved because a QCoro task cannot be
    // copied. The refresh handed in serves a failing call, which does not reach the lines below.
    // An empty answer is no failure: it fires no event, but the tree is still invalidated.
    const std::optional<Record> renamed = co_await invalidatingOnFailure(refreshTree(container), prefix, std::move(call));
    if (renamed)
        AppEvent::fire<Event>(container, *renamed);
    container.invalidate(initialLoadProvider);
}

// `key` is the cached record's own; the payload names the new text "name" for every kind.
template<OpType Kind>
QCoro::Task<> renameOffline(ProviderContainer &container, Uuid id, const char *key, QString name)
{
    // The cache is patched before the write is queued, so the new text is there when the tree is
    // read again. The key differs by kind: "name" for a draft, "title" for a book, chapter or
    // scene. A scene renamed to "Dawn" thus gets "title" set to "Dawn" in the cache, and `name`
    // set to "Dawn" in the payload.
    patchNameInCache(container, id, key, name);
    const RenamePayload payload{.id = id, .name = name};
    // Writes about one existing item pass its id as text here, while creates pass a fixed word
    // such as "create_scene".
    co_await queueWrite<Kind>(container, id.toString(), payload);
    container.invalidate(initialLoadProvider);
}

// Deleting offline fires nothing: the activity logger would turn the event into a server call.
template<OpType Kind>
QCoro::Task<> deleteOffline(ProviderContainer &container, Uuid id)
{
    // Works by id alone, so one helper serves all five kinds. Unlike renameOffline it invalidates
    // nothing: the calling method must do so afterwards, since each kind has its own set of
    // providers to refresh.
    removeFromCache(container, id);
    const ItemPayload payload{.id = id};
    co_await queueWrite<Kind>(container, id.toString(), payload);
}

// The server starts a chapter with one empty scene. Offline it starts with that scene too, made
// by an entry of its own, so that the author can write in it at once and finds no second empty
// scene once the connection returns.
QCoro::Task<> createChapterOffline(ProviderContainer &container, Uuid draftId, QString title, std::optional<Uuid> partId,
                                   bool withFirstScene)
{
    // Made here and not by the server, because the first scene needs its chapter's id before any
    // replay.
    const Uuid chapterId = Uuid::random();
    // Read once, so that the chapter and its first scene carry the same time.
    const Timestamp now = actionTime(container);
    insertEntityIntoCache(container, draftId, "chapters", offlineChapterJson(chapterId, draftId, title, partId, now));
    // skipInitialScene is true whatever withFirstScene says. With withFirstScene true, two entries
    // are queued, the chapter and then "Scene 1"; with false, only the chapter is, and it stays
    // empty on both sides. Leaving the flag out would bring the server's own scene on top.
    const NewChapterPayload chapter{.tempId = chapterId, .draftId = draftId, .title = title, .partId = partId, .skipInitialScene = true};
    co_await queueWrite<OpType::createChapter>(container, QStringLiteral("create_chapter"), chapter);
    if (withFirstScene) {
        const Uuid sceneId = Uuid::random();
        // The parent is the chapter inserted above, so this insert has to come second. The queue
        // entries keep the same order, as the scene's payload refers to chapterId.
        insertEntityIntoCache(container, chapterId, "scenes", offlineSceneJson(sceneId, chapterId, QStringLiteral("Scene 1"), now));
        const NewScenePayload scene{.tempId = sceneId, .chapterId = chapterId, .name = QStringLiteral("Scene 1")};
        co_await queueWrite<OpType::createScene>(container, QStringLiteral("create_scene"), scene);
    }
    container.invalidate(initialLoadProvider);
}

} // namespace

// ---- creates

QCoro::Task<Book> ProjectActions::createBook(ProviderContainer &container, NewBookRequest request, Uuid projectId)
{
    if (readIsOnline(container)) {
        const Book book = co_await reportingFailure("Error creating book: ", serverClient(container).projects.createBook(request));
        AppEvent::fire<BookCreatedEvent>(container, book);
        // Only the given project's book list is invalidated. The id is wrapped because that
        // provider's key is an optional.
        invalidateAll(container, projectListProvider, projectFullListProvider,
                      projectBooksProvider(std::optional<Uuid>(projectId)), initialLoadProvider);
        co_return book;
    }
    // The server gives a new book its active first draft. Offline the book has it at once, made by
    // an entry of its own, so that chapters can go in it and no second draft appears on replay.
    const Uuid tempId = Uuid::random();
    const Timestamp now = actionTime(container);
    Json record = offlineBookJson(tempId, projectId, request.title, request.subtitle, request.genre, now);
    // An unset skipInitialDraft counts as false, so a plain request gets its first draft; only an
    // explicit true leaves the book without one.
    const bool withFirstDraft = !request.skipInitialDraft.value_or(false);
    const Uuid draftTempId = Uuid::random();
    if (withFirstDraft) {
        Json draft = offlineDraftJson(draftTempId, tempId, QStringLiteral("First Draft"), now);
        // Set by hand for the first draft only. A draft made by createDraft keeps whatever
        // offlineDraftJson gives it.
        draft["isActive"] = true;
        // The draft goes into the record before the record goes into the cache, so one insert
        // brings in both, and the record parsed for the return value holds it too.
        record["drafts"].push_back(std::move(draft));
    }
    insertEntityIntoCache(container, projectId, "books", record);
    // skipInitialDraft is fixed to true here and does not follow the request: when a first draft
    // is wanted, the entry queued below makes it, under the id the cache already uses.
    const NewBookPayload payload{.tempId = tempId, .projectId = projectId, .title = request.title, .subtitle = request.subtitle,
                                 .genre = request.genre, .skipInitialDraft = true};
    co_await queueWrite<OpType::createBook>(container, QStringLiteral("create_book"), payload);
    if (withFirstDraft) {
        // Names the book by its temporary id, so this entry must be queued after the book's own.
        const NewDraftPayload draft{.tempId = draftTempId, .bookId = tempId, .name = QStringLiteral("First Draft")};
        co_await queueWrite<OpType::createDraft>(container, QStringLiteral("create_draft"), draft);
    }
    invalidateAll(container, projectListProvider, projectFullListProvider, initialLoadProvider);
    // Parsed from the record that was cached, so the caller gets the temporary id and can add
    // drafts to the book at once.
    co_return Book::fromJson(record);
}

// Online, the answer is the server's draft. Offline, it is parsed from the cached record and
// carries a temporary id. Callers get a Draft either way and need not know which path ran.
QCoro::Task<Draft> ProjectActions::createDraft(ProviderContainer &container, NewDraftRequest request)
{
    if (readIsOnline(container)) {
        const Draft draft = co_await invalidatingOnFailure(refreshTree(container), "Error creating draft: ",
                                                           serverClient(container).projects.createDraft(request));
        AppEvent::fire<DraftCreatedEvent>(container, draft);
        container.invalidate(initialLoadProvider);
        co_return draft;
    }
    // Checked before the cache or the queue is touched, so a refused copy leaves no half-made
    // draft behind. Only the offline path refuses; online the request goes to the server with its
    // source.
    if (request.sourceDraftId)
        throw NeedsConnectionError("Copying a draft needs a connection. Start empty, or try again when you are online.");
    const Uuid tempId = Uuid::random();
    const Json record = offlineDraftJson(tempId, request.bookId, request.name, actionTime(container));
    insertEntityIntoCache(container, request.bookId, "drafts", record);
    const NewDraftPayload payload{.tempId = tempId, .bookId = request.bookId, .name = request.name};
    co_await queueWrite<OpType::createDraft>(container, QStringLiteral("create_draft"), payload);
    container.invalidate(initialLoadProvider);
    co_return Draft::fromJson(record);
}

// Parts fire no event on either path, and their online calls pass nullptr where the other kinds
// give an error text. The invalidation alone makes the new part show.
QCoro::Task<> ProjectActions::createPart(ProviderContainer &container, Uuid draftId, QString title)
{
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refreshTree(container), nullptr, serverClient(container).bookPart.createPart(draftId, title));
        container.invalidate(initialLoadProvider);
        co_return;
    }
    const Uuid tempId = Uuid::random();
    insertEntityIntoCache(container, draftId, "parts", offlinePartJson(tempId, draftId, title, actionTime(container)));
    const NewPartPayload payload{.tempId = tempId, .draftId = draftId, .title = title};
    co_await queueWrite<OpType::createPart>(container, QStringLiteral("create_part"), payload);
    container.invalidate(initialLoadProvider);
}

// The offline helper takes the opposite of the request's flag. Unset becomes false and then true,
// so "Scene 1" is made; an explicit true becomes false, and the chapter starts empty.
QCoro::Task<> ProjectActions::createChapter(ProviderContainer &container, NewChapterRequest request)
{
    if (readIsOnline(container)) {
        const Chapter chapter = co_await reportingFailure("Error creating chapter: ", serverClient(container).projects.createChapter(request));
        AppEvent::fire<ChapterCreatedEvent>(container, chapter);
        container.invalidate(initialLoadProvider);
        co_return;
    }
    co_await createChapterOffline(container, request.draftId, request.title, request.partId, !request.skipInitialScene.value_or(false));
}

// The request leaves skipInitialScene unset, so online the server adds its first scene. The
// offline call passes true for withFirstScene to give the same result: a chapter with one empty
// scene.
QCoro::Task<> ProjectActions::createChapterInPart(ProviderContainer &container, Uuid draftId, Uuid partId)
{
    const QString title = QStringLiteral("New Chapter");
    if (readIsOnline(container)) {
        const NewChapterRequest request{.draftId = draftId, .title = title, .partId = partId};
        const Chapter chapter = co_await invalidatingOnFailure(refreshTree(container), nullptr,
                                                               serverClient(container).projects.createChapter(request));
        AppEvent::fire<ChapterCreatedEvent>(container, chapter);
        container.invalidate(initialLoadProvider);
        co_return;
    }
    co_await createChapterOffline(container, draftId, title, partId, true);
}

// Online the result can be empty: then no event is fired, but the tree is refreshed all the same,
// and the caller must check before using the scene. Offline there is always a scene, parsed from
// the cached record with its temporary id.
QCoro::Task<std::optional<Scene>> ProjectActions::createScene(ProviderContainer &container, NewSceneRequest request)
{
    if (readIsOnline(container)) {
        const std::optional<Scene> scene = co_await invalidatingOnFailure(
            refreshTree(container), "Error creating scene: ", serverClient(container).projects.createScene(request));
        if (scene)
            AppEvent::fire<SceneCreatedEvent>(container, *scene);
        container.invalidate(initialLoadProvider);
        co_return scene;
    }
    const Uuid tempId = Uuid::random();
    const Json record = offlineSceneJson(tempId, request.chapterId, request.name, actionTime(container));
    insertEntityIntoCache(container, request.chapterId, "scenes", record);
    const NewScenePayload payload{.tempId = tempId, .chapterId = request.chapterId, .name = request.name};
    co_await queueWrite<OpType::createScene>(container, QStringLiteral("create_scene"), payload);
    container.invalidate(initialLoadProvider);
    co_return Scene::fromJson(record);
}

// ---- renames

QCoro::Task<> ProjectActions::renameBook(ProviderContainer &container, Uuid bookId, QString title)
{
    // The server call is written inside the online branch because a QCoro task starts running as
    // soon as it is made; building it ahead of the check would send it offline too.
    if (readIsOnline(container))
        co_await renameOnline<BookEditedEvent>(container, "Error renaming book: ", serverClient(container).projects.renameBook(bookId, title));
    else
        co_await renameOffline<OpType::renameBook>(container, bookId, "title", title);
}

// A draft is the one kind here whose cached text sits under "name", so the key matches the
// payload's field.
QCoro::Task<> ProjectActions::renameDraft(ProviderContainer &container, Uuid draftId, QString name)
{
    if (readIsOnline(container))
        co_await renameOnline<DraftRenamedEvent>(container, "Error renaming draft: ", serverClient(container).projects.renameDraft(draftId, name));
    else
        co_await renameOffline<OpType::renameDraft>(container, draftId, "name", name);
}

QCoro::Task<> ProjectActions::renameChapter(ProviderContainer &container, Uuid chapterId, QString title)
{
    if (readIsOnline(container))
        co_await renameOnline<ChapterRenamedEvent>(container, "Error renaming chapter: ",
                                                   serverClient(container).projects.renameChapter(chapterId, title));
    else
        co_await renameOffline<OpType::renameChapter>(container, chapterId, "title", title);
}

// The cached scene keeps its text under "title", although the parameter and the payload call it a
// name. Passing "name" as the key would patch a different field from the one that holds the text.
QCoro::Task<> ProjectActions::renameScene(ProviderContainer &container, Uuid sceneId, QString name)
{
    if (readIsOnline(container))
        co_await renameOnline<SceneRenamedEvent>(container, "Error renaming scene: ", serverClient(container).projects.renameScene(sceneId, name));
    else
        co_await renameOffline<OpType::renameScene>(container, sceneId, "title", name);
}

QCoro::Task<> ProjectActions::renamePart(ProviderContainer &container, Uuid partId, QString title, std::optional<QString> subtitle)
{
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refreshTree(container), nullptr,
                                       serverClient(container).bookPart.renamePart(partId, title, subtitle.value_or(QString())));
        container.invalidate(initialLoadProvider);
        co_return;
    }
    // Parts do not use renameOffline, since their payload also carries a subtitle. Title and
    // subtitle are patched separately, so a rename without a subtitle leaves the cached one alone.
    patchNameInCache(container, partId, "title", title);
    if (subtitle) {
        // As the server keeps it: a blank subtitle is none.
        const QString kept = subtitle->trimmed();
        // No subtitle given, a blank one and a filled one are three cases. Nothing given skips
        // this block, "  " trims to empty and stores null, and " Dawn " stores "Dawn".
        patchFieldInCache(container, partId, "subtitle", kept.isEmpty() ? Json(nullptr) : Json(kept.toStdString()));
    }
    // The payload carries the subtitle as the caller gave it, absent or untrimmed; only the cached
    // copy is shaped above.
    const PartRenamePayload payload{.id = partId, .title = title, .subtitle = subtitle};
    co_await queueWrite<OpType::renamePart>(container, partId.toString(), payload);
    container.invalidate(initialLoadProvider);
}

// ---- deletes

QCoro::Task<> ProjectActions::deleteBook(ProviderContainer &container, Uuid bookId, QString title, QString projectName,
                                         std::optional<Uuid> projectId)
{
    // Marked before the first co_await, so that code which runs while the delete is under way
    // already finds the id among this device's own.
    container.read(localDeletesProvider)->mark(bookId);
    // Kept for the whole method. The connection can change during the awaits, and the refresh at
    // the end has to match the path that was taken, not the state at that moment.
    const bool online = readIsOnline(container);
    if (online) {
        co_await reportingFailure("Error deleting book: ", serverClient(container).projects.deleteBook(bookId));
        AppEvent::fire<BookDeletedEvent>(container, title, projectName);
    } else {
        co_await deleteOffline<OpType::deleteBook>(container, bookId);
    }
    // The book's drafts are not known here, so draftChaptersAndScenesProvider is invalidated as a
    // whole family, while bookDraftsProvider is invalidated for this book only.
    invalidateAll(container, initialLoadProvider, projectListProvider, projectFullListProvider,
                  bookDraftsProvider(std::optional<Uuid>(bookId)), draftChaptersAndScenesProvider);
    if (online) {
        // Without a project id there is no telling which list held the book, so the lists of all
        // projects are invalidated.
        if (projectId)
            container.invalidate(projectBooksProvider(projectId));
        else
            container.invalidate(projectBooksProvider);
    }
}

QCoro::Task<> ProjectActions::deleteDraft(ProviderContainer &container, Uuid draftId, QString name)
{
    container.read(localDeletesProvider)->mark(draftId);
    // Used twice: handed over for a failing call, and run at the end after either path. The book's
    // id is not passed in, so bookDraftsProvider goes as a whole family, but the chapters and
    // scenes are refreshed for this draft alone.
    const auto refresh = [&container, draftId] {
        container.invalidate(initialLoadProvider);
        container.invalidate(bookDraftsProvider);
        container.invalidate(draftChaptersAndScenesProvider(std::optional<Uuid>(draftId)));
    };
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refresh, "Error deleting draft: ", serverClient(container).projects.deleteDraft(draftId));
        AppEvent::fire<DraftDeletedEvent>(container, name);
    } else {
        co_await deleteOffline<OpType::deleteDraft>(container, draftId);
    }
    refresh();
}

QCoro::Task<> ProjectActions::deleteChapter(ProviderContainer &container, Uuid chapterId, QString title)
{
    container.read(localDeletesProvider)->mark(chapterId);
    // The chapter's draft is not known here, so the chapters and scenes of every draft are
    // invalidated.
    const auto refresh = [&container] {
        container.invalidate(initialLoadProvider);
        container.invalidate(draftChaptersAndScenesProvider);
    };
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refresh, "Error deleting chapter: ", serverClient(container).projects.deleteChapter(chapterId));
        AppEvent::fire<ChapterDeletedEvent>(container, title);
    } else {
        co_await deleteOffline<OpType::deleteChapter>(container, chapterId);
    }
    refresh();
}

// The title comes from the caller because the event needs it after the scene is gone. Offline it
// is not used, as no event is fired there.
QCoro::Task<> ProjectActions::deleteScene(ProviderContainer &container, Uuid sceneId, QString title)
{
    container.read(localDeletesProvider)->mark(sceneId);
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refreshTree(container), "Error deleting scene: ",
                                       serverClient(container).projects.deleteScene(sceneId));
        AppEvent::fire<SceneDeletedEvent>(container, title);
    } else {
        co_await deleteOffline<OpType::deleteScene>(container, sceneId);
    }
    container.invalidate(initialLoadProvider);
}

// Unlike the four deletes above, this one marks nothing in localDeletesProvider and fires no
// event.
QCoro::Task<> ProjectActions::deletePart(ProviderContainer &container, Uuid partId)
{
    if (readIsOnline(container))
        co_await invalidatingOnFailure(refreshTree(container), nullptr, serverClient(container).bookPart.deletePart(partId));
    else
        co_await deleteOffline<OpType::deletePart>(container, partId);
    container.invalidate(initialLoadProvider);
}

// ---- order and parts

QCoro::Task<> ProjectActions::reorderParts(ProviderContainer &container, std::vector<Uuid> orderedIds)
{
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refreshTree(container), nullptr, serverClient(container).bookPart.reorderParts(orderedIds));
    } else {
        // Cache and payload both take the full order, not the single move that led to it, so
        // replaying the entry does not depend on where the parts stood before.
        reorderPartsInCache(container, orderedIds);
        const PartOrderPayload payload{.orderedIds = orderedIds};
        // The entry concerns no single part, so a fixed word stands where an id would otherwise
        // go.
        co_await queueWrite<OpType::reorderParts>(container, QStringLiteral("reorder_parts"), payload);
    }
    container.invalidate(initialLoadProvider);
}

// An empty partId is a valid value, not an error: it passes unchanged to the server call, the
// cache patch or the payload, for a chapter that is to belong to no part.
QCoro::Task<> ProjectActions::moveChapterToPart(ProviderContainer &container, Uuid chapterId, std::optional<Uuid> partId)
{
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refreshTree(container), nullptr,
                                       serverClient(container).bookPart.assignChapterToPart(chapterId, partId));
    } else {
        patchPartInCache(container, chapterId, partId);
        const ChapterPartPayload payload{.chapterId = chapterId, .partId = partId};
        co_await queueWrite<OpType::assignChapterToPart>(container, chapterId.toString(), payload);
    }
    container.invalidate(initialLoadProvider);
}

} // namespace brevadine::app
