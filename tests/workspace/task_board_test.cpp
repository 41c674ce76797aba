// tests/workspace/task_board_test.cpp: the task board of the Tasks section against the local
// server: the author's tasks in their columns with their cards' bars, dates and chips; a card
// dropped on In Progress is updated on the server, a refused update returns the card with a
// notice; the board is three columns from 600 pixels and tabs below; the card rules by table.
// Pictures go to build/screenshots/.
#include "app/tasks/task_board_pieces.h"
#include "app/tasks/task_manager_screen.h"
#include "server/storage/record_store.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QMimeData>
#include <QTabBar>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

// The cases write tasks through the fixture's container, show the board in its window, and then
// compare two views: the cards on the board and the author's tasks as the server returns them.
class TaskBoard : public DialogFixture
{
protected:
    Task made(const char *title, const char *priority, QString description = u""_s, std::optional<Timestamp> due = std::nullopt)
    {
        Task task{.title = QString::fromLatin1(title), .description = std::move(description), .status = u"todo"_s,
                  .priority = QString::fromLatin1(priority), .authorProfileId = author->profile.id};
        task.dueDate = due;
        return finish(TaskActions::createTask(*container, task));
    }
    void showBoard(int width)
    {
        window.resize(width, 640);
        board = new TaskManagerScreen(*container, &window);
        board->setGeometry(0, 0, width, 640);
        board->show();
        // The columns may appear after the board is shown, so the helper spins until there are
        // some. The assertion returns from its function on failure, which is why this helper is
        // void.
        ASSERT_TRUE(spinUntil([&] { return !board->columns().empty(); }));
    }
    // Gives null both for a missing column and for a missing card, so waits can poll it while the
    // board changes. The match is by title and the first one wins: titles within a column must
    // differ.
    TaskCard *card(const QString &status, const QString &title)
    {
        KanbanColumn *column = board->column(status);
        if (column)
            for (TaskCard *each : column->cards())
                if (each->task().title == title)
                    return each;
        return nullptr;
    }
    // A card carried onto a column as the drag carries it: over the column, then dropped.
    void drop(const Task &task, KanbanColumn *column)
    {
        ASSERT_NE(column, nullptr);
        // The three events point to this data without owning it, so it has to outlive the last of
        // them.
        QMimeData data;
        // The drag carries nothing but the task's id as text; the status to move to comes from the
        // column that receives the drop.
        data.setData(QString::fromLatin1(kTaskDragMimeType), task.id.toString().toUtf8());
        const QPoint at = column->rect().center();
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(column, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(column, &move);
        // sendEvent delivers before it returns, so the highlight can be read here without waiting,
        // between the move and the drop.
        EXPECT_TRUE(column->isHighlighted());
        QDropEvent dropped(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(column, &dropped);
    }
    // Asks the server through the author's client and not the board, so a card moved on screen
    // alone cannot pass for a stored change. An empty string means the task is not in the list.
    QString serverStatus(const Task &task)
    {
        for (const Task &each : finish(author->client->task.getTasks(author->profile.id)))
            if (each.id == task.id)
                return each.status;
        return {};
    }
    void screenshotWindow(const QString &name)
    {
        // Lets pending layout and paint work run first, so the picture shows the current state.
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(u"."_s);
        EXPECT_TRUE(window.grab().save(folder.filePath(name + u".png"_s)));
    }

    // Clears itself when the board is destroyed, as the window is given as its parent and may
    // delete it first.
    QPointer<TaskManagerScreen> board;
};

TEST_F(TaskBoard, ACardDroppedOnInProgressIsUpdatedOnTheServerAndARefusalReturnsIt)
{
    // A delta description, a high priority and a due date one day back give this card text, a chip
    // and an overdue date at once.
    const Task outline = made("Outline act two", "high", u"[{\"insert\":\"Where the river turns\\n\"}]"_s,
                              Timestamp::fromDateTime(QDateTime::currentDateTimeUtc().addDays(-1)));
    const Task research = made("Research tides", "low", u"plain words"_s);
    showBoard(1000);
    ASSERT_NE(card(u"todo"_s, u"Outline act two"_s), nullptr);
    EXPECT_EQ(card(u"todo"_s, u"Outline act two"_s)->descriptionText(), u"Where the river turns"_s);
    EXPECT_EQ(card(u"todo"_s, u"Outline act two"_s)->chipTexts().front(), u"High"_s);
    EXPECT_TRUE(card(u"todo"_s, u"Research tides"_s)->descriptionText().isEmpty());   // plain text shows nothing
    EXPECT_FALSE(board->showsTabs());
    EXPECT_EQ(board->column(u"completed"_s)->findChild<QLabel *>(u"columnCount"_s)->text(), u"0"_s);
    EXPECT_NE(board->column(u"completed"_s)->findChild<QWidget *>(u"emptyColumn"_s), nullptr);
    screenshotWindow(u"task_board"_s);

    // Dropped on its own column nothing changes.
    drop(outline, board->column(u"todo"_s));
    QApplication::processEvents();
    EXPECT_EQ(serverStatus(outline), u"todo"_s);

    drop(outline, board->column(u"in_progress"_s));
    ASSERT_TRUE(spinUntil([&] { return card(u"in_progress"_s, u"Outline act two"_s) != nullptr; }));   // at once
    // A separate wait, because the card's place on the board says nothing about what the server
    // has stored.
    ASSERT_TRUE(spinUntil([&] { return serverStatus(outline) == u"in_progress"_s; }));
    screenshotWindow(u"task_board_moved"_s);

    // The server no longer has the task: the card comes back to To Do with the reason.
    server->records().removeTree(research.id);
    drop(research, board->column(u"completed"_s));
    // Compares the beginning alone, since the reason follows it.
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Could not update task: "_s); }));
    ASSERT_TRUE(spinUntil([&] { return card(u"todo"_s, u"Research tides"_s) != nullptr; }));
    EXPECT_EQ(card(u"completed"_s, u"Research tides"_s), nullptr);
    EXPECT_NE(card(u"in_progress"_s, u"Outline act two"_s), nullptr);   // the board kept its list
    screenshotWindow(u"task_board_refused"_s);
}

TEST_F(TaskBoard, BelowSixHundredPixelsTheColumnsAreTabs)
{
    made("Draft the map", "medium");
    // One pixel below the limit; the resize to 600 further down tests the other side of the same
    // boundary.
    showBoard(599);
    EXPECT_TRUE(board->showsTabs());
    ASSERT_NE(board->tabs(), nullptr);
    EXPECT_EQ(board->tabs()->count(), 3);
    EXPECT_EQ(board->tabs()->tabText(1), u"In Progress"_s);
    screenshotWindow(u"task_board_599"_s);
    board->tabs()->setFocus();
    // The current tab starts at 0, so one press of the right arrow must land on index 1, In
    // Progress.
    QTest::keyClick(board->tabs(), Qt::Key_Right);
    EXPECT_EQ(board->tabs()->currentIndex(), 1);
    window.resize(600, 640);
    board->resize(600, 640);
    ASSERT_TRUE(spinUntil([&] { return !board->showsTabs(); }));
    screenshotWindow(u"task_board_600"_s);
}

TEST_F(TaskBoard, NewTaskOpensItsDialogAndACardItsTasksDetails)
{
    showBoard(1000);
    QPushButton *add = board->findChild<QPushButton *>(u"newTask"_s);
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    screenshot(u"task_board_new_task"_s);
    QTest::keyClick(dialog(), Qt::Key_Escape);
    // The first dialog must be gone before the click further down, or the wait for the details
    // would be met by the old one.
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    // Created past the dialog while the board is already open, so the card can appear only if the
    // board picks up the change by itself.
    made("Written elsewhere", "low");
    ASSERT_TRUE(spinUntil([&] { return card(u"todo"_s, u"Written elsewhere"_s) != nullptr; }));

    // A click on a card opens its details.
    TaskCard *written = card(u"todo"_s, u"Written elsewhere"_s);
    QTest::mouseClick(written, Qt::LeftButton, {}, written->rect().center());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->windowTitle().isEmpty(), false);
    screenshot(u"task_board_details"_s);
    QTest::keyClick(dialog(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
}

struct PlainTextCase
{
    const char *name;
    QString description;
    QString expected;
};
class TaskPlainText : public ::testing::TestWithParam<PlainTextCase> {};
TEST_P(TaskPlainText, JoinsTheInsertsOfADeltaAndNothingElse)
{
    EXPECT_EQ(taskPlainText(GetParam().description), GetParam().expected);
}
// The delta row joins "Tide " and "tables\n" and expects "Tide tables", without the closing line
// break. The object row holds an insert too but is no array, so it gives an empty text.
INSTANTIATE_TEST_SUITE_P(Descriptions, TaskPlainText, ::testing::Values(
    PlainTextCase{"delta", u"[{\"insert\":\"Tide \"},{\"insert\":\"tables\\n\"}]"_s, u"Tide tables"_s},
    PlainTextCase{"embed_skipped", u"[{\"insert\":{\"image\":\"x\"}},{\"insert\":\"Map\\n\"}]"_s, u"Map"_s},
    PlainTextCase{"plain_text", u"Just words"_s, u""_s},
    PlainTextCase{"empty", u""_s, u""_s},
    PlainTextCase{"object", u"{\"insert\":\"x\"}"_s, u""_s},
    PlainTextCase{"element_without_insert", u"[{\"retain\":3}]"_s, u""_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TaskCardRules, PriorityColoursAndOverdueDates)
{
    EXPECT_EQ(taskPriorityColor(u"high"_s), taskPriorityColor(u"medium"_s));
    EXPECT_EQ(taskPriorityColor(u"low"_s), 0xFF6F8A7Au);
    // A priority outside the known three gets the colour of low.
    EXPECT_EQ(taskPriorityColor(u"urgent"_s), 0xFF6F8A7Au);
    // Read once and passed to each check, so the offsets of 60 seconds back and one day ahead are
    // exact however long the test takes.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Task task{.status = u"todo"_s};
    task.dueDate = Timestamp::fromDateTime(now.addSecs(-60));
    EXPECT_TRUE(isTaskOverdue(task, now));
    task.status = u"completed"_s;
    EXPECT_FALSE(isTaskOverdue(task, now));   // a completed task is never overdue
    task.status = u"todo"_s;
    task.dueDate = Timestamp::fromDateTime(now.addDays(1));
    EXPECT_FALSE(isTaskOverdue(task, now));
}

} // namespace
} // namespace brevadine::app::testing
