// app/collaboration/team_dialogs.cpp
#include "app/collaboration/team_dialogs.h"

#include "app/collaboration/collaboration_texts.h"
#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"
#include "app/state/team_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/book_details/invite_collaborator_dialog.h"

#include <QLabel>

namespace brevadine::app {

using protocol::TeamMemberRole;

namespace {

// Builds two forms on top of BrevadineDialog, one that creates or edits a team and one that
// invites someone to it. In both, the static show allocates the dialog and awaits its run, the
// constructor wires the confirm button and Return to submit, and submit validates, copies the
// typed values and hands the write to the base class as a callable. The setBusy overrides lock the
// controls, and submit does nothing while isBusy holds. In the team form, whether a team was
// passed in decides the labels, the prefilled text and which write is made.
std::optional<QString> givenDescription(const QString &typed)
{
    // Trimming only decides whether there is a description: "   " gives none, while " Weekly group
    // " is passed on with its spaces.
    return typed.trimmed().isEmpty() ? std::nullopt : std::optional(typed);
}

} // namespace

// The base class is initialised first, so the title is chosen from `team` before it is moved;
// everything after the move has to ask m_team instead.
TeamFormDialog::TeamFormDialog(ProviderContainer &container, std::optional<protocol::Team> team, QWidget *parent)
    : BrevadineDialog(container, team ? tr("Edit Team") : tr("Create Team"), kSmallWidth, parent), m_team(std::move(team)),
      m_name(new DialogTextField(*this, m_team ? FieldDecoration{tr("Team Name"), {}, std::nullopt}
                                               : FieldDecoration{tr("Team Name"), tr("e.g. The Fantasy Writers Guild"), "groups"})),
      m_description(new DialogTextField(*this, m_team ? FieldDecoration{tr("Description (optional)"), {}, std::nullopt}
                                                      : FieldDecoration{tr("Description (optional)"), tr("What is this team for?"), "notes"}))
{
    setObjectName(m_team ? QStringLiteral("editTeamDialog") : QStringLiteral("createTeamDialog"));
    m_name->edit()->setObjectName(QStringLiteral("teamNameField"));
    m_description->edit()->setObjectName(QStringLiteral("teamDescriptionField"));
    m_name->setCheck([](const QString &text) { return checkName(text); });
    // A team without a description starts with an empty field, which submit turns back into none
    // if it is left alone.
    if (m_team) {
        m_name->edit()->setText(m_team->name);
        m_description->edit()->setText(m_team->description.value_or(QString()));
    }
    setContent(dialogForm({}, {m_name, m_description}, true));
    setFirstFocus(m_name->edit());
    m_cancel = addAction(tr("Cancel"), false);
    m_confirm = addAction(m_team ? tr("Save Changes") : tr("Create Team"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_confirm, &QPushButton::clicked, this, &TeamFormDialog::submit);
    connect(m_name->edit(), &QLineEdit::returnPressed, this, &TeamFormDialog::submit);
    connect(m_description->edit(), &QLineEdit::returnPressed, this, &TeamFormDialog::submit);
}

QCoro::Task<BrevadineDialog::Result> TeamFormDialog::show(ProviderContainer &container, QWidget *parent, std::optional<protocol::Team> team)
{
    // The coroutine frame owns its copy of `team`, but it holds `container` by reference, so the
    // container has to outlive the dialog's run.
    auto *dialog = new TeamFormDialog(container, std::move(team), parent);
    co_return co_await dialog->run();
}

void TeamFormDialog::setBusy(bool busy)
{
    // The confirm button gets its loading state here instead of being disabled like the others.
    BrevadineDialog::setBusy(busy);
    m_name->edit()->setEnabled(!busy);
    m_description->edit()->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_confirm->setLoading(busy);
}

void TeamFormDialog::submit()
{
    // The order matters: while a write is running, a second click or Return stops at isBusy and
    // the field is not validated again.
    if (isBusy() || !m_name->validate())
        return;
    const QString name = m_name->text();   // as typed: the server keeps what the author wrote
    const std::optional<QString> description = givenDescription(m_description->text());
    // The id is copied out, so the callable depends on no member of the dialog; none means a team
    // is to be created.
    const std::optional<protocol::Uuid> teamId = m_team ? std::optional(m_team->id) : std::nullopt;
    perform(
        [&container = container(), teamId, name, description]() -> QCoro::Task<> {
            // Both actions go through ignoringResult so that the two branches give the same
            // QCoro::Task<>.
            if (teamId)
                return ignoringResult(TeamActions::updateTeam(container, *teamId, name, description));
            return ignoringResult(TeamActions::createTeam(container, name, description));
        },
        QString());
}

InviteMemberDialog::InviteMemberDialog(ProviderContainer &container, protocol::Uuid teamId, QWidget *parent)
    : BrevadineDialog(container, tr("Invite Member"), kSmallWidth, parent), m_teamId(teamId),
      m_identifier(new DialogTextField(*this, FieldDecoration{tr("Email or pen name"), tr("Their email address or exact pen name"), "person_add"})),
      m_role(new DialogChoiceField(*this, FieldDecoration{tr("Role"), {}, "badge"}))
{
    setObjectName(QStringLiteral("inviteMemberDialog"));
    m_identifier->edit()->setObjectName(QStringLiteral("identifierField"));
    // Shares checkName with the team form but passes its own message, since this field takes an
    // email or a pen name.
    m_identifier->setCheck([](const QString &text) { return checkName(text, tr("Enter an email or pen name")); });
    m_role->box()->setObjectName(QStringLiteral("roleField"));
    // Each choice carries its enum value as an integer, which submit casts back; the position in
    // the list has no meaning there.
    m_role->addChoice(teamRoleLabel(TeamMemberRole::admin), int(TeamMemberRole::admin));
    m_role->addChoice(teamRoleLabel(TeamMemberRole::member), int(TeamMemberRole::member));
    // Index 1 is the member role because it was added second; a change in the order above would
    // change the preselected role.
    m_role->box()->setCurrentIndex(1);
    auto *note = new QLabel(tr("Not on Brevadine yet? Invite them by email and they'll join this team automatically when they sign up."));
    note->setWordWrap(true);
    // Plain text keeps QLabel from reading a translated sentence as rich text.
    note->setTextFormat(Qt::PlainText);
    note->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(cssColor(withOpacity(QColor::fromRgba(colors().inkBlack), 0.55))));
    setContent(dialogForm({}, {m_identifier, note, m_role}, true));
    setFirstFocus(m_identifier->edit());
    m_cancel = addAction(tr("Cancel"), false);
    m_send = addAction(tr("Send Invite"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_send, &QPushButton::clicked, this, &InviteMemberDialog::submit);
    connect(m_identifier->edit(), &QLineEdit::returnPressed, this, &InviteMemberDialog::submit);
}

QCoro::Task<BrevadineDialog::Result> InviteMemberDialog::show(ProviderContainer &container, QWidget *parent, protocol::Uuid teamId)
{
    auto *dialog = new InviteMemberDialog(container, teamId, parent);
    co_return co_await dialog->run();
}

void InviteMemberDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_identifier->edit()->setEnabled(!busy);
    m_role->box()->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_send->setLoading(busy);
}

void InviteMemberDialog::submit()
{
    if (isBusy() || !m_identifier->validate())
        return;
    // Unlike a team name, this is sent without outer spaces: " Quill " becomes "Quill".
    const QString identifier = m_identifier->trimmed();
    const auto role = TeamMemberRole(m_role->box()->currentData().toInt());
    // Passes a callback as well, which shows the text it receives as a notice once
    // withoutExceptionPrefix has been applied to it.
    performTelling([&container = container(), teamId = m_teamId, identifier,
                    role] { return TeamActions::inviteMember(container, teamId, identifier, role); },
                   QString(), [this](const QString &text) { showNotice(withoutExceptionPrefix(text)); });
}

} // namespace brevadine::app

#include "moc_team_dialogs.cpp"
