// app/shell/project_selector.cpp
#include "app/shell/project_selector.h"

#include "app/components/snack_bar.h"
#include "app/state/author_actions.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/state/team_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QStandardItemModel>

#include <cmath>

namespace brevadine::app {
namespace {

using protocol::Project;
using protocol::RecordList;
using protocol::Uuid;

// Keeps a combo box in step with three providers: own projects, team projects and the author's
// profile. Each watch stores its data in a member and calls rebuild(), which makes a whole new
// model from m_ownProjects, m_teamProjects and m_selectedId, so the order in which they arrive
// does not matter. A pick goes the other way: onActivated() reads the entry's id, and
// setActiveProject() hands the project to AuthorActions, then stores the id and rebuilds.
const QColor kEntryText = QColor::fromRgba(0xFFF2EBDD);

// Returns a copy, since the lists may be replaced while setActiveProject() waits.
std::optional<Project> findIn(const RecordList<Project> &projects, const Uuid &id)
{
    for (const Project &project : projects)
        if (project.id == id)
            return project;
    return std::nullopt;
}

} // namespace

ProjectSelector::ProjectSelector(ProviderContainer &container, QWidget *parent) : QComboBox(parent), m_container(container)
{
    setObjectName(QStringLiteral("projectSelector"));
    const double s = uiScaleFactor(container.read(uiScaleProvider));
    // With a factor of 1.25 the height is 35 and the side padding below is 15. The factor is read
    // once, at construction.
    setFixedHeight(int(std::lround(28 * s)));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setIconSize(QSize(16, 16));
    setCursor(Qt::PointingHandCursor);
    const QColor popup = QColor::fromRgba(container.read(brevadineColorsProvider).interfaceBlue);
    setStyleSheet(QStringLiteral("QComboBox { background: rgba(255, 255, 255, 10); border: 1px solid rgba(255, 255, 255, 20);"
                                 " border-radius: 4px; padding: 0 %1px; color: #F2EBDD; font-size: 14px; }"
                                 " QComboBox::drop-down { border: none; width: 16px; }"
                                 " QComboBox QAbstractItemView { background: %2; color: #F2EBDD; border: none;"
                                 " selection-background-color: rgba(255, 255, 255, 18); }")
                      .arg(int(std::lround(12 * s)))
                      .arg(popup.name()));
    // activated comes only from the user's pick, not from setCurrentIndex(), so a rebuild cannot
    // pass for a choice.
    connect(this, &QComboBox::activated, this, &ProjectSelector::onActivated);
    // A source's data is kept, so that a reload or a failed one leaves the last list shown.
    m_ownWatch = container.listen(
        projectListProvider,
        [this](const auto *, const AsyncValue<RecordList<Project>> &own) {
            if (own.hasData())
                m_ownProjects = *own.valueOrNull();
            rebuild();
        },
        true);
    m_teamWatch = container.listen(
        teamSharedProjectsProvider,
        [this](const auto *, const AsyncValue<RecordList<Project>> &team) {
            if (team.hasData())
                m_teamProjects = *team.valueOrNull();
            rebuild();
        },
        true);
    m_profileWatch = container.listen(
        authorProfileProvider,
        [this](const auto *, const AsyncValue<std::optional<protocol::AuthorProfile>> &profile) {
            // Loaded data without a profile clears the choice; a state without data leaves it as
            // it is.
            if (profile.hasData())
                m_selectedId = (*profile.valueOrNull()) ? (*profile.valueOrNull())->currentProjectId : std::nullopt;
            rebuild();
        },
        true);
}

std::optional<Uuid> ProjectSelector::shownId() const
{
    // With no current entry the value is invalid, so there is no id to parse.
    const QVariant value = currentData();
    return value.isValid() ? std::optional(Uuid::parse(value.toString())) : std::nullopt;
}

void ProjectSelector::rebuild()
{
    // Changing the model moves the current index before the right one is set; blocked signals keep
    // listeners from seeing that.
    const QSignalBlocker quiet(this);
    auto *model = new QStandardItemModel(this);
    const bool grouped = !m_teamProjects.empty();
    const auto header = [model](const QString &text) {
        auto *item = new QStandardItem(text);
        item->setFlags(Qt::NoItemFlags);   // neither chosen nor given a value
        QFont font = item->font();
        font.setPixelSize(10);
        font.setWeight(QFont::Bold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
        item->setFont(font);
        QColor color = kEntryText;
        color.setAlphaF(0.4f);
        item->setForeground(color);
        model->appendRow(item);
    };
    const auto entry = [model](const Project &project, const QString &icon) {
        auto *item = new QStandardItem(common::Icon(icon, kEntryText, 16), project.name);
        // The id as a string under UserRole is the key that findData(), currentData() and
        // itemData() look up. Headers have none, so they never match an id.
        item->setData(project.id.toString(), Qt::UserRole);
        item->setForeground(kEntryText);
        model->appendRow(item);
    };
    if (grouped)
        header(tr("MY PROJECTS"));
    for (const Project &project : m_ownProjects)
        entry(project, "menu_book");
    if (grouped) {
        header(tr("TEAM PROJECTS"));
        for (const Project &project : m_teamProjects)
            entry(project, "groups");
    }
    setModel(model);   // deletes the model before, which it owns
    // Must follow setModel(), which picks an entry of its own. An id in both lists finds the own
    // entry, which was added first.
    setCurrentIndex(m_selectedId ? findData(m_selectedId->toString(), Qt::UserRole) : -1);   // -1: no choice shown
    // Headers are added only when there are team projects, so a row count above 0 means at least
    // one project.
    setEnabled(model->rowCount() > 0);
}

void ProjectSelector::onActivated(int index)
{
    const QVariant value = itemData(index, Qt::UserRole);
    if (value.isValid())
        choose(Uuid::parse(value.toString()));
}

void ProjectSelector::choose(const Uuid &id)
{
    // The task runs on by itself; it takes the id by value because the caller's may be gone before
    // it ends.
    setActiveProject(id);
}

QCoro::Task<> ProjectSelector::setActiveProject(Uuid id)
{
    // The box can be destroyed during the wait, so the message and the rebuild afterwards both
    // depend on self.
    QPointer self(this);
    std::optional<Project> project = findIn(m_ownProjects, id);   // own first: an id in both lists is the own one
    if (!project)
        project = findIn(m_teamProjects, id);
    if (project) {
        try {
            co_await AuthorActions::setActiveProject(m_container, *project);
        } catch (const std::exception &) {
            if (self)
                SnackBar::show(this, tr("Failed to update active project: ") + protocol::noticeText(std::current_exception()));
        }
    }
    if (!self)
        co_return;
    m_selectedId = id;
    rebuild();
}

} // namespace brevadine::app
