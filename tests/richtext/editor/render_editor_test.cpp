// tests/richtext/editor/render_editor_test.cpp: the render editor's geometry over lines and blocks
// (the child under a point, vertical caret moves across blocks, selection end points, caret
// reveal), its tap and drag selection, the floating caret, and laying out only what is seen.
#include "editor_test_support.h"

#include <QImage>
#include <QPainter>

namespace editor_test {
namespace {

constexpr const char *kMixed = R"([
    {"insert":"Intro line\n"},
    {"insert":"first item"},{"insert":"\n","attributes":{"list":"bullet"}},
    {"insert":"second item"},{"insert":"\n","attributes":{"list":"bullet"}},
    {"insert":"After the list\n"}])";

TEST(RenderEditorGeometry, PointsAboveAndBelowTheContentMapToTheFirstAndLastChild)
{
    EditorFixture fixture(kMixed);
    fixture.editor.setPadding(QMarginsF(10, 20, 10, 20));
    fixture.layoutAll();
    const double bottom = fixture.editor.size().height();
    for (const double x : {-50.0, 0.0, 200.0, 5000.0}) {
        EXPECT_EQ(fixture.editor.childIndexAtOffset({x, 5}), 0) << x;
        EXPECT_EQ(fixture.editor.childIndexAtOffset({x, bottom - 5}), 2) << x;
        EXPECT_EQ(fixture.editor.childIndexAtOffset({x, bottom + 100}), 2) << x;
    }
    EXPECT_EQ(fixture.editor.childIndexAtOffset({0, fixture.editor.childOffset(1).y() + 1}), 1);
    // No child holds an offset past the end: the first one answers.
    EXPECT_EQ(fixture.editor.childIndexAtPosition(fixture.controller.document().length() + 5), 0);
}

TEST(RenderEditorGeometry, CaretMovesUpAndDownAcrossBlocksKeepingItsX)
{
    EditorFixture fixture(kMixed);
    RenderEditor &editor = fixture.editor;
    const qsizetype length = fixture.controller.document().length();
    EXPECT_EQ(editor.getTextPositionAbove({3}).offset, 0);                 // from the first line: the start
    EXPECT_EQ(editor.getTextPositionBelow({length - 3}).offset, length - 1);   // from the last: before the final newline

    // Down from the intro into the list, through it, and out of it; up again the same way.
    const qsizetype intro = 4;
    const TextPosition first = editor.getTextPositionBelow({intro});
    EXPECT_GE(first.offset, 11);
    EXPECT_LT(first.offset, 22);
    const TextPosition second = editor.getTextPositionBelow(first);
    EXPECT_GE(second.offset, 22);
    EXPECT_LT(second.offset, 34);
    const TextPosition after = editor.getTextPositionBelow(second);
    EXPECT_GE(after.offset, 34);
    // The list's text starts further right than the plain lines': x is kept, not the offset in the line.
    EXPECT_NEAR(editor.getOffsetForCaret(after).x(), editor.getOffsetForCaret(second).x(), 12);
    EXPECT_EQ(editor.getTextPositionAbove(after).offset, second.offset);
    EXPECT_EQ(editor.getTextPositionAbove(second).offset, first.offset);
    EXPECT_LT(editor.getTextPositionAbove(first).offset, 11);
}

TEST(RenderEditorGeometry, ACollapsedSelectionHasOnePointAtTheCaretsFootAndARangeTwo)
{
    EditorFixture fixture(kMixed);
    const QList<TextSelectionPoint> caret = fixture.editor.getEndpointsForSelection(TextSelection::collapsed(3));
    ASSERT_EQ(caret.size(), 1);
    const QRectF rect = fixture.editor.getLocalRectForCaret({3});
    EXPECT_NEAR(caret.front().point.y(), rect.bottom(), 2.5);
    const QList<TextSelectionPoint> range = fixture.editor.getEndpointsForSelection(TextSelection(3, 15));
    ASSERT_EQ(range.size(), 2);
    EXPECT_LT(range.front().point.y(), range.back().point.y());
    EXPECT_EQ(range.front().direction, Qt::LeftToRight);
}

TEST(RenderEditorGeometry, RevealingTheCaretKeepsAnEightPixelMarginAndNeverGoesBelowZero)
{
    EditorFixture fixture(kMixed);
    RenderEditor &editor = fixture.editor;
    editor.setSelection(TextSelection::collapsed(36));   // in the last line
    const double foot = editor.getEndpointsForSelection(editor.selection()).front().point.y();
    const double lineHeight = editor.preferredLineHeight({36});
    // The caret just under the top of the view: scroll up to the line's top less 8.
    const std::optional<double> up = editor.getOffsetToRevealCursor(200, foot - lineHeight - 4, 0);
    ASSERT_TRUE(up);
    EXPECT_DOUBLE_EQ(*up, foot - lineHeight - 8);
    // Below the view: scroll so the foot plus 8 is its last pixel.
    const std::optional<double> down = editor.getOffsetToRevealCursor(20, 0, 0);
    ASSERT_TRUE(down);
    EXPECT_DOUBLE_EQ(*down, foot + 8 - 20);
    EXPECT_FALSE(editor.getOffsetToRevealCursor(1000, 0, 0));   // it shows already
    editor.setSelection(TextSelection::collapsed(1));
    EXPECT_EQ(editor.getOffsetToRevealCursor(100, 3, 0), 0.0);   // never above the top
}

// The point at the middle of the caret of a document offset.
QPointF pointAt(RenderEditor &editor, qsizetype offset)
{
    const QRectF caret = editor.getLocalRectForCaret({offset});
    return {caret.left() + editor.padding().left() + 1, caret.center().y()};
}

struct ExtendCase
{
    const char *name;
    qsizetype to;
    std::optional<TextSelection> expected;   // none: nothing changes
};
class RenderEditorExtend : public ::testing::TestWithParam<ExtendCase> {};
TEST_P(RenderEditorExtend, AShiftClickKeepsTheFarEndOfTheAnchor)
{
    EditorFixture fixture(R"([{"insert":"one two three four five six seven\n"}])");
    fixture.editor.setSelection(TextSelection(8, 14));
    fixture.editor.extendSelection(pointAt(fixture.editor, GetParam().to), SelectionChangedCause::Tap);
    if (!GetParam().expected) {
        EXPECT_TRUE(fixture.reported.empty());
        return;
    }
    ASSERT_EQ(fixture.reported.size(), 1U);
    EXPECT_EQ(fixture.reported.front().selection.base(), GetParam().expected->base());
    EXPECT_EQ(fixture.reported.front().selection.extent(), GetParam().expected->extent());
}
INSTANTIATE_TEST_SUITE_P(Clicks, RenderEditorExtend, ::testing::Values(
    ExtendCase{"between", 10, std::nullopt},
    ExtendCase{"before_the_base", 4, TextSelection(4, 14)},
    ExtendCase{"after_the_extent", 20, TextSelection(8, 20)}),
    [](const auto &info) { return std::string(info.param.name); });

struct WordEdgeCase
{
    const char *name;
    qsizetype tap;
    qsizetype caret;
};
class RenderEditorWordEdge : public ::testing::TestWithParam<WordEdgeCase> {};
TEST_P(RenderEditorWordEdge, ATouchTapGoesToTheNearerUsefulEdge)
{
    EditorFixture fixture(R"([{"insert":"alpha bravo charlie\n"}])");
    fixture.editor.handleTapDown(pointAt(fixture.editor, GetParam().tap));
    fixture.editor.selectWordEdge(SelectionChangedCause::Tap);
    ASSERT_EQ(fixture.reported.size(), 1U);
    EXPECT_EQ(fixture.reported.front().selection.extent(), GetParam().caret);
    EXPECT_EQ(fixture.reported.front().cause, SelectionChangedCause::Tap);
}
INSTANTIATE_TEST_SUITE_P(Taps, RenderEditorWordEdge, ::testing::Values(
    WordEdgeCase{"at_the_start", 6, 6}, WordEdgeCase{"one_in", 7, 6}, WordEdgeCase{"two_in", 8, 11},
    WordEdgeCase{"at_the_end", 11, 11}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RenderEditorSelection, TheSameSelectionAgainIsNotReportedSaveAnUnfocusedStart)
{
    EditorFixture fixture(R"([{"insert":"alpha bravo\n"}])");
    fixture.editor.setSelection(TextSelection::collapsed(3));
    fixture.editor.selectPositionAt(pointAt(fixture.editor, 3), SelectionChangedCause::Tap);
    EXPECT_TRUE(fixture.reported.empty());
    fixture.editor.setSelection(TextSelection::collapsed(0));
    fixture.editor.selectPositionAt(pointAt(fixture.editor, 0), SelectionChangedCause::Tap);
    EXPECT_EQ(fixture.reported.size(), 1U);   // (0, 0) of an unfocused editor
    fixture.editor.setHasFocus(true);
    fixture.editor.selectPositionAt(pointAt(fixture.editor, 0), SelectionChangedCause::Tap);
    EXPECT_EQ(fixture.reported.size(), 1U);
    fixture.editor.selectWordsInRange(pointAt(fixture.editor, 7), std::nullopt, SelectionChangedCause::DoubleTap);
    ASSERT_EQ(fixture.reported.size(), 2U);
    EXPECT_EQ(fixture.reported.back().selection, TextSelection(6, 11));
}

TEST(RenderEditorSelection, ADragExtendsFromWhereItStarted)
{
    EditorFixture fixture(kMixed);
    RenderEditor &editor = fixture.editor;
    editor.handleDragStart(pointAt(editor, 2));
    ASSERT_EQ(fixture.reported.size(), 1U);
    EXPECT_EQ(fixture.reported.back().cause, SelectionChangedCause::Drag);
    editor.setSelection(fixture.reported.back().selection);
    editor.extendSelection(pointAt(editor, 25), SelectionChangedCause::Drag);
    EXPECT_EQ(fixture.reported.back().selection, TextSelection(2, 25));
    editor.setSelection(fixture.reported.back().selection);   // the anchor stays while the drag runs
    EXPECT_EQ(editor.selectionAnchor(), TextSelection(2, 2));
    editor.handleDragEnd();
    EXPECT_FALSE(editor.dragging());
}

TEST(RenderEditorFloatingCaret, APointerBackFromPastTheEdgeMovesAtOnce)
{
    EditorFixture fixture(kMixed);
    RenderEditor &editor = fixture.editor;
    const double lineHeight = 20;
    editor.setFloatingCursor(FloatingCursorDragState::Start, {50, 10}, {3});
    EXPECT_EQ(editor.calculateBoundedFloatingCursorOffset({50, 10}, lineHeight), QPointF(50, 10));
    EXPECT_EQ(editor.calculateBoundedFloatingCursorOffset({-40, 10}, lineHeight), QPointF(4, 10));   // held at the edge
    // Turning back at -30 moves the caret right away, by the way back.
    EXPECT_EQ(editor.calculateBoundedFloatingCursorOffset({-30, 10}, lineHeight), QPointF(4, 10));
    EXPECT_EQ(editor.calculateBoundedFloatingCursorOffset({-20, 10}, lineHeight), QPointF(14, 10));
    editor.setFloatingCursor(FloatingCursorDragState::Update, {14, 10}, {3});
    ASSERT_TRUE(editor.floatingCursorRect());
    EXPECT_EQ(fixture.cursor.floatingCursorTextPosition(), TextPosition{3});
    editor.setFloatingCursor(FloatingCursorDragState::End, {}, {3});
    EXPECT_FALSE(editor.floatingCursorRect());
    EXPECT_FALSE(fixture.cursor.isFloatingCursorActive());
}

// About 100,000 words: 2,000 paragraphs of 50.
std::shared_ptr<Document> novel()
{
    QString paragraph;
    for (int word = 0; word < 50; ++word)
        paragraph += QStringLiteral("word ");
    paragraph += u'\n';
    Delta delta;
    for (int i = 0; i < 2000; ++i)
        delta.insert(paragraph);
    return std::make_shared<Document>(Document::fromDelta(delta));
}

TEST(RenderEditorLayout, OnlyTheLinesInViewAreLaidOutAndPainted)
{
    EditorFixture whole(novel(), 600);   // laid out in full, to compare the estimates with
    EditorFixture view(novel(), 0);
    RenderEditor &editor = view.editor;
    const int before = editor.layoutCount();
    editor.layout(600, 0, 800);
    const int firstPage = editor.layoutCount() - before;
    EXPECT_GT(firstPage, 3);
    EXPECT_LT(firstPage, 40);
    EXPECT_FALSE(editor.isLaidOut(1000));
    // One page down lays out about one page more, none of the far lines.
    editor.layout(600, 800, 1600);
    EXPECT_LT(editor.layoutCount() - before, 2 * firstPage + 4);
    EXPECT_FALSE(editor.isLaidOut(1999));
    // Painting a view paints only what it shows and lays out nothing new.
    QImage frame(600, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    const int laidOut = editor.layoutCount();
    editor.paint(painter, QPointF(0, -800), QRectF(0, 800, 600, 800));
    EXPECT_EQ(editor.layoutCount(), laidOut);
    // A keystroke far below the view lays nothing out until its line is seen.
    view.controller.replaceText(view.controller.document().length() - 10, 0, QStringLiteral("x"), std::nullopt);
    editor.layout(600, 800, 1600);
    EXPECT_EQ(editor.layoutCount(), laidOut);
    // The estimate the far lines carry is close to what they measure.
    EXPECT_NEAR(view.editor.size().height(), whole.editor.size().height(), whole.editor.size().height() * 0.25);
}

} // namespace
} // namespace editor_test
