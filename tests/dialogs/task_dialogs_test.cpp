// tests/dialogs/task_dialogs_test.cpp: the task creation and task details dialogs against the
// local server: the trimmed title, the defaults of a bare task, the link targets, the team and
// assignee, and the tolerant reading of a description no dialog wrote.
#include "app/dialogs/new_task_dialog.h"
#include "app/dialogs/rich_text_box.h"
#include "app/dialogs/task_details_dialog.h"
#include "app/dialogs/task_fields.h"
#include "app/state/project_actions.h"
#include "app/state/task_state.h"
#include "app/state/team_state.h"
#include "richtext/editor/rich_editor.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QTableView>

namespace brevadine::app::testing {
namespace {

// Tests drive the dialogs with real key and mouse events, take the outcome through resultOf(), and
// then compare what the server holds. The object open() returns has a done flag, which shows
// whether the dialog has closed without waiting for it.
class TaskDialogs : public DialogFixture
{
protected:
    // Asks the server through the author's client, so the result does not come from state the
    // container has cached. The tests read front() of this list, which is unambiguous because one
    // task is stored whenever they do.
    TaskList serverTasks() { return finish(author->client->task.getTasks(author->profile.id)); }
    // Creates the task without going through a dialog, so the description can be text that no
    // editor would produce.
    Task storedTask(const QString &title, const QString &description)
    {
        return finish(TaskActions::createTask(*container, Task{.title = title, .description = description, .status = QStringLiteral("todo"),
                                                               .priority = QStringLiteral("medium"), .authorProfileId = author->profile.id,
                                                               .createdAt = Timestamp::now()}));
    }
    // Home gives a known start at entry 0, whatever was selected before; index 2 is then Home,
    // Down, Down. A negative index, such as findData() returns for a missing entry, sends no Down
    // and so ends on entry 0.
    static void choose(QComboBox *box, int index)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);   // a closed drop-down takes the next entry
    }
    // Keys go to the inner editor widget, which is the one that handles typing, and not to the
    // RichEditor around it.
    void typeInEditor(const QString &text)
    {
        auto *editor = dialog()->findChild<richtext::RichEditor *>();
        editor->rawEditor().setFocus();
        QTest::keyClicks(&editor->rawEditor(), text);
    }
};

TEST_F(TaskDialogs, ATitleOnlyTaskSendsTheDefaults)
{
    const auto outcome = open(NewTaskDialog::show(*container, &window));
    EXPECT_EQ(QApplication::focusWidget(), field("titleField"));
    // Four blanks count as no title, because the title is trimmed before it is checked.
    typeInto(field("titleField"), QStringLiteral("    "));
    click(button(QStringLiteral("Create Task")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Required")});
    typeInto(field("titleField"), QStringLiteral("  Outline act two  "));
    pressEnter(field("titleField"));   // submitting the title creates nothing, and opens nothing
    EXPECT_FALSE(outcome->done);
    // The picker may never have been created, so a missing one passes just as a hidden one does.
    const QDialog *picker = dialog()->findChild<QDialog *>(QStringLiteral("timelineDatePicker"));
    EXPECT_FALSE(picker && picker->isVisible()) << "Enter in the title opened the start date's picker";
    EXPECT_EQ(field<QPushButton>("startDateField")->text(), QStringLiteral("Select date"));
    EXPECT_EQ(field<QComboBox>("priorityField")->currentText(), QStringLiteral("Medium"));
    screenshot(QStringLiteral("new_task_dialog"));
    click(button(QStringLiteral("Create Task")));
    const std::optional<Task> made = resultOf(outcome);
    ASSERT_TRUE(made);
    const TaskList stored = serverTasks();
    ASSERT_EQ(stored.size(), 1u);
    const Task &task = stored.front();
    EXPECT_EQ(task.title, QStringLiteral("Outline act two"));
    EXPECT_EQ(task.priority, QStringLiteral("medium"));
    EXPECT_EQ(task.status, QStringLiteral("todo"));
    // An editor nobody typed in is stored as a document holding a single newline, not as an empty
    // string.
    EXPECT_EQ(task.description, QStringLiteral(R"([{"insert":"\n"}])"));
    // One expectation covers all three optional times: any one that is set makes it fail. The next
    // line does the same for the link, the team and the assignee.
    EXPECT_FALSE(task.startTime || task.endTime || task.dueDate);
    EXPECT_FALSE(task.linkedEntityId || task.linkedEntityType || task.teamId || task.assignedToProfileId);
    EXPECT_EQ(task.authorProfileId, author->profile.id);
}

// A click beside the new task's dialog closes it while nothing is typed; a typed title, or words
// in the description alone, keep it open with what the author wrote.
TEST_F(TaskDialogs, AClickBesideANewTaskWithTypedWordsKeepsThem)
{
    const auto untouched = open(NewTaskDialog::show(*container, &window));
    clickBeside();
    EXPECT_TRUE(spinUntil([&] { return untouched->done; })) << "an untouched dialog stays after a click beside it";

    const auto titled = open(NewTaskDialog::show(*container, &window));
    typeInto(field("titleField"), QStringLiteral("Research tide tables"));
    clickBeside();
    // Gives a close that the click may have queued the chance to run; without it the check below
    // could pass too early.
    QApplication::processEvents();
    ASSERT_FALSE(titled->done) << "the click beside threw the typed title away";
    click(button(QStringLiteral("Create Task")));
    ASSERT_TRUE(resultOf(titled));
    EXPECT_EQ(serverTasks().front().title, QStringLiteral("Research tide tables"));

    // The title stays empty here, so the description alone has to hold the dialog open.
    const auto described = open(NewTaskDialog::show(*container, &window));
    typeInEditor(QStringLiteral("Ask the harbour office."));
    clickBeside();
    QApplication::processEvents();
    ASSERT_FALSE(described->done) << "the click beside threw the typed description away";
    EXPECT_TRUE(dialog()->findChild<RichTextBox *>()->storedText().contains(QStringLiteral("Ask the harbour office.")));
}

TEST_F(TaskDialogs, ALinkAndADateAreSentAndNoLinkClearsBoth)
{
    const auto outcome = open(NewTaskDialog::show(*container, &window));
    typeInto(field("titleField"), QStringLiteral("Revise"));
    auto *link = field<QComboBox>("linkField");
    // Entry 0 clears the link, and the project comes before its book. The key presses below count
    // on these positions.
    EXPECT_EQ(link->itemText(0), QStringLiteral("No link"));
    EXPECT_EQ(link->itemText(1), QStringLiteral("Project: Winter Book"));
    EXPECT_EQ(link->itemText(2), QStringLiteral("Book: One"));
    // The selection runs 0, 1, 2, 0, 1. Passing through the book and "No link" shows that the
    // final choice sets type and id together, with nothing left over from the book.
    link->setFocus();
    QTest::keyClick(link, Qt::Key_Down);
    QTest::keyClick(link, Qt::Key_Down);   // the book
    QTest::keyClick(link, Qt::Key_Home);   // and back to "No link"
    QTest::keyClick(link, Qt::Key_Down);   // the project
    auto *priority = field<QComboBox>("priorityField");
    priority->setFocus();
    // End jumps to the last entry, which is stored as "high".
    QTest::keyClick(priority, Qt::Key_End);
    click(field<QPushButton>("dueDateField"));
    QDialog *picker = nullptr;
    // The picker is looked up again on each turn, as it may be created only after the click has
    // been handled; the variable outside the lambda keeps the one that was found.
    ASSERT_TRUE(spinUntil([&] {
        picker = dialog()->findChild<QDialog *>(QStringLiteral("timelineDatePicker"));
        return picker && picker->isVisible();
    }));
    auto *calendar = picker->findChild<QCalendarWidget *>();
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    // The calendar's inner table takes the keyboard: Right moves from today to tomorrow, and
    // Return confirms that day.
    QTest::keyClick(calendar->findChild<QTableView *>(), Qt::Key_Right);
    QTest::keyClick(calendar->findChild<QTableView *>(), Qt::Key_Return);
    EXPECT_TRUE(spinUntil([&] { return field<QPushButton>("dueDateField")->text() != QStringLiteral("Select date"); }));
    typeInEditor(QStringLiteral("Check the ending."));
    click(button(QStringLiteral("Create Task")));
    ASSERT_TRUE(resultOf(outcome));
    const Task task = serverTasks().front();
    EXPECT_EQ(task.priority, QStringLiteral("high"));
    EXPECT_EQ(task.linkedEntityType, std::optional(QStringLiteral("project")));
    EXPECT_EQ(task.linkedEntityId, std::optional(serverTree()->id));
    ASSERT_TRUE(task.dueDate);
    // A picked day is stored as its local midnight. If today is the 14th, the due date is the 15th
    // at 00:00 local time.
    EXPECT_EQ(task.dueDate->toDateTime().toLocalTime(), QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    // The closing newline is part of the same insert as the typed words.
    EXPECT_EQ(task.description, QStringLiteral(R"([{"insert":"Check the ending.\n"}])"));
}

TEST_F(TaskDialogs, APlainTextDescriptionOpensAsTextAndKeepsItsWords)
{
    // The description is bare words and not a JSON list of inserts, so the dialog has to take it
    // as text.
    const Task task = finish(TaskActions::createTask(*container, Task{.title = QStringLiteral("Call"), .description = QStringLiteral("Call the printer"),
                                                                      .status = QStringLiteral("todo"), .priority = QStringLiteral("low"),
                                                                      .authorProfileId = author->profile.id, .createdAt = Timestamp::now()}));
    const auto outcome = open(TaskDetailsDialog::show(*container, &window, serverTasks().front()));
    auto *box = dialog()->findChild<RichTextBox *>();
    // The newline is not in the stored text; the document adds it as the end of its last
    // paragraph.
    EXPECT_EQ(box->controller().document().toPlainText(), QStringLiteral("Call the printer\n"));
    EXPECT_EQ(field<QComboBox>("priorityField")->currentText(), QStringLiteral("Low"));
    typeInto(field("titleField"), QStringLiteral("  Call the printer today "));
    // The heading keeps the stored title while the field already holds the new one.
    EXPECT_EQ(field<QLabel>("dialogTitle")->text(), QStringLiteral("Call"));
    screenshot(QStringLiteral("task_details_dialog"));
    click(button(QStringLiteral("Save Changes")));
    resultOf(outcome);
    const Task stored = serverTasks().front();
    // The same id shows that saving changed the existing task and did not create a second one.
    EXPECT_EQ(stored.id, task.id);
    EXPECT_EQ(stored.title, QStringLiteral("Call the printer today"));
    // Saving converts the plain words to the editor's format, even though the description was not
    // edited.
    EXPECT_EQ(stored.description, QStringLiteral(R"([{"insert":"Call the printer\n"}])"));
    EXPECT_EQ(stored.status, QStringLiteral("todo"));
}

TEST_F(TaskDialogs, AnEmptiedTitleIsSavedAndAFailureKeepsTheDialogOpen)
{
    finish(TaskActions::createTask(*container, Task{.title = QStringLiteral("Old"), .description = QString(), .status = QStringLiteral("todo"),
                                                    .priority = QStringLiteral("medium"), .authorProfileId = author->profile.id,
                                                    .createdAt = Timestamp::now()}));
    // Read while the server still runs, because the dialogs below are opened from this copy after
    // it has stopped.
    const Task task = serverTasks().front();
    stopServer();
    const auto failing = open(TaskDetailsDialog::show(*container, &window, task));
    click(button(QStringLiteral("Save Changes")));
    // The dialog stops being busy once the save has failed, and it must still be there for Cancel
    // to be clicked.
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    // Just the prefix is compared, since the rest depends on how the connection failed.
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error saving task: "))) << notice().toStdString();
    click(button(QStringLiteral("Cancel")));
    resultOf(failing);

    // Hides the first failure's message, so that a visible one at the end of the next step can
    // only come from the second save.
    SnackBar::current(&window)->hide();
    const auto closed = open(TaskDetailsDialog::show(*container, &window, task));
    // Kept before the click, so that Escape goes to this very dialog.
    BrevadineDialog *shown = dialog();
    click(button(QStringLiteral("Save Changes")));
    QTest::keyClick(shown, Qt::Key_Escape);   // closed while the save is under way
    resultOf(closed);
    // A message that must not appear gives no condition to wait for, so a fixed time passes before
    // the check.
    QTest::qWait(300);   // the refused connection is answered meanwhile
    EXPECT_TRUE(!SnackBar::current(&window) || !SnackBar::current(&window)->isVisible());

    restartServer();
    const auto outcome = open(TaskDetailsDialog::show(*container, &window, task));
    field("titleField")->clear();
    click(button(QStringLiteral("Save Changes")));
    resultOf(outcome);
    // Editing accepts an empty title, whereas the new task dialog answers it with "Required".
    EXPECT_EQ(serverTasks().front().title, QString());
    // The description was stored as an empty string, and saving turns it into the empty document.
    EXPECT_EQ(serverTasks().front().description, QStringLiteral(R"([{"insert":"\n"}])"));
}

TEST_F(TaskDialogs, ANewTeamClearsTheAssigneeAndNoTeamClearsBoth)
{
    // Gives the profile the name that the assignee list is expected to show.
    finish(author->client->author.updateProfile(author->profile.id, QStringLiteral("Ada"), std::nullopt, std::nullopt, std::nullopt, false));
    const Team writers = finish(author->client->team.createTeam(QStringLiteral("writers"), std::nullopt));
    const Team editors = finish(author->client->team.createTeam(QStringLiteral("editors"), std::nullopt));
    // The teams were created through the client, past the container, so a list it had already
    // loaded would lack them.
    container->invalidate(teamsIOwnProvider);
    const auto outcome = open(NewTaskDialog::show(*container, &window));
    typeInto(field("titleField"), QStringLiteral("Share the outline"));
    auto *team = field<QComboBox>("taskTeamField");
    // Three entries: "No team" and the two teams, which may arrive after the dialog has opened.
    ASSERT_TRUE(spinUntil([&] { return team->count() == 3; }));
    // Positions are looked up by team id, so the test does not rely on the order in which the
    // teams are listed.
    const int writersAt = team->findData(writers.id.toString());
    const int editorsAt = team->findData(editors.id.toString());
    choose(team, writersAt);
    auto *assignee = field<QComboBox>("taskAssigneeField");
    // Two entries: "Unassigned" at 0 and Ada at 1, which is the index chosen next.
    ASSERT_EQ(assignee->count(), 2);
    choose(assignee, 1);
    EXPECT_EQ(assignee->currentText(), QStringLiteral("Ada"));
    screenshot(QStringLiteral("new_task_dialog_team"));
    choose(team, editorsAt);   // another team: the assignee chosen for the first one goes
    EXPECT_EQ(assignee->currentText(), QStringLiteral("Unassigned"));
    click(button(QStringLiteral("Create Task")));
    ASSERT_TRUE(resultOf(outcome));
    const Task made = serverTasks().front();
    EXPECT_EQ(made.teamId, std::optional(editors.id));
    EXPECT_EQ(made.assignedToProfileId, std::nullopt);

    // The task was saved unassigned, so team and assignee are set here directly to give the
    // details dialog something to clear.
    Task assigned = made;
    assigned.teamId = writers.id;
    assigned.assignedToProfileId = author->profile.id;
    finish(TaskActions::updateTask(*container, assigned));
    const auto details = open(TaskDetailsDialog::show(*container, &window, serverTasks().front()));
    ASSERT_TRUE(spinUntil([&] { return field<QComboBox>("taskTeamField")->count() == 3; }));
    EXPECT_EQ(field<QComboBox>("taskTeamField")->currentText(), QStringLiteral("writers"));
    EXPECT_EQ(field<QComboBox>("taskAssigneeField")->currentText(), QStringLiteral("Ada"));
    // The list of the team the task leaves is asked again.
    ASSERT_TRUE(spinUntil([&] { return container->read(teamTasksProvider(writers.id)).hasData(); }));
    // Counting starts after the list has its data, so the first load is not mistaken for the
    // refresh that the save must cause.
    int refreshed = 0;
    const Subscription writersTasks = container->listen(teamTasksProvider(writers.id), [&](const auto *, const auto &) { ++refreshed; });
    choose(field<QComboBox>("taskTeamField"), 0);   // "No team"
    click(button(QStringLiteral("Save Changes")));
    resultOf(details);
    EXPECT_TRUE(spinUntil([&] { return refreshed > 0; }));
    const Task saved = serverTasks().front();
    EXPECT_EQ(saved.teamId, std::nullopt);
    // The assignee box was not touched: choosing "No team" clears the assignee too.
    EXPECT_EQ(saved.assignedToProfileId, std::nullopt);
}

// Descriptions from which the tolerant reader gets no words: an empty save hands them back.
struct UnreadableCase
{
    // Becomes part of the test's name, so it must be unique among the rows and use just letters,
    // digits and underscores.
    const char *name;
    QString stored;
    QString typed;      // what the author writes before saving, if anything
    QString expected;   // the description stored afterwards
};

// The fixture already brings in the test base class, so the parameter is added through the
// interface that does not derive from it a second time.
class UnreadableDescription : public TaskDialogs, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableDescription, IsKeptUnlessTheAuthorWritesOverIt)
{
    const UnreadableCase &row = GetParam();
    storedTask(QStringLiteral("Old"), row.stored);
    const auto outcome = open(TaskDetailsDialog::show(*container, &window, serverTasks().front()));
    // Holds for every row, including the one typed over: the stored text yields nothing the editor
    // could show.
    EXPECT_TRUE(dialog()->findChild<RichTextBox *>()->controller().document().isEmpty());
    if (!row.typed.isEmpty())
        typeInEditor(row.typed);
    click(button(QStringLiteral("Save Changes")));
    resultOf(outcome);
    // The comparison is exact. "[1, 2, 3]" must come back with its spaces, so the stored text
    // itself is kept and not parsed and written anew.
    EXPECT_EQ(serverTasks().front().description, row.expected);
}

// The first three rows type nothing and expect their input back. The last one types words, and
// these replace the stored operations entirely.
INSTANTIATE_TEST_SUITE_P(Stored, UnreadableDescription, ::testing::Values(
    UnreadableCase{"empty_list", QStringLiteral("[]"), {}, QStringLiteral("[]")},
    UnreadableCase{"retain_only", QStringLiteral(R"([{"retain":4},{"delete":2}])"), {}, QStringLiteral(R"([{"retain":4},{"delete":2}])")},
    UnreadableCase{"stray_values", QStringLiteral("[1, 2, 3]"), {}, QStringLiteral("[1, 2, 3]")},
    UnreadableCase{"written_over", QStringLiteral(R"([{"retain":4}])"), QStringLiteral("New words"), QStringLiteral(R"([{"insert":"New words\n"}])")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
