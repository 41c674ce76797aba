// app/state/deleted_scene_rescue.cpp
#include "app/state/deleted_scene_rescue.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/state/live_reload.h"
#include "app/state/project_state.h"
#include "app/state/scene_bases.h"
#include "app/state/session_state.h"
#include "app/state/top_window_bar_state.h"
#include "common/english_text.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"
#include "protocol/scene_stamp.h"

#include <QObject>

namespace brevadine::app {

using namespace protocol;

namespace {

// A window closed while a call was out takes its container with it: nothing of it is touched
// after that, and the words stay in the recovery copy.
void requireOpen(const common::LifetimeToken &alive)
{
    if (alive.expired())
        throw ServerClientClosed();
}

// Where the words go: a chapter the server has, and its title.
struct Shelf
{
    Uuid chapterId;
    QString title;
};

QString recoveredChapterTitle() { return QObject::tr("Recovered scenes"); }

// "“Thaw (recovered)” in “Snow”"
QString newScenePlace(const QString &title, const QString &chapterTitle)
{
    const QString where = chapterTitle.isEmpty() ? QString() : QObject::tr(" in “%1”").arg(chapterTitle);
    return u'“' + title + u'”' + where;
}

QString goneSceneName(const std::optional<QString> &title)
{
    return title && !title->trimmed().isEmpty() ? u'“' + *title + u'”' : QObject::tr("A scene");
}

// The same, inside a sentence.
QString sceneNameWithin(const std::optional<QString> &title)
{
    return title && !title->trimmed().isEmpty() ? u'“' + *title + u'”' : QObject::tr("a scene");
}

// "“Thaw” was deleted on another device", "You deleted “Thaw” on this device while offline": the
// start of a sentence, without its full stop.
QString deletedSceneClause(const std::optional<QString> &title, SceneDeletedBy deletedBy)
{
    switch (deletedBy) {
    case SceneDeletedBy::thisDevice: return QObject::tr("You deleted %1 on this device").arg(sceneNameWithin(title));
    case SceneDeletedBy::thisDeviceOffline: return QObject::tr("You deleted %1 on this device while offline").arg(sceneNameWithin(title));
    case SceneDeletedBy::anotherDevice: break;
    }
    return QObject::tr("%1 was deleted on another device").arg(goneSceneName(title));
}

// The tree this device cached last; none while it was never read (reading it would load it).
std::optional<Project> cachedTree(ProviderContainer &container)
{
    if (!container.holds(initialLoadProvider))
        return std::nullopt;
    const AsyncValue<std::optional<Project>> tree = container.read(initialLoadProvider);
    return tree.valueOrNull() ? *tree.valueOrNull() : std::nullopt;
}

// Calls `each` with every chapter of the tree, its draft and its book.
template<typename Each>
void forEachChapter(const Project &project, Each each)
{
    for (const Book &book : project.books.value_or(RecordList<Book>{}))
        for (const Draft &draft : book.drafts.value_or(RecordList<Draft>{}))
            for (const Chapter &chapter : draft.chapters.value_or(RecordList<Chapter>{}))
                each(book, draft, chapter);
}

QString chapterTitleOf(ProviderContainer &container, const Uuid &chapterId)
{
    QString title;
    if (const std::optional<Project> tree = cachedTree(container))
        forEachChapter(*tree, [&](const Book &, const Draft &, const Chapter &chapter) {
            if (chapter.id == chapterId)
                title = chapter.title;
        });
    return title;
}

// A chapter of its own in the draft, for the words of scenes whose chapter went too.
QCoro::Task<Shelf> shelfInDraft(Client &client, Uuid draftId)
{
    const NewChapterRequest request{.draftId = draftId, .title = recoveredChapterTitle(), .skipInitialScene = true};
    const Chapter chapter = co_await client.projects.createChapter(request);
    co_return Shelf{chapter.id, chapter.title};
}

// The draft the author writes in now: the active one of the current project's first book.
QCoro::Task<std::optional<Uuid>> currentDraft(ProviderContainer &container, Client &client)
{
    const std::optional<AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    if (!profile)
        co_return std::nullopt;
    const std::optional<Project> project = co_await client.projects.getAuthorCurrentProject(profile->id);
    if (!project || !project->books || project->books->empty())
        co_return std::nullopt;
    const RecordList<Draft> drafts = project->books->front().drafts.value_or(RecordList<Draft>{});
    const auto active = std::ranges::find_if(drafts, &Draft::isActive);
    if (active != drafts.end())
        co_return active->id;
    co_return drafts.empty() ? std::nullopt : std::optional(drafts.front().id);
}

// A new scene in the first place the server still has. Each failure that says "gone" moves on to
// the next place; any other failure reaches the caller.
QCoro::Task<std::pair<Scene, QString>> newSceneFor(ProviderContainer &container, Client &client, DeletedScene scene,
                                                   common::LifetimeToken alive)
{
    const QString title = rescuedSceneTitle(scene.title);
    std::optional<Shelf> shelf;
    if (scene.chapterId) {
        const NewSceneRequest request{.chapterId = *scene.chapterId, .name = title};
        std::optional<Scene> made;
        bool gone = false;
        try {
            made = co_await client.projects.createScene(request);
        } catch (const ServerCallNotFound &) {
            gone = true;
        }
        requireOpen(alive);
        if (made)
            co_return std::pair(*made, chapterTitleOf(container, *scene.chapterId));
        if (!gone)
            throw ServerCallNotFound();   // the server answered no scene: no place for the words
    }
    if (scene.draftId) {
        try {
            shelf = co_await shelfInDraft(client, *scene.draftId);
        } catch (const ServerCallNotFound &) {
        }
    }
    requireOpen(alive);
    if (!shelf) {
        const std::optional<Uuid> draftId = co_await currentDraft(container, client);
        if (!draftId)
            throw ServerCallNotFound();
        shelf = co_await shelfInDraft(client, *draftId);
    }
    const NewSceneRequest request{.chapterId = shelf->chapterId, .name = title};
    const std::optional<Scene> made = co_await client.projects.createScene(request);
    if (!made)
        throw ServerCallNotFound();
    co_return std::pair(*made, shelf->title);
}

} // namespace

DeletedScene cachedPlaceOf(ProviderContainer &container, const Uuid &sceneId)
{
    DeletedScene place{.id = sceneId};
    if (const std::optional<Project> tree = cachedTree(container))
        forEachChapter(*tree, [&](const Book &book, const Draft &draft, const Chapter &chapter) {
            for (const Scene &scene : chapter.scenes.value_or(RecordList<Scene>{}))
                if (scene.id == sceneId)
                    place = DeletedScene{sceneId, scene.title, chapter.id, draft.id, book.id};
        });
    return place;
}

QString rescuedSceneTitle(const std::optional<QString> &title)
{
    if (!title || title->trimmed().isEmpty())
        return QObject::tr("Recovered scene");
    // The words of a recovered scene deleted again go back under the same name, not "… (recovered) (recovered)".
    const QString marked = QObject::tr("%1 (recovered)").arg(QString());
    if (title->endsWith(marked))
        return *title;
    return QObject::tr("%1 (recovered)").arg(*title);
}

QCoro::Task<RescuedWords> rescueDeletedSceneWords(ProviderContainer &container, DeletedScene scene, SceneWords words,
                                                  std::function<void(const Uuid &)> learn)
{
    Client &client = *container.read(clientProvider);
    const common::LifetimeToken alive = container.alive();
    const std::pair<Scene, QString> place = co_await newSceneFor(container, client, scene, alive);
    requireOpen(alive);
    const Scene &made = place.first;
    const QString &chapterTitle = place.second;
    if (learn)
        learn(made.id);
    liveReloadProvider.notifier(container).markSelfSaved(made.id);
    const QString basedOn = noTextYetStamp();   // a scene just made: nothing to write over
    const std::optional<Timestamp> saved = co_await client.projects.saveSceneContent(
        made.id, words.content, words.wordCount, words.wordCountDiff, words.characterCount, basedOn);
    requireOpen(alive);
    if (saved)
        container.read(sceneBasesProvider)->set(made.id, saved->toIsoString());
    showSaveOnServer(container, saved);   // the words are on the server again, in the new scene
    // This device hears no update of its own saves: the manuscript counts the words kept from here,
    // and today's count the words written since the last save, which the server has now added.
    sceneWordCountOverridesProvider.notifier(container).set(made.id, words.wordCount);
    if (words.wordCountDiff != 0) {
        container.invalidate(authorDailyWordGoalProvider);
        container.invalidate(authorWordGoalHistoryProvider);
    }
    container.read(cacheStoreProvider)->put(CK::sceneContent(made.id), words.content);
    container.invalidate(initialLoadProvider);   // the tree shows the new scene
    const QString notice = QObject::tr("%1. Your words in it are kept in the new scene %2.")
                               .arg(deletedSceneClause(scene.title, scene.deletedBy), newScenePlace(made.title, chapterTitle));
    co_return RescuedWords{made, chapterTitle, notice};
}

QString sceneDeletedElsewhereNotice(const std::optional<QString> &title)
{
    return QObject::tr("%1 was deleted on another device.").arg(goneSceneName(title));
}

QString chapterDeletedElsewhereNotice(const std::optional<QString> &title)
{
    const QString named = title && !title->trimmed().isEmpty() ? u'“' + *title + u'”' : QObject::tr("A chapter");
    return QObject::tr("%1 was deleted on another device.").arg(named);
}

QString deletedSceneRescueFailedNotice(const std::optional<QString> &title, const QString &reason, SceneDeletedBy deletedBy)
{
    return QObject::tr("%1, and the words you had not saved yet could not be kept as a new scene: %2. They stay in "
                       "this device's recovery copy.")
        .arg(deletedSceneClause(title, deletedBy), common::withoutFullStop(reason));
}

QString forbiddenSceneRescuedNotice(const std::optional<QString> &title, const RescuedWords &rescued)
{
    return QObject::tr("You may no longer write in %1. Your words in it are kept in the new scene %2.")
        .arg(sceneNameWithin(title), newScenePlace(rescued.scene.title, rescued.chapterTitle));
}

QString forbiddenSceneRescueFailedNotice(const std::optional<QString> &title, const QString &reason)
{
    return QObject::tr("You may no longer write in %1, and the words you had not sent yet could not be kept as a new "
                       "scene: %2. They stay in this device's recovery copy.")
        .arg(sceneNameWithin(title), common::withoutFullStop(reason));
}

QString refusedSceneWordsNotice(const std::optional<QString> &title, const QString &reason)
{
    return QObject::tr("The server did not take your words in %1: %2. They are kept in this device's recovery copy, "
                       "offered when you open the scene.")
        .arg(sceneNameWithin(title), common::withoutFullStop(reason));
}

} // namespace brevadine::app
