// app/writing_panels/panel_text.cpp
#include "app/writing_panels/panel_text.h"

namespace brevadine::app {

// Builds the message label and the field style sheet from a look that is read just once, during
// the call. A later change of scale or colours therefore needs a new label or string.
QLabel *panelMessage(const ToolbarLook &look, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("panelMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(look.px(8), look.px(12), look.px(8), look.px(12));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarMutedText));
    label->setPalette(colours);
    return label;
}

// Colours are written as #AARRGGBB so that the edge keeps its transparency. The first arg() call
// fills %1 to %4 together; the next two each take the lowest number left, %5 for the radius and %6
// for the padding, so their order matters.
QString panelFieldStyle(const ToolbarLook &look)
{
    const auto hex = [](const QColor &color) { return color.name(QColor::HexArgb); };
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: %5px; padding: %6px; }"
                          " QLineEdit:focus { border-color: %4; }")
        .arg(hex(ToolbarLook::color(look.colors.interfaceSecondary)), hex(ToolbarLook::color(kToolbarInk)),
             hex(ToolbarLook::color(kToolbarInk, 0.14)), hex(look.accent))
        .arg(look.px(8))
        .arg(look.px(6));
}

} // namespace brevadine::app
