// app/mind_map/mind_map_painter.h: the layer of a mind map under its node boxes: the grid, the
// links between visible nodes and the selection box being drawn. Made anew for every frame of
// the canvas, with the values it draws fixed for its life.
#pragma once

#include "app/mind_map/mind_map_layout.h"

#include <QPainterPath>
#include <QRectF>

#include <optional>

class QPainter;

namespace brevadine::app {

class MindMapPainter
{
public:
    MindMapPainter(const MindMapContent &content, const MindMapIdSet &hidden, int revision, std::optional<QRectF> marquee,
                   const MindMapNodeMeasure &measure)
        : m_content(content), m_hidden(hidden), m_revision(revision), m_marquee(marquee), m_measure(measure)
    {
    }

    // Grid, links, then the selection box, on a canvas of that size. Links wholly outside
    // `visible` (canvas coordinates), when given, are left out: they would not show.
    void paint(QPainter &painter, const QSizeF &size, const std::optional<QRectF> &visible = std::nullopt) const;
    [[nodiscard]] bool shouldRepaint(const MindMapPainter &old) const;
    // The selection box alone, when one is being drawn: the canvas keeps the rest as a picture.
    void paintMarquee(QPainter &painter) const
    {
        if (m_marquee)
            drawMarquee(painter);
    }

    // Where the ray from the box's centre towards `target` leaves the box; the centre itself
    // when the target is the centre.
    [[nodiscard]] static QPointF edgePoint(const QRectF &box, QPointF target);
    // The link's curve from box a to box b: it leaves and enters horizontally.
    [[nodiscard]] static QPainterPath linkPath(const QRectF &from, const QRectF &to);

private:
    void drawGrid(QPainter &painter, const QSizeF &size, const std::optional<QRectF> &visible) const;
    void drawLinks(QPainter &painter, const std::optional<QRectF> &visible) const;
    void drawMarquee(QPainter &painter) const;

    const MindMapContent &m_content;
    const MindMapIdSet &m_hidden;
    int m_revision;
    std::optional<QRectF> m_marquee;
    const MindMapNodeMeasure &m_measure;
};

} // namespace brevadine::app
