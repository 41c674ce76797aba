// app/writing_panels/panel_chips.cpp
#include "app/writing_panels/panel_chips.h"

#include "app/components/press_keys.h"
#include "common/icons/icon.h"

#include <QKeyEvent>
#include <QPainter>

namespace brevadine::app {
namespace {

// Draws a pill-shaped chip in one of two modes, settled in the constructor by whether a remove
// label is given. Without one the chip itself takes the focus and lights up; with one it leaves
// both to a child button at its right end. The size hint, the child's position and the text box
// each allow for that child's width, so a change to one of the three has to be carried into the
// others.
constexpr double kChipPadding = 10;
constexpr double kMarkSide = 16;

// The chip's delete mark: a small cross in a circle that lights up under the pointer or focus.
class DeleteMark : public QAbstractButton
{
public:
    DeleteMark(const ToolbarLook &look, const QString &label, QWidget *parent) : QAbstractButton(parent), m_look(look)
    {
        setObjectName(QStringLiteral("chipRemove"));
        setToolTip(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(look.px(kMarkSide), look.px(kMarkSide));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool lit = hasFocus() || underMouse() || isDown();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToolbarLook::color(kToolbarInk, lit ? 0.28 : 0.12));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // The inset is a share of the size, so the cross scales with the circle: 16 px wide, it
        // loses about 3 px on each side and keeps about 10.
        const QRectF cross = QRectF(rect()).adjusted(width() * 0.19, height() * 0.19, -width() * 0.19, -height() * 0.19);
        common::Icon("close", ToolbarLook::color(kToolbarInk, 0.9)).paint(painter, cross);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Return and Enter click at once; other keys, Space among them, stay with the base class,
        // which clicks on Space's release.
        if (isReturnOrEnter(event))
            return click();
        QAbstractButton::keyPressEvent(event);
    }

private:
    ToolbarLook m_look;
};

} // namespace

PanelChip::PanelChip(const ToolbarLook &look, const QString &text, double points, const QString &removeLabel, QWidget *parent)
    : QAbstractButton(parent), m_look(look)
{
    setText(text);
    setAccessibleName(text);
    setFocusPolicy(Qt::StrongFocus);
    QFont made = font();
    made.setPointSizeF(points);
    setFont(made);
    if (!removeLabel.isEmpty()) {
        m_remove = new DeleteMark(look, removeLabel, this);
        // Only the mark acts; the chip itself is a label.
        setFocusPolicy(Qt::NoFocus);
    } else {
        setCursor(Qt::PointingHandCursor);
    }
}

QSize PanelChip::sizeHint() const
{
    // Example at scale 1: a text 50 px wide needs 50 + 1 + 20 = 71 px, and with a delete mark 16 +
    // 4 more, 91.
    const QFontMetrics metrics(font());
    const int mark = m_remove ? m_remove->width() + m_look.px(4) : 0;
    // A pixel to spare: the advance is rounded, and eliding must not cut a text that just fits.
    return {metrics.horizontalAdvance(text()) + 1 + m_look.px(2 * kChipPadding) + mark,
            std::max(metrics.height(), m_remove ? m_remove->height() : 0) + m_look.px(10)};
}

void PanelChip::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The mark is placed by hand, not by a layout, so it has to follow each resize; it stands half
    // a padding from the right edge.
    if (m_remove)
        m_remove->move(width() - m_look.px(kChipPadding / 2) - m_remove->width(), (height() - m_remove->height()) / 2);
}

void PanelChip::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // The window's text scaler may change the font after the row has measured the chip.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void PanelChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With a mark the chip stays dim, since the mark shows its own highlight.
    const bool lit = !m_remove && (hasFocus() || underMouse() || isDown());
    const double radius = height() / 2.0;
    painter.setPen(QPen(ToolbarLook::color(kToolbarInk, lit ? 0.30 : 0.14), 1));
    painter.setBrush(ToolbarLook::color(kToolbarInk, lit ? 0.14 : 0.07));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // The extra pixel hands the spare one from sizeHint() to the text: a 71 px chip leaves a box
    // 52 px wide for a 50 px text.
    QRect textBox = rect().adjusted(m_look.px(kChipPadding), 0, -m_look.px(kChipPadding) + 1, 0);
    if (m_remove)
        textBox.setRight(m_remove->x() - m_look.px(4));
    painter.setPen(ToolbarLook::color(kToolbarInk));
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
}

void PanelChip::keyPressEvent(QKeyEvent *event)
{
    if (isReturnOrEnter(event))
        return click();
    QAbstractButton::keyPressEvent(event);
}

} // namespace brevadine::app
