// app/export/pdf_zoom_controls.h: the fit and zoom buttons a full-window preview of a PDF puts in
// its bar: "Fit page", "Fit width", zoom out, the zoom in per cent and zoom in, with the zoom
// keys of the window. They act on, and show, one preview at a time: the one the author sees.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace brevadine::app {

class ProsePdfPreview;

class PdfZoomControls : public QWidget
{
    Q_OBJECT
public:
    explicit PdfZoomControls(QWidget *parent);

    // The preview the controls act on from now on (none leaves them idle); its zoom is shown at once.
    void setPages(ProsePdfPreview *pages);

private:
    void showZoom();

    QPointer<ProsePdfPreview> m_pages;
    QMetaObject::Connection m_followed;
    QToolButton *m_fitPage;
    QToolButton *m_fitWidth;
    QLabel *m_zoomLevel;
};

} // namespace brevadine::app
