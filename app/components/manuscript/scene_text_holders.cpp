// app/components/manuscript/scene_text_holders.cpp
#include "app/components/manuscript/scene_text_holders.h"

#include "app/components/manuscript/document_editor_state.h"

namespace brevadine::app {

// Tracks for each scene a weak pointer to the editor with its newest text, a version drawn from
// one counter shared by all scenes, and a count of saves under way.
quint64 SceneTextHolders::changed(const protocol::Uuid &sceneId, DocumentEditorState *holder)
{
    m_newest[sceneId] = Entry{holder, ++m_lastVersion};
    return m_lastVersion;
}

std::optional<SceneTextHolders::Newest> SceneTextHolders::newest(const protocol::Uuid &sceneId) const
{
    const auto it = m_newest.find(sceneId);
    // A QPointer turns null when its editor is destroyed, so an entry left behind by a closed one
    // reads as none.
    if (it == m_newest.end() || !it->holder)
        return std::nullopt;
    return Newest{it->holder.data(), it->version};
}

void SceneTextHolders::renamed(const protocol::Uuid &from, const protocol::Uuid &to)
{
    const auto it = m_newest.find(from);
    if (it == m_newest.end() || m_newest.contains(to))
        return;
    const Entry entry = *it;
    m_newest.erase(it);
    m_newest.insert(to, entry);
}

void SceneTextHolders::saveEnded(const protocol::Uuid &sceneId)
{
    // operator[] makes a 0 for an unknown scene, so an unmatched end gives -1 and is removed too.
    if (--m_savesOnTheirWay[sceneId] <= 0)
        m_savesOnTheirWay.remove(sceneId);
    Q_EMIT aSaveEnded();
}

const Provider<std::shared_ptr<SceneTextHolders>> sceneTextHoldersProvider(
    QStringLiteral("sceneTextHoldersProvider"), [](Ref &) { return std::make_shared<SceneTextHolders>(); });

} // namespace brevadine::app
