// app/export/print_preview_dialog.cpp
#include "app/export/print_preview_dialog.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_awaiter.h"
#include "app/export/pdf_preview.h"
#include "common/icons/icon.h"

#include <QEvent>
#include <QFontMetrics>
#include <QShortcut>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace brevadine::app {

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
                                 "QToolButton[zoomControl=\"true\"] { color: #1E2136; border: 1px solid rgba(30, 33, 54, 0.16); border-radius: 6px; "
                                 "padding: 5px 9px; font-size: 13px; }"
                                 "QToolButton[zoomControl=\"true\"]:hover, QToolButton[zoomControl=\"true\"]:focus { background: rgba(30, 33, 54, 0.06); }"
                                 "QToolButton[zoomControl=\"true\"]:checked { background: rgba(74, 80, 120, 0.14); border-color: #4A5078; }"
                                 "QLabel#previewZoomLevel { color: #1E2136; font-size: 13px; }"));

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("previewBar"));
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
    barRow->addWidget(title, 1);
    auto *zoom = new QHBoxLayout;
    zoom->setSpacing(4);
    buildZoomControls(*bar, *zoom);
    barRow->addLayout(zoom);
    auto *save = new QPushButton(target == ProsePrintTarget::completePackage ? tr("Save package") : tr("Save PDF"), bar);
    save->setObjectName(QStringLiteral("previewSave"));
    save->setIcon(common::Icon("download", Qt::white, 20));
    save->setCursor(Qt::PointingHandCursor);
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this] { accept(); });
    barRow->addWidget(save);

    m_tabs->setObjectName(QStringLiteral("previewTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(new ProsePdfPreview(output.interior.bytes), tr("Interior PDF"));
    m_tabs->addTab(new ProsePdfPreview(output.coverPdf), tr("Cover PDF"));
    m_tabs->setCurrentIndex(target == ProsePrintTarget::coverPdf ? 1 : 0);
    // Opened whole in the window, however small it is; the zoom is the author's from there.
    for (int i = 0; i < m_tabs->count(); ++i) {
        auto *pages = static_cast<ProsePdfPreview *>(m_tabs->widget(i));
        pages->setFit(ProsePdfPreview::Fit::page);
        connect(pages, &ProsePdfPreview::zoomChanged, this, [this, pages] {
            if (pages == currentPages())
                showZoom();
        });
    }
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { showZoom(); });
    showZoom();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_tabs, 1);
    setFocusProxy(save);

    if (m_host)
        m_host->installEventFilter(this);
}

QCoro::Task<bool> ProsePrintPreviewDialog::show(ProsePrintOutput output, ProsePrintTarget target, QWidget *parent)
{
    QPointer dialog = new ProsePrintPreviewDialog(output, target, parent);
    dialog->open();
    DialogAwaiter finished(dialog.data());   // a named local: g++ 12 mishandles temporaries across co_await
    const int result = co_await finished;
    if (dialog)
        dialog->deleteLater();   // only now: deleted on closing, it would take the awaiter's wake-up along
    co_return result == QDialog::Accepted;
}

ProsePdfPreview *ProsePrintPreviewDialog::currentPages() const
{
    return static_cast<ProsePdfPreview *>(m_tabs->currentWidget());
}

void ProsePrintPreviewDialog::buildZoomControls(QWidget &bar, QHBoxLayout &row)
{
    const auto control = [&](const QString &name, const QString &words, const QString &tip) {
        auto *button = new QToolButton(&bar);
        button->setObjectName(name);
        button->setProperty("zoomControl", true);
        button->setText(words);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setCursor(Qt::PointingHandCursor);
        row.addWidget(button);
        return button;
    };
    m_fitPage = control(QStringLiteral("previewFitPage"), tr("Fit page"), tr("Show the whole page"));
    m_fitWidth = control(QStringLiteral("previewFitWidth"), tr("Fit width"), tr("Fit the page's width to the window"));
    m_fitPage->setCheckable(true);
    m_fitWidth->setCheckable(true);
    QToolButton *out = control(QStringLiteral("previewZoomOut"), QStringLiteral("\u2212"), tr("Zoom out"));
    m_zoomLevel = new QLabel(&bar);
    m_zoomLevel->setObjectName(QStringLiteral("previewZoomLevel"));
    m_zoomLevel->setAlignment(Qt::AlignCenter);
    m_zoomLevel->setMinimumWidth(QFontMetrics(m_zoomLevel->font()).horizontalAdvance(QStringLiteral("200 %")) + 8);
    row.addWidget(m_zoomLevel);
    QToolButton *in = control(QStringLiteral("previewZoomIn"), QStringLiteral("+"), tr("Zoom in"));
    connect(m_fitPage, &QToolButton::clicked, this, [this] { currentPages()->setFit(ProsePdfPreview::Fit::page); showZoom(); });
    connect(m_fitWidth, &QToolButton::clicked, this, [this] { currentPages()->setFit(ProsePdfPreview::Fit::width); showZoom(); });
    connect(out, &QToolButton::clicked, this, [this] { currentPages()->zoomOut(); });
    connect(in, &QToolButton::clicked, this, [this] { currentPages()->zoomIn(); });
    auto *zoomIn = new QShortcut(QKeySequence::ZoomIn, this);
    connect(zoomIn, &QShortcut::activated, in, &QToolButton::click);
    auto *zoomOut = new QShortcut(QKeySequence::ZoomOut, this);
    connect(zoomOut, &QShortcut::activated, out, &QToolButton::click);
}

void ProsePrintPreviewDialog::showZoom()
{
    const ProsePdfPreview *pages = currentPages();
    if (!pages || !m_zoomLevel)
        return;
    m_zoomLevel->setText(QStringLiteral("%1 %").arg(std::lround(pages->zoom() * 100)));
    m_fitPage->setChecked(pages->fit() == ProsePdfPreview::Fit::page);
    m_fitWidth->setChecked(pages->fit() == ProsePdfPreview::Fit::width);
}

void ProsePrintPreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    cover();
}

bool ProsePrintPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible())
        cover();
    return QDialog::eventFilter(watched, event);
}

// The whole window, with no margin: the preview is a page of its own.
void ProsePrintPreviewDialog::cover()
{
    if (!m_host)
        return;
    setGeometry(QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size()));
}

} // namespace brevadine::app
