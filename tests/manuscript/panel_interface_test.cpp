// tests/manuscript/panel_interface_test.cpp: what the writing panels read of the focused scene and
// do to it: selection, generated text, restored snapshots, highlights, and the reference they hold.
#include "app/components/manuscript/document_editor_ref.h"
#include "tests/manuscript/local_chapter.h"
#include "tests/support/qt_printers.h"

namespace brevadine::app::testing {
namespace {

using richtext::TextSelection;

// Two scenes for each test: ids[0] has the text and ids[1] has no stored content. In the text the
// two spaces are at 10 and 11, "quiet" is 12 to 17, and the final line break is at 22, which is
// the last place a caret can take.
class PanelInterface : public LocalChapter
{
protected:
    PanelInterface() { makeChapter({QStringLiteral(R"([{"insert":"0123456789  quiet rest\n"}])"), std::nullopt}); }
    richtext::RichController &first(DocumentEditorState &editor) { return editor.controllerFor(ids[0]); }
};

TEST_F(PanelInterface, SelectionGivesTheUntrimmedRangeAndTheTrimmedText)
{
    const auto editor = open();
    ASSERT_TRUE(loaded(*editor));
    // 10 to 18 takes in both spaces before "quiet" and the one after it. Start and length keep
    // describing these 8 characters while the text is trimmed to 5, so the length must not be
    // taken from the text.
    first(*editor).updateSelection(TextSelection(10, 18));
    const SceneSelection selection = editor->getCurrentSelection();
    EXPECT_EQ(selection.start, 10);
    EXPECT_EQ(selection.length, 8);
    EXPECT_EQ(selection.text, QStringLiteral("quiet"));

    first(*editor).updateSelection(TextSelection::collapsed(4));
    // A bare caret is no selection: start is then empty, not 4.
    EXPECT_FALSE(editor->getCurrentSelection().start);
    EXPECT_EQ(editor->getPlainText(), QStringLiteral("0123456789  quiet rest\n"));
}

// Where generated text goes for one selection. The expected caret is an offset into the new text,
// right behind what was inserted.
struct InsertCase
{
    const char *name;
    TextSelection selection;
    bool replaceSelection;
    QString expectedText;
    qsizetype expectedCaret;
};

class GeneratedText : public PanelInterface, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(GeneratedText, GoesWhereThePanelAsksAndMarksTheSceneDirty)
{
    const auto editor = open();
    ASSERT_TRUE(loaded(*editor));
    first(*editor).updateSelection(GetParam().selection);
    ASSERT_TRUE(editor->insertGeneratedText(QStringLiteral("AI"), GetParam().replaceSelection));
    EXPECT_EQ(editor->getPlainText(), GetParam().expectedText);
    EXPECT_EQ(first(*editor).selection(), TextSelection::collapsed(GetParam().expectedCaret));
    EXPECT_TRUE(editor->isDirty(ids[0]));
    // The hook was called exactly once, so the scene gets the keyboard back without repeated
    // requests.
    EXPECT_EQ(focused, std::vector<Uuid>{ids[0]});
}

// "AI" goes in at the selection's end, 9, and the caret to 11; when replacing, 5 to 9 is removed
// first and the caret ends at 7. At a bare caret there is nothing to replace, so the flag makes no
// difference. An invalid selection means the end of the text, before the final break: 22, then 24.
INSTANTIATE_TEST_SUITE_P(Places, GeneratedText, ::testing::Values(
    InsertCase{"after_the_selection", TextSelection(5, 9), false, "012345678AI9  quiet rest\n", 11},
    InsertCase{"over_the_selection", TextSelection(5, 9), true, "01234AI9  quiet rest\n", 7},
    InsertCase{"at_a_caret", TextSelection::collapsed(2), true, "01AI23456789  quiet rest\n", 4},
    InsertCase{"without_a_selection", TextSelection(-1, -1), false, "0123456789  quiet restAI\n", 24}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PanelInterface, GeneratedTextIntoAnEmptySceneStartsAtZero)
{
    const auto editor = open();
    ASSERT_TRUE(loaded(*editor));
    // The panel calls work on the focused scene, so the empty one has to be focused first. Opening
    // and focusing it must not count as an edit.
    editor->onSceneFocused(ids[1]);
    EXPECT_EQ(editor->wordCount(ids[1]), 0);
    EXPECT_FALSE(editor->isDirty(ids[1]));
    ASSERT_TRUE(editor->insertGeneratedText(QStringLiteral("Begin."), false));
    EXPECT_EQ(editor->getPlainText(), QStringLiteral("Begin.\n"));
}

TEST_F(PanelInterface, ARestoreIsSavedLikeAnEditEvenWhenTheTextIsTheSame)
{
    const auto editor = open();
    ASSERT_TRUE(loaded(*editor));
    const QString json = *editor->getSceneContentJson();
    editor->restoreSceneContent(json);
    EXPECT_TRUE(editor->isDirty(ids[0]));
    // The clock stands still until it is moved, so the waiting save becomes due only through this
    // step.
    clock.advance(std::chrono::seconds(2));
    ASSERT_TRUE(spinUntil([&] { return !editor->hasUnsavedChanges(); }));
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].content, json);

    editor->restoreSceneContent(QStringLiteral("plain old words here"));   // not a Delta: read as text
    EXPECT_EQ(editor->getPlainText(), QStringLiteral("plain old words here\n"));
    // The stored text has three words and the restored one four, so the difference is 1.
    EXPECT_EQ(editor->wordCountDiff(ids[0]), 1);
    // The restored text replaces the document without leaving a step to undo.
    EXPECT_FALSE(first(*editor).hasUndo());
}

TEST_F(PanelInterface, AReadOnlyEditorTakesNeitherTextNorRestores)
{
    const auto editor = open(true);
    ASSERT_TRUE(loaded(*editor));
    EXPECT_TRUE(first(*editor).readOnly());
    EXPECT_FALSE(editor->insertGeneratedText(QStringLiteral("AI"), false));
    // A valid Delta, so what keeps it out is the read-only state and not its form.
    editor->restoreSceneContent(QStringLiteral(R"([{"insert":"Other\n"}])"));
    EXPECT_EQ(editor->getPlainText(), QStringLiteral("0123456789  quiet rest\n"));
    EXPECT_FALSE(editor->hasUnsavedChanges());
    EXPECT_FALSE(editor->activeSpellChecker());
}

TEST_F(PanelInterface, AnchorsAreClampedToTheText)
{
    const auto editor = open();
    ASSERT_TRUE(loaded(*editor));
    // The text has 23 characters with its final break, so 100 is brought back to 22 and no room is
    // left for the length.
    editor->selectAndScrollToAnchor(100, 5);
    EXPECT_EQ(first(*editor).selection(), TextSelection(22, 22));   // the controller keeps it before the final break
    // A negative length counts as 0 and leaves a caret at the start.
    editor->selectAndScrollToAnchor(4, -3);
    EXPECT_EQ(first(*editor).selection(), TextSelection(4, 4));
    editor->selectAndScrollToAnchor(12, 5, ids[0]);
    EXPECT_EQ(first(*editor).selection(), TextSelection(12, 17));
    // All three calls scroll and focus, the two with clamped anchors as well.
    EXPECT_EQ(scrolledTo.size(), 3u);
    EXPECT_EQ(focused.size(), 3u);
}

TEST_F(PanelInterface, APendingHighlightIsSelectedWhenItsSceneLoads)
{
    auto editor = open();
    // Set before the scene has loaded, when there is no text to select in. The checks up to the
    // wait below depend on nothing having let the load run yet.
    editor->setPendingHighlight(ids[0], 12, 5);
    EXPECT_EQ(editor->getPlainText(), QStringLiteral("\n"));   // not loaded yet: an empty document
    EXPECT_EQ(editor->getSceneContentJson(), QStringLiteral(R"([{"insert":"\n"}])"));
    EXPECT_FALSE(editor->insertGeneratedText(QStringLiteral("lost"), false));   // the stored text would replace it
    editor->restoreSceneContent(QStringLiteral("lost too"));
    EXPECT_FALSE(editor->isDirty(ids[0]));
    ASSERT_TRUE(loaded(*editor));
    ASSERT_TRUE(spinUntil([&] { return !scrolledTo.empty(); }));
    EXPECT_EQ(first(*editor).selection(), TextSelection(12, 17));
    // The highlight is used up by the load: one scroll, to its own scene.
    EXPECT_EQ(scrolledTo, std::vector<Uuid>{ids[0]});
}

TEST_F(PanelInterface, AReferenceFindsTheEditorOnlyWhileItLives)
{
    // The reference holds the key and not the editor, so it can be made before an editor exists.
    // Two references are equal when they share the same key object, and equal ones must hash
    // alike.
    const auto key = std::make_shared<DocumentEditorKey>();
    const GlobalKeyEditorRef ref(key);
    EXPECT_EQ(ref, GlobalKeyEditorRef(key));
    EXPECT_FALSE(ref == GlobalKeyEditorRef(std::make_shared<DocumentEditorKey>()));
    EXPECT_EQ(qHash(ref), qHash(GlobalKeyEditorRef(key)));
    auto editor = open();
    key->attach(editor.get());
    EXPECT_EQ(ref.currentState(), editor.get());
    // The key is still alive here, so the null below comes from the editor's end and not from the
    // key's.
    editor.reset();
    EXPECT_EQ(ref.currentState(), nullptr);
}

} // namespace
} // namespace brevadine::app::testing
