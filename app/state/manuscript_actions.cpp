// app/state/manuscript_actions.cpp: the structure of a manuscript: books, drafts, parts,
// chapters and scenes created, renamed, deleted and ordered, online and offline.
#include "app/events/state_events.h"
#include "app/local/connectivity.h"
#include "app/local/offline_records.h"
#include "app/state/action_support.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/project_tree_cache.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;
using common::Json;

namespace {

Json orNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Refresh refreshTree(ProviderContainer &container) { return refreshing(container, initialLoadProvider); }

// A rename: the server's answer names the event; the tree is refreshed either way.
template<typename Event, typename Record>
QCoro::Task<> renameOnline(ProviderContainer &container, const char *prefix, QCoro::Task<std::optional<Record>> call)
{
    const std::optional<Record> renamed = co_await invalidatingOnFailure(refreshTree(container), prefix, std::move(call));
    if (renamed)
        AppEvent::fire<Event>(container, *renamed);
    container.invalidate(initialLoadProvider);
}

QCoro::Task<> renameOffline(ProviderContainer &container, const Uuid &id, const char *key, const QString &name, OpType type)
{
    patchNameInCache(container, id, key, name);
    Json payload{{"id", idText(id)}, {"name", name.toStdString()}};
    co_await queueWrite(container, id.toString(), type, std::move(payload));
    container.invalidate(initialLoadProvider);
}

// Deleting offline fires nothing: the activity logger would turn the event into a server call.
QCoro::Task<> deleteOffline(ProviderContainer &container, const Uuid &id, OpType type)
{
    removeFromCache(container, id);
    Json payload{{"id", idText(id)}};
    co_await queueWrite(container, id.toString(), type, std::move(payload));
}

} // namespace

// ---- creates

QCoro::Task<Book> ProjectActions::createBook(ProviderContainer &container, NewBookRequest request, Uuid projectId)
{
    if (readIsOnline(container)) {
        const Book book = co_await reportingFailure("Error creating book: ", serverClient(container).projects.createBook(request));
        AppEvent::fire<BookCreatedEvent>(container, book);
        invalidateAll(container, projectListProvider, projectFullListProvider,
                      projectBooksProvider(std::optional<Uuid>(projectId)), initialLoadProvider);
        co_return book;
    }
    const Uuid tempId = Uuid::random();
    const Json record = offlineBookJson(tempId, projectId, request.title, request.subtitle, request.genre, actionTime(container));
    insertEntityIntoCache(container, projectId, "books", record);
    Json payload{{"tempId", idText(tempId)},
                 {"projectId", idText(projectId)},
                 {"title", request.title.toStdString()},
                 {"subtitle", orNull(request.subtitle)},
                 {"genre", orNull(request.genre)}};
    co_await queueWrite(container, QStringLiteral("create_book"), OpType::createBook, std::move(payload));
    invalidateAll(container, projectListProvider, projectFullListProvider, initialLoadProvider);
    co_return Book::fromJson(record);
}

QCoro::Task<Draft> ProjectActions::createDraft(ProviderContainer &container, NewDraftRequest request)
{
    if (readIsOnline(container)) {
        const Draft draft = co_await invalidatingOnFailure(refreshTree(container), "Error creating draft: ",
                                                           serverClient(container).projects.createDraft(request));
        AppEvent::fire<DraftCreatedEvent>(container, draft);
        container.invalidate(initialLoadProvider);
        co_return draft;
    }
    const Uuid tempId = Uuid::random();
    const Json record = offlineDraftJson(tempId, request.bookId, request.name, actionTime(container));
    insertEntityIntoCache(container, request.bookId, "drafts", record);
    Json payload{{"tempId", idText(tempId)}, {"bookId", idText(request.bookId)}, {"name", request.name.toStdString()}};
    co_await queueWrite(container, QStringLiteral("create_draft"), OpType::createDraft, std::move(payload));
    container.invalidate(initialLoadProvider);
    co_return Draft::fromJson(record);
}

QCoro::Task<> ProjectActions::createPart(ProviderContainer &container, Uuid draftId, QString title)
{
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refreshTree(container), nullptr, serverClient(container).bookPart.createPart(draftId, title));
        container.invalidate(initialLoadProvider);
        co_return;
    }
    const Uuid tempId = Uuid::random();
    insertEntityIntoCache(container, draftId, "parts", offlinePartJson(tempId, draftId, title, actionTime(container)));
    Json payload{{"tempId", idText(tempId)}, {"draftId", idText(draftId)}, {"title", title.toStdString()}};
    co_await queueWrite(container, QStringLiteral("create_part"), OpType::createPart, std::move(payload));
    container.invalidate(initialLoadProvider);
}

QCoro::Task<> ProjectActions::createChapter(ProviderContainer &container, NewChapterRequest request)
{
    if (readIsOnline(container)) {
        const Chapter chapter = co_await reportingFailure("Error creating chapter: ", serverClient(container).projects.createChapter(request));
        AppEvent::fire<ChapterCreatedEvent>(container, chapter);
        container.invalidate(initialLoadProvider);
        co_return;
    }
    const Uuid tempId = Uuid::random();
    insertEntityIntoCache(container, request.draftId, "chapters",
                          offlineChapterJson(tempId, request.draftId, request.title, std::nullopt, actionTime(container)));
    Json payload{{"tempId", idText(tempId)}, {"draftId", idText(request.draftId)}, {"title", request.title.toStdString()}};
    co_await queueWrite(container, QStringLiteral("create_chapter"), OpType::createChapter, std::move(payload));
    container.invalidate(initialLoadProvider);
}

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
    const Uuid tempId = Uuid::random();
    insertEntityIntoCache(container, draftId, "chapters", offlineChapterJson(tempId, draftId, title, partId, actionTime(container)));
    Json payload{{"tempId", idText(tempId)},
                 {"draftId", idText(draftId)},
                 {"title", title.toStdString()},
                 {"partId", idText(partId)}};
    co_await queueWrite(container, QStringLiteral("create_chapter"), OpType::createChapter, std::move(payload));
    container.invalidate(initialLoadProvider);
}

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
    Json payload{{"tempId", idText(tempId)}, {"chapterId", idText(request.chapterId)}, {"name", request.name.toStdString()}};
    co_await queueWrite(container, QStringLiteral("create_scene"), OpType::createScene, std::move(payload));
    container.invalidate(initialLoadProvider);
    co_return Scene::fromJson(record);
}

// ---- renames

QCoro::Task<> ProjectActions::renameBook(ProviderContainer &container, Uuid bookId, QString title)
{
    if (readIsOnline(container))
        co_await renameOnline<BookEditedEvent>(container, "Error renaming book: ", serverClient(container).projects.renameBook(bookId, title));
    else
        co_await renameOffline(container, bookId, "title", title, OpType::renameBook);
}

QCoro::Task<> ProjectActions::renameDraft(ProviderContainer &container, Uuid draftId, QString name)
{
    if (readIsOnline(container))
        co_await renameOnline<DraftRenamedEvent>(container, "Error renaming draft: ", serverClient(container).projects.renameDraft(draftId, name));
    else
        co_await renameOffline(container, draftId, "name", name, OpType::renameDraft);
}

QCoro::Task<> ProjectActions::renameChapter(ProviderContainer &container, Uuid chapterId, QString title)
{
    if (readIsOnline(container))
        co_await renameOnline<ChapterRenamedEvent>(container, "Error renaming chapter: ",
                                                   serverClient(container).projects.renameChapter(chapterId, title));
    else
        co_await renameOffline(container, chapterId, "title", title, OpType::renameChapter);
}

QCoro::Task<> ProjectActions::renameScene(ProviderContainer &container, Uuid sceneId, QString name)
{
    if (readIsOnline(container))
        co_await renameOnline<SceneRenamedEvent>(container, "Error renaming scene: ", serverClient(container).projects.renameScene(sceneId, name));
    else
        co_await renameOffline(container, sceneId, "title", name, OpType::renameScene);
}

QCoro::Task<> ProjectActions::renamePart(ProviderContainer &container, Uuid partId, QString title, std::optional<QString> subtitle)
{
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refreshTree(container), nullptr,
                                       serverClient(container).bookPart.renamePart(partId, title, subtitle.value_or(QString())));
        container.invalidate(initialLoadProvider);
        co_return;
    }
    patchNameInCache(container, partId, "title", title);   // the subtitle waits for the next server read
    Json payload{{"id", idText(partId)}, {"title", title.toStdString()}, {"subtitle", orNull(subtitle)}};
    co_await queueWrite(container, partId.toString(), OpType::renamePart, std::move(payload));
    container.invalidate(initialLoadProvider);
}

// ---- deletes

QCoro::Task<> ProjectActions::deleteBook(ProviderContainer &container, Uuid bookId, QString title, QString projectName,
                                         std::optional<Uuid> projectId)
{
    const bool online = readIsOnline(container);
    if (online) {
        co_await reportingFailure("Error deleting book: ", serverClient(container).projects.deleteBook(bookId));
        AppEvent::fire<BookDeletedEvent>(container, title, projectName);
    } else {
        co_await deleteOffline(container, bookId, OpType::deleteBook);
    }
    invalidateAll(container, initialLoadProvider, projectListProvider, projectFullListProvider,
                  bookDraftsProvider(std::optional<Uuid>(bookId)), draftChaptersAndScenesProvider);
    if (online) {
        if (projectId)
            container.invalidate(projectBooksProvider(projectId));
        else
            container.invalidate(projectBooksProvider);
    }
}

QCoro::Task<> ProjectActions::deleteDraft(ProviderContainer &container, Uuid draftId, QString name)
{
    const auto refresh = [&container, draftId] {
        container.invalidate(initialLoadProvider);
        container.invalidate(bookDraftsProvider);
        container.invalidate(draftChaptersAndScenesProvider(std::optional<Uuid>(draftId)));
    };
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refresh, "Error deleting draft: ", serverClient(container).projects.deleteDraft(draftId));
        AppEvent::fire<DraftDeletedEvent>(container, name);
    } else {
        co_await deleteOffline(container, draftId, OpType::deleteDraft);
    }
    refresh();
}

QCoro::Task<> ProjectActions::deleteChapter(ProviderContainer &container, Uuid chapterId, QString title)
{
    const auto refresh = [&container] {
        container.invalidate(initialLoadProvider);
        container.invalidate(draftChaptersAndScenesProvider);
    };
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refresh, "Error deleting chapter: ", serverClient(container).projects.deleteChapter(chapterId));
        AppEvent::fire<ChapterDeletedEvent>(container, title);
    } else {
        co_await deleteOffline(container, chapterId, OpType::deleteChapter);
    }
    refresh();
}

QCoro::Task<> ProjectActions::deleteScene(ProviderContainer &container, Uuid sceneId, QString title)
{
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refreshTree(container), "Error deleting scene: ",
                                       serverClient(container).projects.deleteScene(sceneId));
        AppEvent::fire<SceneDeletedEvent>(container, title);
    } else {
        co_await deleteOffline(container, sceneId, OpType::deleteScene);
    }
    container.invalidate(initialLoadProvider);
}

QCoro::Task<> ProjectActions::deletePart(ProviderContainer &container, Uuid partId)
{
    if (readIsOnline(container))
        co_await invalidatingOnFailure(refreshTree(container), nullptr, serverClient(container).bookPart.deletePart(partId));
    else
        co_await deleteOffline(container, partId, OpType::deletePart);
    container.invalidate(initialLoadProvider);
}

// ---- order and parts

QCoro::Task<> ProjectActions::reorderParts(ProviderContainer &container, std::vector<Uuid> orderedIds)
{
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refreshTree(container), nullptr, serverClient(container).bookPart.reorderParts(orderedIds));
    } else {
        reorderPartsInCache(container, orderedIds);
        Json ids = Json::array();
        for (const Uuid &id : orderedIds)
            ids.push_back(idText(id));
        Json payload{{"orderedIds", std::move(ids)}};
        co_await queueWrite(container, QStringLiteral("reorder_parts"), OpType::reorderParts, std::move(payload));
    }
    container.invalidate(initialLoadProvider);
}

QCoro::Task<> ProjectActions::moveChapterToPart(ProviderContainer &container, Uuid chapterId, std::optional<Uuid> partId)
{
    if (readIsOnline(container)) {
        co_await invalidatingOnFailure(refreshTree(container), nullptr,
                                       serverClient(container).bookPart.assignChapterToPart(chapterId, partId));
    } else {
        patchPartInCache(container, chapterId, partId);
        Json payload{{"chapterId", idText(chapterId)}, {"partId", partId ? Json(idText(*partId)) : Json(nullptr)}};
        co_await queueWrite(container, chapterId.toString(), OpType::assignChapterToPart, std::move(payload));
    }
    container.invalidate(initialLoadProvider);
}

} // namespace brevadine::app
