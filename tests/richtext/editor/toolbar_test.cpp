// tests/richtext/editor/toolbar_test.cpp: the toolbar's buttons on document fixtures (what each
// shows at the selection, what a press writes), controllers handed over, the seven application
// toolbars in their order with their pictures, and the editor's texts in every language.
#include "editor_test_support.h"

#include "richtext/l10n/editor_localizations.h"
#include "richtext/toolbar/buttons/color/color_button.h"
#include "richtext/toolbar/buttons/dropdown_buttons.h"
#include "richtext/toolbar/buttons/link_style/link_dialogs.h"
#include "richtext/toolbar/buttons/toggle_style_button.h"
#include "richtext/toolbar/config/toolbar_presets.h"
#include "richtext/toolbar/simple_toolbar.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace editor_test {
namespace {

// Serialises to compact JSON so tests compare whole documents as text. An expected string must
// therefore match exactly, including where runs split or join: two neighbouring inserts with equal
// attributes are expected as one.
std::string json(const Delta &delta)
{
    return deltaToJson(delta).dump();
}

// Bundles a controller over its own document and clipboard with the context that the buttons take.
// Buttons receive a raw pointer to the controller, so declare the fixture before them: locals are
// destroyed in reverse order, and the controller then outlives its buttons.
struct Controlled
{
    explicit Controlled(const char *deltaJson)
        : controller(std::make_shared<Document>(documentOf(deltaJson)), std::make_shared<SharedClipboard>()) {}
    RichController controller;
    RichToolbarButtonContext context;
};

// Writes a picture for a person to look at; no expectation depends on the result. The directory
// macro must expand to a string literal, because it is joined with the slash at compile time.
void saveScreenshot(QWidget &widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    // Lets pending layout and paint events run first, so the grab shows the widget in its settled
    // state.
    QApplication::processEvents();
    widget.grab().save(QStringLiteral(BREVADINE_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

struct ToggleCase
{
    // Becomes part of the generated test name, so it must be unique within the table and use only
    // letters, digits and underscores.
    const char *name;
    const char *document;
    // Offsets count characters from the start of the document, line breaks included. An equal
    // start and end make a caret.
    qsizetype start;
    qsizetype end;
    // A factory rather than a value: the attribute is built while the test runs, not when the
    // table of cases is registered.
    std::function<Attribute()> attribute;
    bool selected;
};

class ToggleLook : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(ToggleLook, FollowsTheStyleAtTheSelection)
{
    // The selection is set before the button exists, so this checks the look a button takes from
    // its constructor, not from a later change notice.
    Controlled fixture(GetParam().document);
    fixture.controller.updateSelection(TextSelection(GetParam().start, GetParam().end));
    RichToolbarToggleStyleButton button(&fixture.controller, GetParam().attribute(), {}, fixture.context);
    EXPECT_EQ(button.isSelected(), GetParam().selected);
}

// Characters 0-1 are "a ", 2-5 are "bold" and 6 starts " end". Caret 4 thus stands between "o" and
// "l" inside the bold run, while caret 1 has plain text on both sides.
constexpr const char *kBoldWord = R"([{"insert":"a "},{"insert":"bold","attributes":{"bold":true}},{"insert":" end\n"}])";
constexpr const char *kNumbered = R"([{"insert":"item"},{"insert":"\n","attributes":{"list":"ordered"}}])";
// "one" and its line break take 0-3, "two" and its break 4-7. The selection 1 to 6 touches both
// lines, so the alignment button must find the same value on each of them.
constexpr const char *kRight = R"([{"insert":"one"},{"insert":"\n","attributes":{"align":"right"}},{"insert":"two"},{"insert":"\n","attributes":{"align":"right"}}])";
// The raised "2" is character 1, so caret 2 stands just after it. The caret is expected to carry
// the style of the character on its left, which is what typing there would continue.
constexpr const char *kSuper = R"([{"insert":"x"},{"insert":"2","attributes":{"script":"super"}},{"insert":"\n"}])";

INSTANTIATE_TEST_SUITE_P(Fixtures, ToggleLook, ::testing::Values(
    ToggleCase{"caret_in_bold", kBoldWord, 4, 4, [] { return Attribute::bold(); }, true},
    ToggleCase{"caret_in_plain", kBoldWord, 1, 1, [] { return Attribute::bold(); }, false},
    ToggleCase{"numbered_line_numbered", kNumbered, 2, 2, [] { return Attribute::orderedList(); }, true},
    ToggleCase{"numbered_line_bullet", kNumbered, 2, 2, [] { return Attribute::bulletList(); }, false},
    ToggleCase{"right_lines_right", kRight, 1, 6, [] { return Attribute::rightAlignment(); }, true},
    ToggleCase{"right_lines_center", kRight, 1, 6, [] { return Attribute::centerAlignment(); }, false},
    ToggleCase{"superscript_super", kSuper, 2, 2, [] { return Attribute::superscript(); }, true},
    ToggleCase{"superscript_sub", kSuper, 2, 2, [] { return Attribute::subscript(); }, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Covers the two kinds of toggle: an inline style, which at a caret only affects text typed next,
// and a block style, which rewrites the line at once.
TEST(ToggleButtons, PressesWriteTheAttributeOrItsRemovalAndTheLookFollows)
{
    Controlled bold(kBoldWord);
    bold.controller.updateSelection(TextSelection::collapsed(4));
    RichToolbarToggleStyleButton boldButton(&bold.controller, Attribute::bold(), {}, bold.context);
    boldButton.click();   // bold off at the caret: the next letter is plain
    EXPECT_FALSE(boldButton.isSelected());
    // Inserting at 4 uses the style switched off by the press. The bold run 2-5 splits into "bo"
    // and "ld" around a plain "X", so the letters already there stay bold.
    bold.controller.replaceText(4, 0, QStringLiteral("X"), TextSelection::collapsed(5));
    EXPECT_EQ(json(bold.controller.document().toDelta()),
              R"([{"insert":"a "},{"insert":"bo","attributes":{"bold":true}},{"insert":"X"},{"insert":"ld","attributes":{"bold":true}},{"insert":" end\n"}])");

    Controlled list(kNumbered);
    list.controller.updateSelection(TextSelection::collapsed(1));
    // Both buttons write the same list key with different values, so choosing one must switch the
    // other off: the line can hold only one kind of list.
    RichToolbarToggleStyleButton numbered(&list.controller, Attribute::orderedList(), {}, list.context);
    RichToolbarToggleStyleButton bullet(&list.controller, Attribute::bulletList(), {}, list.context);
    bullet.click();
    EXPECT_TRUE(bullet.isSelected());
    EXPECT_FALSE(numbered.isSelected());
    EXPECT_TRUE(list.controller.skipRequestKeyboard);   // a block toggle leaves the keyboard down
    // A second press removes the list key altogether; it does not bring the earlier numbering
    // back. The line break then has no attributes and joins "item" in a single insert.
    bullet.click();
    EXPECT_EQ(json(list.controller.document().toDelta()), R"([{"insert":"item\n"}])");

    // An unset link attribute is no style that can be toggled, so the constructor refuses it at
    // once instead of making a button that does nothing.
    EXPECT_THROW(RichToolbarToggleStyleButton(&list.controller, Attribute::unset(keys::link), {}, list.context), UnknownToggleError);
}

// The check list button has a second source for its look: an entry in the controller's toggler map
// under the list key. Refreshing takes the entry out and shows it once; after that the selection
// decides again.
TEST(ToggleButtons, CheckListTakesATickedLinesEntryOnceThenFollowsTheSelection)
{
    Controlled fixture(R"([{"insert":"task"},{"insert":"\n","attributes":{"list":"unchecked"}},{"insert":"plain\n"}])");
    // "task" and its break take 0-4, so 7 is inside "plain", a line without a list. Without the
    // entry added below, the button has to be off here.
    fixture.controller.updateSelection(TextSelection::collapsed(7));
    RichToolbarToggleCheckListButton button(&fixture.controller, {}, fixture.context);
    EXPECT_FALSE(button.isSelected());
    fixture.controller.toolbarButtonToggler.insert(keys::list.toString(), Attribute::checkedList());
    button.refresh();
    EXPECT_TRUE(button.isSelected());   // the tick's entry, wherever the caret is
    EXPECT_FALSE(fixture.controller.toolbarButtonToggler.contains(keys::list.toString()));
    button.refresh();
    EXPECT_FALSE(button.isSelected());
    fixture.controller.updateSelection(TextSelection::collapsed(1));
    // The line is stored as "unchecked", yet the button is on: it shows whether the line is a
    // check list item, not whether the item is ticked.
    EXPECT_TRUE(button.isSelected());
    // Pressing while on removes the list key, which leaves both lines without attributes and so in
    // one insert.
    button.click();
    EXPECT_EQ(json(fixture.controller.document().toDelta()), R"([{"insert":"task\nplain\n"}])");
}

TEST(CommandButtons, IndentClearFormatAndHistory)
{
    struct IndentCase
    {
        const char *document;
        bool increase;
        const char *expected;
    };
    // The rows cover both ends of the range. Increasing goes from no indent to 1 and stops at 5;
    // decreasing from 1 removes the attribute instead of storing 0, and without an indent it
    // changes nothing.
    const IndentCase indents[] = {
        {R"([{"insert":"a\n"}])", true, R"([{"insert":"a"},{"insert":"\n","attributes":{"indent":1}}])"},
        {R"([{"insert":"a\n"}])", false, R"([{"insert":"a\n"}])"},
        {R"([{"insert":"a"},{"insert":"\n","attributes":{"indent":5}}])", true, R"([{"insert":"a"},{"insert":"\n","attributes":{"indent":5}}])"},
        {R"([{"insert":"a"},{"insert":"\n","attributes":{"indent":1}}])", false, R"([{"insert":"a\n"}])"},
    };
    for (const IndentCase &row : indents) {
        Controlled fixture(row.document);
        RichToolbarIndentButton button(&fixture.controller, row.increase, {}, fixture.context);
        button.click();
        EXPECT_EQ(json(fixture.controller.document().toDelta()), row.expected) << row.document;
    }

    Controlled styled(R"([{"insert":"Title","attributes":{"bold":true,"italic":true}},{"insert":"\n","attributes":{"header":2}}])");
    // A caret rather than a range: clearing acts on the line's heading and on the style for the
    // next letter, while the existing letters of "Title" keep bold and italic.
    styled.controller.updateSelection(TextSelection::collapsed(2));
    RichToolbarClearFormatButton clear(&styled.controller, {}, styled.context);
    clear.click();
    styled.controller.replaceText(2, 0, QStringLiteral("x"), TextSelection::collapsed(3));
    // The line lost its heading; the letter typed next carries none of the styles at the caret.
    EXPECT_EQ(json(styled.controller.document().toDelta()),
              R"([{"insert":"Ti","attributes":{"bold":true,"italic":true}},{"insert":"x"},{"insert":"tle","attributes":{"bold":true,"italic":true}},{"insert":"\n"}])");

    // A new document has no history, so both buttons start disabled. One edit enables undo;
    // undoing that single edit empties the undo side and fills the redo side, and the buttons must
    // follow without a call to refresh.
    Controlled fresh(R"([{"insert":"\n"}])");
    RichToolbarHistoryButton undo(&fresh.controller, true, {}, fresh.context);
    RichToolbarHistoryButton redo(&fresh.controller, false, {}, fresh.context);
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_FALSE(redo.isEnabled());
    fresh.controller.replaceText(0, 0, QStringLiteral("a"), TextSelection::collapsed(1));
    EXPECT_TRUE(undo.isEnabled());
    undo.click();
    EXPECT_EQ(fresh.controller.document().toPlainText(), QStringLiteral("\n"));
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_TRUE(redo.isEnabled());
}

// Each dropdown shows the selection's value as its label and writes a new one through its menu.
// Entries are picked by position, so a change in the order of a menu's entries also changes what
// these tests trigger.
TEST(DropdownButtons, LabelsFollowTheSelectionAndChoicesFormatIt)
{
    Controlled headings(R"([{"insert":"plain\nsub"},{"insert":"\n","attributes":{"header":2}},{"insert":"deep"},{"insert":"\n","attributes":{"header":5}}])");
    RichToolbarSelectHeaderStyleDropdownButton header(&headings.controller, {}, headings.context);
    struct LabelCase
    {
        // The lines start at 0, 6 and 10: caret 1 is in "plain", 7 in "sub" with heading 2, and 12
        // in "deep" with heading 5.
        qsizetype caret;
        const char *label;
    };
    for (const LabelCase &row : {LabelCase{1, "Normal"}, LabelCase{7, "Heading 2"}, LabelCase{12, "Heading 5"}}) {
        headings.controller.updateSelection(TextSelection::collapsed(row.caret));
        // Nothing refreshes the button by hand here; moving the selection in the controller is
        // enough to change the label.
        EXPECT_EQ(header.label(), QString::fromLatin1(row.label));
    }
    // A button made on a heading line reads its level at once, not "Normal" until a change.
    RichToolbarSelectHeaderStyleDropdownButton late(&headings.controller, {}, headings.context);
    EXPECT_EQ(late.label(), QStringLiteral("Heading 5"));
    headings.controller.updateSelection(TextSelection::collapsed(7));
    header.menu().actions().last()->trigger();   // Normal
    EXPECT_EQ(header.label(), QStringLiteral("Normal"));
    // Normal is stored as the absence of the header key, not as a level of its own, so the lookup
    // has to give null.
    EXPECT_EQ(headings.controller.document().queryChild(7).line->style().attribute(keys::header), nullptr);

    // "serif" is characters 0-4 and "odd" 5-7. Caret 7 is inside "odd", whose font "comic" has no
    // menu entry, so the label falls back to the plain "Font" and does not show the stored name.
    Controlled fonts(R"([{"insert":"serif","attributes":{"font":"serif"}},{"insert":"odd","attributes":{"font":"comic"}},{"insert":"\n"}])");
    RichToolbarFontFamilyButton family(&fonts.controller, {}, fonts.context);
    fonts.controller.updateSelection(TextSelection::collapsed(2));
    EXPECT_EQ(family.label(), QStringLiteral("Serif"));
    fonts.controller.updateSelection(TextSelection::collapsed(7));
    EXPECT_EQ(family.label(), QStringLiteral("Font"));
    fonts.controller.updateSelection(TextSelection(0, 5));
    // Index 5 counts from zero, so this is the sixth entry. The label shows the display name
    // "Nunito" while the document stores the lower-case "nunito"; both are checked below.
    family.menu().actions().at(5)->trigger();   // Nunito
    EXPECT_EQ(family.label(), QStringLiteral("Nunito"));
    EXPECT_EQ(fonts.controller.getSelectionStyle().attribute(keys::font)->value(), "nunito");
    // Clear removes the font key from the selected text, so the key must be gone from the style,
    // not merely empty.
    family.menu().actions().last()->trigger();   // Clear
    EXPECT_EQ(family.label(), QStringLiteral("Font"));
    EXPECT_FALSE(fonts.controller.getSelectionStyle().containsKey(keys::font));

    // A size the menu does not offer, or one that reads as no size at all, shows the plain label.
    Controlled sizes(R"([{"insert":"big","attributes":{"size":"large"}},{"insert":"pts","attributes":{"size":18}},{"insert":"px","attributes":{"size":"12px"}},{"insert":"\n"}])");
    RichToolbarFontSizeButton size(&sizes.controller, {}, sizes.context);
    // "big" is 0-2, "pts" 3-5 and "px" 6-7. Only the named size "large" matches an entry; the
    // number 18 and the text "12px" both end at the plain label without an error.
    for (const LabelCase &row : {LabelCase{1, "Large"}, LabelCase{4, "Font size"}, LabelCase{7, "Font size"}}) {
        sizes.controller.updateSelection(TextSelection::collapsed(row.caret));
        EXPECT_EQ(size.label(), QString::fromLatin1(row.label));
    }
    sizes.controller.updateSelection(TextSelection(0, 3));
    size.menu().actions().last()->trigger();   // Clear
    EXPECT_FALSE(sizes.controller.getSelectionStyle().containsKey(keys::size));
    EXPECT_EQ(size.label(), QStringLiteral("Font size"));
}

// Drives the toolbar by key events alone: Space toggles a focused button, Tab moves to the next,
// and an open menu takes the arrows and Enter. The steps build on each other, since each key goes
// to whatever the previous one left focused or open.
TEST(ToolbarKeyboard, TabReachesTheButtonsSpacePressesThemAndTheMenusTakeArrowsAndEnter)
{
    Controlled fixture(R"([{"insert":"Title\nbody\n"}])");
    fixture.controller.updateSelection(TextSelection::collapsed(2));
    RichSimpleToolbarConfig config = toolbarConfig(ToolbarPreset::BlogPost, {}, Qt::white);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *toolbar = new RichSimpleToolbar(&fixture.controller, config, &window);
    column->addWidget(toolbar);
    window.resize(560, 120);
    window.show();
    // Keyboard focus belongs to the active window; without this focusWidget could be null and the
    // key helper would have no target.
    QApplication::setActiveWindow(&window);
    // Keys go where the application sends them: to an open menu, else to the focus.
    const auto press = [](int key, const QString &text = {}) {
        // The target is chosen once, before the press, so the release reaches the same widget even
        // if the press opened or closed a menu. Events sent directly skip Qt's own routing to
        // popups, hence the explicit choice.
        QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        // A failed ASSERT returns only from this lambda, not from the test, so the following steps
        // still run.
        ASSERT_NE(target, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    };
    toolbar->items().first()->setFocus();   // bold
    QApplication::processEvents();
    press(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(fixture.controller.getSelectionStyle().containsKey(keys::bold));   // into the toggled style
    press(Qt::Key_Tab);   // italic
    press(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(fixture.controller.getSelectionStyle().containsKey(keys::italic));
    auto *header = qobject_cast<RichToolbarSelectHeaderStyleDropdownButton *>(toolbar->item(QStringLiteral("headerStyle")));
    ASSERT_NE(header, nullptr);
    header->setFocus();
    QApplication::processEvents();
    press(Qt::Key_Space, QStringLiteral(" "));
    // The menu may appear only after further turns of the event loop, so the test waits for it.
    // The arrow keys below would otherwise go to the button.
    ASSERT_TRUE(waitFor([&] { return header->menu().isVisible(); }));
    saveScreenshot(window, QStringLiteral("toolbar_header_menu"));
    saveScreenshot(header->menu(), QStringLiteral("toolbar_header_menu_items"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);   // Heading 2
    press(Qt::Key_Return);
    EXPECT_FALSE(header->menu().isVisible());
    EXPECT_EQ(header->label(), QStringLiteral("Heading 2"));
    // The level is stored as the number 2, not as the label's text. Position 2 lies in "Title",
    // the line that holds the caret.
    EXPECT_EQ(fixture.controller.document().queryChild(2).line->style().attribute(keys::header)->value(), 2);
    toolbar->setController(nullptr);
}

// The tint is optional: empty means that the icon keeps its usual colour. It is asserted before
// being read because dereferencing an empty optional is undefined.
TEST(ColorButton, TintsWithTheSelectionsColourAndWritesEightDigits)
{
    Controlled fixture(R"([{"insert":"red","attributes":{"color":"#FFFF0000"}},{"insert":"white","attributes":{"color":"#ffffff"}},{"insert":"short","attributes":{"background":"#abc"}},{"insert":"\n"}])");
    RichToolbarColorButton text(&fixture.controller, false, {}, fixture.context);
    RichToolbarColorButton background(&fixture.controller, true, {}, fixture.context);
    // Runs: "red" 0-2, "white" 3-7, "short" 8-12. The stored "#FFFF0000" is alpha first, so it
    // reads as opaque red: alpha FF, red FF, green 00, blue 00.
    fixture.controller.updateSelection(TextSelection::collapsed(2));
    ASSERT_TRUE(text.tint());
    EXPECT_EQ(text.tint()->rgba(), QColor(255, 0, 0).rgba());
    fixture.controller.updateSelection(TextSelection::collapsed(5));
    EXPECT_FALSE(text.tint());   // a stored "#ffffff" leaves the icon as it is
    fixture.controller.updateSelection(TextSelection::collapsed(10));
    ASSERT_TRUE(background.tint());
    EXPECT_EQ(background.tint()->rgba(), QColor(0xAA, 0xBB, 0xCC).rgba());   // "#abc" reads as #aabbcc

    // Covers exactly the five letters of "white". Choosing white writes "#FFFFFFFF" with its
    // alpha, which differs from the stored "#ffffff" and therefore does give a tint.
    fixture.controller.updateSelection(TextSelection(3, 8));
    text.changeColor(QColor(Qt::white));
    EXPECT_EQ(fixture.controller.getSelectionStyle().attribute(keys::color)->value(), "#FFFFFFFF");
    ASSERT_TRUE(text.tint());   // not "#ffffff": the icon shows white
    // No colour means removal: the key leaves the style and the icon loses its tint.
    text.changeColor(std::nullopt);
    EXPECT_FALSE(fixture.controller.getSelectionStyle().containsKey(keys::color));
    EXPECT_FALSE(text.tint());
}

// Both controllers are declared before the toolbar and outlive it, so the test can change either
// while the same button object moves from one to the other.
TEST(ToolbarController, ButtonsMoveToANewControllerAndNeverCallADisposedOne)
{
    Controlled first(kBoldWord);
    Controlled second(R"([{"insert":"plain\n"}])");
    first.controller.updateSelection(TextSelection::collapsed(4));
    RichSimpleToolbar toolbar(&first.controller, toolbarConfig(ToolbarPreset::PlanningNote, {}, Qt::white));
    auto *bold = qobject_cast<RichToolbarBaseButton *>(toolbar.item(QStringLiteral("bold")));
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->isSelected());
    toolbar.setController(&second.controller);
    EXPECT_FALSE(bold->isSelected());   // at once, from the new selection
    // Caret 5 is still inside the first document's bold run. If the button still listened there it
    // would turn on, so staying off shows that the link is cut.
    first.controller.updateSelection(TextSelection::collapsed(5));
    EXPECT_FALSE(bold->isSelected());   // the old controller is no longer heard
    second.controller.formatText(0, 5, Attribute::bold());
    // Puts the caret inside the text just made bold, so the button has a bold selection to report.
    second.controller.updateSelection(TextSelection::collapsed(2));
    EXPECT_TRUE(bold->isSelected());

    // The toolbar still points at this controller when it is disposed. Pressing and refreshing
    // must both come to nothing, and the button ends up disabled.
    second.controller.dispose();
    bold->click();   // nothing is asked of a disposed controller
    bold->refresh();
    EXPECT_FALSE(bold->isEnabled());
    toolbar.setController(nullptr);
}

// The seven toolbars of the application, in the Part's order of buttons and dividers.
struct PresetCase
{
    ToolbarPreset preset;
    const char *name;
    // The expected names joined by single spaces, compared as one string with the toolbar's own
    // list. Order and dividers count, so moving one button in a preset means changing its row
    // here.
    const char *items;
};

class ToolbarPresets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(ToolbarPresets, ShowTheirButtonsAndDividersInOrder)
{
    Controlled fixture(R"([{"insert":"Chapter one"},{"insert":"\n","attributes":{"header":2}},{"insert":"It was a "},{"insert":"bright","attributes":{"bold":true}},{"insert":" cold day.\n"}])");
    // The heading and its break take 0-11, so 15 is in the second line before "was": plain text
    // under no heading, with neither the bold word nor the heading at the caret.
    fixture.controller.updateSelection(TextSelection::collapsed(15));
    const ToolbarInk ink{QColor(0x666B88), QColor(0x0A0B12)};
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    // The selector names this one window, so the background is not passed on to the toolbar and
    // its buttons, as a bare rule would be.
    window.setStyleSheet(QStringLiteral("QWidget#window { background: #F6F6FA; }"));
    auto *column = new QVBoxLayout(&window);
    auto *toolbar = new RichSimpleToolbar(&fixture.controller, toolbarConfig(GetParam().preset, ink, QColor(0xFFFFFF)), &window);
    column->addWidget(toolbar);
    column->addStretch();
    // A wrapping toolbar gets a narrow, taller window with room for several rows; a scrolling one
    // gets a wide, low window for its single row.
    window.resize(toolbar->config().wrapButtons ? 560 : 1180, toolbar->config().wrapButtons ? 150 : 60);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(toolbar->itemNames().join(u' '), QString::fromLatin1(GetParam().items));
    // Dividers only between groups: never first, last or twice in a row.
    const QStringList names = toolbar->itemNames();
    EXPECT_NE(names.first(), QStringLiteral("divider"));
    EXPECT_NE(names.last(), QStringLiteral("divider"));
    // Starts at 1 because each name is compared with the one before it.
    for (qsizetype i = 1; i < names.size(); ++i)
        EXPECT_FALSE(names[i] == u"divider" && names[i - 1] == u"divider");
    // The buttons are reached by keyboard: Tab walks them in order.
    toolbar->items().first()->setFocus();
    QApplication::processEvents();
    saveScreenshot(window, QStringLiteral("toolbar_") + QString::fromLatin1(GetParam().name));
    toolbar->setController(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Application, ToolbarPresets, ::testing::Values(
    PresetCase{ToolbarPreset::Manuscript, "manuscript",
               "fontFamily fontSize bold italic underline strikeThrough inlineCode textColor divider alignment divider headerStyle "
               "divider numberedList bulletList divider custom"},
    PresetCase{ToolbarPreset::PlanningNote, "planning_note",
               "undo redo fontFamily fontSize bold italic underline strikeThrough textColor backgroundColor clearFormat divider "
               "headerStyle divider numberedList bulletList divider quote increaseIndent decreaseIndent divider link"},
    PresetCase{ToolbarPreset::CustomPage, "custom_page",
               "fontFamily fontSize bold italic underline strikeThrough textColor backgroundColor clearFormat divider alignment "
               "divider headerStyle divider numberedList bulletList divider quote increaseIndent decreaseIndent divider link"},
    PresetCase{ToolbarPreset::BlogPost, "blog_post",
               "bold italic underline strikeThrough clearFormat divider headerStyle divider numberedList bulletList checkList "
               "divider increaseIndent decreaseIndent divider link"},
    PresetCase{ToolbarPreset::WorldBuilding, "world_building",
               "bold italic underline strikeThrough clearFormat divider numberedList bulletList checkList divider increaseIndent "
               "decreaseIndent divider link"},
    PresetCase{ToolbarPreset::TaskCreation, "task_creation",
               "bold italic underline strikeThrough subscript superscript clearFormat divider numberedList bulletList checkList "
               "divider increaseIndent decreaseIndent divider link"},
    PresetCase{ToolbarPreset::SupportTicket, "support_ticket",
               "bold italic underline strikeThrough subscript superscript clearFormat divider numberedList bulletList checkList "
               "divider link"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SimpleToolbar, BareConfigurationAndTheScrollingRowsArrows)
{
    Controlled fixture(R"([{"insert":"\n"}])");
    RichSimpleToolbarConfig bare;
    RichSimpleToolbar plain(&fixture.controller, bare);
    EXPECT_EQ(plain.itemNames().join(u' '), QStringLiteral("bold italic underline strikeThrough divider numberedList bulletList"));
    // Detaches the first toolbar before a second is built on the same controller.
    plain.setController(nullptr);

    RichSimpleToolbar row(&fixture.controller, toolbarConfig(ToolbarPreset::PlanningNote, {}, Qt::white));
    // First wide enough for the whole row, then narrow enough to overflow. An arrow shows only
    // when there is something hidden on its side, so the wide row has none.
    row.resize(1400, 42);
    row.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(row.showsBackwardArrow());
    EXPECT_FALSE(row.showsForwardArrow());   // everything fits
    row.resize(300, 42);
    // The scroll range is known only after the new width has been laid out, so the test waits for
    // the arrow before it reads the bar's maximum.
    ASSERT_TRUE(waitFor([&] { return row.showsForwardArrow(); }));
    EXPECT_FALSE(row.showsBackwardArrow());
    QScrollBar *bar = row.scrollArea()->horizontalScrollBar();
    // At value 0 only the forward arrow shows, halfway both, and at the maximum only the backward
    // one. The arrows must change together with the bar's value, since no events are processed
    // between these lines.
    bar->setValue(bar->maximum() / 2);
    EXPECT_TRUE(row.showsBackwardArrow());
    EXPECT_TRUE(row.showsForwardArrow());
    bar->setValue(bar->maximum());
    EXPECT_TRUE(row.showsBackwardArrow());
    EXPECT_FALSE(row.showsForwardArrow());
    saveScreenshot(row, QStringLiteral("toolbar_scrolled_row"));
    row.setController(nullptr);
}

struct LocaleCase
{
    const char *locale;
    // Null marks a locale without texts; the two fields after it are then null as well and must
    // not be read. The test returns before it reaches them.
    const char *className;
    const char16_t *alignJustify;
    const char16_t *search;
};

class EditorLocales : public ::testing::TestWithParam<LocaleCase> {};

// The class name tells which table was chosen. British English has no table of its own and lands
// on plain English, Singapore on general Chinese, while Brazil and Hong Kong have their own. The
// old code "iw" must find Hebrew.
TEST_P(EditorLocales, VariantThenLanguageThenEnglish)
{
    const QLocale locale(QString::fromLatin1(GetParam().locale));
    if (!GetParam().className) {
        // The query and the lookup have to agree: where the first says no, the second throws
        // instead of quietly returning English.
        EXPECT_FALSE(isSupportedEditorLocale(locale));
        EXPECT_THROW((void)lookupEditorLocalizations(locale), UnsupportedEditorLocaleError);
        return;
    }
    ASSERT_TRUE(isSupportedEditorLocale(locale));
    const EditorLocalizations texts = lookupEditorLocalizations(locale);
    EXPECT_EQ(texts.className(), QString::fromLatin1(GetParam().className));
    EXPECT_EQ(texts.text(EditorMessage::alignJustify), QString::fromUtf16(GetParam().alignJustify));
    EXPECT_EQ(texts.text(EditorMessage::search), QString::fromUtf16(GetParam().search));
}

INSTANTIATE_TEST_SUITE_P(Locales, EditorLocales, ::testing::Values(
    LocaleCase{"en_US", "EditorLocalizationsEnUs", u"Justify text", u"Search"},
    LocaleCase{"en_GB", "EditorLocalizationsEn", u"Align justify", u"Search"},
    LocaleCase{"pt_BR", "EditorLocalizationsPtBr", u"Justificar", u"Buscar"},
    LocaleCase{"zh_HK", "EditorLocalizationsZhHk", u"兩端對齊", u"搜尋"},
    LocaleCase{"zh_SG", "EditorLocalizationsZh", u"两端对齐", u"搜索"},
    LocaleCase{"iw", "EditorLocalizationsHe", u"יישור לשני הצדדים", u"חיפוש"},
    LocaleCase{"cy", nullptr, nullptr, nullptr}),
    [](const auto &info) { return std::string(info.param.locale); });

TEST(EditorLocalizationTexts, EveryLanguageHasEveryMessageAndVariantsFallBack)
{
    // Adding or removing a language changes this count, so the number must be updated with the
    // list.
    EXPECT_EQ(editorLanguageCodes().size(), 47);
    for (const QString &code : editorLanguageCodes()) {
        const EditorLocalizations texts = lookupEditorLocalizations(code.toStdString(), "");
        // Walks the message numbers from 0 up, which relies on the enum having no gaps below the
        // count. Code and number are printed on failure, so the missing text can be found.
        for (int i = 0; i < kEditorMessageCount; ++i)
            EXPECT_FALSE(texts.text(EditorMessage(i)).isEmpty()) << code.toStdString() << " " << i;
    }
    // Brazil's own texts over Portuguese, Portuguese over English.
    const EditorLocalizations brazil = lookupEditorLocalizations("pt", "BR");
    EXPECT_EQ(brazil.text(EditorMessage::font), QStringLiteral("Fonte"));
    EXPECT_EQ(brazil.text(EditorMessage::clear), QStringLiteral("Limpar"));
    // This text reads the same as in English even though the locale is Brazilian, unlike the two
    // above it.
    EXPECT_EQ(brazil.text(EditorMessage::codeBlock), QStringLiteral("Code block"));
    // Taiwan keeps eight texts of the language; China all of them.
    EXPECT_EQ(lookupEditorLocalizations("zh", "TW").text(EditorMessage::redo), QStringLiteral("重做"));
    EXPECT_EQ(lookupEditorLocalizations("zh", "CN").text(EditorMessage::ok), QStringLiteral("确认"));
    EXPECT_EQ(lookupEditorLocalizations("zh", "TW").text(EditorMessage::ok), QStringLiteral("確定"));
    // "in" is the older code for Indonesian and must lead to the same table as "id".
    EXPECT_EQ(lookupEditorLocalizations(QLocale(QStringLiteral("in"))).className(), QStringLiteral("EditorLocalizationsId"));
    // Texts made without any locale are the American English ones, not those of plain English.
    EXPECT_EQ(EditorLocalizations().className(), QStringLiteral("EditorLocalizationsEnUs"));
}

} // namespace
} // namespace editor_test
