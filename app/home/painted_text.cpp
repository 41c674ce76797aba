// app/home/painted_text.cpp
#include "app/home/painted_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace brevadine::app {
namespace {

// Each line's text, the last one elided when the text runs on.
QStringList layLines(double width, const QString &text, const QFont &font, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // createLine and setLineWidth only work between beginLayout and endLayout. The width must be
    // set before the line's start and length are read, because it decides how much text the line
    // takes and where the next one begins.
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last allowed line takes everything from its start to the end of the text, not just
        // its own wrapped part; otherwise the elision would have nothing to cut and the reader
        // would not see that text is missing. A rest that fits comes back without an ellipsis. The
        // limit needs maxLines to be at least 1.
        if (int(lines.size()) == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

// Draws with the painter's current pen, so the caller sets the colour first; the font stays set
// afterwards. The box's height neither limits nor clips the lines.
double paintLines(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, int maxLines)
{
    const QStringList lines = layLines(box.width(), text, font, maxLines);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    double y = box.top();
    for (const QString &line : lines) {
        painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.height();
    }
    return y - box.top();
}

double linesHeight(double width, const QString &text, const QFont &font, int maxLines)
{
    return double(layLines(width, text, font, maxLines).size()) * QFontMetricsF(font).height();
}

} // namespace brevadine::app
