// app/state/deleted_scene_copies.cpp
#include "app/state/deleted_scene_copies.h"

#include "app/local/cache_store.h"
#include "app/local/connectivity.h"
#include "app/local/swapped_ids.h"
#include "app/local/write_queue.h"
#include "app/state/local_deletes.h"
#include "app/state/project_state.h"
#include "app/state/scenes_held.h"
#include "app/state/session_state.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"

#include <QCoreApplication>
#include <QDebug>
#include <QObject>
#include <QTimer>

#include <array>
#include <set>
#include <stdexcept>

namespace brevadine::app {

using namespace protocol;

namespace {

// A scene made offline waits in the queue for its server id, and is on no server yet.
bool waitsInQueue(ProviderContainer &container, const Uuid &sceneId)
{
    try {
        // The id is searched for in the whole payload text, so an operation that mentions the
        // scene in whatever field counts as waiting. This relies on payloads writing ids in the
        // form toString gives.
        const std::string named = sceneId.toString().toStdString();
        const QueuedEntries queued = writeQueueProvider.notifier(container).queuedEntries();
        return std::ranges::any_of(queued, [&](const OperationEntry &entry) { return entry.payload.dump().find(named) != std::string::npos; });
    } catch (const std::exception &) {
        return false;   // no queue: nothing waits in it
    }
}

bool offeredInAnEditor(ProviderContainer &container, const Uuid &sceneId)
{
    return container.read(recoveryOffersShownProvider).contains(sceneId);
}

QString sceneName(const std::optional<QString> &title)
{
    // A title of blanks counts as none: "Thaw" is quoted, while "  " gives the fallback.
    return title && !title->trimmed().isEmpty() ? u'“' + *title + u'”' : QObject::tr("A scene");
}

QString copySceneNameInSentence(const std::optional<QString> &title)
{
    // The lower-case fallback fits after "You deleted", where the capital of sceneName would be
    // wrong.
    return title && !title->trimmed().isEmpty() ? u'“' + *title + u'”' : QObject::tr("a scene");
}

} // namespace

// Starts with no copies and sets up what fills the list later: a watch on the tree, a watch on the
// editors' offers, and one deferred look for a tree that was loaded before the watch began.
DeletedSceneCopies DeletedSceneCopiesNotifier::build()
{
    ProviderContainer &container = ref().container();
    m_container = &container;
    // Ending the lifetime first lets the timer and the coroutines still waiting on the server see
    // that this object is gone. The watches are closed because their callbacks capture it too.
    ref().onDispose([this] {
        m_alive.end();
        m_treeWatch.close();
        m_editorOffersWatch.close();
    });
    m_treeWatch = container.listen(initialLoadProvider, [this](const auto *, const AsyncValue<std::optional<Project>> &tree) {
        if (tree.hasData() && tree.value())
            look();   // runs on by itself
    });
    // Taken in one place, the words would stay offered in the other and could go in twice.
    m_editorOffersWatch = container.listen(recoveryOffersShownProvider, [this](const auto *, const HeldScenes &shown) {
        // The state is published only if a copy is really withdrawn, so listeners are not woken by
        // editor offers for other scenes.
        if (std::ranges::any_of(state().copies, [&](const DeletedSceneCopy &copy) { return shown.contains(copy.sceneId); })) {
            DeletedSceneCopies next = state();
            std::erase_if(next.copies, [&](const DeletedSceneCopy &copy) { return shown.contains(copy.sceneId); });
            setState(std::move(next));
        }
        look();   // an editor gone unanswered leaves its copy to be offered here
    });
    // The tree read already: once the state exists.
    QTimer::singleShot(0, [this, alive = m_alive.token()] {
        // The timer can fire after disposal, so the token is tested before any member is touched.
        if (!alive.expired())
            look();
    });
    return {};
}

// Compares the stored copies with the tree and the server, and publishes an offer for each scene
// found gone. Only one pass runs at a time: a call made while the second of five copies is being
// asked about sets m_lookAgain and returns, and the running look then goes round once more.
QCoro::Task<> DeletedSceneCopiesNotifier::look()
{
    if (std::exchange(m_looking, true)) {
        m_lookAgain = true;
        co_return;
    }
    const common::LifetimeToken alive = m_alive.token();
    ProviderContainer &container = *m_container;
    do {
        // Cleared at the start of a pass, so a request that arrives during its server calls
        // survives to the loop condition. Several such requests make one extra pass.
        m_lookAgain = false;
        const AsyncValue<std::optional<Project>> tree = container.read(initialLoadProvider);
        const std::optional<Project> *project = tree.valueOrNull();
        if (!project || !*project || !readIsOnline(container))
            break;   // the server is asked of every copy: later, once it can answer
        std::shared_ptr<CacheStore> store;
        try {
            store = container.read(cacheStoreProvider);
        } catch (const std::exception &) {
            break;   // no cache, no copies
        }
        std::set<Uuid> inTree;
        for (const Scene &scene : scenesOf(**project))
            inTree.insert(scene.id);
        const std::shared_ptr<LocalDeletes> deletedHere = container.read(localDeletesProvider);
        const SwappedIds swapped = container.read(swappedIdsProvider);
        Client &client = *container.read(clientProvider);
        for (const Uuid &sceneId : scenesWithRecoveryCopies(*store)) {
            // These local checks spare a server call. A scene whose offline id was swapped for a
            // server id must be skipped, since the server could answer "not found" for the old id
            // while the scene exists. The queue search comes last because it dumps payloads to
            // text.
            if (inTree.contains(sceneId) || offered(sceneId) || offeredInAnEditor(container, sceneId) || deletedHere->contains(sceneId)
                || serverIdOf(swapped, sceneId) != sceneId || waitsInQueue(container, sceneId))
                continue;
            // The ids were listed before the calls of this loop, so a copy may have been removed
            // since; it is then passed over.
            const std::optional<RecoveryCopy> copy = readRecoveryCopy(*store, sceneId);
            // An editor of this run writes its copies as the author types: the words are on screen.
            if (!copy || copy->writtenBy == QCoreApplication::applicationPid())
                continue;
            bool gone = false;
            try {
                // The time itself is not used: only the "not found" failure marks the scene as
                // gone, and a lost connection never does.
                co_await client.projects.getSceneLastUpdated(sceneId);
            } catch (const ServerCallNotFound &) {
                gone = true;
            } catch (const std::exception &error) {
                // Another project's scene the author may not read now, or no answer: asked again at the next read.
                qDebug().noquote() << QStringLiteral("A recovery copy's scene: ") + QString::fromUtf8(error.what());
            }
            // The object may have been disposed during the call, so this leaves without touching a
            // member, m_looking included.
            if (alive.expired())
                co_return;
            // The offer checks are repeated because an editor may have begun to offer the copy
            // while the call was out.
            if (!gone || offered(sceneId) || offeredInAnEditor(*m_container, sceneId))
                continue;   // another project's scene: its editor offers the copy when it opens
            // Deleting a chapter or draft takes its scenes along. If the queue sent only the
            // chapter's delete, the scene's own id does not match but its chapterId does, and the
            // notice still names this device.
            const bool sentFromHere = std::ranges::any_of(std::array{std::optional(sceneId), copy->place.chapterId, copy->place.draftId},
                                                          [&](const std::optional<Uuid> &id) { return id && deletedHere->sentFromQueue(*id); });
            const SceneDeletedBy deletedBy = sentFromHere ? SceneDeletedBy::thisDeviceOffline : SceneDeletedBy::anotherDevice;
            // The state is read after the call, so an offer dropped in the meantime is not brought
            // back.
            DeletedSceneCopies next = state();
            next.copies.push_back(DeletedSceneCopy{sceneId, copy->place, copy->content, deletedBy});
            setState(std::move(next));
        }
    } while (m_lookAgain);
    // Reached by the early breaks as well; left set, it would turn away later looks.
    m_looking = false;
}

bool DeletedSceneCopiesNotifier::offered(const Uuid &sceneId) const
{
    return std::ranges::any_of(state().copies, [&](const DeletedSceneCopy &copy) { return copy.sceneId == sceneId; });
}

// Edits a copy of the state and publishes it, even when the scene was not in the list.
void DeletedSceneCopiesNotifier::drop(const Uuid &sceneId)
{
    DeletedSceneCopies next = state();
    std::erase_if(next.copies, [&](const DeletedSceneCopy &copy) { return copy.sceneId == sceneId; });
    setState(std::move(next));
}

// Rescues the words first and removes the stored copy and the offer after. If the rescue throws,
// both stay and the author can try again. A scene that is not offered is a caller's error and
// throws logic_error.
QCoro::Task<RescuedWords> DeletedSceneCopiesNotifier::restore(Uuid sceneId, qint64 wordCount, qint64 characterCount)
{
    const auto it = std::ranges::find(state().copies, sceneId, &DeletedSceneCopy::sceneId);
    if (it == state().copies.end())
        throw std::logic_error("no recovery copy offered for the scene");
    // Copied out of the state, because a look may replace the list during the rescue and leave the
    // iterator dangling.
    const DeletedSceneCopy copy = *it;
    const common::LifetimeToken alive = m_alive.token();
    ProviderContainer &container = *m_container;
    const DeletedScene place{.id = sceneId, .title = copy.place.title, .chapterId = copy.place.chapterId,
                             .draftId = copy.place.draftId, .deletedBy = copy.deletedBy};
    // Today's count takes none of them: which of the words had been saved before is not known.
    const SceneWords words{.content = copy.content, .wordCount = wordCount, .wordCountDiff = 0, .characterCount = characterCount};
    RescuedWords rescued = co_await rescueDeletedSceneWords(container, place, words);
    // If this object went away during the rescue, the caller still gets the result, but the stored
    // copy and the offer are left alone.
    if (!alive.expired()) {
        removeRecoveryCopy(*container.read(cacheStoreProvider), sceneId);
        drop(sceneId);
    }
    co_return rescued;
}

void DeletedSceneCopiesNotifier::discard(const Uuid &sceneId)
{
    // The stored copy goes before the offer: with the offer gone first, a look could find the copy
    // again and offer it anew.
    removeRecoveryCopy(*m_container->read(cacheStoreProvider), sceneId);
    drop(sceneId);
}

const NotifierProvider<DeletedSceneCopiesNotifier> deletedSceneCopiesProvider(QStringLiteral("deletedSceneCopiesProvider"));

QString deletedSceneCopyNotice(const DeletedSceneCopy &copy)
{
    // Only a delete sent from this device's queue is worded as the author's own; other values get
    // the sentence about another device. An untitled scene reads "You deleted a scene on this
    // device" here and "A scene was deleted" below.
    if (copy.deletedBy == SceneDeletedBy::thisDeviceOffline)
        return QObject::tr("You deleted %1 on this device while offline; the words typed into it here were kept.")
            .arg(copySceneNameInSentence(copy.place.title));
    return QObject::tr("%1 was deleted on another device; the words typed into it here were kept.").arg(sceneName(copy.place.title));
}

} // namespace brevadine::app
