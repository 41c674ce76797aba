// app/state/visual_books.cpp
#include "app/state/visual_books.h"

#include "app/state/action_support.h"
#include "app/state/author_profile_state.h"
#include "app/state/creative_state.h"
#include "app/state/online_only.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// Reads and writes the books of the two studios through the server client. The providers fetch by
// id; the action classes send a write and then invalidate providers that show the changed data, in
// that order, so that a reload finds the stored result. A failed call leaves its coroutine at the
// await, so nothing is invalidated then. The asset actions of both studios run through shared
// coroutines that are told which studio's asset list to refresh, while fetchLatest goes past the
// providers.
constexpr char kStudioRefusal[] = "The studio needs a connection to save. Try again when you are online.";

// A family whose absent key gives `empty` without a call.
template<typename T>
Family<FutureProvider<T>, OptionalId> keyedRead(const char *name, std::function<QCoro::Task<T>(Client &, Uuid)> read)
{
    // The lambda holds its own copy of read, because it is called after keyedRead has returned.
    return futureFamily<T, OptionalId>(QString::fromLatin1(name), [read](Ref ref, OptionalId id) -> QCoro::Task<T> {
        // T() is an empty list for the list families and an empty optional for the single-document
        // ones.
        if (!id)
            co_return T();
        co_return co_await read(*ref.read(clientProvider), *id);
    });
}

// What the two studios share of their assets: one server list, each studio its own container.
QCoro::Task<IllustrationAsset> upload(ProviderContainer &container, const Family<FutureProvider<RecordList<IllustrationAsset>>, OptionalId> &assets,
                                      QByteArray bytes, QString fileName, Uuid projectId)
{
    requireConnection(container, "Uploading an illustration needs a connection. Try again when you are online.");
    const IllustrationAsset asset = co_await serverClient(container).fileUpload.uploadPictureBookIllustration(bytes, fileName, projectId);
    // Refreshes only the list handed in. The other studio reads the same server list through its
    // own family, which this line does not touch.
    container.invalidate(assets(OptionalId(projectId)));
    co_return asset;
}

// assets is held by reference across the await, so it must outlive the task; the callers pass
// families at namespace scope, which do. asset and text are taken by value and live in the
// coroutine's own frame.
QCoro::Task<IllustrationAsset> altText(ProviderContainer &container, const Family<FutureProvider<RecordList<IllustrationAsset>>, OptionalId> &assets,
                                       IllustrationAsset asset, QString text)
{
    requireConnection(container, kStudioRefusal);
    const IllustrationAsset updated = co_await serverClient(container).pictureBook.updateAssetAltText(asset.id, text);
    // The key comes from the asset passed in, so its projectId must name the project whose list is
    // shown; with another id a different list would be refreshed.
    container.invalidate(assets(OptionalId(asset.projectId)));
    co_return updated;
}

QCoro::Task<> removeAsset(ProviderContainer &container, const Family<FutureProvider<RecordList<IllustrationAsset>>, OptionalId> &assets,
                          IllustrationAsset asset)
{
    requireConnection(container, kStudioRefusal);
    co_await serverClient(container).pictureBook.deleteAsset(asset.id);
    // Reached only once the delete has succeeded; if the server refuses it, the exception skips
    // this line and the list stays as loaded.
    container.invalidate(assets(OptionalId(asset.projectId)));
}

} // namespace

// Keyed by project id, as the asset lists are; the single-document and spread families take a
// document id. Both ids have the same type, so the compiler does not notice a mix-up.
const Family<FutureProvider<RecordList<ComicBookDocument>>, OptionalId> comicBookDocumentsProvider = keyedRead<RecordList<ComicBookDocument>>(
    "comicBookDocumentsProvider", [](Client &client, Uuid id) { return client.comicBook.getDocumentsForProject(id); });
// An empty result can mean that there was no key or that the server has no such document.
const Family<FutureProvider<std::optional<ComicBookDocument>>, OptionalId> comicBookDocumentProvider =
    keyedRead<std::optional<ComicBookDocument>>("comicBookDocumentProvider",
                                                [](Client &client, Uuid id) { return client.comicBook.getDocument(id); });
const Family<FutureProvider<RecordList<ComicBookSpread>>, OptionalId> comicBookSpreadsProvider = keyedRead<RecordList<ComicBookSpread>>(
    "comicBookSpreadsProvider", [](Client &client, Uuid id) { return client.comicBook.getSpreads(id); });
const Family<FutureProvider<RecordList<IllustrationAsset>>, OptionalId> comicBookAssetsProvider = keyedRead<RecordList<IllustrationAsset>>(
    "comicBookAssetsProvider", [](Client &client, Uuid id) { return client.pictureBook.getAssetsForProject(id); });
const Family<FutureProvider<RecordList<PictureBookDocument>>, OptionalId> pictureBookDocumentsProvider =
    keyedRead<RecordList<PictureBookDocument>>("pictureBookDocumentsProvider",
                                               [](Client &client, Uuid id) { return client.pictureBook.getDocumentsForProject(id); });
const Family<FutureProvider<std::optional<PictureBookDocument>>, OptionalId> pictureBookDocumentProvider =
    keyedRead<std::optional<PictureBookDocument>>("pictureBookDocumentProvider",
                                                  [](Client &client, Uuid id) { return client.pictureBook.getDocument(id); });
const Family<FutureProvider<RecordList<PictureBookSpread>>, OptionalId> pictureBookSpreadsProvider = keyedRead<RecordList<PictureBookSpread>>(
    "pictureBookSpreadsProvider", [](Client &client, Uuid id) { return client.pictureBook.getSpreads(id); });
const Family<FutureProvider<RecordList<IllustrationAsset>>, OptionalId> pictureBookAssetsProvider = keyedRead<RecordList<IllustrationAsset>>(
    "pictureBookAssetsProvider", [](Client &client, Uuid id) { return client.pictureBook.getAssetsForProject(id); });
const Family<FutureProvider<RecordList<StyleBible>>, OptionalId> styleBiblesProvider = keyedRead<RecordList<StyleBible>>(
    "styleBiblesProvider", [](Client &client, Uuid id) { return client.illustration.listStyleBibles(id); });
const Family<FutureProvider<RecordList<CharacterSheet>>, OptionalId> characterSheetsProvider = keyedRead<RecordList<CharacterSheet>>(
    "characterSheetsProvider", [](Client &client, Uuid id) { return client.illustration.listCharacterSheets(id); });
const Family<FutureProvider<RecordList<IllustrationAsset>>, OptionalId> illustrationDraftsProvider = keyedRead<RecordList<IllustrationAsset>>(
    "illustrationDraftsProvider", [](Client &client, Uuid id) -> QCoro::Task<RecordList<IllustrationAsset>> {
        // Makes its own call instead of reading an asset family, so invalidating either studio's
        // asset list does not by itself reload the drafts. The status match below is exact,
        // including case.
        const RecordList<IllustrationAsset> all = co_await client.pictureBook.getAssetsForProject(id);
        RecordList<IllustrationAsset> drafts;
        for (const IllustrationAsset &asset : all)
            if (asset.status == u"draft")
                drafts.push_back(asset);
        co_return drafts;
    });

bool isChangedElsewhere(const std::exception &error)
{
    // The refusal is recognised by its text alone, so the server's wording must keep this phrase.
    // Case does not matter: "Document Changed Elsewhere" matches too.
    return QString::fromUtf8(error.what()).contains(QStringLiteral("changed elsewhere"), Qt::CaseInsensitive);
}

QCoro::Task<ComicBookDocument> ComicBookActions::createDocument(ProviderContainer &container, ComicBookDocument document)
{
    requireConnection(container, kStudioRefusal);
    const ComicBookDocument created = co_await serverClient(container).comicBook.createDocument(document);
    // The project id is taken from the server's reply, not from the document that was sent.
    container.invalidate(comicBookDocumentsProvider(OptionalId(created.projectId)));
    container.invalidate(initialLoadProvider);
    co_return created;
}

// The caller gets the stored document back, and with it the updatedAt that its next save has to
// send.
QCoro::Task<ComicBookDocument> ComicBookActions::saveLayout(ProviderContainer &container, ComicBookDocument document,
                                                            RecordList<ComicBookSpread> spreads)
{
    requireConnection(container, kStudioRefusal);
    const ComicBookDocument saved = co_await serverClient(container).comicBook.saveDocumentLayout(document, spreads);
    // Document and spreads are separate families, so both are invalidated; refreshing one alone
    // could pair a new version stamp with old spreads.
    container.invalidate(comicBookDocumentProvider(OptionalId(saved.id)));
    container.invalidate(comicBookSpreadsProvider(OptionalId(saved.id)));
    container.invalidate(comicBookDocumentsProvider(OptionalId(saved.projectId)));
    // The key joins the book type with the id, so a picture book's progress is not touched.
    container.invalidate(creativeProgressProvider(CreativeProgressTarget{CreativeDocumentType::comicBook, saved.id}));
    co_return saved;
}

QCoro::Task<ComicBookLayout> ComicBookActions::fetchLatest(ProviderContainer &container, Uuid documentId)
{
    // The document is read before the spreads on purpose of the version check. If another save
    // lands between the two calls, the older updatedAt is paired with newer spreads, and a save
    // made from that pair is refused. Read the other way round, older spreads would carry the
    // newer stamp, and a save could overwrite the other one unnoticed.
    const std::optional<ComicBookDocument> document = co_await serverClient(container).comicBook.getDocument(documentId);
    // Tested before the spreads are asked for, so an absent book gives the error and not a layout
    // without a document.
    if (!document)
        throw StateError("Comic book not found.");
    RecordList<ComicBookSpread> spreads = co_await serverClient(container).comicBook.getSpreads(documentId);
    ComicBookLayout layout{*document, std::move(spreads)};
    co_return layout;
}

QCoro::Task<IllustrationAsset> ComicBookActions::uploadIllustration(ProviderContainer &container, QByteArray bytes, QString fileName,
                                                                    Uuid projectId)
{
    // Returned without an await: bytes and fileName are moved into upload's own frame, so the task
    // needs nothing from this call's locals. The container is passed on by reference and must
    // outlive the task.
    return upload(container, comicBookAssetsProvider, std::move(bytes), std::move(fileName), projectId);
}

QCoro::Task<IllustrationAsset> ComicBookActions::updateAssetAltText(ProviderContainer &container, IllustrationAsset asset, QString text)
{
    // The family named here decides which studio's list is refreshed; the server call is the same
    // for both studios.
    return altText(container, comicBookAssetsProvider, std::move(asset), std::move(text));
}

QCoro::Task<> ComicBookActions::deleteAsset(ProviderContainer &container, IllustrationAsset asset)
{
    return removeAsset(container, comicBookAssetsProvider, std::move(asset));
}

QCoro::Task<PictureBookDocument> PictureBookActions::createDocument(ProviderContainer &container, PictureBookDocument document)
{
    requireConnection(container, kStudioRefusal);
    const PictureBookDocument created = co_await serverClient(container).pictureBook.createDocument(document);
    // The list of the new document's project is reloaded. The single-document and spread families
    // are left alone, as they are keyed by an id that did not exist before this call.
    container.invalidate(pictureBookDocumentsProvider(OptionalId(created.projectId)));
    container.invalidate(initialLoadProvider);
    co_return created;
}

QCoro::Task<PictureBookDocument> PictureBookActions::saveLayout(ProviderContainer &container, PictureBookDocument document,
                                                                RecordList<PictureBookSpread> spreads)
{
    requireConnection(container, kStudioRefusal);
    const PictureBookDocument saved = co_await serverClient(container).pictureBook.saveDocumentLayout(document, spreads);
    container.invalidate(pictureBookDocumentProvider(OptionalId(saved.id)));
    container.invalidate(pictureBookSpreadsProvider(OptionalId(saved.id)));
    container.invalidate(pictureBookDocumentsProvider(OptionalId(saved.projectId)));
    // Invalidated here as after a create; the comic-book save leaves this provider alone.
    container.invalidate(initialLoadProvider);
    container.invalidate(creativeProgressProvider(CreativeProgressTarget{CreativeDocumentType::pictureBook, saved.id}));
    co_return saved;
}

QCoro::Task<PictureBookLayout> PictureBookActions::fetchLatest(ProviderContainer &container, Uuid documentId)
{
    // Both reads go straight to the server, so a layout still held by the families cannot come
    // back in place of the latest one. The families are not refreshed by this either. As with
    // comics, the document must be read first, so that a save in between leaves the pair with the
    // older stamp.
    const std::optional<PictureBookDocument> document = co_await serverClient(container).pictureBook.getDocument(documentId);
    if (!document)
        throw StateError("Picture book not found.");
    RecordList<PictureBookSpread> spreads = co_await serverClient(container).pictureBook.getSpreads(documentId);
    PictureBookLayout layout{*document, std::move(spreads)};
    co_return layout;
}

QCoro::Task<IllustrationAsset> PictureBookActions::uploadIllustration(ProviderContainer &container, QByteArray bytes, QString fileName,
                                                                      Uuid projectId)
{
    // The bytes are moved all the way into the shared coroutine, so this layer makes no further
    // copy of the picture.
    return upload(container, pictureBookAssetsProvider, std::move(bytes), std::move(fileName), projectId);
}

QCoro::Task<IllustrationAsset> PictureBookActions::updateAssetAltText(ProviderContainer &container, IllustrationAsset asset, QString text)
{
    // A refusal or server error arrives when the returned task is awaited, since altText throws
    // inside its coroutine.
    return altText(container, pictureBookAssetsProvider, std::move(asset), std::move(text));
}

QCoro::Task<> PictureBookActions::deleteAsset(ProviderContainer &container, IllustrationAsset asset)
{
    // The refresh takes its project id from the asset, so the caller must hand over an asset with
    // projectId filled in, not just its id.
    return removeAsset(container, pictureBookAssetsProvider, std::move(asset));
}

} // namespace brevadine::app
