// richtext/editor/raw_editor/raw_editor.cpp
#include "richtext/editor/raw_editor/raw_editor.h"

#include "richtext/toolbar/buttons/link_style/link_dialogs.h"
#include "richtext/toolbar/buttons/search/search_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QEasingCurve>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <limits>

namespace brevadine::richtext {

namespace {

constexpr int kCaretScrollMs = 100;

QEasingCurve standardEasing()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// The scroll view a scene editor sits in, if any.
QScrollArea *outerScrollArea(const QWidget *widget)
{
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(parent))
            return area;
    return nullptr;
}

} // namespace

std::unique_ptr<Document> placeholderDocument(const Document &empty, const QString &placeholder)
{
    const Node *line = empty.root().first();
    const AttributeMap attributes = line ? line->style().toJson() : AttributeMap();
    const QString text = (attributes.find(keys::codeBlock) ? QStringLiteral("// ") : QString()) + placeholder;
    Delta delta;
    AttributeMap marked;
    marked.set(keys::placeholder.toString(), true);
    if (!attributes.isEmpty()) {
        delta.insert(text, marked);
        delta.insert(QStringLiteral("\n"), attributes);
    } else {
        delta.insert(text + u'\n', marked);
    }
    return std::make_unique<Document>(Document::fromDelta(delta));
}

RichRawEditor::RichRawEditor(RichController &controller, RichRawEditorConfig config, QWidget *parent)
    : QAbstractScrollArea(parent), m_controller(controller), m_config(std::move(config)),
      m_cursorCont(m_config.showCursor, m_config.cursorStyle)
{
    if (!m_config.keyboardListener)
        m_config.keyboardListener = std::make_shared<RichKeyboardListener>();
    m_keyboardListener = m_config.keyboardListener;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
    if (!m_config.scrollable) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    updateStyles();

    m_renderEditor = std::make_unique<RenderEditor>(
        &m_cursorCont, controller.document(), false,
        [this](const TextSelection &selection, SelectionChangedCause cause) { handleSelectionChanged(selection, cause); },
        [] {}, m_config.padding, controller.selection(), layoutDirection());
    m_renderEditor->setRefreshChild([this](qsizetype index) {
        if (m_stack)
            m_stack->refreshIfStale(index);
    });
    rebuildStack();

    m_scrollAnimation.setDuration(kCaretScrollMs);
    m_scrollAnimation.setEasingCurve(standardEasing());
    connect(&m_scrollAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        QScrollBar *bar = revealScrollBar();
        if (!bar)
            return;
        // The view moved by other hands meanwhile (a scene's host holding a line still through a
        // relayout): the scroll goes on from there, to the same text it was going to.
        if (m_animatedValue)
            m_animationDrift += bar->value() - *m_animatedValue;
        bar->setValue(int(std::lround(value.toDouble())) + m_animationDrift);
        m_animatedValue = bar->value();
    });
    connect(&m_scrollAnimation, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Running) {
            // From the value it starts at: a host's move before the first step is drift too.
            const QScrollBar *bar = revealScrollBar();
            m_animatedValue = bar ? std::optional(bar->value()) : std::nullopt;
            m_animationDrift = 0;
        }
    });
    connect(&m_scrollAnimation, &QVariantAnimation::finished, this, [this] {
        // Only where the caret is the author's: a scene of a chapter left for another keeps the
        // outer view where the author has it.
        if (m_revealCheck != RevealCheck::atEnd || !(m_config.scrollable || hasFocus())) {
            m_revealCheck = RevealCheck::none;
            return;
        }
        m_revealCheck = RevealCheck::running;
        showCaretOnScreen();
    });
    connect(&m_cursorCont, &CursorCont::cursorColorChanged, this, &RichRawEditor::updateCaretRect);
    m_listener = m_controller.addListener([this] { didChangeTextEditingValue(); });
    if (m_config.autoFocus)
        QTimer::singleShot(0, this, [this] {
            if (!m_didAutoFocus && !QApplication::focusWidget())
                setFocus(Qt::OtherFocusReason);
            m_didAutoFocus = true;
        });
}

RichRawEditor::~RichRawEditor()
{
    m_selectionOverlay.reset();
    m_controller.removeListener(m_listener);
    m_cursorCont.dispose();
}

void RichRawEditor::setConfig(RichRawEditorConfig config)
{
    m_config = std::move(config);
    // The lines are built anew below: they take the new listener's keys.
    if (!m_config.keyboardListener)
        m_config.keyboardListener = m_keyboardListener;
    m_keyboardListener = m_config.keyboardListener;
    m_cursorCont.setShowCursor(m_config.showCursor);
    m_cursorCont.setStyle(m_config.cursorStyle);
    m_renderEditor->setPadding(m_config.padding);
    updateStyles();
    rebuildStack();
    viewport()->update();
}

void RichRawEditor::rebuildLines()
{
    rebuildStack();
    viewport()->update();
}

void RichRawEditor::refreshSpans()
{
    m_stack->refreshSpans();
    viewport()->update();
}

void RichRawEditor::updateStyles()
{
    DefaultStyles styles = DefaultStyles::getInstance(StyleTheme::fromApplication());
    if (m_config.customStyles)
        styles = styles.merge(*m_config.customStyles);
    m_styles = std::make_shared<const DefaultStyles>(std::move(styles));
}

const Document &RichRawEditor::shownDocument() const
{
    return m_placeholderDocument ? *m_placeholderDocument : m_controller.document();
}

LineStack::Shared RichRawEditor::sharedValues()
{
    LineStack::Shared shared;
    shared.text.styles = m_styles;
    shared.text.readOnly = m_controller.readOnly();
    shared.text.embedBuilder = m_config.embedBuilder;
    shared.text.textSpanBuilder = m_config.textSpanBuilder;
    shared.text.customStyleBuilder = m_config.customStyleBuilder;
    shared.text.customRecognizerBuilder = m_config.customRecognizerBuilder;
    shared.text.customLinkPrefixes = m_config.customLinkPrefixes;
    QColor selection = m_config.selectionColor;
    if (!selection.isValid()) {
        selection = palette().color(QPalette::Highlight);
        selection.setAlphaF(0.35f);
    }
    shared.editable.selectionColor = selection;
    shared.editable.cursorController = &m_cursorCont;
    shared.editable.devicePixelRatio = devicePixelRatioF();
    shared.pressedKeys = &m_keyboardListener->pressedKeys();
    shared.textDirection = layoutDirection();
    shared.onCheckboxToggle = [this](qsizetype offset, bool value) { handleCheckboxTap(offset, value); };
    shared.checkboxColors = CheckboxColors::fromApplication();
    return shared;
}

void RichRawEditor::rebuildStack()
{
    const bool placeholder = m_config.placeholder && m_controller.document().isEmpty() && !m_preedit.isActive();
    m_stack.reset();
    m_changes.cancel();
    m_stackDocument = &m_controller.document();
    m_placeholderDocument = placeholder ? placeholderDocument(m_controller.document(), *m_config.placeholder) : nullptr;
    m_renderEditor->setDocument(shownDocument());
    m_stack = std::make_unique<LineStack>(shownDocument(), *m_renderEditor, sharedValues());
    // The lines point into the document's tree: they follow each change as it is made.
    if (!placeholder)
        m_changes = m_controller.document().changes().listenInStep([this](const DocChange &change) {
            const double heightBefore = m_renderEditor->size().height();
            noteRebuilt(m_stack->applyChange(change), heightBefore);
        });
    m_changedRows.reset();   // all of it is painted anew
    updateGeometry();
}

void RichRawEditor::didChangeTextEditingValue()
{
    // The controller took a new document (a loaded or restored text): the lines point into the
    // old one's tree, which may be gone already.
    const bool newDocument = &m_controller.document() != m_stackDocument;
    if (newDocument) {
        rebuildStack();
        // Every row may differ, and the rows of a new document tell no change: a repaint of only
        // the caret's row (none away from the focus) left the old text's pixels on screen.
        viewport()->update();
    }
    m_actions.stopCurrentVerticalRunIfSelectionChanges();
    if (m_preedit.isActive() && m_preedit.offset != m_controller.selection().extent()) {
        // Composition goes on at the caret wherever it moved.
        m_preedit.offset = m_controller.selection().extent();
        m_renderEditor->setPreedit(m_preedit);
    }
    updateInputMethod(Qt::ImQueryInput);
    if (m_controller.ignoreFocusOnTextChange)
        return;   // a check-box tap: the tap itself rebuilds, and nothing scrolls
    // A scene of a chapter that takes its text while the author writes elsewhere leaves the outer
    // view where the author has it.
    if (!newDocument || m_config.scrollable || hasFocus())
        showCaretOnScreen();
    m_cursorCont.startOrStopCursorTimerIfNeeded(hasFocus(), m_controller.selection());
    if (hasFocus()) {
        // Solid right after every change.
        m_cursorCont.stopCursorTimer();
        m_cursorCont.startCursorTimer();
    }
    markNeedsBuild();
    QTimer::singleShot(0, this, &RichRawEditor::updateOrDisposeSelectionOverlayIfNeeded);
}

void RichRawEditor::markNeedsBuild()
{
    const bool wantsPlaceholder = m_config.placeholder && m_controller.document().isEmpty() && !m_preedit.isActive();
    const bool rebuilt = wantsPlaceholder != showsPlaceholder();
    if (rebuilt)
        rebuildStack();
    const bool selectedBefore = !m_renderEditor->selection().isCollapsed();
    m_renderEditor->setSelection(showsPlaceholder() ? TextSelection() : m_controller.selection());
    if (!m_config.scrollable)
        updateGeometry();
    // A key in a long scene repaints its paragraph and the caret, not the whole view.
    viewport()->update(rebuilt ? viewport()->rect() : changedRect(selectedBefore));
}

void RichRawEditor::noteRebuilt(const LineStack::Rebuilt &rebuilt, double heightBefore)
{
    if (!m_changedRows) {
        m_changedRows = ChangedRows{rebuilt.first, rebuilt.end, rebuilt.countChanged, heightBefore};
        return;
    }
    // Another change before the repaint. With the count of children kept by both, the rows of
    // each stay where they are and those after the last move only if the height changed, which
    // changedRect() tells; otherwise the children after the first one's may have moved.
    m_changedRows->first = std::min(m_changedRows->first, rebuilt.first);
    m_changedRows->end = std::max(m_changedRows->end, rebuilt.end);
    m_changedRows->toBottom = m_changedRows->toBottom || rebuilt.countChanged;
}

QRect RichRawEditor::changedRect(bool selectedBefore)
{
    const std::optional<ChangedRows> rows = std::exchange(m_changedRows, std::nullopt);
    const QRect all = viewport()->rect();
    if (selectedBefore || !m_renderEditor->selection().isCollapsed() || showsPlaceholder() || m_renderEditor->childCount() == 0)
        return all;
    layoutVisible();   // the heights the next paint will have
    const double top = scrollPixels();
    std::optional<std::pair<double, double>> band;   // [from, to) in the viewport
    const auto add = [&band](double from, double to) {
        band = band ? std::pair(std::min(band->first, from), std::max(band->second, to)) : std::pair(from, to);
    };
    if (m_caretRect)
        add(m_caretRect->top(), m_caretRect->bottom());
    if (m_renderEditor->hasFocus()) {
        const QRectF caret = m_renderEditor->getLocalRectForCaret({m_renderEditor->selection().extent()});
        add(caret.top() - top, caret.bottom() - top);
    }
    if (rows) {
        const qsizetype count = m_renderEditor->childCount();
        const qsizetype first = std::min(rows->first, count - 1);
        const bool moved = rows->toBottom || m_renderEditor->size().height() != rows->heightBefore;
        const double to = moved || rows->end >= count ? std::max(m_renderEditor->size().height(), rows->heightBefore)
                                                      : m_renderEditor->childOffset(rows->end).y();
        add(m_renderEditor->childOffset(first).y() - top, to - top);
    }
    if (!band)
        return {};
    // A couple of pixels more: the caret and the glyphs' antialiasing reach past their rows.
    const int from = int(std::floor(band->first)) - 2;
    const int to = int(std::ceil(band->second)) + 2;
    return QRect(0, from, all.width(), to - from).intersected(all);
}

double RichRawEditor::scrollPixels() const
{
    return m_config.scrollable ? verticalScrollBar()->value() : 0.0;
}

QPointF RichRawEditor::toEditor(QPointF viewportPoint) const
{
    return viewportPoint + QPointF(0, scrollPixels());
}

QPointF RichRawEditor::fromEditor(QPointF editorPoint) const
{
    return editorPoint - QPointF(0, scrollPixels());
}

QScrollBar *RichRawEditor::revealScrollBar() const
{
    if (m_config.scrollable)
        return verticalScrollBar();
    QScrollArea *outer = outerScrollArea(this);
    return outer ? outer->verticalScrollBar() : nullptr;
}

void RichRawEditor::layoutVisible()
{
    const double width = viewport()->width();
    double top = scrollPixels();
    double height = viewport()->height();
    if (!m_config.scrollable) {
        // A scene lays out the part of it that the outer view shows.
        const QRect shown = viewport()->visibleRegion().boundingRect();
        top = shown.isEmpty() ? 0 : shown.top();
        height = shown.isEmpty() ? 0 : shown.height();
    }
    RenderEditor &editor = *m_renderEditor;
    // The line at the top stays still while estimates above or in view are corrected.
    qsizetype anchor = -1;
    double anchorShift = 0.0;
    if (m_config.scrollable && editor.childCount() > 0 && editor.width() == width) {
        anchor = std::min(editor.index().indexAtY(top - editor.padding().top()), editor.childCount() - 1);
        anchorShift = top - editor.childOffset(anchor).y();
    }
    editor.layout(width, top, top + height);
    if (anchor >= 0) {
        const double moved = editor.childOffset(anchor).y() + anchorShift - top;
        if (std::abs(moved) >= 0.5) {
            QScrollBar *bar = verticalScrollBar();
            const QSignalBlocker blocker(bar);
            updateScrollRange();
            bar->setValue(int(std::lround(top + moved)));
        }
    }
    updateScrollRange();
    if (!m_config.scrollable && std::ceil(editor.size().height()) != height)
        updateGeometry();
}

void RichRawEditor::layoutWhole()
{
    m_renderEditor->layout(viewport()->width(), 0, std::numeric_limits<double>::max());
    updateScrollRange();
    updateGeometry();
}

void RichRawEditor::updateScrollRange()
{
    if (!m_config.scrollable)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int content = int(std::ceil(m_renderEditor->size().height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(20);
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

QSize RichRawEditor::sizeHint() const
{
    if (m_config.scrollable)
        return QAbstractScrollArea::sizeHint();
    return {QAbstractScrollArea::sizeHint().width(), int(std::ceil(std::max(1.0, m_renderEditor->size().height())))};
}

QSize RichRawEditor::minimumSizeHint() const
{
    return m_config.scrollable ? QAbstractScrollArea::minimumSizeHint() : QSize(0, sizeHint().height());
}

void RichRawEditor::paintEvent(QPaintEvent *event)
{
    layoutVisible();
    QPainter painter(viewport());
    const double top = scrollPixels();
    // Only the lines in the rectangle to paint: a scene in the outer view is as tall as its text,
    // and Qt asks for the part of it that shows.
    const QRectF visible = QRectF(event->rect()).translated(0, top);
    m_renderEditor->paint(painter, QPointF(0, -top), visible);
    if (m_renderEditor->hasFocus() && m_renderEditor->selection().isCollapsed() && m_renderEditor->childCount() > 0) {
        const QRectF caret = m_renderEditor->getLocalRectForCaret({m_renderEditor->selection().extent()});
        m_caretRect = caret.translated(m_renderEditor->padding().left(), -top);
    } else {
        // No caret shows (its erasure came with the focus's full repaint): a stale one would
        // stretch the next key's repaint from where it was to the change.
        m_caretRect.reset();
    }
}

void RichRawEditor::updateCaretRect()
{
    // A blink repaints the caret's row only.
    if (!m_caretRect) {
        viewport()->update();
        return;
    }
    const QRect row(0, int(std::floor(m_caretRect->top())) - 2, viewport()->width(), int(std::ceil(m_caretRect->height())) + 4);
    viewport()->update(row);
}

void RichRawEditor::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void RichRawEditor::scrollContentsBy(int, int)
{
    m_renderEditor->setScrollOffset(scrollPixels());
    if (m_selectionOverlay)
        m_selectionOverlay->markNeedsBuild();
    viewport()->update();
    updateInputMethod(Qt::ImCursorRectangle);
}

void RichRawEditor::showCaretOnScreen()
{
    if (!m_config.showCursor || m_showCaretOnScreenScheduled)
        return;
    m_showCaretOnScreenScheduled = true;
    // After the frame: the reveal measures the layout just drawn.
    QTimer::singleShot(0, this, &RichRawEditor::revealCaretNow);
}

void RichRawEditor::revealCaretNow()
{
    m_showCaretOnScreenScheduled = false;
    const bool checkingAtEnd = std::exchange(m_revealCheck, RevealCheck::none) == RevealCheck::running;
    QScrollBar *bar = revealScrollBar();
    if (!bar || showsPlaceholder() || m_renderEditor->childCount() == 0)
        return;
    if (m_settleView)
        m_settleView();
    layoutVisible();
    double viewportHeight = viewport()->height();
    double offsetInViewport = 0.0;   // the editor is the top of its own scroll view
    if (!m_config.scrollable) {
        QScrollArea *outer = outerScrollArea(this);
        viewportHeight = outer->viewport()->height();
        offsetInViewport = bar->value() + mapTo(outer->viewport(), QPoint(0, 0)).y();
    }
    const std::optional<double> target = m_renderEditor->getOffsetToRevealCursor(viewportHeight, bar->value(), offsetInViewport);
    if (!target)
        return;
    if (m_skipNextCaretScroll) {
        m_skipNextCaretScroll = false;
        return;
    }
    const double end = std::min(*target, double(bar->maximum()));
    if (std::lround(end) == bar->value())
        return;   // shown already: a scroll under way goes on
    m_scrollAnimation.stop();
    m_scrollAnimation.setStartValue(double(bar->value()));
    m_scrollAnimation.setEndValue(end);
    m_scrollAnimation.start();
    m_revealCheck = checkingAtEnd ? RevealCheck::none : RevealCheck::atEnd;
}

void RichRawEditor::requestKeyboard()
{
    if (m_controller.skipRequestKeyboard) {
        m_controller.skipRequestKeyboard = false;
        return;
    }
    if (hasFocus())
        showCaretOnScreen();
    else
        setFocus(Qt::MouseFocusReason);
}

void RichRawEditor::handleSelectionChanged(const TextSelection &selection, SelectionChangedCause)
{
    if (showsPlaceholder()) {
        // The placeholder is not the document: a tap on it puts the caret at the document's start.
        m_controller.updateSelection(TextSelection::collapsed(0));
        return;
    }
    m_controller.updateSelection(selection);
}

void RichRawEditor::handleCheckboxTap(qsizetype offset, bool value)
{
    if (m_controller.readOnly())
        return;
    m_skipNextCaretScroll = true;
    const TextSelection saved = m_controller.selection();
    const Attribute attribute = value ? Attribute::checkedList() : Attribute::uncheckedList();
    m_controller.ignoreFocusOnTextChange = true;
    m_controller.skipRequestKeyboard = true;
    m_controller.formatText(offset, 0, attribute);
    m_controller.toolbarButtonToggler = {{keys::list.toString(), attribute},
                                         {keys::header.toString(), Attribute::clone(Attribute::header(1), nullptr)}};
    markNeedsBuild();
    QTimer::singleShot(0, this, [this, saved] {
        m_controller.ignoreFocusOnTextChange = false;
        m_controller.skipRequestKeyboard = true;
        m_controller.updateSelection(saved);
    });
}

void RichRawEditor::handleFocusChanged(bool focused, bool revealCaret)
{
    m_renderEditor->setHasFocus(focused);
    m_cursorCont.startOrStopCursorTimerIfNeeded(focused, m_controller.selection());
    if (focused && revealCaret)
        showCaretOnScreen();
    updateOrDisposeSelectionOverlayIfNeeded();
    viewport()->update();
}

void RichRawEditor::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // A press puts the caret under the pointer once it is let go: revealing the caret it replaces,
    // wherever that was, would scroll the clicked line away before the caret reaches it.
    handleFocusChanged(true, event->reason() != Qt::MouseFocusReason);
}

void RichRawEditor::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    setPreedit({});   // the input method drops its composition with the focus
    handleFocusChanged(false);
}

bool RichRawEditor::tapLeadingAt(QPointF viewportPoint)
{
    return m_renderEditor->childCount() > 0 && m_renderEditor->tapChildLeading(toEditor(viewportPoint));
}

bool RichRawEditor::tapSpanAt(QPointF viewportPoint)
{
    return m_renderEditor->childCount() > 0 && m_renderEditor->tapChildSpan(toEditor(viewportPoint));
}

void RichRawEditor::commitPreedit()
{
    if (m_preedit.isActive())
        QGuiApplication::inputMethod()->commit();
}

void RichRawEditor::mousePressEvent(QMouseEvent *event)
{
    // Taps, drags and double clicks are the gesture detector's; a check box takes its own click.
    if (event->button() == Qt::LeftButton)
        commitPreedit();
    if (event->button() == Qt::LeftButton && tapLeadingAt(event->position()))
        event->accept();
    else
        QAbstractScrollArea::mousePressEvent(event);
}

QList<ContextMenuButtonItem> RichRawEditor::contextMenuButtonItems() const
{
    using Kind = ContextMenuButtonItem::Kind;
    QList<ContextMenuButtonItem> items;
    const bool editable = !m_controller.readOnly();
    if (editable)
        items.append({Kind::Cut, tr("Cut")});
    items.append({Kind::Copy, tr("Copy")});
    if (editable)
        items.append({Kind::Paste, tr("Paste")});
    items.append({Kind::SelectAll, tr("Select all")});
    return items;
}

ContextMenuAnchors RichRawEditor::contextMenuAnchors() const
{
    const TextSelection &selection = m_controller.selection();
    const QList<TextSelectionPoint> points = m_renderEditor->getEndpointsForSelection(selection);
    if (points.isEmpty())
        return {};
    // The glyph height above the start: the caret's there when the shown text is the document's
    // (not the placeholder's).
    double startHeight = m_renderEditor->preferredLineHeight({selection.base()});
    if (!selection.isCollapsed() && !showsPlaceholder())
        startHeight = m_renderEditor->getLocalRectForCaret({selection.base()}).height();
    ContextMenuAnchors anchors;
    anchors.primaryAnchor = fromEditor(points.front().point - QPointF(0, startHeight));
    if (points.size() == 2)
        anchors.secondaryAnchor = fromEditor(points.back().point);
    return anchors;
}

void RichRawEditor::runContextMenuItem(ContextMenuButtonItem::Kind kind)
{
    using Kind = ContextMenuButtonItem::Kind;
    switch (kind) {
    case Kind::Cut:
        cutSelection(SelectionChangedCause::Toolbar);
        break;
    case Kind::Copy:
        copySelection(SelectionChangedCause::Toolbar);
        break;
    case Kind::Paste:
        pasteText();
        break;
    case Kind::SelectAll:
        selectAll(SelectionChangedCause::Toolbar);
        break;
    }
}

QCoro::Task<> RichRawEditor::applyLink()
{
    if (m_controller.readOnly())
        co_return;
    QPointer self(this);
    const RichTextLink prepared = RichTextLink::prepare(m_controller);
    // Named, not a braced temporary: g++ 12 ends such temporaries early across a co_await.
    const RichToolbarButtonContext context;
    QCoro::Task<std::optional<RichTextLink>> dialog = LinkStyleDialog::show(this, prepared.text(), prepared.link(), context);
    const std::optional<RichTextLink> answer = co_await std::move(dialog);
    if (self && answer && !m_controller.isDisposed())
        answer->submit(m_controller);
}

QCoro::Task<> RichRawEditor::openSearch()
{
    const RichToolbarButtonContext context;
    QCoro::Task<> dialog = RichToolbarSearchDialog::show(this, m_controller, context);
    co_await std::move(dialog);
}

double RichRawEditor::revealViewportHeight() const
{
    if (m_config.scrollable)
        return viewport()->height();
    QScrollArea *outer = outerScrollArea(this);
    return outer ? outer->viewport()->height() : height();
}

void RichRawEditor::scrollBy(double delta)
{
    QScrollBar *bar = revealScrollBar();
    if (!bar)
        return;
    m_scrollAnimation.stop();
    m_revealCheck = RevealCheck::none;
    m_scrollAnimation.setEasingCurve(QEasingCurve::InOutCubic);
    m_scrollAnimation.setStartValue(double(bar->value()));
    m_scrollAnimation.setEndValue(std::clamp(bar->value() + delta, 0.0, double(bar->maximum())));
    m_scrollAnimation.start();
    connect(&m_scrollAnimation, &QVariantAnimation::finished, this, [this] { m_scrollAnimation.setEasingCurve(standardEasing()); },
            Qt::SingleShotConnection);
}

bool RichRawEditor::event(QEvent *event)
{
    // Tab and the editor's shortcuts belong to the editor while it has focus, not to focus
    // chains or window shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (intentForKey(*key) || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return key->isAccepted() || QAbstractScrollArea::event(event);
        }
    }
    return QAbstractScrollArea::event(event);
}

void RichRawEditor::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
    if (m_config.onKeyPressed) {
        const Node *line = m_controller.document().queryChild(m_controller.selection().base()).line;
        if (const std::optional<bool> handled = m_config.onKeyPressed(event, line)) {
            event->setAccepted(*handled);
            return;
        }
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool meta = modifiers.testFlag(Qt::MetaModifier);
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab) {
        // Ctrl+Tab, Alt+Tab and Meta+Tab belong to the window; held repeats pass on.
        if (!control && !alt && !meta && !event->isAutoRepeat())
            event->setAccepted(handleTabKey(modifiers.testFlag(Qt::ShiftModifier) || event->key() == Qt::Key_Backtab));
        return;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    // AltGr arrives as Ctrl+Alt on some systems: what it types is text, never a shortcut.
    const bool altGr = control && alt && printable;
    if (!altGr) {
        if (const std::optional<EditorIntent> intent = intentForKey(*event)) {
            event->setAccepted(m_actions.invoke(*intent));
            if (event->isAccepted())
                return;
        }
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!control && !alt && !meta) {
            insertText(QStringLiteral("\n"));
            event->accept();
        }
        return;
    }
    if (printable && (altGr || (!control && !meta))) {
        insertText(text);
        event->accept();
    }
}

void RichRawEditor::insertText(const QString &text)
{
    if (m_controller.readOnly() || showsPlaceholder() && m_controller.document().length() < 1)
        return;
    const TextSelection selection = m_controller.selection();
    m_controller.replaceText(selection.start(), selection.end() - selection.start(), text,
                             TextSelection::collapsed(selection.start() + text.size()));
}

bool RichRawEditor::insertTabCharacter(bool shift)
{
    if (m_controller.readOnly())
        return false;   // the key passes on
    if (shift)
        return removeTabCharacter();
    const TextSelection before = m_controller.selection();
    m_controller.replaceText(before.base(), 0, QStringLiteral("\t"), std::nullopt);
    const qsizetype caret = m_controller.selection().base() + 1;
    m_controller.updateSelection(before.copyWith(caret, caret, before.affinity()));
    return true;
}

bool RichRawEditor::removeTabCharacter()
{
    // Shift+Tab takes back what Tab typed: the tab just before the caret, if there is one; without
    // one the key passes on, so focus can move back out of the editor.
    const qsizetype caret = m_controller.selection().base();
    if (caret <= 0 || m_controller.document().getPlainText(caret - 1, 1) != QStringLiteral("\t"))
        return false;
    m_controller.replaceText(caret - 1, 1, QString(), TextSelection::collapsed(caret - 1));
    return true;
}

bool RichRawEditor::handleTabKey(bool shift)
{
    const TextSelection selection = m_controller.selection();
    const Line *line = m_controller.document().queryChild(selection.base()).line;
    const RichContainer *parent = line ? line->parent() : nullptr;
    const bool inList = parent && parent->style().containsKey(keys::list);
    const auto indent = [&] {
        if (!m_controller.readOnly())
            m_controller.indentSelection(!shift);
        return true;
    };
    if (!selection.isCollapsed()) {
        if (line && parent && inList)
            return indent();
        return true;   // a range outside lists swallows Tab
    }
    if (!line || !parent || parent->type() != NodeType::Block)
        return insertTabCharacter(shift);
    if (line->isNotEmpty() && line->first()->type() != NodeType::Text)
        return insertTabCharacter(shift);   // a line that starts with an embed
    if (!inList)
        return insertTabCharacter(shift);
    if (line->isEmpty() || line->first()->length() == 0)
        return indent();
    if (selection.base() > line->documentOffset())
        return insertTabCharacter(shift);
    return indent();
}

std::pair<qsizetype, qsizetype> RichRawEditor::caretLineBounds() const
{
    const Line *line = m_controller.document().queryChild(m_controller.selection().extent()).line;
    if (!line)
        return {0, 0};
    const qsizetype start = line->documentOffset();
    return {start, start + line->length() - 1};   // the break is no part of the surrounding text
}

void RichRawEditor::inputMethodEvent(QInputMethodEvent *event)
{
    event->accept();
    if (m_controller.readOnly()) {
        setPreedit({});
        return;
    }
    // Composition shows in place and goes into the document once, when it is committed: preedit
    // text never reaches the document, its history, autosave or the spell check.
    const TextSelection selection = m_controller.selection();
    const QString &commit = event->commitString();
    const bool replaces = !commit.isEmpty() || event->replacementLength() > 0;
    const bool composes = !event->preeditString().isEmpty() && event->preeditString() != m_preedit.text;
    if (!selection.isCollapsed() && (replaces || composes)) {
        // What is committed or composed takes the selection's place, as a typed key does.
        m_controller.replaceText(selection.start(), selection.end() - selection.start(), commit,
                                 TextSelection::collapsed(selection.start() + commit.size()));
    } else if (replaces) {
        // The replacement counts from the caret and stays inside the surrounding text, the
        // caret's line, which is all the input method was told of.
        const auto [lineStart, lineEnd] = caretLineBounds();
        const qsizetype start = std::clamp<qsizetype>(selection.extent() + event->replacementStart(), lineStart, lineEnd);
        const qsizetype length = std::clamp<qsizetype>(event->replacementLength(), 0, lineEnd - start);
        m_controller.replaceText(start, length, commit, TextSelection::collapsed(start + commit.size()));
    }
    Preedit preedit;
    preedit.text = event->preeditString();
    preedit.cursor = int(preedit.text.size());
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preedit.cursor = std::clamp(attribute.start, 0, int(preedit.text.size()));
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                preedit.formats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection) {
            // Counted in the surrounding text, like the positions the editor reports.
            const auto [lineStart, lineEnd] = caretLineBounds();
            const qsizetype base = std::clamp<qsizetype>(lineStart + attribute.start, lineStart, lineEnd);
            const qsizetype extent = std::clamp<qsizetype>(base + attribute.length, lineStart, lineEnd);
            m_controller.updateSelection(TextSelection(base, extent));
        }
    }
    preedit.offset = m_controller.selection().extent();
    setPreedit(std::move(preedit));
}

void RichRawEditor::setPreedit(Preedit preedit)
{
    if (!preedit.isActive())
        preedit = Preedit();
    if (preedit == m_preedit)
        return;
    m_preedit = std::move(preedit);
    markNeedsBuild();   // the placeholder steps aside while something is composed
    m_renderEditor->setPreedit(showsPlaceholder() ? Preedit() : m_preedit);
    viewport()->update();
    updateInputMethod(Qt::ImQueryInput);
}

void RichRawEditor::updateInputMethod(Qt::InputMethodQueries queries)
{
    if (hasFocus())
        QGuiApplication::inputMethod()->update(queries);
}

QVariant RichRawEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const TextSelection &selection = m_controller.selection();
    const auto [lineStart, lineEnd] = caretLineBounds();
    const auto inLine = [&](qsizetype offset) { return int(std::clamp(offset, lineStart, lineEnd) - lineStart); };
    const auto lineText = [&] { return m_controller.document().getPlainText(lineStart, lineEnd - lineStart); };
    switch (query) {
    case Qt::ImEnabled:
        return !m_controller.readOnly();
    case Qt::ImReadOnly:
        return m_controller.readOnly();
    case Qt::ImHints:
        // Several lines; sentence capitals and suggestions stay the input method's to offer.
        return int(Qt::ImhMultiLine);
    case Qt::ImEnterKeyType:
        return int(Qt::EnterKeyReturn);
    case Qt::ImCursorRectangle: {
        if (m_renderEditor->childCount() == 0)
            return QRectF();
        // The caret as drawn: inside the preedit while one is composed.
        const QRectF caret = m_renderEditor->getLocalRectForCaret({selection.extent()});
        return caret.translated(m_renderEditor->padding().left(), -scrollPixels()).translated(viewport()->pos());
    }
    case Qt::ImAnchorRectangle: {
        if (m_renderEditor->childCount() == 0)
            return QRectF();
        const QRectF anchor = m_renderEditor->getLocalRectForCaret({selection.base()});
        return anchor.translated(m_renderEditor->padding().left(), -scrollPixels()).translated(viewport()->pos());
    }
    case Qt::ImInputItemClipRectangle:
        return QRectF(viewport()->geometry());
    case Qt::ImCursorPosition:
        return inLine(selection.extent());
    case Qt::ImAnchorPosition:
        return inLine(selection.base());
    case Qt::ImAbsolutePosition:
        return int(selection.extent());
    case Qt::ImSurroundingText:
        return lineText();
    case Qt::ImTextBeforeCursor:
        return lineText().left(inLine(selection.extent()));
    case Qt::ImTextAfterCursor:
        return lineText().mid(inLine(selection.extent()));
    case Qt::ImCurrentSelection:
        return m_controller.document().getPlainText(selection.start(), selection.end() - selection.start());
    case Qt::ImMaximumTextLength:
        return QVariant();   // no limit
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void RichRawEditor::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu key; a secondary click reaches the toolbar through the gesture detector.
    showToolbar();
    event->accept();
}

} // namespace brevadine::richtext
