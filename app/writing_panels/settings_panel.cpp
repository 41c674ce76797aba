// app/writing_panels/settings_panel.cpp
#include "app/writing_panels/settings_panel.h"

#include "app/state/navigation_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brevadine::app {

// Draws an on/off switch, sets it in a labelled row, and keeps one such row in step with the
// stored value of showSceneNamesProvider. A click travels from the switch's toggled signal through
// the row's callback to the provider's notifier. The changed value comes back through the panel's
// listener into setValue, which blocks signals so that the round trip ends there.
ToggleSwitch::ToggleSwitch(const ToolbarLook &look, QWidget *parent) : QAbstractButton(parent), m_look(look)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize ToggleSwitch::sizeHint() const { return {m_look.px(40), m_look.px(24)}; }

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset above and below leaves room for a thumb 4 px taller than the track: in a widget 24
    // px high the track is 18 and the thumb 22, reaching from 1 to 23.
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    const double radius = track.height() / 2;
    QColor fill = isChecked() ? m_look.accent : ToolbarLook::color(kToolbarMutedText, 0.3);
    // The track takes the accent at 45% so that the thumb, drawn in the full accent, still stands
    // out on it.
    if (isChecked())
        fill.setAlphaF(0.45f);
    painter.setPen(hasFocus() ? QPen(ToolbarLook::color(kToolbarInk, 0.8), 1.5) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    const double thumb = track.height() + 4;
    const double x = isChecked() ? track.right() - thumb + 2 : track.left() - 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? m_look.accent : ToolbarLook::color(kToolbarInk));
    painter.drawEllipse(QRectF(x, track.center().y() - thumb / 2, thumb, thumb));
}

SettingsToggleRow::SettingsToggleRow(const ToolbarLook &look, const QString &label, bool value, std::function<void(bool)> onChanged,
                                     QWidget *parent)
    : QWidget(parent), m_look(look), m_switch(new ToggleSwitch(look, this))
{
    setFixedHeight(look.px(48));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *text = new QLabel(label, this);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(ToolbarLook::color(kToolbarInk).name()));
    row->addWidget(text, 1);
    m_switch->setAccessibleName(label);
    m_switch->setChecked(value);
    row->addWidget(m_switch);
    // Connected after setChecked above, so the starting value is not reported as a change.
    // onChanged must hold a function, as calling an empty std::function throws.
    connect(m_switch, &QAbstractButton::toggled, this, [onChanged = std::move(onChanged)](bool on) { onChanged(on); });
}

void SettingsToggleRow::setValue(bool value)
{
    // Without the blocker setChecked would emit toggled, and the callback would change the stored
    // value once more.
    const QSignalBlocker quiet(m_switch);   // showing the stored value is no change of it
    m_switch->setChecked(value);
    m_switch->update();
}

void SettingsToggleRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(ToolbarLook::color(0xFFFFFFFF, 0.06), 1));
    // Half a pixel up puts the 1 px pen on the middle of the last pixel row: y is 47.5 at a height
    // of 48.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

SettingsPanel::SettingsPanel(ProviderContainer &container, const ToolbarLook &look, QWidget *parent) : WritingToolPanel(parent)
{
    setObjectName(QStringLiteral("settingsPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(look.px(20), look.px(8), look.px(20), look.px(20));
    // The callback ignores the switch's new value and only toggles the stored one, so the two must
    // agree before each click; the listener below sees to that.
    m_sceneNames = new SettingsToggleRow(look, tr("Show scene names"), container.read(showSceneNamesProvider),
                                         [&container](bool) { showSceneNamesProvider.notifier(container).toggle(); }, content);
    m_sceneNames->setObjectName(QStringLiteral("showSceneNamesRow"));
    column->addWidget(m_sceneNames);
    column->addStretch(1);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);   // setWidget fills it; the panel's own colour shows through
    outer->addWidget(scroll);
    m_watch = container.listen(showSceneNamesProvider, [this](const bool *, bool on) { m_sceneNames->setValue(on); });
}

} // namespace brevadine::app
