// app/export/fixed_layout_output_steps.cpp
#include "app/export/fixed_layout_output_steps.h"

#include "export/work/output_progress.h"

#include "app/export/export_services.h"
#include "app/export/fixed_layout_output.h"
#include "app/export/fixed_layout_print_cover_preview_dialog.h"
#include "export/cover/cover_composition_pdf_generator.h"
#include "export/cover/fixed_layout_print_cover_models.h"
#include "export/errors.h"
#include "protocol/client/notice_text.h"

#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

namespace brevadine::app {

// Holds the steps around an output: pending changes are saved first, the output is awaited, and
// what it throws becomes a prefixed message or silence. The print-cover output fetches, renders,
// checks, asks, generates, previews and saves, in that order. It calls ensureShown after a wait
// before it goes on, and the exception thrown there for a vanished studio is what
// fixedLayoutOutputFailure swallows. Here the print cover leaves the switch and takes the last
// return.
QString fixedLayoutFailurePrefix(FixedLayoutOutputKind kind, bool allowExport)
{
    switch (kind) {
    case FixedLayoutOutputKind::pdf:
        return allowExport ? QObject::tr("Export failed: ") : QObject::tr("Preview failed: ");
    case FixedLayoutOutputKind::epub:
        return allowExport ? QObject::tr("EPUB export failed: ") : QObject::tr("EPUB preview failed: ");
    case FixedLayoutOutputKind::printCover:
        break;
    }
    return allowExport ? QObject::tr("Print cover export failed: ") : QObject::tr("Print cover preview failed: ");
}

QCoro::Task<bool> saveBeforeFixedLayoutOutput(FixedLayoutPendingSave studio)
{
    if (!studio.dirty())
        co_return true;
    QCoro::Task<> landing = studio.landing();   // a save under way first: its answer may already hold the changes
    co_await std::move(landing);
    // A studio that went gets no notSaved call, since its other callbacks must not be used any
    // more.
    if (!studio.shown())
        co_return false;
    // Asked afresh, because the save that just landed may have left nothing to do. If changes
    // remain but canSave says no, the save is skipped and the refusal below follows.
    if (studio.dirty() && studio.canSave()) {
        QCoro::Task<> saving = studio.save();
        co_await std::move(saving);
        if (!studio.shown())
            co_return false;
    }
    // dirty() decides, not the outcome of save(): whatever keeps it true after the wait stops the
    // output.
    if (!studio.dirty())
        co_return true;
    studio.notSaved(QObject::tr("The changes could not be saved, so nothing was exported."));
    co_return false;
}

QCoro::Task<std::optional<QString>> fixedLayoutOutputFailure(FixedLayoutOutputKind kind, bool allowExport, QCoro::Task<> output)
{
    // The two quiet endings must be caught before the general handler, which would otherwise turn
    // them into failure messages. std::current_exception is read inside that handler because the
    // exception is only current there.
    try {
        co_await std::move(output);
    } catch (const FixedLayoutStudioGone &) {
        co_return std::nullopt;
    } catch (const exporter::OutputCancelled &) {
        co_return std::nullopt;   // the author's own Cancel needs no message
    } catch (...) {
        co_return fixedLayoutFailurePrefix(kind, allowExport) + protocol::noticeText(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<bool> outputFixedLayoutPrintCover(ProviderContainer &container, FixedLayoutPrintCoverSteps steps)
{
    using exporter::CoverCompositionIssue;
    // This shared pointer stays in the coroutine so that the loader and cache used by the
    // generator below live through its wait.
    const std::shared_ptr<PdfFonts> fonts = container.read(pdfFontsProvider);
    const std::optional<exporter::FixedLayoutPrintCoverValue> stored = exporter::FixedLayoutPrintCoverValue::fromJsonString(steps.printCoverJson);
    if (!stored)
        throw exporter::StateError(QObject::tr("The print cover could not be read."));
    const QStringList used = stored->composition().assetIds();
    // Turned into a set for the lookup by id; a picture used twice on the cover is fetched once.
    const QSet<QString> wanted(used.begin(), used.end());
    QHash<QString, QByteArray> bytes = co_await fetchIllustrationBytes(container, steps.assets, wanted);
    steps.ensureShown();
    std::optional<exporter::CoverRenderDocument> render = steps.render(bytes);
    bytes.clear();   // the render document holds the pictures now
    if (!render)
        throw exporter::StateError(QObject::tr("The print cover could not be read."));
    // The check runs on a pool thread with its own copy of the document, so the one in render
    // stays untouched for the generator.
    QFuture<QList<CoverCompositionIssue>> checking = QtConcurrent::run([document = *render] { return exporter::CoverCompositionPreflight::run(document); });
    const QList<CoverCompositionIssue> issues = co_await checking;
    steps.ensureShown();
    QCoro::Task<bool> asked = steps.confirm(issues);
    if (!co_await std::move(asked))
        co_return false;
    steps.ensureShown();
    exporter::CoverCompositionPdfGenerator generator(*fonts->loader, fonts->cache);
    // render is moved from here and must not be used afterwards; the preview and the save both
    // work from the same pdf bytes.
    const QByteArray pdf = co_await generator.generateWrap(std::move(*render));
    steps.ensureShown();
    if (!co_await FixedLayoutPrintCoverPreviewDialog::show(pdf, steps.allowExport, steps.host))
        co_return false;
    steps.ensureShown();
    // A stem of "My Book" suggests "My Book-print-cover.pdf".
    SaveFileQuestion question{QObject::tr("Save print cover PDF"), steps.fileBase + QStringLiteral("-print-cover.pdf"), QStringLiteral("pdf")};
    co_return co_await saveFixedLayoutFile(container, steps.host, std::move(question), pdf);
}

} // namespace brevadine::app
