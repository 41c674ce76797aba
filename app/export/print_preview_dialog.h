// app/export/print_preview_dialog.h: the print files looked at before they are saved: the
// interior and cover PDFs on two tabs over the whole window, fitted to it and zoomed at will, a
// way back to the settings and the save button, and the cover's warnings above the tabs. Only
// the save button answers true.
#pragma once

#include "app/export/prose_print_service.h"

#include <QDialog>

#include <QCoroTask>

class QTabWidget;

namespace brevadine::app {

class PdfZoomControls;
class ProsePdfPreview;

class ProsePrintPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    ProsePrintPreviewDialog(const ProsePrintOutput &output, ProsePrintTarget target, QWidget *parent);
    // True for the save button; false when closed any other way (or when the window went away).
    static QCoro::Task<bool> show(ProsePrintOutput output, ProsePrintTarget target, QWidget *parent);

    [[nodiscard]] QTabWidget *tabs() const { return m_tabs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void cover();
    [[nodiscard]] ProsePdfPreview *currentPages() const;

    QWidget *m_host;
    QTabWidget *m_tabs;
    PdfZoomControls *m_zoom = nullptr;   // on the current tab's pages
};

} // namespace brevadine::app
