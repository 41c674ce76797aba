// tests/export/screenplay/script_editor_controller_test.cpp: editing a script through its
// controller: the undo depth and what clears redo, focus that wraps, scene moves both ways,
// moves and edits that change nothing and so take no undo step, and ids that stay unique.
#include "export/screenplay/script_editor_controller.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QSet>

namespace brevadine::screenplay {
namespace {

using namespace Qt::StringLiterals;
using Type = ScriptElementType;

// The id is read as Latin-1 and the text as UTF-8. Metadata stays empty, and a block made without
// text starts out with an empty string, which the undo depth test relies on.
ScriptBlock controllerBlock(const char *id, Type type, const char *text = "")
{
    return ScriptBlock{QString::fromLatin1(id), type, QString::fromUtf8(text), {}};
}

// Lists the ids in document order, so one comparison with an expected list checks order,
// membership and repeats together.
QStringList ids(const ScriptEditorController &controller)
{
    QStringList list;
    for (const ScriptBlock &each : controller.document().blocks)
        list << each.id;
    return list;
}

// The shared script, by index: pre 0, A 1, a1 2, B 3, b1 4, b2 5, C 6, c1 7. A scene runs from its
// heading to the block before the next heading, so B owns two blocks and pre belongs to no scene.
// Tests below count on these positions.
ScriptEditorController threeScenes()
{
    return ScriptEditorController(ScriptDocument{ScriptFormatProfile::screen,
        {controllerBlock("pre", Type::action, "Cold open."),
         controllerBlock("A", Type::sceneHeading, "INT. A"), controllerBlock("a1", Type::action),
         controllerBlock("B", Type::sceneHeading, "INT. B"), controllerBlock("b1", Type::action), controllerBlock("b2", Type::dialogue),
         controllerBlock("C", Type::sceneHeading, "INT. C"), controllerBlock("c1", Type::action)}});
}

TEST(ScriptEditorController, KeepsAHundredUndoStepsAndAnEditClearsRedo)
{
    ScriptEditorController controller(ScriptDocument{ScriptFormatProfile::screen, {controllerBlock("x", Type::action)}});
    // Each pass writes a different number, so none is skipped as an unchanged text. 101 edits are
    // one more than the depth kept.
    for (int i = 1; i <= 101; ++i)
        controller.replaceText(QStringLiteral("x"), QString::number(i));
    EXPECT_EQ(controller.undoDepth(), 100);
    while (controller.canUndo())
        controller.undo();
    // The oldest step was dropped: the text after the first edit, not the empty one before it.
    EXPECT_EQ(controller.document().blocks[0].text, QStringLiteral("1"));
    // After the loop every kept step can be redone. Redoing one leaves 99, so there is still
    // something for the edit below to clear.
    controller.redo();
    EXPECT_TRUE(controller.canRedo());
    controller.replaceText(QStringLiteral("x"), QStringLiteral("new"));
    EXPECT_FALSE(controller.canRedo());
}

TEST(ScriptEditorController, UndoAndRedoRestoreTextAndFocusExactly)
{
    ScriptEditorController controller = threeScenes();
    controller.focusBlock(QStringLiteral("b1"));
    // Held by value, so later edits through the controller leave this snapshot as it was.
    const ScriptDocument before = controller.document();
    controller.insertNewBlockAfter(QStringLiteral("b1"));
    // The new block takes its id from the one it follows and gets the focus.
    EXPECT_EQ(controller.focusedBlockId(), QStringLiteral("b1-next"));
    const ScriptDocument after = controller.document();
    controller.undo();
    EXPECT_EQ(controller.document(), before);
    EXPECT_EQ(controller.focusedBlockId(), QStringLiteral("b1"));
    controller.redo();
    EXPECT_EQ(controller.document(), after);
    EXPECT_EQ(controller.focusedBlockId(), QStringLiteral("b1-next"));
}

TEST(ScriptEditorController, AdoptedIdsReachTheFocusAndEveryUndoAndRedoStep)
{
    // Renames a block while its old id is held in three places: the current document, the focus
    // and a step waiting to be redone. Missing one of them would bring "b1-next" back on a later
    // undo or redo.
    ScriptEditorController controller = threeScenes();
    controller.focusBlock(QStringLiteral("b1"));
    controller.insertNewBlockAfter(QStringLiteral("b1"));           // "b1-next", focused
    controller.replaceText(QStringLiteral("b1-next"), QStringLiteral("Typed."));
    controller.undo();                                                // a redo step holds it too
    // Two steps were made and one undone, so the depth here is 1.
    const int depth = controller.undoDepth();
    controller.adoptIds({{QStringLiteral("b1-next"), QStringLiteral("stored-1")}});
    EXPECT_EQ(controller.undoDepth(), depth);                         // not a step of its own
    EXPECT_EQ(controller.focusedBlockId(), QStringLiteral("stored-1"));
    EXPECT_EQ(ids(controller), (QStringList{u"pre"_s, u"A"_s, u"a1"_s, u"B"_s, u"b1"_s, u"stored-1"_s, u"b2"_s, u"C"_s, u"c1"_s}));
    // The redone step was recorded before the ids were adopted, yet it must come back with the new
    // id and the typed text, at index 5 behind b1.
    controller.redo();
    EXPECT_TRUE(ids(controller).contains(u"stored-1"_s));
    EXPECT_EQ(controller.document().blocks[5].text, u"Typed."_s);
    // The first undo takes back the typed text, the second the insertion itself.
    controller.undo();
    controller.undo();                                                // back before the block was made
    EXPECT_FALSE(ids(controller).contains(u"b1-next"_s));
    // Redoes the insertion only, whose recorded focus was "b1-next" and must now be the adopted
    // id.
    controller.redo();
    EXPECT_EQ(controller.focusedBlockId(), QStringLiteral("stored-1"));
}

TEST(ScriptEditorController, FocusWrapsAtBothEnds)
{
    ScriptEditorController controller = threeScenes();
    // One step back goes round to the last block, and one step on from there returns to the first.
    controller.moveFocus(-1);
    EXPECT_EQ(controller.focusedBlockId(), QStringLiteral("c1"));
    controller.moveFocus(1);
    EXPECT_EQ(controller.focusedBlockId(), QStringLiteral("pre"));
    // An id that is not in the document leaves the focus where it was.
    controller.focusBlock(QStringLiteral("nobody"));
    EXPECT_EQ(controller.focusedBlockId(), QStringLiteral("pre"));
    ScriptEditorController one(ScriptDocument{ScriptFormatProfile::screen, {controllerBlock("only", Type::action)}});
    // Removing the sole block empties the document. The focus is then no id and index -1, and
    // moving it must cope with a count of zero.
    one.removeBlock(QStringLiteral("only"));
    EXPECT_EQ(one.focusedBlockId(), std::nullopt);
    EXPECT_EQ(one.focusedIndex(), -1);
    one.moveFocus(1);   // nothing to focus
    EXPECT_EQ(one.focusedBlockId(), std::nullopt);
}

struct SceneMove
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char *name;
    const char *scene;
    // A position among the scenes, not the blocks, counted from 0 as it stands after the move: A
    // to 1 gives B, A, C.
    int target;
    QStringList order;
};

class SceneMoves : public ::testing::TestWithParam<SceneMove> {};

// A move is expected to be undoable exactly when it changes the order, so the cases that must do
// nothing need no flag of their own.
TEST_P(SceneMoves, MoveWholeScenesAndLeaveTheBlocksBeforeTheFirst)
{
    ScriptEditorController controller = threeScenes();
    const QStringList before = ids(controller);
    controller.moveScene(QString::fromLatin1(GetParam().scene), GetParam().target);
    EXPECT_EQ(ids(controller), GetParam().order);
    EXPECT_EQ(controller.canUndo(), GetParam().order != before);
    // Only a move that took place puts the focus on the moved heading.
    if (GetParam().order != before) {
        EXPECT_EQ(controller.focusedBlockId(), QString::fromLatin1(GetParam().scene));
    }
}

// With three scenes the last valid target is 2, so 3 is refused rather than cut down to the end.
// b1 exists but is no heading, and so names no scene.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneMoves, ::testing::Values(
    SceneMove{"first_down_one", "A", 1, {"pre", "B", "b1", "b2", "A", "a1", "C", "c1"}},
    SceneMove{"last_to_top", "C", 0, {"pre", "C", "c1", "A", "a1", "B", "b1", "b2"}},
    SceneMove{"first_to_last", "A", 2, {"pre", "B", "b1", "b2", "C", "c1", "A", "a1"}},
    SceneMove{"onto_itself", "B", 1, {"pre", "A", "a1", "B", "b1", "b2", "C", "c1"}},
    SceneMove{"past_the_end", "B", 3, {"pre", "A", "a1", "B", "b1", "b2", "C", "c1"}},
    SceneMove{"not_a_scene_start", "b1", 0, {"pre", "A", "a1", "B", "b1", "b2", "C", "c1"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScriptEditorController, ChangesThatChangeNothingTakeNoUndoStep)
{
    ScriptEditorController controller = threeScenes();
    // Blocks move by an offset: pre is already first, c1 already last, and 0 goes nowhere.
    controller.moveBlock(QStringLiteral("pre"), -1);
    controller.moveBlock(QStringLiteral("c1"), 1);
    controller.moveBlock(QStringLiteral("a1"), 0);
    controller.replaceText(QStringLiteral("pre"), QStringLiteral("Cold open."));
    controller.changeType(QStringLiteral("A"), Type::sceneHeading);
    controller.removeBlock(QStringLiteral("nobody"));
    controller.insertNewBlockAfter(QStringLiteral("nobody"));
    // One check at the end covers all seven calls, since any one of them taking a step would show
    // here.
    EXPECT_FALSE(controller.canUndo());
    // An update with an equal block is still a step.
    controller.updateBlock(QStringLiteral("pre"), controller.document().blocks[0]);
    EXPECT_EQ(controller.undoDepth(), 1);
    // From index 2 by 2 to index 4, which puts a1 between b1 and b2.
    controller.moveBlock(QStringLiteral("a1"), 2);
    EXPECT_EQ(ids(controller).indexOf(QStringLiteral("a1")), 4);
    EXPECT_EQ(controller.undoDepth(), 2);
}

TEST(ScriptEditorController, NewBlocksTakeTheProfilesNextTypeAndUniqueIds)
{
    ScriptEditorController stage(ScriptDocument{ScriptFormatProfile::stage, {controllerBlock("s", Type::scene), controllerBlock("c", Type::character)}});
    stage.insertNewBlockAfter(QStringLiteral("s"));
    EXPECT_EQ(stage.document().blocks[1].type, Type::action);
    // The first insertion pushed c to index 2, so the block opened after it is at 3.
    stage.insertNewBlockAfter(QStringLiteral("c"));
    EXPECT_EQ(stage.document().blocks[3].type, Type::dialogue);
    // A second block opened after the same block: "-next" is taken.
    stage.insertNewBlockAfter(QStringLiteral("s"));
    // A set drops repeats, so its size equals the list's only when all five ids differ. The list
    // is printed on failure.
    const QStringList all = ids(stage);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size()) << all.join(u',').toStdString();

    // The clock the controller is given reads this variable, which never changes, so ids made from
    // the time must collide and be told apart by a suffix.
    qint64 now = 1'700'000'000'000'000;
    ScriptEditorController screen(ScriptDocument{ScriptFormatProfile::screen, {controllerBlock("x", Type::action, "Rain.")}}, [&] { return now; });
    screen.duplicateBlock(QStringLiteral("x"));
    screen.duplicateBlock(QStringLiteral("x"));   // the same microsecond
    // Index 99 is far past the three blocks and means the end. Each copy went directly behind x,
    // which is why the later one, with "-2", stands before the earlier.
    screen.insertBlockAt(99, Type::transition);
    EXPECT_EQ(ids(screen), (QStringList{"x", "1700000000000000_duplicate-2", "1700000000000000_duplicate", "1700000000000000_block"}));
    EXPECT_EQ(screen.document().blocks[1].text, QStringLiteral("Rain."));
    EXPECT_EQ(screen.focusedBlockId(), QStringLiteral("1700000000000000_block"));
}

TEST(ScriptEditorController, TabCyclesTheFocusedBlocksType)
{
    // Nothing is focused explicitly: the only block has the focus from the start, and cycling acts
    // on it.
    ScriptEditorController controller(ScriptDocument{ScriptFormatProfile::screen, {controllerBlock("c", Type::character, "ANNA")}});
    controller.cycleTypeForward();
    EXPECT_EQ(controller.document().blocks[0].type, Type::parenthetical);
    // Back once returns to character and again reaches action. Each change is a step of its own,
    // even the one that restores an earlier type, so the depth is 3.
    controller.cycleTypeBackward();
    controller.cycleTypeBackward();
    EXPECT_EQ(controller.document().blocks[0].type, Type::action);
    EXPECT_EQ(controller.document().blocks[0].text, QStringLiteral("ANNA"));
    EXPECT_EQ(controller.undoDepth(), 3);
}

} // namespace
} // namespace brevadine::screenplay
