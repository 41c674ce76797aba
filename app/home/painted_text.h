// app/home/painted_text.h: text drawn by the home screens' painted cards and rows: at most a
// number of lines, the last one cut with an ellipsis.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace brevadine::app {

// Lays the text out in the box's width; returns the height used.
double paintLines(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, int maxLines);
// The height that paintLines would use.
[[nodiscard]] double linesHeight(double width, const QString &text, const QFont &font, int maxLines);

} // namespace brevadine::app
