// app/workspace/workspace_layout_store.h: the open tabs and their arrangement of one project, kept
// in the device preferences under "workspace_layout_" + the project's id as the JSON text
// {"layout": the layout text, "tabs": [each tab, in the order they were opened], "active": the
// id of the tab the author had in front, when one was}.
#pragma once

#include "app/state/workspace_tab.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace brevadine::app {

class PreferenceStore;

struct WorkspaceLayoutSnapshot
{
    QString layout;
    std::vector<WorkspaceTab> tabs;
    std::optional<QString> active;
    friend bool operator==(const WorkspaceLayoutSnapshot &, const WorkspaceLayoutSnapshot &) = default;
};

class WorkspaceLayoutStore
{
public:
    explicit WorkspaceLayoutStore(std::shared_ptr<PreferenceStore> preferences) : m_preferences(std::move(preferences)) {}

    QCoro::Task<> save(QString projectId, WorkspaceLayoutSnapshot snapshot);
    // None when nothing is stored or any part of it cannot be read: one unreadable tab drops
    // the whole snapshot.
    QCoro::Task<std::optional<WorkspaceLayoutSnapshot>> load(QString projectId);
    QCoro::Task<> clear(QString projectId);

    [[nodiscard]] static QString key(const QString &projectId) { return QStringLiteral("workspace_layout_") + projectId; }
    [[nodiscard]] static QString encode(const WorkspaceLayoutSnapshot &snapshot);
    [[nodiscard]] static std::optional<WorkspaceLayoutSnapshot> decode(const QString &text);

private:
    std::shared_ptr<PreferenceStore> m_preferences;
};

} // namespace brevadine::app
