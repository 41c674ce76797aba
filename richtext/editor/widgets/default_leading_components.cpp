// richtext/editor/widgets/default_leading_components.cpp
#include "richtext/editor/widgets/default_leading_components.h"

#include "richtext/editor/widgets/proxy.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace brevadine::richtext {

namespace {

// Makes and draws the marks in the indent before list and code lines: a text mark or a check box.
// The builders at the end choose the mark from a line's config and return null when a needed field
// is absent. layout() has to run before paint() and hitTest(), because it stores the size or box
// rectangle they read. The check box fixes its side in layout(), so its text direction must be set
// before that, while a text mark reads the direction only when painting.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

RichTextMark::RichTextMark(QString text, TextStyle textStyle, double width, double padding)
    : m_text(std::move(text)), m_textStyle(std::move(textStyle)), m_width(width), m_padding(padding)
{
}

// Keeps the full width but caps the height at one text line: a style 20 high under a maxHeight of
// 100 gives a box 20 high.
QSizeF RichTextMark::layout(double width, double maxHeight)
{
    // The line gives the mark exactly its indent; the mark's own width matters only where the two differ.
    m_size = QSizeF(width, std::min(maxHeight, lineMetrics(m_textStyle).height()));
    return m_size;
}

void RichTextMark::paint(QPainter &painter, QPointF offset) const
{
    const QFont font = m_textStyle.font();
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(m_text);
    // Left to right, the text ends one padding short of the right edge: width 32, padding 8 and
    // text 10 wide give x = 14. Text too wide for the box makes x negative and runs out on the
    // left.
    const double x = m_direction == Qt::LeftToRight ? m_size.width() - m_padding - textWidth : m_padding;
    painter.save();
    painter.setFont(font);
    painter.setPen(m_textStyle.color.value_or(Qt::black));
    // drawText() takes the baseline, so the ascent is added to put the top of the text line at
    // offset.
    painter.drawText(offset + QPointF(x, lineMetrics(m_textStyle).ascent), m_text);
    painter.restore();
}

void RichTextMark::setTextDirection(Qt::LayoutDirection direction)
{
    m_direction = direction;
}

bool RichTextMark::hitTest(QPointF local) const
{
    return QRectF(QPointF(), m_size).contains(local);
}

double RichTextMark::intrinsicWidth(double) const
{
    return QFontMetricsF(m_textStyle.font()).horizontalAdvance(m_text) + m_padding;
}

RichBulletPoint::RichBulletPoint(TextStyle textStyle, double width, double padding)
    : RichTextMark(QStringLiteral("•"), std::move(textStyle), width, padding)
{
}

RichNumberPoint::RichNumberPoint(const QString &index, TextStyle textStyle, double width, double padding)
    : RichTextMark(index + u'.', std::move(textStyle), width, padding)
{
}

RichCheckboxPoint::RichCheckboxPoint(double size, bool value, bool enabled, std::function<void(bool)> onChanged,
                                     CheckboxColors colors)
    : m_size(size), m_value(value), m_enabled(enabled), m_onChanged(std::move(onChanged)), m_colors(std::move(colors))
{
}

// A checked, enabled box has one colour for fill and border; checked but disabled, the border's
// alpha is 0 and only the half-transparent fill shows. An unchecked box tells the two states apart
// by its border alone, 0.5 against 0.3.
CheckboxLook RichCheckboxPoint::look() const
{
    if (m_value)
        return m_enabled ? CheckboxLook{m_colors.primary, m_colors.primary}
                         : CheckboxLook{withAlpha(m_colors.onSurface, 0.5), withAlpha(m_colors.onSurface, 0.0)};
    return {m_colors.surface, withAlpha(m_colors.onSurface, m_enabled ? 0.5 : 0.3)};
}

QSizeF RichCheckboxPoint::layout(double width, double maxHeight)
{
    // Centred on the end side, half a box away from the text.
    const double height = std::max(maxHeight, m_size);
    // With a width of 40 and a box of 16, x is 16 left to right, leaving 8 free before the text;
    // right to left it is 8.
    const double x = m_direction == Qt::LeftToRight ? width - m_size / 2 - m_size : m_size / 2;
    // The height is at least the box's, so y is never negative: a height of 24 puts a box of 16 at
    // y = 4.
    m_box = QRectF(x, (height - m_size) / 2, m_size, m_size);
    return {width, height};
}

void RichCheckboxPoint::setTextDirection(Qt::LayoutDirection direction)
{
    m_direction = direction;
}

void RichCheckboxPoint::paint(QPainter &painter, QPointF offset) const
{
    const CheckboxLook colors = look();
    // A stroke is centred on its path, so half a unit inwards keeps the border within m_box.
    const QRectF box = m_box.translated(offset).adjusted(0.5, 0.5, -0.5, -0.5);   // the border's width is 1
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.border, 1.0));
    painter.setBrush(colors.fill);
    painter.drawRoundedRect(box, 2, 2);
    if (m_value) {
        QPainterPath check;   // a tick inside the box
        check.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        check.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
        check.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
        painter.setPen(QPen(m_colors.onPrimary, std::max(1.5, m_size / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Without this the fill brush would still be set and drawPath() would fill the open tick
        // as a triangle.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    }
    painter.restore();
}

bool RichCheckboxPoint::hitTest(QPointF local) const
{
    return m_box.contains(local);
}

double RichCheckboxPoint::intrinsicWidth(double) const
{
    return m_size + m_size / 2;
}

// Leaves m_value alone and only reports the wanted value. A hit on an enabled box returns true
// even when no callback is set.
bool RichCheckboxPoint::tap(QPointF local)
{
    if (!m_enabled || !m_box.contains(local))
        return false;
    if (m_onChanged)
        m_onChanged(!m_value);
    return true;
}

std::unique_ptr<LeadingBox> bulletPointLeading(const LeadingConfig &config)
{
    if (!config.textStyle || !config.width || !config.padding)
        return nullptr;
    return std::make_unique<RichBulletPoint>(*config.textStyle, *config.width, *config.padding);
}

std::unique_ptr<LeadingBox> codeBlockLineNumberLeading(const LeadingConfig &config)
{
    // The number may be absent even when the style fields are set, and then the line gets no mark.
    const std::optional<QString> number = config.getIndexNumberByIndent();
    if (!number || !config.textStyle || !config.width || !config.padding)
        return nullptr;
    return std::make_unique<RichNumberPoint>(*number, *config.textStyle, *config.width, *config.padding);
}

std::unique_ptr<LeadingBox> checkboxLeading(const LeadingConfig &config)
{
    if (!config.checkboxSize || !config.enabled)
        return nullptr;
    return std::make_unique<RichCheckboxPoint>(*config.checkboxSize, config.checked, *config.enabled,
                                               config.onCheckedChanged, config.checkboxColors);
}

} // namespace brevadine::richtext
