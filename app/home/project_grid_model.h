// app/home/project_grid_model.h: the projects of the Projects screen as a list model, each with its
// card figures worked out once per load, and the filter over it that a query narrows without
// touching the figures: a keystroke only hides and shows rows.
#pragma once

#include "app/home/project_card_figures.h"

#include <QAbstractListModel>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QTimeZone>

#include <vector>

namespace brevadine::app {

struct ProjectEntry
{
    protocol::Project project;
    ProjectCardFigures figures;
    ProjectSearchTexts texts;
};

class ProjectGridModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { NameRole = Qt::UserRole + 1, PinnedRole, IdRole };

    explicit ProjectGridModel(QObject *parent = nullptr);

    // Rows whose project stays in the same place are changed in place; another order resets.
    void setProjects(const protocol::RecordList<protocol::Project> &projects, const QLocale &numbers, const QTimeZone &zone);
    [[nodiscard]] const ProjectEntry &entry(int row) const { return m_entries[size_t(row)]; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<ProjectEntry> m_entries;
};

class ProjectFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ProjectFilterModel(ProjectGridModel *source, QObject *parent = nullptr);
    void setQuery(const QString &lowerQuery);
    [[nodiscard]] const QString &query() const { return m_query; }
    [[nodiscard]] const ProjectEntry &entry(const QModelIndex &index) const;

protected:
    [[nodiscard]] bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    ProjectGridModel *m_source;
    QString m_query;
};

} // namespace brevadine::app
