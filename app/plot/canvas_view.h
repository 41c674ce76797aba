// app/plot/canvas_view.h: the plot editor's fourth view: the chapters in a row and
// each chapter's scenes below it, as cards on a surface the author pans, zooms and arranges. It
// changes no plot content itself (its buttons call the editor's commands); what it keeps is
// where each card lies, per plot in the device preferences, written 400 ms after the last move
// and never sent to the server.
#pragma once

#include "app/components/pan_zoom_layer.h"
#include "app/providers/providers.h"
#include "app/plot/canvas_nodes.h"
#include "app/plot/plot_view_inputs.h"

#include <QCoroTask>
#include <QTimer>

namespace brevadine::app {

class CanvasArrangements;
class CanvasControls;
class CanvasSceneOverlay;

class CanvasView : public PanZoomLayer
{
    Q_OBJECT
public:
    static inline const QString kPositionsKeyPrefix = QStringLiteral("canvas_pos_");
    static constexpr int kSaveDelayMs = 400;

    explicit CanvasView(ProviderContainer &container, QWidget *parent = nullptr);
    // A pending save is written at once: a drag just before the tab closed keeps its place.
    ~CanvasView() override;

    // The first call lays the cards out and reads the stored places; every call places the
    // cards that are new and brings the open scene up to date.
    void setInputs(PlotViewInputs inputs);

    [[nodiscard]] const CanvasPlacement &placement() const { return m_placement; }
    [[nodiscard]] const std::optional<protocol::PlotScene> &overlayScene() const { return m_overlayScene; }
    [[nodiscard]] CanvasSceneOverlay *overlay() const { return m_overlay; }
    [[nodiscard]] CanvasControls *controls() const { return m_controls; }
    [[nodiscard]] bool positionsLoaded() const { return m_loaded; }
    [[nodiscard]] bool savePending() const { return m_saveTimer.isActive(); }
    [[nodiscard]] QString positionsKey() const { return kPositionsKeyPrefix + m_inputs.plotId; }
    [[nodiscard]] QPointF canvasToScreen(QPointF canvasPoint) const { return toWidget(canvasPoint); }

    void zoomIn() { zoom(1.25); }
    void zoomOut() { zoom(0.8); }
    void fitToScreen();
    // What a tap on the scene's card does: its panel opens beside it.
    void openScene(const QString &sceneId);
    void closeOverlay();
    void flushPositions();

protected:
    void paintCanvas(QPainter &painter, const QRectF &visible) override;
    [[nodiscard]] bool pressStartsPan(const QMouseEvent &event) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct SceneCard
    {
        protocol::PlotScene scene;
        QString id;        // made once: the frames of thousands of cards look them up
        size_t chapter;
    };
    // A card by its id: a press outlives the lists, which a live update rebuilds under the pointer.
    struct Hit
    {
        enum class Kind { none, chapter, scene };
        Kind kind = Kind::none;
        QString id;
        CanvasChapterNode::Button chapterButton = CanvasChapterNode::Button::none;
        CanvasSceneNode::Button sceneButton = CanvasSceneNode::Button::none;
        [[nodiscard]] bool onCard() const { return kind != Kind::none; }
        [[nodiscard]] bool onButton() const
        {
            return chapterButton != CanvasChapterNode::Button::none || sceneButton != CanvasSceneNode::Button::none;
        }
    };
    [[nodiscard]] Hit hitAt(QPointF widgetPoint) const;
    [[nodiscard]] const SceneCard *sceneCard(const QString &id) const;
    [[nodiscard]] const protocol::PlotChapter *chapterCard(const QString &id) const;
    [[nodiscard]] bool holds(const Hit &hit) const;
    void runButton(const Hit &hit);
    QCoro::Task<> loadPositions();
    void applyPlaces(const std::vector<std::pair<QString, QPointF>> &places);
    // What another canvas of this plot made now starts from.
    void keepArrangement();
    void scheduleSave();
    void refreshOverlayScene();
    void placeOverlay();
    void zoom(double factor);
    [[nodiscard]] QString bookLabel(const protocol::PlotChapter &chapter) const;

    ProviderContainer &m_container;
    std::shared_ptr<CanvasArrangements> m_arrangements;
    PlotViewInputs m_inputs;
    PlotChapters m_all;
    std::vector<QString> m_chapterIds;
    std::vector<std::vector<QString>> m_sceneIds;   // per chapter, in card order
    std::vector<QString> m_bookLabels;              // per chapter
    std::vector<SceneCard> m_scenes;
    CanvasPlacement m_placement;
    bool m_laidOut = false;
    bool m_loaded = false;
    std::optional<protocol::PlotScene> m_overlayScene;
    QSizeF m_viewport;
    QTimer m_saveTimer;
    Hit m_press;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    bool m_dragging = false;
    QString m_hoveredId;
    bool m_connectorHovered = false;
    CanvasSceneOverlay *m_overlay;
    CanvasControls *m_controls;
    Subscription m_swapWatch;
};

} // namespace brevadine::app
