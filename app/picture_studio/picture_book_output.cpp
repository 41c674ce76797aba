// app/picture_studio/picture_book_output.cpp: the picture studio's way out. One sequence serves
// the print PDF, the fixed-layout EPUB and the print-cover PDF, in preview mode or export mode:
// pending changes saved, the used illustrations downloaded, the checks shown (a clicked finding
// takes the author to it), the file made on the client, previewed, and in export mode saved
// where the author chooses.
#include "app/picture_studio/loaded_picture_book_studio.h"

#include "app/export/fixed_layout_issues_dialog.h"
#include "app/export/fixed_layout_output.h"
#include "app/export/fixed_layout_output_steps.h"
#include "app/export/fixed_layout_progress.h"
#include "app/picture_studio/picture_book_preview_dialogs.h"
#include "export/cover/fixed_layout_print_cover_models.h"
#include "export/errors.h"
#include "export/fixed_layout/comic_book_epub_generator.h"
#include "export/fixed_layout/picture_book_epub_generator.h"
#include "export/work/on_worker.h"

#include <QCoroFuture>

#include <algorithm>

namespace brevadine::app {

using exporter::CoverCompositionIssue;
using exporter::PictureBookPreflightIssue;
using picture_books::Pages;
using protocol::PictureBookPage;
using protocol::PictureBookSpread;

namespace {

// Takes one output request from the menu's format to a saved file, as a chain of coroutines.
// `exportOutput` saves the working copy through `saveBeforeOutput`, raises `m_exporting` and runs
// `runOutput`, whose failure comes back as text for the status line. `runOutput` branches by
// format, asks `confirmIssues` or `confirmPrintCoverIssues` whether to go on, then writes,
// previews and saves. The studio can be destroyed at a suspension point, so a `QPointer` to it is
// tested before members are touched again. Copies of the book taken after the downloads feed the
// checks, the writer and the preview alike.
constexpr char kFileFallback[] = "picture-book";

} // namespace

// Builds the save question as a set of callbacks and leaves their order to the shared helper. It
// is no coroutine itself: the task it returns is the helper's own.
QCoro::Task<bool> LoadedPictureBookStudio::saveBeforeOutput()
{
    QPointer self(this);
    FixedLayoutPendingSave pending{
        .shown = [self] { return bool(self); },
        .dirty = [this] { return m_dirty; },
        .landing = [this]() -> QCoro::Task<> {
            // The timer is stopped first, so that it does not start a save of its own while this
            // one is waited for.
            m_saveTimer.stop();
            if (m_saving) {
                QCoro::Task<> landed = savesLanded();
                // A save already on its way is waited for, not doubled; `canSave` below refuses
                // for as long as `m_saving` is set.
                co_await std::move(landed);
            }
        },
        .canSave = [this] { return !m_saving && !m_hasConflict; },
        .save = [this] { return save(); },
        // The save's own failure is in the status line.
        .notSaved =
            [this](const QString &reason) {
                // The general reason goes only into an empty status line, so a more exact message
                // already there stays readable.
                if (!m_statusMessage) {
                    m_statusMessage = reason;
                    refreshStatus();
                }
            },
    };
    return saveBeforeFixedLayoutOutput(std::move(pending));
}

// Runs one output at a time and reports how it ended. `allowExport` false is the preview mode; it
// is passed down unchanged to the issue questions and the preview dialogs.
QCoro::Task<> LoadedPictureBookStudio::exportOutput(PictureBookOutputFormat format, bool allowExport)
{
    if (m_exporting)
        co_return;
    if (format == PictureBookOutputFormat::printCoverPdf && !m_document.printCoverJson) {
        QCoro::Task<> designing = runPrintCover(true);   // no cover yet: the designer, and no export after it
        co_await std::move(designing);
        co_return;
    }
    QPointer self(this);
    QCoro::Task<bool> saving = saveBeforeOutput();
    // `m_exporting` is tested a second time because saving suspends: two requests can both pass
    // the first test, and the one that resumes later has to stop here.
    if (!co_await std::move(saving) || !self || m_exporting)
        co_return;
    // Nothing suspends between the test above and this line, so no second request can slip in. The
    // old message is cleared so that a failure shown afterwards belongs to this run.
    m_exporting = true;
    m_statusMessage.reset();
    refreshStatus();
    QCoro::Task<std::optional<QString>> running = fixedLayoutOutputFailure(format, allowExport, runOutput(format, allowExport));
    const std::optional<QString> failure = co_await std::move(running);
    // With the studio gone there is no flag to lower and no status line to write; touching either
    // would use freed memory.
    if (!self)
        co_return;
    if (failure)
        m_statusMessage = *failure;
    m_exporting = false;
    refreshStatus();
}

// Does the work for one format. A plain `co_return` means the author stopped or the file question
// is over; failures leave as exceptions, which `exportOutput` receives as text.
QCoro::Task<> LoadedPictureBookStudio::runOutput(PictureBookOutputFormat format, bool allowExport)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    // Called after a wait, before the studio's members or its window are used again. Throwing ends
    // the run from nested steps too, such as the EPUB's `write` below, where a `co_return` would
    // leave only the inner coroutine.
    const auto ensureShown = [&self] {
        if (!self)
            throw FixedLayoutStudioGone{};
    };
    const QList<protocol::IllustrationAsset> assets(m_assets.begin(), m_assets.end());
    const QString base = fixedLayoutFileBase(m_document.title, QString::fromLatin1(kFileFallback));
    const std::shared_ptr<PdfFonts> fonts = container.read(pdfFontsProvider);

    if (format == PictureBookOutputFormat::printCoverPdf) {
        FixedLayoutPrintCoverSteps steps{
            .printCoverJson = m_document.printCoverJson,
            .assets = assets,
            .fileBase = base,
            .host = this,
            .allowExport = allowExport,
            .ensureShown = ensureShown,
            .render =
                [this, &assets](const QHash<QString, QByteArray> &bytes) {
                    // The document and spreads are read when the cover is rendered, not when the
                    // steps are put together. `assets` may be held by reference because this
                    // coroutine's frame lives until the awaited output ends.
                    const QList<PictureBookSpread> spreads(m_spreads.begin(), m_spreads.end());
                    return exporter::pictureBookCoverRenderDocument(bytes, assets, m_document, spreads);
                },
            .confirm = [this, allowExport](QList<CoverCompositionIssue> issues) { return confirmPrintCoverIssues(std::move(issues), allowExport); },
        };
        QCoro::Task<bool> output = outputFixedLayoutPrintCover(container, std::move(steps));
        const bool saved = co_await std::move(output);
        // `self` is tested here without throwing: the file is already saved, and only the message
        // has nowhere to go.
        if (saved && self)
            showMessage(tr("Print cover PDF exported."));
        co_return;
    }

    // Only what the book shows: its placed illustrations and, for the EPUB, its digital cover.
    const QList<PictureBookSpread> spreads(m_spreads.begin(), m_spreads.end());
    QSet<QString> wanted = pictureBookUsedAssetIds(m_document, spreads);
    if (format == PictureBookOutputFormat::pdf && m_document.coverAssetId)
        wanted.remove(m_document.coverAssetId->toString());
    const QHash<QString, QByteArray> bytes = co_await fetchIllustrationBytes(container, assets, wanted);
    ensureShown();
    // The book as it stands now that the downloads are done.
    const protocol::PictureBookDocument document = m_document;
    // Copies, because the author can change the book while a dialog is open: what is written is
    // then the same book that was checked.
    const QList<PictureBookSpread> current(m_spreads.begin(), m_spreads.end());
    const QHash<QString, protocol::IllustrationAsset> index = m_assetsById;
    // The pictures are decoded once, by the checks, for the writer; both run on workers.
    if (format == PictureBookOutputFormat::pdf) {
        const std::shared_ptr<exporter::DecodedImages> pictures = exporter::PictureBookPdfGenerator::pictures(current);
        // The captures are references into this coroutine's frame. They hold because the frame
        // stays suspended at the `co_await` for as long as the check runs; the function must not
        // be kept beyond it.
        std::function<QCoro::Task<QList<PictureBookPreflightIssue>>(exporter::OutputRun)> check = [&](exporter::OutputRun run) {
            return exporter::PictureBookPdfGenerator::preflightOnWorker(bytes, index, document, current, std::move(run));
        };
        const QList<PictureBookPreflightIssue> issues =
            co_await runWithFixedLayoutProgress(container, this, tr("Checking the picture book"), pictures, std::move(check));
        ensureShown();
        QCoro::Task<bool> asked = confirmIssues(issues, allowExport, false);
        // The author's no ends the run before anything is written.
        if (!co_await std::move(asked))
            co_return;
        ensureShown();
        exporter::PictureBookPdfGenerator generator(*fonts->loader, fonts->cache);
        // Both the preview and the final save use this temporary file, so it is owned by the whole
        // function and goes when the run ends, by whichever way.
        const std::unique_ptr<QTemporaryFile> pdf = fixedLayoutTemporaryFile(QStringLiteral("pdf"));
        std::function<QCoro::Task<>(exporter::OutputRun)> write = [&](exporter::OutputRun run) {
            // The flag follows the measure: a bleed of 9 points (0.125 inch) passes true, 0 passes
            // false.
            return generator.generate(bytes, index, document, document.bleedPt > 0, current, *pdf, std::move(run));
        };
        co_await runWithFixedLayoutProgress(container, this, tr("Making the picture book PDF"), pictures, std::move(write));
        ensureShown();
        // Closing the preview without its export button ends the run here, before a file name is
        // asked for.
        if (!co_await PictureBookPdfPreviewDialog::show(pdf->fileName(), allowExport, this))
            co_return;
        ensureShown();
        SaveFileQuestion question{tr("Save picture book PDF"), base + QStringLiteral(".pdf"), QStringLiteral("pdf")};
        const bool saved = co_await saveFixedLayoutFile(container, this, std::move(question), *pdf);
        if (saved && self)
            showMessage(tr("Picture book PDF exported."));
        co_return;
    }
    // The decoded pictures are set up from the book's converted export document, as the EPUB's
    // preview parts come from the comic-book generator's types.
    const std::shared_ptr<exporter::DecodedImages> pictures =
        exporter::ComicBookEpubGenerator::pictures(exporter::PictureBookEpubGenerator::_toExportDocument(bytes, index, document, current));
    std::function<QCoro::Task<QList<PictureBookPreflightIssue>>(exporter::OutputRun)> check = [&](exporter::OutputRun run) {
        return exporter::PictureBookEpubGenerator::preflightOnWorker(bytes, index, document, current, std::move(run));
    };
    const QList<PictureBookPreflightIssue> issues =
        co_await runWithFixedLayoutProgress(container, this, tr("Checking the picture book"), pictures, std::move(check));
    ensureShown();
    // True marks the EPUB form, in which a finding may concern the document and no spread.
    QCoro::Task<bool> asked = confirmIssues(issues, allowExport, true);
    if (!co_await std::move(asked))
        co_return;
    ensureShown();
    exporter::PictureBookEpubGenerator generator(*fonts->loader);
    // Declared outside `write`, which fills both: the preview takes `read` and the save takes
    // `epub` after that coroutine has finished.
    QByteArray epub;
    ReadEpubPreview read;
    // The file and its preview under one window; the preview is made and read on workers.
    std::function<QCoro::Task<>(exporter::OutputRun)> write = [&](exporter::OutputRun run) -> QCoro::Task<> {
        QCoro::Task<QByteArray> writing = generator.generate(bytes, index, document, current, run);
        epub = co_await std::move(writing);
        // Tested between the two halves, so that no preview is made for a studio that closed while
        // the book was being written.
        ensureShown();
        // The pictures go beside the markup, shared with the book's bytes, rather than inlined as text.
        std::function<ReadEpubPreview()> preview = [bytes, index, document, current, pictures] {
            exporter::ComicBookEpubGenerator::PreviewParts parts =
                exporter::PictureBookEpubGenerator::previewParts(bytes, index, document, current, *pictures);
            return readEpubPreview(std::move(parts.html), std::move(parts.pictures));
        };
        QCoro::Task<ReadEpubPreview> previewing = exporter::onWorker(std::move(preview));
        read = co_await std::move(previewing);
    };
    co_await runWithFixedLayoutProgress(container, this, tr("Making the picture book EPUB"), pictures, std::move(write));
    if (!co_await PictureBookEpubPreviewDialog::show(std::move(read), allowExport, this))
        co_return;
    ensureShown();
    SaveFileQuestion question{tr("Save fixed-layout picture-book EPUB"), base + QStringLiteral(".epub"), QStringLiteral("epub")};
    const bool saved = co_await saveFixedLayoutFile(container, this, std::move(question), epub);
    if (saved && self)
        showMessage(tr("Picture-book EPUB exported."));
}

// Returns whether the output goes on. No findings means yes without a question.
QCoro::Task<bool> LoadedPictureBookStudio::confirmIssues(QList<PictureBookPreflightIssue> issues, bool allowExport, bool epubForm)
{
    if (issues.isEmpty())
        co_return true;
    QPointer self(this);
    FixedLayoutIssuesQuestion question{.allowExport = allowExport, .listWidth = 520, .dividers = true, .rows = {}};
    for (const PictureBookPreflightIssue &issue : issues) {
        // A negative spread index in the EPUB form is a finding on the whole document: it is
        // labelled so, and its row is marked as having no place to go to.
        const bool document = epubForm && issue.spreadIndex < 0;
        // Indexes count from 0 and labels from 1: spread index 1 with page index 2 reads "Spread 2
        // · Page 3".
        const QString where = document ? tr("Document")
                                       : tr("Spread %1 · Page %2").arg(issue.spreadIndex + 1).arg(issue.pageIndex + 1);
        // One row for each finding, in the same order, because the clicked row's number is used
        // below as an index into `issues`.
        question.rows.append(FixedLayoutIssueRow{issue.blocking, issue.message, where, !document});
    }
    QCoro::Task<FixedLayoutIssuesAnswer> asking = askFixedLayoutIssues(m_container, this, std::move(question));
    const FixedLayoutIssuesAnswer answer = co_await std::move(asking);
    if (!self)
        co_return false;
    // A click only moves the selection; whether the output goes on is still read from `goOn`.
    if (answer.clicked)
        selectPreflightIssue(issues[*answer.clicked]);
    co_return answer.goOn;
}

// Works as `confirmIssues` does until a finding is clicked. Then the cover designer opens at that
// finding and the answer is no, whatever is done there, so the author starts the output again.
QCoro::Task<bool> LoadedPictureBookStudio::confirmPrintCoverIssues(QList<CoverCompositionIssue> issues, bool allowExport)
{
    if (issues.isEmpty())
        co_return true;
    QPointer self(this);
    FixedLayoutIssuesQuestion question = printCoverIssuesQuestion(issues, allowExport);
    QCoro::Task<FixedLayoutIssuesAnswer> asking = askFixedLayoutIssues(m_container, this, std::move(question));
    const FixedLayoutIssuesAnswer answer = co_await std::move(asking);
    if (!self)
        co_return false;
    if (answer.clicked) {
        // Copied out of the list, since the designer takes the finding over by move.
        std::optional<CoverCompositionIssue> clicked = issues[*answer.clicked];
        QCoro::Task<> designing = runPrintCover(true, std::move(clicked));
        co_await std::move(designing);
        co_return false;
    }
    co_return answer.goOn;
}

// Turns a finding's indexes into a selection. They are positions in sorted order, so the spreads
// are sorted here before they are looked up.
void LoadedPictureBookStudio::selectPreflightIssue(const PictureBookPreflightIssue &issue)
{
    const picture_books::Spreads sorted = picture_books::sortedSpreads(m_spreads);
    // The indexes are applied to the spreads as they are now, so one that no longer fits, or a
    // document finding's negative one, leaves the selection alone.
    if (issue.spreadIndex < 0 || issue.spreadIndex >= qsizetype(sorted.size()))
        return;
    const PictureBookSpread &spread = sorted[size_t(issue.spreadIndex)];
    Pages sequence;
    // `pageIndex` counts through the whole book, not within the spread. With two pages to a
    // spread, spread index 1 and page index 2 give the third page of this sequence, the first of
    // the second spread.
    for (const PictureBookSpread &each : sorted)
        for (const PictureBookPage &page : picture_books::sortedPages(each.pages.value_or(Pages())))
            sequence.push_back(page);
    std::optional<protocol::Uuid> pageId;
    // An index outside the sequence falls back to the first page in the spread's own list; a
    // spread without pages leaves no page selected.
    if (issue.pageIndex >= 0 && issue.pageIndex < qsizetype(sequence.size()))
        pageId = sequence[size_t(issue.pageIndex)].id;
    else if (spread.pages && !spread.pages->empty())
        pageId = spread.pages->front().id;
    m_selectedSpreadId = spread.id;
    m_selectedPageId = pageId;
    // Cleared first, so that a finding without a usable element id does not leave an element of
    // another page selected.
    m_selectedElementId.reset();
    if (issue.elementId && protocol::Uuid::isValidText(*issue.elementId))
        m_selectedElementId = protocol::Uuid::parse(*issue.elementId);
    // After the selection is complete, so that the view and whoever follows the published page see
    // spread, page and element agree.
    refreshView();
    publishPage();
}

} // namespace brevadine::app
