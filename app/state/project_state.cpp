// app/state/project_state.cpp
#include "app/state/project_state.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/cached_read.h"
#include "app/local/clock_provider.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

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
    return *ref.read(clientProvider);
}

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
    if (!array.is_array())
        throw protocol::TypeError(QStringLiteral("the cached project list holds no list"));
    ProjectList projects;
    for (const common::Json &element : array)
        projects.push_back(Project::fromJson(element));
    return projects;
}

} // namespace

const FutureProvider<ProjectList> projectListProvider(QStringLiteral("projectListProvider"), [](Ref ref) -> QCoro::Task<ProjectList> {
    const std::optional<AuthorProfile> profile = watchProfile(ref);
    if (!profile)
        co_return ProjectList{};
    const std::shared_ptr<CacheStore> store = ref.read(cacheStoreProvider);
    const QString key = CK::projectList(profile->id);
    std::optional<ProjectList> fetched;
    try {
        fetched = co_await client(ref).projects.getProjectsForAuthor(*profile);
    } catch (const std::exception &) {
        // Offline or the server failed: the copy of the last good read serves instead.
    }
    if (fetched) {
        writeThrough(*store, key, projectsText(*fetched), QStringLiteral("projectListProvider"));
        co_return *fetched;
    }
    const std::optional<QString> cached = store->get(key);
    co_return cached ? projectsFrom(*cached) : ProjectList{};
});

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
                try {
                    store->remove(key);   // no current project: a later offline start must not show the old one
                } catch (const FileWriteError &error) {
                    qWarning().noquote() << QStringLiteral("initialLoadProvider could not drop the cached tree: ")
                                                + QString::fromUtf8(error.what());
                }
            }
            co_return *fetched;
        }
        const std::optional<QString> cached = store->get(key);
        if (!cached)
            co_return std::nullopt;
        co_return Project::fromJson(common::parseJson(cached->toStdString()));
    });

const FutureProvider<ProjectList> pinnedProjectsProvider(QStringLiteral("pinnedProjectsProvider"), [](Ref ref) -> QCoro::Task<ProjectList> {
    const ProjectList all = co_await watchFuture(ref, projectListProvider);
    ProjectList pinned;
    std::ranges::copy_if(all, std::back_inserter(pinned), &Project::isPinned);
    co_return pinned;
});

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
            if (tree.hasError() || !tree.valueOrNull() || !*tree.valueOrNull())
                return {};
            const Project &project = **tree.valueOrNull();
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
            co_return co_await fetchStringWithCache(
                ref.read(cacheStoreProvider), CK::sceneContent(id),
                [server, id]() -> QCoro::Task<std::optional<QString>> { co_return co_await server->projects.getSceneContent(id); },
                QStringLiteral("sceneContent"), *ref.read(clockProvider));
        });

const Family<FutureProvider<std::optional<QString>>, OptionalId> sceneLastUpdatedProvider =
    futureFamily<std::optional<QString>, OptionalId>(QStringLiteral("sceneLastUpdatedProvider"),
        [](Ref ref, OptionalId sceneId) -> QCoro::Task<std::optional<QString>> {
            if (!sceneId)
                co_return std::nullopt;
            co_return co_await client(ref).projects.getSceneLastUpdated(*sceneId);
        });

const FutureProvider<WordCountPair> projectWordCountProvider(QStringLiteral("projectWordCountProvider"), [](Ref ref) -> QCoro::Task<WordCountPair> {
    const std::optional<AuthorProfile> profile = watchProfile(ref);
    if (!profile)
        co_return WordCountPair{};
    // The method takes an id: an absent current project goes as the nil id, and the server decides.
    const protocol::IntPair pair = co_await client(ref).projects.getProjectWordCount(profile->currentProjectId.value_or(Uuid()));
    co_return WordCountPair{pair.first, pair.second};
});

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
    const auto it = state().constFind(sceneId);
    if (it != state().cend() && it.value() == count)
        return;
    WordCountOverrides next = state();
    next.insert(sceneId, count);
    setState(std::move(next));
}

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
