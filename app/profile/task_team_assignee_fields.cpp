// app/profile/task_team_assignee_fields.cpp
#include "app/profile/task_team_assignee_fields.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/profile/team_choices.h"
#include "app/state/team_state.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// Offers the author's teams and the chosen team's people in two linked boxes. A change in either
// team provider, a picked team and setChosen() all lead to rebuild(), which fills both boxes anew
// from the providers and the two kept ids. A list without data counts as empty here, so the boxes
// work while it loads. Picks are kept first and then reported to the host through the callbacks.
template<typename T>
protocol::RecordList<T> loadedOrEmpty(const AsyncValue<protocol::RecordList<T>> &value)
{
    return value.hasData() ? *value.valueOrNull() : protocol::RecordList<T>{};
}

// The "No team" and "Unassigned" entries carry an empty string, which becomes no id, as does an
// index without data.
std::optional<protocol::Uuid> idOf(const QVariant &data)
{
    if (!data.isValid() || data.toString().isEmpty())
        return std::nullopt;
    return protocol::Uuid::parse(data.toString());
}

} // namespace

TaskTeamAssigneeFields::TaskTeamAssigneeFields(const BrevadineDialog &dialog, std::optional<protocol::Uuid> teamId,
                                               std::optional<protocol::Uuid> assigneeId, Changed onTeamChanged,
                                               Changed onAssigneeChanged, QWidget *parent)
    : QWidget(parent), m_container(dialog.container()), m_teamId(teamId), m_assigneeId(assigneeId),
      m_onTeamChanged(std::move(onTeamChanged)), m_onAssigneeChanged(std::move(onAssigneeChanged)),
      m_team(new DialogChoiceField(dialog, FieldDecoration{tr("Assign to Team"), {}, std::nullopt})),
      m_assignee(new DialogChoiceField(dialog, FieldDecoration{tr("Assign to Member"), {}, std::nullopt}))
{
    setObjectName(QStringLiteral("taskTeamAssigneeFields"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(m_team);
    column->addWidget(m_assignee);
    m_team->box()->setObjectName(QStringLiteral("taskTeamField"));
    m_assignee->box()->setObjectName(QStringLiteral("taskAssigneeField"));
    // The choice is shown at once; the host's own values arrive through setChosen.
    connect(m_team->box(), &QComboBox::activated, this, [this](int index) {
        m_teamId = idOf(m_team->box()->itemData(index));
        const std::optional<protocol::Uuid> chosen = m_teamId;
        // Before the host is told, so the second box already offers the new team's people. The old
        // assignee id stays until the host changes it, and shows as "Unassigned" when that person
        // is not among them.
        rebuild();
        if (m_onTeamChanged)
            m_onTeamChanged(chosen);
    });
    connect(m_assignee->box(), &QComboBox::activated, this, [this](int index) {
        m_assigneeId = idOf(m_assignee->box()->itemData(index));
        if (m_onAssigneeChanged)
            m_onAssigneeChanged(m_assigneeId);
    });
    const auto again = [this](const auto *, const auto &) { rebuild(); };
    m_watches.push_back(m_container.listen(teamsIOwnProvider, again));
    m_watches.push_back(m_container.listen(myTeamMembershipsProvider, again));
    rebuild();
}

// Reports nothing back: filling a box in code does not emit activated(), so the host may call this
// from inside its own callback without a loop.
void TaskTeamAssigneeFields::setChosen(std::optional<protocol::Uuid> teamId, std::optional<protocol::Uuid> assigneeId)
{
    m_teamId = teamId;
    m_assigneeId = assigneeId;
    rebuild();
}

QComboBox *TaskTeamAssigneeFields::teamBox() const
{
    return m_team->box();
}

QComboBox *TaskTeamAssigneeFields::assigneeBox() const
{
    return m_assignee->box();
}

bool TaskTeamAssigneeFields::showsAssignee() const
{
    // Asks isHidden() and not isVisible(), so the answer also holds before the dialog is on
    // screen.
    return !m_assignee->isHidden();
}

void TaskTeamAssigneeFields::rebuild()
{
    const protocol::RecordList<protocol::Team> owned = loadedOrEmpty(m_container.read(teamsIOwnProvider));
    const protocol::RecordList<protocol::TeamMember> memberships = loadedOrEmpty(m_container.read(myTeamMembershipsProvider));
    QComboBox *teams = m_team->box();
    teams->clear();
    // Must stay the first entry: index 0 is what an unset or unknown id falls back to.
    teams->addItem(tr("No team"), QString());
    for (const protocol::Team &team : authorTeams(owned, memberships))
        teams->addItem(team.name, team.id.toString());
    // findData() gives -1 for a team not in the list, raised to 0 here. The kept id is not
    // cleared, so a team that arrives with a later load is selected then.
    teams->setCurrentIndex(std::max(0, m_teamId ? teams->findData(m_teamId->toString()) : 0));

    const protocol::RecordList<protocol::AuthorProfile> people =
        m_teamId ? assigneeChoices(owned, memberships, *m_teamId) : protocol::RecordList<protocol::AuthorProfile>{};
    QComboBox *assignees = m_assignee->box();
    assignees->clear();
    assignees->addItem(tr("Unassigned"), QString());
    for (const protocol::AuthorProfile &person : people)
        assignees->addItem(penNameOrUnknown(person.penName), person.id.toString());
    assignees->setCurrentIndex(std::max(0, m_assigneeId ? assignees->findData(m_assigneeId->toString()) : 0));
    // Hidden without a team, and also when the team has nobody to offer.
    m_assignee->setVisible(m_teamId.has_value() && !people.empty());
}

} // namespace brevadine::app
