// app/workspace/toolbar/tool_icons.h: the glyphs of the writing tools and of the toolbars'
// chevrons, drawn in the colour given on the 24-unit grid of the frame's icons.
#pragma once

#include "app/workspace/toolbar/writing_tool.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace brevadine::app {

void paintWritingToolIcon(QPainter &painter, WritingTool tool, const QRectF &box, const QColor &color);
// A chevron pointing right, turned by `degrees` clockwise about the box's centre.
void paintChevron(QPainter &painter, const QRectF &box, const QColor &color, double degrees);

} // namespace brevadine::app
