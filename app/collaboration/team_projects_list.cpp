// app/collaboration/team_projects_list.cpp
#include "app/collaboration/team_projects_list.h"

#include "app/collaboration/collaboration_steps.h"
#include "app/collaboration/collaboration_views.h"
#include "app/components/clear_layout.h"
#include "app/components/snack_bar.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/state/team_state.h"
#include "common/icons/icon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>
#include <set>

namespace brevadine::app {

using namespace protocol;

// Shows the projects linked to one team as a column of tiles and, when canManage is set, adds a
// remove button to each and a row for sharing another. The widgets are rebuilt from scratch by
// refresh, which runs once at construction and again whenever one of three watched providers
// reports a change. The share and unshare coroutines therefore run their write without editing the
// tiles. m_selected and m_busy carry the chosen project and the running share across rebuilds,
// while m_choice and m_share are null whenever the share row is absent.
TeamProjectsList::TeamProjectsList(ProviderContainer &container, Team team, bool canManage, QWidget *parent)
    : QWidget(parent), m_container(container), m_team(std::move(team)), m_canManage(canManage), m_lines(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("teamProjectsList"));
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(6);
    // One generic lambda fits providers of three different value types; it ignores what it is
    // given because refresh reads all three afresh.
    const auto again = [this](const auto *, const auto &) { refresh(); };
    m_watches.push_back(container.listen(teamProjectsProvider(m_team.id), again));
    m_watches.push_back(container.listen(myOwnedProjectsProvider, again));
    m_watches.push_back(container.listen(teamSharedProjectsProvider, again));
    refresh();
}

QStringList TeamProjectsList::shownTitles() const
{
    // Reads the labels on screen, not the records, so a project whose name is not known yet
    // appears as "…".
    QStringList titles;
    for (QLabel *label : findChildren<QLabel *>(QStringLiteral("teamProjectTitle")))
        titles << label->text();
    return titles;
}

void TeamProjectsList::refresh()
{
    const CollaborationLook look = collaborationLook(m_container);
    // Cleared before the widgets go, so that a signal from the old combo box finds null and leaves
    // m_selected alone, and share never follows a stale pointer.
    m_choice = nullptr;
    m_share = nullptr;
    clearLayout(m_lines);
    const auto owned = m_container.read(myOwnedProjectsProvider);
    const auto shared = m_container.read(teamSharedProjectsProvider);
    // Names come from whichever lists have data at the moment; a list that arrives later triggers
    // another refresh. If both hold the same project, the name from the shared list wins, as it is
    // written second.
    std::map<Uuid, QString> titles;
    for (const auto *source : {&owned, &shared})
        if (source->hasData())
            for (const Project &project : source->value())
                titles[project.id] = project.name;
    const auto links = m_container.read(teamProjectsProvider(m_team.id));
    // While the links load, or after they failed, the share row is left out too: without the links
    // it is unknown which projects are already shared.
    if (links.isLoading()) {
        m_lines->addWidget(loadingState());
        return;
    }
    if (links.hasError()) {
        m_lines->addWidget(errorState(links.errorPtr()));
        return;
    }
    const RecordList<TeamProject> &list = links.value();
    if (list.empty())
        m_lines->addWidget(textLabel(tr("No projects shared yet."), 13, withOpacity(look.ink, 0.6)));
    // Gathered while the tiles are built, then used below to leave these projects out of the
    // choices.
    std::set<Uuid> linked;
    for (const TeamProject &link : list) {
        linked.insert(link.projectId);
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("teamProjectTile"));
        line->setAttribute(Qt::WA_StyledBackground);
        line->setStyleSheet(QStringLiteral("QWidget#teamProjectTile { background: %1; border-radius: 8px; }").arg(cssColor(withOpacity(look.ink, 0.04))));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(10, 6, 6, 6);
        row->addWidget(iconLabel(QStringLiteral("folder"), withOpacity(look.ink, 0.6), 18));
        const auto title = titles.find(link.projectId);
        // A link carries only the project's id, so the tile shows "…" until one of the two lists
        // can name it.
        QLabel *name = textLabel(title != titles.end() ? title->second : QStringLiteral("…"), 14, look.ink);
        name->setObjectName(QStringLiteral("teamProjectTitle"));
        row->addWidget(name, 1);
        if (m_canManage) {
            auto *remove = new QToolButton;
            remove->setObjectName(QStringLiteral("removeProjectButton"));
            remove->setIcon(common::Icon(QStringLiteral("close"), withOpacity(look.ink, 0.6), 18));
            remove->setToolTip(tr("Remove from team"));
            remove->setAutoRaise(true);
            remove->setFocusPolicy(Qt::StrongFocus);
            // This is the id of the link between team and project, not of the project. It is
            // copied because `link` belongs to this refresh and the click comes later.
            const Uuid linkId = link.id;
            connect(remove, &QToolButton::clicked, this, [this, linkId] { unshare(linkId); });
            row->addWidget(remove);
        }
        m_lines->addWidget(line);
    }
    if (!m_canManage || !owned.hasData())
        return;
    // With A, B and C owned and B already linked, A and C are offered. If nothing remains, the row
    // is left out and m_choice stays null.
    std::vector<Project> choices;
    for (const Project &project : owned.value())
        if (!linked.contains(project.id))
            choices.push_back(project);
    if (choices.empty())
        return;
    auto *addRow = new QWidget;
    addRow->setObjectName(QStringLiteral("addProjectRow"));
    auto *row = new QHBoxLayout(addRow);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(8);
    m_choice = new QComboBox;
    m_choice->setObjectName(QStringLiteral("projectChoice"));
    for (const Project &project : choices)
        m_choice->addItem(project.name, project.id.toString());
    // With A and C offered and C selected before, C is found at index 1 and stays selected. Once C
    // has been shared, findData gives -1 and the first choice is taken; there is one, since an
    // empty list returned above.
    const int kept = m_selected ? m_choice->findData(m_selected->toString()) : -1;
    m_choice->setCurrentIndex(kept >= 0 ? kept : 0);
    // Set by hand because the signal is connected only afterwards.
    m_selected = Uuid::parse(m_choice->currentData().toString());
    connect(m_choice, &QComboBox::currentIndexChanged, this, [this](int) {
        if (m_choice)
            m_selected = Uuid::parse(m_choice->currentData().toString());
    });
    row->addWidget(m_choice, 1);
    m_share = filledButton(tr("Share"), look.primary);
    m_share->setObjectName(QStringLiteral("shareProjectButton"));
    // A refresh can arrive while a share is running, and the new button must then start disabled
    // as well.
    m_share->setEnabled(!m_busy);
    connect(m_share, &QPushButton::clicked, this, [this] { share(); });
    row->addWidget(m_share);
    m_lines->addWidget(addRow);
}

QCoro::Task<> TeamProjectsList::share()
{
    if (m_busy || !m_choice || m_choice->currentIndex() < 0)
        co_return;
    // The widget may be destroyed while the coroutine is suspended, so what the step needs is
    // copied to locals and the QPointer tells afterwards whether members may still be touched.
    QPointer<QWidget> self(this);
    ProviderContainer &container = m_container;
    const Uuid teamId = m_team.id;
    const Uuid projectId = Uuid::parse(m_choice->currentData().toString());
    m_busy = true;
    m_share->setEnabled(false);
    // Named before the co_await: g++ 12 mishandles temporaries that live across one.
    const std::function<QCoro::Task<>()> step = [&container, teamId, projectId] { return TeamActions::addProjectToTeam(container, teamId, projectId); };
    const QString failure = tr("Could not share the project: ");
    const bool shared = co_await runCollaborationStep(container, self, step, failure);
    if (!self)
        co_return;
    m_busy = false;
    // A refresh during the wait may have replaced the button or dropped the row, so the member is
    // looked at again instead of a pointer kept from before.
    if (m_share)
        m_share->setEnabled(true);
    if (shared)
        SnackBar::show(this, tr("Project shared with team"));
}

QCoro::Task<> TeamProjectsList::unshare(Uuid teamProjectId)
{
    QPointer<QWidget> self(this);
    ProviderContainer &container = m_container;
    const Uuid teamId = m_team.id;
    const bool yes = co_await ConfirmDeleteDialog::show(container, this, tr("Remove project from team?"),
                                                        tr("Team members will no longer have access to this project."), tr("Remove"));
    // Stops when the question was declined or when the list went away while it was open.
    if (!yes || !self)
        co_return;
    // Named before the co_await: g++ 12 mishandles temporaries that live across one.
    const std::function<QCoro::Task<>()> step = [&container, teamProjectId, teamId] { return TeamActions::removeProjectFromTeam(container, teamProjectId, teamId); };
    const QString failure = tr("Could not stop sharing the project: ");
    // The outcome is not used here: the tile goes when teamProjectsProvider reports a list without
    // this link.
    co_await runCollaborationStep(container, self, step, failure);
}

} // namespace brevadine::app

#include "moc_team_projects_list.cpp"
