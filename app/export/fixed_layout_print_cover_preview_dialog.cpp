// app/export/fixed_layout_print_cover_preview_dialog.cpp
#include "app/export/fixed_layout_print_cover_preview_dialog.h"

#include "app/export/fixed_layout_preview_dialog.h"
#include "app/export/pdf_preview.h"
#include "common/icons/icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroSignal>

namespace brevadine::app {

FixedLayoutPrintCoverPreviewDialog::FixedLayoutPrintCoverPreviewDialog(const QByteArray &pdfBytes, bool allowExport,
                                                                       QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      m_host(parent ? parent->window() : nullptr), m_close(new QToolButton(this)), m_preview(new ProsePdfPreview(pdfBytes, this))
{
    setObjectName(QStringLiteral("printCoverPreview"));
    setWindowTitle(tr("Print cover preview"));
    setModal(true);
    setStyleSheet(QStringLiteral(
        "QDialog#printCoverPreview { background: #F7F7FC; }"
        "QWidget#printCoverBar { background: #FFFFFF; border-bottom: 1px solid rgba(30, 33, 54, 0.10); }"
        "QLabel#printCoverTitle { font-size: 18px; font-weight: 700; color: #1E2136; }"
        "QToolButton#printCoverClose { border: none; border-radius: 16px; padding: 6px; }"
        "QToolButton#printCoverClose:hover, QToolButton#printCoverClose:focus { background: rgba(30, 33, 54, 0.08); }"
        "QPushButton#printCoverExport { background: #4A5078; color: white; border: none; border-radius: 8px; "
        "padding: 10px 18px; font-size: 14px; font-weight: 700; }"
        "QPushButton#printCoverExport:focus { border: 2px solid #A9AED0; padding: 8px 16px; }"));

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("printCoverBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *barRow = new QHBoxLayout(bar);
    // The trailing 16 pixels are the gap after the export button.
    barRow->setContentsMargins(12, 10, 16, 10);
    barRow->setSpacing(12);
    m_close->setObjectName(QStringLiteral("printCoverClose"));
    m_close->setIcon(common::Icon("close", QColor(0x1E, 0x21, 0x36), 20, common::DisabledLook::Same));
    m_close->setIconSize(QSize(22, 22));
    m_close->setToolTip(tr("Back to editor"));
    m_close->setAccessibleName(tr("Back to editor"));
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    barRow->addWidget(m_close);
    auto *title = new QLabel(tr("Print cover preview"), bar);
    title->setObjectName(QStringLiteral("printCoverTitle"));
    barRow->addWidget(title, 1);
    if (allowExport) {
        m_export = new QPushButton(common::Icon("download", Qt::white, 20), tr("Export print cover"), bar);
        m_export->setObjectName(QStringLiteral("printCoverExport"));
        m_export->setCursor(Qt::PointingHandCursor);
        m_export->setAutoDefault(false);
        connect(m_export, &QPushButton::clicked, this, &QDialog::accept);
        barRow->addWidget(m_export);
    }

    m_preview->setObjectName(QStringLiteral("printCoverPages"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_preview, 1);
    if (m_export)
        setFocusProxy(m_export);
    else
        setFocusProxy(m_close);

    if (m_host)
        m_host->installEventFilter(this);
}

QCoro::Task<bool> FixedLayoutPrintCoverPreviewDialog::show(QByteArray pdfBytes, bool allowExport, QWidget *parent)
{
    // Deleted once its answer is read: one deleted as it closes could take the waiter's wake-up along.
    co_return co_await runDialogToResult(new FixedLayoutPrintCoverPreviewDialog(pdfBytes, allowExport, parent)) == QDialog::Accepted;
}

void FixedLayoutPrintCoverPreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    cover();
}

bool FixedLayoutPrintCoverPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible())
        cover();
    return QDialog::eventFilter(watched, event);
}

// The whole window, with no margin and no shadow: the preview is a page of its own.
void FixedLayoutPrintCoverPreviewDialog::cover()
{
    if (!m_host)
        return;
    setGeometry(QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size()));
}

} // namespace brevadine::app
