// app/shell/project_selector.h: the drop-down in the middle of the top bar that shows the
// author's current project and switches it: the own projects and, when there are any, the ones
// shared through teams, each group under its header. A reload, or one that fails, keeps the last
// lists on screen.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QComboBox>

#include <QCoroTask>

#include <optional>

namespace brevadine::app {

class ProjectSelector : public QComboBox
{
    Q_OBJECT
public:
    explicit ProjectSelector(ProviderContainer &container, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<protocol::Uuid> &selectedId() const { return m_selectedId; }
    // The id shown as chosen; none when the chosen project is in neither list.
    [[nodiscard]] std::optional<protocol::Uuid> shownId() const;
    // What the author picks: a project's entry, by its id.
    void choose(const protocol::Uuid &id);

private:
    void rebuild();
    void onActivated(int index);
    QCoro::Task<> setActiveProject(protocol::Uuid id);

    ProviderContainer &m_container;
    protocol::RecordList<protocol::Project> m_ownProjects;
    protocol::RecordList<protocol::Project> m_teamProjects;
    std::optional<protocol::Uuid> m_selectedId;
    Subscription m_ownWatch;
    Subscription m_teamWatch;
    Subscription m_profileWatch;
};

} // namespace brevadine::app
