// app/workspace/workspace_layout_store.cpp
#include "app/workspace/workspace_layout_store.h"

#include "app/state/preference_store.h"

namespace brevadine::app {

// Keeps a project's workspace snapshot in the device preferences as one JSON text. Saving runs the
// snapshot through encode and writes the result; loading reads the text and hands it to decode, so
// those two must agree on the field names. All three coroutines build the entry's name with key,
// and a change there would orphan what is already stored.
QCoro::Task<> WorkspaceLayoutStore::save(QString projectId, WorkspaceLayoutSnapshot snapshot)
{
    const std::shared_ptr<PreferenceStore> preferences = m_preferences;   // the store may go while this writes
    const QString name = key(projectId);
    const QString text = encode(snapshot);
    co_await preferences->writeText(name, text);
}

QCoro::Task<std::optional<WorkspaceLayoutSnapshot>> WorkspaceLayoutStore::load(QString projectId)
{
    // The local pointer keeps the preferences alive across the suspension. After it only the
    // static decode runs, so nothing of this object is touched on resuming.
    const std::shared_ptr<PreferenceStore> preferences = m_preferences;
    const std::optional<QString> text = co_await preferences->readText(key(projectId));
    co_return text ? decode(*text) : std::nullopt;
}

QCoro::Task<> WorkspaceLayoutStore::clear(QString projectId)
{
    const std::shared_ptr<PreferenceStore> preferences = m_preferences;
    co_await preferences->remove(key(projectId));
}

QString WorkspaceLayoutStore::encode(const WorkspaceLayoutSnapshot &snapshot)
{
    common::Json tabs = common::Json::array();
    for (const WorkspaceTab &tab : snapshot.tabs)
        tabs.push_back(tab.toJson());
    common::Json json = common::Json::object();
    json["layout"] = snapshot.layout.toStdString();
    json["tabs"] = std::move(tabs);
    // With no tab in front the field is left out, and decode then leaves active empty.
    if (snapshot.active)
        json["active"] = snapshot.active->toStdString();
    return QString::fromStdString(common::writeJson(json));
}

std::optional<WorkspaceLayoutSnapshot> WorkspaceLayoutStore::decode(const QString &text)
{
    try {
        const common::Json json = common::parseJson(text.toUtf8());
        if (!json.is_object())
            return std::nullopt;
        const auto tabs = json.find("tabs");
        const auto layout = json.find("layout");
        // Both fields are required. An empty tabs array beside a layout text still gives a
        // snapshot, one without tabs.
        if (tabs == json.end() || !tabs->is_array() || layout == json.end() || !layout->is_string())
            return std::nullopt;
        WorkspaceLayoutSnapshot snapshot{.layout = QString::fromStdString(layout->get<std::string>())};
        for (const common::Json &tab : *tabs)
            snapshot.tabs.push_back(WorkspaceTab::fromJson(tab));
        // Stored only since the tab in front is restored: an older text has none.
        if (const auto active = json.find("active"); active != json.end() && active->is_string())
            snapshot.active = QString::fromStdString(active->get<std::string>());
        return snapshot;
    } catch (const std::exception &) {
        return std::nullopt;   // a broken text, or one tab that does not read
    }
}

} // namespace brevadine::app
