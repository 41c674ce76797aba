// richtext/toolbar/buttons/toggle_style_button.cpp
#include "richtext/toolbar/buttons/toggle_style_button.h"

#include <QHBoxLayout>

#include <array>

namespace brevadine::richtext {

namespace {

// The icon and default tooltip of each attribute a toggle can stand for. A value of none matches
// any value of the key ("script" other than "sub", "list" other than "bullet").
struct ToggleLook
{
    QStringView key;
    const char *value;   // null: any
    const char *icon;   // a Material icon name
    EditorMessage tooltip;
};
// Order matters: lookFor takes the first row that fits, so a row with a value must come before the
// row for any value of the same key. With the two script rows swapped, "sub" would get the
// superscript look. The align key has no row for any value, so an alignment outside the four
// listed is unknown.
const std::array kToggleLooks{
    ToggleLook{keys::bold, nullptr, "format_bold", EditorMessage::bold},
    ToggleLook{keys::italic, nullptr, "format_italic", EditorMessage::italic},
    ToggleLook{keys::underline, nullptr, "format_underlined", EditorMessage::underline},
    ToggleLook{keys::strike, nullptr, "format_strikethrough", EditorMessage::strikeThrough},
    ToggleLook{keys::inlineCode, nullptr, "code", EditorMessage::inlineCode},
    ToggleLook{keys::small, nullptr, "format_size", EditorMessage::small},
    ToggleLook{keys::direction, nullptr, "format_textdirection_r_to_l", EditorMessage::textDirection},
    ToggleLook{keys::script, "sub", "subscript", EditorMessage::subscript},
    ToggleLook{keys::script, nullptr, "superscript", EditorMessage::superscript},
    ToggleLook{keys::list, "bullet", "format_list_bulleted", EditorMessage::bulletList},
    ToggleLook{keys::list, nullptr, "format_list_numbered", EditorMessage::numberedList},
    ToggleLook{keys::codeBlock, nullptr, "code", EditorMessage::codeBlock},
    ToggleLook{keys::blockQuote, nullptr, "format_quote", EditorMessage::quote},
    ToggleLook{keys::align, "left", "format_align_left", EditorMessage::alignLeft},
    ToggleLook{keys::align, "center", "format_align_center", EditorMessage::alignCenter},
    ToggleLook{keys::align, "right", "format_align_right", EditorMessage::alignRight},
    ToggleLook{keys::align, "justify", "format_align_justify", EditorMessage::alignJustify},
};

// Walks the table from the top and returns a reference into it, which stays valid for the whole
// run. A list attribute of "bullet" stops at the bullet row; any other list value fails that row
// and falls to the numbered one.
const ToggleLook &lookFor(const Attribute &attribute)
{
    for (const ToggleLook &look : kToggleLooks) {
        if (look.key != attribute.key())
            continue;
        // The type is tested before get<std::string>(), which throws on a JSON value that is not a
        // string.
        if (!look.value || (attribute.value().is_string() && attribute.value().get<std::string>() == look.value))
            return look;
    }
    throw UnknownToggleError("Could not find the default tooltip for " + attribute.toString().toStdString());
}

// These keys hold one of several values, so the key alone does not tell which button is on: a
// numbered list must not light the bullet button.
bool valueMustMatch(QStringView key)
{
    return key == keys::list || key == keys::header || key == keys::script || key == keys::align;
}

} // namespace

// The base class is initialised before m_attribute, so lookFor reads the parameter while it is
// still whole, and the move comes after. An unknown attribute throws here, before any button
// exists.
RichToolbarToggleStyleButton::RichToolbarToggleStyleButton(RichController *controller, Attribute attribute,
                                                           const RichToolbarBaseButtonOptions &options,
                                                           const RichToolbarButtonContext &context, QWidget *parent)
    : RichToolbarBaseButton(controller, options, context, lookFor(attribute).icon, parent), m_attribute(std::move(attribute))
{
    connect(this, &QToolButton::clicked, this, &RichToolbarToggleStyleButton::toggleAttribute);
    // Called from this constructor's body, where m_attribute is set and virtual calls reach this
    // class's overrides; neither holds while the base constructor runs.
    start();
}

QString RichToolbarToggleStyleButton::defaultTooltip() const
{
    // Cannot throw for an attribute the constructor accepted, since it makes the same lookup and
    // m_attribute does not change afterwards.
    return text(lookFor(m_attribute).tooltip);
}

bool RichToolbarToggleStyleButton::isToggled(const Style &selectionStyle, const Attribute &attribute)
{
    const Attribute *found = selectionStyle.attribute(attribute.key());
    if (!found)
        return false;
    // For bold, finding the key is enough. For align "left", a style with align "center" has the
    // key but another value, so the result is false.
    return !valueMustMatch(attribute.key()) || found->value() == attribute.value();
}

void RichToolbarToggleStyleButton::didChangeEditingValue()
{
    // Needs a controller: unlike the click handler, this does not test for null.
    setSelected(isToggled(controller()->getSelectionStyle(), m_attribute));
}

void RichToolbarToggleStyleButton::toggleAttribute()
{
    RichController *target = this->controller();
    if (!target)
        return;
    // A block toggle leaves the keyboard down; an inline one brings the caret back.
    target->skipRequestKeyboard = m_attribute.scope() == AttributeScope::Block;
    // Read afresh from the selection rather than from the button's selected look, so the click
    // acts on the style in force now.
    const bool toggled = isToggled(target->getSelectionStyle(), m_attribute);
    // Switching off is formatting too: a clone of the attribute with a null value is applied in
    // place of the attribute itself.
    target->formatSelection(toggled ? Attribute::clone(m_attribute, nullptr) : m_attribute);
}

RichToolbarToggleCheckListButton::RichToolbarToggleCheckListButton(RichController *controller,
                                                                   const RichToolbarBaseButtonOptions &options,
                                                                   const RichToolbarButtonContext &context, QWidget *parent)
    : RichToolbarBaseButton(controller, options, context, "check_box", parent)
{
    connect(this, &QToolButton::clicked, this, &RichToolbarToggleCheckListButton::toggleAttribute);
    start();
}

void RichToolbarToggleCheckListButton::didChangeEditingValue()
{
    RichController &target = *controller();
    std::optional<Attribute> list;
    // Kept in a local because found points into it; the style must live until the list has been
    // copied out.
    const Style style = target.getSelectionStyle();
    // A tick in the text leaves its line's new list here, taken once.
    if (const auto pending = target.toolbarButtonToggler.find(keys::list.toString()); pending != target.toolbarButtonToggler.end()) {
        list = *pending;
        target.toolbarButtonToggler.erase(pending);
    } else if (const Attribute *found = style.attribute(keys::list)) {
        list = *found;
    }
    // Ticked and unticked lines both count as a check list. A bullet or numbered list, or no list,
    // leaves the button off.
    setSelected(list && (list->value() == "unchecked" || list->value() == "checked"));
}

void RichToolbarToggleCheckListButton::toggleAttribute()
{
    RichController *target = this->controller();
    if (!target)
        return;
    target->skipRequestKeyboard = true;
    // Goes by the selected look, which may have come from a pending entry. On a ticked or unticked
    // line the list is removed altogether; on a bullet list the button is off, so the line becomes
    // an unticked check item.
    target->formatSelection(isSelected() ? Attribute::unset(keys::list) : Attribute::uncheckedList());
}

RichToolbarSelectAlignmentButtons::RichToolbarSelectAlignmentButtons(RichController *controller,
                                                                     const RichToolbarBaseButtonOptions &options,
                                                                     const RichToolbarButtonContext &context, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const Attribute &alignment : {Attribute::leftAlignment(), Attribute::centerAlignment(), Attribute::rightAlignment(),
                                       Attribute::justifyAlignment()}) {
        // Each button is a full toggle that follows the controller by itself. They need no link
        // between them: a style holds one align value and isToggled compares it, so at most one of
        // the four is on. The row owns them as their parent.
        auto *button = new RichToolbarToggleStyleButton(controller, alignment, options, context, this);
        row->addWidget(button);
        m_buttons.append(button);
    }
}

// The row has no controller of its own, so a new one must be passed on to each button, or that
// button would go on acting on the old one.
void RichToolbarSelectAlignmentButtons::setController(RichController *controller)
{
    for (RichToolbarToggleStyleButton *button : m_buttons)
        button->setController(controller);
}

RichToolbarIndentButton::RichToolbarIndentButton(RichController *controller, bool isIncrease,
                                                 const RichToolbarBaseButtonOptions &options,
                                                 const RichToolbarButtonContext &context, QWidget *parent)
    : RichToolbarBaseButton(controller, options, context, isIncrease ? "format_indent_increase" : "format_indent_decrease",
                            parent),
      m_increase(isIncrease)
{
    connect(this, &QToolButton::clicked, this, [this] {
        if (RichController *target = this->controller())
            target->indentSelection(m_increase);
    });
    start();
}

QString RichToolbarIndentButton::defaultTooltip() const
{
    return text(m_increase ? EditorMessage::increaseIndent : EditorMessage::decreaseIndent);
}

RichToolbarClearFormatButton::RichToolbarClearFormatButton(RichController *controller, const RichToolbarBaseButtonOptions &options,
                                                           const RichToolbarButtonContext &context, QWidget *parent)
    : RichToolbarBaseButton(controller, options, context, "format_clear", parent)
{
    connect(this, &QToolButton::clicked, this, [this] {
        if (RichController *target = this->controller())
            clearFormat(*target);
    });
    start();
}

// Collects first and formats afterwards, so the list being walked does not depend on a document
// that is changing. For a selection with bold in two styles and one link, the list holds two
// attributes and formatText runs twice.
void RichToolbarClearFormatButton::clearFormat(RichController &controller)
{
    QList<Attribute> attributes;   // in first-seen order, each (key, scope, value) once
    QList<Style> styles = controller.getAllSelectionStyles();
    // The document lists no styles for a range of no length: at a caret, the styles in force there
    // (the text's and its line's) are the ones to clear.
    if (controller.selection().isCollapsed())
        styles.prepend(controller.getSelectionStyle());
    for (const Style &style : styles)
        for (const Attribute &attribute : style.attributes())
            if (!attributes.contains(attribute))
                attributes.append(attribute);
    for (const Attribute &attribute : attributes) {
        // Read again for each attribute, so the range is the controller's current one after the
        // formatText before it.
        const TextSelection selection = controller.selection();
        // The attribute carries the key and scope but no value, which clears the format whatever
        // value was there. At a caret the length is 0.
        controller.formatText(selection.start(), selection.end() - selection.start(), Attribute(attribute.key(), attribute.scope()));
    }
}

RichToolbarHistoryButton::RichToolbarHistoryButton(RichController *controller, bool isUndo,
                                                   const RichToolbarBaseButtonOptions &options,
                                                   const RichToolbarButtonContext &context, QWidget *parent)
    : RichToolbarBaseButton(controller, options, context, isUndo ? "undo" : "redo", parent), m_undo(isUndo)
{
    connect(this, &QToolButton::clicked, this, [this] {
        RichController *target = this->controller();
        // The history is asked again at the click, so a button whose enabled state is out of date
        // does nothing rather than undo or redo with nothing there.
        if (target && m_undo && target->hasUndo())
            target->undo();
        else if (target && !m_undo && target->hasRedo())
            target->redo();
    });
    start();
}

void RichToolbarHistoryButton::didChangeEditingValue()
{
    // canPress() returns this stored answer, false until the first update; it and the enabled
    // state are set together so that they agree.
    m_canPress = m_undo ? controller()->hasUndo() : controller()->hasRedo();
    setEnabled(m_canPress);
}

} // namespace brevadine::richtext
