// app/state/scene_bases.cpp
#include "app/state/scene_bases.h"

namespace brevadine::app {

void SceneBases::noteRead(const protocol::Uuid &sceneId, std::optional<QString> stamp)
{
    m_read.insert(sceneId, std::move(stamp));
}

void SceneBases::adoptRead(const protocol::Uuid &sceneId)
{
    const auto it = m_read.find(sceneId);
    if (it == m_read.end())
        return;   // the text came from the cache: the stamp it was based on stays
    if (*it)
        m_based.insert(sceneId, **it);
    else
        m_based.remove(sceneId);   // no text on the server yet: nothing to write over
    m_read.erase(it);
}

void SceneBases::set(const protocol::Uuid &sceneId, QString stamp)
{
    m_based.insert(sceneId, std::move(stamp));
    m_read.remove(sceneId);   // an older read must not take the base back
}

std::optional<QString> SceneBases::of(const protocol::Uuid &sceneId) const
{
    const auto it = m_based.constFind(sceneId);
    return it == m_based.cend() ? std::nullopt : std::optional<QString>(*it);
}

const Provider<std::shared_ptr<SceneBases>> sceneBasesProvider(QStringLiteral("sceneBasesProvider"),
                                                              [](Ref &) { return std::make_shared<SceneBases>(); });

} // namespace brevadine::app
