// app/research_board/board_geometry.h: the arithmetic of the research-board canvas that
// needs no widget: the 50 grid, where added elements land, the tidy layout in rows, the
// alignment guides of a drag, the board search and the first web address of a note.
#pragma once

#include "app/research_board/research_board_content.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace brevadine::app {

inline constexpr double kBoardGrid = 50;
inline constexpr double kBoardSurfaceSide = 40000;
inline constexpr double kGuideDistance = 6;

struct AlignmentGuide
{
    bool isVertical = false;   // an x value when true, a y value otherwise
    double position = 0;
    friend bool operator==(const AlignmentGuide &, const AlignmentGuide &) = default;
};

// A property's text; none when it is absent or no string.
[[nodiscard]] std::optional<QString> boardProperty(const CanvasElement &element, const char *key);
void setBoardProperty(CanvasElement &element, const char *key, const QString &value);
[[nodiscard]] bool boardFlag(const CanvasElement &element, const char *key);

[[nodiscard]] inline QRectF elementRect(const CanvasElement &e) { return QRectF(e.x, e.y, e.width, e.height); }

// Each coordinate to the nearest grid line, halves away from zero.
[[nodiscard]] QPointF snapToBoardGrid(QPointF point);

// Where a new note or group of `size` starting at `start` lands: moved by (24, 24) while it
// overlaps any element that is no group, at most 50 times.
[[nodiscard]] QPointF placeClearOfElements(const std::vector<CanvasElement> &elements, QPointF start, QSizeF size);

// Groups and ungrouped elements in rows of reading order from (100, 100), a new row past x 1500;
// members move with their group. Group frames are the caller's to recompute.
void arrangeBoardInRows(std::vector<CanvasElement> &elements);

// A guide on the moving rectangle's own edge or centre for every edge or centre of another
// rectangle within 6 units; equal guides are kept.
[[nodiscard]] std::vector<AlignmentGuide> computeAlignmentGuides(const QRectF &moving, const std::vector<QRectF> &others);

// Whether an element matches the board search (trimmed, any case); an empty search matches all.
[[nodiscard]] bool boardElementMatches(const CanvasElement &element, const QString &query);

// The first http, https or ftp address in the text, as typed; none without a scheme.
[[nodiscard]] std::optional<QString> firstBoardLink(const QString &text);

} // namespace brevadine::app
