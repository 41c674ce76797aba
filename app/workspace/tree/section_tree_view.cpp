// app/workspace/tree/section_tree_view.cpp
#include "app/workspace/tree/section_tree_view.h"

#include "app/components/view_helpers.h"
#include "app/workspace/tree/tree_icons.h"
#include "app/workspace/tree/tree_images.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace brevadine::app {
namespace {

// Paints the rows of one tree and turns mouse and drag events into signals. RowDelegate keeps no
// state: for each row it asks the view for the node, the look and the dragged and hovered keys, so
// a change to any of these needs a viewport update to show. A left press is remembered, a long
// enough move turns it into a drag that carries the row's key, and the drop handlers turn that key
// back into an index before they ask the drop rule. The mouse handlers don't call QTreeView's own,
// so expansion and selection change only from outside.
constexpr int kChevronWidth = 22;
constexpr int kBadgeSize = 24;
constexpr int kRowHeight = 32;
const QColor kChevronColor = [] { QColor c = QColor::fromRgba(0xFF9698B4); c.setAlphaF(0.5f); return c; }();
const QColor kRowText = QColor::fromRgba(0xFFF2EBDD);

// A picture shown instead of the badge: where it comes from, its size and its corners.
struct RowPicture
{
    QString address;
    QSizeF size;
    double radius;
};

std::optional<RowPicture> pictureOf(const WSNode &node, const RowLook &look)
{
    // A planning item tries its thumbnail and a book its cover; a node without an address falls
    // through to nullopt and gets the badge.
    if (treeNodeIsPlanningItem(node.kind))
        if (const std::optional<QString> address = thumbnailImageUrl(node.thumbnailPath, look.coverSources))
            return RowPicture{*address, QSizeF(24, 24), 4};
    if (node.kind == WSKind::book)
        if (const std::optional<QString> address = coverImageUrl(node.coverPath, look.coverSources))
            return RowPicture{*address, QSizeF(20, 26), 3};
    return std::nullopt;
}

// Scaled to cover the box and cut to it, centred.
void paintCropped(QPainter &painter, const QPixmap &image, const QRectF &box, double radius)
{
    const QSizeF source = image.deviceIndependentSize();
    // The larger ratio makes the image fill the box both ways. A 400 × 200 image in a 20 × 26 box
    // has ratios 0.05 and 0.13, so 0.13 is used and a part about 154 × 200 is shown, starting
    // about 123 from the left.
    const double scale = std::max(box.width() / source.width(), box.height() / source.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    const QRectF cut(QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2), shown);
    QPainterPath corners;
    corners.addRoundedRect(box, radius, radius);
    painter.save();
    painter.setClipPath(corners);
    // The source rectangle counts the pixmap's own pixels, so the cut, worked out in logical
    // units, is scaled by the pixel ratio.
    painter.drawPixmap(box, image, QRectF(cut.topLeft() * image.devicePixelRatio(), cut.size() * image.devicePixelRatio()));
    painter.restore();
}

class RowDelegate final : public QStyledItemDelegate
{
public:
    explicit RowDelegate(SectionTreeView *view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), kRowHeight};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const WSNode *node = m_view->projectModel()->nodeAt(index);
        if (!node)
            return;
        const RowLook &look = m_view->rowLook();
        const QRect row = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QString key = m_view->projectModel()->keyAt(index);
        // An empty optional never equals a key, so without a target no row is highlighted.
        if (m_view->dropTargetKey() == key) {
            QColor hover = look.primary;
            hover.setAlphaF(0.18f);
            painter->setPen(Qt::NoPen);
            painter->setBrush(hover);
            painter->drawRoundedRect(QRectF(row).adjusted(2, 1, -2, -1), 4, 4);
        }
        // Set after the highlight is drawn, so only the chevron, badge and text fade.
        if (m_view->draggedKey() == key)
            painter->setOpacity(0.4);
        if (m_view->model()->hasChildren(index)) {
            const QRectF chevron(row.left() + (kChevronWidth - 16) / 2.0, row.center().y() - 8 + 0.5, 16, 16);
            common::Icon(m_view->isExpanded(index) ? "expand_more" : "chevron_right", kChevronColor).paint(*painter, chevron);
        }
        const QRectF box(row.left() + kChevronWidth, row.center().y() - kBadgeSize / 2.0 + 0.5, kBadgeSize, kBadgeSize);
        const std::optional<RowPicture> picture = pictureOf(*node, look);
        // The badge is drawn when there is no address, no image store, or the store has no image
        // to give yet.
        const QPixmap *image = picture && look.images ? look.images->image(picture->address) : nullptr;
        if (image) {
            // The picture is centred on the badge's box, not fitted into it: a 26-pixel cover
            // reaches one pixel past the 24-pixel box at top and bottom.
            const QRectF frame(box.center() - QPointF(picture->size.width() / 2, picture->size.height() / 2), picture->size);
            paintCropped(*painter, *image, frame, picture->radius);
        } else {
            const NodeLook badge = nodeLook(*node, look.colors);
            QColor fill = badge.color;
            fill.setAlphaF(0.05f);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(box, 6, 6);
            common::Icon(badge.icon, badge.color).paint(*painter, box.adjusted(4.5, 4.5, -4.5, -4.5));
        }

        // The first test matters: a row without an id would otherwise equal an empty selectedId
        // and be drawn as selected.
        const bool selected = node->id && node->id == look.selectedId;
        QFont font = option.font;
        font.setPixelSize(13);
        font.setWeight(selected ? QFont::Bold : QFont::Normal);
        painter->setFont(font);
        painter->setPen(selected ? look.primary : kRowText);
        // The text starts 22 + 24 + 8 = 54 pixels in and stops 4 short of the right edge, so a
        // 200-pixel row leaves it 142.
        const QRect text(row.left() + kChevronWidth + kBadgeSize + 8, row.top(), row.width() - kChevronWidth - kBadgeSize - 12, row.height());
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(font).elidedText(rowText(*node), Qt::ElideRight, text.width()));
        painter->restore();
    }

private:
    SectionTreeView *m_view;
};

} // namespace

SectionTreeView::SectionTreeView(QWidget *parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    // Top-level rows start at the left edge and each level below moves 14 pixels right; the
    // delegate draws the chevron inside the row instead.
    setRootIsDecorated(false);
    setIndentation(14);
    setFocusPolicy(Qt::NoFocus);
    // The selected row is the one named by RowLook::selectedId, not by Qt's selection.
    setSelectionMode(QAbstractItemView::NoSelection);
    setExpandsOnDoubleClick(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // setItemDelegate takes no ownership; the view deletes the delegate because it is its parent.
    setItemDelegate(new RowDelegate(this));
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTreeView { background: transparent; border: none; }"
                                 "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                                 "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 40); border-radius: 3px; min-height: 24px; }"
                                 "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                 "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
}

void SectionTreeView::setProjectModel(ProjectTreeModel *model)
{
    // The typed pointer and the base class's model must be set together: painting and dragging use
    // m_model, while the base lays rows out from its own.
    m_model = model;
    setModel(model);
}

void SectionTreeView::setRowLook(RowLook look)
{
    m_look = std::move(look);
    viewport()->update();
}

QRect SectionTreeView::chevronRect(const QModelIndex &index) const
{
    // visualRect starts after the row's indentation, so the strip moves right with depth and stays
    // over the drawn chevron.
    const QRect row = visualRect(index);
    return {row.left(), row.top(), kChevronWidth, row.height()};
}

void SectionTreeView::setDragRules(DragRule canDrag, DropRule canDrop)
{
    m_canDrag = std::move(canDrag);
    m_canDrop = std::move(canDrop);
    // An empty drop rule converts to false and switches drops off, on the viewport too, since that
    // is the widget under the pointer.
    setAcceptDrops(bool(m_canDrop));
    viewport()->setAcceptDrops(bool(m_canDrop));
}

QPixmap SectionTreeView::dragChip(const QModelIndex &index) const
{
    const WSNode *node = m_model->nodeAt(index);
    if (!node)
        return {};
    QFont font = this->font();
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const QString label = rowText(*node);
    // A label 60 pixels wide gives 10 + 16 + 6 + 60 + 10 = 102 by 28. The label is not shortened,
    // so the chip grows with it.
    const QSize size(10 + 16 + 6 + metrics.horizontalAdvance(label) + 10, 28);
    const qreal ratio = devicePixelRatioF();
    // The pixmap is made in device pixels, 204 × 56 for that chip at a ratio of 2. Its ratio is
    // set before the painter opens, so the drawing below stays in logical units.
    QPixmap chip(size * ratio);
    chip.setDevicePixelRatio(ratio);
    chip.fill(Qt::transparent);
    QPainter painter(&chip);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = m_look.primary;
    border.setAlphaF(0.6f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(QColor::fromRgba(m_look.colors.interfaceBlue));
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    const NodeLook badge = nodeLook(*node, m_look.colors);
    common::Icon(badge.icon, badge.color).paint(painter, QRectF(10, (size.height() - 16) / 2.0, 16, 16));
    painter.setFont(font);
    painter.setPen(kRowText);
    painter.drawText(QRect(10 + 16 + 6, 0, size.width() - 32, size.height()), Qt::AlignVCenter | Qt::AlignLeft, label);
    return chip;
}

// Gives an invalid index when there is no model or the data has another format. The data holds a
// key rather than an index, so the row is looked up afresh at each event.
QModelIndex SectionTreeView::draggedIndex(const QMimeData *data) const
{
    if (!m_model || !data || !data->hasFormat(QString::fromLatin1(kDragFormat)))
        return {};
    return m_model->indexOfKey(QString::fromUtf8(data->data(QString::fromLatin1(kDragFormat))));
}

void SectionTreeView::setDropTarget(std::optional<QString> key)
{
    // Move events come in a stream; the view repaints only when the target changes.
    if (m_dropTargetKey == key)
        return;
    m_dropTargetKey = std::move(key);
    viewport()->update();
}

void SectionTreeView::startDrag(const QModelIndex &index, const QPoint &grabbedAt)
{
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kDragFormat), m_model->keyAt(index).toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const QPixmap chip = dragChip(index);
    drag->setPixmap(chip);
    const QPoint inRow = grabbedAt - visualRect(index).topLeft();
    // The hot spot is held inside the chip: a row grabbed 300 pixels in, with a chip 102 wide,
    // gives 101.
    drag->setHotSpot(QPoint(std::clamp(inRow.x(), 0, int(chip.deviceIndependentSize().width()) - 1),
                            std::clamp(inRow.y(), 0, int(chip.deviceIndependentSize().height()) - 1)));
    // Must be set before exec, which returns only when the drag is over; the row is painted faded
    // meanwhile.
    m_draggedKey = m_model->keyAt(index);
    viewport()->update();
    drag->exec(Qt::MoveAction);
    m_draggedKey.reset();
    // Clears a highlight that may be left when the drag ends without a drop here.
    setDropTarget(std::nullopt);
    viewport()->update();
}

void SectionTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    // Accepted on empty space as well, so the event doesn't go on to the parent widget.
    event->accept();
    if (index.isValid())
        emit contextMenuRequested(index, event->globalPos());
}

void SectionTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the dragged row is checked here, as the target changes with each move. Refusing the
    // enter event would keep the move events from coming.
    if (draggedIndex(event->mimeData()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void SectionTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    const QModelIndex dragged = draggedIndex(event->mimeData());
    const QModelIndex target = indexAt(event->position().toPoint());
    // The rule is tested for being set first, because calling an empty std::function throws.
    if (dragged.isValid() && target.isValid() && m_canDrop && m_canDrop(dragged, target)) {
        setDropTarget(m_model->keyAt(target));
        event->acceptProposedAction();
        return;
    }
    setDropTarget(std::nullopt);   // a target that would refuse keeps its look
    event->ignore();
}

void SectionTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropTarget(std::nullopt);
    event->accept();
}

void SectionTreeView::dropEvent(QDropEvent *event)
{
    setDropTarget(std::nullopt);
    const QModelIndex dragged = draggedIndex(event->mimeData());
    const QModelIndex target = indexAt(event->position().toPoint());
    // Both rows and the rule are checked again, so dropRequested is emitted only for a pair the
    // rule accepts at this moment.
    if (!dragged.isValid() || !target.isValid() || !m_canDrop || !m_canDrop(dragged, target)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dropRequested(dragged, target);
}

void SectionTreeView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    event->accept();
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    // Stored before the signals go out, and as a persistent index, so it follows its row if a
    // handler changes the model. A press on the chevron can therefore start a drag too.
    m_pressed = index;
    m_pressedAt = event->position().toPoint();
    // A row without children has no chevron, so a tap on that strip counts as a tap on the row.
    if (model()->hasChildren(index) && chevronRect(index).contains(event->position().toPoint()))
        emit chevronTapped(index);
    else
        emit rowTapped(index);
}

void SectionTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = QPersistentModelIndex();
    event->accept();
}

void SectionTreeView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!(event->buttons() & Qt::LeftButton) || !m_pressed.isValid() || !m_canDrag || !m_canDrag(m_pressed))
        return;
    // The distance is the sum of both axes: if the limit were 10, moving 6 right and 5 down would
    // start a drag, 6 and 3 would not.
    if ((event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    const QModelIndex index = m_pressed;
    // Cleared before the drag begins, so later moves can't start a second one from the same press.
    m_pressed = QPersistentModelIndex();
    startDrag(index, m_pressedAt);
}

void SectionTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // m_pressed is not set here, so holding the second press and moving starts no drag.
    const QModelIndex index = indexAt(event->position().toPoint());
    event->accept();
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    // The second press already toggled a chevron: a double click on it adds nothing.
    if (!(model()->hasChildren(index) && chevronRect(index).contains(event->position().toPoint())))
        emit rowDoubleTapped(index);
}

} // namespace brevadine::app
