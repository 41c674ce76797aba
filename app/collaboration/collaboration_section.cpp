// app/collaboration/collaboration_section.cpp
#include "app/collaboration/collaboration_section.h"

#include "app/collaboration/book_sharing_blocks.h"
#include "app/collaboration/collaboration_steps.h"
#include "app/collaboration/collaboration_texts.h"
#include "app/collaboration/collaboration_views.h"
#include "app/collaboration/team_dialogs.h"
#include "app/collaboration/team_sheets.h"
#include "app/collaboration/team_tasks_block.h"
#include "app/components/clear_layout.h"
#include "app/components/help_icon_button.h"
#include "app/components/snack_bar.h"
#include "app/components/view_helpers.h"
#include "app/dialogs/dialog_style.h"
#include "app/state/task_state.h"
#include "app/state/team_state.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using namespace protocol;

// ---- the team card

TeamCard::TeamCard(ProviderContainer &container, Team team, bool isOwner, std::optional<TeamMemberRole> role, QWidget *parent)
    : QWidget(parent), m_container(container), m_team(std::move(team)), m_isOwner(isOwner)
{
    // The name has to be set before setCardLook, which builds its style selector from it; an
    // unnamed card would be called "collaborationCard" instead.
    setObjectName(QStringLiteral("teamCard"));
    setProperty("teamName", m_team.name);
    const CollaborationLook look = collaborationLook(container);
    setCardLook(this, look);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *tile = new QLabel;
    tile->setFixedSize(42, 42);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(common::Icon(QStringLiteral("groups"), look.primary, 24).pixmap());
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(cssColor(withOpacity(look.primary, 0.1))));
    row->addWidget(tile);
    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    QLabel *name = textLabel(m_team.name, 15, look.ink, QFont::Bold);
    name->setObjectName(QStringLiteral("teamName"));
    // The Ignored policy below drops the label's own size hint, so this floor is what keeps 40
    // pixels of the name visible beside the badge and the button.
    name->setMinimumWidth(40);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);   // cut, not widened, by a long name
    nameRow->addWidget(name, 1);
    // Ownership wins over the role. TeamsBlock passes no role for an owned team and the member's
    // role for a joined one; with neither, the name stands without a badge.
    if (isOwner)
        nameRow->addWidget(ownerBadge());
    else if (role)
        nameRow->addWidget(roleBadge(*role, look));
    column->addLayout(nameRow);
    // A description that is unset and one that is empty are treated alike: no label is added, so
    // no blank line is left in the column.
    if (m_team.description && !m_team.description->isEmpty()) {
        QLabel *description = textLabel(*m_team.description, 13, withOpacity(look.ink, 0.65));
        description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(description);
    }
    auto *membersRow = new QHBoxLayout;
    membersRow->setSpacing(4);
    membersRow->addWidget(iconLabel(QStringLiteral("person"), withOpacity(look.ink, 0.5), 14));
    // The count is worked out once, from the team the card was built with. The card watches
    // nothing itself; a new count appears when TeamsBlock builds a new card.
    m_members = textLabel(memberCountText(m_team), 12, withOpacity(look.ink, 0.6));
    m_members->setObjectName(QStringLiteral("memberLine"));
    membersRow->addWidget(m_members, 1);
    column->addLayout(membersRow);
    row->addLayout(column, 1);
    m_open = outlinedButton(isOwner ? tr("Manage") : tr("View"), {}, look.primary);
    m_open->setObjectName(QStringLiteral("openTeamButton"));
    // Both sheets receive the card's own copy of the team, as it was when the card was built.
    // Having the card as context ends the connection when the card is destroyed.
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (m_isOwner)
            TeamManageSheet::open(m_container, this, m_team);
        else
            TeamViewSheet::open(m_container, this, m_team);
    });
    row->addWidget(m_open);
}

// Reads the label back rather than counting again, so the result is what the card displays.
QString TeamCard::memberLine() const
{
    return m_members->text();
}

// ---- the invitation card

TeamInviteCard::TeamInviteCard(ProviderContainer &container, TeamMember member, QWidget *parent)
    : QWidget(parent), m_container(container), m_member(std::move(member))
{
    setObjectName(QStringLiteral("teamInviteCard"));
    const CollaborationLook look = collaborationLook(container);
    setCardLook(this, look, withOpacity(look.primary, 0.25));
    // An invitation can arrive without its team. The card is still built, with a placeholder name,
    // so that the invitation can be answered; the answer needs only the member id.
    const QString teamName = m_member.team ? m_member.team->name : tr("Unknown Team");
    setProperty("teamName", teamName);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(iconLabel(QStringLiteral("mail"), look.primary, 22));
    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(textLabel(teamName, 15, look.ink, QFont::Bold));
    m_invitedBy = textLabel(invitedByText(m_member), 12, withOpacity(look.ink, 0.6));
    m_invitedBy->setObjectName(QStringLiteral("invitedByLine"));
    column->addWidget(m_invitedBy);
    row->addLayout(column, 1);
    QPushButton *decline = flatButton(tr("Decline"), withOpacity(look.ink, 0.7));
    decline->setObjectName(QStringLiteral("declineInviteButton"));
    // The explicit this-> is needed: the local button has the same name as the method and hides
    // it. The returned task is dropped here, which does not stop the work, as a QCoro task starts
    // at once and runs on by itself.
    connect(decline, &QPushButton::clicked, this, [this] { this->decline(); });
    row->addWidget(decline);
    QPushButton *accept = filledButton(tr("Accept"), look.primary);
    accept->setObjectName(QStringLiteral("acceptInviteButton"));
    connect(accept, &QPushButton::clicked, this, [this] { this->accept(); });
    row->addWidget(accept);
}

QString TeamInviteCard::invitedByLine() const
{
    return m_invitedBy->text();
}

// The step works on the container and a copy of the member id, not on the card, because a list
// change can make TeamsBlock replace this card while the step is suspended. The card is handed on
// only as a guarded pointer for the failure notice, and nothing after the co_await may touch a
// member.
QCoro::Task<> TeamInviteCard::accept()
{
    ProviderContainer &container = m_container;
    const Uuid memberId = m_member.id;
    // Named before the co_await: g++ 12 mishandles temporaries that live across one.
    const std::function<QCoro::Task<>()> step = [&container, memberId] { return TeamActions::acceptInvite(container, memberId); };
    const QString failure = QString();
    co_await runCollaborationStep(container, this, step, failure);
}

// Built like accept(), with the same rule that the card may be gone once the step resumes.
QCoro::Task<> TeamInviteCard::decline()
{
    ProviderContainer &container = m_container;
    const Uuid memberId = m_member.id;
    // Named before the co_await: g++ 12 mishandles temporaries that live across one.
    const std::function<QCoro::Task<>()> step = [&container, memberId] { return TeamActions::declineInvite(container, memberId); };
    // The prefix ends in a colon and a space because runCollaborationStep puts the error text
    // directly behind it.
    const QString failure = tr("Could not decline the invitation: ");
    co_await runCollaborationStep(container, this, step, failure);
}

// ---- the teams block

TeamsBlock::TeamsBlock(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container), m_content(new QVBoxLayout)
{
    setObjectName(QStringLiteral("teamsSection"));
    const CollaborationLook look = collaborationLook(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QHBoxLayout *title = titleRow(QStringLiteral("groups"), tr("Teams"), look.ink);
    QPushButton *create = outlinedButton(tr("Create Team"), QStringLiteral("add"), look.primary);
    create->setObjectName(QStringLiteral("createTeamButton"));
    connect(create, &QPushButton::clicked, this, [this] { TeamFormDialog::show(m_container, this); });
    title->addWidget(create);
    column->addLayout(title);
    column->addWidget(textLabel(tr("Collaborate with a group of authors across projects."), 13, withOpacity(look.ink, 0.6)));
    m_content->setSpacing(8);
    // m_content is created without a parent and gets its owner here. It is a layout of its own so
    // that refresh() can empty it while the title row, the button and the subtitle stay in place.
    column->addLayout(m_content);
    // The arguments of the notification are ignored: whichever of the two lists changes, refresh()
    // reads both again, since the empty state depends on both.
    const auto again = [this](const auto *, const auto &) { refresh(); };
    m_watches.push_back(container.listen(teamsIOwnProvider, again));
    m_watches.push_back(container.listen(myTeamMembershipsProvider, again));
    // Fills the block from what the container holds now, without waiting for a first change.
    refresh();
}

// Rebuilds the cards from nothing on each change, so no state may be kept in a card that has to
// outlive a list update. The two lists are handled independently: invitations and joined teams can
// show while the owned teams are still loading or have failed. The loading ring and the error line
// speak for the owned teams only.
void TeamsBlock::refresh()
{
    const CollaborationLook look = collaborationLook(m_container);
    clearLayout(m_content);
    const auto owned = m_container.read(teamsIOwnProvider);
    const auto memberships = m_container.read(myTeamMembershipsProvider);
    // Called just before a group that is known to have entries, so a caption does not stand above
    // nothing.
    const auto label = [&](const QString &text, const char *name) {
        QLabel *made = smallCaps(text, withOpacity(look.ink, 0.55));
        made->setObjectName(QString::fromLatin1(name));
        m_content->addSpacing(8);
        m_content->addWidget(made);
    };
    // One membership list feeds two groups. With an unanswered invitation, an accepted membership
    // with its team and an accepted one without it, the first goes to invitations, the second to
    // joined and the third to neither. An invitation without its team is kept.
    RecordList<TeamMember> invitations, joined;
    if (memberships.hasData())
        for (const TeamMember &member : memberships.value()) {
            if (!member.acceptedAt)
                invitations.push_back(member);
            else if (member.team)   // a membership without its team has nothing to show
                joined.push_back(member);
        }
    if (!invitations.empty()) {
        label(tr("Pending Invites"), "pendingInvitesLabel");
        for (const TeamMember &member : invitations)
            m_content->addWidget(new TeamInviteCard(m_container, member, this));
    }
    // The order of the tests matters: the value is read only after loading and failure are ruled
    // out.
    if (owned.isLoading()) {
        m_content->addWidget(loadingState());
    } else if (owned.hasError()) {
        m_content->addWidget(errorState(owned.errorPtr()));
    } else if (!owned.value().empty()) {
        label(tr("My Teams"), "myTeamsLabel");
        for (const Team &team : owned.value())
            m_content->addWidget(new TeamCard(m_container, team, true, std::nullopt, this));
    }
    if (!joined.empty()) {
        label(tr("Teams I've Joined"), "joinedTeamsLabel");
        // Dereferencing the team relies on the sorting above, which lets a membership into this
        // list only when its team is present.
        for (const TeamMember &member : joined)
            m_content->addWidget(new TeamCard(m_container, *member.team, false, member.role, this));
    }
    // Both lists must have arrived before the block may claim that there are no teams; otherwise
    // the message would show up while one of them is still loading. A single pending invitation is
    // enough to suppress it.
    if (owned.hasData() && memberships.hasData() && owned.value().empty() && memberships.value().empty())
    {
        QWidget *empty = emptyState(QStringLiteral("groups"),
                                    tr("You haven't created or joined any teams yet.\nCreate a team to collaborate with other authors."), look);
        empty->setObjectName(QStringLiteral("teamsEmptyState"));
        m_content->addWidget(empty);
    }
}

// ---- the section

CollaborationSection::CollaborationSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_header(new QWidget(this)), m_scroll(new QScrollArea(this)), m_blocks(new QVBoxLayout)
{
    setObjectName(QStringLiteral("collaborationSection"));
    // A QWidget subclass does not paint a style sheet background without this attribute. The rule
    // below is bound to the object name so that the colour is not inherited by the widgets inside.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#collaborationSection { background: #EDEEF8; }"));
    const CollaborationLook look = collaborationLook(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout(m_header);
    header->setSpacing(10);
    m_icon = new QLabel(m_header);
    m_icon->setObjectName(QStringLiteral("sectionIcon"));
    header->addWidget(m_icon);
    // The size given here is provisional: applyWidth() sets the display family and the final size,
    // and keeps the bold weight.
    m_title = textLabel(tr("Collaboration"), 26, look.ink, QFont::Bold);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    header->addWidget(m_title);
    header->addStretch(1);
    auto *reload = new QToolButton(m_header);
    reload->setObjectName(QStringLiteral("collaborationRefresh"));
    reload->setIcon(common::Icon(QStringLiteral("refresh"), withOpacity(look.ink, 0.7), 22));
    reload->setIconSize(QSize(22, 22));
    reload->setAutoRaise(true);
    reload->setToolTip(tr("Refresh"));
    connect(reload, &QToolButton::clicked, this, &CollaborationSection::refresh);
    header->addWidget(reload);
    header->addWidget(new HelpIconButton(container, QStringLiteral("collaboration"), m_header));
    column->addWidget(m_header);

    m_scroll->setObjectName(QStringLiteral("collaborationPage"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the blocks follow the width of the viewport instead of staying at their own size hint.
    m_scroll->setWidgetResizable(true);
    // The middle QWidget in the selector is the viewport of the scroll area. The last part matches
    // by object name, so the name given to the blocks widget below must stay the same, or the page
    // colour no longer shows through.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget#collaborationBlocks { background: transparent; }"));
    auto *blocks = new QWidget;
    blocks->setObjectName(QStringLiteral("collaborationBlocks"));
    blocks->setLayout(m_blocks);
    m_blocks->setSpacing(40);
    m_blocks->addWidget(new TeamsBlock(container, blocks));
    m_blocks->addWidget(new TeamTasksBlock(container, blocks));
    m_blocks->addWidget(new MySharingBlock(container, blocks));
    m_blocks->addWidget(new SharedWithMeBlock(container, blocks));
    // Takes up the spare height, so that on a tall window the blocks stay together at the top with
    // their spacing of 40.
    m_blocks->addStretch(1);
    // The scroll area takes ownership of the widget. Qt asks for the layout to be in place before
    // this call, which is why the blocks are added first.
    m_scroll->setWidget(blocks);
    column->addWidget(m_scroll, 1);
    // Has to come after the header layout, the icon and the title exist, as it uses all three
    // without a check.
    applyWidth();
}

// Reached from the toolbar button and from the refresh key. The first call is the one
// runCollaborationStep also makes after a failure; the team tasks are invalidated here in
// addition.
void CollaborationSection::refresh()
{
    reloadCollaborationLists(m_container);
    m_container.invalidate(teamTasksProvider);
}

void CollaborationSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

// Handles the platform's refresh shortcut when the focused child has not used the key itself.
// Returning without the base call leaves the event accepted, so it does not travel on to the
// parent; other keys take the normal path.
void CollaborationSection::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Refresh)) {
        refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Switches between two layouts by the width of the window, not of this widget. Wide gives header
// margins of 32 left and 24 right, narrow gives 16 and 8; the blocks get 32 or 16 on both sides.
void CollaborationSection::applyWidth()
{
    const bool narrow = isMobileScreen(window()->width());
    // Resize events come in quick succession, so the work is done only when the class changes.
    // m_narrow starts unset, which equals neither true nor false, so the first call goes through.
    if (m_narrow == narrow)
        return;
    m_narrow = narrow;
    const int side = narrow ? 16 : 32;
    m_header->layout()->setContentsMargins(side, 20, side - 8, 8);
    m_blocks->setContentsMargins(side, 12, side, 32);
    const CollaborationLook look = collaborationLook(m_container);
    // The icon is drawn anew at 22 or 28 pixels rather than scaled, which keeps it sharp.
    m_icon->setPixmap(common::Icon(QStringLiteral("groups"), look.ink, narrow ? 22 : 28).pixmap());
    QFont font = m_title->font();
    font.setFamily(kDisplayFamily);
    font.setPixelSize(narrow ? 22 : 26);
    m_title->setFont(font);
}

} // namespace brevadine::app

#include "moc_collaboration_section.cpp"
