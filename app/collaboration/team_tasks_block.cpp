// app/collaboration/team_tasks_block.cpp
#include "app/collaboration/team_tasks_block.h"

#include "app/collaboration/collaboration_texts.h"
#include "app/collaboration/collaboration_views.h"
#include "app/components/clear_layout.h"
#include "app/components/press_keys.h"
#include "app/dialogs/dialog_style.h"
#include "app/dialogs/task_details_dialog.h"
#include "app/profile/team_choices.h"
#include "app/state/app_context.h"
#include "app/state/task_state.h"
#include "app/state/team_state.h"
#include "common/icons/icon.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace brevadine::app {

using namespace protocol;

namespace {

// Builds the team tasks section from nested widgets: the block merges owned and joined teams into
// one card per team, a card splits its team's tasks into two columns, and a column holds one row
// per task. A provider change calls refresh(), which empties the layout and builds its children
// again from the values now held. Rows and cards are therefore short-lived, and state that must
// outlast a refresh can't be kept in them. A click or key press on a row ends in openDetails(),
// which hands the dialog a window that outlives the row.
const QColor kIndigo(0x63, 0x66, 0xF1);

// The column is made without a parent; the layout the caller adds it to gives it one. The badge
// counts the list passed in, so the author's own column shows only the number of the author's
// tasks.
QWidget *taskColumn(ProviderContainer &container, const QString &title, const QString &icon, const RecordList<Task> &tasks,
                    const QString &emptyText, const QColor &accent, const CollaborationLook &look, const char *name)
{
    auto *column = new QWidget;
    column->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(iconLabel(icon, withOpacity(accent, 0.7), 16));
    header->addWidget(smallCaps(title, withOpacity(accent, 0.7)));
    QLabel *count = tag(QString::number(tasks.size()), accent, 0.1, 0.0, 8);
    count->setObjectName(QStringLiteral("taskCount"));
    header->addWidget(count);
    header->addStretch(1);
    layout->addLayout(header);
    // An empty list keeps its header with a count of 0 and shows emptyText in place of rows.
    if (tasks.empty())
        layout->addWidget(textLabel(emptyText, 13, withOpacity(look.ink, 0.55)));
    for (const Task &task : tasks)
        layout->addWidget(new TeamTaskRow(container, task, taskPriorityColor(task.priority)));
    // The stretch takes the spare height, so rows stay at the top when the neighbouring column is
    // taller.
    layout->addStretch(1);
    return column;
}

} // namespace

// ---- a task line

TeamTaskRow::TeamTaskRow(ProviderContainer &container, Task task, QColor dotColor, QWidget *parent)
    : QWidget(parent), m_container(container), m_task(std::move(task))
{
    // The style sheets in setHovered() select the row by this object name; change both together or
    // the hover background is lost.
    setObjectName(QStringLiteral("teamTaskRow"));
    setProperty("taskTitle", m_task.title);
    // A QWidget subclass doesn't paint a style sheet background by itself; without this attribute
    // the hover colour would not show.
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    // Lets both Tab and a click focus the row, which the focus handlers and keyPressEvent() depend
    // on.
    setFocusPolicy(Qt::StrongFocus);
    const CollaborationLook look = collaborationLook(container);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(10);
    auto *dot = new QWidget;
    dot->setObjectName(QStringLiteral("priorityDot"));
    dot->setProperty("color", dotColor.name());
    // A square of 8 pixels with a corner radius of 4 comes out as a full circle.
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(cssColor(dotColor)));
    row->addWidget(dot, 0, Qt::AlignVCenter);
    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    QLabel *title = textLabel(m_task.title, 14, look.ink, QFont::Medium);
    title->setObjectName(QStringLiteral("taskTitle"));
    QFont font = title->font();
    font.setStrikeOut(m_task.status == u"completed");
    title->setFont(font);
    column->addWidget(title);
    auto *details = new QHBoxLayout;
    details->setSpacing(8);
    const StatusChipLook status = taskStatusLook(m_task.status);
    QLabel *chip = tag(status.text, status.color, 0.12, 0.0, 6);
    chip->setObjectName(QStringLiteral("statusChip"));
    details->addWidget(chip);
    // The profile and its pen name can each be absent, so both are tested before the name is read;
    // otherwise the line has no assignee.
    if (m_task.assignedToProfile && m_task.assignedToProfile->penName) {
        QLabel *assignee = textLabel(*m_task.assignedToProfile->penName, 12, withOpacity(look.ink, 0.6));
        assignee->setObjectName(QStringLiteral("taskAssignee"));
        details->addWidget(assignee);
    }
    if (m_task.dueDate) {
        QLabel *due = textLabel(taskDueText(m_task.dueDate->toDateTime()), 12, withOpacity(look.ink, 0.6));
        due->setObjectName(QStringLiteral("taskDue"));
        details->addWidget(due);
    }
    details->addStretch(1);
    column->addLayout(details);
    row->addLayout(column, 1);
    m_chevron = iconLabel(QStringLiteral("chevron_right"), withOpacity(look.ink, 0.5), 18);
    m_chevron->setObjectName(QStringLiteral("taskChevron"));
    row->addWidget(m_chevron);
    // Must come after m_chevron is made, because setHovered() uses that pointer and the
    // initializer list leaves it unset.
    setHovered(false);
}

// Serves pointer hover and keyboard focus alike. The handlers below keep the row highlighted while
// either one holds, and the "shown" property records the state, since the chevron label itself is
// never hidden.
void TeamTaskRow::setHovered(bool hovered)
{
    setStyleSheet(hovered ? QStringLiteral("QWidget#teamTaskRow { background: rgba(0, 0, 0, 10); border-radius: 6px; }")
                          : QStringLiteral("QWidget#teamTaskRow { background: transparent; }"));
    // The chevron keeps its place while hidden, so the line does not reflow under the pointer.
    m_chevron->setPixmap(hovered ? common::Icon(QStringLiteral("chevron_right"), QColor(0, 0, 0, 120), 18).pixmap() : QPixmap());
    m_chevron->setProperty("shown", hovered);
}

void TeamTaskRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void TeamTaskRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // A row that still has keyboard focus stays highlighted after the pointer leaves.
    setHovered(hasFocus());
}

void TeamTaskRow::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    setHovered(true);
}

void TeamTaskRow::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // The mirror case: losing focus under the pointer keeps the highlight.
    setHovered(underMouse());
}

void TeamTaskRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must fall inside the row, so pressing and then dragging off it cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openDetails();
}

void TeamTaskRow::keyPressEvent(QKeyEvent *event)
{
    if (pressesFocusedItem(*event)) {
        openDetails();
        return;
    }
    // Keys that don't activate the row go to the base class, which lets the parent widgets have
    // them.
    QWidget::keyPressEvent(event);
}

void TeamTaskRow::openDetails()
{
    // Over the window: a refresh of the lists makes every line again while the details stay open.
    TaskDetailsDialog::show(m_container, window(), m_task);
}

// ---- a team's card

TeamTasksCard::TeamTasksCard(ProviderContainer &container, Team team, QWidget *parent)
    : QWidget(parent), m_container(container), m_team(std::move(team)), m_columns(new QBoxLayout(QBoxLayout::LeftToRight))
{
    setObjectName(QStringLiteral("teamTasksCard"));
    setProperty("teamName", m_team.name);
    const CollaborationLook look = collaborationLook(container);
    setCardLook(this, look);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 14);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(iconLabel(QStringLiteral("groups"), look.primary, 18));
    header->addWidget(textLabel(m_team.name, 14, look.ink, QFont::Bold));
    header->addStretch(1);
    column->addLayout(header);
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(withOpacity(look.ink, 0.08))));
    column->addWidget(line);
    m_columns->setSpacing(16);
    // m_columns was created without a parent; adding it here gives it to the card's own layout.
    column->addLayout(m_columns);
    // The callback ignores the values it is passed and refresh() reads the provider again, so the
    // first fill and later changes take the same path.
    m_watch = container.listen(teamTasksProvider(m_team.id), [this](const auto *, const auto &) { refresh(); });
    refresh();
}

bool TeamTasksCard::stacked() const
{
    // The layout's direction is the only record of the arrangement, so no separate flag can drift
    // from it.
    return m_columns->direction() == QBoxLayout::TopToBottom;
}

void TeamTasksCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // 32 is the left and right margin of 16 each set in the constructor. A contents width of 532
    // leaves 500 and puts the columns side by side; 531 leaves 499 and stacks them.
    const int inner = contentsRect().width() - 32;
    m_columns->setDirection(inner >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void TeamTasksCard::refresh()
{
    const CollaborationLook look = collaborationLook(m_container);
    clearLayout(m_columns);
    const AsyncValue<TaskList> tasks = m_container.read(teamTasksProvider(m_team.id));
    // The loading state appears only when there is no value yet; a reload that still holds the
    // earlier tasks keeps showing them.
    if (tasks.isLoading() && !tasks.hasValue()) {
        m_columns->addWidget(loadingState());
        return;
    }
    // An error is shown even if older tasks are held. Past this point the value can be read below.
    if (tasks.hasError()) {
        m_columns->addWidget(errorState(tasks.errorPtr(), tr("Error loading tasks: ")));
        return;
    }
    // With no author profile, nothing matches and the second column shows its empty text. A task
    // assigned to the author appears in both columns.
    const std::optional<AuthorProfile> &me = appContext(m_container).authorProfile;
    RecordList<Task> mine;
    for (const Task &task : tasks.value())
        if (me && task.assignedToProfileId == me->id)
            mine.push_back(task);
    // The equal stretch of 1 on both columns gives them the same share of the card.
    m_columns->addWidget(taskColumn(m_container, tr("All Team Tasks"), QStringLiteral("list"), tasks.value(), tr("No tasks for this team yet."),
                                    look.softInk, look, "allTasksColumn"),
                         1);
    m_columns->addWidget(taskColumn(m_container, tr("Assigned to Me"), QStringLiteral("person"), mine, tr("No tasks assigned to you."), kIndigo,
                                    look, "myTasksColumn"),
                         1);
}

// ---- the block

TeamTasksBlock::TeamTasksBlock(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container), m_content(new QVBoxLayout)
{
    setObjectName(QStringLiteral("teamTasksSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(10);
    column->addLayout(m_content);
    // One callback serves both lists, because the teams shown depend on the two together.
    const auto again = [this](const auto *, const auto &) { refresh(); };
    m_watches.push_back(container.listen(teamsIOwnProvider, again));
    m_watches.push_back(container.listen(myTeamMembershipsProvider, again));
    refresh();
}

void TeamTasksBlock::refresh()
{
    const CollaborationLook look = collaborationLook(m_container);
    clearLayout(m_content);
    const auto owned = m_container.read(teamsIOwnProvider);
    const auto memberships = m_container.read(myTeamMembershipsProvider);
    // A list that is still loading or has failed without a value counts as empty, so teams from
    // the other list still appear.
    const RecordList<Team> teams = authorTeams(owned.valueOrNull() ? *owned.valueOrNull() : RecordList<Team>(),
                                               memberships.valueOrNull() ? *memberships.valueOrNull() : RecordList<TeamMember>());
    // Without teams the whole block hides, heading included. Its subscriptions stay, so a later
    // change can show it again.
    setVisible(!teams.empty());
    if (teams.empty())
        return;
    m_content->addLayout(titleRow(QStringLiteral("task_alt"), tr("Team Tasks"), look.ink));
    m_content->addWidget(textLabel(tr("Tasks assigned to your teams and to you personally."), 13, withOpacity(look.ink, 0.6)));
    // Each card listens to its own team's tasks, so a task change rebuilds that card and not the
    // block.
    for (const Team &team : teams)
        m_content->addWidget(new TeamTasksCard(m_container, team, this));
}

} // namespace brevadine::app

#include "moc_team_tasks_block.cpp"
