// richtext/toolbar/theme/toolbar_icons.h: the toolbar's icons, drawn as lines and letters in the
// colour given, so that an icon theme can tint them and they stay sharp at any scale.
#pragma once

#include <QColor>
#include <QIcon>

namespace brevadine::richtext {

enum class ToolbarIcon {
    Bold, Italic, Underline, Strikethrough, Code, Subscript, Superscript, FormatSize, TextDirection,
    NumberedList, BulletedList, CheckBox, Quote, AlignLeft, AlignCenter, AlignRight, AlignJustify,
    IndentIncrease, IndentDecrease, FormatClear, Undo, Redo, Palette, PaintBucket, Link, Search,
    DropDown, ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Close, MoreVertical,
};

// The icon, drawn at whatever size and device pixel ratio the widget asks for.
[[nodiscard]] QIcon toolbarIcon(ToolbarIcon icon, const QColor &color);

} // namespace brevadine::richtext
