// app/cover_composer/visual_book_print_cover.cpp
#include "app/cover_composer/visual_book_print_cover.h"

#include "app/components/snack_bar.h"
#include "app/cover_composer/cover_composer_dialog.h"
#include "app/export/export_services.h"
#include "app/export/fixed_layout_print_cover_preview_dialog.h"
#include "app/prose_covers/cover_picture_fetch.h"
#include "app/state/action_support.h"
#include "app/state/app_context.h"
#include "app/state/visual_books.h"
#include "export/cover/cover_composition_pdf_generator.h"
#include "export/cover/fixed_layout_print_cover_models.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QPointer>

namespace brevadine::app {

using exporter::CoverComposition;
using exporter::FixedLayoutPrintCoverValue;

namespace {

// Counts the pages in the spreads, not the spreads themselves. A spread whose pages are unset adds
// nothing: spreads holding 2, 2 and no pages give 4.
template<typename Layout>
std::int64_t pageCountOf(const Layout &layout)
{
    std::int64_t pages = 0;
    for (const auto &spread : layout.spreads)
        pages += spread.pages ? std::int64_t(spread.pages->size()) : 0;
    return pages;
}

template<typename Document>
exporter::PrintCoverReadingDirection readingDirectionOf(const Document &document)
{
    // Checked at compile time, so a document type without a readingDirection field still compiles
    // and reads left to right. Where the field exists, any value other than "rightToLeft" also
    // counts as left to right.
    if constexpr (requires { document.readingDirection; })
        return document.readingDirection == QStringLiteral("rightToLeft") ? exporter::PrintCoverReadingDirection::rightToLeft
                                                                         : exporter::PrintCoverReadingDirection::leftToRight;
    return exporter::PrintCoverReadingDirection::leftToRight;
}

// The name a new cover is made with: the book's own creator, or while the book names none the
// author's pen name, as a prose book's cover has it (not the template's "AUTHOR NAME").
template<typename Document>
std::optional<QString> creatorOf(ProviderContainer &container, const Document &document)
{
    // A creator made of blanks counts as none. The trimming serves the test alone; a real name is
    // returned exactly as stored.
    if (document.creator && !document.creator->trimmed().isEmpty())
        return document.creator;
    const std::optional<protocol::AuthorProfile> &author = appContext(container).authorProfile;
    return author ? author->penName : std::nullopt;
}

// Copies the server's record list into a QList, the form the composer arguments take.
QCoro::Task<QList<protocol::IllustrationAsset>> assetsOf(ProviderContainer &container, protocol::Uuid projectId)
{
    const protocol::RecordList<protocol::IllustrationAsset> assets = co_await serverClient(container).pictureBook.getAssetsForProject(projectId);
    co_return QList<protocol::IllustrationAsset>(assets.begin(), assets.end());
}

// Runs the whole design session: read the book, open the composer, save, and after a failed save
// open the composer again with a message. Actions supplies the reading and saving for one kind of
// book. The container is held by reference across the awaits, so it must outlive the task.
template<typename Actions>
QCoro::Task<> design(ProviderContainer &container, QWidget *context, protocol::Uuid documentId, QString changedText,
                     std::optional<exporter::CoverCompositionIssue> initialIssue)
{
    // The widget can be destroyed while the task is suspended. The guarded pointer then turns
    // null, and it is tested after an await before the view is used again.
    const QPointer<QWidget> view = context;
    auto latest = co_await Actions::fetchLatest(container, documentId);
    QList<protocol::IllustrationAsset> assets = co_await assetsOf(container, latest.document.projectId);
    if (!view)
        co_return;
    // With no stored design, the arguments keep their default composition and the composer is told
    // that the cover is new.
    const std::optional<FixedLayoutPrintCoverValue> stored = FixedLayoutPrintCoverValue::fromJsonString(latest.document.printCoverJson);
    CoverComposerArguments arguments;
    if (stored)
        arguments.composition = stored->composition();
    arguments.isNewCover = !stored;
    arguments.initialIssue = std::move(initialIssue);
    // Each pass refills the book's facts from latest, which may have been read again since the
    // pass before. The design, the message and the new-cover flag are carried over from the end of
    // the previous pass. The loop ends when the composer returns no result, the view is gone, or a
    // save succeeds.
    for (;;) {
        arguments.trimWidthPt = latest.document.trimWidthPt;
        arguments.trimHeightPt = latest.document.trimHeightPt;
        arguments.interiorPageCount = pageCountOf(latest);
        arguments.readingDirection = readingDirectionOf(latest.document);
        arguments.assets = assets;
        arguments.title = latest.document.title;
        arguments.creator = creatorOf(container, latest.document);
        const std::optional<CoverComposerEditResult> result = co_await CoverComposerDialog::show(container, view, arguments);
        if (!result || !view)
            co_return;
        // A result that is not an apply removes the cover: the design text is cleared and the book
        // is saved without it.
        const auto *applied = std::get_if<ApplyCoverComposerEditResult>(&*result);
        // The change goes into a copy, so latest still holds the book as it was read if the save
        // fails and another pass follows.
        auto document = latest.document;
        document.printCoverJson = applied ? std::optional(FixedLayoutPrintCoverValue(applied->composition).toJsonString()) : std::nullopt;
        std::exception_ptr failure;
        try {
            // The layout save takes the spreads along with the document, so the ones just read are
            // handed back unchanged.
            co_await Actions::saveLayout(container, document, latest.spreads);
            co_return;
        } catch (...) {
            // C++ does not allow co_await inside a catch block, and a conflict needs another read
            // from the server. The exception is therefore kept and dealt with after the handler.
            failure = std::current_exception();
        }
        if (!view)
            co_return;
        bool changed = false;
        // Rethrown to get at its type, since an exception_ptr cannot be inspected directly.
        // Something not derived from std::exception leaves changed false and is treated as an
        // ordinary save failure.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &error) {
            changed = isChangedElsewhere(error);
        } catch (...) {
        }
        if (changed) {
            // The stored book moved on: the next save goes over the latest version, and the
            // author's design (not the stored one) stays in the composer.
            arguments.initialMessage = changedText;
            latest = co_await Actions::fetchLatest(container, documentId);
            assets = co_await assetsOf(container, latest.document.projectId);
            if (!view)
                co_return;
        } else {
            // The version read before is kept here, so the next attempt saves over the same one.
            arguments.initialMessage = QObject::tr("Could not save the print cover: ") + protocol::noticeText(failure);
        }
        // After a failed removal there is no new design to carry over, so the composer reopens on
        // the one it was given for this pass.
        if (applied)
            arguments.composition = applied->composition;
        // The reopened composer continues a design even if the first save never went through. The
        // initial finding was meant for the first opening and is dropped, leaving the message
        // about the failed save.
        arguments.isNewCover = false;
        arguments.initialIssue.reset();
    }
}

// Reads the stored design, gathers its artwork, renders the wrap and shows it, saving nothing. The
// adapter is the function that turns this kind of book into the generator's render document.
template<typename Actions, typename Adapter>
QCoro::Task<> preview(ProviderContainer &container, QWidget *context, protocol::Uuid documentId, Adapter adapter)
{
    const QPointer<QWidget> view = context;
    const auto latest = co_await Actions::fetchLatest(container, documentId);
    const QList<protocol::IllustrationAsset> assets = co_await assetsOf(container, latest.document.projectId);
    const std::optional<FixedLayoutPrintCoverValue> stored = FixedLayoutPrintCoverValue::fromJsonString(latest.document.printCoverJson);
    if (!view)
        co_return;
    if (!stored) {
        SnackBar::show(view, QObject::tr("Design a print cover for this book first."));
        co_return;
    }
    // The artwork the design uses, fetched only from the permitted sources.
    const QStringList used = stored->composition().assetIds();
    const CoverImageSources sources = container.read(coverImageSourcesProvider);
    const ImageDownloadLimits limits = container.read(imageDownloadLimitsProvider);
    QHash<QString, QByteArray> bytes;
    for (const protocol::IllustrationAsset &asset : assets) {
        // Artwork the design does not use is skipped before any download: with 40 assets and a
        // design that uses 2 of them, 2 are fetched.
        if (!used.contains(asset.id.toString()))
            continue;
        // A picture that could not be fetched is left out of the map, and the loop goes on with
        // the next one.
        if (const std::optional<QByteArray> picture = co_await fetchCoverPicture(asset.storagePath, sources, limits))
            bytes.insert(asset.id.toString(), *picture);
        if (!view)
            co_return;
    }
    // The element type is taken from the layout, which lets one template serve both kinds of book
    // while the adapter gets a QList.
    const QList<typename decltype(latest.spreads)::value_type> spreads(latest.spreads.begin(), latest.spreads.end());
    std::optional<exporter::CoverRenderDocument> document = adapter(bytes, assets, latest.document, spreads);
    // The shared pointer is held in a local so that the loader and cache passed to the generator
    // stay alive while the PDF is being made.
    const std::shared_ptr<PdfFonts> fonts = container.read(pdfFontsProvider);
    exporter::CoverCompositionPdfGenerator generator(*fonts->loader, fonts->cache);
    const QByteArray pdf = co_await generator.generateWrap(std::move(*document));
    if (!view)
        co_return;
    co_await FixedLayoutPrintCoverPreviewDialog::show(pdf, false, view);
}

} // namespace

// Picks the actions for the kind of book and the wording of the conflict message, written out in
// full for each kind so that it can be translated as a whole sentence.
QCoro::Task<> designVisualBookPrintCover(ProviderContainer &container, QWidget *context, VisualBookKind kind, protocol::Uuid documentId,
                                         std::optional<exporter::CoverCompositionIssue> initialIssue)
{
    if (kind == VisualBookKind::comic)
        co_await design<ComicBookActions>(container, context, documentId,
                                          QObject::tr("This comic book was changed elsewhere. Your cover design is kept: apply it again to save "
                                                      "it over the latest version."),
                                          std::move(initialIssue));
    else
        co_await design<PictureBookActions>(container, context, documentId,
                                            QObject::tr("This picture book was changed elsewhere. Your cover design is kept: apply it again to "
                                                        "save it over the latest version."),
                                            std::move(initialIssue));
}

// The actions and the adapter must belong to the same kind of book, because the adapter is called
// with the document and spreads those actions return.
QCoro::Task<> previewVisualBookPrintCover(ProviderContainer &container, QWidget *context, VisualBookKind kind, protocol::Uuid documentId)
{
    if (kind == VisualBookKind::comic)
        co_await preview<ComicBookActions>(container, context, documentId, &exporter::comicBookCoverRenderDocument);
    else
        co_await preview<PictureBookActions>(container, context, documentId, &exporter::pictureBookCoverRenderDocument);
}

} // namespace brevadine::app
