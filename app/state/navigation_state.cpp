// app/state/navigation_state.cpp
#include "app/state/navigation_state.h"

#include "app/state/preference_store.h"
#include "common/json_text.h"

#include <algorithm>

namespace brevadine::app {

// Keeps small pieces of interface state and, for some, their stored form. A StoredToggleNotifier
// starts at m_initial without waiting, takes the stored value once restore() has read it, and
// writes after each toggle. WorldBuildingGuardNotifier holds one entry per owner with unsaved
// work, and its state tells whether there are entries. TreeExpansionService turns a set of ids
// into JSON text in the preference store and back.
bool StoredToggleNotifier::build()
{
    restore();
    return m_initial;
}

QCoro::Task<> StoredToggleNotifier::restore()
{
    // The notifier can be gone by the time the read returns, so the token is taken before the
    // await and checked before the state is touched.
    const common::LifetimeToken alive = m_alive.token();
    const auto preferences = ref().read(preferenceStoreProvider);
    const std::optional<bool> stored = co_await preferences->readBool(m_key);
    if (!alive.expired())
        setState(stored.value_or(m_initial));
}

void StoredToggleNotifier::toggle()
{
    setState(!state());
    store();   // not awaited; a failed write leaves this run's value in force
}

QCoro::Task<> StoredToggleNotifier::store()
{
    const common::LifetimeToken alive = m_alive.token();
    const auto preferences = ref().read(preferenceStoreProvider);
    if (alive.expired())
        co_return;
    try {
        co_await preferences->writeBool(m_key, state());   // the value now: two quick toggles write the last
    } catch (...) {
    }
}

// Changes the state for this run only, without a write to the preference store, and returns the
// new value.
bool DistractionFreeModeNotifier::toggle()
{
    setState(!state());
    return state();
}

void WorldBuildingGuardNotifier::markDirty(const void *owner, SaveAction save, DiscardAction discard)
{
    // The owner is only compared by address. Marking the same owner again replaces its callbacks
    // and adds no second entry, so a single markClean is enough to release it.
    const auto it = std::ranges::find(m_held, owner, &Held::owner);
    if (it != m_held.end()) {
        it->save = std::move(save);
        it->discard = std::move(discard);
    } else {
        m_held.push_back(Held{.owner = owner, .save = std::move(save), .discard = std::move(discard)});
    }
    publish();
}

void WorldBuildingGuardNotifier::markClean(const void *owner)
{
    std::erase_if(m_held, [owner](const Held &held) { return held.owner == owner; });
    publish();
}

bool WorldBuildingGuardNotifier::holds(const void *owner) const
{
    return std::ranges::find(m_held, owner, &Held::owner) != m_held.end();
}

QCoro::Task<> WorldBuildingGuardNotifier::saveAndClear()
{
    // Copies: a save marks its owner clean (or dirty again) while it runs.
    const std::vector<Held> held = m_held;
    // Saves run one after another, each awaited before the next starts. The entries in m_held are
    // left for the owners to remove through markClean.
    for (const Held &each : held)
        if (each.save)
            co_await each.save();
    // A save that failed leaves its owner dirty, and the guard keeps it.
    publish();
}

void WorldBuildingGuardNotifier::discardAndClear()
{
    // The list is emptied before the callbacks run, so one that calls markClean or markDirty
    // cannot disturb this loop.
    const std::vector<Held> held = std::exchange(m_held, {});
    for (const Held &each : held)
        if (each.discard)
            each.discard();
    m_held.clear();   // a discard reloads its editor, which marks nothing
    publish();
}

void WorldBuildingGuardNotifier::publish()
{
    // Sets the state only when it flips between none and some. Going from one dirty owner to two
    // changes nothing for listeners.
    if (state() != !m_held.empty())
        setState(!m_held.empty());
}

const NotifierProvider<ShowSceneNamesNotifier> showSceneNamesProvider(QStringLiteral("showSceneNamesProvider"));
const NotifierProvider<TreeCollapsedNotifier> treeCollapsedProvider(QStringLiteral("treeCollapsedProvider"));
const NotifierProvider<DistractionFreeModeNotifier> distractionFreeModeProvider(QStringLiteral("distractionFreeModeProvider"));
const NotifierProvider<WorldBuildingGuardNotifier> worldBuildingGuardProvider(QStringLiteral("worldBuildingGuardProvider"));
const NotifierProvider<RequestedSectionNotifier> requestedSectionProvider(QStringLiteral("requestedSectionProvider"));
const NotifierProvider<SocialSubSectionNotifier> socialSubSectionProvider(QStringLiteral("socialSubSectionProvider"));
const NotifierProvider<RequestedWorldNodeNotifier> requestedWorldNodeProvider(QStringLiteral("requestedWorldNodeProvider"));
const NotifierProvider<ActiveSharedCollaborationNotifier> activeSharedCollaborationProvider(
    QStringLiteral("activeSharedCollaborationProvider"));
const NotifierProvider<AiEditorRequestNotifier> aiEditorRequestProvider(QStringLiteral("aiEditorRequestProvider"));

// Tree "a" in scope "b" gives "tree_expansion_a_b". Changing this form would orphan the sets
// already stored.
QString TreeExpansionService::key(const QString &treeId, const QString &scopeId)
{
    return QStringLiteral("tree_expansion_") + treeId + QLatin1Char('_') + scopeId;
}

QCoro::Task<> TreeExpansionService::save(PreferenceStore &store, QString treeId, QString scopeId, std::set<QString> ids)
{
    // Made an array explicitly, so an empty set is written as [] and not as null, which load()
    // would reject.
    common::Json array = common::Json::array();
    for (const QString &id : ids)
        array.push_back(id.toStdString());
    co_await store.writeText(key(treeId, scopeId), QString::fromStdString(common::writeJson(array)));
}

QCoro::Task<std::set<QString>> TreeExpansionService::load(PreferenceStore &store, QString treeId, QString scopeId)
{
    const std::optional<QString> text = co_await store.readText(key(treeId, scopeId));
    // Nothing stored yet gives an empty set, while stored text that is not an array throws.
    if (!text)
        co_return {};
    const common::Json array = common::parseJson(text->toStdString());
    if (!array.is_array())
        throw std::runtime_error("the stored tree expansion is no JSON array");
    std::set<QString> ids;
    for (const common::Json &item : array)
        ids.insert(QString::fromStdString(item.get<std::string>()));   // throws for anything but a text
    co_return ids;
}

} // namespace brevadine::app
