// tests/richtext/editor/keyboard_test.cpp: the editor widget driven from the keyboard: the shortcut
// table as data, typing, formatting, undo, selecting and deleting by the desktop's keys, Tab in
// and out of lists, AltGr typing, composition, scrolling and paging.
#include "editor_test_support.h"

#include "richtext/editor/raw_editor/raw_editor.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace editor_test {
namespace {

using Kind = EditorIntent::Kind;

// A clock a second on at every reading: each keystroke is an undo step of its own.
History::Clock steppingClock()
{
    // The lambda is copied along with the clock, but each copy holds the same shared counter, so
    // time runs on in one line whoever reads it. The first reading is 1000, the next 2000. A
    // counter captured by value would let two copies give out the same times.
    return [now = std::make_shared<qint64>(0)] { return *now += 1000; };
}

// Sets up a real editor widget over a document with its own history and a private clipboard, and
// sends keys to it as Qt events. Tests read results back from the controller, so a check covers
// the whole way from key event to document and selection.
struct KeyedEditor
{
    explicit KeyedEditor(const char *deltaJson, bool readOnly = false, RichRawEditorConfig config = {})
        : controller(std::make_shared<Document>(Document::fromDelta(deltaFromJson(brevadine::common::parseJson(deltaJson)), steppingClock())),
                     std::make_shared<SharedClipboard>(), readOnly),
          editor(controller, std::move(config))
    {
        // The size is fixed because rows and pages are measured from it: the Home and End cases
        // count on short lines fitting one row, and the paging test works with the viewport's
        // height.
        editor.resize(500, 400);
        editor.show();
        editor.setFocus();
        // Showing and focusing a widget queue further events. They are worked off here so that the
        // first key press meets an editor that has been laid out.
        QApplication::processEvents();
    }
    // One key press; whether the editor took it.
    bool press(int key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {}, bool repeat = false)
    {
        // A key event starts out accepted, so a false result means that the editor explicitly
        // ignored it. sendEvent delivers at once and does not take ownership, which lets the event
        // live on the stack and be asked afterwards.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text, repeat);
        QApplication::sendEvent(&editor, &event);
        QApplication::processEvents();
        return event.isAccepted();
    }
    // The character travels in the event's text; every letter uses Key_A, and with no modifiers
    // held that key code meets no shortcut. The loop goes by UTF-16 unit, so a character made of a
    // surrogate pair would arrive as two separate presses.
    void type(const QString &text)
    {
        for (const QChar c : text)
            press(c == u' ' ? Qt::Key_Space : Qt::Key_A, {}, QString(c));
    }
    [[nodiscard]] QString text() const { return controller.document().toPlainText(); }
    // The offset has to lie in a line of the document, as the line found is used without a check.
    // Tests call this after the edit, so the offset is one in the changed text.
    [[nodiscard]] const Style lineStyle(qsizetype offset) const { return controller.document().queryChild(offset).line->style(); }

    // The editor is built on the controller, so the controller is declared first: members are
    // constructed in this order and destroyed in reverse, and the controller outlives the widget
    // that uses it.
    RichController controller;
    RichRawEditor editor;
};

TEST(KeyboardShortcutTable, HoldsTheTwentyNineBindingsAndEachKeyFindsItsCommand)
{
    // Each row of the table is turned back into the key event it describes and looked up again. A
    // row hidden by an earlier one with the same keys would come back with another kind, and a row
    // that cannot be reached would come back empty.
    const std::vector<ShortcutRow> rows = defaultSinlgeActivatorIntents();
    ASSERT_EQ(rows.size(), 29U);
    for (const ShortcutRow &row : rows) {
        const QKeyEvent event(QEvent::KeyPress, row.keys.key(), row.keys.keyboardModifiers());
        const std::optional<EditorIntent> intent = intentForKey(event);
        ASSERT_TRUE(intent) << row.keys.toCombined();
        EXPECT_EQ(intent->kind, row.intent.kind) << row.keys.toCombined();
        // Only the presence of an attribute is compared, not which one it is, so two formatting
        // rows swapped with each other would still pass here.
        EXPECT_EQ(intent->attribute.has_value(), row.intent.attribute.has_value());
        EXPECT_FALSE(row.keys.keyboardModifiers().testFlag(Qt::MetaModifier));   // Control, never Meta
    }
    // The editor's table wins over the standard keys: Ctrl+Down scrolls, it does not move the caret.
    const std::optional<EditorIntent> ctrlDown = intentForKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier));
    ASSERT_TRUE(ctrlDown);
    EXPECT_EQ(ctrlDown->kind, Kind::Scroll);
    // Modifiers match exactly, the keypad flag aside.
    EXPECT_FALSE(intentForKey(QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier)));
    // Keypad and arrow keys may carry KeypadModifier without the user holding anything, so an
    // exact comparison that included that flag would lose plain caret moves.
    EXPECT_TRUE(intentForKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::KeypadModifier)));
    const std::optional<EditorIntent> redo = intentForKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    ASSERT_TRUE(redo);
    EXPECT_EQ(redo->kind, Kind::Redo);
}

TEST(KeyboardEditing, TypeFormatUndoSelectAndDelete)
{
    KeyedEditor keys(R"([{"insert":"\n"}])");
    keys.type(QStringLiteral("Hello world"));
    EXPECT_EQ(keys.text(), QStringLiteral("Hello world\n"));
    // "Hello world" is 11 units long, so the caret stands at 11, between the last letter and the
    // line break that closes the document.
    EXPECT_EQ(keys.controller.selection(), TextSelection::collapsed(11));
    // Ctrl+Shift+Left selects the word before the caret; Ctrl+B makes it bold.
    EXPECT_TRUE(keys.press(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier));
    // The selection was made leftwards from 11, so start and end are read here instead of base and
    // extent: they give 6 and 11 whichever way the selection runs. "Hello " takes offsets 0 to 5,
    // which puts the word at 6.
    EXPECT_EQ(keys.controller.selection().start(), 6);
    EXPECT_EQ(keys.controller.selection().end(), 11);
    EXPECT_TRUE(keys.press(Qt::Key_B, Qt::ControlModifier));
    // Two characters from inside the word, "or" at 7 and 8, stand for the whole selection.
    EXPECT_TRUE(keys.controller.document().collectStyle(7, 2).containsKey(keys::bold));
    EXPECT_TRUE(keys.press(Qt::Key_B, Qt::ControlModifier));   // a second press takes it off
    EXPECT_FALSE(keys.controller.document().collectStyle(7, 2).containsKey(keys::bold));
    // One undo has to take back only the second Ctrl+B and leave the first in force. That relies
    // on the stepping clock, which keeps the two presses apart as separate undo steps.
    EXPECT_TRUE(keys.press(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_TRUE(keys.controller.document().collectStyle(7, 2).containsKey(keys::bold));
    // Home, then Shift+Right three times, Delete: "lo world".
    keys.press(Qt::Key_Home);
    EXPECT_EQ(keys.controller.selection(), TextSelection::collapsed(0));
    for (int i = 0; i < 3; ++i)
        keys.press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(keys.controller.selection(), TextSelection(0, 3));
    keys.press(Qt::Key_Delete);
    EXPECT_EQ(keys.text(), QStringLiteral("lo world\n"));
    // End, Enter and a second line; Up and Down move between them.
    keys.press(Qt::Key_End);
    keys.press(Qt::Key_Return, {}, QStringLiteral("\r"));
    keys.type(QStringLiteral("next"));
    EXPECT_EQ(keys.text(), QStringLiteral("lo world\nnext\n"));
    keys.press(Qt::Key_Up);
    // "lo world" and its line break fill offsets 0 to 8, so the second line begins at 9. The
    // column reached by Up and Down depends on the widths of the font's letters, so only the side
    // of 9 is checked.
    EXPECT_LT(keys.controller.selection().extent(), 9);
    keys.press(Qt::Key_Down);
    EXPECT_GE(keys.controller.selection().extent(), 9);
    // Select all stops before the final line break; Backspace clears it.
    keys.press(Qt::Key_A, Qt::ControlModifier);
    // The text is "lo world\nnext\n", 14 units, so the selection runs from 0 to 13. The last line
    // break stays outside it, which is why a single "\n" is left once Backspace has removed the
    // rest.
    EXPECT_EQ(keys.controller.selection(), TextSelection(0, keys.controller.document().length() - 1));
    keys.press(Qt::Key_Backspace);
    EXPECT_EQ(keys.text(), QStringLiteral("\n"));
}

// One key press on a small document: the caret is put at the given offset, the key pressed, and
// text and caret compared. Offsets count UTF-16 units, so the family emoji takes eight of them:
// three surrogate pairs and two joiners.
struct CaretCase
{
    // Used as the test's name, so it may hold only letters, digits and underscores and has to be
    // unique within its suite.
    const char *name;
    const char *delta;
    qsizetype caret;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;            // the document's text afterwards
    qsizetype afterCaret;
};
class KeyboardCaret : public ::testing::TestWithParam<CaretCase> {};
TEST_P(KeyboardCaret, MovesAndDeletesAsTheDesktopDoes)
{
    const CaretCase &c = GetParam();
    KeyedEditor keys(c.delta);
    // The caret is set through the controller and not with keys, so a case depends on no other key
    // working.
    keys.controller.updateSelection(TextSelection::collapsed(c.caret));
    keys.press(c.key, c.modifiers);
    EXPECT_EQ(keys.text(), c.text);
    EXPECT_EQ(keys.controller.selection().extent(), c.afterCaret);
}
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardCaret, ::testing::Values(
    CaretCase{"backspace_deletes_a_zwj_emoji_whole", R"([{"insert":"a\uD83D\uDC68\u200D\uD83D\uDC69\u200D\uD83D\uDC67b\n"}])", 9,
              Qt::Key_Backspace, {}, QStringLiteral("ab\n"), 1},
    CaretCase{"left_skips_a_zwj_emoji_whole", R"([{"insert":"a\uD83D\uDC68\u200D\uD83D\uDC69\u200D\uD83D\uDC67b\n"}])", 9,
              Qt::Key_Left, {}, QStringLiteral("a\U0001F468\u200D\U0001F469\u200D\U0001F467b\n"), 1},
    CaretCase{"word_left_across_no_break_spaces", R"([{"insert":"one two\u00A0\u00A0\n"}])", 9,
              Qt::Key_Left, Qt::ControlModifier, QStringLiteral("one two\u00A0\u00A0\n"), 4},
    CaretCase{"word_backspace_across_no_break_spaces", R"([{"insert":"one two\u00A0\u00A0\n"}])", 9,
              Qt::Key_Backspace, Qt::ControlModifier, QStringLiteral("one \n"), 4},
    CaretCase{"word_right", R"([{"insert":"one two three\n"}])", 3, Qt::Key_Right, Qt::ControlModifier,
              QStringLiteral("one two three\n"), 7},
    CaretCase{"delete_takes_a_letter_with_its_marks", R"([{"insert":"ae\u0301\u0302b\n"}])", 1, Qt::Key_Delete, {},
              QStringLiteral("ab\n"), 1},
    CaretCase{"backspace_takes_a_letter_with_its_marks", R"([{"insert":"ae\u0301\u0302b\n"}])", 4, Qt::Key_Backspace, {},
              QStringLiteral("ab\n"), 1},
    CaretCase{"document_end_stops_before_the_final_newline", R"([{"insert":"one\ntwo\n"}])", 0, Qt::Key_End,
              Qt::ControlModifier, QStringLiteral("one\ntwo\n"), 7}),
    [](const auto &info) { return std::string(info.param.name); });

// Over a text with an emoji sequence and a letter with two combining marks, on two lines: where
// each move lands, and what Shift keeps as the selection's base. Offsets: "one " 0-3, the family
// 4-11, " " 12, e with its marks 13-15, "x" 16, " two" 17-20, the newline 21, "last line" 22-30.
constexpr const char *kMixedClusters =
    R"([{"insert":"one \uD83D\uDC68\u200D\uD83D\uDC69\u200D\uD83D\uDC67 e\u0301\u0302x two\nlast line\n"}])";
// Without Shift a move leaves base and extent equal; with Shift the base stays at the starting
// caret and only the extent moves. Both are compared by direction, so a selection made leftwards
// has its extent below its base.
struct SelectionMoveCase
{
    const char *name;
    qsizetype caret;
    int key;
    Qt::KeyboardModifiers modifiers;
    qsizetype base;
    qsizetype extent;
};
class KeyboardSelectionMoves : public ::testing::TestWithParam<SelectionMoveCase> {};
TEST_P(KeyboardSelectionMoves, LandOnWholeClustersAndKeepTheBaseWithShift)
{
    const SelectionMoveCase &c = GetParam();
    KeyedEditor keys(kMixedClusters);
    // Kept to show that none of these keys changes the text, whatever they do to the selection.
    const QString before = keys.text();
    keys.controller.updateSelection(TextSelection::collapsed(c.caret));
    EXPECT_TRUE(keys.press(c.key, c.modifiers));
    EXPECT_EQ(keys.controller.selection().base(), c.base);
    EXPECT_EQ(keys.controller.selection().extent(), c.extent);
    EXPECT_EQ(keys.text(), before);
}
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlShiftKeys = Qt::ControlModifier | Qt::ShiftModifier;
// Ctrl+Right from 12 passes the space, the letter with its marks and "x", and stops at 17. The
// document's end is 31, since "last line" fills 22 to 30 and its line break sits at 31. The
// vertical cases start at a line's first offset, where the column is zero, so the landing offset
// is exact in any font.
INSTANTIATE_TEST_SUITE_P(Moves, KeyboardSelectionMoves, ::testing::Values(
    SelectionMoveCase{"right_over_an_emoji_sequence", 4, Qt::Key_Right, {}, 12, 12},
    SelectionMoveCase{"left_over_an_emoji_sequence", 12, Qt::Key_Left, {}, 4, 4},
    SelectionMoveCase{"right_over_a_letter_and_its_marks", 13, Qt::Key_Right, {}, 16, 16},
    SelectionMoveCase{"left_over_a_letter_and_its_marks", 16, Qt::Key_Left, {}, 13, 13},
    SelectionMoveCase{"right_across_the_line_break", 21, Qt::Key_Right, {}, 22, 22},
    SelectionMoveCase{"shift_right_extends_over_an_emoji", 4, Qt::Key_Right, kShift, 4, 12},
    SelectionMoveCase{"shift_left_extends_over_marks", 16, Qt::Key_Left, kShift, 16, 13},
    SelectionMoveCase{"word_right_over_a_marked_word", 12, Qt::Key_Right, Qt::ControlModifier, 17, 17},
    SelectionMoveCase{"word_left_over_a_marked_word", 17, Qt::Key_Left, Qt::ControlModifier, 13, 13},
    SelectionMoveCase{"shift_word_left_extends", 17, Qt::Key_Left, kCtrlShiftKeys, 17, 13},
    SelectionMoveCase{"home_goes_to_the_rows_start", 16, Qt::Key_Home, {}, 0, 0},
    SelectionMoveCase{"end_goes_to_the_rows_end", 4, Qt::Key_End, {}, 21, 21},
    SelectionMoveCase{"shift_end_extends_to_the_rows_end", 4, Qt::Key_End, kShift, 4, 21},
    SelectionMoveCase{"shift_home_on_the_second_line", 26, Qt::Key_Home, kShift, 26, 22},
    SelectionMoveCase{"document_start", 25, Qt::Key_Home, Qt::ControlModifier, 0, 0},
    SelectionMoveCase{"shift_to_the_document_start", 25, Qt::Key_Home, kCtrlShiftKeys, 25, 0},
    SelectionMoveCase{"document_end", 4, Qt::Key_End, Qt::ControlModifier, 31, 31},
    SelectionMoveCase{"shift_to_the_document_end", 4, Qt::Key_End, kCtrlShiftKeys, 4, 31},
    SelectionMoveCase{"down_from_the_first_lines_start", 0, Qt::Key_Down, {}, 22, 22},
    SelectionMoveCase{"shift_down_extends_a_line", 0, Qt::Key_Down, kShift, 0, 22},
    SelectionMoveCase{"up_from_the_second_lines_start", 22, Qt::Key_Up, {}, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The word moves read white space a piece at a time: a run far longer than a piece goes whole.
TEST(KeyboardEditing, WordMovesAndDeletionCrossALongRunOfSpaces)
{
    // "one two" takes 0 to 6, the spaces 7 to 706, and "three" 707 to 711. Ctrl+Left from 707
    // therefore lands at 4, the start of "two", and Ctrl+Right from 7 at 712, the end of "three".
    // A move that stopped at the edge of a piece would land somewhere among the spaces.
    const std::string spaces(700, ' ');
    const std::string delta = R"([{"insert":"one two)" + spaces + R"(three\n"}])";
    KeyedEditor keys(delta.c_str());
    keys.controller.updateSelection(TextSelection::collapsed(707));
    keys.press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(keys.controller.selection().extent(), 4);
    keys.controller.updateSelection(TextSelection::collapsed(7));
    keys.press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(keys.controller.selection().extent(), 712);
    keys.controller.updateSelection(TextSelection::collapsed(707));
    keys.press(Qt::Key_Backspace, Qt::ControlModifier);
    // Ctrl+Backspace from 707 removes everything back to 4: "two" and all 700 spaces. The space at
    // offset 3 stays, so the words are still parted.
    EXPECT_EQ(keys.text(), QStringLiteral("one three\n"));
    EXPECT_EQ(keys.controller.selection().extent(), 4);
}

TEST(KeyboardEditing, BackspaceAtAnEmptyListStartTakesTheListAwayAndDeletesNothing)
{
    KeyedEditor keys(R"([{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"after\n"}])");
    keys.controller.updateSelection(TextSelection::collapsed(0));
    keys.press(Qt::Key_Backspace);
    // The line break at 0 is all that the item consists of. It must survive, and "after" must not
    // be pulled up, while the line loses its list attribute.
    EXPECT_EQ(keys.text(), QStringLiteral("\nafter\n"));
    EXPECT_FALSE(keys.lineStyle(0).containsKey(keys::list));
}

TEST(KeyboardEditing, BackspaceLeavesTheDeletedCharactersStyleForTheNextLetter)
{
    KeyedEditor keys(R"([{"insert":"ab","attributes":{"bold":true}},{"insert":"c\n"}])");
    keys.controller.updateSelection(TextSelection::collapsed(3));
    keys.press(Qt::Key_Backspace);   // the plain "c" after bold text: bold explicitly off
    keys.type(QStringLiteral("d"));
    // With "c" gone the caret stands behind the bold "b", whose style a new letter would otherwise
    // take on. The "d" at offset 2 has to be plain like the character it replaces.
    EXPECT_FALSE(keys.controller.document().collectStyle(2, 1).containsKey(keys::bold));
    keys.controller.updateSelection(TextSelection::collapsed(2));
    keys.press(Qt::Key_Backspace);   // a bold "b": bold stays on
    keys.type(QStringLiteral("e"));
    // Backspace at 2 turns "abd" into "ad" with the caret at 1, so the "e" lands at offset 1 and
    // is looked up there.
    EXPECT_TRUE(keys.controller.document().collectStyle(1, 1).containsKey(keys::bold));
}

// One Tab or Shift+Tab press. Whether it is taken matters as much as its effect, because a Tab the
// editor ignores is left for others to handle.
struct TabCase
{
    const char *name;
    const char *delta;
    qsizetype caret;
    bool shift;
    bool readOnly;
    bool taken;
    QString text;
    // Empty means that the line has no indent attribute at all. Outdenting from 1 has to remove
    // the attribute; an indent of 0 left on the line would fail the case.
    std::optional<int> indent;   // the caret's line's indent afterwards
};
class KeyboardTab : public ::testing::TestWithParam<TabCase> {};
TEST_P(KeyboardTab, IndentsAtAListItemsStartAndTypesATabElsewhere)
{
    const TabCase &c = GetParam();
    KeyedEditor keys(c.delta, c.readOnly);
    keys.controller.updateSelection(TextSelection::collapsed(c.caret));
    // Qt reports Shift+Tab as Key_Backtab with Shift held, so the press is built that way. No text
    // is passed, so a tab that ends up in the document comes from the key itself.
    EXPECT_EQ(keys.press(c.shift ? Qt::Key_Backtab : Qt::Key_Tab, c.shift ? Qt::ShiftModifier : Qt::NoModifier), c.taken);
    EXPECT_EQ(keys.text(), c.text);
    const Attribute *indent = keys.lineStyle(c.caret).attribute(keys::indent);
    EXPECT_EQ(indent ? std::optional(int(indent->value().get<qint64>())) : std::nullopt, c.indent);
}
// Shift+Tab takes back a tab only when it stands right before the caret: in "pl\tain" the tab is
// at 2 and the caret at 3. At a read-only list item's start the key is still taken, although
// neither text nor indent changes.
INSTANTIATE_TEST_SUITE_P(Cases, KeyboardTab, ::testing::Values(
    TabCase{"list_start_indents", R"([{"insert":"item"},{"insert":"\n","attributes":{"list":"bullet"}}])", 0, false, false, true,
            QStringLiteral("item\n"), 1},
    TabCase{"inside_an_item_types_a_tab", R"([{"insert":"item"},{"insert":"\n","attributes":{"list":"bullet"}}])", 2, false, false, true,
            QStringLiteral("it\tem\n"), std::nullopt},
    TabCase{"shift_tab_outdents", R"([{"insert":"item"},{"insert":"\n","attributes":{"list":"bullet","indent":1}}])", 0, true, false, true,
            QStringLiteral("item\n"), std::nullopt},
    TabCase{"shift_tab_takes_back_a_tab", R"([{"insert":"pl\tain\n"}])", 3, true, false, true, QStringLiteral("plain\n"), std::nullopt},
    TabCase{"shift_tab_without_a_tab_passes_on", R"([{"insert":"plain\n"}])", 2, true, false, false, QStringLiteral("plain\n"), std::nullopt},
    TabCase{"shift_tab_inside_an_item_takes_back_its_tab", R"([{"insert":"it\tem"},{"insert":"\n","attributes":{"list":"bullet"}}])", 3,
            true, false, true, QStringLiteral("item\n"), std::nullopt},
    TabCase{"read_only_outside_a_list_passes_on", R"([{"insert":"plain\n"}])", 2, false, true, false, QStringLiteral("plain\n"), std::nullopt},
    TabCase{"read_only_list_start_is_taken", R"([{"insert":"item"},{"insert":"\n","attributes":{"list":"bullet"}}])", 0, false, true, true,
            QStringLiteral("item\n"), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The parameterised tests register under "Cases/KeyboardTab", so this plain test can share the
// short name without mixing two fixtures in one suite.
TEST(KeyboardTab, ModifiedTabsAndRepeatsPassOn)
{
    KeyedEditor keys(R"([{"insert":"plain\n"}])");
    EXPECT_FALSE(keys.press(Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_FALSE(keys.press(Qt::Key_Tab, Qt::AltModifier));
    // The last argument marks the press as an auto-repeat. The text is a real tab, so only the
    // repeat flag can be what keeps it out of the document.
    EXPECT_FALSE(keys.press(Qt::Key_Tab, {}, QStringLiteral("\t"), true));
    EXPECT_EQ(keys.text(), QStringLiteral("plain\n"));
}

TEST(KeyboardTyping, AltGrTypesItsCharacterRatherThanAShortcut)
{
    KeyedEditor keys(R"([{"insert":"\n"}])");
    // On Windows AltGr arrives as Ctrl and Alt held together, with the character in the event's
    // text. Such a press has to count as typing, although Ctrl is among its modifiers.
    EXPECT_TRUE(keys.press(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@")));
    EXPECT_EQ(keys.text(), QStringLiteral("@\n"));
    EXPECT_FALSE(keys.press(Qt::Key_Q, Qt::ControlModifier));   // Ctrl alone types nothing
    EXPECT_EQ(keys.text(), QStringLiteral("@\n"));
}

TEST(KeyboardTyping, CompositionShowsInPlaceAndGoesInOnceWhenCommitted)
{
    KeyedEditor keys(R"([{"insert":"ab\n"}])");
    keys.controller.updateSelection(TextSelection::collapsed(1));
    // Declared before the subscription, because the listener refers to it and must not outlive it.
    int changes = 0;
    const ChangeStream::Subscription subscription = keys.controller.changes().listenInStep([&](const DocChange &) { ++changes; });
    QInputMethodEvent preedit(QStringLiteral("ka"), {});
    QApplication::sendEvent(&keys.editor, &preedit);
    EXPECT_EQ(keys.editor.preeditText(), QStringLiteral("ka"));
    EXPECT_EQ(keys.text(), QStringLiteral("ab\n"));   // the preedit never reaches the document
    EXPECT_EQ(changes, 0);
    // The commit event has an empty preedit, which ends the composition, and a commit string that
    // goes into the document at the caret.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("か"));
    QApplication::sendEvent(&keys.editor, &commit);
    EXPECT_EQ(keys.text(), QStringLiteral("aかb\n"));
    // Read straight after sendEvent, with no event loop turn between, so the change has to be
    // reported within the insertion itself, and once only.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(keys.editor.preeditText().isEmpty());
    // The kana is a single UTF-16 unit, so the caret moves from 1 to 2.
    EXPECT_EQ(keys.controller.selection(), TextSelection::collapsed(2));
}

TEST(KeyboardScrolling, CtrlDownScrollsFiftyPixelsAndPageDownMovesTheCaretAPageOn)
{
    std::string json = "[";
    // Each line's entry ends with a comma, and the "end" entry after the loop closes the array
    // without one. Two hundred lines are far taller than the 400-pixel editor, so there is room to
    // scroll and to page.
    for (int i = 0; i < 200; ++i)
        json += R"({"insert":"line )" + std::to_string(i) + R"(\n"},)";
    json += R"({"insert":"end\n"}])";
    KeyedEditor keys(json.c_str());
    keys.controller.updateSelection(TextSelection::collapsed(0));
    QScrollBar *bar = keys.editor.verticalScrollBar();
    EXPECT_TRUE(keys.press(Qt::Key_Down, Qt::ControlModifier));
    // The bar is waited for and not read at once, as it need not have arrived when the key press
    // returns.
    ASSERT_TRUE(waitFor([&] { return bar->value() == 50; }));
    EXPECT_EQ(keys.controller.selection(), TextSelection::collapsed(0));
    // Back to the top, so that the paging below starts from an unscrolled view with the caret at
    // 0.
    bar->setValue(0);
    keys.press(Qt::Key_PageDown);
    const double moved = keys.editor.renderEditor().getLocalRectForCaret({keys.controller.selection().extent()}).top();
    // A page is four fifths of the viewport: a height of 400 would give 320. The caret can only
    // land on a line, not at an exact height, hence the tolerance.
    EXPECT_NEAR(moved, 0.8 * keys.editor.viewport()->height(), 30);
    // The caret below the view scrolls it into sight.
    keys.press(Qt::Key_PageDown);
    keys.press(Qt::Key_PageDown);
    // Three pages put the caret about 2.4 viewport heights down, so the view has to move. Waiting
    // for the scheduled flag to clear as well makes sure that no caret scroll is still pending.
    ASSERT_TRUE(waitFor([&] { return bar->value() > 0 && !keys.editor.caretScrollScheduled(); }));
}

TEST(KeyboardScrolling, PageDownInASceneMovesTheOuterView)
{
    std::string json = "[";
    for (int i = 0; i < 120; ++i)
        json += R"({"insert":"scene line )" + std::to_string(i) + R"(\n"},)";
    json += R"({"insert":"end\n"}])";
    // Declared before the scroll area, which owns the widgets below it, so that the controller is
    // still there when the editor is destroyed.
    RichController controller(std::make_shared<Document>(documentOf(json.c_str())), std::make_shared<SharedClipboard>());
    QScrollArea area;
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    RichRawEditorConfig config;
    // The editor does not scroll by itself here; the scroll area around it does, so a page has to
    // be taken from that outer view.
    config.scrollable = false;
    auto *scene = new RichRawEditor(controller, config);
    layout->addWidget(scene);
    area.setWidget(column);
    // Lets the area size the column to its viewport while respecting the height that its contents
    // ask for; that height is what gives the outer bar its range.
    area.setWidgetResizable(true);
    area.resize(500, 300);
    area.show();
    scene->setFocus();
    controller.updateSelection(TextSelection::collapsed(0));
    QApplication::processEvents();
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    // Events are worked off after each press, so the next page starts from a caret and a view that
    // have settled.
    for (int i = 0; i < 3; ++i) {
        QApplication::sendEvent(scene, &pageDown);
        QApplication::processEvents();
    }
    // Three pages of the outer view's height, not of the scene's.
    const double caret = scene->renderEditor().getLocalRectForCaret({controller.selection().extent()}).top();
    // With a viewport 300 high, three pages come to 720. The scene holds 121 lines and is much
    // taller, so pages taken from its own height would overshoot by far. The tolerance is twice
    // that of the single page, as each press may be off by part of a line.
    EXPECT_NEAR(caret, 3 * 0.8 * area.viewport()->height(), 60);
    ASSERT_TRUE(waitFor([&] { return area.verticalScrollBar()->value() > 0; }));
}

} // namespace
} // namespace editor_test
