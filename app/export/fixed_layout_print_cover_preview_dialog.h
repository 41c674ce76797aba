// app/export/fixed_layout_print_cover_preview_dialog.h: a comic or picture book's rendered print
// cover looked at over the whole window before it is exported. Only the export button answers
// true; without allowExport the dialog is a preview that can only be closed.
#pragma once

#include "app/export/fixed_layout_preview_dialog.h"

#include <QByteArray>

namespace brevadine::app {

class ProsePdfPreview;

class FixedLayoutPrintCoverPreviewDialog : public FixedLayoutPreviewDialog
{
    Q_OBJECT
public:
    FixedLayoutPrintCoverPreviewDialog(const QByteArray &pdfBytes, bool allowExport, QWidget *parent);
    // True for "Export print cover"; false when closed any other way (or when the window went away).
    static QCoro::Task<bool> show(QByteArray pdfBytes, bool allowExport, QWidget *parent);

    [[nodiscard]] ProsePdfPreview *preview() const;
};

} // namespace brevadine::app
