// app/home/filter_chip.cpp
#include "app/home/filter_chip.h"

#include <QPainter>

namespace brevadine::app {
namespace {

// Paints a chip whose width stays the same whether it is selected or not. The setters store state
// and ask for a repaint; paintEvent() draws from that state with the same fonts and gaps that
// sizeHint() measures, so a change to one must be made in the other.
QFont chipFont(int pixels, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

FilterChip::FilterChip(const QString &label, QColor color, QWidget *parent) : QAbstractButton(parent), m_color(std::move(color))
{
    setObjectName(QStringLiteral("filterChip"));
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// The width depends on the digits of the count, so the layout is told as well; setSelected() needs
// only a repaint.
void FilterChip::setCount(qint64 count)
{
    m_count = count;
    setAccessibleName(QStringLiteral("%1 %2").arg(text()).arg(count));
    updateGeometry();
    update();
}

void FilterChip::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QSize FilterChip::sizeHint() const
{
    const int label = QFontMetrics(chipFont(12, QFont::DemiBold)).horizontalAdvance(text());
    const int count = QFontMetrics(chipFont(10, QFont::Normal)).horizontalAdvance(QString::number(m_count));
    // Room for the dot (12) and the DemiBold label is reserved even when unselected. A label 40
    // wide with a count 12 wide gives 14 + 12 + 40 + 6 + 12 + 14 = 98.
    return {14 + 12 + label + 6 + count + 14, 30};
}

void FilterChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = m_color, border = m_color;
    fill.setAlphaF(0.10f);
    border.setAlphaF(0.45f);
    if (!m_selected) {
        fill = Qt::white;
        border = QColor::fromRgba(0xFFE2E4F0);
    }
    // Focus overrides the border in both states.
    painter.setPen(QPen(hasFocus() ? QColor::fromRgba(0xFF5B6CFF) : border, hasFocus() ? 2 : 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    double x = 14;
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QPointF(x + 3, height() / 2.0), 3, 3);
        // The selected label starts at 26 instead of 14, clear of the dot, which spans 14 to 20.
        x += 12;
    }
    const QFont label = chipFont(12, m_selected ? QFont::DemiBold : QFont::Normal);
    painter.setFont(label);
    painter.setPen(m_selected ? m_color : QColor::fromRgba(0xFF666B88));
    const double labelWidth = QFontMetricsF(label).horizontalAdvance(text());
    painter.drawText(QRectF(x, 0, labelWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.setFont(chipFont(10, QFont::Normal));
    painter.drawText(QRectF(x + labelWidth + 6, 0, width() - x - labelWidth - 6, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(m_count));
}

} // namespace brevadine::app

#include "moc_filter_chip.cpp"
