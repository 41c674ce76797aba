// tests/richtext/editor/rich_editor_test.cpp: the editor view placed in a window's layout and driven
// offscreen as an author drives it, its gestures timed on a hand-stepped clock: clicks, Shift-clicks,
// drags with their throttle, double and triple clicks, taps by pointer kind, long presses by touch,
// secondary clicks and the selection toolbar; the selection delegate's clipboard and editing-value paths, pasting by
// Ctrl+V and through the delegate; the configuration's defaults and copyWith; and a screenshot of a
// selection with its toolbar, saved for review.
#include "editor_test_support.h"

#include "richtext/document/errors.h"
#include "richtext/editor/raw_editor/selection_toolbar.h"
#include "richtext/editor/rich_editor.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace editor_test {
namespace {

// Stands in for the system clipboard, so a test can seed what a paste will find and read what a
// copy left. It offers plain text only: html() has no value and filePaths() is empty, so a paste
// here has nothing but the text to work with.
class MemoryClipboard final : public Clipboard
{
public:
    // No value until something is written, which is different from an empty string. Tests read and
    // assign it directly, without going through the controller.
    std::optional<QString> text;
    [[nodiscard]] std::optional<QString> plainText() const override { return text; }
    void setPlainText(const QString &value) override { text = value; }
    [[nodiscard]] std::optional<QString> html() const override { return std::nullopt; }
    [[nodiscard]] QStringList filePaths() const override { return {}; }
};

// The one finger device that the touch tests pass to every press, move and release of a gesture.
const QPointingDevice &touchScreen()
{
    // A mouse event carries only a pointer to its device, so the device has to outlive the events.
    // A function static does that, and it is built at the first call, once a test is running.
    static const QPointingDevice device(QStringLiteral("test touch screen"), 7, QInputDevice::DeviceType::TouchScreen,
                                        QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0);
    return device;
}

// Four lines: a heading, a long paragraph, an empty line and a closing paragraph. Tests look up
// "night", "Mira" and the double line break in this text and count offsets into "The lake froze",
// so a change of wording moves their expectations.
constexpr const char *kStory = R"json([
    {"insert":"Winter came early"},{"insert":"\n","attributes":{"header":1}},
    {"insert":"The lake froze over in one night and the village woke to a silence it had not heard in years.\n"},
    {"insert":"\n"},
    {"insert":"Mira walked out onto the ice before anyone else was awake.\n"}])json";
// The heading has 17 characters and its line break is one more, so the paragraph starts at 18.
// Within it "lake" runs from +4 to +8, and +5 is one character into that word.
constexpr qsizetype kParagraph = 18;   // "The lake ..."

// A window with a title above the editor in a vertical layout, as a screen places it.
struct EditorView
{
    // Builds the whole view in a state ready for input: shown, laid out and focused. The
    // initializer list reads memory, which works because that member is declared before the
    // controller. Read-only is a property of the controller here, not of the configuration.
    explicit EditorView(const char *deltaJson = kStory, RichEditorConfig config = {}, bool readOnly = false)
        : controller(std::make_shared<Document>(documentOf(deltaJson)), std::make_shared<SharedClipboard>(memory), readOnly)
    {
        auto *layout = new QVBoxLayout(&window);
        // A blank widget takes the place of the title. With it and the layout's margins, viewport
        // coordinates and window coordinates need not agree, so a test comparing the two has to
        // map between them.
        layout->addWidget(new QWidget(&window));
        editor = new RichEditor(controller, std::move(config), &window, clock);
        layout->addWidget(editor, 1);
        window.resize(520, 360);
        window.show();
        window.activateWindow();
        editor->setFocus();
        // Runs the pending show, layout and focus events. pointAt() reads laid-out geometry, so a
        // test that asked for a point before this could aim at a stale place.
        QApplication::processEvents();
    }
    [[nodiscard]] RichRawEditor &raw() { return editor->rawEditor(); }
    [[nodiscard]] QWidget *viewport() { return raw().viewport(); }
    // Turns a document offset into a viewport point that hits it. The caret rectangle leaves out
    // the left padding, so that is added here, and fromEditor() does the rest. One pixel right of
    // the caret's edge and half way down its height keeps rounding from landing on a neighbouring
    // line.
    QPoint pointAt(qsizetype offset)
    {
        const QRectF caret = raw().renderEditor().getLocalRectForCaret({offset});
        const double left = raw().renderEditor().padding().left();
        return raw().fromEditor({left + caret.left() + 1, caret.center().y()}).toPoint();
    }
    // Delivers one mouse event synchronously: the handlers have run when it returns, but posted
    // work has not. Tests rely on that gap to look at the state before the next frame. Without a
    // device argument the event comes from the primary pointing device.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {},
              const QPointingDevice *device = QPointingDevice::primaryPointingDevice())
    {
        // Follows Qt's convention for the two button values. After a release no button is held,
        // and during a move the held button shows in buttons() while button() is Qt::NoButton. A
        // drag is recognisable only by that held button.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(at), viewport()->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers, device);
        QApplication::sendEvent(viewport(), &event);
    }
    // A press and a release; the frame after it runs only when asked.
    void click(QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton, bool nextFrame = true)
    {
        // Neither event moves the manual clock. Two calls in a row therefore happen at the same
        // instant, and the test's own advance() decides whether the second counts as a double
        // click.
        send(QEvent::MouseButtonPress, at, button, modifiers);
        send(QEvent::MouseButtonRelease, at, button, modifiers);
        if (nextFrame)
            QApplication::processEvents();
    }
    // Sends a key press straight to the raw editor, whichever widget has the focus, and tells
    // whether it was taken.
    bool key(int key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&raw(), &event);
        // The application keeps the modifiers of the last key pressed for every later test: a
        // bare key of no meaning leaves none held.
        QKeyEvent settle(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
        // Goes to the window and not to the editor, so the document under test does not receive
        // this extra key.
        QApplication::sendEvent(&window, &settle);
        QApplication::processEvents();
        // An ignored key event travels up from parent to parent, so true means the editor or a
        // widget around it took the key.
        return event.isAccepted();
    }
    [[nodiscard]] QString text() const { return controller.document().toPlainText(); }
    // Null in two cases: there is no overlay at all, or there is one without a toolbar. A test
    // that needs to tell them apart asks selectionOverlay() itself.
    [[nodiscard]] QWidget *toolbar() { return raw().selectionOverlay() ? raw().selectionOverlay()->toolbar() : nullptr; }
    // Finds a button by its exact label and clicks it. The failing assertions return from this
    // helper only, so the calling test goes on to its own checks after a missing button.
    void pressToolbarButton(const QString &label)
    {
        ASSERT_NE(toolbar(), nullptr);
        for (QToolButton *button : toolbar()->findChildren<QToolButton *>())
            if (button->text() == label) {
                button->click();
                QApplication::processEvents();
                // Leaves the loop at once, because the click may take the toolbar away and the
                // remaining buttons in the list with it.
                return;
            }
        FAIL() << "no button " << label.toStdString();
    }

    // The order of these members matters. Members are built from top to bottom, so the clipboard
    // and the clock exist before the controller and the editor that are given them.
    std::shared_ptr<MemoryClipboard> memory = std::make_shared<MemoryClipboard>();
    std::shared_ptr<ManualGestureClock> clock = std::make_shared<ManualGestureClock>();
    RichController controller;
    // Declared after the controller and therefore destroyed before it. The editor goes down with
    // the window while the controller it refers to is still alive.
    QWidget window;
    // Owned by the window as its child, so it must not be deleted here.
    RichEditor *editor = nullptr;
};

// --- clicks, double and triple clicks, drags ---

TEST(RichEditorMouse, AClickPlacesTheCaretAndAShiftClickExtendsIt)
{
    EditorView view;
    // The constructor gives the editor the focus. Without taking it away first, the later focus
    // check would pass even if the click did nothing about it.
    view.editor->clearFocus();
    view.click(view.pointAt(kParagraph + 4));
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(kParagraph + 4));
    EXPECT_TRUE(view.raw().hasFocus());   // the tap asked for the keyboard
    // Long enough for the next click to count as a new single one; at 100 ms it would be a double
    // click and select a word.
    view.clock->advance(400);
    view.click(view.pointAt(kParagraph + 9), Qt::ShiftModifier);
    EXPECT_EQ(view.controller.selection(), TextSelection(kParagraph + 4, kParagraph + 9));
}

// The second of two clicks: how long after the first it comes on the manual clock, and how many
// pixels to the right of it.
struct SecondClickCase
{
    const char *name;
    int afterMs;
    int dx;
    bool selectsWord;   // the word under the second press
};
class RichEditorSecondClick : public ::testing::TestWithParam<SecondClickCase> {};
// Works out the expected word from the renderer, at the very point of the second press. With a
// shift of 80 pixels that is another place in the line than the first click, which shows that the
// second press chooses the word.
TEST_P(RichEditorSecondClick, IsADoubleClickOnlyInTimeAndInReach)
{
    const SecondClickCase &row = GetParam();
    EditorView view;
    const QPoint first = view.pointAt(kParagraph + 5);   // in "lake"
    view.click(first);
    view.clock->advance(row.afterMs);
    view.click(first + QPoint(row.dx, 0));
    const QPointF second = view.raw().toEditor(first + QPoint(row.dx, 0));
    const TextSelection word = view.raw().renderEditor().selectWordAtPosition(view.raw().renderEditor().getPositionForOffset(second));
    // If no word lay under the point, a plain caret would equal the expected selection and the row
    // would prove nothing.
    ASSERT_FALSE(word.isCollapsed());
    if (row.selectsWord) {
        EXPECT_EQ(view.controller.selection(), word);
    } else {
        EXPECT_TRUE(view.controller.selection().isCollapsed());
    }
}
// The rows enclose the limits without fixing them: the time limit lies between 250 and 350 ms, the
// reach between 80 and 120 pixels. Each failing row breaks one condition and keeps the other.
INSTANTIATE_TEST_SUITE_P(Timings, RichEditorSecondClick, ::testing::Values(
    SecondClickCase{"in_time_and_reach", 250, 0, true},
    SecondClickCase{"in_time_80_px_away", 250, 80, true},
    SecondClickCase{"too_late", 350, 0, false},
    SecondClickCase{"too_far", 250, 120, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Three clicks 100 ms apart make a caret, then a word, then the paragraph. The end is the first
// line break found from the paragraph's start, so the expected range stops just before it.
TEST(RichEditorMouse, AThirdClickInTimeSelectsTheParagraphALateOneStartsOver)
{
    EditorView view;
    const QPoint word = view.pointAt(kParagraph + 5);
    view.click(word);
    view.clock->advance(100);
    view.click(word);
    view.clock->advance(100);
    view.click(word);
    const qsizetype end = view.text().indexOf(u'\n', kParagraph);
    EXPECT_EQ(view.controller.selection(), TextSelection(kParagraph, end));   // without its line break

    // A click late after a double click is a single one again; Qt's own double-click event counts
    // as a press, the detector keeps its own time.
    view.clock->advance(500);
    view.send(QEvent::MouseButtonDblClick, word, Qt::LeftButton);
    view.send(QEvent::MouseButtonRelease, word, Qt::LeftButton);
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(kParagraph + 5));
}

// Follows the throttle with the clock standing still between moves. The moves to +10 and +15 fall
// in one period, so +10 never becomes a selection and the timer at 50 ms applies +15. The release
// applies +20 itself, with no further tick.
TEST(RichEditorMouse, ADragSelectsAtMostEvery50MsAndEndsOnTheLastPoint)
{
    EditorView view;
    const QPoint from = view.pointAt(kParagraph + 4);
    view.send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    view.send(QEvent::MouseMove, view.pointAt(kParagraph + 10), Qt::LeftButton);
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(kParagraph + 4));   // the press point, nothing more yet
    view.send(QEvent::MouseMove, view.pointAt(kParagraph + 15), Qt::LeftButton);
    view.clock->advance(50);
    EXPECT_EQ(view.controller.selection(), TextSelection(kParagraph + 4, kParagraph + 15));   // the latest point
    view.send(QEvent::MouseMove, view.pointAt(kParagraph + 20), Qt::LeftButton);
    view.send(QEvent::MouseButtonRelease, view.pointAt(kParagraph + 20), Qt::LeftButton);
    EXPECT_EQ(view.controller.selection(), TextSelection(kParagraph + 4, kParagraph + 20));   // before the timer fired
    EXPECT_FALSE(view.raw().renderEditor().dragging());
    // The toolbar comes up a frame after the gesture that asks for it. Without this round of
    // events the null check would hold even for a toolbar still on its way.
    QApplication::processEvents();
    EXPECT_EQ(view.toolbar(), nullptr);   // no toolbar after a mouse drag

    // A drag right after a double click starts a selection of its own at its press point.
    view.clock->advance(400);
    const QPoint word = view.pointAt(kParagraph + 30);
    view.click(word);
    // No time has passed since the click, so this press is the second of a double click. The word
    // "night" runs from +27 to +32, yet the drag has to start at the press point +30 and not at
    // the word's edge.
    view.send(QEvent::MouseButtonPress, word, Qt::LeftButton);
    view.send(QEvent::MouseMove, view.pointAt(kParagraph + 40), Qt::LeftButton);
    view.send(QEvent::MouseButtonRelease, view.pointAt(kParagraph + 40), Qt::LeftButton);
    EXPECT_EQ(view.controller.selection(), TextSelection(kParagraph + 30, kParagraph + 40));
}

TEST(RichEditorMouse, AClickOnAnEmptyLinePutsTheCaretOnIt)
{
    EditorView view;
    // The first of the two line breaks ends the paragraph and the second is the empty line itself,
    // so its offset is one past the match.
    const qsizetype empty = view.text().indexOf(QStringLiteral("\n\n")) + 1;
    // Right of the empty line's start: the caret still lands on that line.
    view.click(view.pointAt(empty) + QPoint(200, 0));
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(empty));

    // The smallest document, a single line break. Offset 0 is the only place for a caret, wherever
    // the click lands.
    EditorView blank(R"json([{"insert":"\n"}])json");
    blank.click(QPoint(100, 5));
    EXPECT_EQ(blank.controller.selection(), TextSelection::collapsed(0));
    EXPECT_TRUE(blank.raw().hasFocus());
}

// What a tap does by the kind of pointer: a mouse extends with Shift, a stylus never does, a touch
// goes to the nearer edge of the word, a trackpad leaves the caret; only some bring the toolbar up
// on a double tap.
struct PointerCase
{
    const char *name;
    QInputDevice::DeviceType device;
    QPointingDevice::PointerType pointer;
    // The selection after one tap with Shift held, starting from a caret at the paragraph's start.
    TextSelection afterShiftTap;
    bool toolbarAfterDoubleTap;
};
class RichEditorPointer : public ::testing::TestWithParam<PointerCase> {};
// Taps once with Shift and once without, both by the row's device. The second tap comes 100 ms
// later at the same point, so it is a double tap, and for each kind it selects "lake". Only the
// toolbar differs then.
TEST_P(RichEditorPointer, TapsAndDoubleTapsActByKind)
{
    const PointerCase &row = GetParam();
    // Built before the view, so it is still there when the view and its editor are destroyed.
    const QPointingDevice device(QString::fromUtf8(row.name), 11, row.device, row.pointer, QInputDevice::Capability::Position, 1, 1);
    EditorView view;
    // Gives Shift something to extend from. A mouse tap at +5 then yields a range from +0 to +5,
    // while a kind that ignores the tap leaves this caret as it is.
    view.controller.updateSelection(TextSelection::collapsed(kParagraph));
    const QPoint tap = view.pointAt(kParagraph + 5);   // in "lake", nearer its start
    view.send(QEvent::MouseButtonPress, tap, Qt::LeftButton, Qt::ShiftModifier, &device);
    view.send(QEvent::MouseButtonRelease, tap, Qt::LeftButton, Qt::ShiftModifier, &device);
    QApplication::processEvents();
    EXPECT_EQ(view.controller.selection(), row.afterShiftTap);

    view.clock->advance(100);
    view.send(QEvent::MouseButtonPress, tap, Qt::LeftButton, {}, &device);
    view.send(QEvent::MouseButtonRelease, tap, Qt::LeftButton, {}, &device);
    // Checked before events run: the release has set the selection by now, whereas the toolbar
    // needs the next frame.
    EXPECT_EQ(view.controller.selection(), TextSelection(kParagraph + 4, kParagraph + 8));
    QApplication::processEvents();
    EXPECT_EQ(view.toolbar() != nullptr, row.toolbarAfterDoubleTap);
}
// It takes both device properties to tell the rows apart. The two styluses share a device type and
// differ in pointer type; touch and trackpad share the finger pointer type and differ in device
// type. The tap at +5 is one character from the start of "lake" and three from its end, so touch
// goes to +4.
INSTANTIATE_TEST_SUITE_P(Kinds, RichEditorPointer, ::testing::Values(
    PointerCase{"mouse", QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
                TextSelection(kParagraph, kParagraph + 5), false},
    PointerCase{"stylus", QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                TextSelection::collapsed(kParagraph + 5), true},
    PointerCase{"inverted_stylus", QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
                TextSelection::collapsed(kParagraph + 5), false},
    PointerCase{"touch", QInputDevice::DeviceType::TouchScreen, QPointingDevice::PointerType::Finger,
                TextSelection::collapsed(kParagraph + 4), true},
    PointerCase{"trackpad", QInputDevice::DeviceType::TouchPad, QPointingDevice::PointerType::Finger,
                TextSelection::collapsed(kParagraph), false}),
    [](const auto &info) { return std::string(info.param.name); });

// --- touch ---

TEST(RichEditorTouch, ALongPressSelectsAWordAfter500MsAndShowsTheToolbarOnRelease)
{
    // The clock is stopped one millisecond short of the limit and then moved over it, which pins
    // the long press at exactly 500 ms.
    EditorView view;
    const QPoint word = view.pointAt(kParagraph + 5);
    view.send(QEvent::MouseButtonPress, word, Qt::LeftButton, {}, &touchScreen());
    view.clock->advance(499);
    EXPECT_TRUE(view.controller.selection().isCollapsed());
    view.clock->advance(1);
    EXPECT_EQ(view.controller.selection(), TextSelection(kParagraph + 4, kParagraph + 8));
    // Moving on selects whole words from where the press began.
    const qsizetype night = view.text().indexOf(QStringLiteral("night"));
    view.send(QEvent::MouseMove, view.pointAt(night + 2), Qt::LeftButton, {}, &touchScreen());
    // Both ends are word edges although neither point is. The press at +5 gives the start of
    // "lake", and the move to two characters into "night" gives its end, five past its start.
    EXPECT_EQ(view.controller.selection(), TextSelection(kParagraph + 4, night + 5));
    view.send(QEvent::MouseButtonRelease, view.pointAt(night + 2), Qt::LeftButton, {}, &touchScreen());
    QApplication::processEvents();
    EXPECT_NE(view.toolbar(), nullptr);

    // A mouse held as long is a click.
    view.clock->advance(400);
    // Sent by the primary pointing device, for which holding the button 800 ms must not start a
    // word selection.
    view.send(QEvent::MouseButtonPress, word, Qt::LeftButton);
    view.clock->advance(800);
    view.send(QEvent::MouseButtonRelease, word, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(kParagraph + 5));
    EXPECT_EQ(view.toolbar(), nullptr);   // the tap hid it
}

// --- secondary clicks and the toolbar ---

TEST(RichEditorToolbar, ASecondaryClickMovesACaretKeepsARangeAndShowsTheToolbarAFrameLater)
{
    EditorView view;
    // Holds back the next frame, so the test can see that the caret has moved while the toolbar is
    // not yet up.
    view.click(view.pointAt(kParagraph + 2), {}, Qt::RightButton, false);
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(kParagraph + 2));
    EXPECT_EQ(view.toolbar(), nullptr);   // never during the click itself
    QApplication::processEvents();
    ASSERT_NE(view.toolbar(), nullptr);
    // All four are offered although nothing is selected and the clipboard holds no text, so their
    // number does not depend on either.
    EXPECT_EQ(view.toolbar()->findChildren<QToolButton *>().size(), 4);   // cut, copy, paste, select all

    view.controller.updateSelection(TextSelection(kParagraph + 4, kParagraph + 8));
    QApplication::processEvents();
    // The click lies well outside the range, at +30 against +4 to +8. A left click there would
    // replace the selection with a caret; the secondary click must not.
    view.click(view.pointAt(kParagraph + 30), {}, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(view.controller.selection(), TextSelection(kParagraph + 4, kParagraph + 8));
    ASSERT_NE(view.toolbar(), nullptr);
    // Above the selection, inside the window.
    const QRect toolbar = view.toolbar()->geometry();
    // The point is mapped from the viewport to the window before it is compared with the toolbar's
    // geometry. pointAt() aims at the middle of the line, so that is the lowest the toolbar may
    // reach.
    EXPECT_LE(toolbar.bottom(), view.viewport()->mapTo(&view.window, view.pointAt(kParagraph + 4)).y());
    EXPECT_GE(toolbar.top(), 0);

    // Copy from the toolbar: the text goes to the clipboard, the caret after it, the toolbar away.
    view.pressToolbarButton(QStringLiteral("Copy"));
    EXPECT_EQ(view.memory->text, QStringLiteral("lake"));
    // Copying from the toolbar collapses the selection to its end, unlike Ctrl+C, which leaves the
    // range in place.
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(kParagraph + 8));
    EXPECT_EQ(view.toolbar(), nullptr);
    EXPECT_TRUE(view.raw().hasFocus());   // its buttons take no focus
}

TEST(RichEditorToolbar, ASecondaryClickOnAnUnfocusedEditorFocusesItFirst)
{
    EditorView view;
    view.editor->clearFocus();
    QApplication::processEvents();
    EXPECT_FALSE(view.raw().showToolbar());   // no overlay without focus
    // Withholds the frame again: focus has to arrive during the click itself, the toolbar only
    // later.
    view.click(view.pointAt(kParagraph), {}, Qt::RightButton, false);
    EXPECT_TRUE(view.raw().hasFocus());
    EXPECT_EQ(view.toolbar(), nullptr);
    QApplication::processEvents();
    // A second round of events, one more than the focused editor needs above, before the toolbar
    // is expected.
    QApplication::processEvents();
    EXPECT_NE(view.toolbar(), nullptr);
    view.editor->clearFocus();   // losing focus takes the whole overlay away
    QApplication::processEvents();
    EXPECT_EQ(view.raw().selectionOverlay(), nullptr);
}

TEST(RichEditorToolbar, CutFromTheToolbarDeletesAndAReadOnlyEditorOnlyCopies)
{
    EditorView view;
    // The range takes in the space after "lake", so the cut leaves "The froze" with a single space
    // between the words.
    view.controller.updateSelection(TextSelection(kParagraph + 4, kParagraph + 9));
    QApplication::processEvents();
    // True when the call put a toolbar up, false when it did not, as the second call shows.
    ASSERT_TRUE(view.raw().showToolbar());
    EXPECT_FALSE(view.raw().showToolbar());   // one is shown already
    view.pressToolbarButton(QStringLiteral("Cut"));
    EXPECT_EQ(view.memory->text, QStringLiteral("lake "));
    EXPECT_TRUE(view.text().startsWith(QStringLiteral("Winter came early\nThe froze")));
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(kParagraph + 4));
    EXPECT_EQ(view.toolbar(), nullptr);

    EditorView readOnly(kStory, {}, true);
    readOnly.controller.updateSelection(TextSelection(kParagraph + 4, kParagraph + 8));
    // Called directly because a read-only editor offers no such button. Its cut still copies the
    // text to the clipboard but deletes nothing.
    readOnly.raw().cutSelection(SelectionChangedCause::Toolbar);
    EXPECT_EQ(readOnly.memory->text, QStringLiteral("lake"));
    EXPECT_TRUE(readOnly.text().contains(QStringLiteral("The lake froze")));
    EXPECT_EQ(readOnly.raw().contextMenuButtonItems().size(), 2);   // copy and select all
}

// Hiding depends on what is showing. With no toolbar up, hideToolbar() changes nothing; with one
// up, it takes the handles away together with it. The overlay object itself outlives both calls,
// so the pointer taken at the start stays usable while the editor keeps its focus.
TEST(RichEditorToolbar, HidingWithoutAToolbarLeavesTheHandles)
{
    EditorView view;
    view.controller.updateSelection(TextSelection(kParagraph, kParagraph + 3));
    QApplication::processEvents();
    EditorTextSelectionOverlay *overlay = view.raw().selectionOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->handlesShown());
    EXPECT_FALSE(overlay->handlesVisible);   // the desktop draws no handles: the entries stay empty
    view.raw().hideToolbar();
    EXPECT_TRUE(overlay->handlesShown());
    ASSERT_TRUE(view.raw().showToolbar());
    view.raw().hideToolbar();
    EXPECT_FALSE(overlay->handlesShown());
    EXPECT_FALSE(overlay->toolbarShown());
}

// --- the selection delegate and the clipboard ---

TEST(RichEditorDelegate, KeyboardCopyKeepsTheSelectionAndPasteGoesInByKeyAndByDelegate)
{
    EditorView view;
    view.controller.updateSelection(TextSelection(kParagraph + 4, kParagraph + 8));
    EXPECT_TRUE(view.key(Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(view.memory->text, QStringLiteral("lake"));
    EXPECT_EQ(view.controller.selection(), TextSelection(kParagraph + 4, kParagraph + 8));

    const qsizetype mira = view.text().indexOf(QStringLiteral("Mira"));
    view.controller.updateSelection(TextSelection::collapsed(mira));
    EXPECT_TRUE(view.key(Qt::Key_V, Qt::ControlModifier));
    // The key press returns before the paste has finished, so the text is waited for and not read
    // at once.
    ASSERT_TRUE(waitFor([&] { return view.text().contains(QStringLiteral("lakeMira")); }));
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(mira + 4));

    view.memory->text = QStringLiteral("Snow. ");
    // pasteText() is a coroutine, and this runs the event loop until it is done. The caret stands
    // after the pasted "lake", so the new text goes between that and "Mira".
    QCoro::waitFor(view.raw().pasteText());
    EXPECT_TRUE(view.text().contains(QStringLiteral("lakeSnow. Mira")));

    EditorView readOnly(kStory, {}, true);
    readOnly.memory->text = QStringLiteral("x");
    QCoro::waitFor(readOnly.raw().pasteText());
    // A second, untouched editor supplies the story's plain text, so any change made by the paste
    // shows up.
    EXPECT_EQ(readOnly.text(), EditorView().text());
}

TEST(RichEditorDelegate, AValueGoesInAsOneEditAndSelectAllStopsBeforeTheLastLineBreak)
{
    EditorView view(R"json([{"insert":"Hello\n"}])json");
    // The value's text includes the final line break, so its offsets are the document's own and
    // the new value must end in a line break too.
    PlainTextEditingValue value = view.raw().textEditingValue();
    EXPECT_EQ(value.text, QStringLiteral("Hello\n"));
    value.text = QStringLiteral("Help\n");
    value.selection = TextSelection::collapsed(4);
    view.raw().setTextEditingValue(value, SelectionChangedCause::Keyboard);
    EXPECT_EQ(view.text(), QStringLiteral("Help\n"));
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(4));
    // "Hello" becomes "Help" by replacing "lo" with "p". If the removal and the insertion were
    // separate steps of history, a single undo could stop at a half-changed word.
    view.controller.undo();
    EXPECT_EQ(view.text(), QStringLiteral("Hello\n"));   // one edit, one undo

    view.raw().selectAll(SelectionChangedCause::Toolbar);
    // The text has six characters; the range ends at 5 so that the final line break stays outside
    // it.
    EXPECT_EQ(view.controller.selection(), TextSelection(0, 5));
}

TEST(RichEditorDelegate, BringIntoViewScrollsAtOnceToAFarPosition)
{
    QString lines;
    // The doubled backslash puts a backslash and an n into the JSON, which its parser reads as a
    // line break. A real line break inside a JSON string would be invalid.
    for (int i = 0; i < 80; ++i)
        lines += QStringLiteral("Line %1 of a long chapter\\n").arg(i);
    // Kept in a variable because the view is given a bare pointer into these bytes.
    const QByteArray json = QStringLiteral(R"([{"insert":"%1"}])").arg(lines).toUtf8();
    EditorView view(json.constData());
    const qsizetype far = view.text().indexOf(QStringLiteral("Line 70"));
    // No events are run between this call and the checks, so the scrolling has to be complete when
    // it returns.
    view.raw().bringIntoView({far});
    const QRectF caret = view.raw().renderEditor().getLocalRectForCaret({far});
    const QPointF shown = view.raw().fromEditor(caret.topLeft());
    EXPECT_GT(view.raw().verticalScrollBar()->value(), 0);
    EXPECT_GE(shown.y(), 0);
    // One pixel of tolerance for rounding between the editor's fractional coordinates and the
    // viewport's whole ones.
    EXPECT_LE(shown.y() + caret.height(), view.viewport()->height() + 1);
}

// A move that keeps the ends in order replaces one end and leaves the other; a move that would
// cross has no value, so the caller has nothing to apply.
TEST(RichEditorOverlay, AHandleDragNeverCrossesTheOtherEnd)
{
    using P = TextSelectionHandlePosition;
    const TextSelection forward(4, 10);
    EXPECT_EQ(selectionForHandleDrag(forward, P::Start, {2}), TextSelection(2, 10));
    EXPECT_EQ(selectionForHandleDrag(forward, P::End, {12}), TextSelection(4, 12));
    EXPECT_EQ(selectionForHandleDrag(forward, P::Start, {11}), std::nullopt);
    // Meeting the other end counts as crossing: the range 4 to 10 would collapse to a caret at 4.
    EXPECT_EQ(selectionForHandleDrag(forward, P::End, {4}), std::nullopt);
    const TextSelection backward(10, 4);   // the start handle sits on the extent
    // In a backward selection the start handle moves the extent, so the base stays at 10 and the
    // direction is kept.
    EXPECT_EQ(selectionForHandleDrag(backward, P::Start, {2}), TextSelection(10, 2));
    EXPECT_EQ(selectionForHandleDrag(backward, P::Start, {11}), std::nullopt);
    // A caret has no other end to cross, so both ends move together.
    EXPECT_EQ(selectionForHandleDrag(TextSelection::collapsed(3), P::Start, {7}), TextSelection::collapsed(7));
    EXPECT_EQ(toString(P::End), QStringLiteral("_TextSelectionHandlePosition.end"));
}

// --- the view and its configuration ---

TEST(RichEditorView, TheLastEditorBuiltForAControllerGivesItsConfigurationAndEachHasItsOwnKey)
{
    EditorView view;
    EXPECT_FALSE(view.controller.editorConfig() == nullptr);
    ASSERT_TRUE(view.controller.document().searchConfig());
    EXPECT_EQ(toString(view.controller.document().searchConfig()->searchEmbedMode), QStringLiteral("SearchEmbedMode.none"));

    RichEditorConfig second;
    second.placeholder = QStringLiteral("Second");
    // A second editor on the same controller. It is declared after the view and so is destroyed
    // before the controller it refers to.
    RichEditor other(view.controller, second);
    EXPECT_EQ(view.controller.editorConfig()->placeholder, QStringLiteral("Second"));
    EXPECT_NE(other.editorKey(), view.editor->editorKey());
    EXPECT_EQ(view.editor->editorKey()->currentState, &view.raw());

    // A shared key finds the editor built with it last; an empty one is an error with its text.
    RichEditorConfig keyed;
    keyed.editorKey = std::make_shared<EditorKey>();
    RichEditor keyedEditor(view.controller, keyed);
    EXPECT_EQ(keyed.editorKey->currentState, &keyedEditor.rawEditor());
    // Cleared by hand to bring about the state of a key that no editor stands behind.
    keyed.editorKey->currentState = nullptr;
    try {
        (void)keyedEditor.requireEditorCurrentState();
        // Reached only if the call returned normally; a missing exception would otherwise let the
        // test pass.
        FAIL() << "no error";
    } catch (const StateError &error) {
        // The text after the number sign identifies one key, so only the fixed start and end of
        // the message are compared.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("The EditorState is null, ensure the [GlobalKey#")));
        EXPECT_TRUE(error.message().endsWith(QStringLiteral(" is associated correctly with RichRawEditor.")));
    }
}

// Builds its own widgets because the editor sits in an outer scroll area here. The controller
// comes first, so the area, which owns the column and the editor in it, is destroyed before it.
TEST(RichEditorView, AsASceneItGrowsWithItsTextInsideTheOuterView)
{
    RichController controller(std::make_shared<Document>(documentOf(kStory)), std::make_shared<SharedClipboard>());
    QScrollArea area;
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    RichEditorConfig config;
    config.scrollable = false;
    auto *scene = new RichEditor(controller, config);
    layout->addWidget(scene);
    // Takes up the spare height. Without it the editor could be stretched to fill the view, and
    // its height would say nothing about its text.
    layout->addStretch(1);
    area.setWidget(column);
    area.setWidgetResizable(true);
    area.resize(480, 300);
    area.show();
    QApplication::processEvents();
    const int before = scene->height();
    EXPECT_GT(before, 60);
    EXPECT_EQ(scene->rawEditor().verticalScrollBar()->maximum(), 0);   // the outer view scrolls, not the scene
    Delta more;
    // Skips everything but the final line break. The inserted text starts with a break of its own,
    // so three lines follow the last paragraph and the old final break ends the last of them.
    more.retain(controller.document().length() - 1);
    more.insert(QStringLiteral("\nAnother line.\nAnd one more.\nAnd the last."));
    controller.compose(more, ChangeSource::Local);
    // The new height arrives with a later layout pass, so it is waited for.
    ASSERT_TRUE(waitFor([&] { return scene->height() > before; }));
}

TEST(RichEditorView, ThePlatformDecidesTheCaretAndSelectionLook)
{
    StyleTheme theme;
    theme.primary = QColor(0x1565C0);
    const PlatformLook standard = platformLook(theme, std::nullopt, 2.0);
    EXPECT_EQ(standard.selectionControls, SelectionControlsKind::Standard);
    EXPECT_EQ(standard.cursorStyle.color, theme.primary);
    EXPECT_EQ(standard.cursorStyle.backgroundColor, QColor(0x9E9E9E));
    EXPECT_EQ(standard.cursorStyle.width, 2.0);
    // All four in one expression: it is false only when none of them is set.
    EXPECT_FALSE(standard.cursorStyle.radius || standard.cursorStyle.offset || standard.cursorStyle.opacityAnimates ||
                 standard.cursorStyle.paintAboveText);
    EXPECT_NEAR(standard.selectionColor.alphaF(), 0.4, 0.01);
    // rgb() leaves the alpha out, so this compares the colour alone; the transparency was checked
    // just before, with a tolerance since alpha is not stored as an exact 0.4.
    EXPECT_EQ(standard.selectionColor.rgb(), theme.primary.rgb());

    theme.applePlatform = true;
    // The ambient theme's cursor colour wins over the theme's primary one, which is the fallback
    // when no ambient theme is given.
    TextSelectionTheme ambient;
    ambient.cursorColor = QColor(Qt::red);
    const PlatformLook apple = platformLook(theme, ambient, 2.0);
    EXPECT_EQ(apple.selectionControls, SelectionControlsKind::Apple);
    EXPECT_EQ(apple.cursorStyle.color, QColor(Qt::red));
    EXPECT_EQ(apple.cursorStyle.radius, 2.0);
    EXPECT_EQ(apple.cursorStyle.offset, QPointF(-1.0, 0));
    EXPECT_TRUE(apple.cursorStyle.opacityAnimates && apple.cursorStyle.paintAboveText);

    RichEditorConfig config;
    config.padding = QMarginsF(8, 8, 8, 8);
    const RichRawEditorConfig raw = RichEditor::rawConfig(config, standard);
    EXPECT_TRUE(raw.showCursor);   // none means shown
    EXPECT_EQ(raw.padding, config.padding);
    EXPECT_EQ(raw.cursorStyle, standard.cursorStyle);
}

// One row per option: its default, and copyWith giving it a value while the others stay.
struct OptionCase
{
    const char *name;
    std::function<bool(const RichEditorConfig &)> isDefault;
    RichEditorConfigPatch patch;
    std::function<bool(const RichEditorConfig &)> isPatched;
};
class RichEditorConfigOption : public ::testing::TestWithParam<OptionCase> {};
// Checks three things for each option: a fresh configuration has the default, the patch sets its
// field, and an empty patch changes nothing.
TEST_P(RichEditorConfigOption, HasItsDefaultAndCopyWithReplacesOnlyIt)
{
    const OptionCase &row = GetParam();
    RichEditorConfig base;
    // Works as a marker: if copyWith() dropped a field the patch does not name, this list would
    // come back empty.
    base.customLinkPrefixes = {QStringLiteral("brevadine:")};   // a value the rows leave alone
    EXPECT_TRUE(row.isDefault(RichEditorConfig()));
    const RichEditorConfig copy = base.copyWith(row.patch);
    EXPECT_TRUE(row.isPatched(copy));
    if (std::string(row.name) != "customLinkPrefixes") {
        EXPECT_EQ(copy.customLinkPrefixes, base.customLinkPrefixes);
    }
    // The marker makes the base differ from the defaults in that one field, so its own row is
    // excused here and in the check above.
    EXPECT_TRUE(row.isDefault(base.copyWith({})) || std::string(row.name) == "customLinkPrefixes");
}
// Writes one row from a field name, which becomes the test's name as well. The checks are bodies
// of lambdas and must call the configuration c. The patch is built by a lambda called on the spot,
// since the field is assigned by name. A comma in an argument must stand inside parentheses,
// because braces do not hold a macro argument together.
#define OPTION_ROW(field, defaultCheck, value, patchedCheck)                                                           \
    OptionCase{#field, [](const RichEditorConfig &c) { return defaultCheck; },                                          \
               [] { RichEditorConfigPatch p; p.field = value; return p; }(), [](const RichEditorConfig &c) { return patchedCheck; }}
// The test names come from the fields, so a field can have only one row. For an optional field
// such as showCursor, the negation means that no value is set, not that it is false; the patched
// check compares with false, which an empty optional does not equal.
INSTANTIATE_TEST_SUITE_P(Options, RichEditorConfigOption, ::testing::Values(
    OPTION_ROW(placeholder, !c.placeholder, QStringLiteral("Write here"), c.placeholder == QStringLiteral("Write here")),
    OPTION_ROW(padding, c.padding.isNull(), QMarginsF(1, 2, 3, 4), c.padding == QMarginsF(1, 2, 3, 4)),
    OPTION_ROW(autoFocus, !c.autoFocus, true, c.autoFocus),
    OPTION_ROW(showCursor, !c.showCursor, false, c.showCursor == false),
    OPTION_ROW(scrollable, c.scrollable, false, !c.scrollable),
    OPTION_ROW(scrollBottomInset, c.scrollBottomInset == 0.0, 12.0, c.scrollBottomInset == 12.0),
    OPTION_ROW(checkBoxReadOnly, !c.checkBoxReadOnly, true, c.checkBoxReadOnly == true),
    OPTION_ROW(disableClipboard, !c.disableClipboard, true, c.disableClipboard),
    OPTION_ROW(enableAlwaysIndentOnTab, !c.enableAlwaysIndentOnTab, true, c.enableAlwaysIndentOnTab),
    OPTION_ROW(onTapOutsideEnabled, c.onTapOutsideEnabled, false, !c.onTapOutsideEnabled),
    OPTION_ROW(readOnlyMouseCursor, c.readOnlyMouseCursor == Qt::IBeamCursor, Qt::ArrowCursor, c.readOnlyMouseCursor == Qt::ArrowCursor),
    OPTION_ROW(enableInteractiveSelection, c.enableInteractiveSelection, false, !c.enableInteractiveSelection),
    OPTION_ROW(enableSelectionToolbar, c.enableSelectionToolbar, false, !c.enableSelectionToolbar),
    OPTION_ROW(maxContentWidth, !c.maxContentWidth, 600.0, c.maxContentWidth == 600.0),
    OPTION_ROW(expands, !c.expands, true, c.expands),
    OPTION_ROW(textCapitalization, c.textCapitalization == TextCapitalization::Sentences, TextCapitalization::None,
               c.textCapitalization == TextCapitalization::None),
    OPTION_ROW(keyboardAppearance, !c.keyboardAppearance, Brightness::Dark, c.keyboardAppearance == Brightness::Dark),
    OPTION_ROW(floatingCursorDisabled, !c.floatingCursorDisabled, true, c.floatingCursorDisabled),
    OPTION_ROW(detectWordBoundary, c.detectWordBoundary, false, !c.detectWordBoundary),
    OPTION_ROW(customLinkPrefixes, c.customLinkPrefixes.isEmpty(), QStringList{QStringLiteral("x:")},
               c.customLinkPrefixes == QStringList{QStringLiteral("x:")}),
    OPTION_ROW(editorKey, !c.editorKey, std::make_shared<EditorKey>(), c.editorKey != nullptr),
    OPTION_ROW(requestKeyboardFocusOnCheckListChanged, !c.requestKeyboardFocusOnCheckListChanged, true,
               c.requestKeyboardFocusOnCheckListChanged),
    OPTION_ROW(textInputAction, c.textInputAction == TextInputAction::Newline, TextInputAction::Done,
               c.textInputAction == TextInputAction::Done),
    OPTION_ROW(enableScribble, !c.enableScribble, true, c.enableScribble),
    OPTION_ROW(searchConfig, c.searchConfig == RichSearchConfig{}, RichSearchConfig{}, c.searchConfig == RichSearchConfig{}),
    OPTION_ROW(linkActionPickerDelegate, c.linkActionPickerDelegate(QString(), nullptr) == LinkMenuAction::None,
               [](const QString &, const Node *) { return LinkMenuAction::None; }, bool(c.linkActionPickerDelegate)),
    OPTION_ROW(minHeight, !c.minHeight, 40.0, c.minHeight == 40.0),
    OPTION_ROW(maxHeight, !c.maxHeight, 400.0, c.maxHeight == 400.0),
    OPTION_ROW(textSelectionControls, !c.textSelectionControls, SelectionControlsKind::Apple,
               c.textSelectionControls == SelectionControlsKind::Apple),
    OPTION_ROW(scribbleAreaInsets, !c.scribbleAreaInsets, QMarginsF(), c.scribbleAreaInsets.has_value()),
    OPTION_ROW(onKeyPressed, !c.onKeyPressed, [](QKeyEvent *, const Node *) { return std::optional<bool>(); },
               bool(c.onKeyPressed))),
    [](const auto &info) { return std::string(info.param.name); });
#undef OPTION_ROW

// A patch has two levels for an optional option. An unset field means leave it alone, while a
// field set to an empty optional means clear it.
TEST(RichEditorConfigCopy, AnOptionalOptionGivenEmptyIsCleared)
{
    RichEditorConfig config;
    config.placeholder = QStringLiteral("Title");
    config.maxContentWidth = 700;
    RichEditorConfigPatch clear;
    // The typed empty optional matters: assigning std::nullopt would unset the patch field itself,
    // and the placeholder would stay "Title".
    clear.placeholder = std::optional<QString>();
    const RichEditorConfig cleared = config.copyWith(clear);
    EXPECT_FALSE(cleared.placeholder);
    EXPECT_EQ(cleared.maxContentWidth, 700.0);
}

// --- screenshot ---

TEST(RichEditorScreenshot, ASelectionWithItsToolbar)
{
    RichEditorConfig config;
    config.padding = QMarginsF(16, 12, 16, 12);
    EditorView view(kStory, config);
    view.window.resize(520, 300);
    // Lets the layout settle at the new size before any point is computed from it.
    QApplication::processEvents();
    view.clock->advance(400);
    const QPoint word = view.pointAt(kParagraph + 5);
    view.click(word);
    view.clock->advance(100);
    view.click(word);   // a double click: "lake"
    // Stops here if the selection is wrong, so that no picture of another state is saved.
    ASSERT_EQ(view.controller.selection(), TextSelection(kParagraph + 4, kParagraph + 8));
    view.click(word, {}, Qt::RightButton);
    QApplication::processEvents();
    ASSERT_NE(view.toolbar(), nullptr);
    const QImage image = view.window.grab().toImage();
    const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    // Creates the directory itself with any missing parents, and succeeds if it is there already.
    // Saving an image does not create directories.
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    // The picture is compared with nothing: the test passes once the file is written, replacing
    // one of the same name.
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("rich_editor_selection_toolbar.png"))));
}

} // namespace
} // namespace editor_test
