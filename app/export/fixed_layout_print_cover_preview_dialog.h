// app/export/fixed_layout_print_cover_preview_dialog.h: a comic or picture book's rendered print
// cover looked at over the whole window before it is exported. Only the export button answers
// true; without allowExport the dialog is a preview that can only be closed.
#pragma once

#include <QByteArray>
#include <QDialog>

#include <QCoroTask>

class QPushButton;
class QToolButton;

namespace brevadine::app {

class ProsePdfPreview;

class FixedLayoutPrintCoverPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    FixedLayoutPrintCoverPreviewDialog(const QByteArray &pdfBytes, bool allowExport, QWidget *parent);
    // True for "Export print cover"; false when closed any other way (or when the window went away).
    static QCoro::Task<bool> show(QByteArray pdfBytes, bool allowExport, QWidget *parent);

    [[nodiscard]] QToolButton *closeButton() const { return m_close; }
    [[nodiscard]] QPushButton *exportButton() const { return m_export; }   // none without allowExport
    [[nodiscard]] ProsePdfPreview *preview() const { return m_preview; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void cover();

    QWidget *m_host;
    QToolButton *m_close;
    QPushButton *m_export = nullptr;
    ProsePdfPreview *m_preview;
};

} // namespace brevadine::app
