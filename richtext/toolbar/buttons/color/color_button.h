// richtext/toolbar/buttons/color/color_button.h: the text- and background-colour buttons: the icon
// takes the selection's colour, and a press opens the colour dialog, whose every choice is written
// to the selection at once.
#pragma once

#include "richtext/toolbar/base_button/base_button.h"
#include "richtext/toolbar/buttons/color/color_picker_dialog.h"

#include <QPointer>

namespace brevadine::richtext {

class RichToolbarColorButton : public RichToolbarBaseButton
{
    Q_OBJECT
public:
    RichToolbarColorButton(RichController *controller, bool isBackground, const RichToolbarBaseButtonOptions &options,
                           const RichToolbarButtonContext &context, QWidget *parent = nullptr);
    [[nodiscard]] bool isBackground() const { return m_background; }
    // Writes the colour ("#" and eight digits) to the selection, or takes it away (none).
    void changeColor(const std::optional<QColor> &color);
    // The dialog while it shows.
    [[nodiscard]] ColorPickerDialog *dialog() const { return m_dialog; }
    void showColorPicker();

protected:
    void didChangeEditingValue() override;
    [[nodiscard]] QString defaultTooltip() const override;

private:
    bool m_background;
    bool m_toggledColor = false;
    bool m_toggledBackground = false;
    QPointer<ColorPickerDialog> m_dialog;
};

} // namespace brevadine::richtext
