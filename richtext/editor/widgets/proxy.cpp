// richtext/editor/widgets/proxy.cpp
#include "richtext/editor/widgets/proxy.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <cmath>

namespace brevadine::richtext {

LineMetrics lineMetrics(const TextStyle &style)
{
    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    LineMetrics result{metrics.ascent(), metrics.descent()};
    // A missing, zero or negative height keeps the font's own metrics, and the check on the font's
    // height keeps the division below from dividing by zero.
    if (style.height && *style.height > 0 && result.height() > 0) {
        const double size = style.size.value_or(QFontInfo(font).pixelSize());
        const double total = *style.height * size;
        // Ascent 12 and descent 4 with size 16 and height 1.5 make a total of 24, shared out as 18
        // and 6. Both values are worked out before result is overwritten.
        result = {total * result.ascent / result.height(), total * result.descent / result.height()};
    }
    return result;
}

namespace {

QTextOption::WrapMode wrap() { return QTextOption::WrapAtWordBoundaryOrAnywhere; }

// Start and end follow the direction; Qt is told the side itself, since a bare layout does not
// mirror its alignment for right-to-left text.
Qt::Alignment qtAlignment(TextAlign align, Qt::LayoutDirection direction)
{
    const bool rtl = direction == Qt::RightToLeft;
    switch (align) {
    case TextAlign::Start: return Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    case TextAlign::Center: return Qt::AlignHCenter;
    case TextAlign::End: return Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
    case TextAlign::Justify: return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

bool hasWavyUnderline(const TextStyle &style)
{
    return style.decoration && style.decoration->underline && style.decorationStyle == TextDecorationStyle::Wavy;
}

} // namespace

RenderParagraphProxy::RenderParagraphProxy() = default;
RenderParagraphProxy::~RenderParagraphProxy() = default;

bool RenderParagraphProxy::setContent(ParagraphContent content)
{
    // While a layout is pending, equal content is taken as well and answers true; this includes
    // the first call, since m_dirty starts out true.
    if (!m_dirty && content == m_content)
        return false;
    m_content = std::move(content);
    m_dirty = true;
    // The segments point into the old content.
    m_segments.clear();
    // Without rows, the caret, point and baseline queries take their early answers until the next
    // layout instead of reading stale geometry.
    m_rows.clear();
    return true;
}

bool RenderParagraphProxy::setPreedit(Preedit preedit)
{
    // Inactive preedits are reduced to the default one, so that two of them compare equal whatever
    // cursor or formats they carry, and clearing twice does not cause a second layout.
    if (!preedit.isActive())
        preedit = Preedit();
    if (preedit == m_preedit)
        return false;
    m_preedit = std::move(preedit);
    m_dirty = true;
    m_segments.clear();
    m_rows.clear();
    return true;
}

// Expects m_text and m_segments fresh from flatten(), holding the content alone. With one run of 0
// to 10 and a two-character preedit at 4, the run becomes 0 to 4, the preedit takes 4 to 6 and the
// rest moves to 6 to 12.
void RenderParagraphProxy::insertPreedit()
{
    m_preeditStart = -1;
    if (!m_preedit.isActive())
        return;
    const qsizetype at = std::clamp<qsizetype>(m_preedit.offset, 0, m_text.size());
    const qsizetype length = m_preedit.text.size();
    // The run the preedit falls inside is cut in two around it.
    for (size_t i = 0; i < m_segments.size(); ++i) {
        Segment &segment = m_segments[i];
        // A preedit at the edge of a run needs no cut, and a placeholder is left whole because its
        // glyphs live in a layout of their own.
        if (segment.script || segment.start >= at || segment.start + segment.length <= at)
            continue;
        Segment rest;
        rest.start = at;
        rest.length = segment.start + segment.length - at;
        rest.span = segment.span;
        rest.style = segment.style;
        rest.metrics = segment.metrics;
        segment.length = at - segment.start;
        // The insertion can move the vector's storage, so the segment reference must not be used
        // after it. Segments do not overlap, so no other one can hold the offset and the loop can
        // stop.
        m_segments.insert(m_segments.begin() + qsizetype(i) + 1, std::move(rest));
        break;
    }
    // It takes the style of the text before it, where the committed text will go.
    const Segment *before = segmentAt(at - 1);
    const Segment *after = segmentAt(at);
    const Segment *neighbour = before && !before->script ? before : after && !after->script ? after : nullptr;
    Segment preedit;
    preedit.start = at;
    preedit.length = length;
    preedit.style = neighbour ? neighbour->style : m_content.lineStyle;
    preedit.metrics = lineMetrics(preedit.style);
    for (Segment &segment : m_segments)
        if (segment.start >= at)
            segment.start += length;
    // The segments that began at the preedit's offset have just moved past it, so the preedit
    // lands in front of them and the vector stays sorted by start, which the binary search in
    // segmentAt() relies on.
    const auto place = std::find_if(m_segments.begin(), m_segments.end(), [at](const Segment &segment) { return segment.start > at; });
    m_segments.insert(place, std::move(preedit));
    m_text.insert(at, m_preedit.text);
    m_preeditStart = at;
}

// With a two-character preedit at 4 and its cursor at 1, offset 3 stays 3, offset 4 becomes 5
// (inside the preedit) and offset 5 becomes 7.
qsizetype RenderParagraphProxy::caretToLayout(qsizetype offset) const
{
    if (m_preeditStart < 0 || offset < m_preeditStart)
        return offset;
    return offset == m_preeditStart ? offset + std::clamp<qsizetype>(m_preedit.cursor, 0, m_preedit.text.size())
                                    : offset + m_preedit.text.size();
}

// A range that starts at the preedit's offset starts after it: with two characters at 4, a start
// of 4 becomes 6. The composed text is thus left out of the range.
qsizetype RenderParagraphProxy::rangeStartToLayout(qsizetype offset) const
{
    return m_preeditStart < 0 || offset < m_preeditStart ? offset : offset + m_preedit.text.size();
}

// The counterpart for ends: an end at the preedit's offset stays in front of it. With two
// characters at 4, the range 2 to 4 is unchanged, while 2 to 6 becomes 2 to 8 and spans the
// preedit.
qsizetype RenderParagraphProxy::rangeEndToLayout(qsizetype offset) const
{
    return m_preeditStart < 0 || offset <= m_preeditStart ? offset : offset + m_preedit.text.size();
}

qsizetype RenderParagraphProxy::fromLayout(qsizetype position) const
{
    if (m_preeditStart < 0 || position <= m_preeditStart)
        return position;
    // Every position inside the preedit falls back to its offset: with two characters at 4, both 5
    // and 6 give 4, and 7 gives 5.
    return std::max(m_preeditStart, position - m_preedit.text.size());
}

// Appends a span's own text before its children's, depth first, so the segments come out in text
// order without gaps. A span without text adds no segment but still passes its merged style down.
void RenderParagraphProxy::flatten(const TextSpan &span, const TextStyle &inherited)
{
    const TextStyle style = span.style ? inherited.merge(*span.style) : inherited;
    if (!span.text.isEmpty()) {
        Segment segment;
        segment.start = m_text.size();
        segment.length = span.text.size();
        segment.span = &span;
        segment.style = style;
        if (span.placeholder) {
            // The placeholder sits on the baseline: all of its height is above it.
            const TextStyle own = style.merge(span.placeholder->style);
            const LineMetrics metrics = lineMetrics(own);
            segment.style = own;
            segment.metrics = {metrics.height(), 0.0};
            // The shift moves the placeholder's baseline up by its descent, so that its lower edge
            // rests on the row's baseline. With ascent 9, descent 3 and no shift of its own, the
            // metrics are 12 and 0 and the shift is -3, which is upwards.
            segment.shift = span.placeholder->shift - metrics.descent;
            segment.script = std::make_unique<QTextLayout>(span.text, own.font());
            QTextCharFormat format = own.charFormat();
            segment.script->setFormats({QTextLayout::FormatRange{0, int(span.text.size()), format}});
            segment.script->beginLayout();
            segment.script->createLine();
            segment.script->endLayout();
        } else {
            segment.metrics = lineMetrics(style);
        }
        m_text += span.text;
        // Moved, because the segment owns its placeholder layout through a unique_ptr and cannot
        // be copied.
        m_segments.push_back(std::move(segment));
    }
    for (const TextSpan &child : span.children)
        flatten(child, style);
}

void RenderParagraphProxy::layout(double maxWidth)
{
    if (needsLayout(maxWidth))
        relayout(maxWidth);
}

// The order matters: flatten() builds the text and segments, insertPreedit() shifts them, and the
// formats and rows are then read from the result. The width is stored as offered, so needsLayout()
// compares like with like.
void RenderParagraphProxy::relayout(double maxWidth)
{
    ++m_layoutCount;
    m_dirty = false;
    m_width = maxWidth;
    m_text.clear();
    m_segments.clear();
    // The spans start from an empty style, not from the line style, which serves for the rows'
    // minimum height, the layout's font and a preedit without a neighbour.
    flatten(m_content.span, TextStyle());
    insertPreedit();
    m_prototype = lineMetrics(m_content.lineStyle);

    QList<QTextLayout::FormatRange> formats;
    formats.reserve(qsizetype(m_segments.size()));
    for (const Segment &segment : m_segments) {
        QTextCharFormat format = segment.style.charFormat();
        // The placeholder's characters stay in the main layout, transparent, so that they take up
        // width and have caret positions; paint() puts the visible glyphs on top.
        if (segment.script) {
            // Measured here, drawn by its own layout, raised or lowered.
            format.setForeground(Qt::transparent);
            format.setFontUnderline(false);
            format.setFontStrikeOut(false);
            format.clearBackground();
            QFont font = segment.style.font();
            font.setKerning(false);
            format.setFont(font, QTextCharFormat::FontPropertiesAll);
        }
        if (hasWavyUnderline(segment.style))
            format.setFontUnderline(false);   // drawn after the text, at the style's thickness
        // flatten() gives each segment its span, so the one without a span is the preedit.
        if (segment.start == m_preeditStart && !segment.span) {
            // The input method's own marks (the clause being converted) over the run's look.
            if (m_preedit.formats.isEmpty())
                format.setFontUnderline(true);
            formats.append({int(segment.start), int(segment.length), format});
            for (const QTextLayout::FormatRange &range : m_preedit.formats) {
                QTextCharFormat marked = format;
                marked.merge(range.format);
                // Marks that reach outside the preedit are trimmed: in a text of 3, a mark at 2 of
                // length 5 covers 2 to 3, and a mark at 5 is dropped as empty.
                const int from = std::clamp(range.start, 0, int(segment.length));
                const int to = std::clamp(range.start + range.length, from, int(segment.length));
                if (to > from)
                    formats.append({int(segment.start) + from, to - from, marked});
            }
            continue;
        }
        formats.append({int(segment.start), int(segment.length), format});
    }
    m_layout.clearLayout();
    m_layout.setText(m_text);
    m_layout.setFont(m_content.lineStyle.font());
    QTextOption option(qtAlignment(m_content.align, m_content.direction));
    option.setTextDirection(m_content.direction);
    option.setWrapMode(wrap());
    m_layout.setTextOption(option);
    m_layout.setFormats(formats);
    m_layout.setCacheEnabled(true);

    m_rows.clear();
    m_layout.beginLayout();
    // Creates lines until the text is used up. Empty text still gives one line, hence one row of
    // the line style's height.
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine())
        line.setLineWidth(std::max(0.0, maxWidth));
    m_layout.endLayout();

    // Every row is at least one row of the line style; taller runs make it taller.
    double top = 0.0;
    size_t first = 0;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        QTextLine line = m_layout.lineAt(i);
        const qsizetype start = line.textStart();
        const qsizetype end = start + line.textLength();
        double ascent = m_prototype.ascent;
        double descent = m_prototype.descent;
        // Both rows and segments run in text order, so first only moves forward. A run that
        // continues from the row above ends after start, is not skipped and counts for this row
        // too.
        while (first < m_segments.size() && m_segments[first].start + m_segments[first].length <= start)
            ++first;
        for (size_t s = first; s < m_segments.size() && m_segments[s].start < end; ++s) {
            ascent = std::max(ascent, m_segments[s].metrics.ascent);
            descent = std::max(descent, m_segments[s].metrics.descent);
        }
        // Puts Qt's baseline on the row's. If the line style has ascent 12 and descent 4 and a run
        // has 18 and 6, the row is 24 high with its baseline at 18; a Qt ascent of 15 then moves
        // the line down by 3.
        line.setPosition(QPointF(0.0, top + ascent - line.ascent()));
        m_rows.push_back(Row{top, ascent, ascent + descent});
        top += ascent + descent;
    }
    m_size = QSizeF(std::max(0.0, maxWidth), top);
}

// With rows covering 0 to 5 and 5 to 9, offset 5 belongs to the second row downstream and to the
// first upstream. Offsets at or past the end of the text answer the last row.
int RenderParagraphProxy::rowForOffset(TextPosition position) const
{
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const qsizetype end = line.textStart() + line.textLength();
        const bool last = i + 1 == m_layout.lineCount();
        if (position.offset < end || last)
            return i;
        // At a soft break the upstream side is the end of this row.
        if (position.offset == end && position.affinity == TextAffinity::Upstream)
            return i;
    }
    return 0;
}

// A point above the paragraph answers the first row and one below it the last. Without rows the
// result is -1, so callers check for rows first.
int RenderParagraphProxy::rowAt(double y) const
{
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (y < m_rows[size_t(i)].top + m_rows[size_t(i)].height)
            return i;
    return int(m_rows.size()) - 1;
}

// Finds the last segment starting at or before the offset. Its end is exclusive: with runs 0 to 4
// and 4 to 6, offset 4 is in the second. Negative offsets and those at or past the end give null.
const RenderParagraphProxy::Segment *RenderParagraphProxy::segmentAt(qsizetype offset) const
{
    const auto it = std::upper_bound(m_segments.begin(), m_segments.end(), offset,
                                     [](qsizetype value, const Segment &segment) { return value < segment.start; });
    if (it == m_segments.begin())
        return nullptr;
    const Segment &segment = *std::prev(it);
    return offset < segment.start + segment.length ? &segment : nullptr;
}

const RenderParagraphProxy::Segment *RenderParagraphProxy::caretSegment(TextPosition position) const
{
    // The character the caret stands against: the one after it, or at an end the one before.
    const bool before = position.affinity == TextAffinity::Upstream || position.offset >= m_text.size();
    const Segment *segment = segmentAt(before ? position.offset - 1 : position.offset);
    return segment ? segment : segmentAt(position.offset - 1);
}

QPointF RenderParagraphProxy::getOffsetForCaret(TextPosition position, const QRectF &) const
{
    if (m_rows.empty())
        return {};
    // The caret is mapped into the laid-out text first, since rows and segments count the
    // preedit's characters.
    position.offset = caretToLayout(position.offset);
    const int row = rowForOffset(position);
    const QTextLine line = m_layout.lineAt(row);
    const double x = line.cursorToX(int(std::clamp<qsizetype>(position.offset, 0, m_text.size())));
    const Row &metrics = m_rows[size_t(row)];
    const Segment *segment = caretSegment(position);
    const double ascent = segment && !segment->script ? segment->metrics.ascent : metrics.ascent;
    // The caret hangs from the row's baseline by its run's ascent: in a row of ascent 18, a run of
    // ascent 12 puts it 6 below the row's top. Beside a placeholder, or without a segment, it
    // starts at the row's top.
    return {x, metrics.top + metrics.ascent - std::min(ascent, metrics.ascent)};
}

double RenderParagraphProxy::getFullHeightForCaret(TextPosition position) const
{
    if (m_rows.empty())
        return m_prototype.height();
    position.offset = caretToLayout(position.offset);
    const Segment *segment = caretSegment(position);
    // Matches getOffsetForCaret(): where that starts the caret at the row's top, the height is the
    // whole row's.
    if (!segment || segment->script)
        return m_rows[size_t(rowForOffset(position))].height;
    return segment->metrics.height();
}

TextPosition RenderParagraphProxy::getPositionForOffset(QPointF point) const
{
    TextPosition position = layoutPositionAt(point);
    position.offset = fromLayout(position.offset);
    return position;
}

// Answers in positions of the laid-out text; spanAt() needs these to look up segments, while
// getPositionForOffset() maps them back to the content.
TextPosition RenderParagraphProxy::layoutPositionAt(QPointF point) const
{
    if (m_rows.empty())
        return {};
    const int row = rowAt(point.y());
    const QTextLine line = m_layout.lineAt(row);
    const int between = line.xToCursor(point.x(), QTextLine::CursorBetweenCharacters);
    const int on = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    // A point on the trailing half of a character lands after it, on that character's side.
    const bool upstream = between > on || (between == line.textStart() + line.textLength() && row + 1 < int(m_rows.size()));
    return {between, upstream && between > 0 ? TextAffinity::Upstream : TextAffinity::Downstream};
}

// In "ab cd", offset 1 gives 0 to 2 and offset 2 gives the space, 2 to 3. The end of the text, 5,
// takes the word before it, 3 to 5.
TextRange RenderParagraphProxy::getWordBoundary(TextPosition position) const
{
    const qsizetype offset = std::clamp<qsizetype>(caretToLayout(position.offset), 0, m_text.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_text);
    finder.setPosition(offset);
    qsizetype start = offset;
    if (!finder.isAtBoundary() || offset == m_text.size())
        start = std::max<qsizetype>(0, finder.toPreviousBoundary());
    // The search backwards may have moved the finder, so it is set again before looking forwards.
    finder.setPosition(offset);
    qsizetype end = offset == m_text.size() ? offset : finder.toNextBoundary();
    if (end < 0)
        end = m_text.size();
    return {fromLayout(start), fromLayout(end)};
}

QList<TextBox> RenderParagraphProxy::getBoxesForSelection(const TextSelection &selection) const
{
    QList<TextBox> boxes;
    const qsizetype start = std::max<qsizetype>(0, rangeStartToLayout(selection.start()));
    const qsizetype end = std::min(rangeEndToLayout(selection.end()), m_text.size());
    // Start can lie past end after the mapping, as for a collapsed selection at the preedit; the
    // condition then yields no boxes.
    for (int i = 0; i < m_layout.lineCount() && start < end; ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const qsizetype from = std::max<qsizetype>(start, line.textStart());
        const qsizetype to = std::min<qsizetype>(end, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        const Row &row = m_rows[size_t(i)];
        const qsizetype before = boxes.size();
        for (const QGlyphRun &run : line.glyphRuns(int(from), int(to - from))) {
            const QRectF bounds = run.boundingRect();
            const Qt::LayoutDirection direction = run.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
            // The width comes from the glyphs but top and height from the row, so boxes of
            // different fonts line up.
            TextBox box{QRectF(bounds.left(), row.top, bounds.width(), row.height), direction};
            // Runs split by font only: rejoin neighbours of one direction.
            if (boxes.size() > before) {
                TextBox &previous = boxes.last();
                if (previous.direction == direction && std::abs(previous.rect.right() - box.rect.left()) < 0.5) {
                    previous.rect.setRight(box.rect.right());
                    continue;
                }
                if (previous.direction == direction && std::abs(box.rect.right() - previous.rect.left()) < 0.5) {
                    previous.rect.setLeft(box.rect.left());
                    continue;
                }
            }
            boxes.append(box);
        }
        if (boxes.size() == before) {
            // Characters without glyphs (spaces at a break): their edges still mark the range.
            const double a = line.cursorToX(int(from));
            const double b = line.cursorToX(int(to));
            boxes.append({QRectF(std::min(a, b), row.top, std::abs(b - a), row.height),
                          m_content.direction});
        }
    }
    return boxes;
}

double RenderParagraphProxy::distanceToBaseline() const
{
    return m_rows.empty() ? m_prototype.ascent : m_rows.front().ascent;
}

double RenderParagraphProxy::minIntrinsicWidth() const { return m_layout.minimumWidth(); }
double RenderParagraphProxy::maxIntrinsicWidth() const { return m_layout.maximumWidth(); }

const TextSpan *RenderParagraphProxy::spanAt(QPointF point) const
{
    if (m_rows.empty() || point.y() < 0 || point.y() >= m_size.height())
        return nullptr;
    const TextPosition position = layoutPositionAt(point);
    // Upstream means that the point was on the character before the position, so that one is
    // looked up. The preedit has no span and answers null.
    const qsizetype offset = position.affinity == TextAffinity::Upstream ? position.offset - 1 : position.offset;
    const Segment *segment = segmentAt(offset);
    return segment ? segment->span : nullptr;
}

// Qt draws its wave at the font's line width, too thin to mark a misspelling: the wave is drawn
// here, along each row the segment covers.
void RenderParagraphProxy::paintWavyUnderline(QPainter &painter, QPointF offset, const Segment &segment) const
{
    const double thickness = segment.style.decorationThickness.value_or(1.0);
    const double halfWave = 2.0 * thickness;
    const double below = QFontMetricsF(segment.style.font()).underlinePos() + thickness;
    QPen pen(segment.style.decorationColor.value_or(segment.style.color.value_or(Qt::black)), thickness);
    pen.setCapStyle(Qt::RoundCap);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qsizetype end = segment.start + segment.length;
    // Starts at the row that holds the segment's first character and stops at the first row
    // beginning at or after its end.
    for (int row = rowForOffset({segment.start, TextAffinity::Downstream}); row < m_layout.lineCount(); ++row) {
        const QTextLine line = m_layout.lineAt(row);
        const qsizetype from = std::max<qsizetype>(segment.start, line.textStart());
        const qsizetype to = std::min<qsizetype>(end, line.textStart() + line.textLength());
        if (from >= end)
            break;
        if (from >= to)
            continue;
        const double a = line.cursorToX(int(from));
        const double b = line.cursorToX(int(to));
        const double left = offset.x() + std::min(a, b);
        const double right = offset.x() + std::max(a, b);
        const double y = offset.y() + m_rows[size_t(row)].top + m_rows[size_t(row)].ascent + below;
        QPainterPath wave(QPointF(left, y));
        bool up = true;
        // Each step is one arch, alternately above and below y, and the last is cut off at the
        // right edge. With thickness 1 and a width of 5 the arches span 0 to 2, 2 to 4 and 4 to 5.
        for (double x = left; x < right; x += halfWave) {
            const double next = std::min(x + halfWave, right);
            wave.quadTo(QPointF((x + next) / 2, up ? y - thickness : y + thickness), QPointF(next, y));
            up = !up;
        }
        painter.drawPath(wave);
    }
    painter.restore();
}

void RenderParagraphProxy::paint(QPainter &painter, QPointF offset) const
{
    // The main layout goes first, so waves and placeholder glyphs are drawn over its text and
    // backgrounds.
    m_layout.draw(&painter, offset);
    for (const Segment &segment : m_segments) {
        if (hasWavyUnderline(segment.style))
            paintWavyUnderline(painter, offset, segment);
        if (!segment.script)
            continue;
        const int row = rowForOffset({segment.start, TextAffinity::Downstream});
        const QTextLine line = m_layout.lineAt(row);
        const double a = line.cursorToX(int(segment.start));
        const double b = line.cursorToX(int(segment.start + segment.length));
        const QTextLine own = segment.script->lineAt(0);
        const double baseline = m_rows[size_t(row)].top + m_rows[size_t(row)].ascent + segment.shift;
        // In right-to-left text the segment's start is its right edge, so the smaller x is taken.
        // The layout draws from its top, so its own ascent is subtracted to bring its baseline to
        // the computed one.
        segment.script->draw(&painter, offset + QPointF(std::min(a, b), baseline - own.ascent()));
    }
}

} // namespace brevadine::richtext
