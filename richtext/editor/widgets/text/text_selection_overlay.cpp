// richtext/editor/widgets/text/text_selection_overlay.cpp
#include "richtext/editor/widgets/text/text_selection_overlay.h"

#include "richtext/editor/raw_editor/raw_editor.h"

#include <algorithm>

namespace brevadine::richtext {

namespace {
// Keeps an editor's selection together with a handles flag and the toolbar widget, and places that
// toolbar in the editor's window. Showing asks the context-menu builder for a toolbar, and later
// selection updates only move it. A handle drag runs the other way: the new selection is stored
// here first, then written into the editor and scrolled into view.
constexpr int kToolbarGap = 4;   // between the toolbar and the line it points at
}

QString toString(TextSelectionHandlePosition position)
{
    return position == TextSelectionHandlePosition::Start ? QStringLiteral("_TextSelectionHandlePosition.start")
                                                          : QStringLiteral("_TextSelectionHandlePosition.end");
}

// The direction of the selection survives the drag. With base 8 and extent 3 the Start handle
// stands at the extent, so dragging it to 5 gives base 8, extent 5.
std::optional<TextSelection> selectionForHandleDrag(const TextSelection &selection, TextSelectionHandlePosition handle,
                                                    TextPosition position)
{
    if (selection.isCollapsed())
        return TextSelection(position.offset, position.offset, position.affinity);
    const bool normalized = selection.extent() >= selection.base();
    const bool movesBase = (handle == TextSelectionHandlePosition::Start) == normalized;
    const TextSelection next = movesBase ? TextSelection(position.offset, selection.extent(), selection.affinity())
                                         : TextSelection(selection.base(), position.offset, selection.affinity());
    // This copy in document order serves only the crossing test. Equal offsets fail it too, so a
    // drag cannot collapse a selection: in 3 to 8, Start dragged to 8 gives none.
    const TextSelection ordered = normalized ? next : TextSelection(next.extent(), next.base(), next.affinity());
    if (ordered.base() >= ordered.extent())
        return std::nullopt;   // the handles never cross
    return next;
}

EditorTextSelectionOverlay::EditorTextSelectionOverlay(TextSelection selection, RichRawEditor &editor,
                                                       ContextMenuBuilder contextMenuBuilder)
    : m_selection(selection), m_editor(&editor), m_contextMenuBuilder(std::move(contextMenuBuilder))
{
}

EditorTextSelectionOverlay::~EditorTextSelectionOverlay()
{
    // The QPointer does not own the toolbar, so it has to be taken down here or it could outlive
    // the overlay.
    hide();
}

QWidget *EditorTextSelectionOverlay::rootOverlay() const
{
    // The pointer clears itself when the editor is destroyed, hence the null checks in the
    // callers.
    return m_editor ? m_editor->window() : nullptr;
}

void EditorTextSelectionOverlay::update(const TextSelection &selection)
{
    m_selection = selection;
    markNeedsBuild();   // the same offsets may stand elsewhere after a change of the text
}

void EditorTextSelectionOverlay::markNeedsBuild()
{
    // Empty handle entries have nothing to rebuild; the toolbar follows the selection.
    if (m_toolbar)
        placeToolbar();
}

void EditorTextSelectionOverlay::showHandles()
{
    m_handlesShown = true;
}

void EditorTextSelectionOverlay::hide()
{
    m_handlesShown = false;
    if (m_toolbar)
        hideToolbar();
}

void EditorTextSelectionOverlay::showToolbar()
{
    QWidget *root = rootOverlay();
    // Calling an empty std::function would throw, so a missing builder means no toolbar.
    if (!root || !m_contextMenuBuilder)
        return;
    m_toolbar = m_contextMenuBuilder(root);
    if (!m_toolbar)
        return;
    // Placed before it is shown, so it does not appear first at some other position.
    placeToolbar();
    m_toolbar->show();
    m_toolbar->raise();
    if (!m_handlesShown)
        showHandles();
}

void EditorTextSelectionOverlay::hideToolbar()
{
    // deleteLater: the toolbar may be hidden from one of its own buttons.
    if (m_toolbar) {
        m_toolbar->hide();
        m_toolbar->deleteLater();
    }
    // Cleared at once, so toolbarShown() is already false while the widget still waits for its
    // deferred deletion.
    m_toolbar = nullptr;
}

void EditorTextSelectionOverlay::placeToolbar()
{
    QWidget *root = rootOverlay();
    if (!root || !m_toolbar || !m_editor)
        return;
    const ContextMenuAnchors anchors = m_editor->contextMenuAnchors();
    QWidget *viewport = m_editor->viewport();
    const QSize size = m_toolbar->sizeHint();
    // Anchors are in viewport coordinates, while the toolbar is positioned in the window's.
    const QPoint primary = viewport->mapTo(root, anchors.primaryAnchor.toPoint());
    // Above the selection's start when it fits, else below its end.
    int top = primary.y() - size.height() - kToolbarGap;
    // With the anchor at y 30 and a toolbar 32 high, top is 30 - 32 - 4 = -6, so it goes below.
    // Without a second anchor, one line height under the first stands in for it.
    if (top < 0) {
        const QPointF below = anchors.secondaryAnchor.value_or(
            anchors.primaryAnchor + QPointF(0, m_editor->renderEditor().preferredLineHeight({m_selection.base()})));
        top = viewport->mapTo(root, below.toPoint()).y() + kToolbarGap;
    }
    // Centred on the anchor, then kept inside the window: at x 390 in a window 400 wide, a toolbar
    // of 120 moves from 330 to 280. The inner max keeps the upper bound from going negative, which
    // std::clamp does not allow.
    const int left = std::clamp(primary.x() - size.width() / 2, 0, std::max(0, root->width() - size.width()));
    m_toolbar->setGeometry(QRect(QPoint(left, std::clamp(top, 0, std::max(0, root->height() - size.height()))), size));
}

void EditorTextSelectionOverlay::handleSelectionHandleChanged(const std::optional<TextSelection> &selection,
                                                              TextSelectionHandlePosition position)
{
    const bool start = position == TextSelectionHandlePosition::Start;
    const qsizetype reveal = selection ? (start ? selection->base() : selection->extent()) : 0;
    // Must come before the value is written, since that step takes its selection from m_selection.
    if (selection)
        update(TextSelection::drag(selection->base(), selection->extent(), start, selection->affinity()));
    if (!m_editor)
        return;
    // The text as it stands now: the value carries it, and only the selection differs.
    PlainTextEditingValue value = m_editor->textEditingValue();
    value.selection = m_selection;
    m_editor->setTextEditingValue(value, SelectionChangedCause::Drag);
    m_editor->bringIntoView({reveal});
}

} // namespace brevadine::richtext
