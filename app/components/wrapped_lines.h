// app/components/wrapped_lines.h: a short text wrapped into at most a few lines of a width, the
// last cut with an ellipsis, laid out once and kept as glyphs: painting it shapes nothing again,
// which a strip of thousands of cards made and painted as they scroll into view would feel.
#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QStringList>

class QPainter;

namespace brevadine::app {

class WrappedLines
{
public:
    WrappedLines() = default;
    WrappedLines(const QString &text, const QFont &font, int width, int maxLines);

    [[nodiscard]] int lineCount() const { return int(m_lines.size()); }
    [[nodiscard]] bool isEmpty() const { return m_lines.isEmpty(); }
    [[nodiscard]] const QStringList &texts() const { return m_texts; }   // what each line reads
    [[nodiscard]] int lineHeight() const { return m_lineHeight; }
    // Paints the lines down from (x, y), one line height apart; answers the y below the last.
    int paint(QPainter &painter, int x, int y, const QColor &color) const;

private:
    QList<QList<QGlyphRun>> m_lines;   // each line's glyphs, placed from its baseline's start
    QStringList m_texts;
    int m_ascent = 0;
    int m_lineHeight = 0;
};

} // namespace brevadine::app
