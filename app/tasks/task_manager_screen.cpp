// app/tasks/task_manager_screen.cpp
#include "app/tasks/task_manager_screen.h"

#include "app/components/snack_bar.h"
#include "app/components/view_helpers.h"
#include "app/dialogs/new_task_dialog.h"
#include "app/dialogs/task_details_dialog.h"
#include "app/screens/startup_screens.h"
#include "app/components/help_icon_button.h"
#include "app/tasks/task_board_pieces.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::Task;

namespace {

// Shows the task list as a board and keeps it in step with tasksProvider. The listener feeds
// showTasks, which picks the spinner, the error or a board built from the copy of the list in
// m_tasks. buildBoard makes the whole board anew for a new list or when the width crosses the
// mobile limit, so pointers to columns or cards don't stay good for long. Drops and clicks come
// back through callbacks: moveTask postpones a drop, changeStatus sends it to the provider, and
// the board follows the list the provider then reports.
constexpr QRgb kAccent = 0xFF6366F1;

} // namespace

TaskManagerScreen::TaskManagerScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_body(new QStackedWidget(this)), m_error(new QLabel(tr("Could not load tasks."), this))
{
    setObjectName(QStringLiteral("taskManagerScreen"));
    // A plain QWidget subclass paints no style sheet background without this attribute. The
    // selector by name keeps the rule from the children.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#taskManagerScreen { background: #F7F7FC; }"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("taskHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("QWidget#taskHeader { border-bottom: 1px solid rgba(102, 107, 136, 0.12); }"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(10);
    auto *icon = new QLabel(header);
    icon->setPixmap(common::Icon("task_alt", QColor::fromRgba(colors.inkBlack), 24).pixmap());
    row->addWidget(icon);
    auto *title = new QLabel(tr("Tasks"), header);
    QFont heading(kDisplayFamily);
    heading.setPixelSize(24);
    heading.setBold(true);
    title->setFont(heading);
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(new HelpIconButton(container, QStringLiteral("tasks"), header));
    auto *add = new QPushButton(common::Icon("add", QColor::fromRgba(kAccent), 18), tr("New Task"), header);
    add->setObjectName(QStringLiteral("newTask"));
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("QPushButton { color: #6366F1; background: rgba(99, 102, 241, 0.10); border: none; border-radius: 8px;"
                                      " padding: 7px 14px; font-weight: 600; } QPushButton:focus { border: 1px solid #6366F1; }"));
    connect(add, &QPushButton::clicked, this, [this] { newTask(); });
    row->addWidget(add);
    column->addWidget(header);

    auto *loading = new QWidget(m_body);
    (new QVBoxLayout(loading))->addWidget(new ProgressRing(32, 3, QColor::fromRgba(kAccent), loading), 0, Qt::AlignCenter);
    // The spinner has to be the first page added: showTasks reaches it by index 0.
    m_body->addWidget(loading);
    m_error->setObjectName(QStringLiteral("tasksError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setStyleSheet(QStringLiteral("color: rgba(102, 107, 136, 0.7);"));
    m_body->addWidget(m_error);
    column->addWidget(m_body, 1);

    // Listening comes last because showTasks switches between the pages added above.
    m_watch = container.listen(tasksProvider, [this](const auto *, const AsyncValue<TaskList> &tasks) { showTasks(tasks); }, true);
}

// The order of the tests matters: a list wins over an error, and an error over loading. With
// neither a list nor an error, a board built earlier leaves the current page as it is.
void TaskManagerScreen::showTasks(const AsyncValue<TaskList> &tasks)
{
    // A list at hand stays on the board while it is read again: no board-wide spinner.
    if (const TaskList *list = tasks.valueOrNull()) {
        // Stored before the build: the columns are filled from this copy, and a drag looks its
        // task up in it.
        m_tasks = *list;
        buildBoard();
        return;
    }
    if (tasks.hasError()) {
        m_body->setCurrentWidget(m_error);
        return;
    }
    if (!m_board)
        m_body->setCurrentIndex(0);
}

void TaskManagerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Just a change between the narrow and the wide form rebuilds; other resizes are left to the
    // layouts. Before the first list there is no board to rebuild.
    if (m_board && isMobileScreen(event->size().width()) != m_narrow)
        buildBoard();
}

// Replaces the board with one made from m_tasks in the form that fits the current width. Scroll
// positions are not carried over, but the chosen tab is, through m_tab.
void TaskManagerScreen::buildBoard()
{
    if (m_board) {
        m_body->removeWidget(m_board);
        m_board->hide();
        m_board->deleteLater();   // a card's drag may still be ending in it
    }
    // The tab bar belonged to the old board; it stays null in the wide form.
    m_tabBar = nullptr;
    m_narrow = isMobileScreen(width());
    m_board = new QWidget(m_body);
    m_board->setObjectName(QStringLiteral("kanbanBoard"));
    // The callbacks are copied into columns and cards, so they hold a guarded pointer and do
    // nothing once the screen is gone.
    const QPointer<TaskManagerScreen> self(this);
    auto find = [self](const QString &id) -> std::optional<Task> {
        if (self)
            for (const Task &task : self->m_tasks)
                if (task.id.toString() == id)
                    return task;
        return std::nullopt;
    };
    auto drop = [self](const Task &task, const QString &status) {
        if (self)
            self->moveTask(task, status);
    };
    auto open = [self](const Task &task) {
        if (self)
            self->openDetails(task);
    };
    std::vector<KanbanColumn *> built;
    for (const TaskColumnLook &look : kTaskColumns) {
        std::vector<Task> held;
        // Tasks keep the list's order within a column. One whose status matches no entry of
        // kTaskColumns gets no card.
        for (const Task &task : m_tasks)
            if (task.status == QString::fromLatin1(look.status))
                held.push_back(task);
        built.push_back(new KanbanColumn(m_container, look, std::move(held), find, drop, open, m_board));
    }
    if (m_narrow) {
        auto *column = new QVBoxLayout(m_board);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_tabBar = new QTabBar(m_board);
        m_tabBar->setObjectName(QStringLiteral("taskTabs"));
        m_tabBar->setExpanding(true);
        m_tabBar->setDrawBase(false);
        m_tabBar->setStyleSheet(QStringLiteral("QTabBar::tab { color: rgba(102, 107, 136, 0.6); padding: 8px; border: none; }"
                                               " QTabBar::tab:selected { color: #6366F1; border-bottom: 2px solid #6366F1; }"));
        auto *pages = new QStackedWidget(m_board);
        // built was filled in the order of kTaskColumns, so n picks the matching icon, label and
        // page.
        for (size_t n = 0; n < built.size(); ++n) {
            m_tabBar->addTab(common::Icon(kTaskColumns[n].icon, QColor::fromRgba(kAccent), 18), tr(kTaskColumns[n].label));
            auto *page = new QWidget(pages);
            auto *around = new QVBoxLayout(page);
            around->setContentsMargins(12, 12, 12, 12);
            built[n]->setParent(page);
            around->addWidget(built[n]);
            pages->addWidget(page);
        }
        // The saved tab is restored before the connect below. QTabBar reports a change as soon as
        // its first tab is added, and a handler connected earlier would set m_tab to 0: someone on
        // tab 2 would be sent back to the first at every rebuild.
        m_tabBar->setCurrentIndex(m_tab);
        pages->setCurrentIndex(m_tab);
        connect(m_tabBar, &QTabBar::currentChanged, this, [this, pages](int index) {
            m_tab = index;
            pages->setCurrentIndex(index);
        });
        column->addWidget(m_tabBar);
        column->addWidget(pages, 1);
    } else {
        auto *row = new QHBoxLayout(m_board);
        row->setContentsMargins(14, 20, 14, 20);   // with the columns' 6: 20 from the edges
        row->setSpacing(12);
        // Equal stretch gives the columns equal widths; the top alignment lets them keep their own
        // heights instead of filling the row.
        for (KanbanColumn *each : built)
            row->addWidget(each, 1, Qt::AlignTop);
    }
    for (KanbanColumn *each : built)
        each->setMinimumHeight(240);
    m_body->addWidget(m_board);
    // Also takes the place of the spinner or an earlier error.
    m_body->setCurrentWidget(m_board);
}

std::vector<KanbanColumn *> TaskManagerScreen::columns() const
{
    std::vector<KanbanColumn *> found;
    if (m_board)
        for (KanbanColumn *each : m_board->findChildren<KanbanColumn *>())
            found.push_back(each);
    return found;
}

// Null when there is no board yet or no column has the status.
KanbanColumn *TaskManagerScreen::column(const QString &status) const
{
    for (KanbanColumn *each : columns())
        if (each->status() == status)
            return each;
    return nullptr;
}

// With `this` as its context, the timer's call is dropped if the screen is deleted first. Task and
// status are captured by value, as the column that passed them may be gone by then.
void TaskManagerScreen::moveTask(const Task &task, const QString &status)
{
    // Past the drag: the change rebuilds the board, the column that took the drop with it.
    QTimer::singleShot(0, this, [this, task, status] { changeStatus(task, status); });
}

// The parameters are values on purpose: the coroutine goes on after its caller has returned, when
// references could dangle. Errors end here, since moveTask doesn't wait for the result.
QCoro::Task<> TaskManagerScreen::changeStatus(Task task, QString status)
{
    // The screen may be closed while the update is under way, so `this` is used after the wait
    // only if the pointer still holds.
    QPointer self(this);
    try {
        co_await tasksProvider.notifier(m_container).updateTaskStatus(task, status);
    } catch (...) {
        // The card is back in its column (the list was put back); the author hears why.
        if (self)
            SnackBar::show(this, tr("Could not update task: ") + protocol::noticeText(std::current_exception()));
    }
}

// The task is taken by value for the same reason, then moved into the dialog; no member is used
// after the wait.
QCoro::Task<> TaskManagerScreen::openDetails(Task task)
{
    co_await TaskDetailsDialog::show(m_container, this, std::move(task));
}

QCoro::Task<> TaskManagerScreen::newTask()
{
    (void)co_await NewTaskDialog::show(m_container, this);   // the dialog refreshes the list itself
}

} // namespace brevadine::app
