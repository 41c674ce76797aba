// richtext/editor/widgets/text_geometry.h: the values the editor's line queries trade in: a text
// position (an offset with the side of a break it belongs to), a text range, and a box of text with
// its direction.
#pragma once

#include "richtext/controller/text_selection.h"

#include <QRectF>

namespace brevadine::richtext {

struct TextPosition
{
    qsizetype offset = 0;
    // Upstream: the end of the row before a soft break, not the start of the next one.
    TextAffinity affinity = TextAffinity::Downstream;
    friend bool operator==(const TextPosition &, const TextPosition &) = default;
};

struct TextRange
{
    qsizetype start = -1;
    qsizetype end = -1;
    [[nodiscard]] bool isValid() const { return start >= 0 && end >= 0; }
    [[nodiscard]] bool isCollapsed() const { return start == end; }
    friend bool operator==(const TextRange &, const TextRange &) = default;
};

struct TextBox
{
    QRectF rect;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    friend bool operator==(const TextBox &, const TextBox &) = default;
};

// An end point of a selection as the selection handles place it.
struct TextSelectionPoint
{
    QPointF point;
    std::optional<Qt::LayoutDirection> direction;
    friend bool operator==(const TextSelectionPoint &, const TextSelectionPoint &) = default;
};

} // namespace brevadine::richtext
