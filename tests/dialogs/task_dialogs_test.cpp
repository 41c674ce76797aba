// tests/dialogs/task_dialogs_test.cpp: the task creation and task details dialogs against the
// local server: the trimmed title, the defaults of a bare task, the link targets and the tolerant
// reading of a description no dialog wrote.
#include "app/dialogs/new_task_dialog.h"
#include "app/dialogs/rich_text_box.h"
#include "app/dialogs/task_details_dialog.h"
#include "app/dialogs/task_fields.h"
#include "app/state/project_actions.h"
#include "app/state/task_state.h"
#include "richtext/editor/rich_editor.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QTableView>

namespace brevadine::app::testing {
namespace {

class TaskDialogs : public DialogFixture
{
protected:
    TaskList serverTasks() { return finish(author->client->task.getTasks(author->profile.id)); }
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
    typeInto(field("titleField"), QStringLiteral("    "));
    click(button(QStringLiteral("Create Task")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Required")});
    typeInto(field("titleField"), QStringLiteral("  Outline act two  "));
    pressEnter(field("titleField"));   // submitting the title creates nothing
    EXPECT_FALSE(outcome->done);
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
    EXPECT_EQ(task.description, QStringLiteral(R"([{"insert":"\n"}])"));
    EXPECT_FALSE(task.startTime || task.endTime || task.dueDate);
    EXPECT_FALSE(task.linkedEntityId || task.linkedEntityType || task.teamId || task.assignedToProfileId);
    EXPECT_EQ(task.authorProfileId, author->profile.id);
}

TEST_F(TaskDialogs, ALinkAndADateAreSentAndNoLinkClearsBoth)
{
    const auto outcome = open(NewTaskDialog::show(*container, &window));
    typeInto(field("titleField"), QStringLiteral("Revise"));
    auto *link = field<QComboBox>("linkField");
    EXPECT_EQ(link->itemText(0), QStringLiteral("No link"));
    EXPECT_EQ(link->itemText(1), QStringLiteral("Project: Winter Book"));
    EXPECT_EQ(link->itemText(2), QStringLiteral("Book: One"));
    link->setFocus();
    QTest::keyClick(link, Qt::Key_Down);
    QTest::keyClick(link, Qt::Key_Down);   // the book
    QTest::keyClick(link, Qt::Key_Home);   // and back to "No link"
    QTest::keyClick(link, Qt::Key_Down);   // the project
    auto *priority = field<QComboBox>("priorityField");
    priority->setFocus();
    QTest::keyClick(priority, Qt::Key_End);
    click(field<QPushButton>("dueDateField"));
    QDialog *picker = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (picker = dialog()->findChild<QDialog *>(QStringLiteral("timelineDatePicker"))) != nullptr; }));
    auto *calendar = picker->findChild<QCalendarWidget *>();
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    QTest::keyClick(calendar->findChild<QTableView *>(), Qt::Key_Right);
    QTest::keyClick(calendar->findChild<QTableView *>(), Qt::Key_Return);
    EXPECT_NE(field<QPushButton>("dueDateField")->text(), QStringLiteral("Select date"));
    typeInEditor(QStringLiteral("Check the ending."));
    click(button(QStringLiteral("Create Task")));
    ASSERT_TRUE(resultOf(outcome));
    const Task task = serverTasks().front();
    EXPECT_EQ(task.priority, QStringLiteral("high"));
    EXPECT_EQ(task.linkedEntityType, std::optional(QStringLiteral("project")));
    EXPECT_EQ(task.linkedEntityId, std::optional(serverTree()->id));
    ASSERT_TRUE(task.dueDate);
    EXPECT_EQ(task.dueDate->toDateTime().toLocalTime(), QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    EXPECT_EQ(task.description, QStringLiteral(R"([{"insert":"Check the ending.\n"}])"));
}

TEST_F(TaskDialogs, APlainTextDescriptionOpensAsTextAndKeepsItsWords)
{
    const Task task = finish(TaskActions::createTask(*container, Task{.title = QStringLiteral("Call"), .description = QStringLiteral("Call the printer"),
                                                                      .status = QStringLiteral("todo"), .priority = QStringLiteral("low"),
                                                                      .authorProfileId = author->profile.id, .createdAt = Timestamp::now()}));
    const auto outcome = open(TaskDetailsDialog::show(*container, &window, serverTasks().front()));
    auto *box = dialog()->findChild<RichTextBox *>();
    EXPECT_EQ(box->controller().document().toPlainText(), QStringLiteral("Call the printer\n"));
    EXPECT_EQ(field<QComboBox>("priorityField")->currentText(), QStringLiteral("Low"));
    typeInto(field("titleField"), QStringLiteral("  Call the printer today "));
    EXPECT_EQ(field<QLabel>("dialogTitle")->text(), QStringLiteral("Call"));
    screenshot(QStringLiteral("task_details_dialog"));
    click(button(QStringLiteral("Save Changes")));
    resultOf(outcome);
    const Task stored = serverTasks().front();
    EXPECT_EQ(stored.id, task.id);
    EXPECT_EQ(stored.title, QStringLiteral("Call the printer today"));
    EXPECT_EQ(stored.description, QStringLiteral(R"([{"insert":"Call the printer\n"}])"));
    EXPECT_EQ(stored.status, QStringLiteral("todo"));
}

TEST_F(TaskDialogs, AnEmptiedTitleIsSavedAndAFailureKeepsTheDialogOpen)
{
    finish(TaskActions::createTask(*container, Task{.title = QStringLiteral("Old"), .description = QString(), .status = QStringLiteral("todo"),
                                                    .priority = QStringLiteral("medium"), .authorProfileId = author->profile.id,
                                                    .createdAt = Timestamp::now()}));
    const Task task = serverTasks().front();
    stopServer();
    const auto failing = open(TaskDetailsDialog::show(*container, &window, task));
    click(button(QStringLiteral("Save Changes")));
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error saving task: "))) << notice().toStdString();
    click(button(QStringLiteral("Cancel")));
    resultOf(failing);

    restartServer();
    const auto outcome = open(TaskDetailsDialog::show(*container, &window, task));
    field("titleField")->clear();
    click(button(QStringLiteral("Save Changes")));
    resultOf(outcome);
    EXPECT_EQ(serverTasks().front().title, QString());
    EXPECT_EQ(serverTasks().front().description, QStringLiteral(R"([{"insert":"\n"}])"));
}

} // namespace
} // namespace brevadine::app::testing
