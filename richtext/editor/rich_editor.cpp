// richtext/editor/rich_editor.cpp
#include "richtext/editor/rich_editor.h"

#include "richtext/document/errors.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::richtext {

namespace {

// Joins a controller, a raw editor and a gesture builder into one widget and turns taps and
// presses into selection changes. A configuration is shared with the controller, combined with the
// platform look, and flattened by rawConfig for the raw editor, both at construction and in
// setConfig. Gestures and focus news find the raw editor through the editor key, which therefore
// has to be filled before gestures are attached and cleared before the raw editor is deleted. The
// gesture overrides work on the render editor and do nothing to the selection while it has no
// laid-out children.
constexpr QRgb kCaretBackground = 0xFF9E9E9E;   // the regular caret while a floating one shows

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Runs at the end of the scope, also when the scope is left by an exception.
template <typename F>
struct Finally
{
    // Filled by brace initialisation, with the type deduced from the lambda. The guard must be a
    // named local: a temporary would run at the end of its own statement.
    F run;
    ~Finally() { run(); }
};

} // namespace

PlatformLook platformLook(const StyleTheme &theme, const std::optional<TextSelectionTheme> &selectionTheme, double devicePixelRatio)
{
    // The two colours fall back separately, so a selection theme may set just one of them. Only
    // the fallback selection colour gets the 0.4 alpha; a given one is used as it is.
    const QColor cursorColor = selectionTheme && selectionTheme->cursorColor.isValid() ? selectionTheme->cursorColor : theme.primary;
    const QColor selectionColor = selectionTheme && selectionTheme->selectionColor.isValid() ? selectionTheme->selectionColor
                                                                                              : withAlpha(theme.primary, 0.4);
    PlatformLook look;
    look.selectionColor = selectionColor;
    look.cursorStyle.color = cursorColor;
    look.cursorStyle.backgroundColor = QColor::fromRgba(kCaretBackground);
    look.cursorStyle.width = 2.0;
    if (theme.applePlatform) {
        look.selectionControls = SelectionControlsKind::Apple;
        look.cursorStyle.radius = 2.0;
        // Two device pixels to the left, expressed in logical units: -2 at a ratio of 1, -1 at a
        // ratio of 2. The ratio must not be zero.
        look.cursorStyle.offset = QPointF(-2.0 / devicePixelRatio, 0);
        look.cursorStyle.opacityAnimates = true;
        look.cursorStyle.paintAboveText = true;
    }
    return look;
}

RichEditor::RichEditor(RichController &controller, RichEditorConfig config, QWidget *parent, std::shared_ptr<GestureClock> clock)
    : QWidget(parent), m_controller(controller), m_config(std::make_shared<const RichEditorConfig>(std::move(config)))
{
    m_controller.setEditorConfig(m_config);
    // Has to follow setEditorConfig, because the search settings it copies come from the
    // configuration just set.
    m_controller.setDocumentSearchProperties();

    // A key supplied by the caller lets outside code reach the raw editor. Otherwise a private one
    // is made, so m_editorKey is not null from here on.
    m_editorKey = m_config->editorKey ? m_config->editorKey : std::make_shared<EditorKey>();
    m_gestureBuilder = std::make_unique<RichEditorSelectionGestureDetectorBuilder>(*this);
    m_look = platformLook(StyleTheme::fromApplication(), m_config->textSelectionThemeData, devicePixelRatioF());

    m_rawEditor = new RichRawEditor(controller, rawConfig(*m_config, m_look), this);
    // The gesture overrides look the raw editor up through this key, so it is filled before build
    // attaches them.
    m_editorKey->currentState = m_rawEditor;
    m_gestureBuilder->build(*m_rawEditor, clock ? std::move(clock) : std::make_shared<SystemGestureClock>());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_rawEditor);
    setFocusProxy(m_rawEditor);
    setSizePolicy(m_rawEditor->sizePolicy());

    if (m_config->autoFocus)
        m_rawEditor->setFocus(Qt::OtherFocusReason);
    // The signal covers the whole application. It is connected last, so focus changes during
    // construction do not reach the handler.
    connect(qApp, &QApplication::focusChanged, this, &RichEditor::handleFocusChanged);
}

// Left to QWidget, the child would be deleted only after this class's members, the gesture builder
// among them, were already gone. That is why the raw editor is deleted by hand here.
RichEditor::~RichEditor()
{
    // The raw editor's own destruction moves the focus: the editor it would be found by then is
    // half gone, so neither the focus news nor the key reach it any more.
    disconnect(qApp, &QApplication::focusChanged, this, &RichEditor::handleFocusChanged);
    // A key shared with an editor built later already points to that one, and must keep doing so.
    if (m_editorKey->currentState == m_rawEditor)
        m_editorKey->currentState = nullptr;
    // The raw editor and its gesture detector go before the builder they call.
    delete std::exchange(m_rawEditor, nullptr);
}

// A fresh immutable object replaces the old configuration, so a holder of the previous pointer
// still sees consistent values. The look is computed again because theme, selection colours or
// pixel ratio may differ. The editor key is not taken from the new configuration; it stays the one
// chosen at construction.
void RichEditor::setConfig(RichEditorConfig config)
{
    m_config = std::make_shared<const RichEditorConfig>(std::move(config));
    m_controller.setEditorConfig(m_config);
    m_controller.setDocumentSearchProperties();
    m_look = platformLook(StyleTheme::fromApplication(), m_config->textSelectionThemeData, devicePixelRatioF());
    m_rawEditor->setConfig(rawConfig(*m_config, m_look));
}

RichRawEditorConfig RichEditor::rawConfig(const RichEditorConfig &config, const PlatformLook &look)
{
    RichRawEditorConfig raw;
    raw.placeholder = config.placeholder;
    raw.padding = config.padding;
    // Not set means shown.
    raw.showCursor = config.showCursor.value_or(true);
    raw.cursorStyle = look.cursorStyle;
    raw.customStyles = config.customStyles;
    raw.autoFocus = config.autoFocus;
    raw.selectionColor = look.selectionColor;
    raw.textSpanBuilder = config.textSpanBuilder;
    raw.customStyleBuilder = config.customStyleBuilder;
    raw.customRecognizerBuilder = config.customRecognizerBuilder;
    raw.customLinkPrefixes = config.customLinkPrefixes;
    raw.scrollable = config.scrollable;
    raw.onKeyPressed = config.onKeyPressed;
    raw.keyboardListener = config.keyboardListener;
    // With no builder given the raw one stays empty, and the raw editor falls back to
    // defaultContextMenuBuilder.
    if (config.contextMenuBuilder)
        raw.contextMenuBuilder = *config.contextMenuBuilder;
    return raw;
}

// Goes through the key and not m_rawEditor: when two editors share a key, both get the one built
// last. The result can be null, which requireEditorCurrentState turns into an exception.
RichRawEditor *RichEditor::editorState() const
{
    return m_editorKey->currentState.data();
}

RichRawEditor &RichEditor::requireEditorCurrentState() const
{
    RichRawEditor *state = editorState();
    if (!state)
        throw StateError(QStringLiteral("The EditorState is null, ensure the %1 is associated correctly with RichRawEditor.")
                             .arg(m_editorKey->toString()));
    return *state;
}

void RichEditor::requestKeyboard()
{
    requireEditorCurrentState().requestKeyboard();
}

// Which widgets are involved does not matter, as only the raw editor's current focus is tested.
// The lookup tolerates a null editor, unlike requestKeyboard.
void RichEditor::handleFocusChanged(QWidget *, QWidget *)
{
    if (RichRawEditor *state = editorState(); state && !state->hasFocus())
        state->hideToolbar();
}

LineHeightEstimate RichEditor::lineHeightEstimate(const RichEditorConfig &config)
{
    DefaultStyles styles = DefaultStyles::getInstance(StyleTheme::fromApplication());
    // Custom styles are merged over the defaults, so an estimate needs no editor to exist.
    if (config.customStyles)
        styles = styles.merge(*config.customStyles);
    return LineHeightEstimate::of(styles);
}

QSize RichEditor::sizeHint() const
{
    // The pointer is already null while the destructor deletes the raw editor, and a size may
    // still be asked for then.
    return m_rawEditor ? m_rawEditor->sizeHint() : QWidget::sizeHint();
}

QSize RichEditor::minimumSizeHint() const
{
    return m_rawEditor ? m_rawEditor->minimumSizeHint() : QWidget::minimumSizeHint();
}

// --- the editor's gesture overrides ---

RichEditorSelectionGestureDetectorBuilder::RichEditorSelectionGestureDetectorBuilder(RichEditor &state)
    : EditorTextSelectionGestureDetectorBuilder(state), m_state(state)
{
}

bool RichEditorSelectionGestureDetectorBuilder::applePlatform() const
{
    return m_state.look().selectionControls == SelectionControlsKind::Apple;
}

bool RichEditorSelectionGestureDetectorBuilder::isShiftClick(const GestureDetails &details)
{
    return details.kind == PointerKind::Mouse && details.modifiers.testFlag(Qt::ShiftModifier);
}

bool RichEditorSelectionGestureDetectorBuilder::isPositionSelected(const GestureDetails &details)
{
    const Document &document = m_state.controller().document();
    RenderEditor *render = renderEditor();
    if (document.isEmpty() || !render || render->childCount() == 0)
        return false;
    const TextPosition position = render->getPositionForOffset(editorPoint(details));
    const SegmentQuery query = document.querySegmentLeafNode(position.offset);
    // In "ab\n\ncd\n" offset 3 is the empty line: its length is 1, the line break, and there is no
    // leaf, so the caret goes to 3. Offset 1 lies in a leaf, and the tap is left to the caller.
    if (!query.line || query.leaf || query.line->length() != 1)
        return false;
    m_state.controller().updateSelection(TextSelection::collapsed(position.offset));
    return true;
}

void RichEditorSelectionGestureDetectorBuilder::onSingleTapUp(const GestureDetails &details)
{
    // Whatever happens below, the tap asks for the keyboard.
    const Finally requestKeyboard{[this] { m_state.requestKeyboard(); }};
    // Comes before the early returns, so a tap on an empty line hides the toolbar too.
    m_state.requireEditorCurrentState().hideToolbar();
    if (isPositionSelected(details))
        return;
    RenderEditor *render = renderEditor();
    if (!render || render->childCount() == 0)
        return;
    // Precise pointers set the caret at a position, or extend the selection with Shift held, while
    // touch and unknown pointers go to a word edge. A trackpad tap also skips the span's tap
    // action, yet still asks for the keyboard.
    switch (details.kind) {
    case PointerKind::Mouse:
    case PointerKind::Stylus:
    case PointerKind::InvertedStylus:
        if (isShiftClick(details))
            render->extendSelection(editorPoint(details), SelectionChangedCause::Tap);
        else
            render->selectPosition(SelectionChangedCause::Tap);
        break;
    case PointerKind::Touch:
    case PointerKind::Unknown:
        render->selectWordEdge(SelectionChangedCause::Tap);
        break;
    case PointerKind::Trackpad:
        return;   // the caret stays where it was
    }
    // The caret is placed first: a tap action may move the focus elsewhere.
    m_state.requireEditorCurrentState().tapSpanAt(details.localPosition);
}

void RichEditorSelectionGestureDetectorBuilder::onSingleLongTapStart(const GestureDetails &details)
{
    RenderEditor *render = renderEditor();
    if (!render || render->childCount() == 0)
        return;
    // Apple's look places a bare caret under the press; the standard one selects the word.
    if (applePlatform())
        render->selectPositionAt(editorPoint(details), SelectionChangedCause::LongPress);
    else
        render->selectWord(SelectionChangedCause::LongPress);   // no feedback to give on the desktop
}

void RichEditorSelectionGestureDetectorBuilder::onSingleLongTapMoveUpdate(const GestureDetails &details)
{
    RenderEditor *render = renderEditor();
    if (!render || render->childCount() == 0)
        return;
    const QPointF to = editorPoint(details);
    // The caret follows the pointer on Apple's look. Otherwise whole words are selected from the
    // press origin, recovered by subtraction: at (120, 40) after a move of (50, 10) it is (70,
    // 30).
    if (applePlatform())
        render->selectPositionAt(to, SelectionChangedCause::LongPress);
    else
        render->selectWordsInRange(to - details.offsetFromOrigin, to, SelectionChangedCause::LongPress);
}

void RichEditorSelectionGestureDetectorBuilder::onSecondarySingleTapUp(const GestureDetails &details)
{
    RenderEditor *render = renderEditor();
    // Only a bare caret moves to the click. A selected range is kept, so that the menu can act on
    // it.
    if (editor() && render && render->childCount() > 0 && render->selection().isCollapsed())
        render->selectPositionAt(editorPoint(details), SelectionChangedCause::LongPress);
    if (!render || render->hasFocus()) {
        EditorTextSelectionGestureDetectorBuilder::onSecondarySingleTapUp(details);
        return;
    }
    // Without focus the raw editor makes no overlay, so the toolbar has to wait. The timer has
    // m_state as context, so the call is dropped if the editor is destroyed first, and details is
    // copied because the reference ends with this method.
    m_state.requestKeyboard();
    // The toolbar comes a frame later, once focus has arrived.
    QTimer::singleShot(0, &m_state, [this, details] { EditorTextSelectionGestureDetectorBuilder::onSecondarySingleTapUp(details); });
}

} // namespace brevadine::richtext
