// app/shell/projects_pane.h: the Projects section until its full screen is built: a card for each
// of the author's projects, which opens its overview, its editor, or the project itself in the
// Workspace (made the current project).
#pragma once

#include "app/providers/providers.h"

#include <QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace brevadine::protocol { class Project; }

namespace brevadine::app {

class ProjectsPane : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectsPane(ProviderContainer &container, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showProjects();
    QCoro::Task<> open(protocol::Project project);

    ProviderContainer &m_container;
    QVBoxLayout *m_list;
    Subscription m_watch;
    bool m_watching = false;
};

} // namespace brevadine::app
