// app/shell/project_card.h: one project of the Projects section: its name, genres, counts and
// last edit. Picking the card opens the project overview; its menu opens the project in the
// Workspace or the project editor.
#pragma once

#include "app/dialogs/project_details_dialog.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QFrame>

class QLocale;
class QMenu;

namespace brevadine::app {

class ProviderContainer;

// What a card and the overview it opens show, worked out from the project's tree: the active
// draft of each book counts, words against the books' and the project's word targets.
struct ProjectCardFigures
{
    ProjectOverviewFigures overview;
    qint64 bookCount = 0;
    QString lastEdited;   // "Dec 28, 2026"; empty without a date
};
[[nodiscard]] ProjectCardFigures projectCardFigures(const protocol::Project &project, const QLocale &numbers);

class ProjectCard : public QFrame
{
    Q_OBJECT
public:
    ProjectCard(ProviderContainer &container, protocol::Project project, QWidget *parent = nullptr);

    [[nodiscard]] const protocol::Project &project() const { return m_project; }
    [[nodiscard]] const ProjectCardFigures &figures() const { return m_figures; }
    void openMenu();

signals:
    void openRequested(const protocol::Project &project);   // "Open in Workspace"

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QCoro::Task<> openOverview();
    QCoro::Task<> openEditor();

    ProviderContainer &m_container;
    protocol::Project m_project;
    ProjectCardFigures m_figures;
    QWidget *m_menuButton;
};

} // namespace brevadine::app
