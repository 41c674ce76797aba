// app/workspace/tree/section_tree_view.cpp
#include "app/workspace/tree/section_tree_view.h"

#include "app/components/view_helpers.h"
#include "app/workspace/tree/tree_icons.h"
#include "app/workspace/tree/tree_images.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace brevadine::app {
namespace {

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
    if (treeNodeIsPlanningItem(node.kind) && node.thumbnailPath && !node.thumbnailPath->isEmpty())
        return RowPicture{*node.thumbnailPath, QSizeF(24, 24), 4};
    if (node.kind == WSKind::book)
        if (const std::optional<QString> address = coverImageUrl(node.coverPath, look.coverBase))
            return RowPicture{*address, QSizeF(20, 26), 3};
    return std::nullopt;
}

// Scaled to cover the box and cut to it, centred.
void paintCropped(QPainter &painter, const QPixmap &image, const QRectF &box, double radius)
{
    const QSizeF source = image.deviceIndependentSize();
    const double scale = std::max(box.width() / source.width(), box.height() / source.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    const QRectF cut(QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2), shown);
    QPainterPath corners;
    corners.addRoundedRect(box, radius, radius);
    painter.save();
    painter.setClipPath(corners);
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
        if (m_view->model()->hasChildren(index)) {
            const QRectF chevron(row.left() + (kChevronWidth - 16) / 2.0, row.center().y() - 8 + 0.5, 16, 16);
            paintTreeIcon(*painter, m_view->isExpanded(index) ? TreeIcon::chevronDown : TreeIcon::chevronRight, chevron, kChevronColor);
        }
        const QRectF box(row.left() + kChevronWidth, row.center().y() - kBadgeSize / 2.0 + 0.5, kBadgeSize, kBadgeSize);
        const std::optional<RowPicture> picture = pictureOf(*node, look);
        const QPixmap *image = picture && look.images ? look.images->image(picture->address) : nullptr;
        if (image) {
            const QRectF frame(box.center() - QPointF(picture->size.width() / 2, picture->size.height() / 2), picture->size);
            paintCropped(*painter, *image, frame, picture->radius);
        } else {
            const NodeLook badge = nodeLook(*node, look.colors);
            QColor fill = badge.color;
            fill.setAlphaF(0.05f);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(box, 6, 6);
            paintTreeIcon(*painter, badge.icon, box.adjusted(4.5, 4.5, -4.5, -4.5), badge.color);
        }

        const bool selected = node->id && node->id == look.selectedId;
        QFont font = option.font;
        font.setPixelSize(13);
        font.setWeight(selected ? QFont::Bold : QFont::Normal);
        painter->setFont(font);
        painter->setPen(selected ? look.primary : kRowText);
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
    setRootIsDecorated(false);
    setIndentation(14);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setExpandsOnDoubleClick(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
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
    const QRect row = visualRect(index);
    return {row.left(), row.top(), kChevronWidth, row.height()};
}

void SectionTreeView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    event->accept();
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    if (model()->hasChildren(index) && chevronRect(index).contains(event->position().toPoint()))
        emit chevronTapped(index);
    else
        emit rowTapped(index);
}

void SectionTreeView::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }
void SectionTreeView::mouseMoveEvent(QMouseEvent *event) { event->accept(); }

void SectionTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    event->accept();
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    // The second press already toggled a chevron: a double click on it adds nothing.
    if (!(model()->hasChildren(index) && chevronRect(index).contains(event->position().toPoint())))
        emit rowDoubleTapped(index);
}

} // namespace brevadine::app
