// app/state/screenplay_actions.cpp
#include "app/state/screenplay_actions.h"

#include "app/local/cache_keys.h"
#include "app/local/connectivity.h"
#include "app/state/action_support.h"
#include "app/state/cached_lists.h"
#include "app/state/creative_state.h"
#include "app/state/live_reload.h"
#include "app/state/project_state.h"
#include "app/state/screenplay_state.h"
#include "app/state/session_state.h"
#include "app/local/write_queue.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/changed_elsewhere.h"
#include "protocol/client/client.h"
#include "protocol/screenplay_revision_token.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// The last copy written by cacheDocument(), or none. Both the expected token and the offline copy
// start from it.
std::optional<ScreenplayDocument> cachedDocument(ProviderContainer &container, const Uuid &documentId)
{
    const std::optional<QString> text = container.read(cacheStoreProvider)->get(CK::screenplayDocument(documentId));
    if (!text)
        return std::nullopt;
    return decodedRecord<ScreenplayDocument>(*text);
}

// Replaces the copy that expectedToken() is computed from, so a save must work out its token
// before calling this.
void cacheDocument(ProviderContainer &container, const ScreenplayDocument &document)
{
    container.read(cacheStoreProvider)->put(CK::screenplayDocument(document.id), encodedRecord(document));
}

// The token the server should still hold: that of the blocks last cached, when there are any.
std::optional<QString> expectedToken(const std::optional<ScreenplayDocument> &cached)
{
    // A document cached without its blocks says nothing of the server's version, so no token is
    // named. A list that is present but empty still gets one.
    if (!cached || !cached->blocks)
        return std::nullopt;
    return screenplayRevisionToken(*cached->blocks);
}

// The online half of saveBlocks(): names the version expected, sends the blocks, then caches the
// reply. If the call throws, the cache keeps the old copy and so the old token.
QCoro::Task<ScreenplayDocument> saveOnline(ProviderContainer &container, RecordList<ScreenplayBlock> blocks, Uuid documentId,
                                           Timestamp now, std::optional<QString> baseToken)
{
    // A token from the caller wins over the cached one: it names the version the caller's blocks
    // were based on, whatever has been cached since.
    const std::optional<QString> expected = baseToken ? baseToken : expectedToken(cachedDocument(container, documentId));
    const ScreenplayDocument saved = co_await serverClient(container).screenplay.saveBlocks(documentId, blocks, now, expected);
    // The server's blocks are now the ones the next save expects.
    cacheDocument(container, saved);
    // Only an episode's script touches a season board, and the season's id comes from the episode
    // record, so both must be present.
    if (saved.episodeId && saved.episode)
        container.invalidate(seasonBoardProvider(std::optional(saved.episode->seasonId)));
    const CreativeProgressTarget progress{CreativeDocumentType::screenplay, documentId};
    container.invalidate(creativeProgressProvider(progress));
    co_return saved;
}

// What an offline save caches and queues; made outside the coroutine, whose frame g++ 12 gets
// wrong for aggregates built in it.
struct OfflineSave
{
    // What the cache will hold: the document with the new blocks.
    ScreenplayDocument copy;
    // What the write queue keeps for the replay: the blocks as JSON text, with the time and the
    // expected token.
    ScreenplaySavePayload payload;
};

// Only builds the two values and writes nothing; saveBlocks() caches the copy and queues the
// payload.
OfflineSave offlineSave(ProviderContainer &container, const RecordList<ScreenplayBlock> &blocks, const Uuid &documentId, Timestamp now,
                        const std::optional<QString> &profile, const std::optional<QString> &baseToken)
{
    const std::optional<ScreenplayDocument> cached = cachedDocument(container, documentId);
    OfflineSave save;
    // The cached document keeps its other fields and has its blocks replaced below. With none
    // cached, a minimal document is made so that the blocks can still be stored.
    if (cached) {
        save.copy = *cached;
    } else {
        save.copy.id = documentId;
        save.copy.projectId = Uuid();   // the nil id: the project is not known here
        save.copy.createdAt = now;
        if (profile)
            save.copy.profile = *profile;   // a stage play stays one
    }
    save.copy.blocks = blocks;
    common::Json blocksJson = common::Json::array();
    for (const ScreenplayBlock &block : blocks)
        blocksJson.push_back(block.toJson());
    save.payload.documentId = documentId;
    save.payload.blocksJson = QString::fromStdString(common::writeJson(blocksJson));
    // The time of the author's save, not that of a later replay.
    save.payload.now = now;
    // Each offline save names the blocks it was made over, so the queued saves form a chain
    // from the last version the server sent.
    save.payload.expectedRevisionToken = baseToken ? baseToken : expectedToken(cached);
    return save;
}

// Reloads the project's seasons and the initial load. Callers run it after their server call has
// succeeded, so a failed call leaves the loaded lists alone.
void refreshSeries(ProviderContainer &container, const Uuid &projectId)
{
    container.invalidate(screenplaySeasonsProvider(std::optional(projectId)));
    container.invalidate(initialLoadProvider);
}

} // namespace

// The protocol:: prefix is needed: inside this member the bare name means the member itself, which
// would call itself without end.
QString ScreenplayActions::screenplayRevisionToken(const std::vector<ScreenplayBlock> &blocks)
{
    return protocol::screenplayRevisionToken(blocks);
}

// Online, a successful save returns the server's document. Offline, or when the server answers
// kChangedElsewhere, the blocks are cached and queued; the offline caller then gets the local
// copy, and the refused one gets the server's exception.
QCoro::Task<ScreenplayDocument> ScreenplayActions::saveBlocks(ProviderContainer &container, RecordList<ScreenplayBlock> blocks,
                                                             Uuid documentId, std::optional<QString> profile,
                                                             std::optional<QString> baseToken)
{
    // Taken once, so the online attempt and a save queued after its refusal carry the same time.
    const Timestamp now = actionTime(container);
    std::exception_ptr refused;
    if (readIsOnline(container)) {
        try {
            // saveOnline() takes its blocks by value and so gets a copy: the originals are still
            // here for the queue if the save is refused.
            co_return co_await asOwnSave(container, documentId, [&] {
                return reportingFailure("Error saving screenplay blocks: ", saveOnline(container, blocks, documentId, now, baseToken));
            });
        } catch (const ServerCallException &error) {
            // Any other status goes straight to the caller, as does an exception of another type,
            // with nothing cached or queued here.
            if (error.statusCode() != kChangedElsewhere)
                throw;
            // Kept for later because co_await is not allowed inside a catch handler, and the
            // queueing below has to wait.
            refused = std::current_exception();
        }
    }

    // Queued under the token of the version this client last received: offline it replays
    // later; refused, its replay now raises the conflict instead of a retry with that token.
    liveReloadProvider.notifier(container).markSelfSaved(documentId);
    // Must come before cacheDocument(), which overwrites the blocks the token is made from. Say
    // the server sent A and the author saves B, then C, both offline with no baseToken: B is
    // queued with A's token and cached, then C is queued with B's. In the other order B would name
    // itself as its own base.
    const OfflineSave save = offlineSave(container, blocks, documentId, now, profile, baseToken);
    cacheDocument(container, save.copy);
    co_await queueWrite<OpType::saveScreenplayBlocks>(container, QStringLiteral("save_screenplay"), save.payload);
    // After a refusal the queued save is offered to the replay before the caller hears of the
    // conflict. The exception thrown is the first one, and by then the blocks are already in the
    // cache and the queue.
    if (refused) {
        co_await writeQueueProvider.notifier(container).flush();
        std::rethrow_exception(refused);
    }
    // The local copy, not a server record: when nothing was cached, its project id is the nil one.
    co_return save.copy;
}

// Goes to the server directly, with no queued form: a failure reaches the caller before anything
// is reloaded.
QCoro::Task<ScreenplayDocument> ScreenplayActions::createDocument(ProviderContainer &container, Uuid projectId, QString title)
{
    const ScreenplayDocument created = co_await serverClient(container).screenplay.createDocument(projectId, title, actionTime(container));
    container.invalidate(screenplayDocumentProvider(std::optional(created.id)));
    refreshSeries(container, projectId);
    co_return created;
}

// Two steps: an empty document is created, then the script is saved into it as blocks. If the
// second step throws, the document made by the first remains. An empty script stops after the
// first.
QCoro::Task<ScreenplayDocument> ScreenplayActions::importFountain(ProviderContainer &container, Uuid projectId,
                                                                 QList<ImportedBlock> script, QString title)
{
    const ScreenplayDocument created = co_await createDocument(container, projectId, title);
    if (script.isEmpty())
        co_return created;
    RecordList<ScreenplayBlock> blocks;
    // One time for the whole import, so the blocks differ in id and order but not in creation
    // time.
    const Timestamp now = Timestamp::now();
    qint64 order = 0;
    for (const ImportedBlock &each : script) {
        ScreenplayBlock block;
        block.id = Uuid::random();
        block.documentId = created.id;
        // Positions follow the script from 0: three imported blocks get 0, 1 and 2.
        block.sortOrder = order++;
        block.elementType = each.elementType;
        block.text = each.text;
        block.createdAt = now;
        blocks.push_back(std::move(block));
    }
    // Goes the same way as an editor's save, so if the connection drops after the document is
    // made, the blocks are cached and queued.
    const ScreenplayDocument saved = co_await saveBlocks(container, std::move(blocks), created.id);
    co_return saved;
}

// The XML is sent as it is, together with the resolutions; unlike importFountain(), no blocks are
// built on this side and one call does it all.
QCoro::Task<ScreenplayDocument> ScreenplayActions::importFdx(ProviderContainer &container, Uuid projectId, StringMap resolutions,
                                                            QString xml)
{
    const ScreenplayDocument imported =
        co_await serverClient(container).screenplay.importFdx(projectId, xml, resolutions, actionTime(container));
    container.invalidate(screenplayDocumentProvider(std::optional(imported.id)));
    refreshSeries(container, projectId);   // a new document: the tree lists it at once, as after any other import
    co_return imported;
}

QCoro::Task<ScreenplayDocument> ScreenplayActions::saveTitlePage(ProviderContainer &container, Uuid documentId,
                                                                 std::optional<QString> titlePageJson)
{
    const ScreenplayDocument saved =
        co_await serverClient(container).screenplay.updateTitlePage(documentId, titlePageJson, actionTime(container));
    // The reply replaces the whole cached document, blocks included, so the next save takes its
    // expected token from this reply. It is written before the provider is invalidated, so a
    // reload finds the new copy.
    cacheDocument(container, saved);
    container.invalidate(screenplayDocumentProvider(std::optional(documentId)));
    co_return saved;
}

QCoro::Task<ScreenplaySeason> ScreenplayActions::createSeason(ProviderContainer &container, QString name, Uuid projectId, qint64 sortOrder)
{
    const ScreenplaySeason created =
        co_await serverClient(container).screenplay.createSeason(projectId, name, sortOrder, actionTime(container));
    refreshSeries(container, projectId);
    co_return created;
}

// The project id is not sent; it only tells refreshSeries() which project's seasons to reload.
QCoro::Task<ScreenplaySeason> ScreenplayActions::updateSeason(ProviderContainer &container, QString name, Uuid projectId, Uuid seasonId)
{
    const ScreenplaySeason saved = co_await serverClient(container).screenplay.updateSeason(seasonId, name, actionTime(container));
    refreshSeries(container, projectId);
    co_return saved;
}

// Both ids are Uuid, so swapped arguments would compile; deleteEpisode() takes its project id
// last, this one first.
QCoro::Task<> ScreenplayActions::deleteSeason(ProviderContainer &container, Uuid projectId, Uuid seasonId)
{
    co_await serverClient(container).screenplay.deleteSeason(seasonId);
    refreshSeries(container, projectId);
}

// The call returns the moved season alone; the places of the others come from the reload.
QCoro::Task<ScreenplaySeason> ScreenplayActions::moveSeason(ProviderContainer &container, Uuid projectId, Uuid seasonId, qint64 toSortOrder)
{
    const ScreenplaySeason moved = co_await serverClient(container).screenplay.moveSeason(seasonId, toSortOrder, actionTime(container));
    refreshSeries(container, projectId);
    co_return moved;
}

// Makes a script inside a season, so both the document's own provider and the project's season
// lists are reloaded.
QCoro::Task<ScreenplayDocument> ScreenplayActions::createEpisodeDocument(ProviderContainer &container, QString code, Uuid projectId,
                                                                        Uuid seasonId, qint64 sortOrder, QString title)
{
    const ScreenplayDocument script =
        co_await serverClient(container).screenplay.createEpisodeDocument(seasonId, code, title, sortOrder, actionTime(container));
    container.invalidate(screenplayDocumentProvider(std::optional(script.id)));
    refreshSeries(container, projectId);
    co_return script;
}

QCoro::Task<ScreenplayEpisode> ScreenplayActions::updateEpisode(ProviderContainer &container, Uuid episodeId, Uuid projectId,
                                                               EpisodeFields fields)
{
    // The three optional notes are sent as empty text when absent, not left out. A caller that
    // changes one of them must pass the present values of the others too, or the server receives
    // empty text for those.
    const ScreenplayEpisode saved = co_await serverClient(container).screenplay.updateEpisode(
        episodeId, fields.code, fields.title, fields.status, fields.logline.value_or(QString()), fields.storyNotes.value_or(QString()),
        fields.productionNotes.value_or(QString()), actionTime(container));
    refreshSeries(container, projectId);
    co_return saved;
}

QCoro::Task<> ScreenplayActions::deleteEpisode(ProviderContainer &container, Uuid episodeId, Uuid projectId)
{
    co_await serverClient(container).screenplay.deleteEpisode(episodeId);
    refreshSeries(container, projectId);
}

// As with seasons, only the moved episode comes back, and the reload brings the order of the rest.
QCoro::Task<ScreenplayEpisode> ScreenplayActions::moveEpisode(ProviderContainer &container, Uuid episodeId, Uuid projectId,
                                                             qint64 toSortOrder)
{
    const ScreenplayEpisode moved = co_await serverClient(container).screenplay.moveEpisode(episodeId, toSortOrder, actionTime(container));
    refreshSeries(container, projectId);
    co_return moved;
}

QCoro::Task<ScreenplayBibleEntry> ScreenplayActions::upsertBibleEntry(ProviderContainer &container, QString body, QString kind,
                                                                     QString name, Uuid projectId)
{
    // The call takes kind, name, body, while this method's parameters run body, kind, name. All
    // three are QString, so a swapped pair would compile unnoticed.
    const ScreenplayBibleEntry stored =
        co_await serverClient(container).screenplay.upsertBibleEntry(projectId, kind, name, body, actionTime(container));
    // Only the project's bible entries are reloaded; the seasons and the initial load are left as
    // they are.
    container.invalidate(screenplayBibleEntriesProvider(std::optional(projectId)));
    co_return stored;
}

} // namespace brevadine::app
