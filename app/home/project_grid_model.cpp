// app/home/project_grid_model.cpp
#include "app/home/project_grid_model.h"

namespace brevadine::app {

ProjectGridModel::ProjectGridModel(QObject *parent) : QAbstractListModel(parent) {}

// Builds the new entries completely before touching the old ones, because the ids of both are
// compared to choose between a reset and an update in place.
void ProjectGridModel::setProjects(const protocol::RecordList<protocol::Project> &projects, const QLocale &numbers,
                                   const QTimeZone &zone)
{
    std::vector<ProjectEntry> entries;
    entries.reserve(projects.size());
    for (const protocol::Project &project : projects)
        entries.push_back({project, projectCardFigures(project, numbers, zone), projectSearchTexts(project)});
    // The lengths and the ids at each position must agree; two projects that swap places already
    // count as another order.
    const bool samePlaces = entries.size() == m_entries.size()
        && std::ranges::equal(entries, m_entries, {}, [](const ProjectEntry &e) { return e.project.id; },
                              [](const ProjectEntry &e) { return e.project.id; });
    if (!samePlaces) {
        beginResetModel();
        // The entries may only be replaced between the begin and end calls, so that views and the
        // filter drop their old indexes.
        m_entries = std::move(entries);
        endResetModel();
        return;
    }
    m_entries = std::move(entries);
    // Without a reset, the current card survives a reload. An empty list has no last row to name,
    // hence the check.
    if (!m_entries.empty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1));
}

int ProjectGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invalid root index has rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ProjectGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return {};
    const ProjectEntry &shown = m_entries[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case NameRole: return shown.project.name;
    case PinnedRole: return shown.project.isPinned;
    case IdRole: return shown.project.id.toString();
    default: return {};
    }
}

// The source is also kept under its own type, because the filter needs entry(), which the general
// model interface lacks.
ProjectFilterModel::ProjectFilterModel(ProjectGridModel *source, QObject *parent) : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(source);
}

void ProjectFilterModel::setQuery(const QString &lowerQuery)
{
    if (lowerQuery == m_query)
        return;
    // Must be stored before the filter is invalidated, since filterAcceptsRow reads it while the
    // rows are tested again.
    m_query = lowerQuery;
    invalidateFilter();
}

// Takes an index of this filter, not of the source. If only source rows 0 and 2 pass, row 1 here
// is source row 2. The index must be valid, and the reference holds only until the next
// setProjects.
const ProjectEntry &ProjectFilterModel::entry(const QModelIndex &index) const
{
    return m_source->entry(mapToSource(index).row());
}

bool ProjectFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return projectMatches(m_source->entry(sourceRow).texts, m_query);
}

} // namespace brevadine::app

#include "moc_project_grid_model.cpp"
