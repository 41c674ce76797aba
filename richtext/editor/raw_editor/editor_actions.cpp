// richtext/editor/raw_editor/editor_actions.cpp
#include "richtext/editor/raw_editor/editor_actions.h"

#include "richtext/editor/raw_editor/raw_editor.h"

#include <QScrollBar>

namespace brevadine::richtext {

namespace {

// Carries out editor intents on the controller and the raw editor. invoke picks the handler by the
// intent's kind; deletions and horizontal moves then ask boundaryFor how far to reach, while line
// and page moves walk a vertical caret run made by the render editor. Selection moves go through
// dispatchSelection to the controller. The run of line moves is kept between calls in m_run, with
// the selection it left in m_runSelection, and stopCurrentVerticalRunIfSelectionChanges drops both
// once the selection is another one.
constexpr double kLineScroll = 50.0;
constexpr double kPageFactor = 0.8;   // of the view's height, for page moves and page scrolls

// A negative offset at either end means there is no usable selection.
bool isValid(const TextSelection &selection)
{
    return selection.base() >= 0 && selection.extent() >= 0;
}

} // namespace

EditingValueRef EditorKeyboardShortcutsActionsManager::editingValue() const
{
    // The document read in pieces: a caret move in a long scene must not copy the whole text.
    const RichController &controller = m_editor.controller();
    return std::make_shared<const EditingText>(controller.document(), controller.selection());
}

// Deleting and moving share these boundaries, so a word deletion reaches as far as a word move.
// Only DeleteCharacter and ExtendSelectionByCharacter come here through the default case.
BoundaryRef EditorKeyboardShortcutsActionsManager::boundaryFor(Kind kind, bool forward) const
{
    const EditingValueRef value = editingValue();
    const RenderEditor &render = m_editor.renderEditor();
    switch (kind) {
    case Kind::DeleteToNextWordBoundary:
    case Kind::ExtendSelectionToNextWordBoundary:
        return nextWordBoundary(render, value, forward);
    case Kind::DeleteToLineBreak:
    case Kind::ExtendSelectionToLineBreak:
        return linebreakBoundary(render, value, forward);
    case Kind::ExtendSelectionToDocumentBoundary:
        return documentBoundary(value);
    default:
        return characterBoundary(value, forward);
    }
}

void EditorKeyboardShortcutsActionsManager::dispatchSelection(const TextSelection &selection)
{
    m_editor.controller().updateSelection(selection);
}

// True means the intent was dealt with, even when there was nothing to do, as for an undo with an
// empty history. False means it was not taken up here, as for a copy without a selected range.
bool EditorKeyboardShortcutsActionsManager::invoke(const EditorIntent &intent)
{
    RichController &controller = m_editor.controller();
    switch (intent.kind) {
    case Kind::DeleteCharacter:
    case Kind::DeleteToNextWordBoundary:
    case Kind::DeleteToLineBreak:
        return deleteText(intent);
    case Kind::ExtendSelectionByCharacter:
    case Kind::ExtendSelectionToNextWordBoundary:
    case Kind::ExtendSelectionToLineBreak:
    case Kind::ExtendSelectionToDocumentBoundary:
        return updateSelection(intent);
    case Kind::ExtendSelectionVerticallyToAdjacentLine:
        return moveToAdjacentLine(intent);
    case Kind::ExtendSelectionVerticallyToAdjacentPage:
        return moveToAdjacentPage(intent);
    case Kind::SelectAll:
        dispatchSelection(TextSelection(0, controller.document().length()));
        return true;
    case Kind::CopySelection:
        if (!isValid(controller.selection()) || controller.selection().isCollapsed())
            return false;
        if (intent.cut)
            m_editor.cutSelection(SelectionChangedCause::Keyboard);
        else
            m_editor.copySelection(SelectionChangedCause::Keyboard);
        return true;
    case Kind::Paste:
        m_editor.pasteText();
        return true;
    case Kind::Undo:
        if (controller.hasUndo())
            controller.undo();
        return true;
    case Kind::Redo:
        if (controller.hasRedo())
            controller.redo();
        return true;
    case Kind::HideSelectionToolbar:
        m_editor.hideToolbar();
        return true;
    case Kind::ToggleTextStyle:
        // The intent must carry an attribute for this kind and for ApplyHeader, as it is
        // dereferenced without a test.
        return toggleTextStyle(*intent.attribute);
    case Kind::IndentSelection:
        if (!controller.readOnly())
            controller.indentSelection(intent.increase);
        return true;
    case Kind::ApplyHeader:
        return applyHeader(*intent.attribute);
    case Kind::ApplyCheckList:
        return applyCheckList();
    case Kind::Scroll:
        return scroll(intent);
    case Kind::ApplyLink:
        m_editor.applyLink();
        return true;
    case Kind::OpenSearch:
        m_editor.openSearch();
        return true;
    case Kind::InsertEmbed:
        return false;   // answered by the editor view, not here
    }
    return false;
}

// Works in a fixed order: the typing style is read while the text is still there, then the range
// is found and replaced, and the style is forced last.
bool EditorKeyboardShortcutsActionsManager::deleteText(const EditorIntent &intent)
{
    RichController &controller = m_editor.controller();
    const Document &document = controller.document();
    const TextSelection selection = controller.selection();
    if (controller.readOnly() || !isValid(selection))
        return false;

    // The typing style after a backward deletion: the deleted character's, with the inline
    // attributes of the character before it that it lacked explicitly off.
    Style typing;
    if (!intent.forward) {
        // A range is treated as if the caret stood behind its first character: for 3 to 7, p is 4,
        // and the style before it is read at 3.
        const qsizetype p = selection.isCollapsed() ? selection.start() : selection.start() + 1;
        typing = document.collectStyle(p, 0);
        if (p > 0) {
            const Style before = document.collectStyle(p - 1, 0);
            // put keeps the unset value as an entry of its own; merge would only remove the key
            // and the style would no longer say "off".
            for (const Attribute &attribute : before.attributes())
                if (Attribute::isInlineKey(attribute.key()) && !typing.containsKey(attribute.key()))
                    typing = typing.put(Attribute::clone(attribute, nullptr));
        } else if (document.getPlainText(0, 1) == QStringLiteral("\n")) {
            // Backspace at the start of an empty first line takes its list or header away first.
            const Style lineStyle = controller.getSelectionStyle();
            for (const Attribute &attribute : lineStyle.attributes()) {
                if (attribute.scope() != AttributeScope::Block)
                    continue;
                // p is 0 only for a caret at 0, so this formats a range of length zero there.
                // lineStyle is a copy, so the loop does not depend on what formatText changes.
                controller.formatText(selection.start(), selection.end() - selection.start(), Attribute::clone(attribute, nullptr));
                typing = typing.removeKeys({attribute.key()});
            }
        }
    }

    TextRange range;
    if (selection.isCollapsed()) {
        const BoundaryRef boundary = boundaryFor(intent.kind, intent.forward);
        const TextSelection &current = boundary->textEditingValue().selection();
        if (isValid(current))
            range = current.isCollapsed() ? boundary->getTextBoundaryAt({current.base()}) : TextRange{current.start(), current.end()};
    } else {
        // A range goes whole, widened to whole grapheme clusters.
        const RichEditorCharacterBoundary clusters(editingValue());
        // The end is exclusive, so the last cluster is looked up at end - 1: for 3 to 7 at 3 and
        // 6. Asking at 7 would take in the cluster after the selection.
        range = {clusters.getTextBoundaryAt({selection.start()}).start,
                 clusters.getTextBoundaryAt({std::max(selection.start(), selection.end() - 1)}).end};
    }
    // An empty or invalid range, as when there is nothing to delete on that side, leaves the text
    // alone.
    if (range.isValid() && !range.isCollapsed()) {
        // Taken before the replacement, as document is a reference and its length changes with it.
        // Deleting 3 of 100 should leave 97; if the length is still 100 afterwards, keptBack is 3
        // and a forward delete puts the caret at range.start + 3.
        const qsizetype remaining = document.length() - (range.end - range.start);
        controller.replaceText(range.start, range.end - range.start, QString(), TextSelection::collapsed(range.start));
        // What the document keeps of a deletion (track changes puts it back, struck) stands at the
        // caret: a forward delete steps over it, or every press would strike the same character.
        const qsizetype keptBack = document.length() - remaining;
        if (intent.forward && keptBack > 0)
            controller.updateSelection(TextSelection::collapsed(range.start + keptBack));
    }
    // Also runs when no text was deleted, so a backspace at the very start still sets the typing
    // style.
    if (!intent.forward)
        controller.forceToggledStyle(typing);
    return true;
}

bool EditorKeyboardShortcutsActionsManager::updateSelection(const EditorIntent &intent)
{
    const TextSelection selection = m_editor.controller().selection();
    // Word, line and document moves start from the extent even with a range selected; only
    // character moves stop at the range's edge first.
    const bool ignoreExpandedSelection = intent.kind != Kind::ExtendSelectionByCharacter;
    if (!selection.isCollapsed() && !ignoreExpandedSelection && intent.collapseSelection) {
        // With a range selected, Left and Right put the caret at its edge.
        const qsizetype edge = intent.forward ? selection.end() : selection.start();
        dispatchSelection(selection.copyWith(edge, edge, selection.affinity()));
        return true;
    }
    const BoundaryRef boundary = boundaryFor(intent.kind, intent.forward);
    const TextSelection &current = boundary->textEditingValue().selection();
    // Without a valid selection there is nowhere to start from; the intent still counts as
    // handled.
    if (!isValid(current))
        return true;
    const TextPosition extent = intent.forward ? boundary->getTrailingTextBoundaryAt({current.extent(), current.affinity()})
                                               : boundary->getLeadingTextBoundaryAt({current.extent(), current.affinity()});
    // From base 2 and extent 5, with the boundary at 6, a collapsing move puts the caret at 6 and
    // an extending one selects 2 to 6.
    dispatchSelection(intent.collapseSelection ? TextSelection(extent.offset, extent.offset, extent.affinity)
                                               : current.copyWith(current.base(), extent.offset, extent.affinity));
    return true;
}

bool EditorKeyboardShortcutsActionsManager::moveToAdjacentLine(const EditorIntent &intent)
{
    const TextSelection selection = m_editor.controller().selection();
    if (!isValid(selection))
        return true;
    // Repeated presses continue the same run. A new one would start from the caret's present place
    // and lose what the run carries from line to line.
    if (!m_run)
        m_run = m_editor.renderEditor().startVerticalCaretMovement({m_editor.renderEditor().selection().extent()});
    if (intent.forward)
        m_run->moveNext();
    else
        m_run->movePrevious();
    const TextPosition position = m_run->current();
    const TextSelection next = intent.collapseSelection ? TextSelection(position.offset, position.offset, position.affinity)
                                                        : selection.copyWith(selection.base(), position.offset, position.affinity);
    // Dispatching can lead to stopCurrentVerticalRunIfSelectionChanges, which still compares with
    // the previous m_runSelection and so would reset m_run; the copy outlives that. It is put back
    // only when the controller took the selection exactly as given.
    const std::optional<RichVerticalCaretMovementRun> run = m_run;
    dispatchSelection(next);
    if (m_editor.controller().selection() == next) {
        m_run = run;   // the change this move made does not end its own run
        m_runSelection = next;
    }
    return true;
}

void EditorKeyboardShortcutsActionsManager::stopCurrentVerticalRunIfSelectionChanges()
{
    if (!m_runSelection)
        return;
    const TextSelection current = m_editor.controller().selection();
    // Affinity is not compared, so a change of affinity alone lets the run go on.
    const bool same = isValid(current) && current.isCollapsed() == m_runSelection->isCollapsed() &&
                      current.base() == m_runSelection->base() && current.extent() == m_runSelection->extent();
    if (!same) {
        m_run.reset();
        m_runSelection.reset();
    }
}

// Uses a run of its own for each press and leaves m_run alone. Unlike a line move, it answers
// false without a valid selection.
bool EditorKeyboardShortcutsActionsManager::moveToAdjacentPage(const EditorIntent &intent)
{
    const TextSelection selection = m_editor.controller().selection();
    if (!isValid(selection))
        return false;
    RichVerticalCaretMovementRun run = m_editor.renderEditor().startVerticalCaretMovement({m_editor.renderEditor().selection().extent()});
    // A view 600 high moves by 480, so part of the old page stays in sight.
    const double dy = kPageFactor * m_editor.revealViewportHeight();
    run.moveVertical(intent.forward ? dy : -dy);
    const TextPosition position = run.current();
    dispatchSelection(intent.collapseSelection ? TextSelection(position.offset, position.offset, position.affinity)
                                               : selection.copyWith(selection.base(), position.offset, position.affinity));
    return true;
}

bool EditorKeyboardShortcutsActionsManager::toggleTextStyle(const Attribute &attribute)
{
    RichController &controller = m_editor.controller();
    if (controller.readOnly())
        return true;
    // Kept in a variable because current points into it.
    const Style style = controller.getSelectionStyle();
    const Attribute *current = style.attribute(attribute.key());
    // A list counts as active only with the same value, so asking for "unchecked" on a "checked"
    // list changes its kind. For other keys the mere presence of the key counts, and the press
    // removes the attribute whatever its value.
    const bool active = attribute.key() == keys::list ? current && current->value() == attribute.value() : current != nullptr;
    controller.formatSelection(active ? Attribute::clone(attribute, nullptr) : attribute);
    return true;
}

bool EditorKeyboardShortcutsActionsManager::applyHeader(const Attribute &header)
{
    RichController &controller = m_editor.controller();
    if (controller.readOnly())
        return true;
    const Style style = controller.getSelectionStyle();
    const Attribute none = Attribute::clone(header, nullptr);
    const Attribute *current = style.attribute(keys::header);
    // Without a header the comparison runs against the unset one, so there is always something to
    // compare.
    const Attribute &now = current ? *current : none;
    const bool same = now.key() == header.key() && now.scope() == header.scope() && now.value() == header.value();
    // Asking for the header already there takes it away; another level replaces it.
    controller.formatSelection(same ? none : header);
    return true;
}

bool EditorKeyboardShortcutsActionsManager::applyCheckList()
{
    RichController &controller = m_editor.controller();
    if (controller.readOnly())
        return true;
    std::optional<Attribute> list;
    if (const auto tapped = controller.toolbarButtonToggler.find(keys::list.toString()); tapped != controller.toolbarButtonToggler.end()) {
        list = tapped.value();   // the list a check-box tap left decides once
        controller.toolbarButtonToggler.erase(tapped);
    } else if (const Attribute *own = controller.getSelectionStyle().attribute(keys::list)) {
        list = *own;
    }
    // Both states count as a check list, so the command turns a ticked one off as well; with
    // another list or none, it sets an unchecked one.
    const bool checkList = list && (list->value() == Json("checked") || list->value() == Json("unchecked"));
    // Clearing goes by key, so the unset clone of the unchecked list also removes a "checked"
    // value.
    controller.formatSelection(checkList ? Attribute::clone(Attribute::uncheckedList(), nullptr) : Attribute::uncheckedList());
    return true;
}

bool EditorKeyboardShortcutsActionsManager::scroll(const EditorIntent &intent)
{
    // In a view 500 high a page scroll is 400, a line scroll 50 at any height. The selection is
    // not touched.
    const double delta = intent.byPage ? kPageFactor * m_editor.revealViewportHeight() : kLineScroll;
    m_editor.scrollBy(intent.forward ? delta : -delta);
    return true;
}

} // namespace brevadine::richtext
