// app/settings/settings_accent_theme.cpp
#include "app/settings/settings_accent_theme.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/theme/appearance_state.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace brevadine::app {
namespace {

// Turns one accent colour into everything the settings controls need: readable text on top of it,
// faded and outline shades, and the style sheet for standard buttons. SettingsAccentTheme holds
// the colour, and setAccent pushes a new one out by replacing the sheet, restyling the segmented
// controls and repainting its descendants. The switch and the segmented control keep no accent of
// their own; they ask accentFor, which climbs the parent chain, so what they show depends on where
// they sit.
double channel(double value)
{
    // Undoes the sRGB gamma: a short linear piece near black, a power curve above it. A channel of
    // 0.5 comes out at about 0.214.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &color)
{
    // The weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

bool countsAsDark(const QColor &color)
{
    const double lifted = relativeLuminance(color) + 0.05;
    // Equivalent to a luminance of at most about 0.337. Mid grey (0.5 per channel) gives 0.264² =
    // 0.07 and is dark; pure green gives 0.765² = 0.59 and is light.
    return lifted * lifted <= 0.15;
}

QColor accentContrast(const QColor &accent)
{
    return countsAsDark(accent) ? QColor(Qt::white) : QColor(Qt::black);
}

SettingsAccentTheme::SettingsAccentTheme(Argb accent, QWidget *content, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsAccentTheme"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // Comes after the content has joined the layout, so that the searches in setAccent reach it.
    setAccent(accent);
}

void SettingsAccentTheme::setAccent(Argb accent)
{
    // Stored before anything is restyled, because the controls below read it back through
    // accentFor.
    m_accent = QColor::fromRgba(accent);
    setStyleSheet(styleSheetFor(m_accent));
    // Segmented controls write the colour into their buttons' own sheets, so the wrapper's new
    // sheet alone would leave them in the old accent.
    for (SegmentedControl *control : findChildren<SegmentedControl *>())
        control->restyle();
    // Switches read the accent while painting, so a repaint is enough for them.
    for (QWidget *child : findChildren<QWidget *>())
        child->update();
}

QColor SettingsAccentTheme::accentFor(const QWidget *widget)
{
    // The nearest wrapper or dialog wins, starting with the widget itself: a control in a dialog
    // opened from the settings page takes the dialog's colour.
    for (const QWidget *each = widget; each; each = each->parentWidget()) {
        if (const auto *theme = qobject_cast<const SettingsAccentTheme *>(each))
            return theme->accent();
        if (const auto *dialog = qobject_cast<const BrevadineDialog *>(each))
            return dialog->theme().primary;
    }
    // Also the answer for a widget that has no parent yet.
    return QColor::fromRgba(kDefaultAccentColor);
}

QString SettingsAccentTheme::styleSheetFor(const QColor &accent)
{
    const QString on = cssColor(accentContrast(accent));
    const QString full = cssColor(accent);
    const QString faded = cssColor(withOpacity(accent, 0.38));
    const QString outline = cssColor(withOpacity(accent, 0.45));
    const QString outlineOff = cssColor(withOpacity(accent, 0.20));
    return QStringLiteral(
               "QPushButton[filled=\"true\"] { background: %1; color: %2; border: none; border-radius: 8px; padding: 8px 18px; font-weight: 600; }"
               "QPushButton[filled=\"true\"]:disabled { background: %3; }"
               "QPushButton[filled=\"true\"]:focus { border: 2px solid %4; }"
               "QPushButton[outlined=\"true\"] { background: transparent; color: %1; border: 1px solid %4; border-radius: 8px; padding: 7px 16px; font-weight: 600; }"
               "QPushButton[outlined=\"true\"]:disabled { color: %3; border-color: %5; }"
               "QPushButton[outlined=\"true\"]:focus { border: 2px solid %1; }")
        .arg(full, on, faded, outline, outlineOff);
}

// ---- switch

SettingsSwitch::SettingsSwitch(QWidget *parent) : QAbstractButton(parent)
{
    // Being checkable, the button flips its own state on a click before the clicked signal goes
    // out.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void SettingsSwitch::paintEvent(QPaintEvent *)
{
    const QColor accent = SettingsAccentTheme::accentFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.38);
    // The inset leaves room for the thicker focus outline. At the hinted 44 by 24 the track is 42
    // by 22.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = track.height() / 2;
    painter.setPen(QPen(withOpacity(accent, 0.45), hasFocus() ? 2 : 1));
    painter.setBrush(isChecked() ? accent : withOpacity(accent, 0.12));
    painter.drawRoundedRect(track, radius, radius);
    const double thumb = track.height() - 6;
    // With a 22 high track the thumb is 16 wide and sits at x = 4 when off and x = 24 when on, 3
    // from the track's edge either way.
    const double x = isChecked() ? track.right() - 3 - thumb : track.left() + 3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? accentContrast(accent) : accent);
    painter.drawEllipse(QRectF(x, track.top() + 3, thumb, thumb));
}

// ---- segmented control

SegmentedControl::SegmentedControl(const std::vector<Segment> &segments, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const Segment &each : segments) {
        auto *button = new QPushButton(each.label, this);
        button->setToolTip(each.tooltip);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::StrongFocus);
        // Taken before the button is appended, so it equals the button's place in m_buttons.
        const int index = int(m_buttons.size());
        // onPicked is looked up at the click, so it may be set after construction. The selection
        // does not move here; the owner calls setSelected.
        connect(button, &QPushButton::clicked, this, [this, index] {
            if (onPicked)
                onPicked(index);
        });
        row->addWidget(button);
        m_buttons.push_back(button);
    }
    row->addStretch(1);
    restyle();
}

void SegmentedControl::setSelected(int index)
{
    // Out of range means no selection: with three segments, 3 becomes -1.
    m_selected = index >= 0 && index < count() ? index : -1;
    restyle();
}

int SegmentedControl::selected() const
{
    return m_selected;
}

void SegmentedControl::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Disabling changes the opacities and a new parent can bring another accent. The restyle sets
    // sheets on the buttons, not on this widget, so it does not set off this handler again.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ParentChange || event->type() == QEvent::StyleChange)
        restyle();
}

void SegmentedControl::restyle()
{
    const QColor accent = SettingsAccentTheme::accentFor(this);
    const QString border = cssColor(withOpacity(accent, isEnabled() ? 0.45 : 0.2));
    for (int i = 0; i < count(); ++i) {
        const bool on = i == m_selected;
        const bool first = i == 0;
        const bool last = i == count() - 1;
        // Only the outer ends are rounded: three segments get 16/0, 0/0 and 0/16, and a lone
        // segment gets 16/16.
        const QString corners = QStringLiteral("border-top-left-radius: %1px; border-bottom-left-radius: %1px; "
                                               "border-top-right-radius: %2px; border-bottom-right-radius: %2px;")
                                    .arg(first ? 16 : 0)
                                    .arg(last ? 16 : 0);
        QColor text = on ? accentContrast(accent) : accent;
        QColor fill = on ? accent : QColor(Qt::transparent);
        if (!isEnabled()) {
            text = withOpacity(text, 0.38);
            fill = on ? withOpacity(accent, 0.38) : fill;
        }
        m_buttons[size_t(i)]->setProperty("selected", on);
        m_buttons[size_t(i)]->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; %4 padding: 6px 14px; font-weight: 600; }"
                           "QPushButton:focus { border: 2px solid %5; }")
                .arg(cssColor(fill), cssColor(text), border, corners, cssColor(accent)));
    }
}

} // namespace brevadine::app

#include "moc_settings_accent_theme.cpp"
