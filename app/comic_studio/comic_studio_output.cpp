// app/comic_studio/comic_studio_output.cpp: the comic studio's way out. One sequence serves the
// print PDF, the fixed-layout EPUB and the print-cover PDF, in preview mode or export mode:
// pending changes saved, the used illustrations downloaded, the checks shown, the file made on
// the client, previewed, and in export mode saved where the author chooses.
#include "app/comic_studio/comic_studio_state.h"

#include "app/comic_studio/comic_book_preview_dialogs.h"
#include "app/components/snack_bar.h"
#include "app/cover_composer/visual_book_print_cover.h"
#include "app/export/fixed_layout_issues_dialog.h"
#include "app/export/fixed_layout_output.h"
#include "app/export/fixed_layout_output_steps.h"
#include "app/export/fixed_layout_progress.h"
#include "app/state/visual_books.h"
#include "comic_books/comic_book_export_adapter.h"
#include "export/cover/fixed_layout_print_cover_models.h"
#include "export/errors.h"
#include "export/fixed_layout/comic_book_epub_generator.h"
#include "export/fixed_layout/comic_book_epub_preflight.h"
#include "export/fixed_layout/comic_book_pdf_generator.h"
#include "export/work/on_worker.h"
#include "protocol/client/notice_text.h"

#include <QWidget>

#include <QCoroFuture>

namespace brevadine::app {

using exporter::ComicBookIssue;
using exporter::ComicBookIssueSeverity;
using exporter::CoverCompositionIssue;

namespace {

// Takes a comic from the working copy to a finished file in coroutines that may still be waiting
// when the studio closes. exportOutput saves first, holds m_exporting while runOutput works, and
// shows a failure as m_message. runOutput branches by format, and the issues found go through one
// of the two confirm methods before the author gets a file. runPrintCover leads to the cover's
// designer or preview and has a gate of its own. A QPointer taken at the start of a method tells a
// resumed step whether the studio is still there.
constexpr char kFileFallback[] = "comic-book";

} // namespace

// Gives saveBeforeFixedLayoutOutput callbacks onto this state and passes on its verdict. The shown
// callback goes through the QPointer and landing holds the autosave itself, so both work after the
// state is destroyed. The others capture a bare this and may be called only while the state
// exists.
QCoro::Task<bool> ComicStudioState::saveBeforeOutput()
{
    const QPointer<ComicStudioState> self(this);
    const std::shared_ptr<ComicAutosave> autosave = m_autosave;
    FixedLayoutPendingSave pending{
        .shown = [self] { return stillShown(self); },
        .dirty = [this] { return m_dirty; },
        .landing = [autosave] { return autosave->idle(); },
        .canSave = [this] { return !m_saving; },
        .save = [this] { return save(); },
        // The save's own failure is in the banner.
        .notSaved =
            [this](const QString &reason) {
                if (!m_message) {
                    m_message = reason;
                    rebuild();
                }
            },
    };
    return saveBeforeFixedLayoutOutput(std::move(pending));
}

// Runs one output at a time. fixedLayoutOutputFailure awaits runOutput and hands back an optional
// text, so success and failure come down the same path and m_exporting is cleared in one place for
// both.
QCoro::Task<> ComicStudioState::exportOutput(ComicBookExportFormat format, bool allowExport)
{
    if (m_exporting)
        co_return;
    if (format == ComicBookExportFormat::printCoverPdf && !m_document.printCoverJson) {
        co_await runPrintCover(true);   // no cover yet: the designer, and no export after it
        co_return;
    }
    const QPointer<ComicStudioState> self(this);
    if (!co_await saveBeforeOutput())
        co_return;
    // m_exporting is not yet set while the save runs, so two requests can both pass the first test
    // and wait above. The first to get here sets the flag, and the other stops.
    if (!stillShown(self) || m_exporting)
        co_return;
    m_exporting = true;
    m_message.reset();
    rebuild();
    QCoro::Task<std::optional<QString>> running = fixedLayoutOutputFailure(format, allowExport, runOutput(format, allowExport));
    const std::optional<QString> failure = co_await std::move(running);
    // Once the studio is no longer shown there is no banner for the failure, so it is dropped.
    if (!stillShown(self))
        co_return;
    if (failure)
        m_message = *failure;
    m_exporting = false;
    rebuild();
}

// Makes the file for one format and goes as far as the save question. A refused check or a preview
// answered with no ends in a plain co_return, while a vanished studio leaves as an exception for
// exportOutput to deal with. The lambdas below borrow locals of this frame, which works because
// the tasks they serve are awaited before the frame ends.
QCoro::Task<> ComicStudioState::runOutput(ComicBookExportFormat format, bool allowExport)
{
    const QPointer<ComicStudioState> self(this);
    ProviderContainer &container = m_container;
    // Throws rather than returns, so that it can also end the run from inside the print-cover
    // steps and the EPUB's write lambda, where a co_return would leave only the inner task.
    const auto ensureShown = [&self] {
        if (!stillShown(self))
            throw FixedLayoutStudioGone{};
    };
    // The asset list as the studio's library holds it; a list still loading is waited for.
    const protocol::RecordList<protocol::IllustrationAsset> library =
        co_await futureOf(container, comicBookAssetsProvider(OptionalId(m_document.projectId)));
    ensureShown();
    const QList<protocol::IllustrationAsset> assets(library.begin(), library.end());
    const QString base = fixedLayoutFileBase(m_document.title, QString::fromLatin1(kFileFallback));
    const std::shared_ptr<PdfFonts> fonts = container.read(pdfFontsProvider);

    if (format == ComicBookExportFormat::printCoverPdf) {
        FixedLayoutPrintCoverSteps steps{
            .printCoverJson = m_document.printCoverJson,
            .assets = assets,
            .fileBase = base,
            .host = m_host,
            .allowExport = allowExport,
            .ensureShown = ensureShown,
            .render =
                [this, &assets](const QHash<QString, QByteArray> &bytes) {
                    // Read when the step is called, not when the steps are put together: the cover
                    // is composed from the document and spreads as they stand once the picture
                    // bytes are there.
                    const QList<protocol::ComicBookSpread> spreads(m_spreads.begin(), m_spreads.end());
                    return exporter::comicBookCoverRenderDocument(bytes, assets, m_document, spreads);
                },
            .confirm = [this, allowExport](QList<CoverCompositionIssue> issues) { return confirmPrintCoverIssues(std::move(issues), allowExport); },
        };
        QCoro::Task<bool> output = outputFixedLayoutPrintCover(container, std::move(steps));
        co_await std::move(output);
        co_return;
    }

    // Only what the book shows: its placed artwork and, for the EPUB, its digital cover.
    const QList<protocol::ComicBookSpread> used(m_spreads.begin(), m_spreads.end());
    QSet<QString> wanted = comicBookUsedAssetIds(m_document, used);
    if (format == ComicBookExportFormat::pdf && m_document.coverAssetId)
        wanted.remove(m_document.coverAssetId->toString());
    const QHash<QString, QByteArray> bytes = co_await fetchIllustrationBytes(container, assets, wanted);
    ensureShown();
    // The document and spreads as they stand now that the downloads are done.
    const std::vector<protocol::IllustrationAsset> assetList(assets.begin(), assets.end());
    const std::vector<protocol::ComicBookSpread> spreads(m_spreads.begin(), m_spreads.end());
    exporter::ComicBookExportDocument document = comic_books::buildComicBookExportDocument(bytes, assetList, m_document, spreads);
    // The pictures are decoded once, by the checks, for the writer; both run on workers.
    if (format == ComicBookExportFormat::pdf) {
        const std::shared_ptr<exporter::DecodedImages> pictures = exporter::ComicBookPdfGenerator::pictures(document);
        // The document is only lent to the check. The co_await below keeps it in place until the
        // check has ended, and the write step must not move it away before then.
        std::function<QCoro::Task<QList<ComicBookIssue>>(exporter::OutputRun)> check = [&document](exporter::OutputRun run) {
            return exporter::ComicBookPreflight::runOnWorker(document, std::move(run));
        };
        const QList<ComicBookIssue> issues =
            co_await runWithFixedLayoutProgress(container, m_host, tr("Checking the comic book"), pictures, std::move(check));
        ensureShown();
        // False covers both a refusal and a studio that has gone; neither needs a message. With no
        // issues this passes at once without a dialog. The last argument only changes how an issue
        // without a page is labelled.
        if (!co_await confirmExportIssues(issues, allowExport, true))
            co_return;
        ensureShown();
        // A bleedPt of 0 gives false, 9 gives true. It is settled before the writing starts, so an
        // edit made meanwhile cannot change it halfway.
        const bool includeBleed = m_document.bleedPt > 0;
        exporter::ComicBookPdfGenerator generator(*fonts->loader, fonts->cache);
        // Owned by this frame, so the file outlives both its users: the preview, which gets its
        // name, and the save, which gets the file itself.
        const std::unique_ptr<QTemporaryFile> pdf = fixedLayoutTemporaryFile(QStringLiteral("pdf"));
        std::function<QCoro::Task<>(exporter::OutputRun)> write = [&](exporter::OutputRun run) {
            // Nothing after the PDF needs the document, so it is given away here instead of
            // copied. This step can therefore run only once.
            return generator.generate(std::move(document), includeBleed, *pdf, std::move(run));
        };
        co_await runWithFixedLayoutProgress(container, m_host, tr("Making the comic book PDF"), pictures, std::move(write));
        ensureShown();
        if (!co_await ComicBookPdfPreviewDialog::show(pdf->fileName(), allowExport, m_host))
            co_return;
        ensureShown();
        // A base of comic-book proposes the name comic-book.pdf.
        SaveFileQuestion question{tr("Save comic book PDF"), base + QStringLiteral(".pdf"), QStringLiteral("pdf")};
        co_await saveFixedLayoutFile(container, m_host, std::move(question), *pdf);
        co_return;
    }
    const std::shared_ptr<exporter::DecodedImages> pictures = exporter::ComicBookEpubGenerator::pictures(document);
    std::function<QCoro::Task<QList<ComicBookIssue>>(exporter::OutputRun)> check = [&document](exporter::OutputRun run) {
        return exporter::ComicBookEpubPreflight::runOnWorker(document, std::move(run));
    };
    const QList<ComicBookIssue> issues =
        co_await runWithFixedLayoutProgress(container, m_host, tr("Checking the comic book"), pictures, std::move(check));
    ensureShown();
    if (!co_await confirmExportIssues(issues, allowExport))
        co_return;
    ensureShown();
    QByteArray epub;
    ReadEpubPreview read;
    // The file and its preview under one window; the preview is made and read on workers.
    std::function<QCoro::Task<>(exporter::OutputRun)> write = [&](exporter::OutputRun run) -> QCoro::Task<> {
        // Unlike the PDF branch, the document is not moved into the generator, because the preview
        // made next is built from it.
        QCoro::Task<QByteArray> writing = exporter::ComicBookEpubGenerator::generate(document, *fonts->loader, run);
        epub = co_await std::move(writing);
        ensureShown();
        // The pictures go beside the markup, shared with the document, rather than inlined as text.
        std::function<ReadEpubPreview()> preview = [document, pictures] {
            // Works on its own copy of the document and a share in the pictures, so the worker
            // touches neither the studio nor the frame of the waiting coroutine.
            exporter::ComicBookEpubGenerator::PreviewParts parts = exporter::ComicBookEpubGenerator::previewParts(document, *pictures);
            return readEpubPreview(std::move(parts.html), std::move(parts.pictures));
        };
        QCoro::Task<ReadEpubPreview> previewing = exporter::onWorker(std::move(preview));
        read = co_await std::move(previewing);
    };
    co_await runWithFixedLayoutProgress(container, m_host, tr("Making the comic book EPUB"), pictures, std::move(write));
    document = {};   // the preview holds the pictures from here on
    if (!co_await ComicBookEpubPreviewDialog::show(std::move(read), allowExport, m_host))
        co_return;
    ensureShown();
    SaveFileQuestion question{tr("Save fixed-layout comic EPUB"), base + QStringLiteral(".epub"), QStringLiteral("epub")};
    co_await saveFixedLayoutFile(container, m_host, std::move(question), epub);
}

// Turns the issues into the rows of one question and returns whether to go on. An empty list is a
// yes without asking; a missing studio or host is a no. An issue with page id 7 is labelled "Page
// 7"; one without a page reads "Page unknown" for the PDF and "Document" for the EPUB.
QCoro::Task<bool> ComicStudioState::confirmExportIssues(QList<ComicBookIssue> issues, bool allowExport, bool pdfForm)
{
    if (issues.isEmpty())
        co_return true;
    const QPointer<ComicStudioState> self(this);
    if (!stillShown(self) || !m_host)
        co_return false;
    FixedLayoutIssuesQuestion question{.allowExport = allowExport, .listWidth = 540, .dividers = false, .rows = {}};
    for (const ComicBookIssue &issue : issues) {
        const QString where = issue.pageId ? tr("Page ") + *issue.pageId : pdfForm ? tr("Page unknown") : tr("Document");
        question.rows.append(FixedLayoutIssueRow{issue.severity == ComicBookIssueSeverity::error, issue.message, where, false});
    }
    const FixedLayoutIssuesAnswer answer = co_await askFixedLayoutIssues(m_container, m_host, std::move(question));
    // Tested again because the studio may have closed while the question was open; a yes then no
    // longer counts.
    co_return stillShown(self) && answer.goOn;
}

// Knows a third answer besides yes and no: a click on an issue opens the designer at that issue.
// The output under way then ends with false, since the cover it was going to use may be changed
// there.
QCoro::Task<bool> ComicStudioState::confirmPrintCoverIssues(QList<CoverCompositionIssue> issues, bool allowExport)
{
    if (issues.isEmpty())
        co_return true;
    const QPointer<ComicStudioState> self(this);
    if (!stillShown(self) || !m_host)
        co_return false;
    FixedLayoutIssuesQuestion question = printCoverIssuesQuestion(issues, allowExport);
    const FixedLayoutIssuesAnswer answer = co_await askFixedLayoutIssues(m_container, m_host, std::move(question));
    if (!stillShown(self))
        co_return false;
    if (answer.clicked) {
        // The index counts from 0 in the list the question was built from, so 2 picks the third
        // issue. The list must not be reordered in between.
        std::optional<CoverCompositionIssue> clicked = issues[*answer.clicked];
        co_await runPrintCover(true, std::move(clicked));
        co_return false;
    }
    co_return answer.goOn;
}

// Opens the cover designer or, with design false, the cover preview. m_coverRunning is kept apart
// from m_exporting because confirmPrintCoverIssues comes here while an output is still running; a
// shared flag would turn that call away.
QCoro::Task<> ComicStudioState::runPrintCover(bool design, std::optional<CoverCompositionIssue> initialIssue)
{
    if (m_coverRunning)
        co_return;
    const QPointer<ComicStudioState> self(this);
    ProviderContainer &container = m_container;
    // Copied before the first co_await, because m_document cannot be read once the state is gone.
    const protocol::Uuid documentId = m_document.id;
    m_coverRunning = true;
    const bool saved = co_await saveBeforeOutput();
    if (!stillShown(self))
        co_return;
    if (!saved || m_autosave->hasConflict()) {   // the layout could not be saved: the cover would find it stale
        m_coverRunning = false;
        co_return;
    }
    QPointer<QWidget> host = m_host;
    try {
        QCoro::Task<> step = design ? designVisualBookPrintCover(container, host, VisualBookKind::comic, documentId, std::move(initialIssue))
                                    : previewVisualBookPrintCover(container, host, VisualBookKind::comic, documentId);
        co_await std::move(step);
        // The designer may have stored a new cover and, with it, a new stamp. A preview skips this
        // fetch.
        if (stillShown(self) && design) {
            const ComicBookLayout latest = co_await ComicBookActions::fetchLatest(container, documentId);
            if (stillShown(self)) {   // edits made meanwhile stay: only the cover and the stamp are the stored ones
                m_document.printCoverJson = latest.document.printCoverJson;
                // The stamp goes out with the next layout save. With the old one, that save would
                // claim to rest on a version that is no longer the stored one.
                m_document.updatedAt = latest.document.updatedAt;
                // The base takes the same two values, or a later merge would see the fetched cover
                // as an edit made in this studio.
                m_baseDocument.printCoverJson = latest.document.printCoverJson;
                m_baseDocument.updatedAt = latest.document.updatedAt;
            }
        }
    } catch (...) {
        const QString failure = protocol::noticeText(std::current_exception());
        // This host is the coroutine's own QPointer, so it can be tested even when the state has
        // gone, and it turns null if the widget is destroyed during the cover step.
        if (stillShown(self) && host)
            SnackBar::show(host, tr("Print cover: ") + failure);
    }
    if (!stillShown(self))
        co_return;
    // Reached after a failure too, because the handler above does not rethrow; the cover can then
    // be opened again.
    m_coverRunning = false;
    rebuild();
}

} // namespace brevadine::app
