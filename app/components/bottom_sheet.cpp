// app/components/bottom_sheet.cpp
#include "app/components/bottom_sheet.h"

#include "app/components/modal_barrier.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

constexpr int kHandleHeight = 24;   // the strip at the top that drags the sheet

} // namespace

// The press on the barrier and Escape both end in dismiss(); focus goes to the sheet last so that
// Escape reaches keyPressEvent before anything in it is clicked.
BottomSheet *BottomSheet::open(QWidget *anyWidget, QWidget *content, Shares shares, BottomSheetLook look)
{
    auto *sheet = new BottomSheet(anyWidget->window(), content, shares, look);
    ModalBarrier *barrier = ModalBarrier::cover(sheet, sheet);
    connect(barrier, &ModalBarrier::pressed, sheet, &BottomSheet::dismiss);
    sheet->show();
    sheet->raise();
    sheet->setFocus();
    return sheet;
}

// Either way `content` becomes a descendant of the sheet and would be deleted with it; only
// dismiss() takes a lent one out again. The opening share is used unclamped, the limits apply from
// the first setHeightShare().
BottomSheet::BottomSheet(QWidget *window, QWidget *content, Shares shares, BottomSheetLook look)
    : QWidget(window), m_content(content), m_shares(shares), m_look(look), m_share(shares.open)
{
    setObjectName(QStringLiteral("bottomSheet"));
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    // The top margin keeps the content off the handle strip, so presses there land on the sheet
    // itself.
    column->setContentsMargins(0, kHandleHeight, 0, 0);
    if (m_look.lent) {
        content->setParent(this);
        column->addWidget(content);
        // setParent() hides a widget, so it has to be shown again.
        content->show();
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("sheetScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        scroll->setWidget(content);
        column->addWidget(scroll);
    }
    // No layout of the window places the sheet, so it watches the window's resizes and keeps its
    // share of the new height.
    window->installEventFilter(this);
    place();
}

void BottomSheet::setHeightShare(double share)
{
    // std::clamp needs min <= max.
    m_share = std::clamp(share, m_shares.min, m_shares.max);
    place();
}

void BottomSheet::place()
{
    const QWidget *window = parentWidget();
    const int height = int(window->height() * m_share);
    setGeometry(0, window->height() - height, window->width(), height);
}

void BottomSheet::dismiss()
{
    // Only the first call gets through, so closed() is emitted once.
    if (std::exchange(m_closed, true))
        return;
    hide();
    if (m_look.lent && m_content) {
        layout()->removeWidget(m_content);
        m_content->setParent(nullptr);   // whoever lent it gives it its place again
    }
    Q_EMIT closed();
    // Deferred, because the call may come from the sheet's own key handler, which is still
    // running.
    deleteLater();
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void BottomSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BottomSheet::mousePressEvent(QMouseEvent *event)
{
    m_dragging = event->button() == Qt::LeftButton && event->position().y() < kHandleHeight;
}

void BottomSheet::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QWidget *window = parentWidget();
    // Measured in the window, since the sheet moves under the pointer: at y 300 of 800 the share
    // becomes 500 / 800 = 0.625, before clamping.
    const double top = mapToParent(event->position()).y();
    setHeightShare((window->height() - top) / std::max(1, window->height()));
}

void BottomSheet::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void BottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const int radius = m_look.cornerRadius;
    // The shape reaches one radius below the widget, where its lower corners are clipped away.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);   // top corners only
    painter.fillPath(shape, m_look.background);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_look.handle);
    painter.drawRoundedRect(QRectF(width() / 2.0 - 18, 9, 36, 4), 2, 2);   // the handle
}

} // namespace brevadine::app
