// app/prose_covers/prose_cover_backend.cpp
#include "app/prose_covers/prose_cover_backend.h"

#include "app/cover_composer/cover_surface_rasterizer.h"
#include "app/export/export_services.h"
#include "app/prose_covers/cover_picture_fetch.h"
#include "app/state/action_support.h"
#include "app/state/app_context.h"
#include "app/state/project_state.h"
#include "export/format/theme_choices.h"
#include "protocol/client/client.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>

namespace brevadine::app {

using protocol::Book;
using protocol::Chapter;

// Supplies the prose cover work with its data and carries out its saves: most methods forward to
// the server client taken from the container, and the rest read container state or call the two
// functions given at construction. Interior pages go from generateInterior to layOutProseInterior,
// which loads the faces on the calling thread, moves them with the input into a worker and awaits
// the result. Its fonts pointer is taken by value so that the loader and cache outlive the
// suspension. Pictures go from download to fetchCoverPicture, with the permitted sources and
// limits read from the container for each call.
QCoro::Task<exporter::ProsePdfResult> layOutProseInterior(std::shared_ptr<PdfFonts> fonts, ProseInteriorInput input)
{
    exporter::PdfGenerator generator(*fonts->loader, fonts->cache);
    exporter::PdfFaces faces = co_await generator.loadFaces(input.format);   // the cache stays on this thread
    exporter::ProsePdfInput pdf;
    pdf.authorName = std::move(input.authorName);
    pdf.book = std::move(input.book);
    pdf.chapters = std::move(input.chapters);
    pdf.spec = std::move(input.format);
    pdf.frontMatter = std::move(input.frontMatter);
    pdf.includeCover = false;
    pdf.parts = std::move(input.parts);
    pdf.sceneBreakImageBytes = std::move(input.sceneBreakImage);
    pdf.sceneContents = std::move(input.sceneContents);
    QFuture<exporter::ProsePdfResult> writing = QtConcurrent::run([faces = std::move(faces), pdf = std::move(pdf)] {
        return *exporter::PdfGenerator::write(faces, pdf);   // no progress callback: it never stops
    });
    co_return co_await writing;
}

// The books provider is keyed by an optional project id, hence the wrapping; only the saved book's
// project has its book list invalidated.
void refreshAfterCoverSave(ProviderContainer &container, const Book &saved)
{
    invalidateAll(container, initialLoadProvider, projectListProvider, projectFullListProvider);
    container.invalidate(projectBooksProvider(std::optional<protocol::Uuid>(saved.projectId)));
}

// Both functions are later called without a check, so they must not be empty: an empty
// std::function throws when called.
DefaultProseCoverBackend::DefaultProseCoverBackend(ProviderContainer &container, SavedFormats formats, SavedBook saved)
    : m_container(container), m_formats(std::move(formats)), m_saved(std::move(saved))
{
}

QCoro::Task<std::vector<Chapter>> DefaultProseCoverBackend::loadChapters(protocol::Draft draft)
{
    const protocol::RecordList<Chapter> chapters = co_await serverClient(m_container).projects.getChaptersAndScenesForDraft(draft.id);
    co_return std::vector<Chapter>(chapters.begin(), chapters.end());
}

QCoro::Task<std::vector<protocol::FrontMatterPage>> DefaultProseCoverBackend::loadFrontMatter(Book book)
{
    std::vector<protocol::FrontMatterPage> pages = co_await serverClient(m_container).frontMatter.getPagesForBook(book.id);
    // The stable sort keeps pages with equal sortOrder as the server sent them: orders 2, 1, 1
    // become the first 1, the second 1, then 2.
    std::ranges::stable_sort(pages, {}, &protocol::FrontMatterPage::sortOrder);
    co_return pages;
}

QCoro::Task<QList<protocol::IllustrationAsset>> DefaultProseCoverBackend::loadAssets(Book book)
{
    const protocol::RecordList<protocol::IllustrationAsset> assets = co_await serverClient(m_container).pictureBook.getAssetsForProject(book.projectId);
    co_return QList<protocol::IllustrationAsset>(assets.begin(), assets.end());
}

// Collects the scene ids first, then starts the reads, so that reads[i] always belongs to ids[i].
// Chapters without loaded scenes add nothing, and without any ids the result is an empty map.
QCoro::Task<exporter::PdfSceneContents> DefaultProseCoverBackend::loadSceneContent(std::vector<Chapter> chapters)
{
    protocol::Client &client = serverClient(m_container);
    std::vector<protocol::Uuid> ids;
    for (const Chapter &chapter : chapters)
        if (chapter.scenes)
            for (const protocol::Scene &scene : *chapter.scenes)
                ids.push_back(scene.id);
    // Every request starts here (tasks run eagerly) and is awaited after; each is awaited even
    // after a failure, so none is dropped while it runs.
    std::vector<QCoro::Task<std::optional<QString>>> reads;
    reads.reserve(ids.size());
    for (const protocol::Uuid &id : ids)
        reads.push_back(client.projects.getSceneContent(id));
    exporter::PdfSceneContents contents;
    std::exception_ptr failure;
    for (size_t i = 0; i < reads.size(); ++i) {
        try {
            std::optional<QString> content = co_await std::move(reads[i]);
            contents[ids[i]] = std::move(content);
        } catch (...) {
            // Only the first failure is kept; later ones are dropped. With three reads where the
            // second and third fail, the caller gets the second's exception and none of the
            // contents.
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return contents;
}

// The saved formats are fetched once per call, so the theme key and the spec it resolves to come
// from the same list, and a format changed since the last call is picked up.
exporter::FormatSpec DefaultProseCoverBackend::resolveFormat(const Book &book)
{
    const std::vector<protocol::BookFormat> formats = m_formats();
    return exporter::resolveThemeSpec(exporter::defaultThemeKey(book, formats), formats);
}

QCoro::Task<std::optional<QByteArray>> DefaultProseCoverBackend::download(QString pathOrUrl)
{
    // Both values are copied out before the first suspension, so a change in the container during
    // the download does not affect it.
    const CoverImageSources sources = m_container.read(coverImageSourcesProvider);
    const ImageDownloadLimits limits = m_container.read(imageDownloadLimitsProvider);
    co_return co_await fetchCoverPicture(std::move(pathOrUrl), sources, limits);
}

QCoro::Task<exporter::ProsePdfResult> DefaultProseCoverBackend::generateInterior(ProseInteriorInput input)
{
    co_return co_await layOutProseInterior(m_container.read(pdfFontsProvider), std::move(input));
}

QCoro::Task<Book> DefaultProseCoverBackend::saveCover(Book book, std::optional<QString> printCoverJson, std::optional<QByteArray> frontPng,
                                                      std::optional<QByteArray> backPng, double trimWidthPt, double trimHeightPt)
{
    // The book's updatedAt must be the one the edit began from, because the server compares it to
    // detect a change made elsewhere; a fresher stamp would let this save overwrite that change.
    co_return co_await serverClient(m_container).coverComposition.saveProseCover(book.id, std::move(printCoverJson), book.updatedAt, trimWidthPt,
                                                                                 trimHeightPt, std::move(frontPng), std::move(backPng));
}

QCoro::Task<protocol::IllustrationAsset> DefaultProseCoverBackend::uploadLegacyCover(Book book, QByteArray bytes, QString fileName)
{
    co_return co_await serverClient(m_container).fileUpload.uploadPictureBookIllustration(std::move(bytes), std::move(fileName), book.projectId);
}

// None both without an author profile and for a profile without a pen name.
std::optional<QString> DefaultProseCoverBackend::authorName()
{
    const std::optional<protocol::AuthorProfile> &author = appContext(m_container).authorProfile;
    return author ? author->penName : std::nullopt;
}

// Reads all books of the project and picks this one by id. A book no longer in that list throws,
// so a caller never gets its own outdated copy back as if it were current.
QCoro::Task<Book> DefaultProseCoverBackend::loadBook(Book book)
{
    const protocol::RecordList<Book> current = co_await serverClient(m_container).projects.getBooksForProject(book.projectId);
    const auto stored = std::ranges::find(current, book.id, &Book::id);
    if (stored == current.end())
        throw std::runtime_error("The book is no longer in its project.");
    co_return *stored;
}

// The callback runs before this returns, since QCoro tasks start eagerly and nothing is awaited
// here.
QCoro::Task<> DefaultProseCoverBackend::coverSaved(Book saved)
{
    m_saved(saved);
    co_return;
}

QCoro::Task<QByteArray> DefaultProseCoverBackend::rasterize(QByteArray surfacePdf)
{
    co_return co_await CoverSurfaceRasterizer::rasterize(std::move(surfacePdf));
}

} // namespace brevadine::app
