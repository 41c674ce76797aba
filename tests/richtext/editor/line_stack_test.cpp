// tests/richtext/editor/line_stack_test.cpp: a document's views follow its changes, relaying out only
// the lines a change touched; and a styled paragraph as the editor paints it, saved for review.
#include "editor_test_support.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace editor_test {
namespace {

// Each paragraph ends in its own newline and the document keeps one more line after the text, so
// paragraphs(200) makes 201 lines and paragraphs(5) makes six.
QString paragraphs(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Paragraph %1 runs on for a while so that it wraps over a few rows.\n").arg(i);
    return text;
}

std::shared_ptr<Document> documentWithText(const QString &text)
{
    auto document = std::make_shared<Document>();
    document->insert(0, text);
    return document;
}

TEST(LineStackTest, AKeystrokeRelaysOnlyItsLine)
{
    EditorFixture fixture(documentWithText(paragraphs(200)), 500);
    ASSERT_EQ(fixture.editor.childCount(), 201);
    // layoutCount adds up over the editor's life, so the checks below compare against this first
    // value: one layout for each of the 201 lines, then one more per edit.
    const int initial = fixture.editor.layoutCount();
    EXPECT_EQ(initial, 201);
    // The document is 13,491 characters long, so middle is 6745, which is 55 characters into
    // paragraph 100 (it starts at 6690 and is 68 long). Neither the inserted letter nor the three
    // characters formatted later reach a newline, so each edit touches a single line.
    const qsizetype middle = fixture.controller.document().length() / 2;
    fixture.controller.replaceText(middle, 0, QStringLiteral("x"), std::nullopt);
    fixture.layoutAll();
    EXPECT_EQ(fixture.editor.layoutCount(), initial + 1);
    // Formatting a word changes its line's paragraph only.
    fixture.controller.formatText(middle, 3, Attribute::bold());
    fixture.layoutAll();
    EXPECT_EQ(fixture.editor.layoutCount(), initial + 2);
}

// The editor's children are the root's nodes, in order, with their lengths and heights summed.
void expectInStep(EditorFixture &fixture)
{
    const Document &document = fixture.controller.document();
    qsizetype index = 0;
    qsizetype offset = 0;
    double height = 0;
    for (const Node *node = document.root().first(); node; node = node->next(), ++index) {
        // Stops before childAt is asked for a child past the end. A failed ASSERT leaves only this
        // helper, and the calling test goes on.
        ASSERT_LT(index, fixture.editor.childCount());
        // Node addresses are compared, not text: a child still tied to a replaced node fails even
        // if both read the same.
        EXPECT_EQ(fixture.editor.childAt(index).container(), node) << index;
        EXPECT_EQ(fixture.editor.childStart(index), offset) << index;
        offset += node->length();
        height += fixture.editor.childAt(index).size().height();
    }
    // index now equals the number of root nodes, so this catches surplus children, which the loop
    // never visits.
    EXPECT_EQ(fixture.editor.childCount(), index);
    EXPECT_DOUBLE_EQ(fixture.editor.index().totalHeight(), height);
}

TEST(LineStackTest, SplittingJoiningAndRegroupingLinesKeepsTheStackInStep)
{
    EditorFixture fixture(documentWithText(paragraphs(5)), 500);
    const Document &document = fixture.controller.document();
    const qsizetype second = lineAt(document, 1)->documentOffset();
    // Cuts paragraph 1 after "Para". Its start, 66, does not move, so second stays valid for the
    // join below.
    fixture.controller.replaceText(second + 4, 0, QStringLiteral("\n"), std::nullopt);   // one line more
    fixture.layoutAll();
    ASSERT_EQ(fixture.editor.childCount(), 7);
    expectInStep(fixture);
    // Offset 65 is the first line's newline. Without it "Para" runs on from paragraph 0, and seven
    // children become six.
    fixture.controller.replaceText(second - 1, 1, QString(), std::nullopt);   // the first line joins the second
    fixture.layoutAll();
    ASSERT_EQ(fixture.editor.childCount(), 6);
    expectInStep(fixture);
    // A line's plain text ends with its newline, which the laid out body leaves out, so one
    // character is chopped before comparing.
    EXPECT_EQ(fixture.line(0).body().text(), lineAt(document, 0)->toPlainText().chopped(1));

    // Two lines that become one list make one block; the third joins it, the middle one leaves it.
    fixture.controller.formatText(lineAt(document, 1)->documentOffset(), 0, Attribute::bulletList());
    fixture.controller.formatText(lineAt(document, 3)->documentOffset(), 0, Attribute::bulletList());
    fixture.controller.formatText(lineAt(document, 2)->documentOffset(), 0, Attribute::bulletList());
    fixture.layoutAll();
    ASSERT_EQ(fixture.editor.childCount(), 4);
    expectInStep(fixture);
    fixture.controller.formatText(lineAt(document, 2)->documentOffset(), 0, Attribute::clone(Attribute::bulletList(), nullptr));
    fixture.layoutAll();
    EXPECT_EQ(fixture.editor.childCount(), 6);
    expectInStep(fixture);
    // Undo walks every step back, the text typed first included.
    while (fixture.controller.hasUndo()) {
        fixture.controller.undo();
        fixture.layoutAll();
        expectInStep(fixture);
    }
    EXPECT_EQ(fixture.editor.childCount(), 1);
}

TEST(StyledParagraphScreenshot, PaintsEveryStyleOfALine)
{
    EditorFixture fixture(R"([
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
        {"insert":"A quoted line"},{"insert":"\n","attributes":{"blockquote":true}}])", 440);
    fixture.editor.setHasFocus(true);
    // The heading takes offsets 0 to 18 with its newline and "Plain, " ends at 26, so 26 to 30
    // selects exactly the word "bold".
    fixture.editor.setSelection(TextSelection(26, 30));

    QImage image(460, int(fixture.editor.size().height()) + 20, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 10 pixel offset centres the 440 wide content in the 460 wide image. The rectangle's
    // height of 1e6 is there to take in every row, however tall the text gets.
    fixture.editor.paint(painter, QPointF(10, 10), QRectF(0, 0, 440, 1e6));
    painter.end();
    const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    // mkpath(".") creates the directory itself when it is absent; image.save does not create
    // directories.
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("editor_styled_paragraph.png"))));
    EXPECT_GT(fixture.line(1).body().rowCount(), 2);
    EXPECT_GT(fixture.line(2, 0).getOffsetForCaret({0}).x(), 300);   // right to left: it starts at the right
}

} // namespace
} // namespace editor_test
