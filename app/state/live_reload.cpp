// app/state/live_reload.cpp
#include "app/state/live_reload.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/clock_provider.h"
#include "app/local/connectivity.h"
#include "app/local/live_stream_endpoints.h"
#include "app/state/matter_pages.h"
#include "app/local/write_queue.h"
#include "app/state/action_support.h"
#include "app/state/local_deletes.h"
#include "app/state/planning_folders.h"
#include "app/state/planning_items.h"
#include "app/state/planning_records.h"
#include "app/state/plot_state.h"
#include "app/state/project_state.h"
#include "app/state/scene_bases.h"
#include "app/state/scene_revisions.h"
#include "app/state/screenplay_state.h"
#include "app/state/session_state.h"
#include "app/state/task_state.h"
#include "app/state/team_state.h"
#include "app/state/timeline_state.h"
#include "app/state/workspace_tabs.h"
#include "app/state/world_state.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"
#include "protocol/client/one_shot.h"
#include "common/json_text.h"
#include "protocol/client/streaming_endpoints.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace brevadine::app {

using protocol::ProjectEntityUpdate;
using protocol::Project;
using protocol::Uuid;

namespace {

const QString kScene = QStringLiteral("scene");
const QString kChapter = QStringLiteral("chapter");

// Waits for a future provider's next value; a failure leaves what the tabs read to them.
template<typename T>
QCoro::Task<> settle(ProviderContainer &container, const FutureProvider<T> &provider)
{
    try {
        co_await futureOf(container, provider);
    } catch (const std::exception &) {
    }
}

// The same for a notifier whose state loads: until its state is no longer loading.
template<typename N>
QCoro::Task<> settleNotifier(ProviderContainer &container, const NotifierProvider<N> &provider)
{
    if (!container.read(provider).isLoading())
        co_return;
    const protocol::OneShot<> loaded;
    const Subscription watching = container.listen(provider, [loaded](const auto *, const auto &state) {
        if (!state.isLoading())
            loaded.set();
    });
    co_await loaded.wait();
}

void invalidateProject(ProviderContainer &container, const OptionalId &)
{
    container.invalidate(initialLoadProvider);
    container.invalidate(projectListProvider);
    container.invalidate(projectFullListProvider);
    container.invalidate(projectBooksProvider);
}
void invalidateBook(ProviderContainer &container, const OptionalId &id)
{
    container.invalidate(initialLoadProvider);
    container.invalidate(projectBooksProvider);
    container.invalidate(bookDraftsProvider);
    if (id)
        container.invalidate(frontMatterPagesProvider(*id));
}
void invalidateDraft(ProviderContainer &container, const OptionalId &)
{
    container.invalidate(initialLoadProvider);
    container.invalidate(bookDraftsProvider);
    container.invalidate(draftChaptersAndScenesProvider);
}
void invalidateChapters(ProviderContainer &container, const OptionalId &)
{
    container.invalidate(initialLoadProvider);
    container.invalidate(draftChaptersAndScenesProvider);
}
void invalidateScene(ProviderContainer &container, const OptionalId &id)
{
    container.invalidate(initialLoadProvider);
    container.invalidate(draftChaptersAndScenesProvider);
    container.invalidate(sceneContentProvider(id));
    container.invalidate(sceneLastUpdatedProvider(id));
}
void invalidateCollaborators(ProviderContainer &container, const OptionalId &bookId)
{
    if (bookId)
        container.invalidate(collaboratorsProvider(*bookId));
}
void invalidateScreenplay(ProviderContainer &container, const OptionalId &id)
{
    container.invalidate(screenplayDocumentProvider(id));
}

void invalidateWorldNodes(ProviderContainer &container, const OptionalId &)
{
    container.invalidate(worldNodesProvider);
}
void invalidateTimelines(ProviderContainer &container, const OptionalId &)
{
    container.invalidate(timelinesProvider);
}
void invalidatePlanningFolders(ProviderContainer &container, const OptionalId &)
{
    container.invalidate(planningFoldersProvider);
}
void invalidateMindMaps(ProviderContainer &container, const OptionalId &)
{
    container.invalidate(mindMapsProvider);
}
void invalidateResearchBoards(ProviderContainer &container, const OptionalId &)
{
    container.invalidate(researchBoardsProvider);
}
void invalidateNotes(ProviderContainer &container, const OptionalId &)
{
    container.invalidate(notesProvider);
}
void invalidateTasks(ProviderContainer &container, const OptionalId &)
{
    container.invalidate(tasksProvider);
}
void invalidatePlot(ProviderContainer &container, const OptionalId &id)
{
    if (id)
        container.invalidate(plotProvider(*id));
}
void invalidatePlotThreads(ProviderContainer &container, const OptionalId &)
{
    container.invalidate(plotThreadsProvider);
    container.invalidate(plotThreadCellsProvider);
}

// The current project's id; none while no project tree is at hand, and then nothing is awaited.
OptionalId currentProjectId(ProviderContainer &container)
{
    const AsyncValue<std::optional<Project>> tree = container.read(initialLoadProvider);
    if (!tree.valueOrNull() || !*tree.valueOrNull())
        return std::nullopt;
    return (*tree.valueOrNull())->id;
}

QCoro::Task<> awaitWorldNodes(ProviderContainer &container, OptionalId)
{
    if (const OptionalId projectId = currentProjectId(container))
        co_await settle(container, worldNodesProvider(*projectId));
}
QCoro::Task<> awaitTimelines(ProviderContainer &container, OptionalId)
{
    if (const OptionalId projectId = currentProjectId(container))
        co_await settle(container, timelinesProvider(*projectId));
}
QCoro::Task<> awaitPlanningFolders(ProviderContainer &container, OptionalId)
{
    if (const OptionalId projectId = currentProjectId(container))
        co_await settle(container, planningFoldersProvider(*projectId));
}
QCoro::Task<> awaitMindMaps(ProviderContainer &container, OptionalId)
{
    if (const OptionalId projectId = currentProjectId(container))
        co_await settle(container, mindMapsProvider(projectId));
}
QCoro::Task<> awaitResearchBoards(ProviderContainer &container, OptionalId)
{
    if (const OptionalId projectId = currentProjectId(container))
        co_await settle(container, researchBoardsProvider(projectId));
}
QCoro::Task<> awaitNotes(ProviderContainer &container, OptionalId)
{
    if (const OptionalId projectId = currentProjectId(container))
        co_await settle(container, notesProvider(projectId));
}
QCoro::Task<> awaitTasks(ProviderContainer &container, OptionalId)
{
    co_await settleNotifier(container, tasksProvider);
}
QCoro::Task<> awaitPlot(ProviderContainer &container, OptionalId id)
{
    if (id)
        co_await settle(container, plotProvider(*id));
}
QCoro::Task<> awaitPlotThreads(ProviderContainer &container, OptionalId)
{
    const OptionalId projectId = currentProjectId(container);
    if (!projectId)
        co_return;
    container.read(plotThreadsProvider(projectId));
    container.read(plotThreadCellsProvider(projectId));
    co_await settle(container, plotThreadsProvider(projectId));
    co_await settle(container, plotThreadCellsProvider(projectId));
}

QCoro::Task<> awaitTree(ProviderContainer &container, OptionalId)
{
    co_await settle(container, initialLoadProvider);
}
QCoro::Task<> awaitBook(ProviderContainer &container, OptionalId id)
{
    container.read(initialLoadProvider);
    if (id)
        container.read(frontMatterPagesProvider(*id));
    co_await settle(container, initialLoadProvider);
    if (id)
        co_await settle(container, frontMatterPagesProvider(*id));
}
QCoro::Task<> awaitScene(ProviderContainer &container, OptionalId id)
{
    // Both reads start before either is awaited: they load side by side.
    container.read(sceneContentProvider(id));
    container.read(initialLoadProvider);
    co_await settle(container, sceneContentProvider(id));
    co_await settle(container, initialLoadProvider);
}
QCoro::Task<> awaitNothing(ProviderContainer &, OptionalId)
{
    co_return;
}

// One row per kind of entity the server reports; a kind without a row is an "Item" that
// refreshes nothing.
struct UpdateKind
{
    std::string_view entityType;
    const char *label;
    void (*invalidate)(ProviderContainer &, const OptionalId &);
    QCoro::Task<> (*awaitFresh)(ProviderContainer &, OptionalId);
};

constexpr std::array kUpdateKinds{
    UpdateKind{"project", "Project", invalidateProject, awaitTree},
    UpdateKind{"book", "Book", invalidateBook, awaitBook},
    UpdateKind{"draft", "Draft", invalidateDraft, awaitTree},
    UpdateKind{"bookPart", "Part", invalidateChapters, awaitTree},
    UpdateKind{"chapter", "Chapter", invalidateChapters, awaitTree},
    UpdateKind{"scene", "Scene", invalidateScene, awaitScene},
    UpdateKind{"screenplayDocument", "Item", invalidateScreenplay, awaitNothing},
    UpdateKind{"bookCollaborator", "Collaborator", invalidateCollaborators, awaitNothing},   // the id is the book's
    UpdateKind{"worldNode", "World node", invalidateWorldNodes, awaitWorldNodes},
    UpdateKind{"planningFolder", "Planning folder", invalidatePlanningFolders, awaitPlanningFolders},
    UpdateKind{"mindMap", "Mind map", invalidateMindMaps, awaitMindMaps},
    UpdateKind{"timeline", "Timeline", invalidateTimelines, awaitTimelines},
    UpdateKind{"researchBoard", "Research board", invalidateResearchBoards, awaitResearchBoards},
    UpdateKind{"plot", "Plot", invalidatePlot, awaitPlot},
    UpdateKind{"note", "Note", invalidateNotes, awaitNotes},
    UpdateKind{"task", "Task", invalidateTasks, awaitTasks},
    UpdateKind{"plotThread", "Plot thread", invalidatePlotThreads, awaitPlotThreads},
};

// The kinds whose editor's save, finding its item deleted, keeps the words in a new item and
// tells the author where.
bool keepsWordsOfGoneItem(const QString &entityType)
{
    return entityType == QLatin1String("worldNode") || entityType == QLatin1String("note");
}

const UpdateKind *findKind(const QString &entityType)
{
    const std::string type = entityType.toStdString();
    for (const UpdateKind &kind : kUpdateKinds)
        if (kind.entityType == type)
            return &kind;
    return nullptr;
}

std::optional<Project> currentProject(ProviderContainer &container)
{
    const AsyncValue<std::optional<Project>> tree = container.read(initialLoadProvider);
    return tree.valueOrNull() ? *tree.valueOrNull() : std::nullopt;
}

// The record of that id anywhere in the tree; none when the tree does not hold it.
const common::Json *findRecord(const common::Json &json, const std::string &id)
{
    if (json.is_object()) {
        if (const auto it = json.find("id"); it != json.end() && it->is_string() && it->get<std::string>() == id)
            return &json;
        for (const auto &[key, value] : json.items())
            if (const common::Json *found = findRecord(value, id))
                return found;
    } else if (json.is_array()) {
        for (const common::Json &value : json)
            if (const common::Json *found = findRecord(value, id))
                return found;
    }
    return nullptr;
}

// What every save of a scene's or a script's text changes in the tree: left out of the
// comparison, as the texts themselves are compared (this device's own saves included, which are
// no news).
void dropSaveStamps(common::Json &json)
{
    if (json.is_object()) {
        for (const char *key : {"updatedAt", "wordCount", "characterCount", "pageCount"})
            json.erase(key);
        for (auto &[key, value] : json.items())
            dropSaveStamps(value);
    } else if (json.is_array()) {
        for (common::Json &value : json)
            dropSaveStamps(value);
    }
}

// The scenes a tab shows: its own, or a chapter's.
std::vector<Uuid> scenesShownBy(const ProjectEntityUpdate &tab, const common::Json *record)
{
    if (tab.entityType == kScene)
        return {tab.entityId};
    std::vector<Uuid> scenes;
    if (tab.entityType == kChapter && record)
        if (const auto list = record->find("scenes"); list != record->end() && list->is_array())
            for (const common::Json &scene : *list)
                if (const auto id = scene.find("id"); id != scene.end() && id->is_string()
                    && Uuid::isValidText(QString::fromStdString(id->get<std::string>())))
                    scenes.push_back(Uuid::parse(QString::fromStdString(id->get<std::string>())));
    return scenes;
}

// What this device knows of a tab's entity: its record in the project tree, and the cached text
// of each scene it shows, the latest this device saved or read; each part none when not at hand.
struct KnownState
{
    std::optional<std::string> record;
    std::map<Uuid, QString> texts;
    bool scenesQueued = false;   // some scene shown waits in the write queue, its text left out

    [[nodiscard]] bool knowsNothing() const { return !record && texts.empty(); }
    // Only the parts known on both sides are compared: a read that failed tells nothing.
    [[nodiscard]] bool differsFrom(const KnownState &later) const
    {
        if (record && later.record && *record != *later.record)
            return true;
        for (const auto &[scene, text] : texts)
            if (const auto it = later.texts.find(scene); it != later.texts.end() && it->second != text)
                return true;
        return false;
    }
};

// Whether this device deleted the scene or chapter: in this run, by its queue's replay, or by a
// delete still waiting in the queue. An update of it is this device's own doing (the replay's
// save or delete of it, heard whenever the stream brings it), never news from elsewhere: a tree
// read before the delete reached the server still shows it, and its tab follows the tree anyway.
bool deletedByThisDevice(ProviderContainer &container, const Uuid &id)
{
    const std::shared_ptr<LocalDeletes> deletes = container.read(localDeletesProvider);
    if (deletes->contains(id) || deletes->sentFromQueue(id))
        return true;
    QueuedEntries queued;
    try {
        queued = writeQueueProvider.notifier(container).queuedEntries();
    } catch (const std::exception &) {
        return false;   // a container without a queue: nothing waits in it
    }
    const std::string text = idText(id);
    return std::ranges::any_of(queued, [&](const OperationEntry &entry) {
        if (entry.type != OpType::deleteScene && entry.type != OpType::deleteChapter)
            return false;
        const auto named = entry.payload.find("id");
        return named != entry.payload.end() && named->is_string() && named->get<std::string>() == text;
    });
}

// Whether a write of the item (by its id, or the id it was made under offline) waits in the queue.
bool waitsInQueue(const QueuedEntries &queued, const Uuid &id)
{
    const std::string text = idText(id);
    return std::ranges::any_of(queued, [&](const OperationEntry &entry) {
        const auto names = [&](const char *key) {
            const auto it = entry.payload.find(key);
            return it != entry.payload.end() && it->is_string() && it->get<std::string>() == text;
        };
        return names("id") || names("tempId");
    });
}

// The scenes whose saves still wait in the queue are left out: the replay checks those itself.
KnownState knownState(ProviderContainer &container, const ProjectEntityUpdate &tab, const QueuedEntries &queued)
{
    KnownState known;
    std::optional<common::Json> record;
    if (const std::optional<Project> project = currentProject(container)) {
        const common::Json tree = project->toJson();
        if (const common::Json *found = findRecord(tree, tab.entityId.toString().toStdString()))
            record = *found;
    }
    for (const Uuid &scene : scenesShownBy(tab, record ? &*record : nullptr)) {
        const std::string id = idText(scene);
        if (std::ranges::any_of(queued, [&](const OperationEntry &entry) { return entry.savesScene(id); })) {
            known.scenesQueued = true;
            continue;
        }
        std::optional<QString> text;
        try {
            text = container.read(cacheStoreProvider)->get(CK::sceneContent(scene));
        } catch (const std::exception &) {
            // No cache, or an unreadable copy: the text read tells what there is.
        }
        const auto &read = sceneContentProvider(OptionalId(scene));
        if (!text && container.holds(read))
            if (const AsyncValue<std::optional<QString>> value = container.read(read); value.hasData())
                text = value.value().value_or(QString());   // a scene without a text yet
        if (text)
            known.texts.emplace(scene, *text);
    }
    if (record) {
        dropSaveStamps(*record);
        known.record = common::writeJson(*record);
    }
    return known;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("LiveReloadNotifier", text);
}

// The scene's record in the tree; none when the tree does not hold it.
std::optional<protocol::Scene> sceneIn(const Project &project, const Uuid &sceneId)
{
    for (const protocol::Book &book : project.books.value_or(protocol::RecordList<protocol::Book>{}))
        for (const protocol::Draft &draft : book.drafts.value_or(protocol::RecordList<protocol::Draft>{}))
            for (const protocol::Chapter &chapter : draft.chapters.value_or(protocol::RecordList<protocol::Chapter>{}))
                for (const protocol::Scene &scene : chapter.scenes.value_or(protocol::RecordList<protocol::Scene>{}))
                    if (scene.id == sceneId)
                        return scene;
    return std::nullopt;
}

bool chapterIn(const Project &project, const Uuid &chapterId)
{
    for (const protocol::Book &book : project.books.value_or(protocol::RecordList<protocol::Book>{}))
        for (const protocol::Draft &draft : book.drafts.value_or(protocol::RecordList<protocol::Draft>{}))
            for (const protocol::Chapter &chapter : draft.chapters.value_or(protocol::RecordList<protocol::Chapter>{}))
                if (chapter.id == chapterId)
                    return true;
    return false;
}

} // namespace

const NotifierProvider<LiveReloadNotifier> liveReloadProvider(QStringLiteral("liveReloadProvider"));

void invalidateProvidersForProjectUpdate(ProviderContainer &container, const ProjectEntityUpdate &update)
{
    if (const UpdateKind *kind = findKind(update.entityType); kind && kind->invalidate)
        kind->invalidate(container, update.entityId);
}

QString liveReloadLabelFor(const QString &entityType)
{
    const UpdateKind *kind = findKind(entityType);
    // A screenplay document has a row for its refresh, but no label of its own.
    return QString::fromLatin1(kind ? kind->label : "Item");
}

std::optional<Uuid> chapterIdForScene(const Project &project, const Uuid &sceneId)
{
    for (const protocol::Book &book : project.books.value_or(protocol::RecordList<protocol::Book>{}))
        for (const protocol::Draft &draft : book.drafts.value_or(protocol::RecordList<protocol::Draft>{}))
            for (const protocol::Chapter &chapter : draft.chapters.value_or(protocol::RecordList<protocol::Chapter>{}))
                for (const protocol::Scene &scene : chapter.scenes.value_or(protocol::RecordList<protocol::Scene>{}))
                    if (scene.id == sceneId)
                        return chapter.id;
    return std::nullopt;
}

LiveReloadState LiveReloadNotifier::build()
{
    ProviderContainer &container = ref().container();
    m_container = &container;
    m_clock = ref().read(clockProvider);
    m_connection = std::make_unique<StreamConnection<QString, ProjectEntityUpdate>>(
        *m_clock, QStringLiteral("LiveReloadNotifier"), protocol::EndpointProjectUpdates::keepAliveItem());
    m_connection->setConnect([this, &container](protocol::Stream<QString> out) {
        return container.read(liveStreamEndpointsProvider).projectUpdates(std::move(out), *m_key);
    });
    m_connection->setOnItem([this](const ProjectEntityUpdate &update) { onUpdate(update, false); });
    m_connection->setRefuseReconnect([this] { return !m_key; });
    m_connection->setOnLive([this] { catchUpOpenTabs(std::exchange(m_wasLive, true)); });   // catches inside
    ref().onDispose([this] {
        m_alive.end();
        for (const std::vector<protocol::OneShot<>> &waiting : std::exchange(m_ownSaveEnds, {}))
            for (const protocol::OneShot<> &ended : waiting)
                ended.set();   // no waiter hangs; each sees the notifier gone
        m_connection->dispose();
        m_projectWatch.close();
        m_connectivityWatch.close();
    });
    m_online = readIsOnline(container);
    m_connectivityWatch = container.listen(connectivityProvider, [this](const AsyncValue<bool> *, const AsyncValue<bool> &flag) {
        onConnectivity(isOnline(flag));
    });
    m_projectWatch = container.listen(
        initialLoadProvider,
        [this](const auto *, const AsyncValue<std::optional<Project>> &tree) {
            if (!tree.hasData() || !tree.value())
                return;   // a value without a project keeps the stream of the last one
            if (const Uuid id = tree.value()->id; id != m_key)
                connectFor(id);
        },
        true);
    return {};
}

void LiveReloadNotifier::connectFor(const Uuid &projectId)
{
    m_key = projectId;
    m_wasLive = false;
    m_connection->resetAttempts();
    m_connection->open();
}

qint64 LiveReloadNotifier::nowMicroseconds() const
{
    return m_clock->currentTime().microsecondsSinceEpoch();
}

void LiveReloadNotifier::markSelfSaved(const Uuid &id)
{
    const qint64 now = nowMicroseconds();
    ++m_ownSaveMarks[id];
    m_ownSaves.insert(id, now);
    m_ownSaves.removeIf([now](const auto &entry) { return now - entry.value() > kOwnSaveWindowMicroseconds; });
}

void LiveReloadNotifier::startOwnSave(const Uuid &id)
{
    ++m_ownSavesOut[id];
    markSelfSaved(id);
}

void LiveReloadNotifier::endOwnSave(const Uuid &id)
{
    if (const auto out = m_ownSavesOut.find(id); out != m_ownSavesOut.end() && --out.value() <= 0)
        m_ownSavesOut.erase(out);
    markSelfSaved(id);   // an echo on its way as the answer came is still this client's own
    if (!m_ownSavesOut.contains(id))
        for (const protocol::OneShot<> &ended : m_ownSaveEnds.take(id))
            ended.set();   // resumes from the event loop, after what the save's caller does next
}

QCoro::Task<> LiveReloadNotifier::ownSavesEnded(Uuid id)
{
    const common::LifetimeToken alive = m_alive.token();
    while (!alive.expired() && m_ownSavesOut.contains(id)) {
        const protocol::OneShot<> ended;
        m_ownSaveEnds[id].push_back(ended);
        co_await ended.wait();
    }
}

QCoro::Task<bool> LiveReloadNotifier::serverHoldsOwnSave(ProjectEntityUpdate update)
{
    // The record compared is the one the item's list read after this device's saves, so that the
    // fields the server adds, and a save that sent only a part of the item, compare alike: the
    // saves still on their way end first, and so does the read each of them started. Another
    // own save begun while the server is read tells nothing of the other device: compared again.
    const common::LifetimeToken alive = m_alive.token();
    const UpdateKind *kind = findKind(update.entityType);
    for (;;) {
        co_await ownSavesEnded(update.entityId);
        if (alive.expired())
            co_return true;
        if (kind && kind->awaitFresh)
            co_await kind->awaitFresh(*m_container, update.entityId);
        if (alive.expired())
            co_return true;
        const quint64 mark = ownSaveMark(update.entityId);
        std::optional<std::string> held;
        try {
            held = cachedPlanningRecord(*m_container->read(cacheStoreProvider), update.entityType, update.projectId, update.entityId);
        } catch (const std::exception &) {
            // No cache: nothing held to compare with.
        }
        const protocol::Client *client = m_container->read(clientProvider);
        if (!held || !client)
            co_return false;   // read anew as any other change
        std::optional<std::string> fresh;
        try {
            fresh = co_await serverPlanningRecord(*client, update.entityType, update.projectId, update.entityId);
        } catch (const std::exception &) {
            co_return true;   // the server cannot tell now; the catch-up after a drop compares again
        }
        if (alive.expired())
            co_return true;
        if (!savedHereSince(update.entityId, mark))
            co_return fresh == held;
    }
}

bool LiveReloadNotifier::savedHereSince(const Uuid &id, quint64 mark) const
{
    return ownSaveMark(id) != mark || m_ownSavesOut.contains(id);
}

bool LiveReloadNotifier::isSavedBySelf(const Uuid &id) const
{
    if (m_ownSavesOut.contains(id))
        return true;
    const auto it = m_ownSaves.constFind(id);
    return it != m_ownSaves.cend() && nowMicroseconds() - it.value() <= kOwnSaveWindowMicroseconds;
}

std::optional<QString> LiveReloadNotifier::cachedText(const Uuid &sceneId) const
{
    try {
        return m_container->read(cacheStoreProvider)->get(CK::sceneContent(sceneId));
    } catch (const std::exception &) {
        return std::nullopt;   // no cache, or an unreadable copy
    }
}

void LiveReloadNotifier::onConnectivity(bool online)
{
    const bool back = online && !m_online;
    m_online = online;
    if (!back || !m_key || m_connection->disposed())
        return;
    // A stream that failed while the device was away waits out its back-off, up to half a
    // minute, and one whose connection died unnoticed waits for its keep-alive: it opens anew
    // now, and the open tabs read what changed meanwhile once the server has taken it.
    m_connection->resetAttempts();
    m_connection->open();
}

void LiveReloadNotifier::reloadTab(const QString &tabId, const std::optional<Uuid> &sceneId)
{
    m_askedTabs.remove(tabId);
    const WorkspaceDirtyAware *editor = m_container->read(workspaceTabRegistryProvider)->editorStateFor(tabId);
    if (sceneId && editor && editor->reloadsScenes())
        reloadSceneIn(tabId, *sceneId, true, std::nullopt);   // runs on by itself
    else
        tabReloadNonceProvider.notifier(*m_container).bump(tabId);
}

void LiveReloadNotifier::settledTab(const QString &tabId)
{
    const auto asked = m_askedTabs.constFind(tabId);
    if (asked == m_askedTabs.cend())
        return;
    const std::shared_ptr<WorkspaceTabRegistry> workspace = m_container->read(workspaceTabRegistryProvider);
    if (workspace->isOpen(tabId) && workspace->hasUnsavedChanges(tabId))
        return;   // still asked: Reload would discard those edits
    const QString label = asked.value();
    m_askedTabs.erase(asked);
    if (!workspace->isOpen(tabId))
        return;
    // The list was read when the change came, and again after the tab's own save: what the tab
    // reads now is the latest, and so the question has nothing left to ask.
    tabReloadNonceProvider.notifier(*m_container).bump(tabId);
    publish(tabId, label, false);
}

void LiveReloadNotifier::tell(QString tabId, QString text, std::optional<Uuid> sceneId, bool inSnapshot)
{
    LiveReloadEvent event{.tabId = std::move(tabId)};
    event.text = std::move(text);
    event.sceneId = sceneId;
    event.inSnapshot = inSnapshot;
    setState(LiveReloadState{std::move(event)});
}

bool LiveReloadNotifier::sceneIsGone(const Uuid &sceneId) const
{
    const std::optional<Project> project = currentProject(*m_container);
    return project && !sceneIn(*project, sceneId);
}

void LiveReloadNotifier::tellOfScene(const Uuid &sceneId, QString text)
{
    LiveReloadEvent event;
    event.sceneId = sceneId;
    event.text = std::move(text);
    m_toldOfScenes.push_back(event);
    setState(LiveReloadState{std::move(event)});
}

void LiveReloadNotifier::publish(QString tabId, QString label, bool conflict)
{
    setState(LiveReloadState{LiveReloadEvent{std::move(tabId), std::move(label), conflict}});
}

void LiveReloadNotifier::publishSceneConflict(const QString &tabId, const Uuid &sceneId)
{
    LiveReloadEvent event{.tabId = tabId, .label = QStringLiteral("Scene"), .conflict = true};
    event.sceneId = sceneId;
    event.sceneTitle = sceneTitle(sceneId);
    setState(LiveReloadState{std::move(event)});
}

void LiveReloadNotifier::tellOfflineConflictSettled(const Uuid &sceneId, bool keptMine)
{
    const QString title = sceneTitle(sceneId);
    const QString name = title.isEmpty() ? tr("The scene") : title;
    const QString text = keptMine
        ? tr("“%1” keeps the words you wrote offline. The other device's text is in the snapshot “Version from another "
             "device”: open Snapshots in the writing toolbar to see or restore it.").arg(name)
        : tr("“%1” shows the other device's text. The words you wrote offline are in the snapshot “My offline "
             "version”: open Snapshots in the writing toolbar to see or restore them.").arg(name);
    for (const QString &tabId : openTabsForScene(sceneId))
        tell(tabId, text, sceneId, true);
}

QString LiveReloadNotifier::sceneTitle(const Uuid &sceneId) const
{
    const std::optional<Project> project = currentProject(*m_container);
    const std::optional<protocol::Scene> scene = project ? sceneIn(*project, sceneId) : std::nullopt;
    return scene ? scene->title : QString();
}

void LiveReloadNotifier::settleSceneTab(const QString &tabId, const Uuid &sceneId, const std::optional<QString> &before)
{
    const std::shared_ptr<WorkspaceTabRegistry> workspace = m_container->read(workspaceTabRegistryProvider);
    WorkspaceDirtyAware *editor = workspace->editorStateFor(tabId);
    LiveReloadEvent event{.tabId = tabId, .label = QStringLiteral("Scene")};
    event.sceneId = sceneId;
    event.sceneTitle = sceneTitle(sceneId);
    if (editor && editor->reloadsScenes()) {
        // Read in place, keeping the editor, its caret and the keyboard: the author may be typing
        // on between two saves. The other scenes' words stay as they are.
        if (editor->hasUnsavedChangesIn(sceneId))
            publishSceneConflict(tabId, sceneId);
        else
            reloadSceneIn(tabId, sceneId, false, before);
        return;
    }
    event.conflict = workspace->hasUnsavedChanges(tabId);
    if (!event.conflict)
        tabReloadNonceProvider.notifier(*m_container).bump(tabId);
    setState(LiveReloadState{std::move(event)});
    if (!workspace->hasUnsavedChanges(tabId) && before)
        tellOfSnapshot(tabId, sceneId, *before);   // runs on by itself
}

QCoro::Task<> LiveReloadNotifier::reloadSceneIn(QString tabId, Uuid sceneId, bool asked, std::optional<QString> before, bool quiet)
{
    const common::LifetimeToken alive = m_alive.token();
    WorkspaceDirtyAware *editor = m_container->read(workspaceTabRegistryProvider)->editorStateFor(tabId);
    if (!editor)
        co_return;
    const bool discarding = editor->hasUnsavedChangesIn(sceneId);
    bool reloaded = false;
    QString failure;
    try {
        reloaded = co_await editor->reloadScene(sceneId, asked);   // the editor may go meanwhile: not read again
    } catch (const std::exception &) {
        failure = protocol::noticeText(std::current_exception());
    }
    if (alive.expired())
        co_return;
    if (reloaded)   // the scene shows the server's text now, whose count the tree has
        sceneWordCountOverridesProvider.notifier(*m_container).forget(sceneId);
    LiveReloadEvent event{.tabId = tabId, .label = QStringLiteral("Scene")};
    event.sceneId = sceneId;
    event.sceneTitle = sceneTitle(sceneId);
    if (reloaded && discarding) {
        event.text = tr("“%1” shows the latest text from the server. The words you had not saved are in the "
                        "snapshot “My version”: open Snapshots in the writing toolbar to see or restore them.")
                         .arg(event.sceneTitle);
        event.inSnapshot = true;
    } else if (!reloaded && asked) {
        event.text = failure.isEmpty()
                         ? tr("“%1” was not reloaded: it changed here meanwhile, and your words in it stay.").arg(event.sceneTitle)
                         : tr("“%1” was not reloaded, and your words in it stay: %2").arg(event.sceneTitle, failure);
    } else if (quiet) {
        co_return;   // nothing the author needs to hear of
    } else if (!reloaded) {
        // Typed into it meanwhile: the author chooses. A scene not read yet, or whose save is on
        // its way, reads or is checked by itself, and asks nothing.
        const WorkspaceDirtyAware *now = m_container->read(workspaceTabRegistryProvider)->editorStateFor(tabId);
        if (!now || !now->hasUnsavedChangesIn(sceneId))
            co_return;
        event.conflict = true;
    }
    setState(LiveReloadState{std::move(event)});
    if (reloaded && before)
        co_await tellOfSnapshot(tabId, sceneId, *before);
}

QCoro::Task<> LiveReloadNotifier::tellOfSnapshot(QString tabId, Uuid sceneId, QString before)
{
    const common::LifetimeToken alive = m_alive.token();
    const protocol::Client *client = m_container->read(clientProvider);
    const std::optional<QString> now = cachedText(sceneId);
    if (!client || !readIsOnline(*m_container) || !now || *now == before)
        co_return;
    protocol::RecordList<protocol::SceneRevision> revisions;
    try {
        revisions = co_await client->sceneRevisions.getRevisionsForScene(sceneId);
    } catch (const std::exception &) {
        co_return;   // the reload was told already; only the snapshot's name is missing
    }
    if (alive.expired())
        co_return;
    for (const protocol::SceneRevision &revision : revisions) {
        if (revision.content != before)
            continue;
        // The other device named it from its side: here it holds this device's own text.
        markSnapshotOfOwnWords(*m_container, revision);
        const QString shown = revision.title == otherDeviceSnapshotTitle() ? ownWordsSnapshotTitle() : revision.title;
        tell(tabId, tr("“%1” was replaced by the version saved on another device. The text this device had is in "
                       "the snapshot “%2”: open Snapshots in the writing toolbar to see or restore it.")
                        .arg(sceneTitle(sceneId), shown),
             sceneId, true);
        co_return;
    }
}

QCoro::Task<> LiveReloadNotifier::onUpdate(ProjectEntityUpdate update, bool afterDrop)
{
    // Only the entity this client saved is taken for its echo; any other one is news. A scene
    // is read again first: another device may have saved it in the same seconds, which only
    // a text other than this client's last save tells. So is a planning item, as a whole record.
    if ((update.entityType == kScene || update.entityType == kChapter) && deletedByThisDevice(*m_container, update.entityId))
        co_return;
    const bool ownWindow = !afterDrop && isSavedBySelf(update.entityId);
    const std::optional<QString> ownText = ownWindow && update.entityType == kScene ? cachedText(update.entityId) : std::nullopt;
    const bool ownRecord = ownWindow && comparesPlanningRecord(update.entityType);
    if (ownWindow && !ownText && !ownRecord)
        co_return;
    const common::LifetimeToken alive = m_alive.token();
    if (ownRecord) {
        ++m_inFlight;
        const bool echo = co_await serverHoldsOwnSave(update);
        if (alive.expired())
            co_return;
        --m_inFlight;
        if (echo)
            co_return;
    }
    ProviderContainer &before = *m_container;
    const UpdateKind *kind = findKind(update.entityType);
    // What this device had of the scene, before the fresh read writes over the cached copy.
    const std::optional<QString> textBefore = update.entityType == kScene ? cachedText(update.entityId) : std::nullopt;
    const quint64 marked = ownSaveMark(update.entityId);
    ++m_inFlight;
    invalidateProvidersForProjectUpdate(before, update);
    if (kind && kind->awaitFresh)
        co_await kind->awaitFresh(before, update.entityId);
    if (alive.expired())
        co_return;
    --m_inFlight;
    ProviderContainer &container = *m_container;   // the notifier is still there: so is the container
    if (ownText) {
        const AsyncValue<std::optional<QString>> fresh = container.read(sceneContentProvider(OptionalId(update.entityId)));
        if (!fresh.hasData() || fresh.value().value_or(QString()) == *ownText)
            co_return;   // the echo of this client's own save
    }
    if (update.entityType == kScene) {
        // The fresh tree has the count saved elsewhere, unless this device saved the scene while
        // the tree was read: its count is newer than the one read.
        if (!savedHereSince(update.entityId, marked))
            sceneWordCountOverridesProvider.notifier(container).forget(update.entityId);
        container.invalidate(authorDailyWordGoalProvider);   // today's words count those written on the other device
        const std::optional<Project> project = currentProject(container);
        if (project && !sceneIn(*project, update.entityId))
            co_return;   // deleted: the tab that showed it keeps its words and tells of it
        for (const QString &tabId : openTabsFor(update))
            settleSceneTab(tabId, update.entityId, textBefore);
        co_return;
    }
    if (update.entityType == kChapter) {
        const std::optional<Project> project = currentProject(container);
        if (project && !chapterIn(*project, update.entityId))
            co_return;   // deleted: as a scene's, its tab keeps the words of its scenes and tells of it
    }
    // An item deleted elsewhere has no latest version to reload: the tab's save finds it gone,
    // keeps the words in a new item and says so, as any save after the delete does.
    bool goneElsewhere = false;
    if (keepsWordsOfGoneItem(update.entityType)) {
        const QStringList tabs = openTabsFor(update);
        const std::shared_ptr<WorkspaceTabRegistry> open = container.read(workspaceTabRegistryProvider);
        const bool withEdits = std::ranges::any_of(tabs, [&](const QString &tabId) { return open->hasUnsavedChanges(tabId); });
        const protocol::Client *client = nullptr;
        try {
            if (withEdits)
                client = container.read(clientProvider);
        } catch (const std::exception &) {
            // A container without a client cannot tell: asked as any other change.
        }
        if (client) {
            ++m_inFlight;
            try {
                const std::optional<std::string> stored =
                    co_await serverPlanningRecord(*client, update.entityType, update.projectId, update.entityId);
                goneElsewhere = !stored;
            } catch (const std::exception &) {
                // The server cannot tell now: asked as any other change.
            }
            if (alive.expired())
                co_return;
            --m_inFlight;
        }
    }
    const std::shared_ptr<WorkspaceTabRegistry> workspace = m_container->read(workspaceTabRegistryProvider);
    const QString label = liveReloadLabelFor(update.entityType);
    // Asked by the catch-up about a tab with edits: when this device saved the item during the
    // read, the tab shows its own save and the author may be typing on; rebuilding it would
    // take the editor, the caret and the keys from under them.
    const bool savedHereMeanwhile = afterDrop && savedHereSince(update.entityId, marked);
    for (const QString &tabId : openTabsFor(update)) {
        const bool unsaved = workspace->hasUnsavedChanges(tabId);
        if (savedHereMeanwhile && !unsaved)
            continue;
        if (unsaved && goneElsewhere) {
            if (WorkspaceDirtyAware *editor = workspace->dirtyAwareFor(tabId))
                editor->flushPendingSaves();
            continue;
        }
        if (!unsaved)
            tabReloadNonceProvider.notifier(container).bump(tabId);
        else
            m_askedTabs.insert(tabId, label);
        publish(tabId, label, unsaved);
    }
}

QCoro::Task<> LiveReloadNotifier::catchUpOpenTabs(bool afterDrop)
{
    // What changed before the server took the stream (since the first read, or while it was
    // down) was never reported. The tree and the open tabs' texts are read anew and compared
    // with what this device knew: only a tab whose data differs counts as changed, so a stream
    // that merely dropped raises no notice.
    const common::LifetimeToken alive = m_alive.token();
    ProviderContainer &container = *m_container;
    QueuedEntries queued;
    try {
        queued = writeQueueProvider.notifier(container).queuedEntries();
    } catch (const std::exception &) {
        // A container without a queue: nothing waits in it.
    }
    struct OpenTab
    {
        ProjectEntityUpdate update;
        KnownState known;
        // A planning item's record as this device held it, and as the server has it now (read
        // only when the read reached the server).
        std::optional<std::string> heldRecord;
        std::optional<std::optional<std::string>> serverRecord;
        [[nodiscard]] bool serverHoldsWhatWasHeld() const { return heldRecord && serverRecord && *serverRecord == heldRecord; }
        // This device's own saves of the item as the catch-up began: one made since is what the
        // server's record may show, and no news. One in its window before is not enough: another
        // device may have saved after it while the stream was down.
        quint64 ownSaves = 0;
    };
    std::vector<OpenTab> tabs;
    for (const QString &tabId : container.read(workspaceTabRegistryProvider)->openTabs()) {
        const qsizetype colon = tabId.indexOf(u':');
        if (colon < 0 || !Uuid::isValidText(QStringView(tabId).mid(colon + 1)))
            continue;
        ProjectEntityUpdate update;
        update.entityType = tabId.left(colon);
        update.entityId = Uuid::parse(QStringView(tabId).mid(colon + 1));
        update.projectId = m_key.value_or(Uuid());
        update.updatedAt = m_clock->currentTime();
        KnownState known = knownState(container, update, queued);
        std::optional<std::string> held;
        if (comparesPlanningRecord(update.entityType) && m_key)
            held = cachedPlanningRecord(*container.read(cacheStoreProvider), update.entityType, *m_key, update.entityId);
        OpenTab tab{std::move(update), std::move(known)};
        tab.heldRecord = std::move(held);
        tab.ownSaves = ownSaveMark(tab.update.entityId);
        tabs.push_back(std::move(tab));
    }
    ++m_inFlight;
    container.invalidate(initialLoadProvider);
    container.invalidate(sceneContentProvider);
    container.invalidate(sceneLastUpdatedProvider);
    container.invalidate(authorDailyWordGoalProvider);   // today's words may have grown on another device meanwhile
    // Every text compared is read anew (the reads write through to the cached copies).
    std::vector<OptionalId> reads;
    for (const OpenTab &tab : tabs)
        for (const auto &[scene, text] : tab.known.texts)
            reads.push_back(scene);
    for (const OptionalId &scene : reads)
        container.read(sceneContentProvider(scene));
    co_await settle(container, initialLoadProvider);
    for (const OptionalId &scene : reads) {
        if (alive.expired())
            break;
        co_await settle(*m_container, sceneContentProvider(scene));
    }
    // A planning item is read from the server itself: a read that fails leaves it unknown, and
    // a tab with edits is then asked as before.
    for (OpenTab &tab : tabs) {
        if (alive.expired())
            break;
        if (!tab.heldRecord || !m_key)
            continue;
        const protocol::Client *client = m_container->read(clientProvider);
        if (!client)
            continue;
        try {
            std::optional<std::string> fresh =
                co_await serverPlanningRecord(*client, tab.update.entityType, *m_key, tab.update.entityId);
            if (!alive.expired())
                tab.serverRecord = std::move(fresh);
        } catch (const std::exception &) {
        }
    }
    if (alive.expired())
        co_return;
    --m_inFlight;
    const std::shared_ptr<WorkspaceTabRegistry> workspace = m_container->read(workspaceTabRegistryProvider);
    const std::shared_ptr<SceneBases> bases = m_container->read(sceneBasesProvider);
    // Scene tabs first: a changed scene also reaches its chapter's tab, which is then told once.
    std::ranges::stable_partition(tabs, [](const OpenTab &tab) { return tab.update.entityType == kScene; });
    QStringList told;
    for (OpenTab &tab : tabs) {
        const QString tabId = tabIdFor(tab.update.entityType, tab.update.entityId);
        if (!workspace->isOpen(tabId) || told.contains(tabId))
            continue;
        const KnownState now = knownState(*m_container, tab.update, queued);
        const bool changed = tab.known.differsFrom(now);
        const WorkspaceDirtyAware *editor = workspace->editorStateFor(tabId);
        const bool savedHere = savedHereSince(tab.update.entityId, tab.ownSaves);
        const bool unsaved = workspace->hasUnsavedChanges(tabId);
        // A tab this device saved during the catch-up shows what it saved, newer than any record
        // read meanwhile, and its author may type on: neither rebuilt nor asked. A change made
        // elsewhere after it comes on the live stream. (A manuscript editor compares its texts.)
        const bool readsInPlace = editor && editor->reloadsScenes();
        if (savedHere && !readsInPlace && (tab.heldRecord || !unsaved))
            continue;
        if (!unsaved) {
            // A manuscript editor reads anew, in place and keeping the keyboard, each scene whose
            // shown text is not the server's. The stamp it is based on tells, and a newer one is
            // told even when the cached copy was refreshed meanwhile; without one the editor
            // compares the texts, and only a change of the cached copy is told.
            if (readsInPlace && !tab.known.texts.empty()) {
                for (const auto &[scene, text] : tab.known.texts) {
                    const std::optional<bool> showsLastRead = bases->lastReadIsBase(scene);
                    if (showsLastRead == true)
                        continue;
                    const auto fresh = now.texts.find(scene);
                    const bool sceneChanged = showsLastRead == false || (fresh != now.texts.end() && fresh->second != text);
                    reloadSceneIn(tabId, scene, false, sceneChanged ? std::optional(text) : std::nullopt, !sceneChanged);
                }
                continue;
            }
            // A manuscript editor whose scenes all wait in the queue, as one made offline does
            // while the replay gives it its server id: the replay checks those texts, and the
            // tab follows the tree by itself. Built anew, it would take the keys being typed.
            if (readsInPlace && tab.known.scenesQueued)
                continue;
            // So does a planning tab whose item waits in the queue: it shows the words the replay
            // is storing, and its list, read before the replay, would make it anew on older ones.
            if (tab.heldRecord && waitsInQueue(queued, tab.update.entityId))
                continue;
            // This device's own save in the last seconds is no news, as for its echo. After a drop
            // every other clean tab reads anew, changed or not: what it shows may be older than
            // what this device knew (a cached copy refreshed meanwhile by another read).
            const bool planningChanged = tab.heldRecord && tab.serverRecord && !tab.serverHoldsWhatWasHeld();
            const bool news = (changed || planningChanged) && !isSavedBySelf(tab.update.entityId);
            if (news || (afterDrop && !readsInPlace))
                tabReloadNonceProvider.notifier(*m_container).bump(tabId);
            if (news)
                publish(tabId, liveReloadLabelFor(tab.update.entityType), false);
            continue;
        }
        if (tab.serverHoldsWhatWasHeld())
            continue;   // the server has the item as this device last had it: nothing changed elsewhere
        if (tab.known.knowsNothing()) {
            onUpdate(std::move(tab.update), true);   // a change it cannot rule out
            continue;
        }
        // A manuscript tab with edits: each changed scene on its own, so that the scenes with
        // edits keep them and the others read anew. The tab follows the tree by itself (titles,
        // order, scenes added or deleted, whose words are kept), so only the texts are news.
        if (editor && editor->reloadsScenes()) {
            for (const auto &[scene, text] : tab.known.texts)
                if (const auto it = now.texts.find(scene); it != now.texts.end() && it->second != text)
                    settleSceneTab(tabId, scene, text);
            continue;
        }
        if (changed) {
            told << openTabsFor(tab.update);
            onUpdate(std::move(tab.update), false);
        }
    }
}

QStringList LiveReloadNotifier::openTabsFor(const ProjectEntityUpdate &update) const
{
    if (update.entityType == kScene)
        return openTabsForScene(update.entityId);
    const QString tabId = tabIdFor(update.entityType, update.entityId);
    return m_container->read(workspaceTabRegistryProvider)->isOpen(tabId) ? QStringList{tabId} : QStringList{};
}

QStringList LiveReloadNotifier::openTabsForScene(const Uuid &sceneId) const
{
    const std::shared_ptr<WorkspaceTabRegistry> workspace = m_container->read(workspaceTabRegistryProvider);
    QStringList tabs;
    if (const QString own = tabIdFor(kScene, sceneId); workspace->isOpen(own))
        tabs << own;
    const std::optional<Project> project = currentProject(*m_container);
    if (!project)
        return tabs;
    if (const std::optional<Uuid> chapterId = chapterIdForScene(*project, sceneId)) {
        if (const QString chapterTab = tabIdFor(kChapter, *chapterId); workspace->isOpen(chapterTab))
            tabs << chapterTab;
    }
    return tabs;
}

QCoro::Task<> LiveReloadNotifier::reloadSiblingScene(Uuid sceneId, QString ownTabId)
{
    const common::LifetimeToken alive = m_alive.token();
    ProviderContainer &container = *m_container;
    const OptionalId id = sceneId;
    container.invalidate(sceneContentProvider(id));
    container.invalidate(sceneLastUpdatedProvider(id));
    co_await settle(container, sceneContentProvider(id));
    if (alive.expired())
        co_return;
    const std::shared_ptr<WorkspaceTabRegistry> workspace = container.read(workspaceTabRegistryProvider);
    for (const QString &tabId : openTabsForScene(sceneId)) {
        if (tabId == ownTabId)
            continue;
        WorkspaceDirtyAware *editor = workspace->editorStateFor(tabId);
        if (editor && editor->holdsNewestTextOf(sceneId) && editor->hasUnsavedChangesIn(sceneId))
            continue;   // the words saved came from it, and it has typed on: its next save takes them all
        if (editor && editor->reloadsScenes() && editor->hasUnsavedChanges() && !editor->hasUnsavedChangesIn(sceneId))
            reloadSceneIn(tabId, sceneId, false, std::nullopt, true);   // only the saved scene; the others keep their words
        else if (workspace->hasUnsavedChanges(tabId))
            publishSceneConflict(tabId, sceneId);
        else
            tabReloadNonceProvider.notifier(container).bump(tabId);
    }
}

} // namespace brevadine::app
