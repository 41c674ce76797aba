// app/writing_panels/ai_panel_parts.cpp
#include "app/writing_panels/ai_panel_parts.h"

#include "common/icons/icon.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

namespace brevadine::app {
namespace {

// Paints and sizes the selectable chip or tile, and runs a text field that sets its own height
// from its wrapped text. The chip's sizeHint() and paintEvent() rely on the same padding, gap and
// font height, so those measures have to change together. The field counts its lines again after a
// text change or a resize, and can hand Enter to its owner as a signal instead of breaking the
// line.
constexpr double kChipPadding = 12;
constexpr double kIconGap = 6;

} // namespace

ChoiceChip::ChoiceChip(const ToolbarLook &look, const QString &text, const QString &icon, double radius, QWidget *parent)
    : QAbstractButton(parent), m_look(look), m_icon(icon), m_radius(radius)
{
    setText(text);
    setAccessibleName(text);
    setCheckable(true);
    setAutoExclusive(false);   // the panel decides what is chosen: a tap on the chosen one keeps it
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize ChoiceChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int icon = m_icon.isEmpty() ? 0 : metrics.height() + m_look.px(kIconGap);
    // If px() returns its argument unchanged, a 50 px label without an icon asks for 50 + 1 + 24 =
    // 75 px. paintEvent() then leaves it 75 - 24 + 1 = 52 px, enough not to be elided.
    return {metrics.horizontalAdvance(text()) + 1 + icon + m_look.px(2 * kChipPadding),
            metrics.height() + m_look.px(m_radius < 0 ? 12 : 22)};
}

void ChoiceChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool lit = hasFocus() || underMouse() || isDown();
    const QColor accent = m_look.accent;
    QColor fill = isChecked() ? accent : ToolbarLook::color(kToolbarInk);
    // Being chosen outranks hover, focus and press: those raise only an unchosen chip, from 6 % to
    // 12 % ink.
    fill.setAlphaF(isChecked() ? 0.22 : (lit ? 0.12 : 0.06));
    QColor edge = isChecked() ? accent : ToolbarLook::color(kToolbarInk, lit ? 0.34 : 0.14);
    painter.setPen(QPen(edge, isChecked() ? 1.5 : 1));
    painter.setBrush(fill);
    // Half of the thickest pen, 1.5 px, so the outline is not clipped at the widget's edge. The
    // thinner pen uses the same inset, which keeps the shape still when the choice changes.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const double radius = m_radius < 0 ? box.height() / 2 : m_look.px(m_radius);
    painter.drawRoundedRect(box, radius, radius);
    const QColor ink = isChecked() ? ToolbarLook::color(kToolbarInk) : ToolbarLook::color(kToolbarInk, 0.8);
    QRect textBox = rect().adjusted(m_look.px(kChipPadding), 0, -m_look.px(kChipPadding) + 1, 0);
    if (!m_icon.isEmpty()) {
        const int side = fontMetrics().height();
        const QRectF iconBox(textBox.left(), (height() - side) / 2.0, side, side);
        common::Icon(m_icon, isChecked() ? accent.lighter(130) : ink, side).paint(painter, iconBox);
        // setLeft() keeps the right edge, so the box narrows and the label is elided to what the
        // icon leaves.
        textBox.setLeft(textBox.left() + side + m_look.px(kIconGap));
    }
    painter.setPen(ink);
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
}

void ChoiceChip::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return click();
    QAbstractButton::keyPressEvent(event);
}

GrowingTextField::GrowingTextField(const ToolbarLook &look, int maxLines, bool submitsOnEnter, QWidget *parent)
    : QPlainTextEdit(parent), m_maxLines(maxLines), m_submitsOnEnter(submitsOnEnter)
{
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto hex = [](const QColor &color) { return color.name(QColor::HexArgb); };
    // The four-string arg() fills %1 to %4 at once; each later arg() takes the lowest number left,
    // so the radius must come before the padding.
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; border-radius: %5px; padding: %6px; }"
                                 " QPlainTextEdit:focus { border-color: %4; }")
                      .arg(hex(ToolbarLook::color(look.colors.interfaceSecondary)), hex(ToolbarLook::color(kToolbarInk)),
                           hex(ToolbarLook::color(kToolbarInk, 0.14)), hex(look.accent))
                      .arg(look.px(8))
                      .arg(look.px(4)));
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextField::fitHeight);
    // No textChanged has arrived yet; this gives the empty field its one-line height.
    fitHeight();
}

void GrowingTextField::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Shift+Enter falls through to the base class, which breaks the line.
    if (m_submitsOnEnter && enter && !(event->modifiers() & Qt::ShiftModifier)) {
        Q_EMIT submitted();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void GrowingTextField::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so that the lines counted below are those of the new width.
    QPlainTextEdit::resizeEvent(event);
    fitHeight();   // wrapped lines change with the width
}

void GrowingTextField::fitHeight()
{
    int lines = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    // m_maxLines must be at least 1, as std::clamp needs ordered bounds. With a limit of 5, nine
    // wrapped lines give the height of five and the rest scrolls.
    lines = std::clamp(lines, 1, m_maxLines);
    const QMargins frame = contentsMargins();
    const int height = lines * fontMetrics().lineSpacing() + int(2 * document()->documentMargin()) + frame.top() + frame.bottom() + 10;
    // setFixedHeight() can cause a resize, which calls this method again; the second pass finds
    // the height equal and stops.
    if (height != this->height())
        setFixedHeight(height);
}

} // namespace brevadine::app
