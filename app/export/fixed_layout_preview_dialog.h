// app/export/fixed_layout_preview_dialog.h: the full-window preview a comic or picture book's
// output is looked at in before it is saved: a bar with "Back to editor", the title, the zoom
// controls over PDF pages and, in export mode only, the export button, over a body view (PDF
// pages, the EPUB preview or the print cover). Only the export button answers true.
#pragma once

#include <QDialog>
#include <QString>

#include <QCoroTask>

class QPushButton;
class QToolButton;

namespace brevadine::app {

// Opens the dialog and waits for its result code; the dialog is deleted once the code is read
// (not as it closes, which would take a queued wake-up of the waiter along). A dialog that goes
// with its window answers QDialog::Rejected.
QCoro::Task<int> runDialogToResult(QDialog *dialog);

class FixedLayoutPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    // The dialog takes `body` in.
    FixedLayoutPreviewDialog(const QString &title, const QString &exportLabel, bool allowExport, QWidget *body, QWidget *parent);

    // Opens the dialog over its window and waits: true for the export button, false when closed
    // any other way (or when the window went away). The dialog deletes itself.
    static QCoro::Task<bool> run(FixedLayoutPreviewDialog *dialog);

    [[nodiscard]] QToolButton *closeButton() const { return m_close; }
    [[nodiscard]] QPushButton *exportButton() const { return m_export; }   // none without allowExport
    [[nodiscard]] QWidget *body() const { return m_body; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void cover();

    QWidget *m_host;
    QToolButton *m_close;
    QPushButton *m_export = nullptr;
    QWidget *m_body;
};

} // namespace brevadine::app
