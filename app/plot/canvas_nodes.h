// app/plot/canvas_nodes.h: what the plot canvas paints on its surface, in canvas units:
// the chapter and scene cards with their icon buttons and connector dots, and the painter of the
// background grid and the orthogonal edges between cards. Nothing here holds plot data or
// writes; the canvas hit-tests the buttons and runs the editor's commands.
#pragma once

#include "app/plot/canvas_placement.h"

#include <QColor>
#include <QLineF>
#include <QVector>
#include <QRectF>

class QPainter;

namespace brevadine::app {

// Below this scale the cards are drawn as plain boxes: their text would be a few pixels high,
// and thousands of boxes still paint within a frame.
inline constexpr double kCanvasTextScale = 0.25;

class CanvasChapterNode
{
public:
    enum class Button { none, addScene, rename, actLabel, remove, addChapter };
    struct Look
    {
        QColor accent;
        bool first = false;              // the first chapter has no incoming dot
        QString bookLabel;               // empty when the chapter is in no book
        bool hovered = false;
        bool connectorHovered = false;
    };
    static void paint(QPainter &painter, const protocol::PlotChapter &chapter, QPointF at, const Look &look);
    // Far out, in view pixels: a box, a bar where the title is and the outgoing dot.
    static void paintPlain(QPainter &painter, const QRect &box, const QColor &accent);
    // The control under a point given relative to the card's top-left corner.
    [[nodiscard]] static Button buttonAt(QPointF local);
    [[nodiscard]] static QRectF buttonRect(Button button);
    // "0 SCENES", "1 SCENE", "4 SCENES".
    [[nodiscard]] static QString sceneCount(const protocol::PlotChapter &chapter);
};

class CanvasSceneNode
{
public:
    enum class Button { none, edit, remove };
    struct Look
    {
        QColor accent;
        bool selected = false;
        bool hovered = false;
    };
    static void paint(QPainter &painter, const protocol::PlotScene &scene, QPointF at, const Look &look);
    static void paintPlain(QPainter &painter, const QRect &box, const QColor &accent, bool selected);
    [[nodiscard]] static Button buttonAt(QPointF local);
    [[nodiscard]] static QRectF buttonRect(Button button);
    // "1.5k WORDS", or "—" without a target.
    [[nodiscard]] static QString targetText(const protocol::PlotScene &scene);
};

class CanvasPainter
{
public:
    // The grid, then the chapter chain and the chapter-to-scene edges of what meets `visible`;
    // chapters in the canvas order, each with the ids of its scenes.
    static void paint(QPainter &painter, const QRectF &visible, const std::vector<QString> &chapterIds,
                      const std::vector<std::vector<QString>> &sceneIds, const CanvasPlacement &placement, const QColor &accent,
                      const QColor &gridColor);
    // Horizontally to the middle, vertically to b's height, horizontally to b: three segments,
    // stroked together so that thousands of edges cost one call, each cut to `clip`.
    static void addOrthogonal(QVector<QLineF> &lines, QPointF a, QPointF b, const QRectF &clip);
};

} // namespace brevadine::app
