// app/prose_covers/prose_cover_service.cpp
#include "app/prose_covers/prose_cover_service.h"

#include "app/export/export_services.h"
#include "app/prose_covers/prose_cover_fingerprint.h"
#include "app/state/visual_books.h"
#include "common/json_text.h"
#include "export/cover/cover_composition_pdf_generator.h"
#include "export/errors.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QUrl>

namespace brevadine::app {

using exporter::CoverComposition;
using exporter::CoverPageCountMode;
using exporter::CoverRenderDocument;
using exporter::CoverSurface;
using protocol::Book;
using protocol::Chapter;
using protocol::Draft;
using protocol::IllustrationAsset;

namespace {

// Prepares, renders and saves the print cover of a prose book through a ProseCoverBackend that
// loads, downloads, lays out and stores. prepare builds the session: it picks a draft, loads its
// contents, decodes the stored design or imports older cover pictures, and settles the interior's
// page count, reusing the stored one when the fingerprint matches. generatePreview, apply and
// remove then work from such a session, the first two through renderDocument. m_preparations lets
// a newer prepare stop an older one at its checkpoints, and m_assetDigests remembers picture
// digests between calls.
QByteArray digestOf(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// Text made of white space alone counts as missing.
bool isBlank(const std::optional<QString> &text) { return !text || text->trimmed().isEmpty(); }

// The last non-empty segment of the path read as an address, else the fallback.
QString legacyFileName(const QString &path, const QString &fallback)
{
    // Reading the path as a URL drops a query or fragment: "covers/a.png?v=2" gives "a.png". Empty
    // segments are skipped, so "covers/" gives "covers".
    const QStringList segments = QUrl(path).path().split(u'/', Qt::SkipEmptyParts);
    const QString last = segments.isEmpty() ? QString() : segments.last().trimmed();
    return last.isEmpty() ? fallback : last;
}

exporter::CoverTime nowUtc()
{
    // Milliseconds times 1000 give microseconds: 1,500 ms becomes 1,500,000, so the last three
    // digits are zero.
    return exporter::CoverTime::fromMicroseconds(QDateTime::currentMSecsSinceEpoch() * 1000);
}

// Awaits the task and keeps its failure, so that tasks started together are all awaited.
template<typename T>
QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task, std::exception_ptr &failure)
{
    try {
        T value = co_await std::move(task);
        co_return std::optional<T>(std::move(value));
    } catch (...) {
        // Only the first failure is kept; later ones are dropped. The caller has to check failure
        // before it reads the returned optional.
        if (!failure)
            failure = std::current_exception();
    }
    co_return std::nullopt;
}

} // namespace

ProseCoverService::ProseCoverService(ProviderContainer &container, std::unique_ptr<ProseCoverBackend> backend, std::shared_ptr<PdfFonts> fonts)
    : m_container(container), m_backend(std::move(backend)), m_fonts(std::move(fonts))
{
}

void ProseCoverService::checkpoint(std::uint64_t generation) const
{
    // Each prepare call takes its own number. If one call holds 4 and a second raises the counter
    // to 5, the first throws at its next checkpoint instead of going on with outdated work. Call
    // this after an await, since the counter can move only while the coroutine is suspended.
    if (m_preparations != generation)
        throw ProseCoverPreparationCancelled();
}

// Tries the preferred draft, then the first active one, then the first in the list; only an empty
// list is an error. A preferred id that no longer matches a draft is passed over silently.
Draft ProseCoverService::chooseDraft(const Book &book, const std::optional<QString> &preferredId)
{
    const QList<Draft> drafts = book.drafts ? QList<Draft>(book.drafts->begin(), book.drafts->end()) : QList<Draft>();
    if (preferredId) {
        for (const Draft &draft : drafts)
            if (draft.id.toString() == preferredId->toLower())
                return draft;
    }
    for (const Draft &draft : drafts)
        if (draft.isActive)
            return draft;
    if (drafts.isEmpty())
        throw exporter::StateError(QStringLiteral("Create a manuscript draft before designing its cover."));
    return drafts.first();
}

std::optional<CoverComposition> ProseCoverService::decodeComposition(const std::optional<QString> &text)
{
    // No text means that the book has no design yet, which sends prepare to the older cover
    // pictures. JSON that is not an object throws instead, so it is not mistaken for a book
    // without a design.
    if (isBlank(text))
        return std::nullopt;
    const common::Json json = common::parseJson(text->trimmed().toStdString());
    if (!json.is_object())
        throw exporter::TypeError(QStringLiteral("Print-cover settings must be an object."));
    return CoverComposition::fromJson(json);
}

QString ProseCoverService::encodeComposition(const CoverComposition &composition)
{
    // Validation runs before writing, so a design that it rejects by throwing is not encoded.
    return QString::fromStdString(common::writeJson(composition.validated().toJson()));
}

CoverPaginationStatus ProseCoverService::paginationStatusFor(const CoverComposition &composition, std::int64_t automaticPageCount)
{
    // With a manual count of 200 and an automatic count of 212 the status is mismatch and carries
    // both numbers, with 200 as the count in use. If both are 212 it is manual. A manual mode
    // without a number is treated as 0 pages.
    const std::optional<exporter::ProseCoverPagination> &pagination = composition.prosePagination;
    if (pagination && pagination->mode == CoverPageCountMode::manual) {
        const std::int64_t manual = pagination->manualPageCount.value_or(0);
        return CoverPaginationStatus{.kind = manual == automaticPageCount ? CoverPaginationStatusKind::manual : CoverPaginationStatusKind::mismatch,
                                     .pageCount = manual,
                                     .automaticPageCount = automaticPageCount};
    }
    return CoverPaginationStatus{.kind = CoverPaginationStatusKind::automatic, .pageCount = automaticPageCount};
}

QCoro::Task<ProseCoverSession> ProseCoverService::prepare(Book book, LegacyCoverImport legacy)
{
    // Taken before the first await, so that every preparation already under way is outdated from
    // here on.
    const std::uint64_t generation = ++m_preparations;
    const std::optional<CoverComposition> stored = decodeComposition(book.printCoverJson);
    // The draft recorded with the stored pagination is preferred, so reopening a cover stays with
    // the draft it was designed for, even if another has become active.
    const std::optional<QString> preferred = stored && stored->prosePagination ? stored->prosePagination->draftId : std::nullopt;
    const Draft draft = chooseDraft(book, preferred);

    // The three loads run together; each is awaited before any failure is passed on.
    std::exception_ptr failure;
    QCoro::Task<std::vector<Chapter>> chaptersLoad = m_backend->loadChapters(draft);
    QCoro::Task<std::vector<protocol::FrontMatterPage>> matterLoad = m_backend->loadFrontMatter(book);
    QCoro::Task<QList<IllustrationAsset>> assetsLoad = m_backend->loadAssets(book);
    std::optional<std::vector<Chapter>> chapters = co_await settle(std::move(chaptersLoad), failure);
    std::optional<std::vector<protocol::FrontMatterPage>> matter = co_await settle(std::move(matterLoad), failure);
    std::optional<QList<IllustrationAsset>> loadedAssets = co_await settle(std::move(assetsLoad), failure);
    if (failure)
        std::rethrow_exception(failure);
    // From here the three optionals hold values, because settle returns none only after setting
    // failure.
    checkpoint(generation);

    // Disabled pages are left out before the fingerprint is taken, so editing one neither changes
    // the digest nor causes a new layout.
    std::vector<protocol::FrontMatterPage> enabled;
    for (const protocol::FrontMatterPage &page : *matter)
        if (page.isEnabled)
            enabled.push_back(page);

    exporter::PdfSceneContents contents = co_await m_backend->loadSceneContent(*chapters);
    checkpoint(generation);

    QList<IllustrationAsset> assets = std::move(*loadedAssets);
    QHash<QString, QByteArray> held;
    const QString draftId = draft.id.toString();
    CoverComposition composition;
    // A stored design wins outright: the older front and back pictures are looked at only when
    // there is none.
    if (stored) {
        composition = *stored;
    } else {
        composition = co_await importLegacyCovers(book, assets, held, legacy, generation);
        exporter::ProseCoverPagination automatic;
        automatic.draftId = draftId;
        composition.prosePagination = automatic;
    }

    const exporter::FormatSpec format = m_backend->resolveFormat(book);
    std::optional<QByteArray> sceneBreak;
    // The picture is fetched only for the custom style with a path that is not blank; a path left
    // over from another style costs no download.
    if (format.sceneBreakStyle == exporter::SceneBreakStyle::custom && !isBlank(format.sceneBreakCustomImagePath)) {
        sceneBreak = co_await m_backend->download(*format.sceneBreakCustomImagePath);
        checkpoint(generation);
    }

    ProseInteriorInput input;
    input.book = book;
    input.draft = draft;
    input.chapters = std::move(*chapters);
    input.sceneContents = std::move(contents);
    input.frontMatter = std::move(enabled);
    if (draft.parts)
        input.parts.assign(draft.parts->begin(), draft.parts->end());
    input.format = format;
    input.sceneBreakImage = sceneBreak;
    input.authorName = m_backend->authorName();
    // Has to be computed before input is moved into generateInterior below.
    const QString fingerprint = interiorFingerprint(input);

    exporter::ProseCoverPagination pagination = composition.prosePagination.value_or(exporter::ProseCoverPagination{});
    if (!composition.prosePagination)
        pagination.draftId = draftId;
    std::int64_t count = 0;
    bool cached = false;
    // On a match the stored count is taken and the whole interior layout is skipped. For example,
    // a stored count of 212 with the same digest gives 212 at once, while one changed scene text
    // leads to a new layout.
    if (pagination.lastCalculated && pagination.lastCalculated->inputFingerprint.toLower() == fingerprint) {
        count = pagination.lastCalculated->pageCount;
        cached = true;
    } else {
        const exporter::ProsePdfResult interior = co_await m_backend->generateInterior(std::move(input));
        checkpoint(generation);
        count = interior.automaticPageCount;
    }
    // Records the draft really used, which differs from the stored one when that draft is gone.
    pagination.draftId = draftId;
    // Written on a hit as well, so the time is that of the latest preparation and not of the
    // latest layout.
    pagination.lastCalculated = exporter::CoverPaginationCache{fingerprint, count, nowUtc()};
    composition.prosePagination = pagination;
    composition = composition.validated();

    ProseCoverSession session;
    session.book = std::move(book);
    session.draft = draft;
    session.composition = composition;
    session.assets = std::move(assets);
    session.format = format;
    session.automaticPageCount = count;
    // The cached status is for automatic mode only. With a manual count the comparison with the
    // automatic count matters more, so it goes through paginationStatusFor even on a hit.
    session.paginationStatus = pagination.mode == CoverPageCountMode::automatic && cached
        ? CoverPaginationStatus{.kind = CoverPaginationStatusKind::cached, .pageCount = count}
        : paginationStatusFor(composition, count);
    session.fingerprint = fingerprint;
    session.heldPictures = std::move(held);
    co_return session;
}

// assets and held belong to the caller and are changed in place, so the caller must keep them
// alive until this task has finished, as prepare does by awaiting it at once.
QCoro::Task<CoverComposition> ProseCoverService::importLegacyCovers(Book book, QList<IllustrationAsset> &assets, QHash<QString, QByteArray> &held,
                                                                    LegacyCoverImport legacy, std::uint64_t generation)
{
    CoverComposition composition;
    for (const CoverSurface surface : {CoverSurface::front, CoverSurface::back}) {
        const bool front = surface == CoverSurface::front;
        const std::optional<QString> path = front ? book.frontCoverPath : book.backCoverPath;
        exporter::CoverSurfaceSpec spec;
        // A surface without a picture, or whose picture cannot be downloaded, still gets this
        // plain background.
        spec.background = QStringLiteral("#FFFFFF");
        if (!isBlank(path)) {
            const std::optional<QByteArray> bytes = co_await m_backend->download(*path);
            checkpoint(generation);
            if (bytes) {
                // An older cover is imported once per book: the same picture already among the
                // project's assets is used as it is.
                std::optional<QString> assetId = co_await importedAssetWith(*bytes, assets);
                checkpoint(generation);
                const QString fileName = legacyFileName(*path, front ? QStringLiteral("front-cover.png") : QStringLiteral("back-cover.png"));
                if (!assetId && legacy == LegacyCoverImport::upload) {
                    const IllustrationAsset uploaded = co_await m_backend->uploadLegacyCover(book, *bytes, fileName);
                    checkpoint(generation);
                    // Remembering the digest under the new path spares a download when this
                    // picture is compared again, for instance with the back cover in the next
                    // round.
                    m_assetDigests.insert(uploaded.storagePath, digestOf(*bytes));
                    assets.push_back(uploaded);
                    assetId = uploaded.id.toString();
                } else if (!assetId) {
                    // In-memory import: the asset stands in the session's list only, and its bytes
                    // go into held, where renderDocument looks before it downloads.
                    IllustrationAsset kept;
                    kept.projectId = book.projectId;
                    kept.originalFileName = fileName;
                    kept.byteSize = bytes->size();
                    assets.push_back(kept);
                    held.insert(kept.id.toString(), *bytes);
                    assetId = kept.id.toString();
                }
                spec.assetId = assetId;
            }
        }
        (front ? composition.front : composition.back) = spec;
    }
    co_return composition;
}

// Both parameters are taken by value, so the loop runs over its own list across the downloads.
QCoro::Task<std::optional<QString>> ProseCoverService::importedAssetWith(QByteArray bytes, QList<IllustrationAsset> assets)
{
    const QByteArray wanted = digestOf(bytes);
    for (const IllustrationAsset &asset : assets) {
        // Comparing sizes first keeps downloads few: for a cover of 48,213 bytes, only stored
        // assets of exactly that size are fetched and hashed.
        if (asset.byteSize != bytes.size() || asset.storagePath.isEmpty())
            continue;
        // Digests are kept by storage path, which relies on the bytes under a path staying the
        // same for the life of the service.
        if (!m_assetDigests.contains(asset.storagePath)) {
            const std::optional<QByteArray> stored = co_await m_backend->download(asset.storagePath);
            // An asset that cannot be fetched is passed over as no match; the import goes on.
            if (!stored)
                continue;
            m_assetDigests.insert(asset.storagePath, digestOf(*stored));
        }
        if (m_assetDigests.value(asset.storagePath) == wanted)
            co_return asset.id.toString();
    }
    co_return std::nullopt;
}

CoverComposition ProseCoverService::refreshed(const ProseCoverSession &session, CoverComposition composition) const
{
    // The mode and the manual count come from the given design, while the draft id and the
    // calculated count are replaced by the session's, so an edited design cannot carry outdated
    // figures into a render or a save.
    exporter::ProseCoverPagination pagination = composition.prosePagination.value_or(exporter::ProseCoverPagination{});
    pagination.draftId = session.draft.id.toString();
    pagination.lastCalculated = exporter::CoverPaginationCache{session.fingerprint, session.automaticPageCount, nowUtc()};
    composition.prosePagination = pagination;
    return composition.validated();
}

QCoro::Task<CoverRenderDocument> ProseCoverService::renderDocument(ProseCoverSession session, CoverComposition composition)
{
    const CoverComposition design = refreshed(session, std::move(composition));
    const QStringList used = design.assetIds();
    QList<exporter::PrintCoverAsset> pictures;
    for (const IllustrationAsset &asset : session.assets) {
        const QString id = asset.id.toString();
        // Pictures the design does not use are neither downloaded nor passed on.
        if (!used.contains(id))
            continue;
        exporter::PrintCoverAsset picture;
        picture.id = id;
        picture.altText = asset.altText;
        if (session.heldPictures.contains(id))
            picture.bytes = session.heldPictures.value(id);
        else
            picture.bytes = co_await m_backend->download(asset.storagePath);   // one after another
        pictures.push_back(std::move(picture));
    }
    // Can be read without a check because refreshed always fills it in.
    const exporter::ProseCoverPagination &pagination = *design.prosePagination;
    CoverRenderDocument document;
    document.id = session.book.id.toString();
    document.title = session.book.title;
    document.creator = m_backend->authorName();
    document.isbn = session.book.isbn;
    document.trimWidthPt = exporter::widthPt(session.format.trimSize);
    document.trimHeightPt = exporter::heightPt(session.format.trimSize);
    // The author's manual count overrides the automatic one here, even where the status reports a
    // mismatch.
    document.pageCount = pagination.mode == CoverPageCountMode::manual ? pagination.manualPageCount.value_or(0) : session.automaticPageCount;
    document.readingDirection = exporter::PrintCoverReadingDirection::leftToRight;
    document.composition = design;
    document.assets = std::move(pictures);
    co_return document;
}

QCoro::Task<QByteArray> ProseCoverService::generatePreview(ProseCoverSession session)
{
    // The generator works on the loader and cache inside this object; the local pointer keeps them
    // alive across the awaits, even if the service goes away.
    const std::shared_ptr<PdfFonts> fonts = m_fonts;
    // Copied out first, because reading session.composition in the same call that moves session
    // would depend on the order in which the arguments are evaluated.
    const CoverComposition composition = session.composition;
    CoverRenderDocument document = co_await renderDocument(std::move(session), composition);
    exporter::CoverCompositionPdfGenerator generator(*fonts->loader, fonts->cache);
    co_return co_await generator.generateWrap(std::move(document));
}

QCoro::Task<Book> ProseCoverService::apply(ProseCoverSession session, CoverComposition composition)
{
    const std::shared_ptr<PdfFonts> fonts = m_fonts;
    // The session is copied, not moved, since its book is needed for the save.
    CoverRenderDocument document = co_await renderDocument(session, std::move(composition));
    exporter::CoverCompositionPdfGenerator generator(*fonts->loader, fonts->cache);
    // The surfaces are generated one after the other with the shared generator; only the two
    // rasterizations below overlap.
    QByteArray frontPdf = co_await generator.generateSurface(document, CoverSurface::front);
    QByteArray backPdf = co_await generator.generateSurface(document, CoverSurface::back);
    QCoro::Task<QByteArray> frontRaster = m_backend->rasterize(std::move(frontPdf));
    QCoro::Task<QByteArray> backRaster = m_backend->rasterize(std::move(backPdf));
    std::exception_ptr failure;
    std::optional<QByteArray> frontPng = co_await settle(std::move(frontRaster), failure);
    std::optional<QByteArray> backPng = co_await settle(std::move(backRaster), failure);
    // Nothing is saved unless both pictures came out, so a failed side cannot leave a new front
    // beside an old back.
    if (failure)
        std::rethrow_exception(failure);
    // Encodes the document's design and not the one passed in: it carries the refreshed draft id
    // and page count, so the stored text agrees with the pictures.
    const QString text = encodeComposition(document.composition);
    const Book saved = co_await m_backend->saveCover(session.book, text, std::move(frontPng), std::move(backPng), document.trimWidthPt,
                                                     document.trimHeightPt);
    co_await m_backend->coverSaved(saved);
    co_return saved;
}

QCoro::Task<Book> ProseCoverService::remove(ProseCoverSession session)
{
    // The trim size is still handed over although no design or picture goes with it.
    const double width = exporter::widthPt(session.format.trimSize);
    const double height = exporter::heightPt(session.format.trimSize);
    // The three empty values stand for the design text, the front picture and the back picture, in
    // the order apply passes them.
    const Book saved = co_await m_backend->saveCover(session.book, std::nullopt, std::nullopt, std::nullopt, width, height);
    co_await m_backend->coverSaved(saved);
    co_return saved;
}

} // namespace brevadine::app
