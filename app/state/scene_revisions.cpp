// app/state/scene_revisions.cpp
#include "app/state/scene_revisions.h"

#include "app/components/manuscript/ecma_script_space.h"
#include "app/events/state_events.h"
#include "app/local/cache_store.h"
#include "app/state/action_support.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <QCoreApplication>

#include <map>

namespace brevadine::app {

using protocol::SceneRevision;
using protocol::Uuid;

namespace {
// A scene's snapshots that hold this device's words, a line each: the id, and after a tab the
// name this device gives it when that is not ownWordsSnapshotTitle(). A key of the cache's
// per-item shape, read only here.
QString ownWordsSnapshotsKey(const Uuid &sceneId)
{
    return QStringLiteral("own_words_snapshots_") + sceneId.toString();
}

// Reads the stored lines back into a map from snapshot id to the name shown here. Without a store,
// or with nothing stored for the scene, the map is empty, so callers need no check of their own.
std::map<QString, QString> snapshotsOfOwnWords(const std::shared_ptr<CacheStore> &store, const Uuid &sceneId)
{
    std::map<QString, QString> own;
    const std::optional<QString> text = store ? store->get(ownWordsSnapshotsKey(sceneId)) : std::nullopt;
    for (const QString &line : text ? text->split(u'\n', Qt::SkipEmptyParts) : QStringList()) {
        const qsizetype tab = line.indexOf(u'\t');
        // With no tab, indexOf gives -1 and left(-1) is the whole line: a bare id gets the default
        // name, looked up anew at each read. "id7<tab>Evening draft" splits into id7 and "Evening
        // draft"; further tabs would stay in the name.
        own[line.left(tab)] = tab < 0 ? ownWordsSnapshotTitle() : line.mid(tab + 1);
    }
    return own;
}
} // namespace

QString otherDeviceSnapshotTitle()
{
    return QCoreApplication::translate("SceneRevisionActions", "Version from another device");
}

QString ownWordsSnapshotTitle()
{
    return QCoreApplication::translate("SceneRevisionActions", "My version");
}

void markSnapshotOfOwnWords(ProviderContainer &container, const SceneRevision &revision, const QString &ownTitle)
{
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    std::map<QString, QString> own = snapshotsOfOwnWords(store, revision.sceneId);
    // Only a snapshot still under the shared name is taken, and one already marked keeps its first
    // name, so a repeated call writes nothing and reloads nothing.
    if (!store || revision.title != otherDeviceSnapshotTitle() || own.contains(revision.id.toString()))
        return;
    own[revision.id.toString()] = ownTitle;
    QStringList lines;
    // The default name is stored as the bare id, which lets it follow the application's language.
    // Any other name is written after the tab and must hold no line break, since each line is read
    // back as one entry.
    for (const auto &[id, title] : own)
        lines << (title == ownWordsSnapshotTitle() ? id : id + u'\t' + title);
    store->put(ownWordsSnapshotsKey(revision.sceneId), lines.join(u'\n'));
    // The names are put in while the list is built, so a list already loaded shows the new one
    // only after a reload.
    container.invalidate(sceneRevisionsProvider(std::optional(revision.sceneId)));
}

const Family<FutureProvider<SceneRevisionList>, std::optional<Uuid>> sceneRevisionsProvider =
    futureFamily<SceneRevisionList, std::optional<Uuid>>(QStringLiteral("sceneRevisionsProvider"),
        [](Ref ref, std::optional<Uuid> sceneId) -> QCoro::Task<SceneRevisionList> {
            // No scene chosen: the empty list, without a server call.
            if (!sceneId)
                co_return SceneRevisionList{};
            // Store and client are both fetched before the wait, so ref is not used after it. The
            // marks themselves are read after the server's answer, and one made during the call
            // still counts.
            const std::shared_ptr<CacheStore> store = ref.read(cacheStoreProvider);
            SceneRevisionList revisions = co_await ref.read(clientProvider)->sceneRevisions.getRevisionsForScene(*sceneId);
            // Named on the device that kept its own text; here the text is this device's.
            const std::map<QString, QString> own = snapshotsOfOwnWords(store, *sceneId);
            // Renames in the returned list only; the title on the server stays. A marked snapshot
            // whose title is no longer the shared one keeps the title the server sent.
            for (SceneRevision &revision : revisions)
                if (const auto it = own.find(revision.id.toString()); it != own.end() && revision.title == otherDeviceSnapshotTitle())
                    revision.title = it->second;
            co_return revisions;
        });

// The event and the reload come after the awaited call, so an exception from it skips both. They
// and the caller work from the record the server returned, not from the one built here.
QCoro::Task<SceneRevision> SceneRevisionActions::createRevision(ProviderContainer &container, std::optional<QString> content,
                                                                Uuid sceneId, QString title, qint64 wordCount)
{
    SceneRevision revision;   // Uuid::random() gives the new id
    revision.kind = protocol::SceneRevisionKind::manual;
    revision.sceneId = sceneId;
    revision.title = std::move(title);
    revision.content = std::move(content);
    revision.wordCount = wordCount;
    revision.createdAt = actionTime(container);
    const SceneRevision saved = co_await serverClient(container).sceneRevisions.createRevision(revision);
    AppEvent::fire<SceneSnapshotCreatedEvent>(container, saved);
    container.invalidate(sceneRevisionsProvider(std::optional(sceneId)));
    co_return saved;
}

QCoro::Task<SceneRevision> SceneRevisionActions::createSnapshotOfOwnWords(ProviderContainer &container, std::optional<QString> content,
                                                                          Uuid sceneId, QString ownTitle, qint64 wordCount)
{
    // Taken before the wait, so that expired() can tell afterwards whether the container still
    // lives. If it does not, the mark is left out and the saved snapshot is still returned.
    const common::LifetimeToken alive = container.alive();
    // It has to be saved under the shared name: markSnapshotOfOwnWords() passes over a revision
    // with any other title.
    const SceneRevision saved = co_await createRevision(container, std::move(content), sceneId, otherDeviceSnapshotTitle(), wordCount);
    if (!alive.expired())
        markSnapshotOfOwnWords(container, saved, ownTitle);
    co_return saved;
}

// The title serves the activity event alone; the server finds the snapshot by its id.
QCoro::Task<> SceneRevisionActions::deleteRevision(ProviderContainer &container, Uuid revisionId, Uuid sceneId, QString title)
{
    (void)co_await serverClient(container).sceneRevisions.deleteRevision(revisionId);
    AppEvent::fire<SceneSnapshotDeletedEvent>(container, title);
    container.invalidate(sceneRevisionsProvider(std::optional(sceneId)));
}

// Counts the steps from white space, or from the start, into a word: "  one  two " gives 2.
// Punctuation is not space, so "a - b" gives 3. No text and empty text both give 0.
qint64 snapshotWordCount(const std::optional<QString> &plainText)
{
    if (!plainText)
        return 0;
    qint64 words = 0;
    bool inWord = false;
    for (const QChar c : *plainText) {
        const bool space = isEcmaScriptSpace(c.unicode());
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

} // namespace brevadine::app
