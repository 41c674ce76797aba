// app/plot/canvas_placement.h: where the plot canvas puts each card, in canvas units:
// the first layout, the places of cards that join later, drags, the stored form of the places
// (JSON text of {node id: [x, y]}) and the view that fits every card on screen. No widgets.
#pragma once

#include "app/plot/plot_outline.h"

#include <QHash>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <functional>

#include <optional>
#include <utility>
#include <vector>

namespace brevadine::app {

struct CanvasGeometry
{
    static constexpr double kAreaWidth = 6000;
    static constexpr double kAreaHeight = 4000;
    static constexpr double kChapterWidth = 320;
    static constexpr double kChapterHeight = 180;
    static constexpr double kSceneWidth = 260;
    static constexpr double kSceneHeight = 140;
    static constexpr double kFirst = 80;
    static constexpr double kChapterGap = 120;
    static constexpr double kSceneIndent = 12;
    static constexpr double kSceneGap = 32;
    static constexpr double kFirstSceneGap = 44;
    static constexpr double kMinimumScale = 0.1;
    static constexpr double kMaximumScale = 2.5;
    static constexpr double kFitMaximumScale = 1.5;
};

// A scale and where the canvas origin shows, in view pixels.
struct CanvasFit
{
    double scale = 1;
    QPointF offset;
};

// The stored entries that are an id with an [x, y] pair of finite numbers, in the stored order;
// everything else, up to text that is no JSON at all, is passed over.
[[nodiscard]] std::vector<std::pair<QString, QPointF>> readCanvasPositions(const QString &text);

class CanvasPlacement
{
public:
    // Chapters in a row, each one's scenes stacked below it.
    void layoutAll(const PlotChapters &allChapters);
    // Stored places of cards the plot has now; `serverIdOf` names the card an id stored
    // offline stands for since, and a place stored under the server's id wins over it; a card
    // the plot still names by its offline id keeps the place stored under that id.
    void applyStored(const std::vector<std::pair<QString, QPointF>> &stored,
                     const std::function<QString(const QString &)> &serverIdOf = {});
    // After stored places came in: the cards none was stored for are placed again as cards
    // that join later, by where their chapters lie now, not where the first layout put them.
    void placeUnstoredAgain(const PlotChapters &allChapters);
    // Places what has no place yet: a chapter right of everything, a scene below its chapter and
    // its lowest scene, clear of every card. Answers whether anything was placed.
    bool insertNewNodes(const PlotChapters &allChapters);
    // A drag movement in view pixels at the view's scale.
    void moveNode(const QString &id, QPointF viewDelta, double scale);
    // Ids made offline that the server has named since: the server's id takes the card's place,
    // unless the card was dragged or read under it already; answers whether any was taken.
    bool renameIds(const std::vector<std::pair<QString, QString>> &temporaryToServer);
    // Forgets the places of cards the plot no longer has (removed here or on another device), but
    // those in `keep`: a place left behind would still count for the fit and push new cards down.
    // Answers whether any was forgotten.
    bool forgetCardsNotIn(const PlotChapters &allChapters, const QSet<QString> &keep);

    [[nodiscard]] std::optional<QPointF> position(const QString &id) const;
    [[nodiscard]] const QHash<QString, QPointF> &positions() const { return m_positions; }
    [[nodiscard]] bool isPlaced(const QString &id) const { return m_placed.contains(id); }
    [[nodiscard]] QString storedText() const;
    // None with no cards or no room.
    [[nodiscard]] std::optional<CanvasFit> fitToScreen(QSizeF viewport) const;

private:
    void place(const QString &id, QPointF at);
    // The first place at or below `at` where a scene card covers no other card.
    [[nodiscard]] QPointF clearOfCards(QPointF at, const PlotChapters &allChapters) const;
    QHash<QString, QPointF> m_positions;
    QSet<QString> m_placed;
    QSet<QString> m_fresh;   // placed by the layout alone: neither dragged nor read from the store
};

} // namespace brevadine::app
