// app/export/fixed_layout_print_cover_preview_dialog.cpp
#include "app/export/fixed_layout_print_cover_preview_dialog.h"

#include "app/export/pdf_preview.h"

namespace brevadine::app {

namespace {

// Puts a print cover PDF, handed over as bytes, into the shared full-window preview. The pages
// widget is built before the base class constructor runs, goes to it as the dialog's body, and is
// later got back from there by preview().
ProsePdfPreview *printCoverPages(const QByteArray &pdfBytes)
{
    auto *pages = new ProsePdfPreview(pdfBytes);
    pages->setObjectName(QStringLiteral("printCoverPages"));
    return pages;
}

} // namespace

FixedLayoutPrintCoverPreviewDialog::FixedLayoutPrintCoverPreviewDialog(const QByteArray &pdfBytes, bool allowExport,
                                                                       QWidget *parent)
    : FixedLayoutPreviewDialog(tr("Print cover preview"), tr("Export print cover"), allowExport, printCoverPages(pdfBytes), parent)
{
}

QCoro::Task<bool> FixedLayoutPrintCoverPreviewDialog::show(QByteArray pdfBytes, bool allowExport, QWidget *parent)
{
    return run(new FixedLayoutPrintCoverPreviewDialog(pdfBytes, allowExport, parent));
}

// The cast is unchecked; it holds because the constructor gives the base class nothing but a
// ProsePdfPreview as body.
ProsePdfPreview *FixedLayoutPrintCoverPreviewDialog::preview() const { return static_cast<ProsePdfPreview *>(body()); }

} // namespace brevadine::app
