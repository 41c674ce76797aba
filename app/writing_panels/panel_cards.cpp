// app/writing_panels/panel_cards.cpp
#include "app/writing_panels/panel_cards.h"

#include "common/icons/icon.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace brevadine::app {
namespace {

// Draws the cards, rows and small buttons that the writing panels are built from. PanelCard paints
// the background and an animated halo, and StatCard paints its progress bar on top of that. Sizes
// go through the look's px and colours mostly through ToolbarLook, so the pieces scale and match
// together. Setters store values and ask for a repaint, and the paint handlers work from the
// stored state. The buttons add Return and Enter to the keys their base class handles.
constexpr double kCardRadius = 18;
constexpr double kGlowMargin = 6;          // room for the highlighted card's glow
constexpr int kHighlightMs = 250;
constexpr Argb kHighlightIndigo = 0xFF4F46E5;
constexpr double kCardPadding = 16;   // the stat card's
constexpr double kBarHeight = 8;
constexpr double kMetricHeight = 42;
constexpr double kSmallRadius = 6;
constexpr double kActionGlyph = 15;
constexpr double kActionRadius = 4;

QColor white(double opacity)
{
    return ToolbarLook::color(0xFFFFFFFF, opacity);
}

// Mixes each channel in a straight line, alpha included: 0 gives the first colour, 1 the second.
// Halfway between alphas of 0.06 and 0.7 the result is 0.38.
QColor mixCardColor(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t), float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

// Font and palette are copied, changed and set back, so what is not named here keeps the label's
// own values. The parent owns the label.
QLabel *textLabel(const QString &text, double points, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    return label;
}

bool isPressKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Paints nothing at rest. Focus gives the stronger tint and wins over hovering. The pressed state
// is read as the "down" property of QAbstractButton, because the parameter is a plain QWidget.
void paintFocusHighlight(QPainter &painter, const QWidget &widget, double radius)
{
    if (!widget.hasFocus() && !widget.underMouse() && !widget.property("down").toBool())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToolbarLook::color(kToolbarInk, widget.hasFocus() ? 0.14 : 0.08));
    painter.drawRoundedRect(QRectF(widget.rect()), radius, radius);
}

// The gear at the end of a stat card's label line.
class GearButton : public QAbstractButton
{
public:
    GearButton(const ToolbarLook &look, QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("statCardSettings"));
        setToolTip(QObject::tr("Settings"));
        setAccessibleName(QObject::tr("Settings"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        const int side = look.px(22);
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A radius of half the width makes the highlight of this square button a circle.
        paintFocusHighlight(painter, *this, width() / 2.0);
        const double glyph = width() * 0.7;
        common::Icon("settings", ToolbarLook::color(kToolbarMutedText)).paint(painter, QRectF((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (isPressKey(event))
            return click();
        QAbstractButton::keyPressEvent(event);
    }
};

} // namespace

PanelCard::PanelCard(const ToolbarLook &look, double padding, QWidget *parent)
    : QFrame(parent), m_look(look), m_content(new QVBoxLayout(this)), m_animation(new QVariantAnimation(this))
{
    // The contents start inside the visible box, not at the widget's edge: the glow margin comes
    // first and then the padding, so a padding of 16 insets them by 22 before scaling.
    const int inset = look.px(kGlowMargin + padding);
    m_content->setContentsMargins(inset, inset, inset, inset);
    m_animation->setDuration(kHighlightMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_glow = value.toDouble();
        update();
    });
}

// A fade starts from the glow shown now, so a change halfway does not jump: turned off at 0.4, it
// runs from 0.4 to 0 over the full duration. The animation is stopped first because start() does
// nothing while it runs.
void PanelCard::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    m_animation->stop();
    m_animation->setStartValue(m_glow);
    m_animation->setEndValue(highlighted ? 1.0 : 0.0);
    m_animation->start();
}

// The visible card is smaller than the widget by the glow margin on each side. The halo is painted
// in that margin, as a widget cannot paint outside its own rectangle.
QRectF PanelCard::cardBox() const
{
    const double glow = m_look.px(kGlowMargin);
    return QRectF(rect()).adjusted(glow, glow, -glow, -glow);
}

void PanelCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = cardBox();
    const double radius = m_look.px(kCardRadius);
    if (m_glow > 0) {
        // A soft indigo halo: widening strokes whose alphas fade out, about a 10 px blur.
        const double spread = m_look.px(kGlowMargin);
        for (int ring = 1; ring <= 5; ++ring) {
            const double grow = spread * ring / 5.0;
            // At full glow the five alphas are 0.15, 0.12, 0.09, 0.06 and 0.03. With a spread of 6
            // the rings lie 1.2 apart and the pen is 1.7 wide, so neighbouring strokes overlap and
            // leave no gaps.
            painter.setPen(QPen(ToolbarLook::color(kHighlightIndigo, 0.15 * m_glow * (1.0 - (ring - 1) / 5.0)), spread / 5.0 + 0.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
        }
    }
    // The border grows from 1 to 1.5 with the glow. The box is drawn after the halo and inset by
    // half this width, so the stroke stays within cardBox.
    const double edge = 1.0 + 0.5 * m_glow;
    const QColor border = mixCardColor(white(0.06), ToolbarLook::color(kHighlightIndigo, 0.7), m_glow);
    painter.setPen(QPen(border, edge));
    painter.setBrush(ToolbarLook::color(m_look.colors.interfaceSecondary));
    painter.drawRoundedRect(box.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), radius, radius);
}

// The bar widget is an empty placeholder: the layout gives it a place and a height, and paintEvent
// draws the bar at its geometry. With an empty settings action no gear is made.
StatCard::StatCard(const ToolbarLook &look, const QString &label, std::function<void()> settingsAction, QWidget *parent)
    : PanelCard(look, kCardPadding, parent), m_bar(new QWidget(this))
{
    setObjectName(QStringLiteral("statCard"));
    QVBoxLayout *column = content();
    column->setSpacing(look.px(4));

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    auto *title = textLabel(label, 12, QFont::DemiBold, ToolbarLook::color(kToolbarMutedText), this);
    title->setObjectName(QStringLiteral("statCardLabel"));
    top->addWidget(title, 1);
    if (settingsAction) {
        m_settings = new GearButton(look, this);
        // The action is moved into the connection, which keeps it as long as the button lives. The
        // wrapper also drops the checked flag that clicked carries.
        connect(m_settings, &QAbstractButton::clicked, this, [action = std::move(settingsAction)] { action(); });
        top->addWidget(m_settings);
    }
    column->addLayout(top);

    m_value = textLabel(QString(), 28, QFont::ExtraBold, ToolbarLook::color(kToolbarInk), this);
    m_value->setObjectName(QStringLiteral("statCardValue"));
    column->addWidget(m_value);
    m_subLabel = textLabel(QString(), 12, QFont::Normal, ToolbarLook::color(kToolbarMutedText), this);
    m_subLabel->setObjectName(QStringLiteral("statCardSubLabel"));
    m_subLabel->setWordWrap(true);
    column->addWidget(m_subLabel);
    column->addSpacing(look.px(8));
    m_bar->setFixedHeight(look.px(kBarHeight));
    column->addWidget(m_bar);
}

// The labels repaint themselves when their text changes, but the bar belongs to the card's own
// painting and needs the update() here.
void StatCard::setValues(const QString &value, const QString &subLabel, double progress)
{
    m_value->setText(value);
    m_subLabel->setText(subLabel);
    m_progress = std::clamp(progress, 0.0, 1.0);
    update();
}

QString StatCard::value() const
{
    return m_value->text();
}

QString StatCard::subLabel() const
{
    return m_subLabel->text();
}

void StatCard::paintEvent(QPaintEvent *event)
{
    // The base must paint first: its filled background would otherwise cover the bar.
    PanelCard::paintEvent(event);
    // The bar is painted here so it stays one flat child-free strip with rounded ends.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = QRectF(m_bar->geometry());
    const double radius = track.height() / 2;
    painter.setBrush(white(0.08));
    painter.drawRoundedRect(track, radius, radius);
    if (m_progress > 0) {
        QRectF filled = track;
        // Any progress above 0 shows at least a round dot as wide as the track is high: on a track
        // of 200 by 8, 0.01 fills 8 instead of 2, and 0.5 fills 100.
        filled.setWidth(std::max(track.height(), track.width() * m_progress));
        painter.setBrush(look().accent);
        painter.drawRoundedRect(filled, radius, radius);
    }
}

// The value label is created in the initialiser list, which works because the QWidget base is
// already built and can be its parent. The name takes the spare width, which pushes the value to
// the right edge.
MetricRow::MetricRow(const ToolbarLook &look, const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent), m_value(textLabel(value, 14, QFont::ExtraBold, ToolbarLook::color(kToolbarInk), this))
{
    setObjectName(QStringLiteral("metricRow"));
    setFixedHeight(look.px(kMetricHeight));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *name = textLabel(label, 13, QFont::Normal, ToolbarLook::color(kToolbarMutedText), this);
    name->setObjectName(QStringLiteral("metricLabel"));
    m_value->setObjectName(QStringLiteral("metricValue"));
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(name, 1);
    row->addWidget(m_value);
}

void MetricRow::setValue(const QString &value)
{
    m_value->setText(value);
}

QString MetricRow::value() const
{
    return m_value->text();
}

void MetricRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A hairline along the bottom pixel row separates this row from the next.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), white(0.06));
}

SmallButton::SmallButton(const ToolbarLook &look, const QString &label, QWidget *parent) : QAbstractButton(parent), m_look(look)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Set on the widget itself because sizeHint measures with font() and the painter starts from
    // the same font; both then agree on the text's width.
    QFont made = font();
    made.setPointSizeF(11);
    made.setWeight(QFont::DemiBold);
    setFont(made);
}

// The extra 20 and 10 are totals for both sides, so the centred text has 10 left and right and 5
// above and below, before scaling.
QSize SmallButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + m_look.px(20), metrics.height() + m_look.px(10)};
}

void SmallButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = m_look.px(kSmallRadius);
    const bool lit = hasFocus() || underMouse() || isDown();
    painter.setPen(QPen(white(lit ? 0.24 : 0.10), 1));
    painter.setBrush(white(lit ? 0.10 : 0.06));
    // The half-pixel inset centres the 1 px outline on the outermost pixels, which keeps it sharp
    // and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.setPen(ToolbarLook::color(m_look.colors.mist));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// Space is left to the base class, which presses the button on key down and clicks on release;
// Return and Enter click at once.
void SmallButton::keyPressEvent(QKeyEvent *event)
{
    if (isPressKey(event))
        return click();
    QAbstractButton::keyPressEvent(event);
}

// Without a colour the glyph is muted ink at 0.7 opacity. The tooltip doubles as the accessible
// name, since the button shows no text.
ActionButton::ActionButton(const ToolbarLook &look, QString icon, const QString &tooltip, std::optional<QColor> color, QWidget *parent)
    : QAbstractButton(parent), m_look(look), m_icon(std::move(icon)),
      m_color(color.value_or(ToolbarLook::color(kToolbarMutedText, 0.7)))
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A virtual call in a constructor reaches this class's own sizeHint. It reads m_look, which
    // the initialiser list has already set.
    setFixedSize(sizeHint());
}

QSize ActionButton::sizeHint() const
{
    // A glyph of 15 plus 10 gives a side of 25 before scaling, so 5 stay free around the glyph.
    const int side = m_look.px(kActionGlyph + 10);
    return {side, side};
}

void ActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus() || underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToolbarLook::color(kToolbarInk, isDown() ? 0.16 : 0.10));
        painter.drawRoundedRect(QRectF(rect()), m_look.px(kActionRadius), m_look.px(kActionRadius));
    }
    const double glyph = m_look.px(kActionGlyph);
    // An empty icon name leaves the button blank apart from its highlight.
    if (!m_icon.isEmpty())
        common::Icon(m_icon, m_color).paint(painter, QRectF((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph));
}

void ActionButton::keyPressEvent(QKeyEvent *event)
{
    if (isPressKey(event))
        return click();
    QAbstractButton::keyPressEvent(event);
}

} // namespace brevadine::app
