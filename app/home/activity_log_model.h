// app/home/activity_log_model.h: the author's activity entries as a list model, in the server's
// order, narrowed on the device by one component and a search text. The chip counts are taken
// over the whole list once per load; a keystroke only chooses which entries show.
#pragma once

#include "app/home/component_presentation.h"
#include "protocol/records.h"

#include <QAbstractListModel>

#include <array>
#include <vector>

namespace brevadine::app {

class ActivityLogModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr size_t kComponents = protocol::kEventComponentNames.size();

    explicit ActivityLogModel(QObject *parent = nullptr);

    void setEntries(protocol::RecordList<protocol::ActivityLog> entries);
    // The first `limit` entries only, for the dashboard's sidebar; 0 for all.
    void setLimit(int limit);
    // None for every component; the search text as typed (lower-cased here, never trimmed).
    void setFilter(OptionalComponent component, const QString &search);

    [[nodiscard]] qint64 totalCount() const { return qint64(m_entries.size()); }
    [[nodiscard]] qint64 countOf(protocol::EventComponent component) const { return m_counts[size_t(component)]; }
    [[nodiscard]] const protocol::ActivityLog &entry(int row) const { return m_entries[size_t(m_shown[size_t(row)])]; }
    [[nodiscard]] int entryNumber(int row) const { return m_shown[size_t(row)]; }   // its place in the whole list
    [[nodiscard]] quint64 generation() const { return m_generation; }              // a new load, new entries

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    void refilter();

    std::vector<protocol::ActivityLog> m_entries;
    std::vector<QString> m_searchTexts;   // description and second line, lower case, one per entry
    std::vector<int> m_shown;
    std::array<qint64, kComponents> m_counts{};
    OptionalComponent m_component;
    QString m_search;
    int m_limit = 0;
    quint64 m_generation = 0;
};

} // namespace brevadine::app
