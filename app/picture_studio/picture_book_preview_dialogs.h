// app/picture_studio/picture_book_preview_dialogs.h: a picture book's print PDF and its fixed-layout EPUB
// looked at over the whole window (the PDF read from its file as pages come into view); only
// their export button answers true.
#pragma once

#include "app/export/fixed_layout_epub_pages.h"
#include "app/export/fixed_layout_preview_dialog.h"

#include <QString>

namespace brevadine::app {

class FixedLayoutEpubView;
class ProsePdfPreview;

class PictureBookPdfPreviewDialog : public FixedLayoutPreviewDialog
{
    Q_OBJECT
public:
    PictureBookPdfPreviewDialog(const QString &pdfFile, bool allowExport, QWidget *parent);
    static QCoro::Task<bool> show(QString pdfFile, bool allowExport, QWidget *parent);
    [[nodiscard]] ProsePdfPreview *preview() const;
};

class PictureBookEpubPreviewDialog : public FixedLayoutPreviewDialog
{
    Q_OBJECT
public:
    PictureBookEpubPreviewDialog(const QString &html, bool allowExport, QWidget *parent);
    PictureBookEpubPreviewDialog(ReadEpubPreview read, bool allowExport, QWidget *parent);   // read on a worker beforehand
    static QCoro::Task<bool> show(QString html, bool allowExport, QWidget *parent);
    static QCoro::Task<bool> show(ReadEpubPreview read, bool allowExport, QWidget *parent);
    [[nodiscard]] FixedLayoutEpubView *preview() const;
};

} // namespace brevadine::app
