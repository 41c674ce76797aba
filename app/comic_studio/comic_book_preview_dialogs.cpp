// app/comic_studio/comic_book_preview_dialogs.cpp
#include "app/comic_studio/comic_book_preview_dialogs.h"

#include "app/export/fixed_layout_epub_view.h"
#include "app/export/pdf_preview.h"

namespace brevadine::app {

// Puts a PDF view or an EPUB view into the shared preview dialog. Each static show() creates its
// dialog and hands it to run(), whose task carries the yes or no answer. preview() fetches the
// body from the base class and casts it back to the type the constructor passed in.
ComicBookPdfPreviewDialog::ComicBookPdfPreviewDialog(const QString &pdfFile, bool allowExport, QWidget *parent)
    : FixedLayoutPreviewDialog(tr("Comic print preview"), tr("Export PDF"), allowExport, new ProsePdfPreview(pdfFile), parent)
{
}

QCoro::Task<bool> ComicBookPdfPreviewDialog::show(QString pdfFile, bool allowExport, QWidget *parent)
{
    return run(new ComicBookPdfPreviewDialog(pdfFile, allowExport, parent));
}

// The unchecked cast relies on the constructor passing a ProsePdfPreview as body.
ProsePdfPreview *ComicBookPdfPreviewDialog::preview() const { return static_cast<ProsePdfPreview *>(body()); }

ComicBookEpubPreviewDialog::ComicBookEpubPreviewDialog(const QString &html, bool allowExport, QWidget *parent)
    : FixedLayoutPreviewDialog(tr("Fixed-layout EPUB preview"), tr("Export EPUB"), allowExport, new FixedLayoutEpubView(html), parent)
{
}

ComicBookEpubPreviewDialog::ComicBookEpubPreviewDialog(ReadEpubPreview read, bool allowExport, QWidget *parent)
    : FixedLayoutPreviewDialog(tr("Fixed-layout EPUB preview"), tr("Export EPUB"), allowExport, new FixedLayoutEpubView(std::move(read)), parent)
{
}

// Not itself a coroutine: the dialog is built before this returns, and run()'s task is passed
// straight on.
QCoro::Task<bool> ComicBookEpubPreviewDialog::show(ReadEpubPreview read, bool allowExport, QWidget *parent)
{
    return run(new ComicBookEpubPreviewDialog(std::move(read), allowExport, parent));
}

QCoro::Task<bool> ComicBookEpubPreviewDialog::show(QString html, bool allowExport, QWidget *parent)
{
    return run(new ComicBookEpubPreviewDialog(html, allowExport, parent));
}

FixedLayoutEpubView *ComicBookEpubPreviewDialog::preview() const { return static_cast<FixedLayoutEpubView *>(body()); }

} // namespace brevadine::app

#include "moc_comic_book_preview_dialogs.cpp"
