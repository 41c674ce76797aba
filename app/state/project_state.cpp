// app/state/project_state.cpp
#include "app/state/project_state.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/cached_read.h"
#include "app/local/write_queue.h"
#include "app/state/scene_bases.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <algorithm>

namespace brevadine::app {

using protocol::AuthorProfile;
using protocol::Project;
using protocol::RecordList;
using protocol::Uuid;

namespace {

// Watched before the first co_await, so a new profile rebuilds the reader.
std::optional<AuthorProfile> watchProfile(const Ref &ref)
{
    return currentProfile(ref.watch(authorProfileProvider));
}

protocol::Client &client(const Ref &ref)
{
    // Read and not watched, so a change of client does not by itself run the asking provider
    // again.
    return *ref.read(clientProvider);
}

// The stamp first: the text read after it is at least as new. The stamp is told only with the
// text: a read that fails half way tells nothing. Plain parameters only: the caller's frame
// holds `stamp` until the read has ended.
QCoro::Task<std::optional<QString>> readSceneWithStamp(protocol::Client *server, Uuid id,
                                                       std::optional<std::optional<QString>> *stamp)
{
    // Suppose the stamp reads 10:00 and another device saves at 10:01, before the text is read.
    // The new text then carries the old stamp, and the next save is refused as a conflict, which
    // loses nothing. Read the other way round, old text could carry the 10:01 stamp, and a save
    // based on it would overwrite the other device's words unnoticed.
    const std::optional<QString> read = co_await server->projects.getSceneLastUpdated(id);
    std::optional<QString> text = co_await server->projects.getSceneContent(id);
    *stamp = read;
    co_return text;
}

// Writes the form projectsFrom() reads back, so the two must change together. An empty list
// becomes an empty array, which reads back as an empty list and not as an error.
QString projectsText(const ProjectList &projects)
{
    common::Json array = common::Json::array();
    for (const Project &project : projects)
        array.push_back(project.toJson());
    return QString::fromStdString(common::writeJson(array));
}

ProjectList projectsFrom(const QString &text)
{
    const common::Json array = common::parseJson(text.toStdString());
    // Text that is no JSON array throws instead of passing for an empty list, which would look
    // like an author without projects. In projectListProvider the exception becomes the provider's
    // error.
    if (!array.is_array())
        throw protocol::TypeError(QStringLiteral("the cached project list holds no list"));
    ProjectList projects;
    for (const common::Json &element : array)
        projects.push_back(Project::fromJson(element));
    return projects;
}

} // namespace

// Server first, cache second: a good read is written to the cache under the author's id, and a
// failed one is answered from there. Because the key holds the id, another author on the same
// device does not get this one's list.
const FutureProvider<ProjectList> projectListProvider(QStringLiteral("projectListProvider"), [](Ref ref) -> QCoro::Task<ProjectList> {
    const std::optional<AuthorProfile> profile = watchProfile(ref);
    if (!profile)
        co_return ProjectList{};
    const std::shared_ptr<CacheStore> store = ref.read(cacheStoreProvider);
    const QString key = CK::projectList(profile->id);
    // Stays empty only when the read failed. An author with no projects gives a list of length
    // zero, which counts as fetched.
    std::optional<ProjectList> fetched;
    try {
        fetched = co_await client(ref).projects.getProjectsForAuthor(*profile);
    } catch (const std::exception &) {
        // Offline or the server failed: the copy of the last good read serves instead.
    }
    // An empty list from the server also replaces the cached copy, so deleted projects do not come
    // back at the next offline start.
    if (fetched) {
        writeThrough(*store, key, projectsText(*fetched), QStringLiteral("projectListProvider"));
        co_return *fetched;
    }
    // With neither server nor cache the result is an empty list, not an error.
    const std::optional<QString> cached = store->get(key);
    co_return cached ? projectsFrom(*cached) : ProjectList{};
});

// Has no cached copy, so offline this provider fails where projectListProvider still answers.
const FutureProvider<ProjectList> projectFullListProvider(QStringLiteral("projectFullListProvider"), [](Ref ref) -> QCoro::Task<ProjectList> {
    const std::optional<AuthorProfile> profile = watchProfile(ref);
    if (!profile)
        co_return ProjectList{};
    co_return co_await client(ref).projects.getFullProjectsForAuthor(profile->id);
});

const FutureProvider<std::optional<Project>> initialLoadProvider(
    QStringLiteral("initialLoadProvider"), [](Ref ref) -> QCoro::Task<std::optional<Project>> {
        const std::optional<AuthorProfile> profile = watchProfile(ref);
        if (!profile)
            co_return std::nullopt;
        const std::shared_ptr<CacheStore> store = ref.read(cacheStoreProvider);
        const QString key = CK::currentProject(profile->id);
        // The outer optional tells whether the server answered, the inner one whether the author
        // has a current project. Folding them into one would make "no current project" look like a
        // failed read and bring up the cached tree.
        std::optional<std::optional<Project>> fetched;
        try {
            fetched = co_await client(ref).projects.getAuthorCurrentProject(profile->id);
        } catch (const std::exception &) {
            // Served from the cached tree below.
        }
        if (fetched) {
            if (*fetched) {
                writeThrough(*store, key, QString::fromStdString(common::writeJson((*fetched)->toJson())),
                             QStringLiteral("initialLoadProvider"));
            } else {
                // The server's answer stands even if the old copy cannot be removed, so the
                // failure is logged and the load goes on.
                try {
                    store->remove(key);   // no current project: a later offline start must not show the old one
                } catch (const FileWriteError &error) {
                    qWarning().noquote() << QStringLiteral("initialLoadProvider could not drop the cached tree: ")
                                                + QString::fromUtf8(error.what());
                }
            }
            co_return *fetched;
        }
        // No cached tree gives the same result as having no current project. A cached tree that
        // cannot be parsed throws, and the load ends in an error.
        const std::optional<QString> cached = store->get(key);
        if (!cached)
            co_return std::nullopt;
        co_return Project::fromJson(common::parseJson(cached->toStdString()));
    });

const FutureProvider<ProjectList> pinnedProjectsProvider(QStringLiteral("pinnedProjectsProvider"), [](Ref ref) -> QCoro::Task<ProjectList> {
    // Watches the project list instead of asking the server, so the pins follow each reload of
    // that list and are there offline from its cache. The list's order is kept.
    const ProjectList all = co_await watchFuture(ref, projectListProvider);
    ProjectList pinned;
    std::ranges::copy_if(all, std::back_inserter(pinned), &Project::isPinned);
    co_return pinned;
});

// One provider for each project id. An id of none is a valid key that yields an empty list without
// a request, so a caller can watch before anything is selected. The draft and chapter families
// below work the same way.
const Family<FutureProvider<RecordList<protocol::Book>>, OptionalId> projectBooksProvider =
    futureFamily<RecordList<protocol::Book>, OptionalId>(QStringLiteral("projectBooksProvider"),
        [](Ref ref, OptionalId projectId) -> QCoro::Task<RecordList<protocol::Book>> {
            if (!projectId)
                co_return RecordList<protocol::Book>{};
            co_return co_await client(ref).projects.getBooksForProject(*projectId);
        });

const Family<FutureProvider<RecordList<protocol::Draft>>, OptionalId> bookDraftsProvider =
    futureFamily<RecordList<protocol::Draft>, OptionalId>(QStringLiteral("bookDraftsProvider"),
        [](Ref ref, OptionalId bookId) -> QCoro::Task<RecordList<protocol::Draft>> {
            if (!bookId)
                co_return RecordList<protocol::Draft>{};
            co_return co_await client(ref).projects.getDraftsForBook(*bookId);
        });

const Family<FutureProvider<RecordList<protocol::Chapter>>, OptionalId> draftChaptersAndScenesProvider =
    futureFamily<RecordList<protocol::Chapter>, OptionalId>(QStringLiteral("draftChaptersAndScenesProvider"),
        [](Ref ref, OptionalId draftId) -> QCoro::Task<RecordList<protocol::Chapter>> {
            if (!draftId)
                co_return RecordList<protocol::Chapter>{};
            co_return co_await client(ref).projects.getChaptersAndScenesForDraft(*draftId);
        });

// Walks every book and every draft, not just the active one, so a scene copied into two drafts is
// listed for both. A level that was not loaded counts as empty. The result holds copies in tree
// order and stays valid after the project is gone.
std::vector<protocol::Scene> scenesOf(const Project &project)
{
    std::vector<protocol::Scene> scenes;
    for (const protocol::Book &book : project.books.value_or(RecordList<protocol::Book>{}))
        for (const protocol::Draft &draft : book.drafts.value_or(RecordList<protocol::Draft>{}))
            for (const protocol::Chapter &chapter : draft.chapters.value_or(RecordList<protocol::Chapter>{}))
                for (const protocol::Scene &scene : chapter.scenes.value_or(RecordList<protocol::Scene>{}))
                    scenes.push_back(scene);
    return scenes;
}

const Family<Provider<std::vector<protocol::Scene>>, OptionalId> allScenesProvider =
    valueFamily<std::vector<protocol::Scene>, OptionalId>(QStringLiteral("allScenesProvider"),
        [](Ref &ref, const OptionalId &projectId) -> std::vector<protocol::Scene> {
            const AsyncValue<std::optional<Project>> tree = ref.watch(initialLoadProvider);
            // Guards both dereferences below: the outer pointer is null while there is no value,
            // and the inner optional is empty when no project is open.
            if (tree.hasError() || !tree.valueOrNull() || !*tree.valueOrNull())
                return {};
            const Project &project = **tree.valueOrNull();
            // Only the open project's tree is at hand, so any other id gives an empty list rather
            // than a request to the server.
            if (!projectId || project.id != *projectId)
                return {};
            return scenesOf(project);
        });

const Family<FutureProvider<std::optional<QString>>, OptionalId> sceneContentProvider =
    futureFamily<std::optional<QString>, OptionalId>(QStringLiteral("sceneContentProvider"),
        [](Ref ref, OptionalId sceneId) -> QCoro::Task<std::optional<QString>> {
            if (!sceneId)
                co_return std::nullopt;
            protocol::Client *server = ref.read(clientProvider);
            const Uuid id = *sceneId;
            const std::shared_ptr<CacheStore> store = ref.read(cacheStoreProvider);
            // The device's own words wait in the queue: the server's text is older than them, and
            // a reload must not bring it back. The cache holds what was queued last.
            if (queuedSaveTime(ref.container(), id))
                if (std::optional<QString> queued = store->get(CK::sceneContent(id)))
                    co_return queued;
            const std::shared_ptr<SceneBases> bases = ref.read(sceneBasesProvider);
            // Named before the co_await: g++ 12 mishandles temporaries that live across one.
            std::optional<std::optional<QString>> stamp;
            // The lambda is not a coroutine itself. It passes its captures on as arguments, so a
            // read under way does not depend on the lambda object, only on `stamp` in this frame.
            const Fetch<QString> fetch = [server, id, &stamp] { return readSceneWithStamp(server, id, &stamp); };
            const QString key = CK::sceneContent(id);
            const QString label = QStringLiteral("sceneContent");
            const RetryPauses pauses = retryPauses(ref);
            std::optional<QString> text = co_await fetchStringWithCache(store, key, fetch, label, pauses);
            // `stamp` is filled only when both server reads succeeded. If the text came from the
            // cache it is still empty, and the base noted earlier stays, so a later save is not
            // checked against a stamp that belongs to other text. An inner value of none is noted
            // too: the server was read and gave no stamp.
            if (stamp)
                bases->noteRead(id, *stamp);   // the server's text, not the cache's copy
            co_return text;
        });

// Asks the server each time it loads and keeps no copy, so offline it ends in an error.
const Family<FutureProvider<std::optional<QString>>, OptionalId> sceneLastUpdatedProvider =
    futureFamily<std::optional<QString>, OptionalId>(QStringLiteral("sceneLastUpdatedProvider"),
        [](Ref ref, OptionalId sceneId) -> QCoro::Task<std::optional<QString>> {
            if (!sceneId)
                co_return std::nullopt;
            co_return co_await client(ref).projects.getSceneLastUpdated(*sceneId);
        });

qint64 savedWords(const protocol::Chapter &chapter, const WordCountOverrides &overrides)
{
    // Without its scenes a chapter can only give its own total, and overrides have no effect on
    // it. A scene list that is present but empty counts as 0, whatever the chapter's total says.
    if (!chapter.scenes)
        return chapter.wordCount;
    qint64 words = 0;
    // An override replaces a scene's count and is not added to it: scenes of 500 and 300 words
    // with an override of 450 for the second give 950.
    for (const protocol::Scene &scene : *chapter.scenes)
        words += overrides.value(scene.id, scene.wordCount);
    return words;
}

WordCountPair savedWordCount(const Project &project, const WordCountOverrides &overrides)
{
    WordCountPair pair;
    for (const protocol::Book &book : project.books.value_or(RecordList<protocol::Book>{})) {
        // Added before the drafts are looked at, so a book without drafts still raises the target.
        // Books with targets of 80000 and none together give 80000.
        pair.target += book.targetWordCount.value_or(0);
        // Kept in a named local because `counted` is an iterator into it.
        const RecordList<protocol::Draft> drafts = book.drafts.value_or(RecordList<protocol::Draft>{});
        // The draft the server counts: the active one, else the first.
        auto counted = std::ranges::find_if(drafts, &protocol::Draft::isActive);
        // Falls back to the first draft when none is active. With no drafts at all begin() equals
        // end(), and the second check skips the book before anything is dereferenced.
        if (counted == drafts.end())
            counted = drafts.begin();
        if (counted == drafts.end())
            continue;
        for (const protocol::Chapter &chapter : counted->chapters.value_or(RecordList<protocol::Chapter>{}))
            pair.current += savedWords(chapter, overrides);
    }
    return pair;
}

// Runs again when either the overrides or the tree change. Without an open project it yields a
// default pair.
const FutureProvider<WordCountPair> projectWordCountProvider(QStringLiteral("projectWordCountProvider"), [](Ref ref) -> QCoro::Task<WordCountPair> {
    // Counted from the tree and this run's saves rather than asked of the server: the figure
    // moves with every save at once, and is there before the first one.
    const WordCountOverrides overrides = ref.watch(sceneWordCountOverridesProvider);
    // The overrides are watched above, before this first suspension, so a save made while the tree
    // is still loading counts as a change too.
    const std::optional<Project> project = co_await watchFuture(ref, initialLoadProvider);
    if (!project)
        co_return WordCountPair();
    co_return savedWordCount(*project, overrides);
});

// Without a profile the history is empty and the server is not asked.
const FutureProvider<RecordList<protocol::AuthorWordGoal>> authorWordGoalHistoryProvider(
    QStringLiteral("authorWordGoalHistoryProvider"), [](Ref ref) -> QCoro::Task<RecordList<protocol::AuthorWordGoal>> {
        // Waits for the profile instead of taking its current value.
        const std::optional<AuthorProfile> profile = co_await watchFuture(ref, authorProfileProvider);
        if (!profile)
            co_return RecordList<protocol::AuthorWordGoal>{};
        co_return co_await client(ref).projects.getWordGoalHistory(profile->id);
    });

const FutureProvider<std::optional<protocol::AuthorWordGoal>> authorDailyWordGoalProvider(
    QStringLiteral("authorDailyWordGoalProvider"), [](Ref ref) -> QCoro::Task<std::optional<protocol::AuthorWordGoal>> {
        const std::optional<AuthorProfile> profile = watchProfile(ref);
        if (!profile)
            co_return std::nullopt;
        co_return co_await client(ref).projects.getTodaysWordGoal(profile->id);
    });

void SceneWordCountOverrides::set(const Uuid &sceneId, qint64 count)
{
    // An unchanged count returns early, so saving a scene at the same length does not publish a
    // new state and set off a recount of the project.
    const auto it = state().constFind(sceneId);
    if (it != state().cend() && it.value() == count)
        return;
    // The change is made on a copy and published through setState(), since editing the held state
    // in place would tell no watcher.
    WordCountOverrides next = state();
    next.insert(sceneId, count);
    setState(std::move(next));
}

// Once the entry is gone, savedWords() uses the scene's count from the tree again. A scene without
// an entry publishes nothing.
void SceneWordCountOverrides::forget(const Uuid &sceneId)
{
    if (!state().contains(sceneId))
        return;
    WordCountOverrides next = state();
    next.remove(sceneId);
    setState(std::move(next));
}

const NotifierProvider<SceneWordCountOverrides> sceneWordCountOverridesProvider(QStringLiteral("sceneWordCountOverridesProvider"));

} // namespace brevadine::app
