// app/comic_studio/comic_reorder_list.cpp
#include "app/comic_studio/comic_reorder_list.h"

#include "app/components/press_keys.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace brevadine::app {

namespace {

// Paints a column of equally tall rows and turns mouse and keyboard input into activated and moved
// signals. A press notes the row in m_pressed, enough movement sets m_dragging, and the release
// clears both and reports a tap or a move. The rows are not reordered here: moved only asks for
// it, and the new order arrives through setRows, which may also be called in the middle of a drag.
// Painting, hit testing and the widget's size all derive from rowHeight, so they agree on where a
// row lies.
const QColor kPrimary(0x4F, 0x5B, 0xD5);
const QColor kInk(0x1F, 0x21, 0x33);
const QColor kSoftInk(0x6B, 0x6E, 0x84);

} // namespace

// Strong focus lets the list be reached by Tab as well as by click, which the arrow keys depend
// on.
ComicReorderList::ComicReorderList(Look look, QWidget *parent) : QWidget(parent), m_look(look)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ComicReorderList::setRows(QList<ComicReorderRow> rows)
{
    // The press and the keyboard's row are held by key: another device may add, remove or
    // reorder rows while the pointer is down, and the signals name rows of the list as it is now.
    const QString pressed = m_pressed >= 0 && m_pressed < m_rows.size() ? m_rows[m_pressed].key : QString();
    const QString current = m_current >= 0 && m_current < m_rows.size() ? m_rows[m_current].key : QString();
    m_rows = std::move(rows);
    // Takes the first row with the key, so keys have to be unique within a list; -1 means that the
    // row is gone.
    const auto indexOf = [this](const QString &key) {
        const auto found = std::ranges::find(m_rows, key, &ComicReorderRow::key);
        return found == m_rows.end() ? -1 : int(found - m_rows.begin());
    };
    // If the pressed row was at 2 and the new list has it at 0, the drag goes on and the release
    // reports 0 as its start.
    if (m_pressed >= 0) {
        m_pressed = indexOf(pressed);
        if (m_pressed < 0)
            m_dragging = false;   // its row went: the gesture ends with it
    }
    if (const int at = indexOf(current); at >= 0)
        m_current = at;
    // When the current row is gone its index stays, limited to the list: 4 becomes 2 with three
    // rows left. An empty list gives 0, where no row exists, so users of m_current must check for
    // rows first.
    m_current = std::clamp(m_current, 0, std::max(0, int(m_rows.size()) - 1));
    updateGeometry();
    // The widget is always as tall as all its rows together, leaving any scrolling to what
    // surrounds it.
    setFixedHeight(sizeHint().height());
    update();
}

int ComicReorderList::rowHeight() const { return m_look == Look::tiles ? 104 : 44; }

// An empty list still asks for a height of 1.
QSize ComicReorderList::sizeHint() const { return QSize(160, std::max(1, int(m_rows.size()) * rowHeight())); }

QRect ComicReorderList::rowRect(int index) const { return QRect(0, index * rowHeight(), width(), rowHeight()); }

// A pointer above the list gives the first row and one below it the last, so a drag may leave the
// widget. With rows 44 high, y 100 gives row 2. The empty list is handled first because the
// clamp's upper bound would be -1.
int ComicReorderList::dropIndex(int y) const
{
    if (m_rows.isEmpty())
        return 0;
    return std::clamp(y / rowHeight(), 0, int(m_rows.size()) - 1);
}

void ComicReorderList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int target = m_dragging ? dropIndex(m_dragY) : -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        const ComicReorderRow &row = m_rows[i];
        QRectF box = QRectF(rowRect(i)).adjusted(4, 3, -4, -3);
        if (m_dragging && i == m_pressed)
            box.moveTop(m_dragY - m_grabY + 3);   // under the pointer, wherever its row is now
        // Only the rows in view: the rail of a long book is hundreds of tiles tall in its scroll area.
        if (!box.adjusted(-2, -2, 2, 2).toAlignedRect().intersects(event->rect()))
            continue;
        const bool focused = hasFocus() && i == m_current;
        QColor tint = kPrimary;
        tint.setAlphaF(row.selected ? 0.10 : 0.0);
        painter.setPen(QPen(row.selected || focused ? kPrimary : QColor(0xDD, 0xDF, 0xEA), row.selected ? 2 : 1));
        painter.setBrush(row.selected ? tint : QColor(Qt::white));
        if (m_look == Look::tiles) {
            const QRectF tile(box.left() + 6, box.top(), box.width() - 12, 72);
            painter.drawRoundedRect(tile, 8, 8);
            painter.setPen(kInk);
            QFont big = font();
            big.setPixelSize(20);
            big.setBold(true);
            painter.setFont(big);
            painter.drawText(tile, Qt::AlignCenter, row.badge);
            QFont small = font();
            small.setPixelSize(12);
            painter.setFont(small);
            painter.setPen(kSoftInk);
            painter.drawText(QRectF(box.left(), tile.bottom() + 2, box.width(), 22), Qt::AlignCenter, row.title);
        } else {
            painter.drawRoundedRect(box, 8, 8);
            const QRectF badge(box.left() + 8, box.center().y() - 11, 22, 22);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kPrimary);
            painter.drawEllipse(badge);
            QFont small = font();
            small.setPixelSize(11);
            small.setBold(true);
            painter.setFont(small);
            painter.setPen(Qt::white);
            painter.drawText(badge, Qt::AlignCenter, row.badge);
            QFont title = font();
            title.setPixelSize(13);
            painter.setFont(title);
            painter.setPen(kInk);
            // Begins 40 from the box's left and is 74 narrower than the box, so it ends 8 before
            // the drag handle.
            const QRectF text(badge.right() + 10, box.top(), box.width() - badge.width() - 52, box.height());
            if (row.subtitle.isEmpty()) {
                painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, row.title);
            } else {
                painter.drawText(text.adjusted(0, 4, 0, -box.height() / 2), Qt::AlignBottom | Qt::AlignLeft, row.title);
                QFont sub = font();
                sub.setPixelSize(11);
                painter.setFont(sub);
                painter.setPen(kSoftInk);
                painter.drawText(text.adjusted(0, box.height() / 2, 0, -4), Qt::AlignTop | Qt::AlignLeft, row.subtitle);
            }
            const QPixmap handle = QIcon(common::Icon("drag_indicator", kSoftInk, 18)).pixmap(18, 18);
            painter.drawPixmap(QPointF(box.right() - 26, box.center().y() - 9), handle);
        }
    }
    // Going down, the row lands after the target, so the line is at the target's lower edge; going
    // up, it lands before it and the line is at the upper edge. No line is drawn over the row's
    // own place.
    if (target >= 0 && target != m_pressed) {
        const int y = target > m_pressed ? rowRect(target).bottom() : rowRect(target).top();
        painter.setPen(QPen(kPrimary, 2));
        painter.drawLine(8, y, width() - 8, y);
    }
}

void ComicReorderList::mousePressEvent(QMouseEvent *event)
{
    const int y = int(event->position().y());
    // dropIndex would turn a press beyond the rows into the first or last row, so such a press is
    // refused here.
    if (event->button() != Qt::LeftButton || y < 0 || y >= int(m_rows.size()) * rowHeight())
        return;
    setFocus(Qt::MouseFocusReason);
    m_pressed = m_current = dropIndex(y);
    m_pressY = m_dragY = y;
    m_grabY = y - rowRect(m_pressed).top();
    m_dragging = false;
}

void ComicReorderList::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed < 0)
        return;
    m_dragY = int(event->position().y());
    // The drag starts at once; a pointer that barely moved is still a tap.
    m_dragging = m_dragging || std::abs(m_dragY - m_pressY) >= 3;
    update();
}

void ComicReorderList::mouseReleaseEvent(QMouseEvent *event)
{
    // Also ends here when setRows dropped the pressed row during the gesture, so neither signal is
    // sent.
    if (m_pressed < 0 || event->button() != Qt::LeftButton)
        return;
    // The gesture is cleared before any signal, since a slot may call setRows at once and that
    // must not find a press still under way.
    const int from = std::exchange(m_pressed, -1);
    const bool dragged = std::exchange(m_dragging, false);
    update();
    if (!dragged) {
        emit activated(from);
        return;
    }
    // A drag that ends over its own row sends nothing, not even activated.
    const int to = dropIndex(int(event->position().y()));
    if (to != from) {
        m_current = to;
        emit moved(from, to);
    }
}

void ComicReorderList::keyPressEvent(QKeyEvent *event)
{
    if (m_rows.isEmpty())
        return QWidget::keyPressEvent(event);
    const bool up = event->key() == Qt::Key_Up;
    const bool down = event->key() == Qt::Key_Down;
    // Tested before the plain arrows, which would otherwise take the same keys. At either end of
    // the list the clamp leaves the index unchanged: no move is sent, but the key is still used
    // up.
    if ((up || down) && (event->modifiers() & Qt::AltModifier)) {
        const int to = std::clamp(m_current + (up ? -1 : 1), 0, int(m_rows.size()) - 1);
        if (to != m_current) {
            const int from = std::exchange(m_current, to);
            emit moved(from, to);
        }
        return;
    }
    if (up || down) {
        m_current = std::clamp(m_current + (up ? -1 : 1), 0, int(m_rows.size()) - 1);
        update();
        return;
    }
    if (pressesFocusedItem(*event)) {
        emit activated(m_current);
        return;
    }
    // Keys not handled above go to the base class, which lets them pass on to the parent.
    QWidget::keyPressEvent(event);
}

} // namespace brevadine::app

#include "moc_comic_reorder_list.cpp"
