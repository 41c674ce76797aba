// app/workspace/toolbar/review_glyphs.h: the glyphs of the comments, track changes and blog panels'
// buttons, drawn as lines in the colour given on a 24-unit grid scaled to the box.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace brevadine::app {

enum class ReviewGlyph {
    Reply,               // an arrow bending back to the left
    CheckCircle,         // a tick in a ring
    CheckCircleFilled,   // a tick cut out of a disc
    Delete,              // a bin with its lid
    Place,               // a map pin
    AddCircle,           // a plus in a ring
    RemoveCircle,        // a minus in a ring
    DoneAll,             // two ticks
    Close,               // ×
    Notes,               // three lines of falling length
    Code,                // angle brackets with a slash
};

void paintReviewGlyph(QPainter &painter, ReviewGlyph glyph, const QRectF &box, const QColor &color);

} // namespace brevadine::app
