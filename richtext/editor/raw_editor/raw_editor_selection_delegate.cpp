// richtext/editor/raw_editor/raw_editor_selection_delegate.cpp: the raw editor's selection
// delegate and clipboard entry points, and the overlay it keeps while a range is selected.
#include "richtext/editor/raw_editor/raw_editor.h"

#include "richtext/controller/text_diff.h"
#include "richtext/editor/raw_editor/selection_toolbar.h"

#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace brevadine::richtext {

namespace {

// The scroll view a scene editor sits in, if any.
QScrollArea *enclosingScrollArea(const QWidget *widget)
{
    // The walk starts at the parent, so the widget passed in is not considered itself, and the
    // innermost of several nested areas is returned.
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(parent))
            return area;
    return nullptr;
}

} // namespace

// The value carries a complete text, so the edit is recovered by diffing it against the document,
// with the selection's extent passed along as the caret position. The cause plays no part.
void RichRawEditor::setTextEditingValue(const PlainTextEditingValue &value, SelectionChangedCause)
{
    // Against the document itself, not what the text-input service holds.
    const QString current = m_controller.document().toPlainText();
    const Diff diff = getDiff(current, value.text, value.selection.extent());
    // Equal texts mean that only the selection moved, so the document is not edited. copySelection
    // and selectAll take this path as long as the value they start from matches the document.
    if (diff.deleted.isEmpty() && diff.inserted.isEmpty()) {
        m_controller.updateSelection(value.selection);
        return;
    }
    // A diff with start 2, nothing deleted and "r" inserted becomes a replacement of length 0 at
    // 2, a plain insertion.
    m_controller.replaceTextWithEmbeds(diff.start, diff.deleted.size(), diff.inserted, value.selection);
}

// Scrolls the raw editor's own bar, if there is one, as little as the caret needs, then hands the
// caret's rectangle, corrected for that scroll, to showOnScreen.
void RichRawEditor::bringIntoView(TextPosition position)
{
    if (showsPlaceholder() || m_renderEditor->childCount() == 0 || viewport()->width() <= 0)
        return;   // not laid out yet: nothing to reveal
    layoutVisible();
    const QRectF rect = m_renderEditor->getLocalRectForCaret(position);
    QScrollBar *bar = revealScrollBar();
    const double current = bar ? bar->value() : 0.0;

    // The offset that keeps a caret as tall as its line inside the editor's laid-out height.
    const double height = m_renderEditor->size().height();
    const double caretHeight = std::max(rect.height(), m_renderEditor->preferredLineHeight(position));
    // The caret is stretched to line height about its centre: 10 high at top 20 in a 16 high line
    // becomes 17 to 33.
    const QRectF caret(rect.center().x() - rect.width() / 2, rect.center().y() - caretHeight / 2, rect.width(), caretHeight);
    // The clamp yields 0 for a caret already inside. With height 100, a caret at 120 to 140 gives
    // 40 and one at -30 to -10 gives -30. std::clamp needs its lower bound not above its upper,
    // which fails once the caret is taller than the height, hence the separate branch.
    const double additional = height <= caret.height() ? height / 2 - caret.center().y()
                                                       : std::clamp(0.0, caret.bottom() - height, caret.top());
    double target = additional;
    if (bar)
        target = std::clamp(current + additional, double(bar->minimum()), double(bar->maximum()));
    if (bar && std::lround(target) != bar->value())
        bar->setValue(int(std::lround(target)));
    // Scrolling from 50 to 90 moves the content up by 40, so the rectangle measured before the
    // scroll is moved by -40.
    showOnScreen(rect.translated(0, current - target));
}

void RichRawEditor::showOnScreen(const QRectF &rect)
{
    const QRectF shown = rect.translated(m_renderEditor->padding().left(), 0);
    if (m_config.scrollable) {
        QScrollBar *bar = verticalScrollBar();
        const double top = bar->value();
        const double bottom = top + viewport()->height();
        double next = top;
        if (shown.bottom() > bottom)
            next = shown.bottom() - viewport()->height();
        // Checked after the bottom edge, so the top wins when both cannot fit: in a viewport 100
        // high, a rectangle from 150 to 300 first gives 200, then 150.
        if (shown.top() < next)
            next = shown.top();
        bar->setValue(int(std::lround(std::clamp(next, double(bar->minimum()), double(bar->maximum())))));
        return;
    }
    // A scene: the view around it reveals the rectangle.
    if (QScrollArea *outer = enclosingScrollArea(this)) {
        // ensureVisible takes coordinates of the area's inner widget. The centre with half the
        // height as margin covers the whole rectangle vertically.
        const QPoint inOuter = mapTo(outer->widget(), shown.center().toPoint());
        outer->ensureVisible(inOuter.x(), inOuter.y(), 0, int(std::ceil(shown.height() / 2)));
    }
}

void RichRawEditor::copySelection(SelectionChangedCause cause)
{
    const TextSelection selection = m_controller.selection();
    // The controller call stands first so that it runs for every cause; the steps below are for
    // the toolbar only.
    if (!m_controller.clipboardSelection(true) || cause != SelectionChangedCause::Toolbar)
        return;
    bringIntoView({selection.extent()});
    hideToolbar();
    PlainTextEditingValue value = textEditingValue();
    value.selection = TextSelection::collapsed(selection.end());
    setTextEditingValue(value, cause);
}

void RichRawEditor::cutSelection(SelectionChangedCause cause)
{
    if (!m_controller.clipboardSelection(false) || cause != SelectionChangedCause::Toolbar)
        return;
    // Read after the controller call, which may have changed the selection.
    bringIntoView({m_controller.selection().extent()});
    hideToolbar();
}

QCoro::Task<> RichRawEditor::pasteText()
{
    if (m_controller.readOnly())
        co_return;
    // The editor can be destroyed while the clipboard is awaited. After the co_await no member may
    // be touched until this pointer has been checked.
    QPointer self(this);
    bool pasted = false;
    try {
        pasted = co_await m_controller.clipboardPaste();
    } catch (const std::exception &) {
        // A paste that cannot be read leaves the document as it was.
    }
    if (!self)
        co_return;
    // Against whatever the selection is by the time the clipboard answered.
    if (pasted)
        bringIntoView({m_controller.selection().extent()});
    viewport()->update();
}

void RichRawEditor::selectAll(SelectionChangedCause cause)
{
    PlainTextEditingValue value = textEditingValue();
    value.selection = TextSelection(0, value.text.size());   // the controller stops it before the final newline
    setTextEditingValue(value, cause);
    // The selection is read back from the controller, since it may be shorter than the one
    // requested.
    bringIntoView({m_controller.selection().extent()});
}

// True only when this call brought the toolbar up; false when it was already showing or when no
// overlay could be made for lack of focus.
bool RichRawEditor::showToolbar()
{
    if (!m_selectionOverlay)
        updateOrDisposeSelectionOverlayIfNeeded();
    if (!m_selectionOverlay || m_selectionOverlay->toolbarShown())
        return false;
    m_selectionOverlay->update(m_controller.selection());
    m_selectionOverlay->showToolbar();
    return m_selectionOverlay->toolbarShown();
}

void RichRawEditor::hideToolbar()
{
    if (m_selectionOverlay && m_selectionOverlay->toolbarShown())
        m_selectionOverlay->hide();
}

// An overlay is created on focus alone, even for a bare caret, which lets showToolbar work without
// a range. An existing one survives a later call only while the editor has focus and a range is
// selected.
void RichRawEditor::updateOrDisposeSelectionOverlayIfNeeded()
{
    if (!m_selectionOverlay) {
        if (!hasFocus())
            return;
        m_selectionOverlay = std::make_unique<EditorTextSelectionOverlay>(
            m_controller.selection(), *this, [this](QWidget *parent) {
                // The configuration is looked up when the menu is built, so a builder set after
                // the overlay was created is still used.
                return m_config.contextMenuBuilder ? m_config.contextMenuBuilder(parent, *this) : defaultContextMenuBuilder(parent, *this);
            });
        m_selectionOverlay->showHandles();
        return;
    }
    if (hasFocus() && !m_controller.selection().isCollapsed()) {
        m_selectionOverlay->handlesVisible = false;
        m_selectionOverlay->update(m_controller.selection());
        return;
    }
    m_selectionOverlay.reset();   // hides its entries as it goes
}

QWidget *RichRawEditor::defaultContextMenuBuilder(QWidget *parent, RichRawEditor &state)
{
    return new EditorSelectionToolbar(state, parent);
}

} // namespace brevadine::richtext
