// app/components/wrapped_lines.cpp
#include "app/components/wrapped_lines.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace brevadine::app {
namespace {

// The glyphs of [start, start + length) of a laid-out line, moved so that the first of them
// stands at the origin on the baseline.
QList<QGlyphRun> glyphsOf(const QTextLine &line, int start, int length)
{
    QList<QGlyphRun> runs = line.glyphRuns(start, length);
    const double left = start == line.textStart() ? line.x() : line.cursorToX(start);
    const QPointF baseline(left, line.y() + line.ascent());
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &at : positions)
            at -= baseline;
        run.setPositions(positions);
    }
    return runs;
}

// One line of its own, never wrapped: the cut last line.
QList<QGlyphRun> oneLine(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    QList<QGlyphRun> runs;
    if (line.isValid()) {
        line.setLineWidth(1e6);   // no wrapping: the width only has to hold the line
        line.setPosition(QPointF(0, 0));
        runs = glyphsOf(line, line.textStart(), line.textLength());
    }
    layout.endLayout();
    return runs;
}

// Leading and trailing white space of [start, start + length), which a line does not show.
std::pair<int, int> trimmedSpan(const QString &text, int start, int length)
{
    int end = start + length;
    while (start < end && text.at(start).isSpace())
        ++start;
    while (end > start && text.at(end - 1).isSpace())
        --end;
    return {start, end - start};
}

} // namespace

WrappedLines::WrappedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    const QFontMetrics metrics(font);
    m_ascent = metrics.ascent();
    m_lineHeight = metrics.height();
    if (maxLines < 1)
        return;
    if (text.isEmpty()) {   // an empty title still takes its line
        m_lines.append(QList<QGlyphRun>());
        m_texts.append(QString());
        return;
    }
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (m_lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        const bool last = m_lines.size() + 1 == maxLines;
        if (last && line.textStart() + line.textLength() < text.size()) {
            const QString cut = metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            m_lines.append(oneLine(cut, font));
            m_texts.append(cut);
        } else {
            // A text that fits whole is shown as written; the lines of a wrapped one lose the
            // spaces they break at.
            const bool whole = m_lines.isEmpty() && line.textLength() == text.size() && !text.contains(u'\n');
            const auto [start, length] = whole ? std::pair(0, int(text.size())) : trimmedSpan(text, line.textStart(), line.textLength());
            m_lines.append(length > 0 ? glyphsOf(line, start, length) : QList<QGlyphRun>());
            m_texts.append(text.mid(start, length));
        }
    }
    layout.endLayout();
}

int WrappedLines::paint(QPainter &painter, int x, int y, const QColor &color) const
{
    painter.setPen(color);
    for (const QList<QGlyphRun> &line : m_lines) {
        const QPointF baseline(x, y + m_ascent);
        for (const QGlyphRun &run : line)
            painter.drawGlyphRun(baseline, run);
        y += m_lineHeight;
    }
    return y;
}

} // namespace brevadine::app
