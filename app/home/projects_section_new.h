// app/home/projects_section_new.h: the Projects screen: the header with its search and "New
// Project", the grid of project cards with their figures from the full project trees, and the
// strip of pinned projects. Pinning and deleting go through ProjectActions; while the screen is
// shown it keeps the top bar's word count in step with the author's current project.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brevadine::app {

class CoverThumbnails;
class FlowLayout;
class HelpIconButton;
class ProjectFilterModel;
class ProjectGridModel;
class ProjectGridView;
class ProjectSearchBox;

class ProjectSectionNew : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectSectionNew(ProviderContainer &container, QWidget *parent = nullptr);
    ~ProjectSectionNew() override;

    [[nodiscard]] ProjectGridView *grid() const { return m_grid; }
    [[nodiscard]] ProjectFilterModel *filter() const { return m_filter; }
    [[nodiscard]] ProjectSearchBox *searchBox() const { return m_search; }
    [[nodiscard]] bool isNarrow() const { return m_narrow; }
    // The names of the pinned strip's items, in order.
    [[nodiscard]] QStringList pinnedNames() const;

    void openDetails(int row);
    void openMenu(int row, QPoint globalPosition);
    QCoro::Task<> togglePin(protocol::Uuid projectId);
    QCoro::Task<> confirmDelete(protocol::Project project);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSearchChanged(const QString &text);
    void showProjects(const AsyncValue<protocol::RecordList<protocol::Project>> &projects);
    void showPinned();
    void showNoMatch();
    void arrange(bool narrow);
    void followCurrentProjectWords();

    ProviderContainer &m_container;
    CoverThumbnails *m_covers;
    ProjectGridModel *m_model;
    ProjectFilterModel *m_filter;
    QGridLayout *m_header;
    QLabel *m_title;
    QLabel *m_subtitle;
    HelpIconButton *m_help;
    ProjectSearchBox *m_search;
    QPushButton *m_create;
    ProjectGridView *m_grid;
    QLabel *m_noMatch;
    QLabel *m_pinnedHint;
    QWidget *m_pinnedPanel;
    FlowLayout *m_pinnedItems;
    QLabel *m_pinnedEmpty;
    bool m_narrow = false;
    bool m_watching = false;
    Subscription m_projectsWatch;
    Subscription m_pinnedWatch;
};

} // namespace brevadine::app
