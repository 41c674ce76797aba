// app/export/docx_export_dialog.cpp
#include "app/export/docx_export_dialog.h"

#include "app/events/state_events.h"
#include "app/export/export_rows.h"
#include "app/export/writer_worker.h"

#include "export/docx/docx_generator.h"

#include <QPointer>

#include <array>

namespace brevadine::app {
namespace {

// A Word document is printed at home or in an office: the two paper sizes, not book trims.
constexpr std::array kPageSizes{exporter::TrimSize::letter, exporter::TrimSize::a4};

} // namespace

// Exports a draft to DOCX on top of the shared prose export dialog. The constructor adds a page
// size dropdown whose choice lands in m_pageSize; adjustTheme() puts that size into the theme, and
// produce() turns the prepared material into bytes on a worker, saves them and reports the export.
DocxExportDialog::DocxExportDialog(ProviderContainer &container, QWidget *parent)
    : ProseExportDialog(container, tr("Export to DOCX"), parent)
{
    setPrimaryLabel(tr("Export DOCX"));
    auto *pageSize = new ExportDropdown(tr("Page Size"));
    pageSize->box()->setObjectName(QStringLiteral("pageSizeField"));
    QStringList labels;
    for (const exporter::TrimSize size : kPageSizes)
        labels << exporter::label(size);
    // Labels follow the order of kPageSizes, so a row number is also an array index. Row 0 is
    // letter, matching the initial m_pageSize.
    pageSize->setItems(labels, 0, tr("Select page size"));
    pageSize->setChange([this](int index) {
        // An index outside the array, such as -1 for no selection, keeps the previous size; 1
        // selects A4.
        if (index >= 0 && index < int(kPageSizes.size()))
            m_pageSize = kPageSizes.at(size_t(index));
    });
    buildForm({pageSize});
}

QCoro::Task<> DocxExportDialog::show(ProviderContainer &container, QWidget *parent)
{
    auto *dialog = new DocxExportDialog(container, parent);
    co_await dialog->run();
}

// The chosen paper replaces the theme's own trim size, and line height comes from the publishing
// target. The resolved theme itself is not modified.
exporter::FormatSpec DocxExportDialog::adjustTheme(const exporter::FormatSpec &resolved) const
{
    exporter::FormatSpecPatch patch;
    patch.lineHeight = publishingTargetLineHeight(publishingTarget());
    patch.trimSize = m_pageSize;
    return resolved.copyWith(patch);
}

// material is taken by value, so it lives in the coroutine frame across both waits, whatever
// happens to the dialog.
QCoro::Task<> DocxExportDialog::produce(DraftMaterial material)
{
    QPointer self(this);
    setStatus(tr("Generating DOCX") + QChar(0x2026));
    const exporter::ProseBookInput input{.authorName = material.authorName,
                                         .book = material.book,
                                         .chapters = material.chapters,
                                         .format = material.theme,
                                         .matterPages = material.matterPages,
                                         .parts = material.parts,
                                         .sceneBreakImage = material.ornament,
                                         .sceneContents = material.sceneContents};
    // Captures input by copy, so the worker reads neither the dialog nor this frame's material.
    const std::function<QByteArray()> write = [input] { return exporter::DocxGenerator::generate(input); };   // named: see writeOnWorker
    const QByteArray bytes = co_await writeOnWorker(write);
    // If the dialog was closed during generation, the bytes are discarded before any save begins.
    if (!self || !isShown())
        co_return;
    const QString fileName = material.stem + QStringLiteral(".docx");
    const bool saved = co_await saveOutput(bytes, QStringLiteral("docx"), fileName);
    // An unsaved result ends here too, so the exported event is created only after saveOutput()
    // reports success.
    if (!self || !isShown() || !saved)
        co_return;
    finishSaved(std::make_shared<const DocxExportedEvent>(material.book.title, material.draft.name), fileName);
}

} // namespace brevadine::app
