// app/research_board/board_surface.h: the research board's drawing surface on the
// shared pan-and-zoom layer: it paints the layers bottom to top (grid, group frames, shapes,
// connections, cards, the selection's bar, guides, marquee) and turns the pointer and the keys
// into the canvas's operations. It holds no board state of its own.
#pragma once

#include "app/components/pan_zoom_layer.h"
#include "app/components/sprite_cache.h"

#include <QImage>
#include <QPixmap>

#include <optional>

namespace brevadine::app {

class ResearchBoardCanvas;
struct CanvasElement;

class BoardSurface : public PanZoomLayer
{
    Q_OBJECT
public:
    BoardSurface(ResearchBoardCanvas &canvas, QWidget *parent);

protected:
    void paintCanvas(QPainter &painter, const QRectF &visible) override;
    [[nodiscard]] bool pressStartsPan(const QMouseEvent &event) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void paintGrid(QPainter &painter, const QRectF &visible);
    void drawGrid(QPainter &painter, const QRectF &visible) const;
    void paintCachedGroup(QPainter &painter, const CanvasElement &group);
    void paintCachedCard(QPainter &painter, const CanvasElement &card);
    void paintGroup(QPainter &painter, const CanvasElement &group) const;
    void paintShape(QPainter &painter, const CanvasElement &shape) const;
    void paintConnections(QPainter &painter) const;
    void paintCard(QPainter &painter, const CanvasElement &card) const;
    void paintToolbar(QPainter &painter) const;

    ResearchBoardCanvas &m_canvas;
    SpriteCache m_sprites;   // group frames and notes, kept by what they show
    QImage m_ground;         // the ground and grid as the view last showed them
    double m_groundScale = 0;
    QPointF m_groundOffset;
    // A press that may become a tap or a drag of the element under it.
    struct Press
    {
        QPointF widgetPoint;
        QPointF lastBoardPoint;
        std::optional<QString> elementId;
        bool dragging = false;
        bool marquee = false;
    };
    std::optional<Press> m_press;
};

} // namespace brevadine::app
