// richtext/toolbar/buttons/color/color_button.cpp
#include "richtext/toolbar/buttons/color/color_button.h"

#include "richtext/document/color_values.h"
#include "richtext/document/errors.h"
#include "richtext/toolbar/buttons/color/color_picker_dialog.h"

namespace brevadine::richtext {

namespace {

// The stored value as a colour; none for "#ffffff" (drawn untinted) and for values the colour
// names do not read.
std::optional<QColor> tintOf(const Attribute *attribute)
{
    // The pointer is null when the selection's style lacks the key; a value that is not a string
    // is treated the same way.
    if (!attribute || !attribute->value().is_string())
        return std::nullopt;
    const QString value = toQString(attribute->value());
    if (value == QStringLiteral("#ffffff"))
        return std::nullopt;
    // This runs on each refresh, so a colour name that cannot be read must end as an untinted
    // icon, not as an exception leaving the controller's listener.
    try {
        const Color color = stringToColor(value);
        return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
    } catch (const RichTextError &) {
        return std::nullopt;
    }
}

} // namespace

RichToolbarColorButton::RichToolbarColorButton(RichController *controller, bool isBackground,
                                               const RichToolbarBaseButtonOptions &options,
                                               const RichToolbarButtonContext &context, QWidget *parent)
    : RichToolbarBaseButton(controller, options, context, isBackground ? "format_color_fill" : "palette", parent),
      m_background(isBackground)
{
    connect(this, &QToolButton::clicked, this, &RichToolbarColorButton::showColorPicker);
    // Comes last because it calls this class's overrides, which read m_background, a member set
    // only after the base constructor has finished.
    start();
}

QString RichToolbarColorButton::defaultTooltip() const
{
    return text(m_background ? EditorMessage::backgroundColor : EditorMessage::fontColor);
}

void RichToolbarColorButton::didChangeEditingValue()
{
    // refresh calls this only with a usable controller, so controller() is not null here.
    const Style style = controller()->getSelectionStyle();
    // Both flags are kept whatever the button's kind; showColorPicker reads the one that matches.
    m_toggledColor = style.containsKey(keys::color);
    m_toggledBackground = style.containsKey(keys::background);
    setTint(tintOf(style.attribute(m_background ? keys::background : keys::color)));
}

void RichToolbarColorButton::changeColor(const std::optional<QColor> &color)
{
    // Asked anew for each choice, so an open dialog follows a controller swapped in the meantime,
    // and its choices are dropped once there is none or it is disposed.
    RichController *target = this->controller();
    if (!target)
        return;
    const QString key = (m_background ? keys::background : keys::color).toString();
    // An Attribute without a value is the one that takes the colour away.
    target->formatSelection(color ? Attribute(key, AttributeScope::Inline, toJson(storedColor(*color)))
                                  : Attribute(key, AttributeScope::Inline));
}

void RichToolbarColorButton::showColorPicker()
{
    RichController *target = this->controller();
    // m_dialog is a QPointer and turns null when the dialog is deleted, so a second press does
    // nothing while one still exists.
    if (!target || m_dialog)
        return;
    // The dialog's parent is the window, not this button, so it can outlive the button; the
    // callback then finds self null and does nothing.
    QPointer self(this);
    const bool hasCurrent = m_background ? m_toggledBackground : m_toggledColor;
    m_dialog = new ColorPickerDialog(m_background, hasCurrent, [self](const std::optional<QColor> &color) {
        if (self)
            self->changeColor(color);
    }, target->getSelectionStyle(), context(), window());
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->open();   // no nested loop: every choice is written as it is made
}

} // namespace brevadine::richtext
