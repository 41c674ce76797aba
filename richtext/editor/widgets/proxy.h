// richtext/editor/widgets/proxy.h: the paragraph of one editor line, laid out with one QTextLayout
// that paints it and answers every position, caret and selection question about it, so what is
// measured is what is drawn; and the baseline the editor reports for its content.
// The layout is kept until the content or the width changes.
#pragma once

#include "richtext/editor/widgets/text_geometry.h"
#include "richtext/editor/widgets/text_span.h"

#include <QMarginsF>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;

namespace brevadine::richtext {

enum class TextAlign { Start, Center, End, Justify };

// What a text line builds: its spans, the line style (the rows' minimum height and the caret's
// height come from it, never from the text), the alignment and the direction.
struct ParagraphContent
{
    TextSpan span;
    TextStyle lineStyle;
    TextAlign align = TextAlign::Start;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    quint64 key = 0;   // a new key lays the paragraph out anew even when nothing else changed
    friend bool operator==(const ParagraphContent &, const ParagraphContent &) = default;
};

// What the input method is composing: shown inside the paragraph at an offset, underlined, with
// the caret inside it, and never part of the document. Offsets count like the receiver's
// positions (the document's for the editor, the line's for a paragraph).
struct Preedit
{
    qsizetype offset = -1;   // negative: nothing is composed
    QString text;
    int cursor = 0;          // the caret, inside text
    QList<QTextLayout::FormatRange> formats;   // the input method's, relative to text; none: underlined
    [[nodiscard]] bool isActive() const { return offset >= 0 && !text.isEmpty(); }
    friend bool operator==(const Preedit &, const Preedit &) = default;
};

// The space a style's line takes above and below its baseline: the font's ascent and descent, or,
// with a height, that multiple of the size shared out in the same proportion.
struct LineMetrics
{
    double ascent = 0.0;
    double descent = 0.0;
    [[nodiscard]] double height() const { return ascent + descent; }
};
[[nodiscard]] LineMetrics lineMetrics(const TextStyle &style);

// The body of a line: what the editable line asks of it.
class RenderParagraphProxy
{
public:
    RenderParagraphProxy();
    ~RenderParagraphProxy();
    RenderParagraphProxy(const RenderParagraphProxy &) = delete;
    RenderParagraphProxy &operator=(const RenderParagraphProxy &) = delete;

    // True when the content differs from the current one; the next layout then lays it out anew.
    bool setContent(ParagraphContent content);
    [[nodiscard]] const ParagraphContent &content() const { return m_content; }
    // The text as laid out: the content's, with the preedit inside it.
    [[nodiscard]] const QString &text() const { return m_text; }
    // Shown from the next layout on; true when it differs from the current one. Every position
    // the paragraph takes or gives stays a position of the content: the caret at the preedit's
    // offset stands at the preedit's own caret, a point on the preedit answers its offset.
    bool setPreedit(Preedit preedit);
    [[nodiscard]] const Preedit &preedit() const { return m_preedit; }

    // Takes the whole width offered (the text wraps inside it). Lays out only after a change of
    // content or width.
    void layout(double maxWidth);
    [[nodiscard]] bool needsLayout(double maxWidth) const { return m_dirty || maxWidth != m_width; }
    [[nodiscard]] QSizeF size() const { return m_size; }
    // How often the text was laid out: the editor's tests count relayouts with it.
    [[nodiscard]] int layoutCount() const { return m_layoutCount; }

    // One row of the line style: the caret's height and an empty line's height, whatever the text.
    [[nodiscard]] double preferredLineHeight() const { return m_prototype.height(); }
    // Top left of the caret at position, which is local to the line.
    [[nodiscard]] QPointF getOffsetForCaret(TextPosition position, const QRectF &caretPrototype) const;
    [[nodiscard]] TextPosition getPositionForOffset(QPointF point) const;
    [[nodiscard]] double getFullHeightForCaret(TextPosition position) const;
    [[nodiscard]] TextRange getWordBoundary(TextPosition position) const;
    // Boxes as tall as the tallest run of their row.
    [[nodiscard]] QList<TextBox> getBoxesForSelection(const TextSelection &selection) const;
    [[nodiscard]] double distanceToBaseline() const;
    [[nodiscard]] double minIntrinsicWidth() const;
    [[nodiscard]] double maxIntrinsicWidth() const;
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    // The span under a point, for taps and the pointer; none outside the text.
    [[nodiscard]] const TextSpan *spanAt(QPointF point) const;

    void paint(QPainter &painter, QPointF offset) const;

private:
    struct Segment
    {
        qsizetype start = 0;
        qsizetype length = 0;
        const TextSpan *span = nullptr;   // into m_content, which stays while the segments do
        TextStyle style;
        LineMetrics metrics;
        std::unique_ptr<QTextLayout> script;   // a placeholder's own glyphs
        double shift = 0.0;
    };
    struct Row
    {
        double top = 0.0;
        double ascent = 0.0;
        double height = 0.0;
    };

    void flatten(const TextSpan &span, const TextStyle &inherited);
    void insertPreedit();
    // Content positions to positions of the laid-out text, and back.
    [[nodiscard]] qsizetype caretToLayout(qsizetype offset) const;
    [[nodiscard]] qsizetype rangeStartToLayout(qsizetype offset) const;
    [[nodiscard]] qsizetype rangeEndToLayout(qsizetype offset) const;
    [[nodiscard]] qsizetype fromLayout(qsizetype position) const;
    [[nodiscard]] TextPosition layoutPositionAt(QPointF point) const;
    void relayout(double maxWidth);
    [[nodiscard]] int rowForOffset(TextPosition position) const;
    void paintWavyUnderline(QPainter &painter, QPointF offset, const Segment &segment) const;
    [[nodiscard]] int rowAt(double y) const;
    [[nodiscard]] const Segment *segmentAt(qsizetype offset) const;
    [[nodiscard]] const Segment *caretSegment(TextPosition position) const;

    ParagraphContent m_content;
    Preedit m_preedit;
    qsizetype m_preeditStart = -1;   // where the laid-out text holds it; negative: it holds none
    QString m_text;
    std::vector<Segment> m_segments;
    LineMetrics m_prototype;
    QTextLayout m_layout;
    std::vector<Row> m_rows;
    QSizeF m_size;
    double m_width = -1.0;
    bool m_dirty = true;
    int m_layoutCount = 0;
};

// The editor reports as its baseline the baseline of one row of paragraph text at the top of its
// content, whatever the padding above it.
class RenderBaselineProxy
{
public:
    void setTextStyle(const TextStyle &style) { m_style = style; }
    void setPadding(const QMarginsF &padding) { m_padding = padding; }
    [[nodiscard]] double distanceToBaseline() const { return lineMetrics(m_style).ascent; }

private:
    TextStyle m_style;
    QMarginsF m_padding;   // kept for the editor's layout; it never moves the baseline
};

} // namespace brevadine::richtext
