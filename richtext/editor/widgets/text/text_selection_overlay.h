// richtext/editor/widgets/text/text_selection_overlay.h: the selection's handles and toolbar over an
// editor. The toolbar is a widget of the editor's window (its root overlay) placed at the anchors
// of the selection; it holds what the context-menu builder makes. The handle entries stay empty
// boxes unless handles are made visible, which the desktop never does, so they hold no widget.
#pragma once

#include "richtext/controller/rich_controller.h"
#include "richtext/editor/widgets/text_geometry.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace brevadine::richtext {

class RichRawEditor;

enum class TextSelectionHandlePosition { Start, End };
[[nodiscard]] QString toString(TextSelectionHandlePosition position);

// The selection a handle drag to `position` gives, or none when the handles would cross; a
// collapsed selection simply moves.
[[nodiscard]] std::optional<TextSelection> selectionForHandleDrag(const TextSelection &selection, TextSelectionHandlePosition handle,
                                                                  TextPosition position);

class EditorTextSelectionOverlay
{
public:
    using ContextMenuBuilder = std::function<QWidget *(QWidget *parent)>;

    // The handles are hidden as created; the raw editor calls showHandles at once. The overlay
    // keeps the selection, not a copy of the text: a long scene's text is megabytes, and a copy
    // taken at one change would be stale at the next.
    EditorTextSelectionOverlay(TextSelection selection, RichRawEditor &editor, ContextMenuBuilder contextMenuBuilder);
    EditorTextSelectionOverlay(const EditorTextSelectionOverlay &) = delete;
    EditorTextSelectionOverlay &operator=(const EditorTextSelectionOverlay &) = delete;
    ~EditorTextSelectionOverlay();

    [[nodiscard]] const TextSelection &selection() const { return m_selection; }
    // After a change of the text or the selection: the toolbar follows it.
    void update(const TextSelection &selection);
    void markNeedsBuild();
    void showHandles();
    void hide();
    void showToolbar();
    void hideToolbar();
    [[nodiscard]] bool handlesShown() const { return m_handlesShown; }
    [[nodiscard]] bool toolbarShown() const { return m_toolbar != nullptr; }
    [[nodiscard]] QWidget *toolbar() const { return m_toolbar; }

    bool handlesVisible = false;
    // What a handle drag does: the new selection recorded as a drag of that handle, given to the
    // editor and its dragged end kept in view.
    void handleSelectionHandleChanged(const std::optional<TextSelection> &selection, TextSelectionHandlePosition position);

private:
    [[nodiscard]] QWidget *rootOverlay() const;
    void placeToolbar();

    TextSelection m_selection;
    QPointer<RichRawEditor> m_editor;
    ContextMenuBuilder m_contextMenuBuilder;
    bool m_handlesShown = false;   // both entries inserted
    QPointer<QWidget> m_toolbar;
};

} // namespace brevadine::richtext
