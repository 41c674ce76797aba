// app/mind_map/mind_map_canvas.h: the viewport of the mind-map widget on the shared
// pan-and-zoom layer: it paints the grid and links, the node boxes and their badges, and turns
// the pointer into taps, double taps, drags and the selection box. What they do is the widget's.
#pragma once

#include "app/components/pan_zoom_layer.h"
#include "app/components/sprite_cache.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStaticText>

#include <optional>

namespace brevadine::app {

class MindMapWidget;
struct MindMapNode;

class MindMapCanvas : public PanZoomLayer
{
    Q_OBJECT
public:
    explicit MindMapCanvas(MindMapWidget &owner, QWidget *parent);

    // Where a node's box is drawn, its link icon included (canvas coordinates).
    [[nodiscard]] QRectF boxRect(const MindMapNode &node) const;
    [[nodiscard]] QRectF collapseBadgeRect(const MindMapNode &node) const;
    [[nodiscard]] static QRectF entityBadgeRect(const MindMapNode &node);
    // The topmost visible node under a canvas point.
    [[nodiscard]] const MindMapNode *nodeAt(QPointF canvasPoint) const;
    // The node held by the pointer, by id: the document may be replaced meanwhile; and whether
    // it is being dragged.
    [[nodiscard]] std::optional<QString> pressedNode() const;
    [[nodiscard]] bool isDraggingNode() const { return m_press == Press::node && m_dragging; }
    // The press ends without a drop or a tap: its node is gone.
    void letGo();

protected:
    void paintCanvas(QPainter &painter, const QRectF &visible) override;
    [[nodiscard]] bool pressStartsPan(const QMouseEvent &event) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void paintGround(QPainter &painter, const QRectF &visible, size_t key);
    void paintBoxes(QPainter &painter, const QRectF &visible, size_t key);
    [[nodiscard]] QString nodeLook(const MindMapNode &node, const QRectF &box) const;
    void paintNode(QPainter &painter, const MindMapNode &node) const;
    void paintCollapseBadge(QPainter &painter, const MindMapNode &node) const;
    void paintEntityBadge(QPainter &painter, const MindMapNode &node) const;
    [[nodiscard]] QString toolTipAt(QPointF canvasPoint) const;
    // Titles laid out once per text: a frame draws every visible box's title.
    [[nodiscard]] const QStaticText &title(const QString &text) const;

    MindMapWidget &m_owner;
    QFont m_font;
    mutable QHash<QString, QStaticText> m_titles;
    SpriteCache m_sprites;   // the node boxes, kept by what they show
    QImage m_ground;         // ground, grid and links as the last frame drew them
    size_t m_groundKey = 0;
    QImage m_boxes;          // the boxes in view over it, with what they showed then
    size_t m_boxesKey = 0;
    enum class Press { none, node, marquee };
    Press m_press = Press::none;
    QString m_pressNode;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    bool m_dragging = false;
};

} // namespace brevadine::app
