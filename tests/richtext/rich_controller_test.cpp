// tests/richtext/rich_controller_test.cpp: the controller's selection, toggled style, replace, format,
// indent, copy and cut, compose, undo, and when it tells its listeners.
#include "controller_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace richtext_test {
namespace {

using RichControllerTest = ControllerTest;

// With nothing selected, formatSelection has no text to format, so the bold waits in the toggled
// style and the document stays as it was until replaceText takes it up. The typed "x" lands
// between "a" and "b", and neither neighbour turns bold.
TEST_F(RichControllerTest, ToggledBoldGoesOnTheTypedLetterOnly)
{
    auto c = controller(R"([{"insert":"ab\n"}])");
    c->updateSelection(TextSelection::collapsed(1));
    c->formatSelection(Attribute::bold());
    EXPECT_TRUE(c->toggledStyle().containsKey(keys::bold));
    c->replaceText(1, 0, QStringLiteral("x"), TextSelection::collapsed(2));
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"a"},{"insert":"x","attributes":{"bold":true}},{"insert":"b\n"}])");
    EXPECT_TRUE(c->toggledStyle().isEmpty());   // the selection that followed the edit cleared it
}

// A long text set in place of another lets the replaced one go whole, its lines freed on a worker
// once nothing holds it; a replaced text someone still holds keeps its lines to read.
TEST_F(RichControllerTest, AReplacedLongTextIsLetGoOnlyWhenNothingElseHoldsIt)
{
    // Each line is 76 fixed characters, a number of one to four digits and a newline, about
    // 242,000 characters in all. The number makes every line different, so a lost or swapped line
    // would show when the texts are compared.
    QString longText;
    for (int i = 0; i < 3000; ++i)
        longText += QStringLiteral("The river froze at the ford and the ferry stayed on the far bank for weeks. %1\n").arg(i);
    // Each call builds a separate document with equal text, so comparing texts cannot tell them
    // apart; ownership is what differs between the calls.
    const auto longDocument = [&] {
        Delta delta;
        delta.insert(longText);
        return std::make_shared<Document>(Document::fromDelta(delta));
    };
    auto c = controller(R"([{"insert":"ab\n"}])");
    // The pointer is a temporary here, so the test keeps no hold on this document once the call
    // returns. The next setDocument is what lets it go.
    c->setDocument(longDocument());
    // This pointer is a second owner beside the controller, which is why the document must still
    // be readable after the controller moves on to another.
    const std::shared_ptr<Document> held = longDocument();
    c->setDocument(held);
    c->setDocument(longDocument());   // the first long one went; the held one stays whole
    EXPECT_EQ(held->toPlainText(), longText);
    // The text ends in a newline, so its 3000 newlines make exactly 3000 lines directly under the
    // root, with no empty line after them.
    EXPECT_EQ(held->root().childCount(), 3000);
    EXPECT_EQ(c->document().toPlainText(), longText);
    // An edit after the replacements shows that the current document still works: the three
    // letters of "The" give way to "Ice".
    c->replaceText(0, 3, QStringLiteral("Ice"), TextSelection::collapsed(3));
    EXPECT_TRUE(c->document().toPlainText().startsWith(QStringLiteral("Ice river froze")));
}

// A toggled style belongs to one caret position. The move from 1 to 2 drops the bold before
// anything is typed, so the "x" joins the plain run and the document stays a single insert.
TEST_F(RichControllerTest, MovingTheCaretClearsTheToggledStyle)
{
    auto c = controller(R"([{"insert":"ab\n"}])");
    c->updateSelection(TextSelection::collapsed(1));
    c->formatSelection(Attribute::bold());
    c->updateSelection(TextSelection::collapsed(2));
    EXPECT_TRUE(c->toggledStyle().isEmpty());
    c->replaceText(2, 0, QStringLiteral("x"), TextSelection::collapsed(3));
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"abx\n"}])");
}

TEST_F(RichControllerTest, BoldToggledOffInsideBoldTypesPlain)
{
    auto c = controller(R"([{"insert":"ab","attributes":{"bold":true}},{"insert":"\n"}])");
    c->updateSelection(TextSelection::collapsed(1));
    // An unset attribute in the toggled style takes bold away from the coming letter. Without it
    // the insert rules would give "x" the bold of the "a" before it.
    c->formatSelection(Attribute::unset(keys::bold));
    c->replaceText(1, 0, QStringLiteral("x"), TextSelection::collapsed(2));
    EXPECT_EQ(json(c->document().toDelta()),
              R"([{"insert":"a","attributes":{"bold":true}},{"insert":"x"},{"insert":"b","attributes":{"bold":true}},{"insert":"\n"}])");
}

TEST_F(RichControllerTest, EnterAfterABoldLinkCarriesBoldWithoutTheLink)
{
    auto c = controller(R"([{"insert":"go","attributes":{"bold":true,"link":"https://e.org"}},{"insert":"\n"}])");
    // The line break goes in right after the link, at offset 2. The controller then moves the
    // inline style of the text before it into the toggled style, so that typing goes on in bold,
    // but leaves the link behind.
    c->replaceText(2, 0, QStringLiteral("\n"), TextSelection::collapsed(3));
    EXPECT_EQ(c->toggledStyle(), Style().put(Attribute::bold()));
    c->replaceText(3, 0, QStringLiteral("x"), TextSelection::collapsed(4));
    // Offset 3 skips "go" and the new line break, 2 + 1 units, which leaves just the second line
    // to compare.
    EXPECT_EQ(json(c->document().toDelta().slice(3)), R"([{"insert":"x","attributes":{"bold":true}},{"insert":"\n"}])");
}

// A heading is a line attribute, so it is applied at once to the newline that ends the caret's
// line instead of waiting for typed text. The later "c" goes in before that newline and must not
// pick up the heading.
TEST_F(RichControllerTest, HeadingToggledAtTheCaretFormatsTheLineNotTheText)
{
    auto c = controller(R"([{"insert":"ab\n"}])");
    c->updateSelection(TextSelection::collapsed(2));
    c->formatSelection(Attribute::header(1));
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"ab"},{"insert":"\n","attributes":{"header":1}}])");
    c->replaceText(2, 0, QStringLiteral("c"), TextSelection::collapsed(3));
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"abc"},{"insert":"\n","attributes":{"header":1}}])");
}

TEST_F(RichControllerTest, ReplaceOverASelectionTakesTheStyleOfTheReplacedText)
{
    // The insert rules give typed text the inline style before it; the deleted range goes.
    auto c = controller(R"([{"insert":"abcd","attributes":{"italic":true}},{"insert":"\n"}])");
    c->updateSelection(TextSelection(1, 3));
    // Offsets 1 and 2, the "bc", go and three letters come in, so the caret belongs at 1 + 3 = 4.
    c->replaceText(1, 2, QStringLiteral("xyz"), TextSelection::collapsed(4));
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"axyzd","attributes":{"italic":true}},{"insert":"\n"}])");
    EXPECT_EQ(c->selection(), TextSelection::collapsed(4));
}

// One edit: a starting document, the range to replace, the text to put there and the stored
// operations expected afterwards. A length of 0 stands for a caret.
struct ReplaceStyleCase
{
    const char *name;
    const char *document;
    // Set directly through forceToggledStyle, so a row can hold a heading here, which
    // formatSelection would have applied to the line at once.
    Style toggled;
    qsizetype index;
    qsizetype length;
    const char *text;
    const char *expected;
};

class ReplaceStyles : public ControllerTest, public ::testing::WithParamInterface<ReplaceStyleCase> {};

// A toggled style goes onto an insert at a caret only; over a selection the rules decide alone.
TEST_P(ReplaceStyles, FollowTheToggledStyleAndTheRules)
{
    const ReplaceStyleCase &row = GetParam();
    auto c = controller(row.document);
    // The selection must be set before the style is forced, because updateSelection clears the
    // toggled style.
    c->updateSelection(TextSelection(row.index, row.index + row.length));
    c->forceToggledStyle(row.toggled);
    // The caret goes after the inserted text. strlen counts bytes while the document counts UTF-16
    // units, so a row's text has to be ASCII for the two to agree.
    c->replaceText(row.index, row.length, QString::fromUtf8(row.text), TextSelection::collapsed(row.index + qsizetype(std::strlen(row.text))));
    EXPECT_EQ(json(c->document().toDelta()), row.expected);
}

// In the selection row "bc" is replaced by "x" and the toggled bold is dropped, giving a plain
// "axd". In the heading row just the bold half of the toggled style reaches the letter. Row names
// become test names, so they must be unique and use letters, digits and underscores alone.
INSTANTIATE_TEST_SUITE_P(Edits, ReplaceStyles, ::testing::Values(
    ReplaceStyleCase{"bold_at_the_start", R"([{"insert":"ab\n"}])", Style().put(Attribute::bold()), 0, 0, "x",
                     R"([{"insert":"x","attributes":{"bold":true}},{"insert":"ab\n"}])"},
    ReplaceStyleCase{"bold_and_a_heading_keep_the_heading_off_the_text", R"([{"insert":"ab\n"}])",
                     Style().put(Attribute::bold()).put(Attribute::header(1)), 1, 0, "x",
                     R"([{"insert":"a"},{"insert":"x","attributes":{"bold":true}},{"insert":"b\n"}])"},
    ReplaceStyleCase{"bold_not_on_a_replaced_selection", R"([{"insert":"abcd\n"}])", Style().put(Attribute::bold()), 1, 2, "x",
                     R"([{"insert":"axd\n"}])"},
    ReplaceStyleCase{"italic_selection_keeps_italic", R"([{"insert":"abcd","attributes":{"italic":true}},{"insert":"\n"}])", Style(), 1, 2, "xyz",
                     R"([{"insert":"axyzd","attributes":{"italic":true}},{"insert":"\n"}])"},
    ReplaceStyleCase{"inline_style_not_on_a_line_break", R"([{"insert":"ab\n"}])", Style().put(Attribute::bold()), 2, 0, "\n",
                     R"([{"insert":"ab\n\n"}])"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RichControllerTest, SelectionStyleCarriesTheToggledStyle)
{
    auto c = controller(R"([{"insert":"ab","attributes":{"bold":true,"italic":true}},{"insert":"\n"}])");
    c->updateSelection(TextSelection::collapsed(1));
    c->formatSelection(Attribute::unset(keys::bold));
    // The text at the caret is bold and italic and the toggle unsets bold, so the merged style
    // keeps italic and has no bold key.
    const Style style = c->getSelectionStyle();
    EXPECT_TRUE(style.containsKey(keys::italic));
    EXPECT_FALSE(style.containsKey(keys::bold));   // the toggle wins over the text: bold shows off
    // The toggled style comes last in the list, after the styles read from the text.
    EXPECT_EQ(c->getAllSelectionStyles().back(), c->toggledStyle());
}

TEST_F(RichControllerTest, SelectionPastTheEndIsClampedAndKeepsItsDrag)
{
    auto c = controller(R"([{"insert":"ab\n"}])");
    // The document has 3 units with its newline, so the extent 10 is cut to 2, the last caret
    // position before the final newline. The clamped selection must still be a drag and keep the
    // flag passed as third argument, which first() returns.
    c->updateSelection(TextSelection::drag(1, 10, true));
    EXPECT_EQ(c->selection().extent(), 2);
    EXPECT_TRUE(c->selection().isDrag());
    EXPECT_EQ(c->selection().first(), std::optional<bool>(true));
}

struct IndentCase
{
    const char *name;
    const char *document;
    // True goes one level deeper, false one level back.
    bool increase;
    const char *expected;
};

class CaretIndent : public ControllerTest, public ::testing::WithParamInterface<IndentCase> {};

TEST_P(CaretIndent, StepsOneLevelWithinItsBounds)
{
    auto c = controller(GetParam().document);
    c->updateSelection(TextSelection::collapsed(1));
    c->indentSelection(GetParam().increase);
    EXPECT_EQ(json(c->document().toDelta()), GetParam().expected);
}

// Levels run from 1 to 5, and no indent is stored as a missing attribute: going back from 1
// removes the key instead of writing 0. At either bound the step leaves the document unchanged.
INSTANTIATE_TEST_SUITE_P(Levels, CaretIndent, ::testing::Values(
    IndentCase{"none_increases_to_one", R"([{"insert":"ab\n"}])", true, R"([{"insert":"ab"},{"insert":"\n","attributes":{"indent":1}}])"},
    IndentCase{"none_decrease_does_nothing", R"([{"insert":"ab\n"}])", false, R"([{"insert":"ab\n"}])"},
    IndentCase{"one_decrease_removes", R"([{"insert":"ab"},{"insert":"\n","attributes":{"indent":1}}])", false, R"([{"insert":"ab\n"}])"},
    IndentCase{"three_decreases_to_two", R"([{"insert":"ab"},{"insert":"\n","attributes":{"indent":3}}])", false,
               R"([{"insert":"ab"},{"insert":"\n","attributes":{"indent":2}}])"},
    IndentCase{"five_is_the_deepest", R"([{"insert":"ab"},{"insert":"\n","attributes":{"indent":5}}])", true,
               R"([{"insert":"ab"},{"insert":"\n","attributes":{"indent":5}}])"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RichControllerTest, IndentOverLinesChangesEachTouchedLineOnce)
{
    auto c = controller(R"([{"insert":"one\n"},{"insert":"two"},{"insert":"\n","attributes":{"indent":2}},{"insert":"three\nfour\n"}])");
    // The lines start at offsets 0, 4 and 8, so 10 falls two letters into "three". Each touched
    // line steps from its own level, none to 1, 2 to 3 and none to 1, while "four" stays out.
    c->updateSelection(TextSelection(1, 10));   // middle of line one to middle of line three
    c->indentSelection(true);
    EXPECT_EQ(json(c->document().toDelta()),
              R"([{"insert":"one"},{"insert":"\n","attributes":{"indent":1}},{"insert":"two"},{"insert":"\n","attributes":{"indent":3}},)"
              R"({"insert":"three"},{"insert":"\n","attributes":{"indent":1}},{"insert":"four\n"}])");
}

TEST_F(RichControllerTest, CopyPutsPlainTextOnTheClipboardAndFillsTheCache)
{
    auto c = controller(R"([{"insert":"ab"},{"insert":{"image":"p.png"}},{"insert":"cd","attributes":{"bold":true}},{"insert":"\n"}])");
    // Two letters, one unit for the image and two more letters make 5, so the final newline is not
    // part of the copy.
    c->updateSelection(TextSelection(0, 5));
    EXPECT_TRUE(c->clipboardSelection(true));
    // Plain text has no way to hold the image, so U+FFFC stands in its place. The paste cache
    // keeps the same text next to a Delta that still has the image and the bold.
    EXPECT_EQ(clipboard().text, QString::fromUtf16(u"ab\uFFFCcd"));
    EXPECT_EQ(pasteCache().plainText, QString::fromUtf16(u"ab\uFFFCcd"));
    EXPECT_EQ(json(pasteCache().delta), R"([{"insert":"ab"},{"insert":{"image":"p.png"}},{"insert":"cd","attributes":{"bold":true}}])");
    EXPECT_EQ(c->document().length(), 6);   // a copy changes nothing
}

TEST_F(RichControllerTest, CopyOrCutWithNothingSelectedLeavesTheClipboardAlone)
{
    auto c = controller(R"([{"insert":"ab\n"}])");
    clipboard().text = QStringLiteral("from elsewhere");
    pasteCache().plainText = QStringLiteral("earlier copy");
    // True copies and false cuts. No selection was set, so both must return false and leave the
    // system clipboard and the paste cache as they were.
    for (const bool copy : {true, false}) {
        EXPECT_FALSE(c->clipboardSelection(copy));
        EXPECT_EQ(clipboard().writes, 0);
        EXPECT_EQ(clipboard().text, QStringLiteral("from elsewhere"));
        EXPECT_EQ(pasteCache().plainText, QStringLiteral("earlier copy"));
    }
}

TEST_F(RichControllerTest, CutDeletesUnlessReadOnly)
{
    auto c = controller(R"([{"insert":"abc\n"}])");
    c->updateSelection(TextSelection(0, 2));
    // A cut removes the selected range and leaves the caret at its start, here 0.
    EXPECT_TRUE(c->clipboardSelection(false));
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"c\n"}])");
    EXPECT_EQ(c->selection(), TextSelection::collapsed(0));

    auto readOnly = controller(R"([{"insert":"abc\n"}])", true);
    readOnly->updateSelection(TextSelection(0, 2));
    // The return value tells whether the cut took place, not whether text reached the clipboard.
    EXPECT_FALSE(readOnly->clipboardSelection(false));
    EXPECT_EQ(json(readOnly->document().toDelta()), R"([{"insert":"abc\n"}])");
    EXPECT_EQ(clipboard().text, QStringLiteral("ab"));   // on the clipboard all the same
}

TEST_F(RichControllerTest, ComposeAtTheCaretLeavesItBeforeTheInsert)
{
    auto c = controller(R"([{"insert":"abcd\n"}])");
    c->updateSelection(TextSelection::collapsed(2));
    // Text inserted exactly at the caret goes after it, so the caret stays at 2. The next insert,
    // at offset 0, lies before the caret and pushes it on by one, to 3.
    c->compose(delta(R"([{"retain":2},{"insert":"xy"}])"), ChangeSource::Silent);
    EXPECT_EQ(c->selection(), TextSelection::collapsed(2));
    c->compose(delta(R"([{"insert":"z"}])"), ChangeSource::Local);
    EXPECT_EQ(c->selection(), TextSelection::collapsed(3));
}

TEST_F(RichControllerTest, ClearLeavesTheLastLineStyle)
{
    auto c = controller(R"([{"insert":"ab\ncd"},{"insert":"\n","attributes":{"header":2}}])");
    // The final newline cannot go, since a document has to end in one. It keeps its own
    // attributes, so the heading of the last line survives while both texts and the first newline
    // are removed.
    c->clear();
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"\n","attributes":{"header":2}}])");
}

TEST_F(RichControllerTest, ListenersHearEachOperationOnceAndNothingForAnEmptyUndo)
{
    auto c = controller(R"([{"insert":"ab\n"}])");
    int calls = 0;
    const auto id = c->addListener([&calls] { ++calls; });
    // The history is empty, so nothing changes and no listener is called.
    c->undo();
    EXPECT_EQ(calls, 0);
    // The edit changes both text and selection, yet listeners hear of it once.
    c->replaceText(0, 0, QStringLiteral("x"), TextSelection::collapsed(1));
    EXPECT_EQ(calls, 1);
    c->undo();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"ab\n"}])");
    // Undo takes the "x" out again, so the caret behind it moves back from 1 to 0.
    EXPECT_EQ(c->selection(), TextSelection::collapsed(0));
    c->removeListener(id);
    c->updateSelection(TextSelection::collapsed(1));
    EXPECT_EQ(calls, 2);
}

TEST_F(RichControllerTest, DisposeClosesTheDocumentAndIgnoresNewListeners)
{
    auto c = controller(R"([{"insert":"ab\n"}])");
    c->dispose();
    // The document can still be reached after dispose, but it is closed. A listener id of 0 means
    // that none was registered.
    EXPECT_TRUE(c->document().isClosed());
    EXPECT_EQ(c->addListener([] {}), 0u);
}

} // namespace
} // namespace richtext_test
