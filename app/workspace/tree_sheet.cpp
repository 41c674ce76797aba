// app/workspace/tree_sheet.cpp
#include "app/workspace/tree_sheet.h"

#include "app/components/modal_barrier.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Shows a borrowed widget in a sheet along the bottom of its window and gives it back on closing.
// A press on the barrier and Esc both end in dismiss(), which frees the tree before the sheet
// deletes itself. The height is kept as a share of the window's height, and place() turns that
// share into geometry after a drag or a window resize.
constexpr int kCornerRadius = 16;
constexpr int kHandleHeight = 24;   // the strip at the top that drags the sheet

} // namespace

TreeSheet *TreeSheet::open(QWidget *anyWidget, QWidget *tree, QColor background)
{
    auto *sheet = new TreeSheet(anyWidget->window(), tree, background);
    ModalBarrier *barrier = ModalBarrier::cover(sheet, sheet);
    connect(barrier, &ModalBarrier::pressed, sheet, &TreeSheet::dismiss);
    sheet->show();
    sheet->raise();
    sheet->setFocus();
    return sheet;
}

TreeSheet::TreeSheet(QWidget *window, QWidget *tree, QColor background) : QWidget(window), m_tree(tree), m_background(background)
{
    setObjectName(QStringLiteral("treeSheet"));
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, kHandleHeight, 0, 0);
    // setParent() hides a widget, so the show() below is needed. The layout's top margin keeps the
    // tree off the handle strip, where presses must reach the sheet itself.
    tree->setParent(this);
    column->addWidget(tree);
    tree->show();
    // No layout manages the sheet, so it has to follow the window's resizes itself.
    window->installEventFilter(this);
    place();
}

void TreeSheet::setHeightShare(double share)
{
    m_share = std::clamp(share, kMinShare, kMaxShare);
    place();
}

void TreeSheet::place()
{
    const QWidget *window = parentWidget();
    // At a share of 0.85, a window 800 high gives a height of 680 and a top edge at 120.
    const int height = int(window->height() * m_share);
    setGeometry(0, window->height() - height, window->width(), height);
}

void TreeSheet::dismiss()
{
    // A second press or Esc can arrive before deleteLater() takes effect; the flag keeps closed()
    // from being emitted twice.
    if (std::exchange(m_closed, true))
        return;
    hide();
    // The tree must leave the sheet before deletion, or it would be destroyed as its child. If it
    // has already been destroyed, closed() carries null.
    if (m_tree) {
        layout()->removeWidget(m_tree);
        m_tree->setParent(nullptr);   // whoever takes it back gives it its place
    }
    Q_EMIT closed(m_tree);
    deleteLater();
}

bool TreeSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void TreeSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TreeSheet::mousePressEvent(QMouseEvent *event)
{
    m_dragging = event->button() == Qt::LeftButton && event->position().y() < kHandleHeight;
}

void TreeSheet::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QWidget *window = parentWidget();
    // The sheet moves under the pointer while dragged, so the position is taken in the window's
    // coordinates. With a window 800 high and the pointer at 320, the share is 480 / 800 = 0.6.
    const double top = mapToParent(event->position()).y();
    setHeightShare((window->height() - top) / std::max(1, window->height()));
}

void TreeSheet::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void TreeSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The shape runs 16 px past the bottom edge, so its lower rounded corners are clipped away.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, kCornerRadius), kCornerRadius, kCornerRadius);   // top corners only
    painter.fillPath(shape, m_background);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawRoundedRect(QRectF(width() / 2.0 - 18, 9, 36, 4), 2, 2);   // the handle
}

} // namespace brevadine::app
