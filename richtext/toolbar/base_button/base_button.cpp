// richtext/toolbar/base_button/base_button.cpp
#include "richtext/toolbar/base_button/base_button.h"

#include "common/icons/icon.h"

#include <QPainter>
#include <QPaintEvent>

namespace brevadine::richtext {

// Draws the toolbar's buttons and keeps the controller-bound ones in step with the editor. One
// paintEvent picks the background from theme and state, then hands the icon's colour to paintFace,
// the hook a subclass replaces. A bound button registers a listener that runs refresh, which
// enables or disables it and lets the subclass recompute its look through the setters. A subclass
// must call start at the end of its own constructor, because the base constructor cannot reach its
// overrides. The application's own buttons have no controller and just run a callback.
RichToolbarIconButton::RichToolbarIconButton(std::optional<QString> icon, QWidget *parent)
    : QToolButton(parent), m_icon(icon)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);   // reached by Tab; a click leaves the focus in the text
    setCursor(Qt::PointingHandCursor);
}

void RichToolbarIconButton::setSelected(bool selected)
{
    // Refreshes come far more often than the state changes; returning here spares the repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The selected state is otherwise shown by colour alone, which a screen reader cannot tell.
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

void RichToolbarIconButton::setIconTheme(const std::optional<RichIconTheme> &theme)
{
    m_theme = theme;
    update();
}

void RichToolbarIconButton::setTint(const std::optional<QColor> &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
}

void RichToolbarIconButton::setTooltipText(const std::optional<QString> &tooltip)
{
    setToolTip(tooltip.value_or(QString()));
    // The button shows no text of its own, so the tooltip doubles as its name for assistive tools.
    setAccessibleName(tooltip.value_or(QString()));
}

QSize RichToolbarIconButton::sizeHint() const
{
    // 15 x 1.6 gives a 24-pixel icon, and 12 more make a side of 36: a margin of 6 all round.
    const int side = int(kToolbarIconSize * kToolbarIconButtonFactor) + 12;
    return {side, side};
}

QColor RichToolbarIconButton::faceColor() const
{
    // The conditional yields a temporary, which the const reference keeps alive until the function
    // returns.
    const std::optional<IconButtonData> &data = m_theme ? (m_selected ? m_theme->selectedButtonData : m_theme->unselectedButtonData)
                                                        : std::nullopt;
    // The order of these tests is the precedence: own tint, then the theme's colour for the
    // current state, then the palette.
    if (m_tint)
        return *m_tint;
    if (data && data->color)
        return *data->color;
    return m_selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::ButtonText);
}

void RichToolbarIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    const std::optional<IconButtonData> &data = m_theme ? (m_selected ? m_theme->selectedButtonData : m_theme->unselectedButtonData)
                                                        : std::nullopt;
    QColor background = Qt::transparent;
    if (data && data->background)
        background = *data->background;
    else if (m_selected) {
        background = palette().color(QPalette::Highlight);
        background.setAlphaF(0.16f);
    }
    // Hover or focus replaces even a theme background, but only while unselected, so the selected
    // look stays recognisable under the mouse.
    if (isEnabled() && (underMouse() || hasFocus()) && !m_selected) {
        background = palette().color(QPalette::ButtonText);
        background.setAlphaF(hasFocus() ? 0.14f : 0.08f);
    }
    if (background.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(box, 8, 8);
    }
    QColor color = faceColor();
    // Scales the alpha instead of setting it, so a translucent colour stays fainter than a solid
    // one: 0.5 becomes 0.19.
    if (!isEnabled())
        color.setAlphaF(color.alphaF() * 0.38f);
    paintFace(painter, color);
}

void RichToolbarIconButton::paintFace(QPainter &painter, const QColor &color)
{
    if (!m_icon)
        return;
    const int side = int(kToolbarIconSize * kToolbarIconButtonFactor);
    const QRect target(QPoint((width() - side) / 2, (height() - side) / 2), QSize(side, side));
    common::Icon(*m_icon, color).paint(painter, target);
}

RichToolbarBaseButton::RichToolbarBaseButton(RichController *controller, const RichToolbarBaseButtonOptions &options,
                                             const RichToolbarButtonContext &context, std::optional<QString> icon,
                                             QWidget *parent)
    : RichToolbarIconButton(icon, parent), m_options(options), m_context(context)
{
    // The refresh this causes reaches only the empty didChangeEditingValue of this class; the
    // subclass's look waits for start. With no controller, setController returns at once.
    setController(controller);
}

RichToolbarBaseButton::~RichToolbarBaseButton()
{
    // Removes the listener, which captures this and would otherwise be called on a destroyed
    // button.
    setController(nullptr);
}

void RichToolbarBaseButton::start()
{
    const RichToolbarButtonOptionsResolver resolver(m_context.baseOptions, m_options);
    setTooltipText(resolver.tooltip().value_or(defaultTooltip()));
    setIconTheme(resolver.iconTheme());
    refresh();
}

void RichToolbarBaseButton::setController(RichController *controller)
{
    if (controller == m_controller)
        return;
    // Must run while m_controller still names the old controller, because the listener id belongs
    // to that one. usable() reads the object itself, so the pointer must still be valid here.
    if (usable())
        m_controller->removeListener(m_listener);
    m_controller = controller;
    m_listener = 0;
    if (usable())
        m_listener = m_controller->addListener([this] { refresh(); });
    // Runs without a controller too: that is what disables the button.
    refresh();
}

void RichToolbarBaseButton::refresh()
{
    // Each keystroke comes here: what changed repaints itself (the state, the label, the tint,
    // the enabled look), and a toolbar whose buttons stay as they were is not painted again.
    setEnabled(usable());
    // Thanks to this guard an override can use controller() without a null test.
    if (usable())
        didChangeEditingValue();
}

RichToolbarDivider::RichToolbarDivider(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RichToolbarDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor color = palette().color(QPalette::WindowText);
    color.setAlphaF(0.18f);
    painter.setPen(QPen(color, 1));
    // At the hinted 9 x 42 the line stands at 4.5, the middle of a pixel column, and runs from 12
    // to 30.
    const double x = width() / 2.0;
    painter.drawLine(QPointF(x, 12), QPointF(x, height() - 12));
}

RichToolbarCustomButton::RichToolbarCustomButton(RichToolbarCustomButtonOptions options,
                                                 const RichToolbarBaseButtonOptions &baseOptions, QWidget *parent)
    : RichToolbarIconButton(std::nullopt, parent), m_options(std::move(options))
{
    // Reads m_options, since the parameter has already been moved from.
    const RichToolbarButtonOptionsResolver resolver(baseOptions, m_options);
    setTooltipText(resolver.tooltip());
    setIconTheme(resolver.iconTheme());
    connect(this, &QToolButton::clicked, this, [this] {
        // Calling an empty std::function would throw.
        if (m_options.onPressed)
            m_options.onPressed();
    });
}

QSize RichToolbarCustomButton::sizeHint() const
{
    return m_options.icon ? RichToolbarIconButton::sizeHint() : QSize(0, 0);
}

// Ignores the computed colour: the application's icon is painted in its own colours, at its own
// size if one is given.
void RichToolbarCustomButton::paintFace(QPainter &painter, const QColor &)
{
    if (!m_options.icon)
        return;
    const int side = m_options.iconSize.value_or(int(kToolbarIconSize * kToolbarIconButtonFactor));
    m_options.icon->paint(&painter, QRect(QPoint((width() - side) / 2, (height() - side) / 2), QSize(side, side)));
}

} // namespace brevadine::richtext
