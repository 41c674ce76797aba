// app/export/fixed_layout_preview_dialog.cpp
#include "app/export/fixed_layout_preview_dialog.h"

#include "app/dialogs/dialog_awaiter.h"
#include "app/export/pdf_preview.h"
#include "app/export/pdf_zoom_controls.h"
#include "common/icons/icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

// Lays a preview widget over the whole host window in a frameless modal dialog, under a bar with
// the way back, the title and, where allowed, the export button. Export accepts the dialog and
// closing rejects it; run opens it through runDialogToResult and turns that result into a bool.
// cover matches the geometry to the host, first from showEvent and then from the event filter
// whenever the host moves or resizes. The body must be a heap widget and not null, as the dialog
// becomes its parent.
FixedLayoutPreviewDialog::FixedLayoutPreviewDialog(const QString &title, const QString &exportLabel, bool allowExport, QWidget *body,
                                                   QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      m_host(parent ? parent->window() : nullptr), m_close(new QToolButton(this)), m_body(body)
{
    setObjectName(QStringLiteral("fixedLayoutPreview"));
    setWindowTitle(title);
    setModal(true);
    // The rules find their widgets by object name, so a name changed below loses its style. The
    // focused export button gives up 2 pixels of padding on each side for its 2 pixel border (10
    // to 8, 18 to 16) and so keeps its size.
    setStyleSheet(QStringLiteral(
        "QDialog#fixedLayoutPreview { background: #F7F7FC; }"
        "QWidget#previewBar { background: #FFFFFF; border-bottom: 1px solid rgba(30, 33, 54, 0.10); }"
        "QLabel#previewTitle { font-size: 18px; font-weight: 700; color: #1E2136; }"
        "QToolButton#previewClose { border: none; border-radius: 16px; padding: 6px; }"
        "QToolButton#previewClose:hover, QToolButton#previewClose:focus { background: rgba(30, 33, 54, 0.08); }"
        "QPushButton#previewExport { background: #4A5078; color: white; border: none; border-radius: 8px; "
        "padding: 10px 18px; font-size: 14px; font-weight: 700; }"
        "QPushButton#previewExport:focus { border: 2px solid #A9AED0; padding: 8px 16px; }"));

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("previewBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 10, 16, 10);   // the trailing 16 are the gap after the export button
    barRow->setSpacing(12);
    m_close->setObjectName(QStringLiteral("previewClose"));
    m_close->setIcon(common::Icon("close", QColor(0x1E, 0x21, 0x36), 20, common::DisabledLook::Same));
    m_close->setIconSize(QSize(22, 22));
    m_close->setToolTip(tr("Back to editor"));
    m_close->setAccessibleName(tr("Back to editor"));
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    barRow->addWidget(m_close);
    auto *heading = new QLabel(title, bar);
    heading->setObjectName(QStringLiteral("previewTitle"));
    heading->setWordWrap(true);   // on two lines in a small window, beside the zoom and the export button
    // The stretch gives the title the spare width and pushes the zoom and export buttons to the
    // far end.
    barRow->addWidget(heading, 1);
    // PDF pages open whole, however small the window, and zoom from there; the EPUB preview lays
    // its pages out itself.
    if (auto *pages = qobject_cast<ProsePdfPreview *>(m_body)) {
        pages->setFit(ProsePdfPreview::Fit::page);
        auto *zoom = new PdfZoomControls(bar);
        zoom->setPages(pages);
        barRow->addWidget(zoom);
    }
    if (allowExport) {
        m_export = new QPushButton(common::Icon("download", Qt::white, 20), exportLabel, bar);
        m_export->setObjectName(QStringLiteral("previewExport"));
        m_export->setCursor(Qt::PointingHandCursor);
        // Keeps Enter from triggering the export as the dialog's default button.
        m_export->setAutoDefault(false);
        connect(m_export, &QPushButton::clicked, this, &QDialog::accept);
        barRow->addWidget(m_export);
    }

    // From here the body is destroyed together with the dialog.
    m_body->setParent(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_body, 1);
    // Focus given to the dialog goes to the export button, or to the close button when there is no
    // export.
    setFocusProxy(m_export ? static_cast<QWidget *>(m_export) : m_close);
    if (m_host)
        m_host->installEventFilter(this);
}

// The dialog must be made with new, as it is deleted here, and the caller must not use it after
// the wait.
QCoro::Task<int> runDialogToResult(QDialog *made)
{
    // The dialog can be destroyed together with its parent window during the wait; the pointer is
    // then null and the deletion below is skipped.
    QPointer dialog = made;
    // open() shows the dialog and returns at once, so the wait happens in the coroutine and not in
    // a nested event loop.
    dialog->open();
    DialogAwaiter closed(dialog.data());   // a named local: g++ 12 mishandles temporaries across co_await
    const int result = co_await closed;
    if (dialog)
        dialog->deleteLater();   // only once the answer is read
    co_return result;
}

QCoro::Task<bool> FixedLayoutPreviewDialog::run(FixedLayoutPreviewDialog *made)
{
    // Any result other than Accepted counts as no.
    co_return co_await runDialogToResult(made) == QDialog::Accepted;
}

void FixedLayoutPreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed at show time, since the host may have moved or changed size after the dialog was
    // built.
    cover();
}

bool FixedLayoutPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A hidden dialog is left alone, because showEvent places it anyway. The event then goes to
    // the base class, so the host still handles its own move or resize.
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible())
        cover();
    return QDialog::eventFilter(watched, event);
}

// The whole window, with no margin: the preview is a page of its own.
void FixedLayoutPreviewDialog::cover()
{
    // Screen coordinates of the host's content, without its window frame: content at (100, 80) of
    // 1200 by 800 gives the dialog just that rectangle. Without a host the dialog keeps the
    // geometry it has.
    if (m_host)
        setGeometry(QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size()));
}

} // namespace brevadine::app
