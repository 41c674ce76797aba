// app/components/manuscript/world_node_links_visibility.cpp
#include "app/components/manuscript/world_node_links_visibility.h"

#include "app/state/preference_store.h"

#include <array>

namespace brevadine::app {

namespace {

const QString kPreference = QStringLiteral("world_node_links_visibility");
const QString kOlderSwitch = QStringLiteral("world_node_links_enabled");   // read, never written

struct VisibilityName
{
    WorldNodeLinksVisibility visibility;
    const char16_t *name;
};
// These names are the stored form of the setting: renaming one makes values already saved under it
// unknown to worldNodeLinksVisibilityNamed.
constexpr std::array kNames{VisibilityName{WorldNodeLinksVisibility::Off, u"off"},
                            VisibilityName{WorldNodeLinksVisibility::Always, u"always"},
                            VisibilityName{WorldNodeLinksVisibility::WhileControlPressed, u"whileControlPressed"}};

} // namespace

QString worldNodeLinksVisibilityName(WorldNodeLinksVisibility visibility)
{
    for (const VisibilityName &row : kNames)
        if (row.visibility == visibility)
            return QString::fromUtf16(row.name);
    // Reached only by a value that has no row in the table.
    return {};
}

std::optional<WorldNodeLinksVisibility> worldNodeLinksVisibilityNamed(const QString &name)
{
    for (const VisibilityName &row : kNames)
        if (name == QStringView(row.name))   // exactly as written: "Always" is no value
            return row.visibility;
    return std::nullopt;
}

const NotifierProvider<WorldNodeLinksVisibilityNotifier> worldNodeLinksVisibilityProvider(
    QStringLiteral("worldNodeLinksVisibilityProvider"));

WorldNodeLinksVisibility WorldNodeLinksVisibilityNotifier::build()
{
    loadFromPrefs();   // runs on by itself
    return WorldNodeLinksVisibility::Always;
}

QCoro::Task<> WorldNodeLinksVisibilityNotifier::loadFromPrefs()
{
    // The notifier may be destroyed while a read is pending. The token is a local of the
    // coroutine, so it can be checked after each co_await before any member is touched.
    const common::LifetimeToken alive = m_alive.token();
    // If a choice is made during the reads, m_writes goes from 0 to 1, the comparison at the end
    // fails and the older stored value is dropped.
    const int writes = m_writes;
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    WorldNodeLinksVisibility stored = WorldNodeLinksVisibility::Always;
    try {
        const std::optional<QString> name = co_await store->readText(kPreference);
        if (alive.expired())
            co_return;
        // A missing name and an unknown one both fall through to the older switch, where false
        // gives Off and true or no value gives Always.
        if (const std::optional<WorldNodeLinksVisibility> named = name ? worldNodeLinksVisibilityNamed(*name) : std::nullopt) {
            stored = *named;
        } else {
            const std::optional<bool> enabled = co_await store->readBool(kOlderSwitch);
            if (alive.expired())
                co_return;
            stored = enabled.value_or(true) ? WorldNodeLinksVisibility::Always : WorldNodeLinksVisibility::Off;
        }
    } catch (const std::exception &) {
        co_return;   // an unreadable preference leaves the default
    }
    if (m_writes == writes)
        setState(stored);
}

QCoro::Task<> WorldNodeLinksVisibilityNotifier::setVisibility(WorldNodeLinksVisibility visibility)
{
    // Counted before the state changes, so a load still in progress can no longer overwrite this
    // choice.
    ++m_writes;
    setState(visibility);
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    // Called before the co_await: g++ 12 destroys a call's argument copies inside one twice.
    QCoro::Task<> writing = store->writeText(kPreference, worldNodeLinksVisibilityName(visibility));
    // The state is already set, so a failed write reaches the awaiting caller as an exception
    // while the new choice stays in effect. No member is used after this point.
    co_await std::move(writing);
}

} // namespace brevadine::app
