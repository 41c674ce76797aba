// app/plot/canvas_overlay.h: what the plot canvas shows over its surface, in view
// pixels: the dark panel of the open scene beside its card, and the zoom controls.
#pragma once

#include "protocol/records.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QScrollArea;
class QToolButton;

namespace brevadine::app {

struct CanvasSceneOverlayActions
{
    std::function<void()> onClose, onEdit, onDelete;
    std::function<void(const QString &)> onSetStatus;
};

class CanvasSceneOverlay : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 306;
    static constexpr int kMaxHeight = 460;
    static constexpr int kGap = 14;
    static constexpr int kEdge = 8;

    CanvasSceneOverlay(CanvasSceneOverlayActions actions, QWidget *parent);
    void setScene(const protocol::PlotScene &scene, const QColor &accent);
    [[nodiscard]] const protocol::PlotScene &scene() const { return m_scene; }
    // Where the panel's top-left corner goes for a card whose top corners show at these view
    // points: right of the card, or left of it when the right side has no room, inside the view.
    [[nodiscard]] static QPoint placeFor(QPointF cardTopLeft, QPointF cardTopRight, QSize viewport);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CanvasSceneOverlayActions m_actions;
    protocol::PlotScene m_scene;
    QScrollArea *m_scroll;
};

class CanvasControls : public QWidget
{
    Q_OBJECT
public:
    CanvasControls(std::function<void()> zoomIn, std::function<void()> zoomOut, std::function<void()> fit, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace brevadine::app
