// app/export/print_preview_dialog.cpp
#include "app/export/print_preview_dialog.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_awaiter.h"
#include "app/export/pdf_preview.h"
#include "app/export/pdf_zoom_controls.h"
#include "common/icons/icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

// Shows the interior and cover PDFs in a frameless dialog laid over the host window, and gives
// back whether the author chose to save. show() creates the dialog, opens it and suspends until it
// finishes; the save button accepts, the back button rejects. The constructor builds the bar, the
// warnings and the tabs, and currentPages() ties the one set of zoom controls to whichever tab is
// in front. The host window is both the Qt parent and the watched object: its moves and resizes
// reach eventFilter(), which calls cover() to lay the dialog over it again.
ProsePrintPreviewDialog::ProsePrintPreviewDialog(const ProsePrintOutput &output, ProsePrintTarget target, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint), m_host(parent ? parent->window() : nullptr),
      m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("printPreview"));
    setWindowTitle(tr("Print export preview"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog#printPreview { background: #F7F7FC; }"
                                 "QWidget#previewBar { background: #FFFFFF; border-bottom: 1px solid rgba(30, 33, 54, 0.10); }"
                                 "QLabel#previewTitle { font-size: 18px; font-weight: 700; color: #1E2136; }"
                                 "QToolButton#previewBack { border: none; border-radius: 16px; padding: 6px; }"
                                 "QToolButton#previewBack:hover { background: rgba(30, 33, 54, 0.06); }"
                                 "QPushButton#previewSave { background: #4A5078; color: white; border: none; border-radius: 8px; "
                                 "padding: 10px 18px; font-size: 14px; font-weight: 700; }"
                                 "QPushButton#previewSave:focus { border: 2px solid #A9AED0; padding: 8px 16px; }"
                                 "QLabel#previewFindings { background: #FFEFC2; color: #1E2136; padding: 8px 16px; font-size: 13px; }"));

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("previewBar"));
    // A plain QWidget needs this attribute for the style sheet's background and border to be
    // painted on it.
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 10, 16, 10);
    barRow->setSpacing(12);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("previewBack"));
    back->setIcon(common::Icon("close", QColor(0x1E, 0x21, 0x36), 20, common::DisabledLook::Same));
    back->setIconSize(QSize(22, 22));
    back->setToolTip(tr("Back to export settings"));
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QToolButton::clicked, this, [this] { reject(); });
    barRow->addWidget(back);
    auto *title = new QLabel(tr("Print export preview"), bar);
    title->setObjectName(QStringLiteral("previewTitle"));
    title->setWordWrap(true);   // on two lines in a small window, beside the zoom and the save button
    // The stretch gives the title the spare width, which pushes the zoom controls and the save
    // button to the right.
    barRow->addWidget(title, 1);
    m_zoom = new PdfZoomControls(bar);
    barRow->addWidget(m_zoom);
    // Only the complete package has its own wording; every other target reads "Save PDF".
    auto *save = new QPushButton(target == ProsePrintTarget::completePackage ? tr("Save package") : tr("Save PDF"), bar);
    save->setObjectName(QStringLiteral("previewSave"));
    save->setIcon(common::Icon("download", Qt::white, 20));
    save->setCursor(Qt::PointingHandCursor);
    // Push buttons in a QDialog are auto-default, so Enter pressed elsewhere in the preview could
    // trigger the save. With this off, the dialog does not pass Enter on to it.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this] { accept(); });
    barRow->addWidget(save);

    m_tabs->setObjectName(QStringLiteral("previewTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(new ProsePdfPreview(output.interior.bytes), tr("Interior PDF"));
    m_tabs->addTab(new ProsePdfPreview(output.coverPdf), tr("Cover PDF"));
    // The index relies on the order of the two addTab() calls: 1 is the cover. Any target but
    // coverPdf, the complete package included, opens on the interior.
    m_tabs->setCurrentIndex(target == ProsePrintTarget::coverPdf ? 1 : 0);
    // Opened whole in the window, however small it is; the zoom is the author's from there.
    for (int i = 0; i < m_tabs->count(); ++i)
        static_cast<ProsePdfPreview *>(m_tabs->widget(i))->setFit(ProsePdfPreview::Fit::page);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { m_zoom->setPages(currentPages()); });
    // The signal is connected after the first tab was chosen, so the controls are given their
    // first preview by hand.
    m_zoom->setPages(currentPages());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    // The cover's warnings, before the author saves: a text left off the spine shows nowhere else.
    if (!output.coverWarnings.isEmpty()) {
        auto *findings = new QLabel(output.coverWarnings.join(u'\n'), this);
        findings->setObjectName(QStringLiteral("previewFindings"));
        findings->setWordWrap(true);
        // Shown as plain text, so a warning that holds angle brackets is not read as markup.
        findings->setTextFormat(Qt::PlainText);
        column->addWidget(findings);
    }
    column->addWidget(m_tabs, 1);
    // Focus given to the dialog lands on the save button.
    setFocusProxy(save);

    if (m_host)
        m_host->installEventFilter(this);
}

// Completes once the dialog has finished. Only the accepted result gives true; the back button and
// Escape both reject.
QCoro::Task<bool> ProsePrintPreviewDialog::show(ProsePrintOutput output, ProsePrintTarget target, QWidget *parent)
{
    QPointer dialog = new ProsePrintPreviewDialog(output, target, parent);
    // open() returns at once, with no nested event loop; the result arrives through the awaiter.
    dialog->open();
    DialogAwaiter finished(dialog.data());   // a named local: g++ 12 mishandles temporaries across co_await
    const int result = co_await finished;
    // The host window owns the dialog and may have deleted it during the wait; the QPointer is
    // then null.
    if (dialog)
        dialog->deleteLater();   // only now: deleted on closing, it would take the awaiter's wake-up along
    co_return result == QDialog::Accepted;
}

ProsePdfPreview *ProsePrintPreviewDialog::currentPages() const
{
    return static_cast<ProsePdfPreview *>(m_tabs->currentWidget());
}

void ProsePrintPreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed at each show, because moves and resizes of the host are ignored while the dialog is
    // hidden.
    cover();
}

bool ProsePrintPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: the base class's answer is returned, so the host still handles
    // its own move or resize.
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible())
        cover();
    return QDialog::eventFilter(watched, event);
}

// The whole window, with no margin: the preview is a page of its own.
void ProsePrintPreviewDialog::cover()
{
    if (!m_host)
        return;
    // mapToGlobal() of the origin and size() both leave out the window frame, so the host's title
    // bar stays uncovered. A host whose contents start at (100, 80) and measure 1280 by 720 gives
    // exactly that rectangle.
    setGeometry(QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size()));
}

} // namespace brevadine::app
