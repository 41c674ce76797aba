// app/comic_studio/comic_book_preview_dialogs.h: a comic's print PDF and its fixed-layout EPUB
// looked at over the whole window (the PDF read from its file as pages come into view); only
// their export button answers true.
#pragma once

#include "app/export/fixed_layout_epub_pages.h"
#include "app/export/fixed_layout_preview_dialog.h"

#include <QString>

namespace brevadine::app {

class FixedLayoutEpubView;
class ProsePdfPreview;

class ComicBookPdfPreviewDialog : public FixedLayoutPreviewDialog
{
    Q_OBJECT
public:
    ComicBookPdfPreviewDialog(const QString &pdfFile, bool allowExport, QWidget *parent);
    static QCoro::Task<bool> show(QString pdfFile, bool allowExport, QWidget *parent);
    [[nodiscard]] ProsePdfPreview *preview() const;
};

class ComicBookEpubPreviewDialog : public FixedLayoutPreviewDialog
{
    Q_OBJECT
public:
    ComicBookEpubPreviewDialog(const QString &html, bool allowExport, QWidget *parent);
    ComicBookEpubPreviewDialog(ReadEpubPreview read, bool allowExport, QWidget *parent);   // read on a worker beforehand
    static QCoro::Task<bool> show(QString html, bool allowExport, QWidget *parent);
    static QCoro::Task<bool> show(ReadEpubPreview read, bool allowExport, QWidget *parent);
    [[nodiscard]] FixedLayoutEpubView *preview() const;
};

} // namespace brevadine::app
