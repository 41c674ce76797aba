// richtext/toolbar/buttons/dropdown_buttons.h: the header, font family and font size drop-downs:
// each shows the label of the value in force at the selection and opens a menu of choices, which
// formats the selection.
#pragma once

#include "richtext/toolbar/base_button/base_button.h"

#include <QMenu>

namespace brevadine::richtext {

// A label with a drop-down arrow, and the menu it opens and closes.
class RichToolbarDropdownButton : public RichToolbarBaseButton
{
    Q_OBJECT
public:
    RichToolbarDropdownButton(RichController *controller, const RichToolbarDropdownButtonOptions &options,
                              const RichToolbarButtonContext &context, double leftIndent, QWidget *parent);
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QMenu &menu() { return m_menu; }
    QSize sizeHint() const override;

protected:
    void setLabel(const QString &label);
    // An item of the menu, in the family it names when it names one.
    void addItem(const QString &text, std::function<void()> choose, std::optional<QString> family = std::nullopt);
    void paintFace(QPainter &painter, const QColor &color) override;

private:
    void toggleMenu();
    [[nodiscard]] QFont labelFont() const;
    std::optional<RichToolbarLabelStyle> m_labelStyle;
    double m_leftIndent;
    QString m_label;
    QMenu m_menu;
};

class RichToolbarSelectHeaderStyleDropdownButton : public RichToolbarDropdownButton
{
    Q_OBJECT
public:
    RichToolbarSelectHeaderStyleDropdownButton(RichController *controller, const RichToolbarDropdownButtonOptions &options,
                                               const RichToolbarButtonContext &context, QWidget *parent = nullptr);
    [[nodiscard]] const Attribute &selectedHeaderStyle() const { return m_selected; }
    // "Heading 1" ... "Heading 6", "Normal"; empty for a level outside them.
    [[nodiscard]] QString labelFor(const Attribute &header) const;

protected:
    void didChangeEditingValue() override;
    [[nodiscard]] QString defaultTooltip() const override { return text(EditorMessage::headerStyle); }

private:
    void choose(const Attribute &header);
    Attribute m_selected = Attribute::unset(keys::header);
};

class RichToolbarFontFamilyButton : public RichToolbarDropdownButton
{
    Q_OBJECT
public:
    RichToolbarFontFamilyButton(RichController *controller, const RichToolbarDropdownButtonOptions &options,
                                const RichToolbarButtonContext &context, QWidget *parent = nullptr);

protected:
    void didChangeEditingValue() override;
    [[nodiscard]] QString defaultTooltip() const override { return text(EditorMessage::fontFamily); }
};

class RichToolbarFontSizeButton : public RichToolbarDropdownButton
{
    Q_OBJECT
public:
    RichToolbarFontSizeButton(RichController *controller, const RichToolbarDropdownButtonOptions &options,
                              const RichToolbarButtonContext &context, QWidget *parent = nullptr);

protected:
    void didChangeEditingValue() override;
    [[nodiscard]] QString defaultTooltip() const override { return text(EditorMessage::fontSize); }
};

} // namespace brevadine::richtext
