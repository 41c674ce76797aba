// tests/dialogs/planning_creation_dialogs_test.cpp: the new plot, note and planning folder
// dialogs: what they hand back, what the note dialog creates online and offline, how they refuse.
#include "app/dialogs/new_note_and_folder_dialogs.h"
#include "app/dialogs/new_plot_dialog.h"
#include "app/state/plot_actions.h"
#include "tests/dialogs/dialog_fixture.h"

namespace brevadine::app::testing {
namespace {

// Drives the three creation dialogs with real key presses and clicks. Each test hands a dialog's
// task to open(), fills the fields by object name and reads the answer with resultOf();
// outcome->done stays false for as long as the dialog has not answered. The plot and folder
// dialogs only return what was typed, so making the record is a separate step for the opener. The
// note dialog writes the note itself, which is why its tests also look at the server's notes and
// at the pending queue.
class PlanningCreationDialogs : public DialogFixture
{
protected:
    // Asks through the author's client and not through the container, so the answer is what the
    // server holds.
    RecordList<Note> serverNotes() { return finish(author->client->note.getNotesForProject(projectId)); }

    // Set once the base fixture is built, since serverTree() belongs to it.
    Uuid projectId = serverTree()->id;
};

TEST_F(PlanningCreationDialogs, APlotIsHandedBackTrimmedWithTheThreeActTemplateUnlessAnotherIsChosen)
{
    const auto outcome = open(NewPlotDialog::show(*container, &window));
    QComboBox *chosen = field<QComboBox>("templateField");
    // Four entries put the custom one, read two lines down, at index 3.
    ASSERT_EQ(chosen->count(), 4);
    EXPECT_EQ(chosen->currentText(), QStringLiteral("Three-Act Structure"));
    EXPECT_EQ(chosen->itemText(3), QStringLiteral("Custom (no preset beats)"));
    EXPECT_EQ(QApplication::focusWidget(), field("nameField"));
    typeInto(field("nameField"), QStringLiteral("  Romance Subplot "));
    pressEnter(field("nameField"));   // moves on, creates nothing
    EXPECT_FALSE(outcome->done);
    EXPECT_EQ(QApplication::focusWidget(), field("descriptionField"));
    // Only blanks go into the description: they must come back as no description at all, not as an
    // empty string.
    QTest::keyClicks(field("descriptionField"), QStringLiteral("   "));
    pressEnter(field("descriptionField"));
    EXPECT_FALSE(outcome->done);
    screenshot(QStringLiteral("new_plot_dialog"));
    click(button(QStringLiteral("Create Plot")));
    const std::optional<NewPlotDialogResult> result = resultOf(outcome);
    ASSERT_TRUE(result);
    // The box shows a readable label, but the result carries the template's key: "Three-Act
    // Structure" comes back as "threeAct".
    EXPECT_EQ(*result, (NewPlotDialogResult{QStringLiteral("Romance Subplot"), std::nullopt, QStringLiteral("threeAct")}));

    // The opener's request: the same fields, no book and no colour; the plot it makes stores the template.
    const NewPlotRequest request = NewPlotDialog::toRequest(projectId, *result);
    EXPECT_EQ(request.projectId, projectId);
    EXPECT_FALSE(request.description);
    EXPECT_FALSE(request.bookId);
    EXPECT_FALSE(request.color);
    const Plot plot = finish(PlotActions::createPlot(*container, request));
    EXPECT_EQ(plot.structureTemplate, std::optional(QStringLiteral("threeAct")));
}

TEST_F(PlanningCreationDialogs, AChosenTemplateAndDescriptionComeBackAndBlankOrCancelGiveNothing)
{
    const auto outcome = open(NewPlotDialog::show(*container, &window));
    click(button(QStringLiteral("Create Plot")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please enter a name")});
    screenshot(QStringLiteral("new_plot_dialog_blank_name"));
    EXPECT_FALSE(outcome->done);
    // The refusal leaves the same dialog open, so the test goes on with the same outcome.
    typeInto(field("nameField"), QStringLiteral("Quest"));
    typeInto(field("descriptionField"), QStringLiteral(" The road home "));
    QComboBox *chosen = field<QComboBox>("templateField");
    chosen->setFocus();
    // Two steps down reach Hero's Journey. As the last entry, index 3, is the custom one, the
    // default must sit at index 0 and this one at index 2.
    QTest::keyClick(chosen, Qt::Key_Down);   // the keyboard walks the templates
    QTest::keyClick(chosen, Qt::Key_Down);
    EXPECT_EQ(chosen->currentText(), QStringLiteral("Hero's Journey"));
    click(button(QStringLiteral("Create Plot")));
    EXPECT_EQ(resultOf(outcome),
              std::optional(NewPlotDialogResult{QStringLiteral("Quest"), QStringLiteral("The road home"), QStringLiteral("herosJourney")}));

    const auto cancelled = open(NewPlotDialog::show(*container, &window));
    // A valid name is typed before Cancel, so the missing result shows that Cancel drops the
    // input.
    typeInto(field("nameField"), QStringLiteral("Dropped"));
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(cancelled), std::nullopt);
}

TEST_F(PlanningCreationDialogs, ANoteIsCreatedOnTheServerUnderItsTrimmedNameAndHandedBack)
{
    const auto outcome = open(NewNoteDialog::show(*container, &window, projectId));
    typeInto(field("nameField"), QStringLiteral("  "));
    pressEnter(field("nameField"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please enter a name")});
    typeInto(field("nameField"), QStringLiteral("  Research Snippets "));
    screenshot(QStringLiteral("new_note_dialog"));
    // Enter in the name field submits here, unlike in the plot dialog, where it moves on to the
    // description.
    pressEnter(field("nameField"));
    const std::optional<Note> note = resultOf(outcome);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->name, QStringLiteral("Research Snippets"));
    EXPECT_FALSE(note->content);
    const RecordList<Note> notes = serverNotes();
    // One note also shows that the blank attempt above stored nothing. The assert guards the
    // front() calls below.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.front().id, note->id);
    EXPECT_EQ(notes.front().name, QStringLiteral("Research Snippets"));
}

TEST_F(PlanningCreationDialogs, ANoteThatFailsStaysTypedWithTheNoticeAndOfflineOneIsQueued)
{
    // The server is down but the app still counts as online, so the write is tried and fails.
    // Being offline, further down, takes the other path, where the write is queued.
    stopServer();
    const auto failed = open(NewNoteDialog::show(*container, &window, projectId));
    typeInto(field("nameField"), QStringLiteral("Unsent"));
    pressEnter(field("nameField"));
    // Checked straight after Enter, while the write is still under way; the wait on the next line
    // lets it end.
    EXPECT_FALSE(button(QStringLiteral("Cancel"))->isEnabled());
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error creating note: "))) << notice().toStdString();
    EXPECT_EQ(field("nameField")->text(), QStringLiteral("Unsent"));
    screenshot(QStringLiteral("new_note_dialog_error"));
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(failed), std::nullopt);

    // The server is still stopped here, so a dialog that finishes shows that the offline path does
    // not need it.
    setOnline(false);
    const auto queued = open(NewNoteDialog::show(*container, &window, projectId));
    typeInto(field("nameField"), QStringLiteral("Offline Note"));
    click(button(QStringLiteral("Create")));
    const std::optional<Note> note = resultOf(queued);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->name, QStringLiteral("Offline Note"));
    EXPECT_EQ(queue().pending.size(), 1u);
    // The server has to be back before the app goes online, because the replay that follows needs
    // something to answer it.
    restartServer();
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    // Just the queued note arrives: the failed "Unsent" was not kept for a later try.
    EXPECT_EQ(serverNotes().size(), 1u);
}

TEST_F(PlanningCreationDialogs, AFolderNameComesBackTrimmedOnceForOneEnter)
{
    const auto outcome = open(NewPlanningFolderDialog::show(*container, &window));
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("New Folder"));
    pressEnter(field("nameField"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please enter a name")});
    EXPECT_FALSE(outcome->done);
    typeInto(field("nameField"), QStringLiteral("  Act One  "));
    screenshot(QStringLiteral("new_planning_folder_dialog"));
    pressEnter(field("nameField"));
    EXPECT_EQ(resultOf(outcome), std::optional(QStringLiteral("Act One")));
    EXPECT_TRUE(finish(author->client->planningFolder.getFoldersForProject(projectId)).empty());   // the opener creates it

    const auto cancelled = open(NewPlanningFolderDialog::show(*container, &window));
    typeInto(field("nameField"), QStringLiteral("Never"));
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(cancelled), std::nullopt);
}

} // namespace
} // namespace brevadine::app::testing
