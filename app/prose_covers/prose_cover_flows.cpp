// app/prose_covers/prose_cover_flows.cpp: the design and preview flows of ProseCoverService, each
// slow step under the operation dialog, the composer between them.
#include "app/prose_covers/prose_cover_service.h"

#include "app/cover_composer/cover_composer_dialog.h"
#include "app/export/fixed_layout_print_cover_preview_dialog.h"
#include "app/prose_covers/prose_cover_operation_dialog.h"
#include "app/state/visual_books.h"
#include "export/errors.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/changed_elsewhere.h"

#include <QPointer>

namespace brevadine::app {

using exporter::CoverComposition;
using protocol::Book;

namespace {

bool refusedAsChanged(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const protocol::ServerCallException &refusal) {
        return refusal.statusCode() == protocol::kChangedElsewhere || isChangedElsewhere(refusal);
    } catch (const std::exception &other) {
        return isChangedElsewhere(other);
    } catch (...) {
    }
    return false;
}

} // namespace

QCoro::Task<Book> ProseCoverService::saveAgainstChanges(std::shared_ptr<ProseCoverSession> session, std::optional<CoverComposition> composition)
{
    std::exception_ptr failure;
    try {
        if (composition)
            co_return co_await apply(*session, *composition);
        co_return co_await remove(*session);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!refusedAsChanged(failure))
        std::rethrow_exception(failure);
    // Saved elsewhere meanwhile: the next try goes against the book as it is now, with the
    // author's design as it stands (the server takes only the cover from it).
    session->book = co_await m_backend->loadBook(session->book);
    throw exporter::StateError(QObject::tr("This book was changed elsewhere while its cover was open. Retry saves your design over the "
                                           "latest version; \"Back to designer\" lets you go on editing it first."));
}

QCoro::Task<> ProseCoverService::design(QWidget *context, Book book)
{
    // Held by the window of the view that started it: a live update may build the book page anew
    // while the composer is open, and the design must not go with the page.
    const QPointer<QWidget> view = context ? context->window() : nullptr;
    ProviderContainer &container = m_container;
    const std::function<QCoro::Task<ProseCoverSession>()> preparing = [this, book] { return prepare(book); };
    std::optional<ProseCoverSession> prepared =
        co_await awaitCoverOperation<ProseCoverSession>(container, view, QObject::tr("Preparing Cover Designer"), preparing);
    if (!prepared || !view)
        co_return;
    const auto session = std::make_shared<ProseCoverSession>(std::move(*prepared));
    bool isNewCover = !book.printCoverJson || book.printCoverJson->trimmed().isEmpty();
    while (view) {
        CoverComposerArguments arguments;
        arguments.composition = session->composition;
        arguments.trimWidthPt = exporter::widthPt(session->format.trimSize);
        arguments.trimHeightPt = exporter::heightPt(session->format.trimSize);
        const std::optional<exporter::ProseCoverPagination> &pagination = session->composition.prosePagination;
        arguments.interiorPageCount = pagination && pagination->mode == exporter::CoverPageCountMode::manual
            ? pagination->manualPageCount.value_or(0)
            : session->automaticPageCount;
        arguments.readingDirection = exporter::PrintCoverReadingDirection::leftToRight;
        arguments.assets = session->assets;
        arguments.isNewCover = isNewCover;
        arguments.title = session->book.title;
        arguments.creator = m_backend->authorName();
        arguments.paginationStatus = session->paginationStatus;
        const std::optional<CoverComposerEditResult> result = co_await CoverComposerDialog::show(container, view, arguments);
        if (!result || !view)
            co_return;
        std::optional<CoverComposition> applied;
        if (const auto *apply = std::get_if<ApplyCoverComposerEditResult>(&*result)) {
            session->composition = apply->composition;
            session->paginationStatus = paginationStatusFor(apply->composition, session->automaticPageCount);
            applied = apply->composition;
        }
        const std::function<QCoro::Task<Book>()> saving = [this, session, applied] { return saveAgainstChanges(session, applied); };
        const std::optional<Book> saved = co_await awaitCoverOperation<Book>(container, view, QObject::tr("Saving Cover"), saving);
        if (saved || !view)
            co_return;
        isNewCover = false;   // back in the composer on the design as the author left it
    }
}

QCoro::Task<> ProseCoverService::preview(QWidget *context, Book book)
{
    const QPointer<QWidget> view = context ? context->window() : nullptr;
    ProviderContainer &container = m_container;
    // Read-only: an older cover picture is shown from memory, nothing is uploaded.
    const std::function<QCoro::Task<ProseCoverSession>()> preparing = [this, book] { return prepare(book, LegacyCoverImport::inMemory); };
    std::optional<ProseCoverSession> session =
        co_await awaitCoverOperation<ProseCoverSession>(container, view, QObject::tr("Preparing Cover Preview"), preparing);
    if (!session || !view)
        co_return;
    const std::function<QCoro::Task<QByteArray>()> rendering = [this, prepared = *session] { return generatePreview(prepared); };
    const std::optional<QByteArray> pdf = co_await awaitCoverOperation<QByteArray>(container, view, QObject::tr("Rendering Cover Preview"), rendering);
    if (!pdf || !view)
        co_return;
    co_await FixedLayoutPrintCoverPreviewDialog::show(*pdf, false, view);
}

} // namespace brevadine::app
