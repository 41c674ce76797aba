// app/picture_studio/picture_book_preview_dialogs.cpp
#include "app/picture_studio/picture_book_preview_dialogs.h"

#include "app/export/fixed_layout_epub_view.h"
#include "app/export/pdf_preview.h"

namespace brevadine::app {

// Puts a preview widget into the shared preview dialog. The constructors choose the titles and
// build the body, `show` creates the dialog and returns the task of its `run`, and `preview` hands
// the body back under its own type.
PictureBookPdfPreviewDialog::PictureBookPdfPreviewDialog(const QString &pdfFile, bool allowExport, QWidget *parent)
    : FixedLayoutPreviewDialog(tr("Print preview"), tr("Export PDF"), allowExport, new ProsePdfPreview(pdfFile), parent)
{
}

QCoro::Task<bool> PictureBookPdfPreviewDialog::show(QString pdfFile, bool allowExport, QWidget *parent)
{
    return run(new PictureBookPdfPreviewDialog(pdfFile, allowExport, parent));
}

// The cast is unchecked and holds because the constructor passes a `ProsePdfPreview` as the body.
ProsePdfPreview *PictureBookPdfPreviewDialog::preview() const { return static_cast<ProsePdfPreview *>(body()); }

PictureBookEpubPreviewDialog::PictureBookEpubPreviewDialog(const QString &html, bool allowExport, QWidget *parent)
    : FixedLayoutPreviewDialog(tr("Picture-book EPUB preview"), tr("Export EPUB"), allowExport, new FixedLayoutEpubView(html), parent)
{
}

// Takes pages already read, moving them into the view, where the other constructor gives it the
// markup itself.
PictureBookEpubPreviewDialog::PictureBookEpubPreviewDialog(ReadEpubPreview read, bool allowExport, QWidget *parent)
    : FixedLayoutPreviewDialog(tr("Picture-book EPUB preview"), tr("Export EPUB"), allowExport, new FixedLayoutEpubView(std::move(read)), parent)
{
}

QCoro::Task<bool> PictureBookEpubPreviewDialog::show(ReadEpubPreview read, bool allowExport, QWidget *parent)
{
    return run(new PictureBookEpubPreviewDialog(std::move(read), allowExport, parent));
}

QCoro::Task<bool> PictureBookEpubPreviewDialog::show(QString html, bool allowExport, QWidget *parent)
{
    return run(new PictureBookEpubPreviewDialog(html, allowExport, parent));
}

// Both constructors pass a `FixedLayoutEpubView`; another kind of body would make this cast
// undefined.
FixedLayoutEpubView *PictureBookEpubPreviewDialog::preview() const { return static_cast<FixedLayoutEpubView *>(body()); }

} // namespace brevadine::app

#include "moc_picture_book_preview_dialogs.cpp"
