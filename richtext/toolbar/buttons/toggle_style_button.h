// richtext/toolbar/buttons/toggle_style_button.h: the buttons that switch one attribute on and off
// for the selection (inline styles, lists, code block, quote, the alignments, the check list), and
// the ones that run one command (indent, clear format, undo, redo). A toggle shows selected while
// its attribute is in force at the selection.
#pragma once

#include "richtext/toolbar/base_button/base_button.h"

#include <QWidget>

#include <stdexcept>

namespace brevadine::richtext {

// A toggle built for an attribute the toolbar does not know.
class UnknownToggleError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

class RichToolbarToggleStyleButton : public RichToolbarBaseButton
{
    Q_OBJECT
public:
    // UnknownToggleError "Could not find the default tooltip for <attribute>" for an attribute
    // without a default tooltip and icon.
    RichToolbarToggleStyleButton(RichController *controller, Attribute attribute, const RichToolbarBaseButtonOptions &options,
                                 const RichToolbarButtonContext &context, QWidget *parent = nullptr);
    [[nodiscard]] const Attribute &attribute() const { return m_attribute; }
    // "list", "header", "script" and "align" need the value to match; other keys only to be there.
    [[nodiscard]] static bool isToggled(const Style &selectionStyle, const Attribute &attribute);

protected:
    void didChangeEditingValue() override;
    [[nodiscard]] QString defaultTooltip() const override;

private:
    void toggleAttribute();
    Attribute m_attribute;
};

class RichToolbarToggleCheckListButton : public RichToolbarBaseButton
{
    Q_OBJECT
public:
    RichToolbarToggleCheckListButton(RichController *controller, const RichToolbarBaseButtonOptions &options,
                                     const RichToolbarButtonContext &context, QWidget *parent = nullptr);

protected:
    void didChangeEditingValue() override;
    [[nodiscard]] QString defaultTooltip() const override { return text(EditorMessage::checkedList); }

private:
    void toggleAttribute();
};

// Left, centre, right and justify, as one row.
class RichToolbarSelectAlignmentButtons : public QWidget
{
    Q_OBJECT
public:
    RichToolbarSelectAlignmentButtons(RichController *controller, const RichToolbarBaseButtonOptions &options,
                                      const RichToolbarButtonContext &context, QWidget *parent = nullptr);
    void setController(RichController *controller);
    [[nodiscard]] QList<RichToolbarToggleStyleButton *> buttons() const { return m_buttons; }

private:
    QList<RichToolbarToggleStyleButton *> m_buttons;
};

class RichToolbarIndentButton : public RichToolbarBaseButton
{
    Q_OBJECT
public:
    RichToolbarIndentButton(RichController *controller, bool isIncrease, const RichToolbarBaseButtonOptions &options,
                            const RichToolbarButtonContext &context, QWidget *parent = nullptr);

protected:
    [[nodiscard]] QString defaultTooltip() const override;

private:
    bool m_increase;
};

class RichToolbarClearFormatButton : public RichToolbarBaseButton
{
    Q_OBJECT
public:
    RichToolbarClearFormatButton(RichController *controller, const RichToolbarBaseButtonOptions &options,
                                 const RichToolbarButtonContext &context, QWidget *parent = nullptr);
    // Removes every attribute of every style the selection touches, each once, in order.
    static void clearFormat(RichController &controller);

protected:
    [[nodiscard]] QString defaultTooltip() const override { return text(EditorMessage::clearFormat); }
};

// Undo or redo: disabled while the history has nothing to take back or bring again.
class RichToolbarHistoryButton : public RichToolbarBaseButton
{
    Q_OBJECT
public:
    RichToolbarHistoryButton(RichController *controller, bool isUndo, const RichToolbarBaseButtonOptions &options,
                             const RichToolbarButtonContext &context, QWidget *parent = nullptr);
    [[nodiscard]] bool canPress() const { return m_canPress; }

protected:
    void didChangeEditingValue() override;
    [[nodiscard]] QString defaultTooltip() const override { return text(m_undo ? EditorMessage::undo : EditorMessage::redo); }

private:
    bool m_undo;
    bool m_canPress = false;
};

} // namespace brevadine::richtext
