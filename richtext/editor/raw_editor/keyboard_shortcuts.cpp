// richtext/editor/raw_editor/keyboard_shortcuts.cpp
#include "richtext/editor/raw_editor/keyboard_shortcuts.h"

#include <QKeyEvent>

namespace brevadine::richtext {

namespace {

using Kind = EditorIntent::Kind;

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Only the kind and the attribute are given; the other fields keep the defaults declared in
// EditorIntent.
EditorIntent toggle(const Attribute &attribute)
{
    return {Kind::ToggleTextStyle, attribute};
}

// With no level, the heading attribute keeps its key but carries a null value, the same form
// handleCheckboxTap() puts under the header key. Level 1 serves only as the source of that key, so
// Ctrl+0 does not ask for a level 1 heading.
EditorIntent header(std::optional<int> level)
{
    return {Kind::ApplyHeader, level ? Attribute::header(*level) : Attribute::clone(Attribute::header(1), nullptr)};
}

// Deletions are built here too, through the remove lambda in standardEditingShortcuts(), so a new
// field set here reaches them as well.
EditorIntent move(Kind kind, bool forward, bool collapse)
{
    EditorIntent intent{kind};
    intent.forward = forward;
    intent.collapseSelection = collapse;
    return intent;
}

EditorIntent scroll(bool down, bool byPage)
{
    EditorIntent intent{Kind::Scroll};
    intent.forward = down;
    intent.byPage = byPage;
    return intent;
}

// A move with its Shift twin: plain keys move the caret, Shift extends the selection.
void addMove(std::vector<ShortcutRow> &rows, Qt::KeyboardModifiers modifiers, Qt::Key key, Kind kind, bool forward)
{
    // Keys are matched exactly, so the Shift form needs a row of its own. For example, kCtrl with
    // Key_Left gives Ctrl+Left, which collapses to a caret, and Ctrl+Shift+Left, which extends.
    rows.push_back({QKeyCombination(modifiers, key), move(kind, forward, true)});
    rows.push_back({QKeyCombination(modifiers | Qt::ShiftModifier, key), move(kind, forward, false)});
}

} // namespace

std::vector<ShortcutRow> defaultSinlgeActivatorIntents()
{
    // Both directions share one kind and differ only in increase, which is true unless set
    // otherwise.
    EditorIntent indent{Kind::IndentSelection};
    EditorIntent outdent{Kind::IndentSelection};
    outdent.increase = false;
    // With Shift held, Qt reports the symbol the key then types. On a US layout
    // Ctrl+Shift+backquote arrives as Key_AsciiTilde, so the code block row names the tilde while
    // inline code names Key_QuoteLeft.
    std::vector<ShortcutRow> rows{
        {QKeyCombination(Qt::NoModifier, Qt::Key_Escape), {Kind::HideSelectionToolbar}},
        {QKeyCombination(kCtrl, Qt::Key_Z), {Kind::Undo}},
        {QKeyCombination(kCtrl, Qt::Key_Y), {Kind::Redo}},
        {QKeyCombination(kCtrl, Qt::Key_B), toggle(Attribute::bold())},
        {QKeyCombination(kCtrl, Qt::Key_U), toggle(Attribute::underline())},
        {QKeyCombination(kCtrl, Qt::Key_I), toggle(Attribute::italic())},
        {QKeyCombination(kCtrlShift, Qt::Key_S), toggle(Attribute::strikeThrough())},
        {QKeyCombination(kCtrl, Qt::Key_QuoteLeft), toggle(Attribute::inlineCode())},
        {QKeyCombination(kCtrlShift, Qt::Key_AsciiTilde), toggle(Attribute::codeBlock())},
        {QKeyCombination(kCtrlShift, Qt::Key_B), toggle(Attribute::blockQuote())},
        {QKeyCombination(kCtrl, Qt::Key_K), {Kind::ApplyLink}},
        {QKeyCombination(kCtrlShift, Qt::Key_L), toggle(Attribute::bulletList())},
        {QKeyCombination(kCtrlShift, Qt::Key_O), toggle(Attribute::orderedList())},
        {QKeyCombination(kCtrlShift, Qt::Key_C), {Kind::ApplyCheckList}},
        {QKeyCombination(kCtrl, Qt::Key_M), indent},
        {QKeyCombination(kCtrlShift, Qt::Key_M), outdent},
    };
    // Levels count from 1 and the array from 0: level 3 takes digits[2], which is Key_3. A further
    // level needs both a new entry here and a higher loop bound.
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6};
    for (int level = 1; level <= 6; ++level)
        rows.push_back({QKeyCombination(kCtrl, digits[level - 1]), header(level)});
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_0), header(std::nullopt)});
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_G), {Kind::InsertEmbed}});
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_F), {Kind::OpenSearch}});
    // Scrolling takes Ctrl with the vertical keys, and the standard table binds those keys only
    // without Ctrl, so the two do not meet.
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_Up), scroll(false, false)});
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_Down), scroll(true, false)});
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_PageUp), scroll(false, true)});
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_PageDown), scroll(true, true)});
    return rows;
}

std::vector<ShortcutRow> standardEditingShortcuts()
{
    std::vector<ShortcutRow> rows;
    addMove(rows, Qt::NoModifier, Qt::Key_Left, Kind::ExtendSelectionByCharacter, false);
    addMove(rows, Qt::NoModifier, Qt::Key_Right, Kind::ExtendSelectionByCharacter, true);
    addMove(rows, kCtrl, Qt::Key_Left, Kind::ExtendSelectionToNextWordBoundary, false);
    addMove(rows, kCtrl, Qt::Key_Right, Kind::ExtendSelectionToNextWordBoundary, true);
    addMove(rows, Qt::NoModifier, Qt::Key_Up, Kind::ExtendSelectionVerticallyToAdjacentLine, false);
    addMove(rows, Qt::NoModifier, Qt::Key_Down, Kind::ExtendSelectionVerticallyToAdjacentLine, true);
    addMove(rows, Qt::NoModifier, Qt::Key_PageUp, Kind::ExtendSelectionVerticallyToAdjacentPage, false);
    addMove(rows, Qt::NoModifier, Qt::Key_PageDown, Kind::ExtendSelectionVerticallyToAdjacentPage, true);
    addMove(rows, Qt::NoModifier, Qt::Key_Home, Kind::ExtendSelectionToLineBreak, false);
    addMove(rows, Qt::NoModifier, Qt::Key_End, Kind::ExtendSelectionToLineBreak, true);
    addMove(rows, kCtrl, Qt::Key_Home, Kind::ExtendSelectionToDocumentBoundary, false);
    addMove(rows, kCtrl, Qt::Key_End, Kind::ExtendSelectionToDocumentBoundary, true);
    // The false for collapse equals the field's default, so a deletion really sets only its kind
    // and direction.
    const auto remove = [](Kind kind, bool forward) { return move(kind, forward, false); };
    rows.push_back({QKeyCombination(Qt::NoModifier, Qt::Key_Backspace), remove(Kind::DeleteCharacter, false)});
    // Without this row, Backspace pressed while Shift is still down would match nothing. Delete
    // has no such twin, because Shift+Delete is a cut below.
    rows.push_back({QKeyCombination(Qt::ShiftModifier, Qt::Key_Backspace), remove(Kind::DeleteCharacter, false)});
    rows.push_back({QKeyCombination(Qt::NoModifier, Qt::Key_Delete), remove(Kind::DeleteCharacter, true)});
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_Backspace), remove(Kind::DeleteToNextWordBoundary, false)});
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_Delete), remove(Kind::DeleteToNextWordBoundary, true)});
    rows.push_back({QKeyCombination(kCtrlShift, Qt::Key_Backspace), remove(Kind::DeleteToLineBreak, false)});
    rows.push_back({QKeyCombination(kCtrlShift, Qt::Key_Delete), remove(Kind::DeleteToLineBreak, true)});
    // Cutting is a copy command with a flag, so code that handles CopySelection has to look at cut
    // as well as the kind.
    EditorIntent cut{Kind::CopySelection};
    cut.cut = true;
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_A), {Kind::SelectAll}});
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_C), {Kind::CopySelection}});
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_Insert), {Kind::CopySelection}});
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_X), cut});
    rows.push_back({QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), cut});
    rows.push_back({QKeyCombination(kCtrl, Qt::Key_V), {Kind::Paste}});
    rows.push_back({QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), {Kind::Paste}});
    rows.push_back({QKeyCombination(kCtrlShift, Qt::Key_Z), {Kind::Redo}});
    return rows;
}

// RichRawEditor asks twice for one key: event() to claim it from window shortcuts, then
// keyPressEvent() to run it. The intent is returned by value, so it outlives the tables, which are
// built anew on each call.
std::optional<EditorIntent> intentForKey(const QKeyEvent &event)
{
    // Alt and Meta are counted although no row uses them, so Alt+Left finds no command instead of
    // acting as Left. The keypad flag is masked out, so an arrow on the keypad matches the plain
    // arrow's row.
    constexpr Qt::KeyboardModifiers kCounted = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
    const QKeyCombination pressed(event.modifiers() & kCounted, Qt::Key(event.key()));
    // Both tables are built before the search starts, and the first match wins. They share no
    // combination as they stand, so their order matters only once a row is added that repeats one.
    for (const auto &table : {defaultSinlgeActivatorIntents(), standardEditingShortcuts()})
        for (const ShortcutRow &row : table)
            if (row.keys == pressed)
                return row.intent;
    // keyPressEvent() then goes on to treat the key as Return or typed text, as it also does when
    // a command was found but invoke() declined it.
    return std::nullopt;
}

} // namespace brevadine::richtext
