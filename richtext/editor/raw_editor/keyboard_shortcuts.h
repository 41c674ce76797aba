// richtext/editor/raw_editor/keyboard_shortcuts.h: the editor's commands and the keys that give
// them: the editor's own table (formats, lists, headers, undo, scrolling) and the desktop's
// standard editing keys on Linux (caret moves, selection, deletion, clipboard). Both are data: the
// editor looks a key up here and hands the command to its actions.
#pragma once

#include "richtext/document/attribute.h"

#include <QKeyCombination>

#include <optional>
#include <vector>

class QKeyEvent;

namespace brevadine::richtext {

struct EditorIntent
{
    enum class Kind {
        HideSelectionToolbar, Undo, Redo, ToggleTextStyle, ApplyLink, ApplyCheckList, IndentSelection, ApplyHeader,
        InsertEmbed, OpenSearch, Scroll,
        // The standard editing commands.
        DeleteCharacter, DeleteToNextWordBoundary, DeleteToLineBreak, ExtendSelectionByCharacter,
        ExtendSelectionToNextWordBoundary, ExtendSelectionToLineBreak, ExtendSelectionVerticallyToAdjacentLine,
        ExtendSelectionVerticallyToAdjacentPage, ExtendSelectionToDocumentBoundary, SelectAll, CopySelection, Paste
    };
    Kind kind;
    std::optional<Attribute> attribute;   // the style to toggle, the header to apply
    bool forward = true;
    bool collapseSelection = false;       // move a caret rather than extend the selection
    bool cut = false;                     // a copy command that cuts
    bool increase = true;                 // indent or outdent
    bool byPage = false;                  // scroll by a page rather than a line
};

struct ShortcutRow
{
    QKeyCombination keys;
    EditorIntent intent;
};

// The editor's own 29 bindings, all with Control, the same on every platform.
[[nodiscard]] std::vector<ShortcutRow> defaultSinlgeActivatorIntents();
// The desktop's editing keys: arrows, Home, End, Page Up and Down, Backspace and Delete with their
// modifiers, select all, the clipboard and Ctrl+Shift+Z for redo.
[[nodiscard]] std::vector<ShortcutRow> standardEditingShortcuts();
// The command a key gives: the editor's table first, then the standard keys. Modifiers must match
// exactly; the keypad flag does not count.
[[nodiscard]] std::optional<EditorIntent> intentForKey(const QKeyEvent &event);

} // namespace brevadine::richtext
