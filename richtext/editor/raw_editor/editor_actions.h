// richtext/editor/raw_editor/editor_actions.h: what the editor's commands do: caret moves and
// selection by character, word, row, line, page and document, deletion, select all, the
// clipboard, undo and redo, formats, lists, headers, indenting and scrolling. Moves and deletions
// find their targets with the text boundaries over the document and selection of the moment.
#pragma once

#include "richtext/editor/raw_editor/keyboard_shortcuts.h"
#include "richtext/editor/widgets/text_boundaries.h"

#include <optional>

namespace brevadine::richtext {

class RichRawEditor;

class EditorKeyboardShortcutsActionsManager
{
public:
    explicit EditorKeyboardShortcutsActionsManager(RichRawEditor &editor) : m_editor(editor) {}

    // Whether an enabled action answered the command; a key whose command finds none passes on.
    bool invoke(const EditorIntent &intent);
    // Called after every change of the editing value: a change the line moves did not make ends
    // their run, so the next one starts from the caret.
    void stopCurrentVerticalRunIfSelectionChanges();

private:
    using Kind = EditorIntent::Kind;
    [[nodiscard]] EditingValueRef editingValue() const;
    [[nodiscard]] BoundaryRef boundaryFor(Kind kind, bool forward) const;
    bool deleteText(const EditorIntent &intent);
    bool updateSelection(const EditorIntent &intent);
    bool moveToAdjacentLine(const EditorIntent &intent);
    bool moveToAdjacentPage(const EditorIntent &intent);
    bool toggleTextStyle(const Attribute &attribute);
    bool applyHeader(const Attribute &header);
    bool applyCheckList();
    bool scroll(const EditorIntent &intent);
    void dispatchSelection(const TextSelection &selection);

    RichRawEditor &m_editor;
    std::optional<RichVerticalCaretMovementRun> m_run;   // consecutive line moves keep their column
    std::optional<TextSelection> m_runSelection;
};

} // namespace brevadine::richtext
