// app/mind_map/mind_map_canvas.cpp
#include "app/mind_map/mind_map_canvas.h"

#include "app/mind_map/mind_map_painter.h"
#include "app/mind_map/mind_map_widget.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace brevadine::app {

namespace {

// The 13-unit link icon and the 5-unit gap after it. boxRect widens the box by this much and
// paintNode moves the title right by the same amount, so both have to keep using it.
constexpr double kLinkIconSpace = 13 + 5;
constexpr double kBadgeHeight = 20;
constexpr QRgb kOrange = 0xFFFF9800;
constexpr QRgb kTealAccent = 0xFF64FFDA;
constexpr QRgb kGold = 0xFFC89D4A;
constexpr QRgb kGrey800 = 0xFF424242;

} // namespace

// The owner is held by reference and asked for its content, selection and colours on every paint
// and pointer event, so it has to outlive the canvas. Auto-fill stays off because paintGround
// covers the whole widget with an opaque picture anyway.
MindMapCanvas::MindMapCanvas(MindMapWidget &owner, QWidget *parent) : PanZoomLayer(parent), m_owner(owner), m_font(mindMapNodeFont())
{
    setObjectName(QStringLiteral("mindMapCanvas"));
    setScaleLimits(MindMapWidget::kMinimumScale, MindMapWidget::kMaximumScale);
    setAutoFillBackground(false);
}

// Widens the measured box to the right only, leaving its top-left corner in place. Painting, hit
// tests and culling all take their box from here, so a click lands on what is drawn.
QRectF MindMapCanvas::boxRect(const MindMapNode &node) const
{
    QRectF box = m_owner.measure().boxOf(node);
    if (node.isLinkedToEntity())
        box.setWidth(box.width() + kLinkIconSpace);
    return box;
}

// An open node gets a 20 by 20 badge; a folded one is widened to fit its descendant count: 5
// margin, 12 icon, 2 gap, the digits and 5 margin, so digits 12 wide give 36. The font set up here
// has to match the one in paintCollapseBadge, or the count no longer fits the pill. Painting,
// tooltips and presses share this rectangle.
QRectF MindMapCanvas::collapseBadgeRect(const MindMapNode &node) const
{
    const QRectF box = boxRect(node);
    double width = kBadgeHeight;
    if (node.collapsed) {
        QFont font = QApplication::font();
        font.setPixelSize(10);
        font.setBold(true);
        width = std::max(kBadgeHeight, 5 + 12 + 2 + QFontMetricsF(font).horizontalAdvance(QString::number(m_owner.descendantCount(node.id))) + 5);
    }
    // Over the box's bottom-right corner, inside the free margin every box keeps for it.
    return {box.right() + 14 - 6 - width, box.bottom() + 14 - 6 - kBadgeHeight, width, kBadgeHeight};
}

// Works from the node's position alone and needs no measuring, which lets it be static. A node at
// (100, 50) has its badge from 94 to 113 across and from 44 to 63 down.
QRectF MindMapCanvas::entityBadgeRect(const MindMapNode &node)
{
    return {node.x - 6, node.y - 6, 19, 19};
}

// Walks the nodes backwards because paintBoxes draws them forwards, so the last one hit is the one
// on top. The result points into the owner's node list and must not be kept across a change to the
// map.
const MindMapNode *MindMapCanvas::nodeAt(QPointF point) const
{
    const std::vector<MindMapNode> &nodes = m_owner.content().nodes;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (m_owner.hiddenIds().contains(it->id))
            continue;
        if (boxRect(*it).contains(point))
            return &*it;
    }
    return nullptr;
}

// Builds one running hash and uses it twice: first for the ground, then extended with the boxes'
// looks. Whatever makes the ground stale therefore makes the boxes stale too, but not the other
// way round. The marquee is in neither key and is drawn afresh on top, so dragging it out reuses
// both pictures.
void MindMapCanvas::paintCanvas(QPainter &painter, const QRectF &visible)
{
    const MindMapContent &content = m_owner.content();
    // The kept pictures hold the view as it stood, already panned and zoomed, so scale, offset,
    // size and pixel ratio all belong in the key.
    size_t key = qHashMulti(0, scale(), offset().x(), offset().y(), width(), height(), devicePixelRatioF(), m_owner.colors().midnight);
    for (const MindMapNode &node : content.nodes)
        key = qHashMulti(key, node.id, node.x, node.y, node.text);
    for (const MindMapLink &link : content.links)
        key = qHashMulti(key, link.fromNodeId, link.toNodeId);
    for (const QString &id : m_owner.hiddenIds().ids())
        key = qHashMulti(key, id);
    paintGround(painter, visible, key);
    // The boxes' looks besides their places and texts: colours, folds, links to entities and
    // the marks of the selection and the edit.
    for (const MindMapNode &node : content.nodes)
        key = qHashMulti(key, int(node.colorKey), node.collapsed, node.isLinkedToEntity());
    key = qHashMulti(key, m_owner.selectedId().value_or(QString()), m_owner.isLinkMode(), m_owner.editingId().value_or(QString()));
    for (const QString &id : m_owner.groupSelection().ids())
        key = qHashMulti(key, id);
    paintBoxes(painter, visible, key);
    const MindMapPainter selection(content, m_owner.hiddenIds(), m_owner.revision(), m_owner.marquee(), m_owner.measure());
    selection.paintMarquee(painter);
}

// The ground, its grid and the links change only with the view, the nodes' places and texts, the
// links and what is folded away (all in `key`): kept as one picture, a frame that changes none of
// them (a selection, a hover, an edit field's caret) copies it instead of stroking every link again.
void MindMapCanvas::paintGround(QPainter &painter, const QRectF &visible, size_t key)
{
    // The picture is kept in device pixels so that it stays sharp: an 800 by 600 widget at a ratio
    // of 1.5 gets 1200 by 900.
    const double dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (m_ground.size() != pixels || key != m_groundKey) {
        m_ground = QImage(pixels, QImage::Format_RGB32);
        // Set before the painter opens, so that it works in widget units and rect() covers the
        // whole picture.
        m_ground.setDevicePixelRatio(dpr);
        m_groundKey = key;
        QPainter into(&m_ground);
        into.setRenderHints(painter.renderHints());
        // Filled before the transform is set: rect() is in widget coordinates, and panned or
        // zoomed it would miss part of the picture.
        into.fillRect(rect(), QColor::fromRgba(m_owner.colors().midnight));
        into.setTransform(transform());
        // No marquee is handed over, because the ground's key does not cover it and a kept picture
        // would go on showing an old one.
        const MindMapPainter layer(m_owner.content(), m_owner.hiddenIds(), m_owner.revision(), std::nullopt, m_owner.measure());
        layer.paint(into, QSizeF(kMindMapCanvasSize, kMindMapCanvasSize), visible);
    }
    // The picture already contains the pan and zoom, so it is copied with a plain transform;
    // otherwise they would apply twice.
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(0, 0), m_ground);
    painter.restore();
}

// The boxes in view, over the ground, as one picture while nothing they show changes (`key`);
// made again from each box's own kept picture, so a selection or a drag redraws only its box.
void MindMapCanvas::paintBoxes(QPainter &painter, const QRectF &visible, size_t key)
{
    const double dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (m_boxes.size() != pixels || key != m_boxesKey) {
        // Unlike the ground, this picture needs an alpha channel, so the grid and links show
        // between the boxes. The pixels of a new QImage are uninitialised, hence the transparent
        // fill below.
        m_boxes = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_boxes.setDevicePixelRatio(dpr);
        m_boxes.fill(Qt::transparent);
        m_boxesKey = key;
        QPainter into(&m_boxes);
        into.setRenderHints(painter.renderHints());
        into.setFont(painter.font());
        into.setTransform(transform());
        // Widens the view by 40 canvas units on each side, so a box just past the edge is still
        // drawn and its shadow or badge is not missing at the border.
        const QRectF near = visible.adjusted(-40, -40, 40, 40);
        for (const MindMapNode &node : m_owner.content().nodes) {
            if (m_owner.hiddenIds().contains(node.id))
                continue;
            const QRectF box = boxRect(node);
            if (!near.intersects(box.adjusted(-8, -8, 14, 14)))
                continue;
            // The rectangle has to hold all that paintNode draws. The collapse badge reaches 8
            // units past the bottom-right corner plus half its outline, which fits in the 10
            // allowed there.
            m_sprites.paint(into, box.adjusted(-8, -8, 10, 10), nodeLook(node, box), [&](QPainter &sprite) { paintNode(sprite, node); });
        }
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(0, 0), m_boxes);
    painter.restore();
}

// Everything a node's pixels depend on but its place.
QString MindMapCanvas::nodeLook(const MindMapNode &node, const QRectF &box) const
{
    // Whatever paintNode reads has to show up in this string, or a kept sprite is reused after its
    // node has changed. The five marks stand in a fixed order: a selected node with open children
    // ends in "s---o", an unselected folded one with 7 descendants in "----c7".
    const QColor fill = mindMapNodeColor(node.colorKey, m_owner.colors());
    const bool selected = m_owner.selectedId() == node.id;
    const bool children = m_owner.hasChildren(node.id);
    QString look = node.text;
    // The size is written in 64ths of a unit, so a width of 120.5 becomes 7712 and tiny
    // floating-point differences do not count as a new look.
    look += u'|' + QString::number(fill.rgba(), 16) + u'|' + QString::number(mindMapNodeTextColor(fill, m_owner.colors()).rgba(), 16) + u'|'
            + QString::number(qRound64(box.width() * 64)) + u'x' + QString::number(qRound64(box.height() * 64)) + u'|';
    look += QLatin1Char(selected ? (m_owner.isLinkMode() ? 'l' : 's') : '-');
    look += QLatin1Char(m_owner.groupSelection().contains(node.id) ? 'g' : '-');
    look += QLatin1Char(m_owner.editingId() == node.id ? 'e' : '-');
    look += QLatin1Char(node.isLinkedToEntity() ? 'n' : '-');
    look += QLatin1Char(children ? (node.collapsed ? 'c' : 'o') : '-');
    // The count matters only while folded, since the open badge shows no number; adding a
    // descendant to an open branch leaves this sprite valid.
    if (children && node.collapsed)
        look += QString::number(m_owner.descendantCount(node.id));
    return look;
}

// Paints from back to front: shadow, box, icon and title, then the badges over the corners. It
// runs inside the sprite cache, so what it draws may be shown again in later frames without
// another call.
void MindMapCanvas::paintNode(QPainter &painter, const MindMapNode &node) const
{
    const QRectF box = boxRect(node);
    const bool selected = m_owner.selectedId() == node.id;
    const bool grouped = m_owner.groupSelection().contains(node.id);
    const QColor fill = mindMapNodeColor(node.colorKey, m_owner.colors());
    const QColor text = mindMapNodeTextColor(fill, m_owner.colors());

    painter.setPen(Qt::NoPen);
    // The shadow's alpha is 51 of 255, a fifth, for a selected or grouped node and 13, about a
    // twentieth, for the others.
    painter.setBrush(QColor(0, 0, 0, selected || grouped ? 51 : 13));
    painter.drawRoundedRect(box.translated(0, 2).adjusted(-1, -1, 1, 1), 9, 9);
    painter.setBrush(fill);
    // Selection outranks the group in the outline. A node in neither keeps the NoPen set for the
    // shadow and gets no outline.
    if (selected)
        painter.setPen(QPen(m_owner.isLinkMode() ? QColor::fromRgba(kOrange) : QColor(Qt::white), 3));
    else if (grouped)
        painter.setPen(QPen(QColor::fromRgba(kTealAccent), 2.5));
    painter.drawRoundedRect(box, 8, 8);

    double left = box.left() + 16;
    if (node.isLinkedToEntity()) {
        common::Icon(u"link", text, 13).paint(painter, QRectF(left, box.center().y() - 6.5, 13, 13));
        left += kLinkIconSpace;
    }
    // Below a few pixels a title is no longer text to read, only cost.
    if (m_owner.editingId() != node.id && painter.transform().m11() * 16 >= 3) {
        // With 16 as the title's nominal size, the limit is a scale of 3/16, or 0.1875: at 0.2 the
        // title is drawn, at 0.15 it is left out. The node being edited is left out too, because
        // the edit field stands over it.
        painter.setFont(m_font);
        painter.setPen(text);
        painter.drawStaticText(QPointF(left, box.top() + 8), title(node.text));
    }
    if (m_owner.hasChildren(node.id))
        paintCollapseBadge(painter, node);
    if (node.isLinkedToEntity())
        paintEntityBadge(painter, node);
}

// The radius of 10 is half the badge's height, which rounds its ends fully. Open, the icon is
// centred, 4 units in from the left of a 20-unit badge; folded, it moves to 5 and the count
// follows it.
void MindMapCanvas::paintCollapseBadge(QPainter &painter, const MindMapNode &node) const
{
    const QRectF pill = collapseBadgeRect(node);
    painter.setPen(QPen(QColor::fromRgba(kGrey800), 1));
    painter.setBrush(withAlpha(QColor::fromRgba(m_owner.colors().midnight), 0.7));
    painter.drawRoundedRect(pill, 10, 10);
    const QRectF icon(pill.left() + (node.collapsed ? 5 : (pill.width() - 12) / 2), pill.center().y() - 6, 12, 12);
    common::Icon(node.collapsed ? u"add" : u"remove", Qt::white, 12).paint(painter, icon);
    if (node.collapsed) {
        QFont font = QApplication::font();
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(icon.right() + 2, pill.top(), pill.right() - icon.right() - 2, pill.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(m_owner.descendantCount(node.id)));
    }
}

void MindMapCanvas::paintEntityBadge(QPainter &painter, const MindMapNode &node) const
{
    const QRectF badge = entityBadgeRect(node);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kGold));
    painter.drawEllipse(badge);
    // Taking 4 from each side of the 19-unit circle leaves exactly the 11 units of the icon.
    common::Icon(u"open_in_new", Qt::white, 11).paint(painter, badge.adjusted(4, 4, -4, -4));
}

// Keyed by text alone, which works because all titles share m_font. The reference points into the
// hash and holds only until the next title is added, so it is used at once.
const QStaticText &MindMapCanvas::title(const QString &text) const
{
    auto it = m_titles.find(text);
    if (it == m_titles.end()) {
        QStaticText laid(text.isEmpty() ? QStringLiteral(" ") : text);
        // The default format guesses whether a text is rich; a title such as "<b>" must appear as
        // it was typed.
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), m_font);
        it = m_titles.insert(text, laid);
    }
    return *it;
}

// Looks from the topmost node down and tests the entity badge before the collapse badge, the same
// order as mousePressEvent, so the tip names what a click would do. An empty string means there is
// no badge here.
QString MindMapCanvas::toolTipAt(QPointF point) const
{
    const std::vector<MindMapNode> &nodes = m_owner.content().nodes;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (m_owner.hiddenIds().contains(it->id))
            continue;
        if (it->isLinkedToEntity() && entityBadgeRect(*it).contains(point))
            return tr("Open ") + (it->entityTitle && !it->entityTitle->isEmpty() ? *it->entityTitle : tr("linked entity"));
        if (m_owner.hasChildren(it->id) && collapseBadgeRect(*it).contains(point))
            return it->collapsed ? tr("Expand (%1 hidden)  (Space)").arg(m_owner.descendantCount(it->id)) : tr("Collapse  (Space)");
    }
    return {};
}

// The middle button pans from anywhere, even over a node. The left one pans only from empty ground
// and outside box-select mode, where it draws the marquee instead.
bool MindMapCanvas::pressStartsPan(const QMouseEvent &event) const
{
    if (event.button() == Qt::MiddleButton)
        return true;
    return event.button() == Qt::LeftButton && !m_owner.isBoxSelectMode() && !nodeAt(toCanvas(event.position()));
}

bool MindMapCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(toCanvas(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    // Tab is a command of the map here, not a step to the next widget.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Caught here because QWidget::event uses Tab to move the focus before keyPressEvent is
        // reached. Shift+Tab arrives as another key and goes on to the base class.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            m_owner.keyPressEvent(key);
            return true;
        }
    }
    return PanZoomLayer::event(event);
}

std::optional<QString> MindMapCanvas::pressedNode() const
{
    return m_press == Press::node ? std::optional(m_pressNode) : std::nullopt;
}

// Drops a node press only; a marquee in progress goes on. The later release then finds no press
// and calls neither endDrag nor onNodeTap.
void MindMapCanvas::letGo()
{
    if (m_press == Press::node)
        m_press = Press::none;
    m_dragging = false;
}

// Sorts a press in order: commit an open edit, right button, badges, node, empty ground. A press
// on a node is only remembered here; whether it is a tap or a drag is settled by the move and
// release handlers.
void MindMapCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPointF point = toCanvas(event->position());
    m_press = Press::none;
    m_dragging = false;
    // Must come before nodeAt: committing the edit can change the nodes, and a pointer found
    // earlier could then be stale.
    if (m_owner.editingId() && event->button() != Qt::RightButton)
        m_owner.stopEditing();   // a press beside the field commits the edit
    const MindMapNode *node = nodeAt(point);
    if (event->button() == Qt::RightButton) {
        if (node)
            m_owner.selectBranch(node->id);
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Badges first: they stand over the box's corners.
        const std::vector<MindMapNode> &nodes = m_owner.content().nodes;
        // This pass goes over all visible nodes, not just the one under the pointer, since badges
        // stick out of their boxes. A badge therefore wins over the body of another box that
        // covers it.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            if (m_owner.hiddenIds().contains(it->id))
                continue;
            if (it->isLinkedToEntity() && entityBadgeRect(*it).contains(point)) {
                // A copy is handed over, so the callback may change the map without pulling the
                // node from under itself.
                const MindMapNode linked = *it;
                if (m_owner.m_callbacks.onOpenLinkedEntity)
                    m_owner.m_callbacks.onOpenLinkedEntity(linked);
                event->accept();
                return;
            }
            if (m_owner.hasChildren(it->id) && collapseBadgeRect(*it).contains(point)) {
                // Folds on the press itself. m_press stays none, so the release does not also
                // count as a tap.
                m_owner.toggleCollapse(it->id);
                event->accept();
                return;
            }
        }
        if (node) {
            m_press = Press::node;
            m_pressNode = node->id;
            m_pressPoint = m_lastPoint = event->position();
            event->accept();
            return;
        }
        m_owner.clearSelection();
        if (m_owner.isBoxSelectMode()) {
            m_press = Press::marquee;
            // Kept in canvas coordinates, like the node boxes it is to be compared with.
            m_owner.m_marqueeStart = point;
            m_owner.m_marquee = QRectF(point, point);
            update();
            event->accept();
            return;
        }
    }
    PanZoomLayer::mousePressEvent(event);
}

void MindMapCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_press == Press::node) {
        // The drag starts once the horizontal and vertical distances add up to the system's
        // threshold: with 10, a move of 6 across and 4 down is enough. Once started, it stays a
        // drag even if the pointer returns.
        if (!m_dragging && (event->position() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            m_owner.beginDrag(m_pressNode);
        }
        if (m_dragging) {
            // Pointer steps are in widget pixels and nodes in canvas units, so 30 pixels at a
            // scale of 1.5 move the node by 20. m_lastPoint starts at the press, so the first step
            // also makes up the distance covered before the threshold.
            m_owner.dragBy(m_pressNode, (event->position() - m_lastPoint) / scale());
            m_lastPoint = event->position();
        }
        event->accept();
        return;
    }
    if (m_press == Press::marquee && m_owner.m_marqueeStart) {
        // Dragging up or to the left gives a negative width or height; normalizing swaps the
        // edges.
        m_owner.m_marquee = QRectF(*m_owner.m_marqueeStart, toCanvas(event->position())).normalized();
        update();
        event->accept();
        return;
    }
    PanZoomLayer::mouseMoveEvent(event);
}

void MindMapCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    // The press is cleared before the owner is called, so pressedNode() is already empty while
    // endDrag or onNodeTap runs.
    const Press press = std::exchange(m_press, Press::none);
    if (press == Press::node) {
        if (m_dragging)
            m_owner.endDrag();
        else
            m_owner.onNodeTap(m_pressNode);
        m_dragging = false;
        event->accept();
        return;
    }
    if (press == Press::marquee) {
        if (m_owner.m_marqueeStart)
            m_owner.m_marquee = QRectF(*m_owner.m_marqueeStart, toCanvas(event->position())).normalized();
        m_owner.finishMarquee();
        event->accept();
        return;
    }
    PanZoomLayer::mouseReleaseEvent(event);
}

// Qt sends this in place of the second press, after the first click's press and release, so a node
// has already been tapped when its edit starts. The closing release finds no press and does not
// tap again.
void MindMapCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF point = toCanvas(event->position());
    if (const MindMapNode *node = nodeAt(point))
        m_owner.startEditing(node->id);
    else
        m_owner.addNode(point);
    event->accept();
}

} // namespace brevadine::app

#include "moc_mind_map_canvas.cpp"
