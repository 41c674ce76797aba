// richtext/editor/raw_editor/raw_editor.h: the inner view of every rich-text editor. It shows the
// controller's document (or the placeholder while the document is empty) through the render
// editor, follows the controller (the caret scrolls into view, the blink restarts, the view
// repaints), follows focus, toggles check boxes, and offers the context menu as the selection
// overlay's toolbar. Pointer gestures reach it through the editor view's gesture detector (only a
// check box takes a click by itself); keys go through the shortcut tables to the editor's actions,
// typed and composed text goes in at the selection.
// It scrolls in a view of its own, or, as a scene of a chapter, grows to its content and leaves
// caret reveal and paging to the scroll view around it.
#pragma once

#include "richtext/controller/rich_controller.h"
#include "richtext/editor/raw_editor/editor_actions.h"
#include "richtext/editor/widgets/cursor.h"
#include "richtext/editor/widgets/keyboard_listener.h"
#include "richtext/editor/widgets/render_editor.h"
#include "richtext/editor/widgets/text/line_stack.h"
#include "richtext/editor/widgets/text/text_selection_overlay.h"

#include <qcoro/qcorotask.h>

#include <QAbstractScrollArea>
#include <QPointer>
#include <QVariantAnimation>

#include <memory>
#include <optional>

class QScrollArea;

namespace brevadine::richtext {

struct RichRawEditorConfig
{
    std::optional<QString> placeholder;   // shown while the document is empty
    QMarginsF padding;
    bool showCursor = true;               // also gates caret scrolling
    CursorStyle cursorStyle;
    std::optional<DefaultStyles> customStyles;   // merged over the application's styles
    bool autoFocus = false;
    QColor selectionColor;                // the palette's highlight, lightened, when not valid
    EmbedBuilder embedBuilder = defaultEmbedSpan;
    TextSpanBuilder textSpanBuilder = defaultSpanBuilder;
    CustomStyleBuilder customStyleBuilder;
    CustomRecognizerBuilder customRecognizerBuilder;
    QStringList customLinkPrefixes;       // schemes the lines take for links besides the usual ones
    // False for a scene editor: it grows to its content inside an outer scroll view, which then
    // reveals the caret and pages.
    bool scrollable = true;
    // Has the first word on every key, with the line at the selection's base: a value decides the
    // key (true: handled), none lets the editor go on.
    std::function<std::optional<bool>(QKeyEvent *event, const Node *line)> onKeyPressed;
    // The selection overlay's toolbar; none: defaultContextMenuBuilder.
    std::function<QWidget *(QWidget *parent, RichRawEditor &state)> contextMenuBuilder;
    // Whether Control or Meta is held; editors shown together share one, so that every event of
    // the application passes one filter rather than one per editor. None: the editor's own.
    std::shared_ptr<RichKeyboardListener> keyboardListener;
};

// One entry of the context menu.
struct ContextMenuButtonItem
{
    enum class Kind { Cut, Copy, Paste, SelectAll };
    Kind kind;
    QString label;
};

// Where the context menu's toolbar hangs: above the selection's start, or below its end.
struct ContextMenuAnchors
{
    QPointF primaryAnchor;
    std::optional<QPointF> secondaryAnchor;
};

class RichRawEditor : public QAbstractScrollArea
{
    Q_OBJECT
public:
    RichRawEditor(RichController &controller, RichRawEditorConfig config, QWidget *parent = nullptr);
    ~RichRawEditor() override;

    [[nodiscard]] RichController &controller() { return m_controller; }
    [[nodiscard]] const RichRawEditorConfig &config() const { return m_config; }
    // A new configuration; the caret takes its look at once.
    void setConfig(RichRawEditorConfig config);
    // Builds every line anew, as a new configuration does: the span hook answers differently now.
    void rebuildLines();
    // The span hook answers differently now, and the lines take its answer as they are next laid
    // out or painted: a long document builds the lines in view, not all of them, and those whose
    // pieces come out the same keep their layouts.
    void refreshSpans();
    [[nodiscard]] RenderEditor &renderEditor() { return *m_renderEditor; }
    [[nodiscard]] CursorCont &cursorController() { return m_cursorCont; }
    [[nodiscard]] const Document &shownDocument() const;
    [[nodiscard]] bool showsPlaceholder() const { return m_placeholderDocument != nullptr; }
    [[nodiscard]] std::shared_ptr<const DefaultStyles> styles() const { return m_styles; }
    // The scroll bar that reveals the caret: the editor's own, or the outer view's for a scene.
    [[nodiscard]] QScrollBar *revealScrollBar() const;

    // Focus, or, with focus, the caret brought into view; a pending skip swallows one request.
    void requestKeyboard();
    // A check box at the document offset of its line was ticked (true) or cleared.
    void handleCheckboxTap(qsizetype offset, bool value);
    [[nodiscard]] QList<ContextMenuButtonItem> contextMenuButtonItems() const;
    [[nodiscard]] ContextMenuAnchors contextMenuAnchors() const;
    void runContextMenuItem(ContextMenuButtonItem::Kind kind);
    // The toolbar of the selection overlay: the context menu's items as buttons that take no focus.
    [[nodiscard]] static QWidget *defaultContextMenuBuilder(QWidget *parent, RichRawEditor &state);
    // A check box under a point of the viewport takes the tap; whether one did.
    bool tapLeadingAt(QPointF viewportPoint);
    // A run with a tap action under a point of the viewport runs it; whether one did.
    bool tapSpanAt(QPointF viewportPoint);
    // A click ends the composition where it stands.
    void commitPreedit();
    // The document's point under a point of the viewport, and back.
    [[nodiscard]] QPointF toEditor(QPointF viewportPoint) const;
    [[nodiscard]] QPointF fromEditor(QPointF editorPoint) const;
    [[nodiscard]] bool caretScrollScheduled() const { return m_showCaretOnScreenScheduled; }
    // Whether the view is still to move for the caret: its reveal waits for the frame or scrolls.
    [[nodiscard]] bool isRevealingCaret() const
    {
        return m_showCaretOnScreenScheduled || m_scrollAnimation.state() == QAbstractAnimation::Running;
    }
    // Scrolls the caret into view after the frame, as every caret move does.
    void showCaretOnScreen();
    // The height of the view that scrolls the editor (its own, or a scene's outer one), and a
    // 100 ms scroll of it.
    [[nodiscard]] double revealViewportHeight() const;
    void scrollBy(double delta);
    // Lays out the lines shown now, as the next paint would: a host that keeps a line still
    // measures the heights that paint will have.
    void layoutShown() { layoutVisible(); }
    // Lays out every line at once: a host that knew the editor's real height wants that height
    // back now, not corrected line by line from estimates as the lines come into view.
    void layoutWhole();
    // A host that keeps a line still through relayouts (a scene's surface) puts it back before a
    // caret reveal measures the view: a reveal of the layout between a relayout and the next
    // frame scrolls to where the frame would not have shown the caret.
    void setSettleView(std::function<void()> settle) { m_settleView = std::move(settle); }

    // The selection delegate: the one road by which the overlay, the actions, the context menu and
    // the gestures read and write the editing value, reveal a position and use the clipboard.
    [[nodiscard]] PlainTextEditingValue textEditingValue() const { return m_controller.plainTextEditingValue(); }
    // The difference from the document's text goes in as one edit; none changes only the selection.
    void setTextEditingValue(const PlainTextEditingValue &value, SelectionChangedCause cause);
    // Scrolls at once until the caret rectangle at position shows; does nothing before layout.
    void bringIntoView(TextPosition position);
    void copySelection(SelectionChangedCause cause);
    void cutSelection(SelectionChangedCause cause);
    // From the clipboard at the selection; nothing in a read-only editor.
    QCoro::Task<> pasteText();
    void selectAll(SelectionChangedCause cause);
    [[nodiscard]] bool cutEnabled() const { return !m_controller.readOnly(); }
    // Whether a toolbar was shown now: false without focus or with one shown already.
    bool showToolbar();
    void hideToolbar();   // the whole overlay goes with the toolbar; handles alone stay
    [[nodiscard]] EditorTextSelectionOverlay *selectionOverlay() const { return m_selectionOverlay.get(); }
    [[nodiscard]] EditorKeyboardShortcutsActionsManager &actions() { return m_actions; }
    // Ctrl+K: the link dialog for the selection, its answer submitted; nothing in a read-only editor.
    QCoro::Task<> applyLink();
    // Ctrl+F: the find bar over this editor's document, until it closes.
    QCoro::Task<> openSearch();
    // What the text-input service is composing, shown in place and never in the document.
    [[nodiscard]] const QString &preeditText() const { return m_preedit.text; }
    [[nodiscard]] const Preedit &preedit() const { return m_preedit; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void didChangeTextEditingValue();
    void markNeedsBuild();
    // Notes the children a change rebuilt, for the next repaint.
    void noteRebuilt(const LineStack::Rebuilt &rebuilt, double heightBefore);
    // What a change of text or selection needs repainted: the rows of the children it rebuilt
    // (down to the bottom when those below moved) and the caret's rows before and after; all of
    // the viewport while a range is selected or shown before or after.
    [[nodiscard]] QRect changedRect(bool selectedBefore);
    void rebuildStack();
    [[nodiscard]] LineStack::Shared sharedValues();
    void updateStyles();
    void revealCaretNow();
    // Lays out what the viewport shows, keeping the line at its top where it was.
    void layoutVisible();
    void updateScrollRange();
    [[nodiscard]] double scrollPixels() const;
    void handleSelectionChanged(const TextSelection &selection, SelectionChangedCause cause);
    void handleFocusChanged(bool hasFocus, bool revealCaret = true);
    // Kept while focused with a range selected; dropped on a caret or when focus goes.
    void updateOrDisposeSelectionOverlayIfNeeded();
    // Scrolls the view that scrolls the editor, at once, so that rect (the editor's) shows.
    void showOnScreen(const QRectF &rect);
    void updateCaretRect();
    // Tab indents at a list item's start and types a tab elsewhere; Shift+Tab undoes either.
    bool handleTabKey(bool shift);
    bool insertTabCharacter(bool shift);
    bool removeTabCharacter();
    void insertText(const QString &text);
    void setPreedit(Preedit preedit);
    void updateInputMethod(Qt::InputMethodQueries queries);
    // The caret's line, its break aside: the surrounding text the input method sees.
    [[nodiscard]] std::pair<qsizetype, qsizetype> caretLineBounds() const;

    RichController &m_controller;
    RichRawEditorConfig m_config;
    std::shared_ptr<const DefaultStyles> m_styles;
    CursorCont m_cursorCont;
    std::shared_ptr<RichKeyboardListener> m_keyboardListener;   // never none
    std::unique_ptr<Document> m_placeholderDocument;
    const Document *m_stackDocument = nullptr;   // the controller's document the lines were built over
    std::unique_ptr<RenderEditor> m_renderEditor;
    std::unique_ptr<LineStack> m_stack;
    ChangeStream::Subscription m_changes;
    RichController::ListenerId m_listener = 0;
    QVariantAnimation m_scrollAnimation;
    std::optional<int> m_animatedValue;   // what the scroll animation last set
    int m_animationDrift = 0;             // how far the view was moved by others while it ran
    std::function<void()> m_settleView;
    bool m_showCaretOnScreenScheduled = false;
    // A caret reveal's scroll aims by the heights known when it starts; lines it reaches may be
    // laid out taller, so at its end the caret is looked for once more.
    enum class RevealCheck { none, atEnd, running };
    RevealCheck m_revealCheck = RevealCheck::none;
    bool m_skipNextCaretScroll = false;
    bool m_didAutoFocus = false;
    std::unique_ptr<EditorTextSelectionOverlay> m_selectionOverlay;
    std::optional<QRectF> m_caretRect;     // in the viewport, as last painted
    // The children changed since the last repaint asked for, in the editor's rows.
    struct ChangedRows
    {
        qsizetype first = 0;
        qsizetype end = 0;
        bool toBottom = false;        // the children below moved, or may have
        double heightBefore = 0.0;   // the editor's height before the first change
    };
    std::optional<ChangedRows> m_changedRows;
    EditorKeyboardShortcutsActionsManager m_actions{*this};
    Preedit m_preedit;
};

// The document shown for an empty one: the placeholder text in the empty line's style.
[[nodiscard]] std::unique_ptr<Document> placeholderDocument(const Document &empty, const QString &placeholder);

} // namespace brevadine::richtext
