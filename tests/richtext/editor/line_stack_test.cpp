// tests/richtext/editor/line_stack_test.cpp: a document's lines follow its changes, relaying out only
// the lines a change touched; and a styled paragraph as the editor paints it, saved for review.
#include "editor_test_support.h"

#include "richtext/controller/rich_controller.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/editor/widgets/text/line_stack.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace editor_test {
namespace {

QString paragraphs(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Paragraph %1 runs on for a while so that it wraps over a few rows.\n").arg(i);
    return text;
}

struct StackFixture
{
    explicit StackFixture(const QString &text)
        : controller(std::make_shared<Document>(), std::make_shared<SharedClipboard>())
    {
        controller.replaceText(0, 0, text, std::nullopt);
        LineStack::Shared shared;
        shared.text.styles = defaultStyles();
        stack = std::make_unique<LineStack>(controller.document(), shared);
        subscription = controller.changes().listen([this](const DocChange &change) {
            stack->applyChange(change);
            ++changes;
        });
        stack->layout(500);
    }
    // Applies a keystroke's change and lays the stack out again.
    void type(qsizetype index, qsizetype length, const QString &text)
    {
        const int before = changes;
        controller.replaceText(index, length, text, std::nullopt);
        ASSERT_TRUE(waitFor([&] { return changes > before; }));
        stack->layout(500);
    }

    RichController controller;
    std::unique_ptr<LineStack> stack;
    ChangeStream::Subscription subscription;
    int changes = 0;
};

TEST(LineStackTest, AKeystrokeRelaysOnlyItsLine)
{
    StackFixture fixture(paragraphs(200));
    ASSERT_EQ(fixture.stack->lineCount(), 201);
    const int initial = fixture.stack->layoutCount();
    EXPECT_EQ(initial, 201);
    const qsizetype middle = fixture.controller.document().length() / 2;
    fixture.type(middle, 0, QStringLiteral("x"));
    EXPECT_EQ(fixture.stack->layoutCount(), initial + 1);
    // Formatting a word changes its line's paragraph only.
    fixture.controller.formatText(middle, 3, Attribute::bold());
    ASSERT_TRUE(waitFor([&] { return fixture.changes == 2; }));
    fixture.stack->layout(500);
    EXPECT_EQ(fixture.stack->layoutCount(), initial + 2);
}

TEST(LineStackTest, SplittingAndJoiningLinesKeepsTheStackInStep)
{
    StackFixture fixture(paragraphs(5));
    const Document &document = fixture.controller.document();
    const qsizetype second = lineAt(document, 1)->documentOffset();
    fixture.type(second + 4, 0, QStringLiteral("\n"));   // one line more
    ASSERT_EQ(fixture.stack->lineCount(), 7);
    fixture.type(second - 1, 1, QString());               // the first line joins the second
    ASSERT_EQ(fixture.stack->lineCount(), 6);
    for (qsizetype i = 0; i < fixture.stack->lineCount(); ++i)
        EXPECT_EQ(fixture.stack->lineAt(i).container(), lineAt(document, int(i))) << i;
    EXPECT_EQ(fixture.stack->lineAt(0).body().text(), lineAt(document, 0)->toPlainText().chopped(1));
    double height = 0;
    for (qsizetype i = 0; i < fixture.stack->lineCount(); ++i)
        height += fixture.stack->lineAt(i).size().height();
    EXPECT_EQ(fixture.stack->height(), height);
}

TEST(StyledParagraphScreenshot, PaintsEveryStyleOfALine)
{
    const Document document = documentOf(R"([
        {"insert":"A styled paragraph"},{"insert":"\n","attributes":{"header":2}},
        {"insert":"Plain, "},{"insert":"bold","attributes":{"bold":true}},{"insert":", "},
        {"insert":"italic","attributes":{"italic":true}},{"insert":", "},
        {"insert":"underlined","attributes":{"underline":true,"color":"red"}},{"insert":", "},
        {"insert":"struck","attributes":{"strike":true}},{"insert":", "},
        {"insert":"code","attributes":{"code":true}},{"insert":", "},
        {"insert":"a link","attributes":{"link":"example.com"}},{"insert":", "},
        {"insert":"huge","attributes":{"size":"huge"}},{"insert":" and "},
        {"insert":"small","attributes":{"size":"small"}},{"insert":" sizes, E = mc"},
        {"insert":"2","attributes":{"script":"super"}},{"insert":", H"},
        {"insert":"2","attributes":{"script":"sub"}},{"insert":"O, "},
        {"insert":"highlighted","attributes":{"background":"yellow"}},{"insert":" and a bad colour "},
        {"insert":"drawn plain","attributes":{"color":"nonsense","bold":true}},{"insert":".\n"},
        {"insert":"שלום עולם, a right-to-left line"},{"insert":"\n","attributes":{"direction":"rtl"}},
        {"insert":"A quoted line"},{"insert":"\n","attributes":{"blockquote":true}}])");
    CursorCont cursor(true, CursorStyle{.color = QColor(0x1565C0)});
    LineStack::Shared shared;
    shared.text.styles = defaultStyles();
    shared.editable.cursorController = &cursor;
    shared.editable.hasFocus = true;
    shared.editable.selection = TextSelection(26, 30);
    shared.editable.selectionColor = QColor(0x42, 0x85, 0xf4, 0x50);
    shared.editable.inlineCodeStyle = *shared.text.styles->inlineCode;
    LineStack stack(document, shared);
    stack.lineAt(3).setDecoration(shared.text.styles->blockquote->decoration);
    stack.lineAt(3).setPadding({12, 0}, {6, 2});
    stack.layout(440);

    QImage image(460, int(stack.height()) + 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    stack.paint(painter, QPointF(10, 10));
    painter.end();
    const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("editor_styled_paragraph.png"))));
    EXPECT_GT(stack.lineAt(1).body().rowCount(), 2);
    EXPECT_GT(stack.lineAt(2).getOffsetForCaret({0}).x(), 300);   // right to left: it starts at the right
}

} // namespace
} // namespace editor_test
