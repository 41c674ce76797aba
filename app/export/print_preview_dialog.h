// app/export/print_preview_dialog.h: the print files looked at before they are saved: the
// interior and cover PDFs on two tabs over the whole window, fitted to it and zoomed at will, a
// way back to the settings and the save button. Only the save button answers true.
#pragma once

#include "app/export/prose_print_service.h"

#include <QDialog>

#include <QCoroTask>

class QHBoxLayout;
class QLabel;
class QTabWidget;
class QToolButton;

namespace brevadine::app {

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
    void buildZoomControls(QWidget &bar, QHBoxLayout &row);
    [[nodiscard]] ProsePdfPreview *currentPages() const;
    void showZoom();   // the current tab's zoom and fit on the controls

    QWidget *m_host;
    QTabWidget *m_tabs;
    QToolButton *m_fitPage = nullptr;
    QToolButton *m_fitWidth = nullptr;
    QLabel *m_zoomLevel = nullptr;
};

} // namespace brevadine::app
