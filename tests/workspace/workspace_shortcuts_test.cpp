// tests/workspace/workspace_shortcuts_test.cpp: the workspace's key table, offscreen, with the
// keys typed into a widget of the window as an author types them: which keys are handled (the
// widget never sees those), what each does to the tabs, the tree, distraction-free mode and the
// writing toolbar's requests; Ctrl+Tab past a tab widget; AltGr's characters left to the editor.
#include "app/state/navigation_state.h"
#include "app/workspace/workspace_requests.h"
#include "app/workspace/workspace_shortcuts.h"
#include "tests/support/case_row_printer.h"
#include "tests/workspace/controller_fixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

using namespace testing;
using testing_support::PrintTo;

// Stands for the editor with the focus: it keeps every key press that reaches it.
class KeyProbe : public QWidget
{
public:
    // StrongFocus lets the probe take the focus by click as well as by Tab, as a text editor does.
    explicit KeyProbe(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    // Key codes in order of arrival, without modifiers or text. The modifier keys that QTest
    // presses by themselves land here too.
    QList<int> pressed;
protected:
    // The base class is not called, so the event stays accepted and goes no further up to the
    // window. Tab with Ctrl or Alt arrives here as well, because QWidget moves the focus only for
    // a Tab without them; the ctrl_alt_tab row relies on that.
    void keyPressEvent(QKeyEvent *event) override { pressed << event->key(); }
};

// The kind of tab opened last, which is the active one when the key comes. Scene and plot are
// apart because the same chord can be taken beside one and left alone beside the other, as
// Ctrl+Alt+S is.
enum class Active { none, scene, plot, note };

// Rows fill these fields by position, so a field put in the middle shifts the values of every row.
// The defaults at the end describe a key that changes nothing: three tabs, no request, the tree
// open and distraction-free mode off.
struct KeyCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores only.
    const char *name;
    Active active;
    bool distractionFree;
    int key;
    Qt::KeyboardModifiers modifiers;
    // With Ctrl+Alt the text decides: backslash without text toggles the rail, and the same key
    // with a backslash as its text is left to the editor.
    QString text;     // what the key types; empty: none
    // True means only that the probe did not get the key. Ctrl+W without a tab and Ctrl+5 with
    // three tabs are handled although nothing changes.
    bool handled;
    // What it did, read off the workspace afterwards.
    std::optional<int> activeTab;   // index in layout order; none: unchanged from the last opened
    int tabs = 3;
    // Several requests would be joined by a space, in the order in which requestsMade() asks for
    // them.
    QString requests;   // "search", "comments", "trackChanges", "toggle", "tool:N"; empty: none
    bool treeCollapsed = false;
    bool distractionFreeAfter = false;
};

// Tests call host() first, then open their tabs, then send keys to a widget of the window. What
// the keys did is read from the workspace, the container and the requests, not from the shortcuts
// object.
class ShortcutsFixture : public Controller
{
protected:
    // The window is shown before the probe asks for the focus, and the events are processed before
    // returning, so that showing and focusing are over when the first key is sent.
    void host(WorkspaceController &workspace)
    {
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        probe = new KeyProbe(window.get());
        column->addWidget(probe);
        shortcuts = new WorkspaceShortcuts(container, workspace, requests, window.get());
        window->resize(400, 300);
        window->show();
        probe->setFocus();
        QApplication::processEvents();
    }
    // Leaves three tabs with the last one active, at index 2. From there Ctrl+Tab has to wrap to
    // 0, Ctrl+Shift+Tab goes to 1 and Ctrl+2 also goes to 1, so each of them visibly moves.
    void open(WorkspaceController &workspace, Active active)
    {
        if (active == Active::none)
            return;
        workspace.openTab(noteTab("a"));
        workspace.openTab(noteTab("b"));
        // The plot's id is random because no row compares it; only the kind of the tab matters to
        // the table.
        const WorkspaceTab last = active == Active::scene ? sceneTab(0)
                                  : active == Active::plot ? WorkspaceTab(WorkspaceTabKind::plot, Uuid::random().toString(), QStringLiteral("Plot"))
                                                           : noteTab("c");
        workspace.openTab(last);
    }
    // Reads the values the requests hold now and clears none of them, so it tells what was asked
    // for since the fixture was made. With no request the list is empty and the result is an empty
    // string.
    QString requestsMade() const
    {
        QStringList made;
        if (requests.openSearch().value())
            made << QStringLiteral("search");
        if (requests.openComments().value())
            made << QStringLiteral("comments");
        if (requests.openTrackChanges().value())
            made << QStringLiteral("trackChanges");
        if (requests.toggleToolbar().value())
            made << QStringLiteral("toggle");
        // The tool is written as its index, so the table's "tool:7" and "tool:10" follow the
        // numbering of writingToolIndex() and have to change with it.
        if (const std::optional<OpenToolRecord> &tool = requests.openTool().value())
            made << QStringLiteral("tool:%1").arg(writingToolIndex(tool->tool));
        return made.join(u' ');
    }

    WorkspaceRequests requests;
    std::unique_ptr<QWidget> window;
    // Owned by the window and null until host() has run.
    KeyProbe *probe = nullptr;
    WorkspaceShortcuts *shortcuts = nullptr;
    // The window goes first, and its child widgets with it, while the requests and the base
    // fixture still exist.
    ~ShortcutsFixture() override { window.reset(); }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one the fixture already has through Controller.
class KeyTable : public ShortcutsFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, HandlesTheKeysOfTheTableAndLeavesTheRest)
{
    const KeyCase &row = GetParam();
    WorkspaceController &workspace = controller();
    host(workspace);
    open(workspace, row.active);
    // Taken after the tabs are open and before the key, as the baseline for rows that name no
    // active tab.
    const std::optional<QString> activeBefore = workspace.state().activeTabId;
    if (row.distractionFree)
        distractionFreeModeProvider.notifier(container).toggle();

    // The text is passed even when it is empty, because a Ctrl+Alt chord that carries text counts
    // as a typed character and would be left to the editor.
    QTest::sendKeyEvent(QTest::Click, probe, Qt::Key(row.key), row.text, row.modifiers);

    EXPECT_EQ(!probe->pressed.contains(row.key), row.handled);   // Ctrl and the others reach it first
    const QStringList ids = workspace.layout().itemIds();
    // A row without tabs expects 0 here, whatever its own count says; ctrl_w_without_a_tab keeps
    // the default 3.
    EXPECT_EQ(int(ids.size()), row.active == Active::none ? 0 : row.tabs);
    // The index refers to the order after the key. value() gives an empty string for an index out
    // of range, so a missing tab fails the comparison instead of stopping the run. A row that
    // leaves two tabs names no active one, and then none is compared.
    if (row.activeTab)
        EXPECT_EQ(workspace.state().activeTabId, ids.value(*row.activeTab));
    else if (row.tabs == 3)
        EXPECT_EQ(workspace.state().activeTabId, activeBefore);
    // Compared for unhandled keys as well: a key left to the editor must not have asked for
    // anything, collapsed the tree or switched the mode on its way.
    EXPECT_EQ(requestsMade(), row.requests);
    EXPECT_EQ(container.read(treeCollapsedProvider), row.treeCollapsed);
    EXPECT_EQ(container.read(distractionFreeModeProvider), row.distractionFreeAfter);
}

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
// AltGr arrives as this same pair on Windows, which is why the AltGr rows use it and differ from
// the real chords only by their text.
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

// Many rows stand beside a near miss: Ctrl+W and Ctrl+Shift+W, Ctrl+F beside a scene and beside a
// note, Ctrl+5 on the main row and on the keypad. An empty pair of braces means no text in the
// text column and no named tab in the active tab column.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::Values(
    KeyCase{"esc_leaves_distraction_free", Active::note, true, Qt::Key_Escape, Qt::NoModifier, {}, true},
    KeyCase{"esc_outside_distraction_free", Active::note, false, Qt::Key_Escape, Qt::NoModifier, {}, false},
    KeyCase{"ctrl_alt_backslash_toggles_the_rail", Active::note, false, Qt::Key_Backslash, kCtrlAlt, {}, true, {}, 3, QStringLiteral("toggle")},
    KeyCase{"ctrl_alt_s_beside_a_scene_asks_for_search", Active::scene, false, Qt::Key_S, kCtrlAlt, {}, true, {}, 3, QStringLiteral("tool:7")},
    KeyCase{"ctrl_alt_comma_asks_for_settings", Active::scene, false, Qt::Key_Comma, kCtrlAlt, {}, true, {}, 3, QStringLiteral("tool:10")},
    KeyCase{"ctrl_alt_s_beside_a_plot", Active::plot, false, Qt::Key_S, kCtrlAlt, {}, false},
    KeyCase{"ctrl_alt_other_key", Active::scene, false, Qt::Key_Z, kCtrlAlt, {}, false},
    KeyCase{"ctrl_alt_tab", Active::note, false, Qt::Key_Tab, kCtrlAlt, {}, false},
    KeyCase{"altgr_q_types_an_at_sign", Active::scene, false, Qt::Key_Q, kCtrlAlt, QStringLiteral("@"), false},
    KeyCase{"altgr_backslash_is_typed", Active::scene, false, Qt::Key_Backslash, kCtrlAlt, QStringLiteral("\\"), false},
    KeyCase{"ctrl_tab_cycles_on", Active::note, false, Qt::Key_Tab, kCtrl, {}, true, 0},
    KeyCase{"ctrl_shift_tab_arrives_as_backtab", Active::note, false, Qt::Key_Backtab, kCtrlShift, {}, true, 1},
    KeyCase{"ctrl_w_closes_the_active_tab", Active::note, false, Qt::Key_W, kCtrl, {}, true, std::nullopt, 2},
    KeyCase{"ctrl_w_without_a_tab", Active::none, false, Qt::Key_W, kCtrl, {}, true},
    KeyCase{"ctrl_shift_w", Active::note, false, Qt::Key_W, kCtrlShift, {}, false},
    KeyCase{"meta_w_is_ctrl_w", Active::note, false, Qt::Key_W, Qt::MetaModifier, {}, true, std::nullopt, 2},
    KeyCase{"ctrl_backslash_collapses_the_tree", Active::note, false, Qt::Key_Backslash, kCtrl, {}, true, {}, 3, {}, true},
    KeyCase{"ctrl_shift_backslash", Active::note, false, Qt::Key_Backslash, kCtrlShift, {}, false},
    KeyCase{"ctrl_shift_f_enters_distraction_free", Active::note, false, Qt::Key_F, kCtrlShift, {}, true, {}, 3, {}, false, true},
    KeyCase{"ctrl_f_beside_a_scene_asks_for_search", Active::scene, false, Qt::Key_F, kCtrl, {}, true, {}, 3, QStringLiteral("search")},
    KeyCase{"ctrl_f_beside_a_note", Active::note, false, Qt::Key_F, kCtrl, {}, false},
    KeyCase{"ctrl_shift_t_asks_for_track_changes", Active::scene, false, Qt::Key_T, kCtrlShift, {}, true, {}, 3, QStringLiteral("trackChanges")},
    KeyCase{"ctrl_shift_c_asks_for_comments", Active::scene, false, Qt::Key_C, kCtrlShift, {}, true, {}, 3, QStringLiteral("comments")},
    KeyCase{"ctrl_shift_c_beside_a_plot", Active::plot, false, Qt::Key_C, kCtrlShift, {}, false},
    KeyCase{"ctrl_2_jumps_to_the_second_tab", Active::note, false, Qt::Key_2, kCtrl, {}, true, 1},
    KeyCase{"ctrl_shift_2_as_well", Active::note, false, Qt::Key_2, kCtrlShift, {}, true, 1},
    KeyCase{"ctrl_5_with_three_tabs_does_nothing", Active::note, false, Qt::Key_5, kCtrl, {}, true},
    KeyCase{"ctrl_5_on_the_keypad", Active::note, false, Qt::Key_5, kCtrl | Qt::KeypadModifier, {}, false},
    KeyCase{"a_plain_letter", Active::scene, false, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"), false}),
    [](const auto &info) { return std::string(info.param.name); });

// Ctrl+Shift with a digit of the main row as keyboards send it: the key and text are what the
// layout makes of the shifted key, the native codes name the physical key.
struct DigitCase
{
    const char *name;
    KeyboardSystem system;
    int key;
    QString text;
    // In the Xkb rows the digit 1 has code 10 and the index is the code less 10: 12 gives 2 and 18
    // gives 8. Code 19 is the 0 key, which is no jump.
    quint32 scanCode;
    // In the Windows rows 0x31 is index 0 and 0x33 is index 2, while the numpad's 0x61 lies
    // outside. The Mac rows follow no plain offset: 0x13 is index 1 but 0x17 is index 4. Under Xkb
    // this is the typed symbol, 0x21 for an exclamation mark, and does not tell the physical key.
    quint32 virtualKey;
    std::optional<int> tabIndex;   // none: not the jump
    Qt::KeyboardModifiers modifiers = kCtrlShift;
};

// Shift and Control in X11's modifier mask.
constexpr quint32 kXkbCtrlShift = 0x5;

// Builds the event by hand, because the native codes are what these tests are about. One row gives
// the override, the press and the release the same key data.
QKeyEvent digitEvent(QEvent::Type type, const DigitCase &row)
{
    return QKeyEvent(type, row.key, row.modifiers, row.scanCode, row.virtualKey,
                     row.system == KeyboardSystem::Xkb ? kXkbCtrlShift : 0, row.text);
}

class LayoutDigits : public ::testing::TestWithParam<DigitCase> {};

TEST_P(LayoutDigits, JumpByThePhysicalKeyWhateverTheLayoutTypes)
{
    const DigitCase &row = GetParam();
    // The keyboard system comes in through the context instead of from the platform, so the rows
    // of all three systems run on any machine, without a window or a workspace.
    const std::optional<WorkspaceKeyDecision> decision =
        decideWorkspaceKey(digitEvent(QEvent::KeyPress, row), WorkspaceKeyContext{.keyboard = row.system});
    // Such a row only rules out the jump; no decision at all or a different action both pass.
    if (!row.tabIndex) {
        EXPECT_FALSE(decision && decision->action == WorkspaceKeyAction::jumpToTab);
        return;
    }
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->action, WorkspaceKeyAction::jumpToTab);
    EXPECT_EQ(decision->tabIndex, *row.tabIndex);
}

// Named, unlike the rows written in the table, because the test that sends whole key sequences
// through the window uses these three too.
const DigitCase kUsXkbShift1{"us_xkb_shift_1_types_exclam", KeyboardSystem::Xkb, Qt::Key_Exclam, QStringLiteral("!"), 10, 0x21, 0};
const DigitCase kDeXkbShift2{"de_xkb_shift_2_types_quote", KeyboardSystem::Xkb, Qt::Key_QuoteDbl, QStringLiteral("\""), 11, 0x22, 1};
const DigitCase kDeXkbShift3{"de_xkb_shift_3_types_section", KeyboardSystem::Xkb, Qt::Key_section, QStringLiteral("\u00A7"), 12, 0xA7, 2};

// The last row carries no native codes, and there the key itself, Key_1, has to be enough for
// index 0. The keypad rows have that same key and must not jump.
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutDigits, ::testing::Values(
    kUsXkbShift1, kDeXkbShift2, kDeXkbShift3,
    DigitCase{"us_xkb_shift_9_types_paren", KeyboardSystem::Xkb, Qt::Key_ParenLeft, QStringLiteral("("), 18, 0x28, 8},
    DigitCase{"de_xkb_shift_7_types_slash", KeyboardSystem::Xkb, Qt::Key_Slash, QStringLiteral("/"), 16, 0x2F, 6},
    DigitCase{"fr_xkb_unshifted_1_types_ampersand", KeyboardSystem::Xkb, Qt::Key_Ampersand, QStringLiteral("&"), 10, 0x26, 0,
              Qt::ControlModifier},
    DigitCase{"de_xkb_shift_0_types_equals", KeyboardSystem::Xkb, Qt::Key_Equal, QStringLiteral("="), 19, 0x3D, std::nullopt},
    DigitCase{"xkb_keypad_1", KeyboardSystem::Xkb, Qt::Key_1, QStringLiteral("1"), 87, 0xFFB1, std::nullopt,
              Qt::ControlModifier | Qt::KeypadModifier},
    DigitCase{"us_windows_shift_1", KeyboardSystem::Windows, Qt::Key_Exclam, QString(), 0x02, 0x31, 0},
    DigitCase{"de_windows_shift_3", KeyboardSystem::Windows, Qt::Key_section, QString(), 0x04, 0x33, 2},
    DigitCase{"windows_numpad_1", KeyboardSystem::Windows, Qt::Key_1, QString(), 0x4F, 0x61, std::nullopt,
              Qt::ControlModifier | Qt::KeypadModifier},
    DigitCase{"us_mac_shift_5", KeyboardSystem::Mac, Qt::Key_Percent, QStringLiteral("%"), 0, 0x17, 4},
    DigitCase{"de_mac_shift_2", KeyboardSystem::Mac, Qt::Key_QuoteDbl, QStringLiteral("\""), 0, 0x13, 1},
    DigitCase{"mac_keypad_1", KeyboardSystem::Mac, Qt::Key_1, QStringLiteral("1"), 0, 0x53, std::nullopt,
              Qt::ControlModifier | Qt::KeypadModifier},
    DigitCase{"made_by_a_program_shift_1", KeyboardSystem::Xkb, Qt::Key_1, QString(), 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

class Shortcuts : public ShortcutsFixture {};

TEST_F(Shortcuts, CtrlShiftDigitsOfUsAndGermanKeyboardsJumpAndNeverReachTheEditor)
{
    WorkspaceController &workspace = controller();
    host(workspace);
    for (const char *id : {"a", "b", "c"})
        workspace.openTab(noteTab(id));
    const QStringList ids = workspace.layout().itemIds();
    // The order makes each jump a visible change: from index 2 to 0, then to 2, then to 1.
    for (const DigitCase &row : {kUsXkbShift1, kDeXkbShift3, kDeXkbShift2}) {   // the third tab is active at first
        SCOPED_TRACE(row.name);
        // As the window system delivers them: the override first, then the press and release.
        QKeyEvent override = digitEvent(QEvent::ShortcutOverride, row);
        // With the flag cleared at the start, an accepted override shows that something on the way
        // to the probe claimed the key. Qt then delivers it as a press instead of firing a
        // shortcut.
        override.ignore();
        QApplication::sendEvent(probe, &override);
        EXPECT_TRUE(override.isAccepted());
        QKeyEvent press = digitEvent(QEvent::KeyPress, row);
        QApplication::sendEvent(probe, &press);
        QKeyEvent release = digitEvent(QEvent::KeyRelease, row);
        QApplication::sendEvent(probe, &release);
        EXPECT_EQ(workspace.state().activeTabId, ids[*row.tabIndex]);
    }
    // The list can be empty here, since sendEvent() delivers just the events built above and no
    // separate presses of Ctrl and Shift.
    EXPECT_TRUE(probe->pressed.isEmpty());
}

TEST_F(Shortcuts, AskingTwiceForOneToolSendsTwoRequests)
{
    WorkspaceController &workspace = controller();
    host(workspace);
    workspace.openTab(sceneTab(0));
    std::vector<OpenToolRecord> heard;
    // Each change is recorded as it happens, because the request itself holds only its latest
    // value.
    QObject::connect(&requests.openTool(), &OpenToolRequest::changed, [&] { heard.push_back(*requests.openTool().value()); });
    // No text, as a real keyboard sends Ctrl+Alt with a letter (QTest would add the letter).
    QTest::sendKeyEvent(QTest::Click, probe, Qt::Key_G, QString(), kCtrlAlt);
    QTest::sendKeyEvent(QTest::Click, probe, Qt::Key_G, QString(), kCtrlAlt);
    ASSERT_EQ(heard.size(), 2U);
    EXPECT_EQ(heard[0].tool, WritingTool::goals);
    EXPECT_EQ(heard[1].tool, WritingTool::goals);
    // The tool is the same both times, so the nonce is all that tells the second request from the
    // first.
    EXPECT_NE(heard[0].nonce, heard[1].nonce);
}

TEST_F(Shortcuts, CtrlTabReachesTheWorkspacePastATabWidgetAndHeldItCyclesOn)
{
    WorkspaceController &workspace = controller();
    host(workspace);
    for (const char *id : {"a", "b", "c"})
        workspace.openTab(noteTab(id));
    // A tab widget with the focus takes Ctrl+Tab for its own pages, and a widget's shortcut
    // would take Ctrl+W: the workspace comes first.
    auto *pages = new QTabWidget(window.get());
    // Two pages are needed: with only one, Ctrl+Tab could not move the tab widget and the check of
    // its current page would prove nothing.
    pages->addTab(new QWidget, QStringLiteral("One"));
    pages->addTab(new QWidget, QStringLiteral("Two"));
    window->layout()->addWidget(pages);
    auto *own = new QAction(pages);
    own->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    own->setShortcutContext(Qt::WindowShortcut);
    int ownFired = 0;
    QObject::connect(own, &QAction::triggered, [&] { ++ownFired; });
    pages->addAction(own);
    pages->show();
    pages->setFocus();
    QApplication::processEvents();
    const QStringList ids = workspace.layout().itemIds();

    // The third tab is active, so one step on wraps to the first, and the step back below wraps to
    // the third again.
    QTest::keyClick(pages, Qt::Key_Tab, kCtrl);
    EXPECT_EQ(workspace.state().activeTabId, ids[0]);
    EXPECT_EQ(pages->currentIndex(), 0);
    QTest::keyClick(pages, Qt::Key_Backtab, kCtrlShift);
    EXPECT_EQ(workspace.state().activeTabId, ids[2]);

    // Held down: every repeat is a press of its own.
    for (int n = 0; n < 4; ++n) {
        // The last argument marks the press as an auto-repeat, and no release comes between. The
        // active index goes from 2 to 0, 1, 2 and 0.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Tab, kCtrl, QString(), true);
        QApplication::sendEvent(pages, &repeat);
    }
    EXPECT_EQ(workspace.state().activeTabId, ids[0]);   // four on from the third of three
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, kCtrl);
    QApplication::sendEvent(pages, &release);
    EXPECT_EQ(workspace.state().activeTabId, ids[0]);

    QTest::keyClick(pages, Qt::Key_W, kCtrl);
    EXPECT_EQ(workspace.layout().itemIds().size(), 2);
    // The action has the same chord in the same window, so a count of 0 together with the closed
    // tab shows who got the key.
    EXPECT_EQ(ownFired, 0);
}

TEST_F(Shortcuts, KeysOfAnotherWindowAreItsOwn)
{
    WorkspaceController &workspace = controller();
    host(workspace);
    workspace.openTab(noteTab("a"));
    // Has no parent and is therefore a window of its own, outside the one given to the shortcuts
    // in host().
    QWidget dialog;
    auto *other = new KeyProbe(&dialog);
    dialog.show();
    other->setFocus();
    QTest::keyClick(other, Qt::Key_W, kCtrl);
    EXPECT_TRUE(other->pressed.contains(Qt::Key_W));
    EXPECT_EQ(workspace.layout().itemIds().size(), 1);
}

} // namespace
} // namespace brevadine::app
