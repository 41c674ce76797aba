// app/collaboration/team_sheets.cpp
#include "app/collaboration/team_sheets.h"

#include "app/collaboration/collaboration_steps.h"
#include "app/collaboration/collaboration_texts.h"
#include "app/collaboration/collaboration_views.h"
#include "app/collaboration/team_dialogs.h"
#include "app/collaboration/team_projects_list.h"
#include "app/components/clear_layout.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/profile/team_choices.h"
#include "app/state/team_state.h"
#include "common/icons/icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using namespace protocol;

namespace {

// Builds the two bottom sheets of a team: one for viewing it and leaving, and one for managing its
// details, members and projects. Each is opened by a static function that hands a new widget to
// BottomSheet::open. A control that writes leads to a TeamActions call run through
// runCollaborationStep, after a confirmation when something is removed, left or deleted. Controls
// do not alter the shown team themselves: the manage sheet listens to teamsIOwnProvider and
// redraws from the fresh record, while the view sheet keeps the team it was opened with.
QWidget *sectionLabelRow(const QString &label, const QString &icon, const QColor &ink)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 4);
    layout->setSpacing(6);
    layout->addWidget(iconLabel(icon, withOpacity(ink, 0.7), 16));
    QLabel *text = smallCaps(label, withOpacity(ink, 0.7));
    text->setObjectName(QStringLiteral("sheetSectionLabel"));
    layout->addWidget(text);
    layout->addStretch(1);
    return row;
}

QFrame *divider(const QColor &ink)
{
    auto *line = new QFrame;
    // The line is the background of a frame one pixel high, not one of QFrame's own line shapes.
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(withOpacity(ink, 0.1))));
    return line;
}

QToolButton *iconButton(const QString &icon, const QString &tip, const QColor &color, const char *name)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(common::Icon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // QToolButton takes focus by Tab only by default; this adds focus by click.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// The sheet that holds `view`, closed once the work that started in it has finished.
void closeSheetOf(QWidget *view)
{
    // Starts at `view` itself and dismisses the nearest BottomSheet among its ancestors; if there
    // is none, nothing happens.
    for (QWidget *up = view; up; up = up->parentWidget())
        if (auto *sheet = qobject_cast<BottomSheet *>(up)) {
            sheet->dismiss();
            return;
        }
}

QString ownerName(const Team &team)
{
    // Each test guards the dereference after it, so a missing owner, a missing pen name and an
    // empty one all end in "Unknown".
    return team.owner && team.owner->penName && !team.owner->penName->isEmpty() ? *team.owner->penName : QObject::tr("Unknown");
}

} // namespace

// ---- the role choice and the member line

RoleDropdown::RoleDropdown(TeamMemberRole role, std::function<void(TeamMemberRole)> onChanged, QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("roleDropdown"));
    // The enum value is stored as the item's data, so roles are found and read back by value and
    // not by position.
    addItem(teamRoleLabel(TeamMemberRole::admin), int(TeamMemberRole::admin));
    addItem(teamRoleLabel(TeamMemberRole::member), int(TeamMemberRole::member));
    // For a role that is neither of the two, findData gives -1 and the box shows no selection.
    setCurrentIndex(findData(int(role)));
    // `activated` is sent only when the user picks an item, so the setCurrentIndex calls here do
    // not trigger the handler again. `role` is fixed for the life of the box; a changed role is
    // shown by a new tile with a new box.
    connect(this, &QComboBox::activated, this, [this, role, onChanged = std::move(onChanged)](int index) {
        const QVariant chosen = itemData(index);
        // Picking the role the member already has starts no write.
        if (!chosen.isValid() || TeamMemberRole(chosen.toInt()) == role)
            return;
        // Shown as given until the refreshed team arrives.
        setCurrentIndex(findData(int(role)));
        // With a member who is made admin, the box is back on member by now while the callback
        // receives admin.
        onChanged(TeamMemberRole(chosen.toInt()));
    });
}

// The two callbacks also decide what the tile offers: an empty onRoleChange gives a fixed role
// badge in place of the dropdown, and an empty onRemove leaves the remove button out.
MemberTile::MemberTile(const TeamMember &member, const QColor &accent, std::function<void()> onRemove,
                       std::function<void(TeamMemberRole)> onRoleChange, const QColor &ink, QRgb softInk, QWidget *parent)
    : QWidget(parent), m_member(member), m_status(nullptr)
{
    setObjectName(QStringLiteral("memberTile"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#memberTile { background: %1; border-radius: 8px; }").arg(cssColor(withOpacity(ink, 0.04))));
    const QString name = memberDisplayName(member);
    setProperty("displayName", name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 8, 8);
    row->setSpacing(10);
    QLabel *avatar = textLabel(teamInitial(name), 14, accent, QFont::Bold);
    avatar->setFixedSize(34, 34);
    avatar->setAlignment(Qt::AlignCenter);
    // Appended to the sheet textLabel has set, so that its font and colour stay; a radius of 17 on
    // a 34 pixel square makes a circle.
    avatar->setStyleSheet(avatar->styleSheet() + QStringLiteral(" background: %1; border-radius: 17px;").arg(cssColor(withOpacity(accent, 0.12))));
    row->addWidget(avatar);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    QLabel *shownName = textLabel(name, 14, ink, QFont::Bold);
    shownName->setObjectName(QStringLiteral("memberName"));
    column->addWidget(shownName);
    m_status = textLabel(memberStatusText(member), 12, withOpacity(ink, 0.6));
    m_status->setObjectName(QStringLiteral("memberStatus"));
    column->addWidget(m_status);
    row->addLayout(column, 1);
    if (onRoleChange) {
        m_role = new RoleDropdown(member.role, std::move(onRoleChange), this);
        row->addWidget(m_role);
    } else {
        // The tile receives single colours, so a look is put together for roleBadge, with the
        // accent standing for both primary and info.
        row->addWidget(roleBadge(member.role, CollaborationLook{ink, QColor::fromRgba(softInk), accent, accent}));
    }
    if (onRemove) {
        QToolButton *remove = iconButton(QStringLiteral("close"), tr("Remove"), withOpacity(ink, 0.6), "removeMemberButton");
        connect(remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
        row->addWidget(remove);
    }
}

QString MemberTile::statusText() const
{
    return m_status->text();
}

// ---- the view sheet

BottomSheet *TeamViewSheet::open(ProviderContainer &container, QWidget *anyWidget, Team team)
{
    // The widget is created without a parent; closing from inside relies on BottomSheet being
    // among its ancestors once it is open.
    return BottomSheet::open(anyWidget, new TeamViewSheet(container, std::move(team)), kShares);
}

// Lays out everything once from the given team. Only the embedded project list follows later
// changes.
TeamViewSheet::TeamViewSheet(ProviderContainer &container, Team team, QWidget *parent)
    : QWidget(parent), m_container(container), m_team(std::move(team))
{
    setObjectName(QStringLiteral("teamViewSheet"));
    const CollaborationLook look = collaborationLook(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 4, 24, 24);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    QLabel *name = textLabel(m_team.name, 22, look.ink, QFont::Bold);
    name->setObjectName(QStringLiteral("sheetTitle"));
    titles->addWidget(name);
    QLabel *owner = textLabel(tr("Owned by ") + ownerName(m_team), 13, withOpacity(look.ink, 0.6));
    owner->setObjectName(QStringLiteral("sheetOwner"));
    titles->addWidget(owner);
    top->addLayout(titles, 1);
    QToolButton *close = iconButton(QStringLiteral("close"), tr("Close"), look.ink, "closeSheetButton");
    connect(close, &QToolButton::clicked, this, [this] { closeSheetOf(this); });
    top->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(top);
    // The label can be left out altogether because this sheet never redraws its team; the manage
    // sheet has to keep its label and hide it.
    if (m_team.description && !m_team.description->isEmpty()) {
        QLabel *description = textLabel(*m_team.description, 14, withOpacity(look.ink, 0.8));
        description->setWordWrap(true);
        column->addWidget(description);
    }
    column->addWidget(divider(look.ink));
    column->addWidget(sectionLabelRow(tr("Members"), QStringLiteral("person"), look.ink));
    // A team that came without members is treated as an empty list. The two empty callbacks make
    // each tile read-only.
    for (const TeamMember &member : m_team.members.value_or(RecordList<TeamMember>()))
        column->addWidget(new MemberTile(member, look.primary, {}, {}, look.ink, look.softInk.rgba(), this));
    column->addWidget(sectionLabelRow(tr("Shared Projects"), QStringLiteral("folder_open"), look.ink));
    // False for canManage: projects are listed without the controls to remove or share them.
    column->addWidget(new TeamProjectsList(container, m_team, false, this));
    column->addWidget(divider(look.ink));
    QPushButton *leave = outlinedButton(tr("Leave Team"), QStringLiteral("logout"), kDangerColor);
    leave->setObjectName(QStringLiteral("leaveTeamButton"));
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being awaited.
    connect(leave, &QPushButton::clicked, this, [this] { confirmLeave(); });
    column->addWidget(leave, 0, Qt::AlignLeft);
    column->addStretch(1);
}

QCoro::Task<> TeamViewSheet::confirmLeave()
{
    // Both awaits below can outlast the sheet, so the id and the container reference are taken
    // before the first one, and `self` is tested after each.
    QPointer<QWidget> self(this);
    ProviderContainer &container = m_container;
    const Uuid teamId = m_team.id;
    const bool yes = co_await ConfirmDeleteDialog::show(container, this, tr("Leave Team"),
                                                        tr("Leave \"%1\"? You will lose access to shared projects.").arg(m_team.name),
                                                        tr("Leave"));
    if (!yes || !self)
        co_return;
    // Named before the co_await: g++ 12 mishandles temporaries that live across one.
    const std::function<QCoro::Task<>()> step = [&container, teamId] { return TeamActions::leaveTeam(container, teamId); };
    const QString failure = tr("Could not leave the team: ");
    const bool left = co_await runCollaborationStep(container, self, step, failure);
    // The sheet closes only when the step reports success; otherwise it stays open so the author
    // can try again.
    if (left && self)
        closeSheetOf(self);
}

// ---- the manage sheet

BottomSheet *TeamManageSheet::open(ProviderContainer &container, QWidget *anyWidget, Team team)
{
    return BottomSheet::open(anyWidget, new TeamManageSheet(container, std::move(team)), kShares);
}

// Builds the parts that stay for the sheet's life and leaves the name, the description and the
// member column empty. showTeam fills those, now and after each change of the team.
TeamManageSheet::TeamManageSheet(ProviderContainer &container, Team team, QWidget *parent)
    : QWidget(parent), m_container(container), m_team(std::move(team)), m_members(new QVBoxLayout)
{
    setObjectName(QStringLiteral("teamManageSheet"));
    const CollaborationLook look = collaborationLook(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 4, 24, 24);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    m_name = textLabel(QString(), 22, look.ink, QFont::Bold);
    m_name->setObjectName(QStringLiteral("sheetTitle"));
    top->addWidget(m_name, 1);
    QToolButton *edit = iconButton(QStringLiteral("edit"), tr("Edit team"), look.ink, "editTeamButton");
    // m_team is read at the time of the click, so the form starts from the latest record and not
    // from the one the sheet was opened with.
    connect(edit, &QToolButton::clicked, this, [this] { TeamFormDialog::show(m_container, this, m_team); });
    top->addWidget(edit);
    QToolButton *close = iconButton(QStringLiteral("close"), tr("Close"), look.ink, "closeSheetButton");
    connect(close, &QToolButton::clicked, this, [this] { closeSheetOf(this); });
    top->addWidget(close);
    column->addLayout(top);
    m_description = textLabel(QString(), 14, withOpacity(look.ink, 0.8));
    m_description->setObjectName(QStringLiteral("sheetDescription"));
    m_description->setWordWrap(true);
    column->addWidget(m_description);
    column->addWidget(divider(look.ink));
    column->addWidget(sectionLabelRow(tr("Members"), QStringLiteral("person"), look.ink));
    m_members->setSpacing(6);
    // The layout is created in the initialiser list without a parent; adding it here gives it to
    // the column, and showTeam needs it in place.
    column->addLayout(m_members);
    column->addWidget(sectionLabelRow(tr("Invite Member"), QStringLiteral("person_add"), look.ink));
    QPushButton *invite = outlinedButton(tr("Invite Member"), QStringLiteral("person_add"), look.primary);
    invite->setObjectName(QStringLiteral("inviteMemberButton"));
    connect(invite, &QPushButton::clicked, this, [this] { InviteMemberDialog::show(m_container, this, m_team.id); });
    column->addWidget(invite, 0, Qt::AlignLeft);
    column->addWidget(sectionLabelRow(tr("Shared Projects"), QStringLiteral("folder_open"), look.ink));
    // The list keeps its own copy of the team but uses only the id from it, so it need not be
    // rebuilt when the name or the members change.
    column->addWidget(new TeamProjectsList(container, m_team, true, this));
    column->addWidget(divider(look.ink));
    QPushButton *remove = outlinedButton(tr("Delete Team"), QStringLiteral("delete"), kDangerColor);
    remove->setObjectName(QStringLiteral("deleteTeamButton"));
    connect(remove, &QPushButton::clicked, this, [this] { confirmDelete(); });
    column->addWidget(remove, 0, Qt::AlignLeft);
    column->addStretch(1);
    // Fills the sheet at once from the given team, without waiting for the listener below to be
    // called.
    showTeam();
    m_teamsWatch = container.listen(teamsIOwnProvider, [this](const auto *, const auto &teams) {
        const RecordList<Team> *list = teams.valueOrNull();
        // While the provider has no data, the last known team stays on screen.
        if (!teams.hasData() || !list)
            return;
        // If the team is missing from the list, nothing happens here; after a deletion it is
        // confirmDelete that closes the sheet.
        for (const Team &fresh : *list)
            if (fresh.id == m_team.id) {
                // Compares the whole records by their JSON, so a reload that changed nothing does
                // not rebuild the member lines under the user's hands.
                if (fresh.toJson() == m_team.toJson())
                    return;
                // After this frame: the change may come from a control of the lines it replaces.
                QTimer::singleShot(0, this, [this, fresh] {
                    // `this` is the timer's context object, so the call is dropped if the sheet is
                    // destroyed first. `fresh` was captured by copy because the provider's list
                    // may have changed by then.
                    m_team = fresh;
                    showTeam();
                });
                return;
            }
    });
}

QList<MemberTile *> TeamManageSheet::memberTiles() const
{
    QList<MemberTile *> tiles;
    // Walks the layout in display order. The cast passes over the "no members" label and gives
    // null for an item that holds no widget.
    for (int i = 0; i < m_members->count(); ++i)
        if (auto *tile = qobject_cast<MemberTile *>(m_members->itemAt(i)->widget()))
            tiles << tile;
    return tiles;
}

void TeamManageSheet::showTeam()
{
    const CollaborationLook look = collaborationLook(m_container);
    m_name->setText(m_team.name);
    // A missing description and an empty one count the same: the label is hidden and takes no room
    // in the column.
    const bool described = m_team.description && !m_team.description->isEmpty();
    m_description->setText(described ? *m_team.description : QString());
    m_description->setVisible(described);
    // Member lines are not updated in place; the old ones are removed and new ones made, each with
    // callbacks bound to the fresh record.
    clearLayout(m_members);
    const RecordList<TeamMember> members = m_team.members.value_or(RecordList<TeamMember>());
    if (members.empty()) {
        QLabel *none = textLabel(tr("No members yet. Invite someone below."), 13, withOpacity(look.ink, 0.6));
        none->setObjectName(QStringLiteral("noMembersLine"));
        m_members->addWidget(none);
    }
    for (const TeamMember &member : members) {
        // A pending row whose profile is the team's owner gets no remove button. With owner A, an
        // unaccepted row for A has none, while an unaccepted row for B and an accepted one for A
        // both do.
        const bool ownersInvitation = !member.acceptedAt && member.profileId == m_team.ownerId;
        std::function<void()> onRemove;
        if (!ownersInvitation)
            onRemove = [this, member] { removeMember(member); };
        // `member` is captured by copy because the list is local to this call and the tile
        // outlives it. The role callback is given for every row, so each shows a dropdown.
        m_members->addWidget(new MemberTile(member, look.primary, onRemove, [this, member](TeamMemberRole role) { changeRole(member, role); },
                                            look.ink, look.softInk.rgba(), this));
    }
}

void TeamManageSheet::changeRole(TeamMember member, TeamMemberRole role)
{
    // Runs without a confirmation and drops the task. The dropdown has already gone back to the
    // old role, so a failed change leaves nothing to undo here.
    ProviderContainer &container = m_container;
    const Uuid memberId = member.id;
    runCollaborationStep(container, this, [&container, memberId, role] { return TeamActions::updateMemberRole(container, memberId, role); },
                         tr("Could not change the role: "));
}

// `member` is taken by value so that the coroutine owns it: a redraw while the question is open
// can destroy the tile and the callback it came from.
QCoro::Task<> TeamManageSheet::removeMember(TeamMember member)
{
    QPointer<QWidget> self(this);
    ProviderContainer &container = m_container;
    // The tests run from the outside in, so that nothing absent is dereferenced; without a pen
    // name the question speaks of "this member".
    const QString name = member.profile && member.profile->penName && !member.profile->penName->isEmpty() ? *member.profile->penName
                                                                                                         : tr("this member");
    // Passing both texts to one arg call fills the places in a single pass, so a "%2" inside a
    // name is not replaced by the team's name.
    const bool yes = co_await ConfirmDeleteDialog::show(container, this, tr("Remove member"),
                                                        tr("Remove \"%1\" from %2?").arg(name, m_team.name), tr("Remove"));
    if (!yes || !self)
        co_return;
    const Uuid memberId = member.id;
    // Named before the co_await: g++ 12 mishandles temporaries that live across one.
    const std::function<QCoro::Task<>()> step = [&container, memberId] { return TeamActions::removeMember(container, memberId); };
    const QString failure = tr("Could not remove the member: ");
    // The result is not needed: the line goes when teamsIOwnProvider delivers the team without
    // this member.
    co_await runCollaborationStep(container, self, step, failure);
}

QCoro::Task<> TeamManageSheet::confirmDelete()
{
    QPointer<QWidget> self(this);
    ProviderContainer &container = m_container;
    // Taken before the question is shown, as the sheet and its m_team may be gone when the answer
    // comes.
    const Uuid teamId = m_team.id;
    const bool yes = co_await ConfirmDeleteDialog::show(
        container, this, tr("Delete Team"), tr("Permanently delete \"%1\"? All members will lose access to shared projects.").arg(m_team.name),
        tr("Delete"));
    if (!yes || !self)
        co_return;
    // Named before the co_await: g++ 12 mishandles temporaries that live across one.
    const std::function<QCoro::Task<>()> step = [&container, teamId] { return TeamActions::deleteTeam(container, teamId); };
    const QString failure = tr("Could not delete the team: ");
    const bool deleted = co_await runCollaborationStep(container, self, step, failure);
    // `self` is tested again because the sheet may have been closed by hand while the deletion was
    // running.
    if (deleted && self)
        closeSheetOf(self);
}

} // namespace brevadine::app

#include "moc_team_sheets.cpp"
