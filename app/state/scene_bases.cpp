// app/state/scene_bases.cpp
#include "app/state/scene_bases.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "common/json_text.h"
#include "protocol/scene_stamp.h"

#include <QDebug>

namespace brevadine::app {
namespace {

std::optional<QString> textAt(const common::Json &json, const char *key)
{
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? std::optional(QString::fromStdString(it->get<std::string>())) : std::nullopt;
}

} // namespace

SceneBases::SceneBases(std::shared_ptr<CacheStore> store) : m_store(std::move(store)) {}

SceneBases::Stamps &SceneBases::stampsOf(const protocol::Uuid &sceneId) const
{
    if (const auto it = m_stamps.find(sceneId); it != m_stamps.end())
        return *it;
    Stamps stamps;
    try {
        if (const std::optional<QString> text = m_store ? m_store->get(CK::sceneBase(sceneId)) : std::nullopt) {
            const common::Json json = common::parseJson(text->toStdString());
            stamps.based = textAt(json, "based");
            stamps.readNoted = json.contains("read");
            stamps.read = textAt(json, "read");
        }
    } catch (const std::exception &error) {
        // Unreadable: the next save is sent without a check, as one with no known base.
        qWarning().noquote() << QStringLiteral("SceneBases: ") + QString::fromUtf8(error.what());
    }
    return *m_stamps.insert(sceneId, stamps);
}

void SceneBases::store(const protocol::Uuid &sceneId, const Stamps &stamps) const
{
    if (!m_store)
        return;
    common::Json json = common::Json::object();
    if (stamps.based)
        json["based"] = stamps.based->toStdString();
    if (stamps.readNoted)
        json["read"] = stamps.read ? common::Json(stamps.read->toStdString()) : common::Json(nullptr);
    try {
        if (json.empty())
            m_store->remove(CK::sceneBase(sceneId));
        else
            m_store->put(CK::sceneBase(sceneId), QString::fromStdString(common::writeJson(json)));
    } catch (const std::exception &error) {
        // This run still knows it; after a restart the save goes with the stamp stored before.
        qWarning().noquote() << QStringLiteral("SceneBases: ") + QString::fromUtf8(error.what());
    }
}

void SceneBases::noteRead(const protocol::Uuid &sceneId, std::optional<QString> stamp)
{
    Stamps &stamps = stampsOf(sceneId);
    if (stamps.readNoted && stamps.read == stamp)
        return;
    stamps.readNoted = true;
    stamps.read = std::move(stamp);
    store(sceneId, stamps);
}

void SceneBases::adoptRead(const protocol::Uuid &sceneId)
{
    Stamps &stamps = stampsOf(sceneId);
    if (!stamps.readNoted)
        return;   // the text came from the cache: the stamp it was based on stays
    // No stamp: the server held no text yet, and a save over text made meanwhile must be refused.
    stamps.based = stamps.read.value_or(protocol::noTextYetStamp());
    stamps.readNoted = false;
    stamps.read.reset();
    store(sceneId, stamps);
}

void SceneBases::set(const protocol::Uuid &sceneId, QString stamp)
{
    Stamps &stamps = stampsOf(sceneId);
    stamps.based = std::move(stamp);
    stamps.readNoted = false;   // an older read must not take the base back
    stamps.read.reset();
    store(sceneId, stamps);
}

std::optional<QString> SceneBases::of(const protocol::Uuid &sceneId) const
{
    return stampsOf(sceneId).based;
}

std::optional<bool> SceneBases::lastReadIsBase(const protocol::Uuid &sceneId) const
{
    const Stamps &stamps = stampsOf(sceneId);
    if (!stamps.based || !stamps.readNoted)
        return std::nullopt;
    return stamps.read.value_or(protocol::noTextYetStamp()) == *stamps.based;
}

const Provider<std::shared_ptr<SceneBases>> sceneBasesProvider(QStringLiteral("sceneBasesProvider"), [](Ref &ref) {
    std::shared_ptr<CacheStore> store;
    try {
        store = ref.read(cacheStoreProvider);
    } catch (const std::exception &) {
        // A container without a cache (tests of the views alone).
    }
    return std::make_shared<SceneBases>(std::move(store));
});

} // namespace brevadine::app
