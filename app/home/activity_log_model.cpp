// app/home/activity_log_model.cpp
#include "app/home/activity_log_model.h"

namespace brevadine::app {

// Keeps all loaded entries and shows a subset of them through a list of indices. New entries, a
// new limit and a new filter all end in refilter(), which rebuilds that list in the entries' order
// and swaps it in under a model reset, so row numbers held outside do not survive any of these
// calls.
ActivityLogModel::ActivityLogModel(QObject *parent) : QAbstractListModel(parent) {}

void ActivityLogModel::setEntries(protocol::RecordList<protocol::ActivityLog> entries)
{
    m_entries = std::move(entries);
    ++m_generation;
    m_searchTexts.clear();
    m_searchTexts.reserve(m_entries.size());
    m_counts.fill(0);
    for (const protocol::ActivityLog &entry : m_entries) {
        // Two texts searched apart: a match must not run from one into the other.
        m_searchTexts.push_back(entry.description.toLower() + QChar(0) + entry.subDescription.value_or(QString()).toLower());
        // An entry without a component is counted nowhere, so the component counts can add up to
        // less than totalCount().
        if (entry.component)
            ++m_counts[size_t(*entry.component)];
    }
    refilter();
}

void ActivityLogModel::setLimit(int limit)
{
    m_limit = limit;
    refilter();
}

void ActivityLogModel::setFilter(OptionalComponent component, const QString &search)
{
    m_component = component;
    m_search = search.toLower();
    refilter();
}

void ActivityLogModel::refilter()
{
    std::vector<int> shown;
    shown.reserve(m_entries.size());
    for (int i = 0; i < int(m_entries.size()); ++i) {
        // The limit counts matches, not entries looked at: with a limit of 5 and a filter set, the
        // first five matching entries show, wherever they stand.
        if (m_limit > 0 && int(shown.size()) >= m_limit)
            break;
        const protocol::ActivityLog &entry = m_entries[size_t(i)];
        if (m_component && entry.component != m_component)
            continue;
        if (!m_search.isEmpty() && !m_searchTexts[size_t(i)].contains(m_search))
            continue;
        shown.push_back(i);
    }
    beginResetModel();
    m_shown = std::move(shown);
    endResetModel();
}

int ActivityLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant ActivityLogModel::data(const QModelIndex &index, int role) const
{
    // entry() indexes without a bounds check, so an invalid index or a row past the end must stop
    // here.
    if (!index.isValid() || index.row() >= int(m_shown.size()))
        return {};
    const protocol::ActivityLog &shown = entry(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return shown.description;
    if (role == Qt::ToolTipRole)
        return shown.subDescription.value_or(QString());
    return {};
}

} // namespace brevadine::app

#include "moc_activity_log_model.cpp"
