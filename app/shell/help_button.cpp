// app/shell/help_button.cpp
#include "app/shell/help_button.h"

#include "app/help/documentation_dialog.h"
#include "app/support/feedback_dialog.h"
#include "app/support/support_dialog.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QMenu>
#include <QPainter>

#include <array>
#include <cmath>

namespace brevadine::app {
namespace {

// Paints the help pill and opens its menu beneath it. The constructor builds the menu from a fixed
// table and ties each item to choose(), which opens the matching view; a click on the pill goes to
// openMenu. sizeHint and paintEvent use the same measures, scaled by the interface scale, so a
// change in one needs the same change in the other.
struct HelpEntry
{
    HelpAction action;
    const char *label;
    const char *icon;   // a Material icon name
};
// The order here is the order in the menu.
constexpr std::array kHelpEntries{
    HelpEntry{HelpAction::documentation, "Documentation", "menu_book"},
    HelpEntry{HelpAction::support, "Support", "headset_mic"},
    HelpEntry{HelpAction::feedback, "Send Feedback", "feedback"},
};

// Opaque; paintEvent copies it and changes only the alpha for fill, border and ink.
const QColor kPill = QColor::fromRgba(0xFFF7F7FC);

} // namespace

HelpButton::HelpButton(ProviderContainer &container, QWidget *parent)
    : QAbstractButton(parent), m_container(container), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("helpButton"));
    setToolTip(tr("Help"));
    // paintEvent never draws this text; it serves as the button's accessible name.
    setText(toolTip());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    const QColor mist = QColor::fromRgba(colors.mist);
    m_menu->setObjectName(QStringLiteral("helpMenu"));
    m_menu->setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; border: none; padding: 4px 0; }"
                                         " QMenu::item { min-height: 48px; padding: 0 20px 0 12px; }"
                                         " QMenu::icon { padding-left: 12px; }"
                                         " QMenu::item:selected { background: rgba(255, 255, 255, 18); }")
                              .arg(QColor::fromRgba(colors.interfaceSecondary).name(), mist.name()));
    for (const HelpEntry &entry : kHelpEntries) {
        QAction *item = m_menu->addAction(common::Icon(entry.icon, mist, 18), tr(entry.label));
        const HelpAction action = entry.action;
        connect(item, &QAction::triggered, this, [this, action] { choose(action); });
    }
    connect(this, &QAbstractButton::clicked, this, &HelpButton::openMenu);
}

QSize HelpButton::sizeHint() const
{
    const double s = uiScaleFactor(m_container.read(uiScaleProvider));
    // Icon 19, gap 4 and arrow 20, then 10 of padding and 8 of outer margin on each side. Only the
    // icons and the height scale: at scale 1 this is 79 by 32, at 1.5 it is 99 by 48.
    return {int(std::lround(19 * s + 4 + 20 * s)) + 20 + 16, int(std::lround(32 * s))};
}

void HelpButton::openMenu()
{
    // The 8 matches the pill's left margin. popup() returns at once, and the choice arrives later
    // through the item's triggered signal.
    m_menu->popup(mapToGlobal(QPoint(8, height())));   // directly under the pill
}

// Each runs on by itself.
void HelpButton::choose(HelpAction action)
{
    // Without a default case the compiler can warn of an action that has no branch.
    switch (action) {
    case HelpAction::documentation: showDocumentation(m_container, this); break;
    case HelpAction::support: showSupportDialog(m_container, this); break;
    case HelpAction::feedback: showFeedbackDialog(m_container, this); break;
    }
}

void HelpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = uiScaleFactor(m_container.read(uiScaleProvider));
    // The pill is 19 * s + 12 high and centred; the extra half pixel on each side keeps the
    // 1-pixel border inside that size. At scale 1 and the hinted size it runs from 8.5 to 70.5
    // across and from 1 to 31 down.
    const QRectF pill = QRectF(rect()).adjusted(8.5, (height() - 19 * s - 12) / 2 + 0.5, -8.5, -(height() - 19 * s - 12) / 2 - 0.5);
    QColor fill = kPill;
    fill.setAlphaF(0.08f);
    QColor border = kPill;
    border.setAlphaF(0.18f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, 8, 8);
    QColor ink = kPill;
    ink.setAlphaF(0.85f);
    const double help = 19 * s;
    common::Icon("help_outline", ink).paint(painter, QRectF(pill.left() + 10, pill.center().y() - help / 2, help, help));
    const double arrow = 20 * s;
    // Starts 4 after the help icon, the gap counted in sizeHint: at scale 1 it begins at 41.5.
    common::Icon("arrow_drop_down", ink).paint(painter, QRectF(pill.left() + 10 + help + 4, pill.center().y() - arrow / 2, arrow, arrow));
}

} // namespace brevadine::app
