// tests/richtext/editor/raw_editor_test.cpp: the editor widget driven offscreen as an author drives
// it: every block kind painted and saved for review, check boxes ticked with the mouse (the one
// click the raw editor takes by itself; the rest are the editor view's, rich_editor_test.cpp), the
// placeholder, the caret scrolled into view in the editor's own view and, for a scene, in the view
// around it, the window's pixels after keys that repaint only what they changed and after a new
// text of the controller, a long text set or pasted at once and written into at its end and in its
// middle, and the context menu's items.
#include "editor_test_support.h"

#include "richtext/editor/raw_editor/raw_editor.h"
#include "richtext/editor/widgets/default_leading_components.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace editor_test {
namespace {

void sendMouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

constexpr const char *kEveryBlockKind = R"json([
    {"insert":"Every block kind"},{"insert":"\n","attributes":{"header":1}},
    {"insert":"A paragraph with "},{"insert":"bold","attributes":{"bold":true}},{"insert":", "},
    {"insert":"italic","attributes":{"italic":true}},{"insert":" and "},{"insert":"code","attributes":{"code":true}},
    {"insert":" that runs on long enough to wrap over a second row of the editor.\n"},
    {"insert":"A second heading"},{"insert":"\n","attributes":{"header":2}},
    {"insert":"A bullet"},{"insert":"\n","attributes":{"list":"bullet"}},
    {"insert":"Another bullet, indented"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},
    {"insert":"First"},{"insert":"\n","attributes":{"list":"ordered"}},
    {"insert":"Level one"},{"insert":"\n","attributes":{"list":"ordered","indent":1}},
    {"insert":"Level two"},{"insert":"\n","attributes":{"list":"ordered","indent":2}},
    {"insert":"Second"},{"insert":"\n","attributes":{"list":"ordered"}},
    {"insert":"Done"},{"insert":"\n","attributes":{"list":"checked"}},
    {"insert":"To do"},{"insert":"\n","attributes":{"list":"unchecked"}},
    {"insert":"A quotation that the author keeps."},{"insert":"\n","attributes":{"blockquote":true}},
    {"insert":"int main()"},{"insert":"\n","attributes":{"code-block":true}},
    {"insert":"{"},{"insert":"\n","attributes":{"code-block":true}},
    {"insert":"    return 0;"},{"insert":"\n","attributes":{"code-block":true}},
    {"insert":"}"},{"insert":"\n","attributes":{"code-block":true}},
    {"insert":"Centred"},{"insert":"\n","attributes":{"align":"center"}},
    {"insert":"Indented"},{"insert":"\n","attributes":{"indent":1}},
    {"insert":"ציטוט מימין לשמאל"},{"insert":"\n","attributes":{"blockquote":true,"direction":"rtl"}},
    {"insert":"The end.\n"}])json";

struct EditorWidget
{
    explicit EditorWidget(const char *deltaJson, RichRawEditorConfig config = {}, bool readOnly = false)
        : controller(std::make_shared<Document>(documentOf(deltaJson)), std::make_shared<SharedClipboard>(), readOnly),
          editor(controller, std::move(config))
    {
        editor.resize(560, 700);
        editor.show();
        editor.activateWindow();
        editor.setFocus();
        QApplication::processEvents();
    }
    void click(QPoint point, Qt::KeyboardModifiers modifiers = {})
    {
        sendMouse(editor.viewport(), QEvent::MouseButtonPress, point, Qt::LeftButton, modifiers);
        sendMouse(editor.viewport(), QEvent::MouseButtonRelease, point, Qt::NoButton, modifiers);
        QApplication::processEvents();
    }
    // The viewport point of the check box on the document line at offset.
    QPoint checkboxOf(qsizetype offset)
    {
        RenderEditor &render = editor.renderEditor();
        const qsizetype index = render.childIndexAtPosition(offset);
        auto &block = dynamic_cast<RenderEditableContainerBox &>(render.childAt(index));
        const qsizetype lineIndex = block.childIndexAtPosition(offset - render.childStart(index));
        auto &line = dynamic_cast<RenderEditableTextLine &>(block.childAt(lineIndex));
        const auto *box = dynamic_cast<const RichCheckboxPoint *>(line.leading());
        EXPECT_NE(box, nullptr);
        const QPointF local = render.childOffset(index) + block.childOffset(lineIndex) + QPointF(0, line.bodyPosition().y()) +
                              (box ? box->boxRect().center() : QPointF());
        return editor.fromEditor(local).toPoint();
    }
    [[nodiscard]] QString listOf(qsizetype offset) const
    {
        const Attribute *list = controller.document().queryChild(offset).line->style().attribute(keys::list);
        return list ? toQString(list->value()) : QString();
    }

    RichController controller;
    RichRawEditor editor;
};

TEST(RawEditorScreenshot, ShowsEveryBlockKind)
{
    RichRawEditorConfig config;
    config.padding = QMarginsF(16, 12, 16, 12);
    EditorWidget widget(kEveryBlockKind, config);
    widget.controller.updateSelection(TextSelection(2, 11));
    QApplication::processEvents();
    const QImage image = widget.editor.grab().toImage();
    const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("editor_every_block_kind.png"))));
    // Lists, the quote and the code block are blocks of their own.
    int blocks = 0;
    for (qsizetype i = 0; i < widget.editor.renderEditor().childCount(); ++i)
        blocks += dynamic_cast<RenderEditableContainerBox *>(&widget.editor.renderEditor().childAt(i)) != nullptr;
    EXPECT_GE(blocks, 8);
}

TEST(RawEditorCheckbox, AClickTicksAndClearsTheBoxAndKeepsTheCaret)
{
    EditorWidget widget(kEveryBlockKind);
    const qsizetype todo = widget.controller.document().toPlainText().indexOf(QStringLiteral("To do"));
    widget.controller.updateSelection(TextSelection::collapsed(5));
    const QScrollBar *bar = widget.editor.verticalScrollBar();
    const int scrolled = bar->value();
    widget.click(widget.checkboxOf(todo));
    EXPECT_EQ(widget.listOf(todo), QStringLiteral("checked"));
    ASSERT_TRUE(waitFor([&] { return !widget.controller.ignoreFocusOnTextChange; }));
    EXPECT_EQ(widget.controller.selection(), TextSelection::collapsed(5));   // restored after the frame
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_TRUE(widget.controller.toolbarButtonToggler.contains(QStringLiteral("list")));
    // The next keyboard request only clears the skip.
    EXPECT_TRUE(widget.controller.skipRequestKeyboard);
    widget.editor.requestKeyboard();
    EXPECT_FALSE(widget.controller.skipRequestKeyboard);

    widget.click(widget.checkboxOf(todo));
    EXPECT_EQ(widget.listOf(todo), QStringLiteral("unchecked"));
}

TEST(RawEditorCheckbox, AReadOnlyEditorsBoxesDoNotChange)
{
    EditorWidget widget(kEveryBlockKind, {}, true);
    const qsizetype done = widget.controller.document().toPlainText().indexOf(QStringLiteral("Done"));
    widget.click(widget.checkboxOf(done));
    EXPECT_EQ(widget.listOf(done), QStringLiteral("checked"));
    widget.editor.handleCheckboxTap(done, false);
    EXPECT_EQ(widget.listOf(done), QStringLiteral("checked"));
}

TEST(RawEditorPlaceholder, ShowsWhileEmptyInTheLinesStyleAndGoesOnTyping)
{
    RichRawEditorConfig config;
    config.placeholder = QStringLiteral("Say \"it\" \\ here");
    EditorWidget widget(R"([{"insert":"\n"}])", config);
    ASSERT_TRUE(widget.editor.showsPlaceholder());
    EXPECT_EQ(widget.editor.shownDocument().toPlainText(), QStringLiteral("Say \"it\" \\ here\n"));
    EXPECT_TRUE(widget.editor.shownDocument().root().first()->style().containsKey(keys::placeholder));
    widget.controller.replaceText(0, 0, QStringLiteral("H"), TextSelection::collapsed(1));
    EXPECT_FALSE(widget.editor.showsPlaceholder());
    EXPECT_EQ(widget.editor.renderEditor().childCount(), 1);
    widget.controller.replaceText(0, 1, QString(), TextSelection::collapsed(0));
    EXPECT_TRUE(widget.editor.showsPlaceholder());

    EditorWidget code(R"([{"insert":"\n","attributes":{"code-block":true}}])", config);
    EXPECT_EQ(code.editor.shownDocument().toPlainText(), QStringLiteral("// Say \"it\" \\ here\n"));
    EXPECT_TRUE(code.editor.shownDocument().root().first()->style().containsKey(keys::codeBlock));
}

TEST(RawEditorDocument, FollowsANewDocumentOfItsController)
{
    EditorWidget widget(R"([{"insert":"Old text that goes away.\n"}])");
    widget.controller.setDocument(std::make_shared<Document>(documentOf(R"([{"insert":"One\nTwo\n"}])")));
    EXPECT_EQ(&widget.editor.renderEditor().document(), &widget.controller.document());
    EXPECT_EQ(widget.editor.renderEditor().childCount(), 2);
    widget.editor.grab();   // paints the new lines, never the old document's
    widget.controller.replaceText(3, 0, QStringLiteral("!"), TextSelection::collapsed(4));
    EXPECT_EQ(widget.controller.document().toPlainText(), QStringLiteral("One!\nTwo\n"));
    widget.editor.grab();
}

std::string longDocument(int paragraphs)
{
    std::string json = "[";
    for (int i = 0; i < paragraphs; ++i)
        json += R"({"insert":"Paragraph )" + std::to_string(i) + R"( of a long chapter that wraps over rows.\n"},)";
    json += R"({"insert":"The end.\n"}])";
    return json;
}

// The scroll animates, so each of its frames may land anywhere on the way down and lay out what it
// shows: what must hold is that only those frames' worth of the 3,000 paragraphs get laid out.
qsizetype laidOutCount(const RenderEditor &render, qsizetype children)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < children; ++i)
        count += render.isLaidOut(i) ? 1 : 0;
    return count;
}

TEST(RawEditorCaret, TheCaretScrollsIntoViewAndOffScreenLinesStayUnlaidOut)
{
    constexpr qsizetype kParagraphs = 3000;
    constexpr qsizetype kFewScreens = 1000;   // a dozen frames of some 40 paragraphs, with room
    const std::string text = longDocument(kParagraphs);
    EditorWidget widget(text.c_str());
    RenderEditor &render = widget.editor.renderEditor();
    EXPECT_FALSE(render.isLaidOut(2500));
    const qsizetype end = widget.controller.document().length() - 3;
    widget.controller.updateSelection(TextSelection::collapsed(end));
    ASSERT_TRUE(waitFor([&] { return widget.editor.verticalScrollBar()->value() > 0 && !widget.editor.caretScrollScheduled(); }));
    ASSERT_TRUE(waitFor([&] { return !widget.editor.isRevealingCaret(); })) << "the caret's scroll never ended";
    widget.editor.viewport()->repaint();
    const double caretY = widget.editor.fromEditor(render.getLocalRectForCaret({end}).topLeft()).y();
    EXPECT_GE(caretY, 0);
    EXPECT_LE(caretY, widget.editor.viewport()->height());
    EXPECT_LT(laidOutCount(render, kParagraphs), kFewScreens);   // not everything in between
    // A page up lays out what comes into view, not the rest.
    QScrollBar *bar = widget.editor.verticalScrollBar();
    bar->setValue(bar->value() - bar->pageStep());
    widget.editor.viewport()->repaint();
    EXPECT_LT(laidOutCount(render, kParagraphs), kFewScreens);
}

// A span hook whose answer the test switches (a wavy underline on every piece, or none), noting
// the lines it is asked for, as a spell checker's is when its check ends.
struct SwitchedSpans
{
    bool wavy = false;
    QSet<qsizetype> askedLines;   // by their document offsets
    TextSpanBuilder builder()
    {
        return [this](const RichText &leaf, qsizetype pieceOffset, const QString &text, const std::optional<TextStyle> &style,
                      const std::shared_ptr<TapRecognizer> &recognizer) {
            askedLines.insert(leaf.parent()->documentOffset());
            TextSpan span = defaultSpanBuilder(leaf, pieceOffset, text, style, recognizer);
            if (wavy) {
                TextStyle marked = style.value_or(TextStyle());
                marked.decorationStyle = TextDecorationStyle::Wavy;
                span.style = marked;
            }
            return span;
        };
    }
};

bool holdsWavy(const TextSpan &span)
{
    return (span.style && span.style->decorationStyle == TextDecorationStyle::Wavy) || std::ranges::any_of(span.children, holdsWavy);
}

bool lineIsWavy(RenderEditor &render, qsizetype index)
{
    return holdsWavy(dynamic_cast<RenderEditableTextLine &>(render.childAt(index)).body().content().span);
}

TEST(RawEditorSpans, ARefreshBuildsTheLinesInViewAndTheOthersAsTheyComeIntoView)
{
    constexpr qsizetype kParagraphs = 3000;
    constexpr qsizetype kFewScreens = 300;   // some 40 paragraphs show at once
    SwitchedSpans spans;
    RichRawEditorConfig config;
    config.textSpanBuilder = spans.builder();
    const std::string text = longDocument(kParagraphs);
    EditorWidget widget(text.c_str(), config);
    RenderEditor &render = widget.editor.renderEditor();
    widget.editor.grab();
    ASSERT_FALSE(lineIsWavy(render, 0));

    spans.wavy = true;
    spans.askedLines.clear();
    widget.editor.refreshSpans();
    widget.editor.grab();
    EXPECT_TRUE(lineIsWavy(render, 0)) << "a line in view shows the hook's new answer";
    EXPECT_GT(spans.askedLines.size(), 10);
    EXPECT_LT(spans.askedLines.size(), kFewScreens) << "only the lines in view are built again";
    EXPECT_FALSE(spans.askedLines.contains(render.childStart(kParagraphs - 1))) << "a line out of view waits until it shows";

    // Scrolled to, or asked where a caret stands in it, a line takes the answer first.
    QScrollBar *bar = widget.editor.verticalScrollBar();
    bar->setValue(bar->maximum());
    widget.editor.grab();
    EXPECT_TRUE(lineIsWavy(render, kParagraphs - 1));
    const qsizetype middle = render.childStart(kParagraphs / 2);
    (void)render.getLocalRectForCaret({middle});
    EXPECT_TRUE(lineIsWavy(render, kParagraphs / 2));
    EXPECT_LT(spans.askedLines.size(), 2 * kFewScreens);

    // An answer that comes out the same lays nothing out again.
    const int layouts = render.layoutCount();
    widget.editor.refreshSpans();
    widget.editor.grab();
    EXPECT_EQ(render.layoutCount(), layouts);
    // A line that changes is built at once, with the answer of the moment.
    spans.wavy = false;
    widget.controller.replaceText(middle, 0, QStringLiteral("x"), std::nullopt);
    EXPECT_FALSE(lineIsWavy(render, kParagraphs / 2));
}

TEST(RawEditorCaret, ASceneGrowsToItsContentAndTheOuterViewRevealsTheCaret)
{
    const std::string text = longDocument(80);
    RichController controller(std::make_shared<Document>(documentOf(text.c_str())), std::make_shared<SharedClipboard>());
    QScrollArea area;
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    RichRawEditorConfig config;
    config.scrollable = false;
    auto *scene = new RichRawEditor(controller, config);
    layout->addWidget(scene);
    area.setWidget(column);
    area.setWidgetResizable(true);
    area.resize(500, 400);
    area.show();
    scene->setFocus();
    QApplication::processEvents();
    EXPECT_GT(scene->height(), 1000);   // the whole chapter's height, not the view's
    EXPECT_EQ(scene->revealScrollBar(), area.verticalScrollBar());
    const qsizetype end = controller.document().length() - 3;
    controller.updateSelection(TextSelection::collapsed(end));
    ASSERT_TRUE(waitFor([&] { return area.verticalScrollBar()->value() > 0; }));
    ASSERT_TRUE(waitFor([&] { return !scene->isRevealingCaret(); })) << "the caret's scroll never ended";
    const double caretY = scene->mapTo(area.viewport(), scene->renderEditor().getLocalRectForCaret({end}).topLeft().toPoint()).y();
    EXPECT_GE(caretY, 0);
    EXPECT_LE(caretY, area.viewport()->height());
}

void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

// The window's pixels as the window system has them against a full paint of the same state: a
// key repaints only what it changed, and nothing else may be left behind.
bool showsAFullPaint(QWidget &window)
{
    for (int attempt = 0; attempt < 3; ++attempt) {   // a caret blink's repaint may be on its way
        QApplication::processEvents();
        QApplication::processEvents();
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage full = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (shown == full)
            return true;
    }
    return false;
}

struct KeyStep
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

const KeyStep kKeySteps[] = {
    {"letter", Qt::Key_W, {}, QStringLiteral("w")},
    {"space", Qt::Key_Space, {}, QStringLiteral(" ")},
    {"line_break", Qt::Key_Return, {}, QStringLiteral("\r")},
    {"joined_again", Qt::Key_Backspace, {}, QString()},
    {"caret_down", Qt::Key_Down, {}, QString()},
    {"caret_down_again", Qt::Key_Down, {}, QString()},
    {"caret_home", Qt::Key_Home, {}, QString()},
    {"selected", Qt::Key_Right, Qt::ShiftModifier, QString()},
    {"replaced", Qt::Key_Q, {}, QStringLiteral("q")},
    {"deleted", Qt::Key_Delete, {}, QString()},
};

TEST(RawEditorRepaint, TheWindowShowsAFullPaintAfterEveryKey)
{
    EditorWidget widget(kEveryBlockKind);
    ASSERT_TRUE(showsAFullPaint(widget.editor));
    // Into the paragraph, then at the end of the first ordered item: a new item renumbers the ones below.
    widget.controller.updateSelection(TextSelection::collapsed(40));
    for (const KeyStep &step : kKeySteps) {
        press(&widget.editor, step.key, step.modifiers, step.text);
        EXPECT_TRUE(showsAFullPaint(widget.editor)) << step.name;
    }
    widget.controller.updateSelection(TextSelection::collapsed(widget.controller.document().toPlainText().indexOf(QStringLiteral("First\n")) + 5));
    press(&widget.editor, Qt::Key_Return, {}, QStringLiteral("\r"));
    EXPECT_TRUE(showsAFullPaint(widget.editor)) << "new_list_item";
    press(&widget.editor, Qt::Key_Backspace);
    EXPECT_TRUE(showsAFullPaint(widget.editor)) << "list_item_removed";
}

TEST(RawEditorRepaint, ASceneInItsOuterViewShowsAFullPaintAfterEveryKey)
{
    const std::string text = longDocument(40);
    RichController controller(std::make_shared<Document>(documentOf(text.c_str())), std::make_shared<SharedClipboard>());
    QScrollArea area;
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    RichRawEditorConfig config;
    config.scrollable = false;
    auto *scene = new RichRawEditor(controller, config);
    layout->addWidget(new QLabel(QStringLiteral("A title above the scene")));
    layout->addWidget(scene);
    area.setWidget(column);
    area.setWidgetResizable(true);
    area.resize(500, 400);
    area.show();
    scene->setFocus();
    controller.updateSelection(TextSelection::collapsed(controller.document().length() / 2));
    ASSERT_TRUE(waitFor([&] { return area.verticalScrollBar()->value() > 0; }));
    ASSERT_TRUE(waitFor([&] { return !scene->isRevealingCaret(); })) << "the caret's scroll never ended";
    for (const KeyStep &step : kKeySteps) {
        press(scene, step.key, step.modifiers, step.text);
        // The caret's reveal may scroll the outer view.
        ASSERT_TRUE(waitFor([&] { return !scene->isRevealingCaret(); })) << step.name;
        EXPECT_TRUE(showsAFullPaint(area)) << step.name;
    }
}

// A text read anew (another device's save) replaces the controller's document while the author
// may be in another scene: the window shows the new text at once, not the old one's pixels,
// whether its rows stay as tall or not.
struct NewTextCase
{
    const char *name;
    bool focused;
    const char *json;
};

class RawEditorNewText : public ::testing::TestWithParam<NewTextCase> {};

TEST_P(RawEditorNewText, TheWindowShowsTheNewTextAtOnce)
{
    RichController controller(std::make_shared<Document>(documentOf(R"([{"insert":"The river froze.\nGeese flew north.\n"}])")),
                              std::make_shared<SharedClipboard>());
    QWidget window;   // after the controller: its scene goes first
    auto *column = new QVBoxLayout(&window);
    auto *elsewhere = new QLabel(QStringLiteral("Where the author types"));
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    RichRawEditorConfig config;
    config.scrollable = false;
    auto *scene = new RichRawEditor(controller, config);
    column->addWidget(elsewhere);
    column->addWidget(scene);
    column->addStretch(1);
    window.resize(500, 400);
    window.show();
    window.activateWindow();
    (GetParam().focused ? static_cast<QWidget *>(scene) : elsewhere)->setFocus();
    ASSERT_TRUE(showsAFullPaint(window));

    controller.setDocument(std::make_shared<Document>(documentOf(GetParam().json)));
    EXPECT_TRUE(showsAFullPaint(window)) << "the old text's pixels stayed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RawEditorNewText,
    ::testing::Values(NewTextCase{"ElsewhereSameRows", false, R"([{"insert":"The river froze. Desk.\nGeese flew north.\n"}])"},
                      NewTextCase{"ElsewhereMoreRows", false, R"([{"insert":"The river froze.\nIce.\nGeese flew north.\n"}])"},
                      NewTextCase{"FocusedSameRows", true, R"([{"insert":"The ice broke.\nGeese flew north.\n"}])"}),
    [](const auto &info) { return std::string(info.param.name); });

// A scene paints only the rectangle it is asked for, the part of it the outer view shows: after
// each page down, an edit in the middle, an undo and a selection over many lines, the window
// shows what painting the whole scene would show there.
TEST(RawEditorRepaint, ASceneInItsOuterViewPaintsItsShownPartAsAWholePaintWould)
{
    const std::string text = longDocument(300);
    RichController controller(std::make_shared<Document>(documentOf(text.c_str())), std::make_shared<SharedClipboard>());
    QScrollArea area;
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    RichRawEditorConfig config;
    config.scrollable = false;
    auto *scene = new RichRawEditor(controller, config);
    layout->addWidget(new QLabel(QStringLiteral("A title above the scene")));
    layout->addWidget(scene);
    area.setWidget(column);
    area.setWidgetResizable(true);
    area.resize(500, 400);
    area.show();
    QApplication::processEvents();
    const auto shownAsAWhole = [&] {
        for (int attempt = 0; attempt < 3; ++attempt) {
            QApplication::processEvents();
            QApplication::processEvents();
            QWidget *lines = scene->viewport();
            const QRect shown = lines->visibleRegion().boundingRect();
            if (shown.isEmpty())
                return false;
            const QPoint inWindow = lines->mapTo(&area, shown.topLeft());
            const QImage window = area.screen()->grabWindow(area.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage whole = lines->grab().toImage().convertToFormat(QImage::Format_RGB32);   // every line of the scene
            if (window.copy(QRect(inWindow, shown.size())) == whole.copy(shown))
                return true;
        }
        return false;
    };
    QScrollBar *bar = area.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 10 * area.viewport()->height());
    for (int page = 0; page < 8; ++page) {
        bar->setValue(bar->value() + bar->pageStep() * (page + 1) / 2);
        EXPECT_TRUE(shownAsAWhole()) << "page " << page;
    }
    const QRect shown = scene->viewport()->visibleRegion().boundingRect();
    const qsizetype middle = scene->renderEditor().getPositionForOffset(QPointF(40, shown.center().y())).offset;
    controller.replaceText(middle, 0, QStringLiteral("A new sentence, long enough to wrap the line it goes into. "),
                           TextSelection::collapsed(middle + 1));
    EXPECT_TRUE(shownAsAWhole()) << "after an edit in the middle";
    controller.undo();
    EXPECT_TRUE(shownAsAWhole()) << "after its undo";
    controller.updateSelection(TextSelection(middle - 300, middle + 300));
    EXPECT_TRUE(shownAsAWhole()) << "with a selection over many lines";
    bar->setValue(bar->value() + bar->pageStep() / 3);
    EXPECT_TRUE(shownAsAWhole()) << "the selection scrolled";
    EXPECT_EQ(controller.document().toPlainText(), Document::fromDelta(deltaFromJson(brevadine::common::parseJson(text))).toPlainText());
}

// A long text as a restore or an import sets it: plain paragraphs with a numbered list in the middle.
Delta longRestoredText(int paragraphs)
{
    Delta delta;
    for (int i = 0; i < paragraphs; ++i) {
        delta.insert(QStringLiteral("Paragraph %1 of the restored scene, long enough to wrap over a second row of the view.").arg(i));
        if (i == paragraphs / 2 || i == paragraphs / 2 + 1)
            delta.insert(QStringLiteral("\n"), AttributeMap{{"list", "ordered"}});
        else
            delta.insert(QStringLiteral("\n"));
    }
    return delta;
}

void typeInto(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        if (c == u'\n')
            press(target, Qt::Key_Return, {}, QStringLiteral("\r"));
        else
            press(target, Qt::Key(c.toUpper().unicode()), {}, QString(c));
    }
}

// Whether the caret stands in the view once its reveal has ended, the view painted.
bool caretShows(RichRawEditor &editor)
{
    if (!waitFor([&] { return !editor.isRevealingCaret(); }))
        return false;
    editor.viewport()->repaint();
    const QRectF caret = editor.renderEditor().getLocalRectForCaret({editor.controller().selection().extent()});
    const double top = editor.fromEditor(caret.topLeft()).y();
    return top >= 0 && top + caret.height() <= editor.viewport()->height();
}

// Each child in view is its own document node and shows that node's text.
void expectViewShowsTheDocument(RichRawEditor &editor)
{
    RenderEditor &render = editor.renderEditor();
    const double top = editor.verticalScrollBar()->value();
    const auto [first, end] = render.childrenBetween(top, top + editor.viewport()->height());
    ASSERT_LT(first, end);
    for (qsizetype i = first; i < end; ++i) {
        const Node *node = editor.controller().document().root().queryChild(render.childStart(i), false).node;
        ASSERT_EQ(render.childAt(i).container(), node) << i;
        if (const auto *line = dynamic_cast<const RenderEditableTextLine *>(&render.childAt(i))) {
            EXPECT_EQ(line->body().text(), node->toPlainText().chopped(1)) << i;
        }
    }
}

TEST(RawEditorLongText, ASetTextBuildsWhatShowsAndTakesKeysAtItsEndAndInItsMiddle)
{
    constexpr int kParagraphs = 20'000;
    EditorWidget widget(R"([{"insert":"The scene before its restore.\n"}])");
    RenderEditor &render = widget.editor.renderEditor();
    widget.controller.setDocument(std::make_shared<Document>(Document::fromDelta(longRestoredText(kParagraphs))));
    QString expected = widget.controller.document().toPlainText();
    widget.editor.viewport()->repaint();
    ASSERT_EQ(render.childCount(), kParagraphs - 1);   // the two list lines are one block
    EXPECT_TRUE(render.isChildBuilt(0));
    EXPECT_FALSE(render.isChildBuilt(kParagraphs / 4)) << "a line far from the view waits until it is reached";
    EXPECT_FALSE(render.isChildBuilt(kParagraphs - 2));
    expectViewShowsTheDocument(widget.editor);

    // Ctrl+End: the caret at the very end, in view, and typing goes on there.
    press(&widget.editor, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(widget.controller.selection().extent(), expected.size() - 1);
    ASSERT_TRUE(caretShows(widget.editor));
    typeInto(&widget.editor, QStringLiteral("The end\nat last"));
    expected.insert(expected.size() - 1, QStringLiteral("The end\nat last"));
    ASSERT_TRUE(caretShows(widget.editor));
    expectViewShowsTheDocument(widget.editor);
    EXPECT_FALSE(render.isChildBuilt(kParagraphs / 4));

    // Pages up from there: the caret goes along and stays in view; a key lands where it stands.
    for (int page = 0; page < 3; ++page) {
        press(&widget.editor, Qt::Key_PageUp);
        ASSERT_TRUE(caretShows(widget.editor)) << page;
    }
    qsizetype at = widget.controller.selection().extent();
    EXPECT_LT(at, expected.size() - 1000);
    typeInto(&widget.editor, QStringLiteral("k"));
    expected.insert(at, u'k');
    expectViewShowsTheDocument(widget.editor);

    // Into the middle, beside the list, which kept its numbering: a new paragraph typed there.
    at = widget.controller.document().toPlainText().indexOf(QStringLiteral("Paragraph %1 ").arg(kParagraphs / 2 - 1));
    widget.controller.updateSelection(TextSelection::collapsed(at));
    ASSERT_TRUE(caretShows(widget.editor));
    typeInto(&widget.editor, QStringLiteral("Midway\n"));
    expected.insert(at, QStringLiteral("Midway\n"));
    ASSERT_TRUE(caretShows(widget.editor));
    expectViewShowsTheDocument(widget.editor);
    const qsizetype list = render.childIndexAtPosition(expected.indexOf(QStringLiteral("Paragraph %1 ").arg(kParagraphs / 2)));
    const auto &block = dynamic_cast<RenderEditableContainerBox &>(render.childAt(list));
    ASSERT_EQ(block.childCount(), 2);
    const auto *second = dynamic_cast<const RichTextMark *>(dynamic_cast<RenderEditableTextLine &>(block.childAt(1)).leading());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), QStringLiteral("2."));

    // Selected from here to the end (the view keeps its start): a line first built once it is
    // selected paints the selection when it is scrolled to.
    press(&widget.editor, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(widget.controller.selection().base(), at + 7);
    EXPECT_EQ(widget.controller.selection().extent(), expected.size() - 1);
    ASSERT_TRUE(waitFor([&] { return !widget.editor.isRevealingCaret(); }));
    const QList<TextSelectionPoint> ends = render.getEndpointsForSelection(widget.controller.selection());
    ASSERT_EQ(ends.size(), 2);
    EXPECT_GT(ends.back().point.y(), ends.front().point.y());
    const qsizetype later = kParagraphs * 3 / 4;
    ASSERT_FALSE(render.isChildBuilt(later));
    widget.editor.verticalScrollBar()->setValue(int(render.childOffset(later).y()));
    widget.editor.viewport()->repaint();
    EXPECT_FALSE(dynamic_cast<const RenderEditableTextLine &>(render.childAt(later)).selectionBoxes().isEmpty());
    EXPECT_EQ(widget.controller.document().toPlainText(), expected) << "not a character lost or changed";
}

TEST(RawEditorLongText, APasteOfManyParagraphsBuildsWhatShowsAndTheTextStaysWhole)
{
    constexpr int kPasted = 10'000;
    EditorWidget widget(R"([{"insert":"Before the paste.\nAfter the paste.\n"}])");
    RenderEditor &render = widget.editor.renderEditor();
    const Document pasted = Document::fromDelta(longRestoredText(kPasted));
    const QString text = pasted.toPlainText();
    const qsizetype at = QStringLiteral("Before the paste.\n").size();
    widget.controller.updateSelection(TextSelection::collapsed(at));
    widget.controller.replaceText(at, 0, text, TextSelection::collapsed(at + text.size()));
    ASSERT_TRUE(caretShows(widget.editor));
    EXPECT_FALSE(render.isChildBuilt(kPasted / 4)) << "a pasted line far from the view waits until it is reached";
    expectViewShowsTheDocument(widget.editor);

    // Back to the top and down a page at a time: each page shows its own lines.
    press(&widget.editor, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_TRUE(caretShows(widget.editor));
    for (int page = 0; page < 3; ++page) {
        press(&widget.editor, Qt::Key_PageDown);
        ASSERT_TRUE(caretShows(widget.editor)) << page;
        expectViewShowsTheDocument(widget.editor);
    }
    typeInto(&widget.editor, QStringLiteral("x"));
    QString expected = QStringLiteral("Before the paste.\n") + text + QStringLiteral("After the paste.\n");
    expected.insert(widget.controller.selection().extent() - 1, u'x');
    EXPECT_EQ(widget.controller.document().toPlainText(), expected);
}

TEST(RawEditorContextMenu, AReadOnlyEditorOffersOnlyCopyAndSelectAll)
{
    using Kind = ContextMenuButtonItem::Kind;
    const auto kinds = [](const QList<ContextMenuButtonItem> &items) {
        QList<Kind> kinds;
        for (const ContextMenuButtonItem &item : items)
            kinds.append(item.kind);
        return kinds;
    };
    EditorWidget editable(kEveryBlockKind);
    EXPECT_EQ(kinds(editable.editor.contextMenuButtonItems()), (QList<Kind>{Kind::Cut, Kind::Copy, Kind::Paste, Kind::SelectAll}));
    editable.editor.runContextMenuItem(Kind::SelectAll);
    EXPECT_EQ(editable.controller.selection(), TextSelection(0, editable.controller.document().length() - 1));
    const ContextMenuAnchors anchors = editable.editor.contextMenuAnchors();
    ASSERT_TRUE(anchors.secondaryAnchor);
    EXPECT_LT(anchors.primaryAnchor.y(), anchors.secondaryAnchor->y());
    EditorWidget readOnly(kEveryBlockKind, {}, true);
    EXPECT_EQ(kinds(readOnly.editor.contextMenuButtonItems()), (QList<Kind>{Kind::Copy, Kind::SelectAll}));
}

} // namespace
} // namespace editor_test
