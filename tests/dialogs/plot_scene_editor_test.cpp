// tests/dialogs/plot_scene_editor_test.cpp: the scene-card editor of a plot outline: its checks,
// the names picked from the world-building lists, the kept status, and the delete that asks first;
// what it returns is saved through the plot actions, as the plot editor does.
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/edit_plot_scene_dialog.h"
#include "app/dialogs/world_node_selector.h"
#include "app/state/plot_actions.h"
#include "app/state/plot_state.h"
#include "app/state/world_actions.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Opens the scene editor on a scene that the constructor builds through the app's own actions. The
// dialog's answer is an edited PlotScene or nothing, and saving that answer is a separate
// updateScene call made by the test. Deleting goes another way: show() takes a callback, which
// runs after the question is answered with yes. What was stored is read back through plotProvider,
// which has to be invalidated first.
class PlotSceneEditor : public DialogFixture
{
protected:
    // The order is fixed by the ids: the chapter request needs the plot's id and the scene request
    // needs the chapter's.
    PlotSceneEditor()
    {
        projectId = serverTree()->id;
        plot = finish(PlotActions::createPlot(*container, NewPlotRequest{.projectId = projectId, .name = QStringLiteral("Heist")}));
        const PlotChapter chapter = finish(PlotActions::createChapter(*container, projectId, NewPlotChapterRequest{.plotId = plot.id, .title = QStringLiteral("One")}));
        // Summary, point of view and target are filled so that tests can clear or replace them;
        // goal and location are left unset so that tests can see them filled or stay unset.
        scene = finish(PlotActions::createScene(*container, projectId, plot.id,
                                                NewPlotSceneRequest{.plotChapterId = chapter.id, .title = QStringLiteral("Break-in"),
                                                                    .summary = QStringLiteral("They enter."), .povCharacter = QStringLiteral("Mara"),
                                                                    .targetWordCount = 1200}));
        // Two characters, so that the query "iv" has something to leave out: it matches Ivo and
        // not Mara.
        for (const char *name : {"Mara", "Ivo"})
            finish(WorldBuilderActions::createNode(*container, WorldNode{.projectId = projectId, .name = QString::fromLatin1(name),
                                                                  .type = WorldNodeType::character, .sortOrder = 0}));
    }
    PlotScene storedScene()
    {
        // Without this the provider could answer with the plot it read before the change. The
        // front() calls below rely on the fixture's single chapter and single scene.
        container->invalidate(plotProvider(plot.id));
        const std::optional<Plot> stored = finish(futureOf(*container, plotProvider(plot.id)));
        return stored->chapters->front().scenes->front();
    }
    WorldNodeSelector *selector(const char *name) { return field<WorldNodeSelector>(name); }

    Uuid projectId;
    Plot plot;
    // Not const: a test changes its status before it opens the editor.
    PlotScene scene;
};

TEST_F(PlotSceneEditor, TheEditedCardIsTrimmedChecksItsNumbersAndIsSaved)
{
    // This test never deletes, so the delete callback does nothing.
    const auto outcome = open(EditSceneDialog::show(*container, &window, projectId, scene, [] {}));
    EXPECT_EQ(field<QLabel>("dialogTitle")->text(), QStringLiteral("Edit Scene ") + QString::number(scene.sceneNumber));
    typeInto(field("titleField"), QStringLiteral("   "));
    click(button(QStringLiteral("Save")));
    EXPECT_EQ(notice(), QStringLiteral("Scene title is required"));
    typeInto(field("titleField"), QStringLiteral("  The vault  "));
    // Refused as a whole, not read as 2 or 2500. The title has been put right first, so the number
    // check is what stops the save.
    typeInto(field("targetField"), QStringLiteral("2.5k"));
    click(button(QStringLiteral("Save")));
    EXPECT_EQ(notice(), QStringLiteral("Target word count must be a valid number"));
    EXPECT_FALSE(outcome->done);
    typeInto(field("targetField"), QStringLiteral(" 2500 "));
    auto *summary = field<QPlainTextEdit>("summaryField");
    // The old summary is selected so that the typed blanks replace "They enter."; what is left
    // trims to nothing and comes back as unset.
    summary->selectAll();
    summary->setFocus();
    QTest::keyClicks(summary, QStringLiteral("   "));
    auto *goal = field<QPlainTextEdit>("goalField");
    goal->setFocus();
    QTest::keyClicks(goal, QStringLiteral("  Get the ledger "));

    // The point of view: cleared, then Ivo picked from the list, the typed query not kept.
    WorldNodeSelector *pov = selector("povSelector");
    click(pov->findChild<QToolButton *>(QStringLiteral("clearSelection")));
    // The scene came with Mara, so this shows that the button really cleared a choice.
    EXPECT_FALSE(pov->chosen());
    QTest::mouseClick(pov->search(), Qt::LeftButton);
    EXPECT_TRUE(pov->isOpen());
    QTest::keyClicks(pov->search(), QStringLiteral("iv"));
    // Row 0 is picked next, so the list must have narrowed to Ivo alone first; before that, row 0
    // could be another name.
    ASSERT_TRUE(spinUntil([&] { return pov->list()->count() == 1; }));
    screenshot(QStringLiteral("plot_scene_dialog"));
    pov->list()->setCurrentRow(0);
    // Return on the list makes the choice, closes the list and empties the search field.
    QTest::keyClick(pov->list(), Qt::Key_Return);
    EXPECT_EQ(pov->chosen(), std::optional(QStringLiteral("Ivo")));
    EXPECT_FALSE(pov->isOpen());
    EXPECT_EQ(pov->search()->text(), QString());
    // A typed location without a pick leaves it unset.
    QTest::keyClicks(selector("locationSelector")->search(), QStringLiteral("Harbour"));

    auto *status = field<QComboBox>("statusField");
    status->setFocus();
    // End jumps to the last entry of the box, which is stored as "final".
    QTest::keyClick(status, Qt::Key_End);
    click(button(QStringLiteral("Save")));
    const std::optional<PlotScene> edited = resultOf(outcome);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->title, QStringLiteral("The vault"));
    EXPECT_FALSE(edited->summary);
    EXPECT_EQ(edited->goal, std::optional(QStringLiteral("Get the ledger")));
    EXPECT_EQ(edited->povCharacter, std::optional(QStringLiteral("Ivo")));
    EXPECT_FALSE(edited->location);
    EXPECT_EQ(edited->targetWordCount, std::optional(2500));
    EXPECT_EQ(edited->status, QStringLiteral("final"));
    // The id has to survive the edit, since the update below is sent with this record.
    EXPECT_EQ(edited->id, scene.id);

    // The dialog has only returned the card. This call is what stores it, and the checks after it
    // read the stored copy.
    finish(PlotActions::updateScene(*container, projectId, plot.id, *edited));
    const PlotScene stored = storedScene();
    EXPECT_EQ(stored.title, QStringLiteral("The vault"));
    EXPECT_FALSE(stored.summary);
    EXPECT_EQ(stored.povCharacter, std::optional(QStringLiteral("Ivo")));
    EXPECT_EQ(stored.targetWordCount, std::optional(2500));
}

TEST_F(PlotSceneEditor, AnUnknownStatusIsKeptAndAnEmptyTargetClearsIt)
{
    // Changed only in the test's record, before the editor reads it. The box has no entry for this
    // value and shows "Outlined", yet an untouched box must hand back "complete".
    scene.status = QStringLiteral("complete");
    const auto outcome = open(EditSceneDialog::show(*container, &window, projectId, scene, [] {}));
    EXPECT_EQ(field<QComboBox>("statusField")->currentText(), QStringLiteral("Outlined"));
    typeInto(field("targetField"), QString());
    // Leaves the field empty whatever typeInto does with an empty string.
    field("targetField")->clear();
    clickBeside();   // a click beside the card does not close it
    EXPECT_FALSE(outcome->done);
    click(button(QStringLiteral("Save")));
    const std::optional<PlotScene> edited = resultOf(outcome);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->status, QStringLiteral("complete"));
    // An empty target is valid, unlike "2.5k" above: the scene's 1200 becomes unset.
    EXPECT_FALSE(edited->targetWordCount);
    EXPECT_EQ(edited->povCharacter, std::optional(QStringLiteral("Mara")));
}

TEST_F(PlotSceneEditor, DeleteAsksFirstAndOnlyAYesDeletes)
{
    // Counts the callback's runs, because the dialog's answer alone cannot tell a delete from a
    // cancel: both give nothing.
    int deletes = 0;
    const auto outcome = open(EditSceneDialog::show(*container, &window, projectId, scene, [&] {
        ++deletes;
        finish(PlotActions::deleteScene(*container, projectId, plot.id, scene.id));
    }));
    // Kept in a variable because the editor is needed again while and after the question is shown
    // over it.
    BrevadineDialog *editor = dialog();
    // Answers the question by button label: it waits until the question is visible, clicks, then
    // waits until it is gone.
    const auto answer = [&](const QString &label) {
        ConfirmDeleteDialog *question = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (question = window.findChild<ConfirmDeleteDialog *>()) && question->isVisible(); }));
        for (DialogButton *each : question->findChildren<DialogButton *>())
            if (each->text() == label)
                click(each);
        // Hidden counts as closed too, because the object can outlive its closing.
        ASSERT_TRUE(spinUntil([&] { return !window.findChild<ConfirmDeleteDialog *>() || !window.findChild<ConfirmDeleteDialog *>()->isVisible(); }));
    };
    click(editor->findChild<QPushButton *>(QStringLiteral("deleteButton")));
    answer(QStringLiteral("Cancel"));
    EXPECT_EQ(deletes, 0);
    EXPECT_FALSE(outcome->done);
    EXPECT_TRUE(editor->isVisible());

    click(editor->findChild<QPushButton *>(QStringLiteral("deleteButton")));
    // Waits for the question before the picture is taken, so that it is in it.
    ASSERT_TRUE(spinUntil([&] { return window.findChild<ConfirmDeleteDialog *>() != nullptr; }));
    screenshot(QStringLiteral("plot_scene_delete_question"));
    answer(QStringLiteral("Delete"));
    // A deleted scene is not handed back, so the caller has nothing to save.
    EXPECT_EQ(resultOf(outcome), std::nullopt);
    EXPECT_EQ(deletes, 1);
    // Drops the cached plot, so that the check below reads it again after the delete.
    container->invalidate(plotProvider(plot.id));
    // A chapter without a scene list counts as empty here, just like one whose list has no
    // entries.
    EXPECT_TRUE(finish(futureOf(*container, plotProvider(plot.id)))->chapters->front().scenes.value_or(RecordList<PlotScene>{}).empty());
}

} // namespace
} // namespace brevadine::app::testing
