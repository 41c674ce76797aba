// tests/richtext/editor/text_boundaries_test.cpp: where caret moves and deletions land, by grapheme
// cluster, word, visual row and document, over a document laid out by the render editor; and the
// vertical runs over its rows.
#include "editor_test_support.h"

#include "richtext/editor/widgets/text_boundaries.h"

#include <QTextBoundaryFinder>

namespace editor_test {
namespace {

// The document of one line of text, laid out, and the text the boundaries read from it.
struct BoundaryFixture
{
    explicit BoundaryFixture(const QString &text, double width = 500)
        : fixture(documentWith(text), width),
          value(std::make_shared<const EditingText>(fixture.controller.document(), fixture.controller.selection()))
    {
    }
    static std::shared_ptr<Document> documentWith(const QString &text)
    {
        auto document = std::make_shared<Document>();
        document->insert(0, text);
        return document;
    }
    EditorFixture fixture;
    EditingValueRef value;
};

const QString kFamily = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");   // one cluster, eight code units

struct MoveCase
{
    const char *name;
    QString text;
    qsizetype caret;
    enum Kind { Character, Word } kind;
    bool forward;
    qsizetype target;           // where the caret goes
    TextRange deleted;          // what deleting that way removes
};
class TextBoundaryMoves : public ::testing::TestWithParam<MoveCase> {};
TEST_P(TextBoundaryMoves, LandOnTheNearestBoundaryAndDeleteUpToIt)
{
    const MoveCase &c = GetParam();
    BoundaryFixture test(c.text);
    const BoundaryRef boundary = c.kind == MoveCase::Character ? characterBoundary(test.value, c.forward)
                                                               : nextWordBoundary(test.fixture.editor, test.value, c.forward);
    const TextPosition at{c.caret};
    const TextPosition target = c.forward ? boundary->getTrailingTextBoundaryAt(at) : boundary->getLeadingTextBoundaryAt(at);
    EXPECT_EQ(target.offset, c.target);
    EXPECT_EQ(boundary->getTextBoundaryAt(at), c.deleted);
}
INSTANTIATE_TEST_SUITE_P(Cases, TextBoundaryMoves, ::testing::Values(
    MoveCase{"back_over_an_emoji", QStringLiteral("a") + kFamily + QStringLiteral("b"), 9, MoveCase::Character, false, 1, {1, 9}},
    MoveCase{"delete_before_an_emoji", QStringLiteral("a") + kFamily + QStringLiteral("b"), 1, MoveCase::Character, true, 9, {1, 9}},
    MoveCase{"back_at_the_start", QStringLiteral("abc"), 0, MoveCase::Character, false, 0, {0, 0}},
    MoveCase{"back_over_an_embed", QStringLiteral("a\uFFFCb"), 2, MoveCase::Character, false, 1, {1, 2}},
    MoveCase{"back_over_spaces_and_a_word", QStringLiteral("one word   "), 11, MoveCase::Word, false, 4, {4, 11}},
    MoveCase{"forward_over_spaces_and_a_word", QStringLiteral("   word two"), 0, MoveCase::Word, true, 7, {0, 7}},
    MoveCase{"word_back_at_the_start", QStringLiteral("word"), 0, MoveCase::Word, false, 0, {0, 0}},
    MoveCase{"no_break_spaces_are_skipped", QStringLiteral("one word\u00A0\u3000"), 10, MoveCase::Word, false, 4, {4, 10}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextBoundaryWhitespace, IsExactlyTheListedCodeUnits)
{
    for (const char16_t unit : {u'\t', u'\r', u' ', u'\u001C', u'\u00A0', u'\u1680', u'\u2000', u'\u200A', u'\u202F', u'\u205F', u'\u3000'})
        EXPECT_TRUE(RichEditorWhitespaceBoundary::isWhitespace(unit)) << int(unit);
    for (const char16_t unit : {u'a', u'\u0085', u'\u2028', u'\u2029', u'\uFEFF', u'\u200B'})
        EXPECT_FALSE(RichEditorWhitespaceBoundary::isWhitespace(unit)) << int(unit);
}

TEST(TextBoundaryLineBreak, StopsAtTheRowsEndsInAWrappedParagraph)
{
    QString text;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("word ");
    BoundaryFixture test(text, 200);
    const RenderEditor &editor = test.fixture.editor;
    const TextSelection row = editor.getLineAtOffset({2});
    ASSERT_GT(row.end(), 5);
    ASSERT_LT(row.end(), text.size() - 5);   // the paragraph wraps
    const BoundaryRef forward = linebreakBoundary(editor, test.value, true);
    const TextPosition end = forward->getTrailingTextBoundaryAt({2});
    EXPECT_EQ(end.offset, row.end());
    EXPECT_EQ(end.affinity, TextAffinity::Upstream);
    EXPECT_EQ(forward->getTextBoundaryAt({2}), (TextRange{2, row.end()}));
    const qsizetype second = row.end() + 3;
    const BoundaryRef backward = linebreakBoundary(editor, test.value, false);
    EXPECT_EQ(backward->getLeadingTextBoundaryAt({second}).offset, editor.getLineAtOffset({second}).start());
    EXPECT_EQ(documentBoundary(test.value)->getTrailingTextBoundaryAt({3}).offset, test.value->length());
    EXPECT_EQ(documentBoundary(test.value)->getLeadingTextBoundaryAt({3}).offset, 0);
}

TEST(TextBoundaryVerticalRun, WalksRowsFromTheCurrentCaretToTheDocumentsEnds)
{
    BoundaryFixture test(QStringLiteral("first line\nsecond line\nthird\n"));
    const qsizetype length = test.fixture.controller.document().length();
    RichVerticalCaretMovementRun run = test.fixture.editor.startVerticalCaretMovement({3});
    // The caret keeps its x, which in proportional type is about the same column.
    EXPECT_TRUE(run.moveNext());
    EXPECT_NEAR(run.current().offset, 14, 1);
    run.moveNext();
    EXPECT_NEAR(run.current().offset, 26, 1);
    run.moveNext();
    run.moveNext();
    EXPECT_EQ(run.current().offset, length - 1);
    RichVerticalCaretMovementRun up(test.fixture.editor, {3});
    EXPECT_TRUE(up.movePrevious());
    EXPECT_EQ(up.current().offset, 0);
    RichVerticalCaretMovementRun page(test.fixture.editor, {3});
    page.moveVertical(test.fixture.editor.preferredLineHeight({3}) * 1.2);
    EXPECT_NEAR(page.current().offset, 14, 1);
}

// A cluster is found from the text around it, not the whole document: in long lines and short,
// next to line breaks ("\r\n" is one cluster) and far from them, every position's cluster is the
// one a finder over the whole text gives.
TEST(TextBoundaryClusters, AreTheWholeTextsClustersWhereverTheyLie)
{
    const QString units[] = {QStringLiteral("a"), QStringLiteral("e\u0301\u0302"), kFamily, QStringLiteral("\r\n"),
                             QStringLiteral("\n"), QStringLiteral(" "), QStringLiteral("\U0001F1EB\U0001F1F7")};
    QString text;
    for (int i = 0; text.size() < 5'000; ++i)
        text += i % 700 < 600 ? units[(i * 5) % 3] + units[(i * 3) % 7 == 4 ? 5 : (i * 3) % 7] : units[i % 7];
    const auto value = std::make_shared<const EditingText>(text);
    const RichEditorCharacterBoundary clusters(value);
    QTextBoundaryFinder whole(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype p = 0; p < text.size(); ++p) {
        whole.setPosition(p);
        const qsizetype start = whole.isAtBoundary() ? p : whole.toPreviousBoundary();
        whole.setPosition(p);
        const qsizetype end = whole.toNextBoundary();
        ASSERT_EQ(clusters.getTextBoundaryAt({p}), TextRange(start, end)) << "at " << p;
    }
}

// The boundaries read the document a piece at a time: every piece, across lines, embeds and the
// final newline, and clipped at either end, is that piece of the whole plain text.
TEST(TextBoundaryEditingText, PiecesOfADocumentAreThePiecesOfItsWholeText)
{
    const Document document = Document::fromDelta(deltaFromJson(brevadine::common::parseJson(
        R"([{"insert":"fir"},{"insert":{"image":"a.png"}},{"insert":"st e\u0301 line\nsecond \uD83D\uDE00\n\nlast\n"}])")));
    const QString whole = document.toPlainText();
    ASSERT_TRUE(whole.contains(QChar(0xFFFC)));
    const EditingText text(document, TextSelection::collapsed(2));
    ASSERT_EQ(text.length(), whole.size());
    EXPECT_EQ(text.selection(), TextSelection::collapsed(2));
    for (qsizetype from = -2; from <= whole.size() + 1; ++from)
        for (const qsizetype count : {0, 1, 3, 9, 100})
            ASSERT_EQ(text.mid(from, count), whole.mid(std::max<qsizetype>(0, from), std::max<qsizetype>(0, from < 0 ? count + from : count)))
                << "from " << from << " count " << count;
}

// White space is read in pieces too: a run far longer than a piece is crossed whole either way.
TEST(TextBoundaryWhitespace, CrossesARunLongerThanAPiece)
{
    const QString spaces(700, u' ');
    const auto value = std::make_shared<const EditingText>(QStringLiteral("one") + spaces + QStringLiteral("two"));
    const RichEditorWhitespaceBoundary whitespace(value);
    EXPECT_EQ(whitespace.getLeadingTextBoundaryAt({700}).offset, 2);
    EXPECT_EQ(whitespace.getTrailingTextBoundaryAt({3}).offset, 704);
    EXPECT_EQ(RichEditorWhitespaceBoundary(std::make_shared<const EditingText>(spaces)).getLeadingTextBoundaryAt({699}).offset, 0);
    EXPECT_EQ(RichEditorWhitespaceBoundary(std::make_shared<const EditingText>(spaces)).getTrailingTextBoundaryAt({1}).offset, 700);
}

} // namespace
} // namespace editor_test
