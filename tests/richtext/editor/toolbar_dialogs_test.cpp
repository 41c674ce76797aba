// tests/richtext/editor/toolbar_dialogs_test.cpp: the link, colour and search dialogs driven from
// the keyboard over a real editor (Ctrl+K, Ctrl+F) or from the toolbar's buttons; each dialog's
// picture is saved under build/screenshots/.
#include "editor_test_support.h"

#include "richtext/editor/raw_editor/raw_editor.h"
#include "richtext/toolbar/buttons/color/color_button.h"
#include "richtext/toolbar/buttons/link_style/link_dialogs.h"
#include "richtext/toolbar/buttons/search/search_dialog.h"
#include "richtext/toolbar/simple_toolbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor_test {
namespace {

// The JSON comes out compact, with no blanks between its parts, and the expected strings in the
// tests are written to match it exactly.
std::string dialogJson(const Delta &delta)
{
    return deltaToJson(delta).dump();
}

// Keys as the author types them, to whatever has the focus.
void key(int code, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
{
    // The target is looked up once, so the release goes to the widget that got the press even if
    // the press moved the focus or opened a dialog.
    QWidget *target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(target, &release);
    // Lets queued work, such as a dialog being shown, happen before the next key looks for the
    // focus.
    QApplication::processEvents();
}

// Letters get their key code, so "h" is Key_A + 7, which is Key_H. Other characters have no code
// worked out and rely on their text alone. The focus is looked up again for every character.
void type(const QString &text)
{
    for (const QChar c : text)
        key(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_unknown, {}, QString(c));
}

void saveDialogScreenshot(QWidget &widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    // Pending layout and painting are finished first, so the picture shows the dialog's present
    // state.
    QApplication::processEvents();
    widget.grab().save(QStringLiteral(BREVADINE_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

// Focus as a click would give it, the window made active first.
void focus(QWidget *widget)
{
    // Keyboard focus takes effect only in the active window. After a dialog has closed, the
    // editor's window may no longer be that one.
    QApplication::setActiveWindow(widget->window());
    widget->setFocus();
    QApplication::processEvents();
}

// Gives the first visible top-level widget of the type, or null. A closed dialog that has not been
// deleted yet is hidden and does not count, so the tests can also use this to wait for a dialog to
// go.
template<typename T>
T *shown()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

// An editor with a toolbar above it in one window.
struct EditorWindow
{
    // The config is taken by value and moved on to the toolbar. The editor gets the focus last,
    // once the window is shown, so tests can send it keys straight away.
    explicit EditorWindow(const char *deltaJson, RichSimpleToolbarConfig toolbarConfig = {})
        : controller(std::make_shared<Document>(documentOf(deltaJson)), std::make_shared<SharedClipboard>())
    {
        auto *column = new QVBoxLayout(&window);
        toolbar = new RichSimpleToolbar(&controller, std::move(toolbarConfig), &window);
        editor = new RichRawEditor(controller, {}, &window);
        column->addWidget(toolbar);
        column->addWidget(editor, 1);
        window.resize(720, 420);
        window.show();
        editor->setFocus();
        QApplication::processEvents();
    }
    // Dialogs still open, for instance after a failed assertion, are closed here so that the next
    // test does not find them when it looks for its own.
    ~EditorWindow()
    {
        // The toolbar lets go of the controller before any teardown starts.
        toolbar->setController(nullptr);
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(widget))
                widget->close();
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the controller stands first to outlive the window
    // and the toolbar and editor that the window owns as children.
    RichController controller;
    QWidget window;
    RichSimpleToolbar *toolbar;
    RichRawEditor *editor;
};

// The button is worked by keyboard: Space presses it, Return in the text field moves on to the
// address, and Return there applies. The leading blank of " here" is dropped, so the link "here"
// directly follows "Read more".
TEST(LinkDialogs, ToolbarLinkButtonAsksTextAndAddressAndInsertsTheLinkAtTheCaret)
{
    RichSimpleToolbarConfig config;
    config.showLinkButton = true;
    config.wrapButtons = true;
    EditorWindow fixture(R"([{"insert":"Read more\n"}])", config);
    // Offset 9 is the end of "Read more", just before the newline.
    fixture.controller.updateSelection(TextSelection::collapsed(9));
    QWidget *button = fixture.toolbar->item(QStringLiteral("link"));
    button->setFocus();
    key(Qt::Key_Space, {}, QStringLiteral(" "));
    auto *dialog = shown<LinkDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->textField()->text().isEmpty());
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    type(QStringLiteral(" here"));
    key(Qt::Key_Return);   // on to the address
    ASSERT_TRUE(dialog->linkField()->hasFocus());
    // Addresses the check refuses keep Ok disabled; trailing blanks are taken off on apply.
    struct AddressCase
    {
        const char *address;
        bool accepted;
    };
    // The check is stricter than the one for opening links: it wants a known prefix at the very
    // start, in lower case. A bare host, HTTPS in capitals and a leading blank all fail, while
    // anything after whatsapp: passes.
    for (const AddressCase &row : {AddressCase{"example.org", false}, AddressCase{"HTTPS://example.org", false},
                                   AddressCase{" https://example.org", false}, AddressCase{"mailto:ann@example.org", true},
                                   AddressCase{"tel:+441234", true}, AddressCase{"whatsapp:anything", true}}) {
        // Setting the text from code is enough to bring the Ok button up to date; no typing is
        // needed.
        dialog->linkField()->setText(QString::fromLatin1(row.address));
        EXPECT_EQ(dialog->okButton()->isEnabled(), row.accepted) << row.address;
    }
    dialog->linkField()->clear();
    type(QStringLiteral("https://example.org  "));
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    saveDialogScreenshot(*dialog, QStringLiteral("dialog_link"));
    key(Qt::Key_Return);
    // Closing takes effect through the event loop, so the test waits for it instead of checking at
    // once.
    EXPECT_TRUE(waitFor([] { return shown<LinkDialog>() == nullptr; }));
    EXPECT_EQ(dialogJson(fixture.controller.document().toDelta()),
              R"([{"insert":"Read more"},{"insert":"here","attributes":{"link":"https://example.org"}},{"insert":"\n"}])");
}

// The caret at 6 is merely inside "the site", which covers 4 to 12. With nothing selected, the
// dialog still finds the link and works on all of it.
TEST(LinkDialogs, CtrlKOnALinkShowsVisitEditRemoveAndOpensOnlyWebAndMailAddresses)
{
    EditorWindow fixture(R"([{"insert":"See "},{"insert":"the site","attributes":{"link":"https://example.org"}},{"insert":" now\n"}])");
    fixture.controller.updateSelection(TextSelection::collapsed(6));
    key(Qt::Key_K, Qt::ControlModifier);
    auto *dialog = shown<LinkStyleDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isEditMode());
    saveDialogScreenshot(*dialog, QStringLiteral("dialog_link_style_visit"));
    QList<QUrl> opened;
    // The opener is replaced so that visiting records the address instead of starting a browser.
    dialog->setUrlOpener([&](const QUrl &url) { opened.append(url); });
    dialog->visitLink();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org"))});
    // Only the scheme decides here: http, https and mailto pass. A relative path has no scheme and
    // is refused along with the rest.
    for (const char *scheme : {"http://a.example", "https://a.example", "mailto:a@example.org"})
        EXPECT_TRUE(isOpenableLinkScheme(QUrl(QString::fromLatin1(scheme)))) << scheme;
    for (const char *scheme : {"file:///etc/passwd", "javascript:alert(1)", "ftp://a.example", "sms:123", "relative/path"})
        EXPECT_FALSE(isOpenableLinkScheme(QUrl(QString::fromLatin1(scheme)))) << scheme;

    // Remove: focus starts on Edit; Tab goes on to Remove.
    key(Qt::Key_Tab);
    // The cast gives null if the focus is on something other than a push button, which the
    // assertion below catches before the caption is read.
    auto *remove = qobject_cast<QPushButton *>(QApplication::focusWidget());
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->text(), QStringLiteral("Remove"));
    key(Qt::Key_Space, {}, QStringLiteral(" "));
    ASSERT_TRUE(waitFor([] { return shown<LinkStyleDialog>() == nullptr; }));
    // Once the link is off, all the text has the same attributes and is written as a single insert
    // again.
    EXPECT_EQ(dialogJson(fixture.controller.document().toDelta()), R"([{"insert":"See the site now\n"}])");
}

// The selection from 4 to 12 covers "the site" in text with no link, so the dialog opens for a new
// address rather than for editing one.
TEST(LinkDialogs, CtrlKOnPlainTextAsksTheAddressAndRejectsBadOnes)
{
    EditorWindow fixture(R"([{"insert":"See the site now\n"}])");
    fixture.controller.updateSelection(TextSelection(4, 12));
    fixture.editor->setFocus();
    key(Qt::Key_K, Qt::ControlModifier);
    auto *dialog = shown<LinkStyleDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isEditMode());
    // With the address empty the button cannot be pressed. A wrong address is told apart later,
    // when Return validates it, and the dialog then stays open for another try.
    EXPECT_FALSE(dialog->canPress());
    type(QStringLiteral("example"));
    key(Qt::Key_Return);   // validated: refused, and the dialog says why
    EXPECT_EQ(dialog->validationMessage(), QStringLiteral("That is not a valid URL"));
    saveDialogScreenshot(*dialog, QStringLiteral("dialog_link_style_enter"));
    dialog->linkField()->clear();
    type(QStringLiteral("https://example.org"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([] { return shown<LinkStyleDialog>() == nullptr; }));
    EXPECT_EQ(dialogJson(fixture.controller.document().toDelta()),
              R"([{"insert":"See "},{"insert":"the site","attributes":{"link":"https://example.org"}},{"insert":" now\n"}])");

    // Escape dismisses and writes nothing.
    focus(fixture.editor);
    // This selects "See", which has no link. The document must read the same after Escape as it
    // did before the dialog opened.
    fixture.controller.updateSelection(TextSelection(0, 3));
    key(Qt::Key_K, Qt::ControlModifier);
    ASSERT_NE(shown<LinkStyleDialog>(), nullptr);
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return shown<LinkStyleDialog>() == nullptr; }));
    EXPECT_EQ(dialogJson(fixture.controller.document().toDelta()),
              R"([{"insert":"See "},{"insert":"the site","attributes":{"link":"https://example.org"}},{"insert":" now\n"}])");
}

// The picker writes in two ways: a move in the HSV area recolours the document at once, while
// typed hex changes only the dialog's own colour until Ok is pressed.
TEST(ColorPicker, GridHsvAndHexFromTheKeyboard)
{
    RichSimpleToolbarConfig config;
    config.showTextColorButton = config.showBackgroundColorButton = true;
    config.wrapButtons = true;
    EditorWindow fixture(R"([{"insert":"plain "},{"insert":"marked","attributes":{"background":"#FF4CAF50"}},{"insert":"\n"}])", config);
    // "plain " is six characters long, so 6 to 12 is exactly the marked word.
    fixture.controller.updateSelection(TextSelection(6, 12));
    auto *background = qobject_cast<RichToolbarColorButton *>(fixture.toolbar->item(QStringLiteral("backgroundColor")));
    ASSERT_NE(background, nullptr);
    background->setFocus();
    key(Qt::Key_Space, {}, QStringLiteral(" "));
    ColorPickerDialog *dialog = background->dialog();
    ASSERT_NE(dialog, nullptr);
    // It opens on the grid, at the background the selection has.
    EXPECT_EQ(dialog->pickerType(), ColorPickerDialog::PickerType::Material);
    // The field shows alpha, red, green and blue without the leading #. The document's value has
    // the #, which is why the live value is compared from its second character on.
    EXPECT_EQ(dialog->hexField()->text(), QStringLiteral("FF4CAF50"));
    saveDialogScreenshot(*dialog, QStringLiteral("dialog_color_material"));

    dialog->setPickerType(ColorPickerDialog::PickerType::Color);
    // The arrow key goes to whatever has the focus, so the HSV area must have it first.
    dialog->hsvPicker()->setFocus();
    key(Qt::Key_Up);   // every change recolours the selection at once
    // Read from the document while the dialog is still open, which shows that no Ok was needed.
    const QString live = toQString(fixture.controller.getSelectionStyle().attribute(keys::background)->value());
    EXPECT_TRUE(live.startsWith(u"#FF")) << live.toStdString();
    EXPECT_EQ(dialog->hexField()->text(), live.mid(1));
    saveDialogScreenshot(*dialog, QStringLiteral("dialog_color_hsv"));

    // Short and seven-digit hex read as the colour values do; the preview only, until Ok.
    dialog->hexField()->setFocus();
    // Everything is selected so that the typing replaces the old value instead of adding to it.
    dialog->hexField()->selectAll();
    type(QStringLiteral("#abc"));
    // Each digit of the short form is doubled, so #abc becomes AA BB CC.
    EXPECT_EQ(dialog->selectedColor().rgba(), QColor(0xAA, 0xBB, 0xCC).rgba());
    EXPECT_EQ(toQString(fixture.controller.getSelectionStyle().attribute(keys::background)->value()), live);
    dialog->hexField()->selectAll();
    type(QStringLiteral("#123456"));
    EXPECT_EQ(dialog->selectedColor().rgba(), QColor(0x12, 0x34, 0x56).rgba());
    key(Qt::Key_Return);   // Ok is the default
    ASSERT_TRUE(waitFor([&] { return background->dialog() == nullptr; }));
    // Six digits carry no alpha. The value written gets FF in front, making it fully opaque.
    EXPECT_EQ(fixture.controller.getSelectionStyle().attribute(keys::background)->value(), "#FF123456");

    // Clear takes the colour off the whole selection.
    focus(background);
    key(Qt::Key_Space, {}, QStringLiteral(" "));
    ASSERT_NE(background->dialog(), nullptr);
    // The button is found by its caption, so renaming "Clear" would leave the dialog open and make
    // the wait below fail.
    for (QPushButton *button : background->dialog()->findChildren<QPushButton *>())
        if (button->text() == u"Clear")
            button->click();
    ASSERT_TRUE(waitFor([&] { return background->dialog() == nullptr; }));
    // The attribute itself is gone from the selection, rather than set to some neutral colour.
    EXPECT_FALSE(fixture.controller.getSelectionStyle().containsKey(keys::background));
}

// In "aaaa" the search for "aa" moves on by one character after a hit, not by the length of the
// match, and so finds 0, 1 and 2.
TEST(SearchDialog, CtrlFFindsOverlappingMatchesCountsThemAndWraps)
{
    EditorWindow fixture(R"([{"insert":"aaaa\nThe cats and the Cat.\n"}])");
    fixture.editor->setFocus();
    key(Qt::Key_F, Qt::ControlModifier);
    auto *dialog = shown<RichToolbarSearchDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->field()->hasFocus());
    type(QStringLiteral("aa"));
    EXPECT_EQ(dialog->searchCount(), 0);   // typing waits for a pause
    ASSERT_TRUE(waitFor([&] { return dialog->searchCount() > 0; }));
    EXPECT_EQ(dialog->searchCount(), 1);   // one search for the two letters
    EXPECT_EQ(dialog->matches(), (QList<qsizetype>{0, 1, 2}));
    EXPECT_EQ(dialog->matchLabel(), QStringLiteral("1/3"));
    // The current match is shown by selecting it in the editor: two characters from offset 0.
    EXPECT_EQ(fixture.controller.selection(), TextSelection(0, 2));
    key(Qt::Key_Return);   // Enter goes on to the next
    EXPECT_EQ(dialog->matchLabel(), QStringLiteral("2/3"));
    // The count stands at 2/3, so the first step reaches 3/3 and the second wraps round to 1/3.
    // The step back that follows wraps the other way, to 3/3.
    dialog->moveToNext();
    dialog->moveToNext();   // past the last: the first again
    EXPECT_EQ(dialog->matchLabel(), QStringLiteral("1/3"));
    dialog->moveToPrevious();
    EXPECT_EQ(dialog->matchLabel(), QStringLiteral("3/3"));

    struct OptionCase
    {
        const char *text;
        bool caseSensitive;
        bool wholeWord;
        QList<qsizetype> matches;
    };
    dialog->toggleSettings();
    // "cats" starts at 9 and "Cat" at 22. Matching whole words drops 9 because an "s" follows, and
    // matching case drops it because of the small "c". The dot in "t." is taken literally: as a
    // pattern it would also match the "ts" at 11.
    for (const OptionCase &row : {OptionCase{"cat", false, false, {9, 22}}, OptionCase{"cat", false, true, {22}},
                                  OptionCase{"Cat", true, false, {22}}, OptionCase{"t.", false, false, {24}},
                                  OptionCase{"dog", false, false, {}}}) {
        dialog->caseSensitiveBox()->setChecked(row.caseSensitive);
        dialog->wholeWordBox()->setChecked(row.wholeWord);
        dialog->field()->setText(QString::fromLatin1(row.text));
        // Qt sends textEdited only for changes made by the user, not for setText, so the signal is
        // sent by hand to start the search.
        dialog->field()->textEdited(dialog->field()->text());
        ASSERT_TRUE(waitFor([&] { return dialog->matches() == row.matches; })) << row.text;
    }
    // A search that finds nothing shows 0/0, unlike an empty field, which shows no label at all.
    EXPECT_EQ(dialog->matchLabel(), QStringLiteral("0/0"));
    EXPECT_TRUE(fixture.controller.selection().isCollapsed());
    dialog->field()->setText(QStringLiteral("cat"));
    dialog->field()->textEdited(dialog->field()->text());
    ASSERT_TRUE(waitFor([&] { return !dialog->matches().isEmpty(); }));
    saveDialogScreenshot(*dialog, QStringLiteral("dialog_search"));
    // Clearing the field empties the label and collapses the selection.
    dialog->field()->setFocus();
    dialog->field()->selectAll();
    key(Qt::Key_Backspace);
    // The label empties at once, while the selection is waited for.
    EXPECT_TRUE(dialog->matchLabel().isEmpty());
    ASSERT_TRUE(waitFor([&] { return fixture.controller.selection().isCollapsed(); }));
    EXPECT_TRUE(dialog->matches().isEmpty());
    key(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([] { return shown<RichToolbarSearchDialog>() == nullptr; }));
}

} // namespace
} // namespace editor_test
