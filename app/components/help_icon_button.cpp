// app/components/help_icon_button.cpp
#include "app/components/help_icon_button.h"

#include "app/dialogs/dialog_style.h"
#include "app/help/help_topic_dialog.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QPainter>

#include <utility>

namespace brevadine::app {

// Draws a help icon that takes clicks and keyboard focus, and opens the help topic it was given.
// The constructor settles the colour once, from its argument or the palette, so a later palette
// change does not reach it. A click leads to showHelp(), which passes on the container; that is
// held by reference and must outlive the button.
HelpIconButton::HelpIconButton(ProviderContainer &container, QString topicId, QWidget *parent, std::optional<QColor> color)
    : QAbstractButton(parent), m_container(container), m_topic(std::move(topicId)),
      m_color(color.value_or(withOpacity(QColor::fromRgba(container.read(brevadineColorsProvider).softInk), 0.7)))
{
    setObjectName(QStringLiteral("helpIconButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("Help"));
    setAccessibleName(toolTip());   // an icon, no text of its own
    connect(this, &QAbstractButton::clicked, this, &HelpIconButton::showHelp);
}

void HelpIconButton::showHelp()
{
    showHelpTopic(m_container, this, m_topic);   // runs on by itself; the dialog does the rest
}

void HelpIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus() || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(m_color, 0.14));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    // At the hinted 28 by 28, taking 4 off each side leaves the icon a 20 by 20 box.
    common::Icon("help_outline", m_color, 20).paint(painter, QRectF(rect()).adjusted(4, 4, -4, -4));
}

} // namespace brevadine::app
